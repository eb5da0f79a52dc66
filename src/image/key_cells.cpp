#include "key_cells.h"

#include <QCoreApplication>

#include <limits>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool isDecimalDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

}  // namespace

int hexDigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

InvalidIntegerError::InvalidIntegerError(const QString& text)
    : std::runtime_error(u"'%1' is not a valid integer value."_s.arg(text).toStdString()) {}

CountRangeError::CountRangeError(const QString& text)
    : std::runtime_error(
          u"'%1' is out of range: the count must lie between 0 and %2."_s.arg(text).arg(kSendCountMax).toStdString()) {}

QString ByteToHex(std::uint8_t value) {
  const QChar digits[] = {QChar(kHexDigits[value >> 4]), QChar(kHexDigits[value & 0x0F])};
  return QString(digits, 2);
}

std::uint8_t HexToByte(const QString& text) {
  auto digitAt = [&](qsizetype i) {
    const int v = i < text.size() ? hexDigitValue(text[i]) : -1;
    return v < 0 ? 0 : v;
  };
  return std::uint8_t(digitAt(0) * 16 + digitAt(1));
}

std::optional<std::int32_t> parseInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == text.size()) return std::nullopt;

  bool hex = false;
  bool negative = false;
  if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
    hex = true;
    ++i;
  } else if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  } else if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;

  // Accumulate in 64 bits and stop as soon as the value leaves the range.
  std::int64_t value = 0;
  const std::int64_t limit = hex ? std::int64_t(std::numeric_limits<std::uint32_t>::max())
                                 : std::int64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
  for (; i < text.size(); ++i) {
    const int digit = hex ? hexDigitValue(text[i]) : (isDecimalDigit(text[i]) ? text[i].unicode() - u'0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return std::nullopt;
  }
  if (hex) return std::int32_t(std::uint32_t(value));
  return std::int32_t(negative ? -value : value);
}

QString asciiCellText(std::uint8_t value) {
  if (value == 0) return {};
  if (value >= 0x80) return QString(QChar(kNonAsciiStandIn));
  return QString(QChar(char16_t(value)));
}

std::optional<std::uint8_t> asciiCellByte(const QString& text) {
  if (text.isEmpty()) return std::uint8_t(0);
  const char16_t first = text[0].unicode();
  if (first >= 0x80) return std::nullopt;
  return std::uint8_t(first);
}

QString cellName(int key, int cell) {
  return QCoreApplication::translate("zelbrix::KeyCells", "K%1 byte %2").arg(key + 1).arg(cell + 1);
}

KeyFields renderKey(const FlashImage& image, int key, bool asciiMode) {
  KeyFields fields;
  for (int i = 0; i < kKeyDataLength; ++i) {
    const std::uint8_t b = image.at(key, kKeyDataOffset + i);
    fields.cells[std::size_t(i)] = asciiMode ? asciiCellText(b) : ByteToHex(b);
  }
  fields.count = QString::number(image.at(key, kSendCountOffset));
  const int relay = image.at(key, kRelayLinkOffset);
  fields.relay = relay < kRelayCount ? relay : -1;
  return fields;
}

void storeKey(FlashImage& image, int key, const KeyFields& fields, bool asciiMode) {
  for (int i = 0; i < kKeyDataLength; ++i) {
    const QString& cell = fields.cells[std::size_t(i)];
    std::uint8_t& target = image.at(key, kKeyDataOffset + i);
    if (!asciiMode) {
      target = HexToByte(cell);
    } else if (const auto b = asciiCellByte(cell)) {
      target = *b;
    }
  }
  const auto count = parseInteger(fields.count);
  if (!count) throw InvalidIntegerError(fields.count);
  if (*count < 0 || *count > kSendCountMax) throw CountRangeError(fields.count);
  image.at(key, kSendCountOffset) = std::uint8_t(*count);
  if (fields.relay >= 0) image.at(key, kRelayLinkOffset) = std::uint8_t(fields.relay);
  image.copySharedToKeyBlocks();
}

}  // namespace zelbrix
