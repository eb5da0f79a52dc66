// The ports a command line names: list names led to devices as the editor
// leads them, device paths as they are, and the files built from them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelbrix {

class PortChoiceStore;

namespace cli {

// A port as the command line goes on with it, for opening, duplicates and
// reports alike: spaces and control characters around it are dropped, and
// a device path (any text with a '/') is made absolute against the current
// folder (a relative name would otherwise be looked for under /dev/).
QString portAsGiven(const QString& text);

// A list name ("COM1" to "COM18", in any case) becomes the device the
// editor's settings lead it to; any text with a '/' is a device path. Anything
// else, or a [Ports] entry that cannot be used, is refused with the reason.
std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error);

// Ports listed in a file, one per line; '#' starts a comment, blank lines
// are skipped. Only a regular file of UTF-8 text that names a port is taken.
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
