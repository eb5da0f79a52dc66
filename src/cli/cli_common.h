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
QString json(const QJsonObject& object, QJsonDocument::JsonFormat format);

}  // namespace zelbrix::cli
