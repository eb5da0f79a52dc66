#include "command_text.h"

#include <QCoreApplication>

#include <array>

#include "key_cells.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Refusals and notes in the installed translation: the window's language,
// English where none is installed (the command line).
struct CommandText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::CommandText)
};

int hexValue(QChar c) { return hexDigitValue(c); }

// A character as the user sees it in a message; a space or a control
// character has no face of its own.
QString shownChar(QChar c) {
  if (c == u' ') return CommandText::tr("a space");
  if (c.unicode() < 0x20 || c.unicode() == 0x7F) return u"U+%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
  return QString(c);
}

CommandParse failAt(qsizetype index, const QString& reason) {
  CommandParse result;
  result.error = CommandError{int(index) + 1, reason};
  return result;
}

CommandParse checkLength(CommandParse result) {
  if (result.ok() && result.bytes.size() > std::size_t(kCommandMax)) {
    const auto count = result.bytes.size();
    result.bytes.clear();
    result.error = CommandError{0, CommandText::tr("%1 bytes; a key holds %2").arg(count).arg(kCommandMax)};
  }
  return result;
}

bool isSeparator(QChar c) { return c == u' ' || c == u',' || c == u'\t'; }

// Hexadecimal pairs from `start` on: tokens apart by spaces, commas or tabs,
// each optionally written 0x41, $41 or 41h; a token of several pairs
// ("020000") gives each pair.
CommandParse parseHex(const QString& text, qsizetype start) {
  CommandParse result;
  qsizetype i = start;
  const qsizetype n = text.size();
  while (i < n) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    const qsizetype tokenStart = i;
    if (text[i] == u'$') {
      ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
      i += 2;
    }
    const qsizetype digitsStart = i;
    while (i < n && hexValue(text[i]) >= 0) ++i;
    const qsizetype digitsEnd = i;
    if (i < n && (text[i] == u'h' || text[i] == u'H') && digitsEnd > digitsStart) ++i;
    if (i < n && !isSeparator(text[i])) {
      // Text typed or pasted as it stands in a manual is the usual cause:
      // say how text is marked.
      const QString hint = text[i].isLetter() || text[i].isPunct()
                               ? CommandText::tr(" (text is given as \"PWR ON\\r\" or text:PWR ON\\r)")
                               : QString();
      return failAt(i, CommandText::tr("%1 is not a hexadecimal digit%2").arg(shownChar(text[i]), hint));
    }
    const qsizetype digits = digitsEnd - digitsStart;
    if (digits == 0) return failAt(tokenStart, CommandText::tr("%1 has no hexadecimal digits").arg(text.mid(tokenStart, i - tokenStart)));
    if (digits % 2 != 0)
      return failAt(tokenStart, CommandText::tr("%1 has an odd number of hexadecimal digits; a byte takes two").arg(
                                    text.mid(digitsStart, digits)));
    for (qsizetype d = digitsStart; d < digitsEnd; d += 2)
      result.bytes.push_back(std::uint8_t(hexValue(text[d]) * 16 + hexValue(text[d + 1])));
  }
  return result;
}

// Text with escapes from `start` up to `end`.
CommandParse parseEscaped(const QString& text, qsizetype start, qsizetype end) {
  CommandParse result;
  qsizetype i = start;
  while (i < end) {
    const QChar c = text[i];
    if (c.unicode() >= 0x80)
      return failAt(i, CommandText::tr("%1 is not an ASCII character; write its bytes as \\xHH").arg(c));
    if (c != u'\\') {
      result.bytes.push_back(std::uint8_t(c.unicode()));
      ++i;
      continue;
    }
    if (i + 1 >= end) return failAt(i, CommandText::tr("\\ ends the line; write \\\\ for a backslash"));
    const QChar e = text[i + 1];
    switch (e.unicode()) {
      case u'r': result.bytes.push_back(0x0D); break;
      case u'n': result.bytes.push_back(0x0A); break;
      case u't': result.bytes.push_back(0x09); break;
      case u'0': result.bytes.push_back(0x00); break;
      case u'\\': result.bytes.push_back(0x5C); break;
      case u'x': {
        const int high = i + 2 < end ? hexValue(text[i + 2]) : -1;
        const int low = i + 3 < end ? hexValue(text[i + 3]) : -1;
        if (high < 0 || low < 0) return failAt(i, CommandText::tr("\\x needs two hexadecimal digits"));
        result.bytes.push_back(std::uint8_t(high * 16 + low));
        i += 4;
        continue;
      }
      default:
        return failAt(i, CommandText::tr("\\%1 is not an escape").arg(shownChar(e)));
    }
    i += 2;
  }
  return result;
}

