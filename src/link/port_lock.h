// The lock files programs that use a serial port leave beside it (Qt's
// serial port, minicom and the usual UUCP convention): who holds a port,
// where the system tells it.
#pragma once

#include <QString>

#include <optional>

namespace zelbrix {

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..serial_by-id_x" for
// /dev/serial/by-id/x, "LCK..pts_3" for /dev/pts/3.
QString lockFileName(const QString& portPath);

// The process a lock file names (its first line), when it can be read.
std::optional<qint64> lockFilePid(const QString& lockFilePath);

struct PortLockHolder {
  QString lockFile;
  qint64 pid = 0;
  QString program;  // its name, empty when unknown
};
// The running process whose lock file holds the device (by its canonical
// path); nothing when no lock file names one.
std::optional<PortLockHolder> portLockHolder(const QString& devicePath);

}  // namespace zelbrix
