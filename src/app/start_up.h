// The editor's command line: at most one image file to open at start-up.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelbrix {

struct EditorArguments {
  enum Action { Start, ShowHelp, ShowVersion, UsageError };
  Action action = Start;
  // Absolute, so that later saves go where the user meant whatever the
  // working folder.
  std::optional<QString> imagePath;
  // --station: the production station opens instead of the editor, with the
  // image file if one is given.
  bool station = false;
  // --lang: the language of this start, over the stored choice; one of
  // languageCodes().
  std::optional<QString> language;
  // The help text, or what was wrong with the arguments.
  QString message;
};

// `arguments` starts with the program's own name, as QCoreApplication gives it.
EditorArguments parseEditorArguments(const QStringList& arguments);

}  // namespace zelbrix