QString hexDigits(std::uint8_t b) { return u"%1"_s.arg(uint(b), 2, 16, QChar(u'0')).toUpper(); }
QString hexEscape(std::uint8_t b) { return u"\\x"_s + hexDigits(b); }

bool startsHex(const QString& text) {
  return text.startsWith(u"0x"_s, Qt::CaseInsensitive) || text.startsWith(u"hex:"_s, Qt::CaseInsensitive);
}

constexpr std::array<const char16_t*, 33> kControlNames{
    u"NUL", u"SOH", u"STX", u"ETX", u"EOT", u"ENQ", u"ACK", u"BEL", u"BS",  u"HT",  u"LF",
    u"VT",  u"FF",  u"CR",  u"SO",  u"SI",  u"DLE", u"DC1", u"DC2", u"DC3", u"DC4", u"NAK",
    u"SYN", u"ETB", u"CAN", u"EM",  u"SUB", u"ESC", u"FS",  u"GS",  u"RS",  u"US",  u"SP"};

}  // namespace

QString CommandError::message() const {
  return position > 0 ? CommandText::tr("position %1: %2").arg(position).arg(reason) : reason;
}

bool readsAsText(const QString& text, CommandView view) {
  if (view == CommandView::Ascii) return !startsHex(text);
  return text.startsWith(u"text:"_s, Qt::CaseInsensitive) || text.startsWith(u'\\') || text.startsWith(u'"');
}

CommandParse parseCommand(const QString& text, CommandView view) {
  if (view == CommandView::Ascii) {
    if (text.startsWith(u"hex:"_s, Qt::CaseInsensitive)) return checkLength(parseHex(text, 4));
    if (text.startsWith(u"0x"_s, Qt::CaseInsensitive)) return checkLength(parseHex(text, 0));
    return checkLength(parseEscaped(text, 0, text.size()));
  }
  if (!readsAsText(text, CommandView::Hex)) return checkLength(parseHex(text, 0));
  const TextPart part = textPart(text);
  if (part.error) {
    CommandParse refused;
    refused.error = part.error;
    return refused;
  }
  return checkLength(parseEscaped(text, part.begin, part.end));
}

TextPart textPart(const QString& text) {
  TextPart part{0, text.size(), std::nullopt};
  if (text.startsWith(u"text:"_s, Qt::CaseInsensitive)) {
    part.begin = 5;
  } else if (text.startsWith(u'"')) {
    // Up to the closing quote that no backslash escapes; nothing after it.
    qsizetype close = -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
      if (text[i] == u'\\') {
        ++i;
      } else if (text[i] == u'"') {
        close = i;
        break;
      }
    }
    if (close < 0) {
      part.error = CommandError{1, CommandText::tr("the quote is not closed")};
      return part;
    }
    for (qsizetype i = close + 1; i < text.size(); ++i) {
      if (text[i] != u' ') {
        part.error = CommandError{int(i) + 1, CommandText::tr("%1 follows the closing quote").arg(shownChar(text[i]))};
        return part;
      }
    }
    part.begin = 1;
    part.end = close;
  }
  return part;
}

QString commandHex(const CommandBytes& bytes) {
  QString out;
  out.reserve(qsizetype(bytes.size()) * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += u' ';
    out += hexDigits(bytes[i]);
  }
  return out;
}

