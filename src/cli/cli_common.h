// What every command of zelbrix-cli shares: its exit statuses and the
// words for a bad command line or a file that cannot be used.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zelbrix::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Says what is wrong with the command line on stderr; returns kExitUsage.
int usageError(const QString& message);
// Names the file and why it cannot be used on stderr; returns kExitUsage.
int fileError(const QString& path, const QString& reason);
// fileError() for a file given as IMAGE that could not be read as one; an
// image's text form (info --json's) is named as such, with how to build it.
int imageFileError(const QString& path, const QString& reason);
// "COM1 (/dev/ttyUSB0)", or a port given as its device path once.
QString portAndDevice(const QString& port, const QString& device);
QString json(const QJsonObject& object, QJsonDocument::JsonFormat format);

}  // namespace zelbrix::cli
