// The commands that work on images and commands as text: building an image
// from the JSON `info --json` prints, and appending a checksum to a command.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelbrix::cli {

struct Invocation;

// Reads TEXT.json (the object `info --json` prints, edited or not) and
// writes the image into `output`, replaced only once complete. A JSON that
// cannot be read is refused with the field and the reason, and nothing is
// written.
int buildCommand(const QString& jsonPath, const QString& output);

struct ChecksumJob {
  QString kind;
  std::optional<QString> from;
  std::optional<QString> to;
  // Joined with spaces, then read as the command line reads a command.
  QStringList bytes;
};
// Prints the command with the checksum inserted as spaced hexadecimal, then
// "checksum: XX (KIND of bytes N–M)".
int checksumCommand(const ChecksumJob& job);

// Their entries in the table of commands.
int runBuild(const Invocation& invocation);
int runChecksum(const Invocation& invocation);

}  // namespace zelbrix::cli