QString commandEscaped(const CommandBytes& bytes) {
  QString out;
  for (const std::uint8_t b : bytes) {
    switch (b) {
      case 0x0D: out += u"\\r"_s; break;
      case 0x0A: out += u"\\n"_s; break;
      case 0x09: out += u"\\t"_s; break;
      case 0x00: out += u"\\0"_s; break;
      case 0x5C: out += u"\\\\"_s; break;
      default:
        if (b >= 0x20 && b < 0x7F)
          out += QChar(char16_t(b));
        else
          out += hexEscape(b);
    }
  }
  // "0x10 set" as text must not read back as hexadecimal.
  if (startsHex(out)) out.replace(0, 1, hexEscape(std::uint8_t(out[0].unicode())));
  return out;
}

QString formatCommand(const CommandBytes& bytes, CommandView view) {
  return view == CommandView::Hex ? commandHex(bytes) : commandEscaped(bytes);
}

CommandBytes keyCommand(const FlashImage& image, int key, CommandView view) {
  CommandBytes bytes;
  if (view == CommandView::Hex) {
    const int count = std::min<int>(image.at(key, kSendCountOffset), kKeyDataLength);
    for (int i = 0; i < count; ++i) bytes.push_back(image.at(key, kKeyDataOffset + i));
  } else {
    for (int i = 0; i < kKeyDataLength && image.at(key, kKeyDataOffset + i) != 0; ++i)
      bytes.push_back(image.at(key, kKeyDataOffset + i));
  }
  return bytes;
}

QString byteName(std::uint8_t value) {
  if (value < 0x20) return QString::fromUtf16(kControlNames[value]);
  if (value == 0x20) return u"space"_s;
  if (value == 0x7F) return u"DEL"_s;
  if (value < 0x7F) return u"'%1'"_s.arg(QChar(char16_t(value)));
  return u"0x"_s + hexDigits(value);
}

QString checksumKindName(ChecksumKind kind) {
  switch (kind) {
    case ChecksumKind::Sum: return u"sum"_s;
    case ChecksumKind::Xor: return u"xor"_s;
    case ChecksumKind::Or: return u"or"_s;
    case ChecksumKind::NegSum: return u"negsum"_s;
  }
  return {};
}

std::optional<ChecksumKind> checksumKindNamed(const QString& name) {
  for (const auto kind : {ChecksumKind::Sum, ChecksumKind::Xor, ChecksumKind::Or, ChecksumKind::NegSum})
    if (name == checksumKindName(kind)) return kind;
  return std::nullopt;
}

ChecksumRange defaultChecksumRange(const CommandBytes& bytes) {
  int to = int(bytes.size());
  if (to > 1 && bytes.back() == 0x0D) --to;
  return {1, to};
}

std::optional<ChecksumResult> appendChecksum(const CommandBytes& bytes, ChecksumKind kind, ChecksumRange range,
                                             QString* error) {
  auto fail = [&](const QString& why) -> std::optional<ChecksumResult> {
    if (error) *error = why;
    return std::nullopt;
  };
  const int size = int(bytes.size());
  if (size == 0) return fail(CommandText::tr("the command is empty"));
  if (range.from < 1 || range.to > size || range.from > range.to)
    return fail(CommandText::tr("bytes %1–%2 are not within the command's %3 bytes").arg(range.from).arg(range.to).arg(size));
  if (size + 1 > kCommandMax) return fail(CommandText::tr("%1 bytes; a key holds %2").arg(size + 1).arg(kCommandMax));
  unsigned value = 0;
  for (int i = range.from - 1; i < range.to; ++i) {
    switch (kind) {
      case ChecksumKind::Sum:
      case ChecksumKind::NegSum: value += bytes[std::size_t(i)]; break;
      case ChecksumKind::Xor: value ^= bytes[std::size_t(i)]; break;
      case ChecksumKind::Or: value |= bytes[std::size_t(i)]; break;
    }
  }
  if (kind == ChecksumKind::NegSum) value = 0u - value;
  ChecksumResult result;
  result.value = std::uint8_t(value & 0xFF);
  result.range = range;
  result.command = bytes;
  result.command.insert(result.command.begin() + range.to, result.value);
  return result;
}

QString checksumLine(const ChecksumResult& result, ChecksumKind kind) {
  return CommandText::tr("checksum: %1 (%2 of bytes %3–%4)").arg(hexDigits(result.value), checksumKindName(kind))
      .arg(result.range.from)
      .arg(result.range.to);
}

}  // namespace zelbrix
