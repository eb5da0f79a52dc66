#include "port_names.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

#include "port_choice.h"
#include "usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

QString portAsGiven(const QString& text) {
  const QString port = text.trimmed();
  if (!port.contains(u'/')) return port;
  return QDir::cleanPath(QDir::current().absoluteFilePath(port));
}

std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error) {
  if (const QString why = devicePathFault(given); !why.isEmpty()) {
    if (error) *error = u"'%1' %2"_s.arg(shown(given), why);
    return std::nullopt;
  }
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

QString deviceKey(const QString& devicePath) { return AdapterDiscovery().deviceKey(devicePath); }

std::optional<std::vector<ResolvedPort>> resolvePorts(const QStringList& given, const PortChoiceStore& store,
                                                      QString* error, qsizetype* failedAt) {
  std::vector<ResolvedPort> resolved;
  std::map<QString, QString> byDevice;
  for (const QString& port : given) {
    if (failedAt) *failedAt = qsizetype(resolved.size());
    const auto device = resolvePort(port, store, error);
    if (!device) return std::nullopt;
    if (device->isEmpty()) {
      if (error) *error = u"%1 leads to no device"_s.arg(shown(port));
      return std::nullopt;
    }
    const QString key = deviceKey(*device);
    if (const auto seen = byDevice.find(key); seen != byDevice.end()) {
      if (error)
        *error = seen->second == port
                     ? u"port %1 is given twice"_s.arg(shown(port))
                     : u"%1 and %2 are the same port (%3)"_s.arg(shown(seen->second), shown(port), *device);
      return std::nullopt;
    }
    byDevice[key] = port;
    resolved.push_back({port, *device});
  }
  if (failedAt) *failedAt = -1;
  return resolved;
}

QString shown(const QString& text) {
  QString result;
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      result += u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
    else
      result += c;
  }
  return result;
}

}  // namespace zelbrix
