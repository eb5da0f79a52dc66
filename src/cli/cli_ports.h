// The ports a command line names: list names led to devices as the editor
// leads them, device paths as they are, and the files built from them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelbrix {

class PortChoiceStore;

namespace cli {

// A list name ("COM1" to "COM18", in any case) becomes the device the
// editor's settings lead it to; any text with a '/' is a device path. Anything
// else is refused with the reason.
std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error);

// Ports listed in a file, one per line; '#' starts a comment, blank lines
// are skipped.
std::optional<QStringList> readPortsFile(const QString& path, QString* error);

// What two port texts have in common when they lead to the same device
// (links followed).
QString deviceKey(const QString& devicePath);

// The port as a piece of a file name: a device path loses its "/dev/" and
// has its other slashes turned into '_'.
QString portFileName(const QString& given);

// OUTPUT with "{port}" replaced by the port's file name.
QString outputPathFor(const QString& pattern, const QString& given);

}  // namespace cli
}  // namespace zelbrix
