#include "cli_ports.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

void GivenPorts::add(const QString& port, const QString& origin) {
  ports << port;
  origins << origin;
}

QString GivenPorts::refusal(qsizetype index, const QString& error) const {
  const QString origin = origins.value(index);
  return origin.isEmpty() ? error : u"%1: %2"_s.arg(origin, error);
}

std::optional<std::vector<ResolvedPort>> resolveGivenPorts(const GivenPorts& given, const PortChoiceStore& store,
                                                           QString* error) {
  qsizetype failed = -1;
  auto resolved = resolvePorts(given.ports, store, error, &failed);
  if (!resolved && error && failed >= 0) *error = given.refusal(failed, *error);
  return resolved;
}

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
