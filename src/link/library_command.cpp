#include "library_command.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace zelbrix {

// The library's reports for people, in the installed translation: the
// window's language, English for the command line (which installs none).
struct LibraryCommandText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::LibraryText)
};
namespace {

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::pair<Enum, const char16_t*>, N>& names, const QString& name) {
  for (const auto& [value, text] : names)
    if (name == QString::fromUtf16(text)) return value;
  return std::nullopt;
}

template <class Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, const char16_t*>, N>& names, Enum value) {
  for (const auto& [each, text] : names)
    if (each == value) return QString::fromUtf16(text);
  return {};
}

constexpr std::array<std::pair<LibraryCategory, const char16_t*>, 6> kCategories{{
    {LibraryCategory::Projector, u"projector"},
    {LibraryCategory::Display, u"display"},
    {LibraryCategory::Switcher, u"switcher"},
    {LibraryCategory::Amplifier, u"amplifier"},
    {LibraryCategory::Camera, u"camera"},
    {LibraryCategory::Other, u"other"},
}};

constexpr std::array<std::pair<LibraryCable, const char16_t*>, 2> kCables{{
    {LibraryCable::Straight, u"straight"},
    {LibraryCable::NullModem, u"null-modem"},
}};

constexpr std::array<std::pair<ParameterEncoding, const char16_t*>, 4> kEncodings{{
    {ParameterEncoding::Byte, u"byte"},
    {ParameterEncoding::Decimal, u"decimal"},
    {ParameterEncoding::Hex, u"hex"},
    {ParameterEncoding::HexLower, u"hex-lower"},
}};

// The rates RS-232 equipment is set to; the keypad sends at some of them.
constexpr std::array<int, 13> kBitRates{110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400};

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-'; }

// The literal bytes of a piece of template text; errors are placed in the
// template as written.
std::optional<CommandBytes> literalBytes(const QString& piece, bool text, int at, TemplateError* error) {
  // The form is the template's: a piece that starts with a backslash in a
  // hexadecimal template is still hexadecimal.
  const QString prefix = text ? u"text:"_s : u"hex:"_s;
  const CommandParse parsed = parseCommand(prefix + piece, text ? CommandView::Hex : CommandView::Ascii);
  if (parsed.ok()) return parsed.bytes;
  if (error) {
    const int position = parsed.error->position;
    *error = {position > 0 ? at + position - int(prefix.size()) : 0, parsed.error->reason};
  }
  return std::nullopt;
}

}  // namespace

QString categoryName(LibraryCategory category) { return nameOf(kCategories, category); }
std::optional<LibraryCategory> categoryNamed(const QString& name) { return named(kCategories, name); }
QString cableName(LibraryCable cable) { return nameOf(kCables, cable); }
std::optional<LibraryCable> cableNamed(const QString& name) { return named(kCables, name); }
QString encodingName(ParameterEncoding encoding) { return nameOf(kEncodings, encoding); }
std::optional<ParameterEncoding> encodingNamed(const QString& name) { return named(kEncodings, name); }

bool isLibraryBitRate(int bitRate) { return std::ranges::find(kBitRates, bitRate) != kBitRates.end(); }

QString lineSettingsShort(const LineSettings& line) {
  const QChar parity = line.parity == LineParity::None ? u'N' : line.parity == LineParity::Even ? u'E' : u'O';
  return u"%1 %2%3%4"_s.arg(line.bitRate).arg(line.dataBits).arg(parity).arg(line.stopBits);
}

// ---------------------------------------------------------------- parameters

bool LibraryParameter::accepts(int value) const {
  if (!values.empty())
    return std::ranges::any_of(values, [value](const NamedValue& named) { return named.value == value; });
  return value >= min && value <= max;
}

int LibraryParameter::firstValue() const { return values.empty() ? min : values.front().value; }

QString LibraryParameter::valueText(int value) const {
  for (const NamedValue& named : values)
    if (named.value == value) return named.name;
  return QString::number(value);
}

std::optional<int> LibraryParameter::valueOf(const QString& text) const {
  const QString given = text.trimmed();
  for (const NamedValue& named : values)
    if (given.compare(named.name, Qt::CaseInsensitive) == 0) return named.value;
  bool number = false;
  const int value = given.startsWith(u"0x"_s, Qt::CaseInsensitive) ? given.mid(2).toInt(&number, 16) : given.toInt(&number);
  if (!number || !accepts(value)) return std::nullopt;
  return value;
}

QString LibraryParameter::choices() const {
  if (values.empty()) return u"%1–%2"_s.arg(min).arg(max);
  QStringList names;
  for (const NamedValue& named : values) names << named.name;
  return names.join(u", "_s);
}

