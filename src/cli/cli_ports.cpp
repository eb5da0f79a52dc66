#include "cli_ports.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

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
