#include "cli_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "link/port_choice.h"
#include "link/usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error) {
  if (given.contains(u'/')) return given;
  static const QRegularExpression name(u"^COM([1-9][0-9]?)$"_s, QRegularExpression::CaseInsensitiveOption);
  const auto match = name.match(given.trimmed());
  if (match.hasMatch()) {
    const int number = match.captured(1).toInt();
    if (number >= 1 && number <= kPortCount) return store.devicePath(u"COM"_s + QString::number(number));
  }
  if (error)
    *error = u"'%1' is neither a port name (COM1 to COM%2) nor a device path (a path contains '/')"_s.arg(given)
                 .arg(kPortCount);
  return std::nullopt;
}

std::optional<QStringList> readPortsFile(const QString& path, QString* error) {
  QFile file(path);
  if (QFileInfo(path).isDir()) {
    if (error) *error = u"%1: it is a folder"_s.arg(path);
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    if (error) *error = u"%1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
  }
  QStringList ports;
  while (!file.atEnd()) {
    QString line = QString::fromUtf8(file.readLine());
    const qsizetype hash = line.indexOf(u'#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) ports << line;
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
