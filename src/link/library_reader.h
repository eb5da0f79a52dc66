// Reading one command library file: JSON of "format": 1, every field
// checked, every fault placed at its line and column so that the file can
// be mended where it stands. A file is taken whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "library_command.h"

namespace zelbrix {

// A library file is far smaller; a larger one is not one.
inline constexpr qsizetype kLibraryFileMax = 1024 * 1024;

struct LibraryIssue {
  // 1-based; the column counts characters.
  int line = 1;
  int column = 1;
  QString reason;
};

struct LibraryRead {
  // Only when there is no issue.
  std::optional<LibraryFamily> family;
  std::vector<LibraryIssue> issues;
};

// Reads a library file's bytes (UTF-8, a byte order mark allowed).
LibraryRead readLibraryText(const QByteArray& text);

// Where the parts a tool edits stand in a file that reads: byte offsets of
// the commands array's closing bracket and of each command object (its
// opening and closing brace) and its "tested" value, -1 when it has none.
struct LibraryTextLayout {
  qsizetype commandsClose = -1;
  struct Command {
    qsizetype open = -1;
    qsizetype close = -1;
    qsizetype testedBegin = -1;
    qsizetype testedEnd = -1;
  };
  std::vector<Command> commands;
};
std::optional<LibraryTextLayout> libraryTextLayout(const QByteArray& text);

}  // namespace zelbrix
