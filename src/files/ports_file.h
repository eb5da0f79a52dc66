// Ports files: the ports of a bench, one per line, as the command line's
// --ports-from and the station's import read them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zelbrix {

// Ports listed in a file, one per line; '#' starts a comment, blank lines
// are skipped. Only a regular file of UTF-8 text that names a port is taken.
std::optional<QStringList> readPortsFile(const QString& path, QString* error);

}  // namespace zelbrix
