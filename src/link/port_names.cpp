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

QString PortProblem::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::BadPath: return u"'%1' %2"_s.arg(shown(given), pathFaultText(fault));
    case Kind::BadEntry: return u"%1: %2"_s.arg(given, entry.english());
    case Kind::NotAPort:
      return u"'%1' is neither a port name (COM1 to COM%2) nor a device path (a path contains '/')"_s.arg(shown(given))
          .arg(kPortCount);
    case Kind::LeadsNowhere: return u"%1 leads to no device"_s.arg(shown(given));
    case Kind::GivenTwice: return u"port %1 is given twice"_s.arg(shown(given));
    case Kind::SamePort: return u"%1 and %2 are the same port (%3)"_s.arg(shown(other), shown(given), device);
  }
  return {};
}

namespace {

PortProblem problemOf(PortProblem::Kind kind, const QString& given, const QString& other = {},
                      const QString& device = {}) {
  PortProblem problem;
  problem.kind = kind;
  problem.given = given;
  problem.other = other;
  problem.device = device;
  return problem;
}

// Refuses with `problem`, in both forms.
std::nullopt_t refuse(PortProblem problem, QString* error, PortProblem* cause) {
  if (error) *error = problem.english();
  if (cause) *cause = std::move(problem);
  return std::nullopt;
}

}  // namespace

std::optional<QString> resolvePort(const QString& given, const PortChoiceStore& store, QString* error,
                                   PortProblem* problem) {
  if (const PathFault fault = pathFaultOf(given); fault != PathFault::None) {
    PortProblem bad = problemOf(PortProblem::Kind::BadPath, given);
    bad.fault = fault;
    return refuse(bad, error, problem);
  }
  if (given.contains(u'/')) return given;
  static const QRegularExpression name(u"^COM([1-9][0-9]?)$"_s, QRegularExpression::CaseInsensitiveOption);
  const auto match = name.match(given.trimmed());
  if (match.hasMatch()) {
    const int number = match.captured(1).toInt();
    if (number >= 1 && number <= kPortCount) {
      const PortChoiceStore::Target target = store.target(u"COM"_s + QString::number(number));
      if (target.entry.kind != EntryProblem::Kind::None) {
        PortProblem bad = problemOf(PortProblem::Kind::BadEntry, given);
        bad.entry = target.entry;
        return refuse(bad, error, problem);
      }
      return target.devicePath;
    }
  }
  return refuse(problemOf(PortProblem::Kind::NotAPort, given), error, problem);
}

QString deviceKey(const QString& devicePath) { return AdapterDiscovery().deviceKey(devicePath); }

std::optional<std::vector<ResolvedPort>> resolvePorts(const QStringList& given, const PortChoiceStore& store,
                                                      QString* error, qsizetype* failedAt, PortProblem* problem) {
  std::vector<ResolvedPort> resolved;
  std::map<QString, QString> byDevice;
  for (const QString& port : given) {
    if (failedAt) *failedAt = qsizetype(resolved.size());
    const auto device = resolvePort(port, store, error, problem);
    if (!device) return std::nullopt;
    if (device->isEmpty()) return refuse(problemOf(PortProblem::Kind::LeadsNowhere, port), error, problem);
    const QString key = deviceKey(*device);
    if (const auto seen = byDevice.find(key); seen != byDevice.end()) {
      if (seen->second == port) return refuse(problemOf(PortProblem::Kind::GivenTwice, port), error, problem);
      return refuse(problemOf(PortProblem::Kind::SamePort, port, seen->second, *device), error, problem);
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
