#include "udev_rules.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {
namespace {

QString hex4(const QString& text) {
  bool ok = false;
  const uint value = text.toUInt(&ok, 16);
  return ok ? u"%1"_s.arg(value, 4, 16, QChar(u'0')) : text.toLower();
}

}  // namespace

std::optional<RuleUsbId> ruleUsbId(const QString& line) {
  static const QRegularExpression product(u"PRODUCT\\}==\"([0-9a-fA-F]+)/([0-9a-fA-F]+)/"_s);
  static const QRegularExpression vendorId(u"(?:idVendor\\}|ID_VENDOR_ID\\})==\"([0-9a-fA-F]{1,4})\""_s);
  static const QRegularExpression productId(u"(?:idProduct\\}|ID_MODEL_ID\\})==\"([0-9a-fA-F]{1,4})\""_s);
  if (const auto m = product.match(line); m.hasMatch()) return std::pair(hex4(m.captured(1)), hex4(m.captured(2)));
  const auto v = vendorId.match(line);
  if (!v.hasMatch()) return std::nullopt;
  const auto p = productId.match(line);
  return std::pair(hex4(v.captured(1)), p.hasMatch() ? hex4(p.captured(1)) : QString());
}

bool idMatches(const RuleUsbId& rule, const QString& usbId) {
  return usbId.startsWith(rule.first + u':') && (rule.second.isEmpty() || usbId.endsWith(u':' + rule.second));
}

}  // namespace zelbrix::cli::doctor
