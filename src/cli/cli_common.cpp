#include "cli_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "console.h"
#include "link/port_names.h"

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

int imageFileError(const QString& path, const QString& reason) {
  // Only a regular file is looked into: a FIFO would block the read.
  QFile file(path);
  const QByteArray start =
      QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.read(256).trimmed() : QByteArray();
  if (start.startsWith('{'))
    return fileError(path, QCoreApplication::translate("zelbrix-cli",
                                                       "this is an image's text form: zelbrix-cli build %1 -o IMAGE")
                               .arg(shown(path)));
  return fileError(path, reason);
}

QString portAndDevice(const QString& port, const QString& device) {
  return port == device ? shown(port) : u"%1 (%2)"_s.arg(shown(port), shown(device));
}

QString json(const QJsonObject& object, QJsonDocument::JsonFormat format) {
  return QString::fromUtf8(QJsonDocument(object).toJson(format));
}

}  // namespace zelbrix::cli
