#include "cli_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "console.h"
#include "files/image_file.h"
#include "link/port_choice.h"
#include "link/usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

QString portAsGiven(const QString& text) {
  const QString port = text.trimmed();
  if (!port.contains(u'/')) return port;
  return QDir::cleanPath(QDir::current().absoluteFilePath(port));
}

std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error) {
  if (given.contains(u'/')) return given;
  static const QRegularExpression name(u"^COM([1-9][0-9]?)$"_s, QRegularExpression::CaseInsensitiveOption);
  const auto match = name.match(given.trimmed());
  if (match.hasMatch()) {
    const int number = match.captured(1).toInt();
    if (number >= 1 && number <= kPortCount) {
      const PortChoiceStore::Target target = store.target(u"COM"_s + QString::number(number));
      if (!target.problem.isEmpty()) {
        if (error) *error = u"%1: %2"_s.arg(given, target.problem);
        return std::nullopt;
      }
      return target.devicePath;
    }
  }
  if (error)
    *error = u"'%1' is neither a port name (COM1 to COM%2) nor a device path (a path contains '/')"_s
                 .arg(shown(given))
                 .arg(kPortCount);
  return std::nullopt;
}

std::optional<QStringList> readPortsFile(const QString& path, QString* error) {
  QFile file;
  qint64 size = 0;
  if (!openRegularFile(path, file, &size, error)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  // A NUL never stands in text; it is how a UTF-16 file of plain letters
  // would otherwise pass for UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  if (utf8.hasError() || bytes.contains('\0')) {
    if (error) *error = u"not a UTF-8 text file"_s;
    return std::nullopt;
  }
  QStringList ports;
  for (QString line : text.split(u'\n')) {
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) ports << line;
  }
  if (ports.isEmpty()) {
    if (error) *error = u"it names no port"_s;
    return std::nullopt;
  }
  return ports;
}

QString deviceKey(const QString& devicePath) { return AdapterDiscovery().deviceKey(devicePath); }

QString portFileName(const QString& given) {
  QString name = given;
  if (name.startsWith(u"/dev/"_s)) name = name.mid(5);
  while (name.startsWith(u'/')) name = name.mid(1);
  return name.replace(u'/', u'_');
}

QString outputPathFor(const QString& pattern, const QString& given) {
  QString path = pattern;
  return path.replace(u"{port}"_s, portFileName(given));
}

}  // namespace zelbrix::cli