int LibraryParameter::encodingMax() const {
  if (encoding == ParameterEncoding::Byte) return 255;
  const int base = encoding == ParameterEncoding::Decimal ? 10 : 16;
  long long limit = 1;
  for (int i = 0; i < width && limit <= 0x7FFFFFFF; ++i) limit *= base;
  return int(std::min<long long>(limit - 1, 0x7FFFFFFF));
}

CommandBytes LibraryParameter::encode(int value) const {
  if (encoding == ParameterEncoding::Byte) return {std::uint8_t(value)};
  const int base = encoding == ParameterEncoding::Decimal ? 10 : 16;
  QString digits = QString::number(value, base);
  digits = encoding == ParameterEncoding::Hex ? digits.toUpper() : digits.toLower();
  if (alignLeft)
    digits = digits.leftJustified(width, u' ');
  else
    digits = digits.rightJustified(width, u'0');
  CommandBytes bytes;
  for (const QChar c : digits) bytes.push_back(std::uint8_t(c.unicode()));
  return bytes;
}

std::optional<int> LibraryParameter::decode(std::span<const std::uint8_t> bytes) const {
  if (int(bytes.size()) != width) return std::nullopt;
  int value = 0;
  if (encoding == ParameterEncoding::Byte) {
    value = bytes[0];
  } else {
    const int base = encoding == ParameterEncoding::Decimal ? 10 : 16;
    QString digits;
    for (const std::uint8_t b : bytes) digits += QChar(char16_t(b));
    bool number = false;
    value = digits.trimmed().toInt(&number, base);
    if (!number) return std::nullopt;
  }
  // Only the value's own encoding: no sign, no other case, no other padding.
  if (!accepts(value) || !std::ranges::equal(encode(value), bytes)) return std::nullopt;
  return value;
}

// ---------------------------------------------------------------- templates

QString TemplateError::message() const {
  return position > 0 ? LibraryCommandText::tr("position %1: %2").arg(position).arg(reason) : reason;
}

std::optional<std::vector<TemplatePiece>> compileTemplate(const QString& text,
                                                          const std::function<int(const QString&)>& parameterIndex,
                                                          TemplateError* error) {
  auto fail = [&](int position, const QString& reason) -> std::optional<std::vector<TemplatePiece>> {
    if (error) *error = {position, reason};
    return std::nullopt;
  };
  const bool asText = readsAsText(text, CommandView::Hex);
  // The part that holds bytes: inside the quotes, after "text:", or all of it.
  qsizetype begin = 0;
  qsizetype end = text.size();
  if (asText) {
    const TextPart part = textPart(text);
    if (part.error) return fail(part.error->position, part.error->reason);
    begin = part.begin;
    end = part.end;
  }

  std::vector<TemplatePiece> pieces;
  qsizetype pieceStart = begin;
  auto takeLiteral = [&](qsizetype until) -> bool {
    const auto bytes = literalBytes(text.mid(pieceStart, until - pieceStart), asText, int(pieceStart), error);
    if (!bytes) return false;
    if (!bytes->empty()) pieces.push_back({*bytes, -1});
    return true;
  };
  for (qsizetype i = begin; i < end; ++i) {
    if (text[i] == u'\\' && asText) {
      ++i;  // an escaped character is never a brace
      continue;
    }
    if (text[i] == u'}') return fail(int(i) + 1, LibraryCommandText::tr("} closes no parameter; write \\x7D for the character"));
    if (text[i] != u'{') continue;
    qsizetype close = i + 1;
    while (close < end && isNameChar(text[close])) ++close;
    if (close >= end || text[close] != u'}' || close == i + 1)
      return fail(int(i) + 1, LibraryCommandText::tr("{ starts no parameter: {name}, or \\x7B for the character"));
    const QString name = text.mid(i + 1, close - i - 1);
    const int index = parameterIndex ? parameterIndex(name) : -1;
    if (index < 0) return fail(int(i) + 1, LibraryCommandText::tr("{%1} is not one of the command's parameters").arg(name));
    if (!takeLiteral(i)) return std::nullopt;
    pieces.push_back({{}, index});
    pieceStart = close + 1;
    i = close;
  }
  if (!takeLiteral(end)) return std::nullopt;
  return pieces;
}

// ---------------------------------------------------------------- sources and marks

QString LibrarySource::text() const {
  QStringList parts;
  for (const QString& part : {title, section, url})
    if (!part.isEmpty()) parts << part;
  return parts.join(u", "_s);
}

QString TestedMark::text() const {
  QStringList parts;
  if (!by.isEmpty()) parts << LibraryCommandText::tr("by %1").arg(by);
  if (!date.isEmpty()) parts << LibraryCommandText::tr("on %1").arg(date);
  if (!model.isEmpty()) parts << LibraryCommandText::tr("with %1").arg(model);
  return parts.join(u' ');
}

