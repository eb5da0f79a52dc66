#include "cli_common.h"

#include <QCoreApplication>
#include <QDir>

#include "console.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

int usageError(const QString& message) {
  say(stderr, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1\nTry 'zelbrix-cli --help'.\n").arg(message));
  return kExitUsage;
}

int fileError(const QString& path, const QString& reason) {
  say(stderr, u"zelbrix-cli: %1: %2\n"_s.arg(QDir::toNativeSeparators(path), reason));
  return kExitUsage;
}

QString json(const QJsonObject& object, QJsonDocument::JsonFormat format) {
  return QString::fromUtf8(QJsonDocument(object).toJson(format));
}

}  // namespace zelbrix::cli
