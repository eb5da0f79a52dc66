// Tables that several tests read: each written once, so that a row mended or
// added reaches every test of it (the parser's, the window's, the command
// line's).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zelbrix::test {

// Checksums of commands as the equipment manuals give them.
struct ChecksumRow {
  const char* name;
  QString command;  // spaced hexadecimal
  QString kind;     // "sum", "xor", "or" or "negsum"
  int from;         // bytes counted from 1; 0: the range offered (the whole
  int to;           // command, less a final carriage return)
  QString value;    // the checksum
  QString result;   // the command with it inserted after the range
  QString said;     // the line that says what was inserted
  QString saidShown;  // the same in the designed window
};
const std::vector<ChecksumRow>& checksumRows();

// A command as a manual writes it, typed in one view, and the bytes it is.
struct ManualFormRow {
  const char* name;
  QString text;
  bool ascii;       // typed in the ASCII view, else the hexadecimal one
  QByteArray bytes;
  QString printed;  // the bytes as that view prints them
  // What the command line shows once they are entered, where that is not
  // `printed`: the ASCII view shows a command up to its first 00.
  std::optional<QString> shown;
};
const std::vector<ManualFormRow>& manualFormRows();

}  // namespace zelbrix::test