// ---------------------------------------------------------------- commands

int LibraryCommand::length() const {
  int total = checksum ? 1 : 0;
  for (const TemplatePiece& piece : pieces)
    total += piece.parameter < 0 ? int(piece.literal.size()) : parameters[std::size_t(piece.parameter)].width;
  return total;
}

std::vector<int> LibraryCommand::firstValues() const {
  std::vector<int> values;
  for (const LibraryParameter& parameter : parameters) values.push_back(parameter.firstValue());
  return values;
}

namespace {

CommandBytes joined(const std::vector<TemplatePiece>& pieces, const std::vector<LibraryParameter>& parameters,
                    const std::vector<int>& values) {
  CommandBytes bytes;
  for (const TemplatePiece& piece : pieces) {
    const CommandBytes part =
        piece.parameter < 0 ? piece.literal : parameters[std::size_t(piece.parameter)].encode(values[std::size_t(piece.parameter)]);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

}  // namespace

std::optional<CommandBytes> LibraryCommand::render(const std::vector<int>& values, QString* error) const {
  auto fail = [&](const QString& why) -> std::optional<CommandBytes> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (values.size() != parameters.size())
    return fail(LibraryCommandText::tr("%1 takes %2 parameter values, not %3").arg(id).arg(parameters.size()).arg(values.size()));
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (!parameters[i].accepts(values[i]))
      return fail(LibraryCommandText::tr("%1 is not a value of %2 (%3)").arg(values[i]).arg(parameters[i].name, parameters[i].choices()));
  if (length() > kCommandMax) return fail(LibraryCommandText::tr("%1 bytes; a key holds %2").arg(length()).arg(kCommandMax));
  CommandBytes bytes = joined(pieces, parameters, values);
  if (!checksum) return bytes;
  const int at = int(bytes.size()) - checksum->beforeLast;
  const int to = checksum->to.value_or(at);
  if (at < 1 || to > at)
    return fail(LibraryCommandText::tr("the checksum would go before byte %1 but covers bytes %2–%3").arg(at + 1).arg(checksum->from).arg(to));
  // The rule over the bytes before where it goes; it is then placed there.
  const CommandBytes before(bytes.begin(), bytes.begin() + at);
  QString why;
  const auto sum = appendChecksum(before, checksum->kind, {checksum->from, to}, &why);
  if (!sum) return fail(LibraryCommandText::tr("checksum: %1").arg(why));
  bytes.insert(bytes.begin() + at, sum->value);
  return bytes;
}

CommandBytes LibraryCommand::expectedReply(const std::vector<int>& values) const {
  if (values.size() != parameters.size()) return {};
  return joined(reply, parameters, values);
}

std::optional<std::vector<int>> LibraryCommand::valuesOf(std::span<const std::uint8_t> bytes) const {
  if (int(bytes.size()) != length()) return std::nullopt;
  std::vector<int> values = firstValues();
  // The checksum's place is known from the end; the rest is read in order.
  const std::size_t checksumAt = checksum ? bytes.size() - 1 - std::size_t(checksum->beforeLast) : bytes.size();
  std::size_t at = 0;
  auto skipChecksum = [&] {
    if (at == checksumAt) ++at;
  };
  for (const TemplatePiece& piece : pieces) {
    if (piece.parameter < 0) {
      for (const std::uint8_t b : piece.literal) {
        skipChecksum();
        if (bytes[at++] != b) return std::nullopt;
      }
      continue;
    }
    const LibraryParameter& parameter = parameters[std::size_t(piece.parameter)];
    CommandBytes field;
    for (int i = 0; i < parameter.width; ++i) {
      skipChecksum();
      field.push_back(bytes[at++]);
    }
    const auto value = parameter.decode(field);
    if (!value) return std::nullopt;
    values[std::size_t(piece.parameter)] = *value;
  }
  // The same parameter twice must carry the same value, and the checksum
  // must be the rule's: both hold when the values make the same bytes.
  const auto again = render(values);
  if (!again || !std::ranges::equal(*again, bytes)) return std::nullopt;
  return values;
}

QString LibraryCommand::nameWith(const std::vector<int>& values) const {
  QString text = name;
  for (std::size_t i = 0; i < parameters.size() && i < values.size(); ++i) text += u' ' + parameters[i].valueText(values[i]);
  return text;
}

QString LibraryCommand::checksumWords(const CommandBytes& rendered) const {
  if (!checksum || rendered.empty()) return {};
  const int at = int(rendered.size()) - 1 - checksum->beforeLast;
  ChecksumResult shown;
  shown.value = rendered[std::size_t(at)];
  shown.range = {checksum->from, checksum->to.value_or(at)};
  return checksumLine(shown, checksum->kind);
}

}  // namespace zelbrix
