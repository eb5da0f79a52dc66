// Ports files: the ports of a bench, one per line, as the command line's
// --ports-from and the station's import read them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zelbrix {

// Ports listed in a file, one per line; '#' starts a comment, blank lines
// are skipped. Only a regular file of UTF-8 text that names a port is taken;
// a line that is not UTF-8 text is named in the refusal.
std::optional<QStringList> readPortsFile(const QString& path, QString* error);

// The same with the line (from 1) each port stands on.
struct ListedPort {
  QString port;
  int line = 0;
};
std::optional<std::vector<ListedPort>> readPortsFileLines(const QString& path, QString* error);

}  // namespace zelbrix
