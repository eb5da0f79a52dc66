#include "image_json.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "command_text.h"
#include "count_note.h"
#include "image_report.h"
#include "key_cells.h"
#include "settings_codec.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Bits 6 and 7 of the mode byte mean nothing to the device; an image may
// still carry them.
constexpr std::uint8_t kUnusedModeBits = 0xC0;
constexpr int kReservedOffset = kRelayLinkOffset + 1;
constexpr int kReservedLength = kKeyDataOffset - kReservedOffset;

QString hexOf(const FlashImage& image, int offset, int length) {
  QString hex;
  for (int i = 0; i < length; ++i) hex += ByteToHex(image[offset + i]);
  return hex;
}

bool allZero(const FlashImage& image, int offset, int length) {
  for (int i = 0; i < length; ++i)
    if (image[offset + i] != 0) return false;
  return true;
}

std::uint8_t sconFor(int parity) { return parity == kParityEven || parity == kParityOdd ? kScon9Bit : kScon8Bit; }

std::optional<int> baudIndexOf(const FlashImage& image) {
  return baudIndexFor(image.at(0, kBaudReloadOffset), image.at(0, kPconOffset));
}

int baudNumber(int index) { return QString::fromUtf16(kBaudTable[std::size_t(index)].text).toInt(); }

CommandView viewOf(bool ascii) { return ascii ? CommandView::Ascii : CommandView::Hex; }

QJsonObject sharedCodes(const FlashImage& image) {
  QJsonObject codes;
  const int parity = image.at(0, kParityIndexOffset);
  if (parity > kParityMax) codes[u"parity"_s] = ByteToHex(std::uint8_t(parity));
  const auto baud = baudIndexOf(image);
  const std::uint8_t reload = image.at(0, kBaudReloadOffset);
  const std::uint8_t pcon = image.at(0, kPconOffset);
  if (!baud || kBaudTable[std::size_t(*baud)].reload != reload || kBaudTable[std::size_t(*baud)].pcon != pcon) {
    codes[u"baud_reload"_s] = ByteToHex(reload);
    codes[u"pcon"_s] = ByteToHex(pcon);
  }
  if (image.at(0, kSconOffset) != sconFor(parity)) codes[u"scon"_s] = ByteToHex(image.at(0, kSconOffset));
  if (const std::uint8_t unused = image.at(0, kModeFlagsOffset) & kUnusedModeBits)
    codes[u"mode_unused"_s] = ByteToHex(unused);
  return codes;
}

QJsonObject keyJson(const FlashImage& image, int key) {
  const int relay = image.at(key, kRelayLinkOffset);
  QJsonObject object{{u"key"_s, key + 1},
                     {u"count"_s, int(image.at(key, kSendCountOffset))},
                     {u"relay"_s, relay < kRelayCount ? QJsonValue(QString::fromUtf16(kRelayTexts[std::size_t(relay)]))
                                                      : QJsonValue()},
                     {u"data_hex"_s, hexOf(image, imageOffset(key, kKeyDataOffset), kKeyDataLength)},
                     {u"command"_s, formatCommand(storedCommand(image, key), viewOf(image.flag(FlagAscii)))}};
  if (relay >= kRelayCount) object[u"relay_code"_s] = ByteToHex(std::uint8_t(relay));
  if (!allZero(image, imageOffset(key, kReservedOffset), kReservedLength))
    object[u"reserved_hex"_s] = hexOf(image, imageOffset(key, kReservedOffset), kReservedLength);
  return object;
}

// ---------------------------------------------------------------- reading

// Thrown inside the reader only; imageFromJson turns it into its error.
struct Fault {
  QString field;
  QString reason;
};

[[noreturn]] void fault(const QString& field, const QString& reason) { throw Fault{field, reason}; }

QString member(const QString& path, const QString& name) { return path.isEmpty() ? name : path + u'.' + name; }

void onlyFields(const QJsonObject& object, const QString& path, const QStringList& known) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!known.contains(it.key())) fault(member(path, it.key()), u"is not a field here (misspelt?)"_s);
}

// What holds a field, in words: "the image", "K3", or its path.
QString holderWords(const QString& path) {
  static const QRegularExpression key(u"^keys\\[(\\d)\\]$"_s);
  if (path.isEmpty()) return u"the image"_s;
  if (const auto match = key.match(path); match.hasMatch()) return u"K%1"_s.arg(match.captured(1).toInt() + 1);
  return path;
}

QJsonValue need(const QJsonObject& object, const QString& path, const QString& name) {
  if (!object.contains(name)) fault(member(path, name), u"%1 has no \"%2\" field"_s.arg(holderWords(path), name));
  return object.value(name);
}

bool boolean(const QJsonObject& object, const QString& path, const QString& name) {
  const QJsonValue value = need(object, path, name);
  if (!value.isBool()) fault(member(path, name), u"must be true or false"_s);
  return value.toBool();
}

int integer(const QJsonValue& value, const QString& field, int min, int max) {
  const double number = value.toDouble();
  if (!value.isDouble() || number != std::floor(number) || number < min || number > max)
    fault(field, u"must be a whole number from %1 to %2"_s.arg(min).arg(max));
  return int(number);
}

// Hexadecimal digits, two a byte, spaces allowed between the pairs; at most
// `max` bytes.
CommandBytes hexBytes(const QJsonValue& value, const QString& field, int max) {
  if (!value.isString()) fault(field, u"must be a text of hexadecimal digits"_s);
  const QString text = value.toString();
  CommandBytes bytes;
  int digit = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u' ' && digit < 0) continue;
    const int v = QStringView(u"0123456789ABCDEF").indexOf(text[i].toUpper());
    if (v < 0) fault(field, u"position %1: %2 is not a hexadecimal digit"_s.arg(i + 1).arg(text[i]));
    if (digit < 0) {
      digit = v;
    } else {
      bytes.push_back(std::uint8_t(digit * 16 + v));
      digit = -1;
    }
  }
  if (digit >= 0) fault(field, u"has an odd number of hexadecimal digits; a byte takes two"_s);
  if (bytes.size() > std::size_t(max)) fault(field, u"%1 bytes; it holds %2"_s.arg(bytes.size()).arg(max));
  return bytes;
}

std::uint8_t hexByte(const QJsonValue& value, const QString& field) {
  const CommandBytes bytes = hexBytes(value, field, 1);
  if (bytes.size() != 1) fault(field, u"must be one byte, two hexadecimal digits"_s);
  return bytes.front();
}

std::optional<std::uint8_t> code(const QJsonObject& codes, const QString& name) {
  if (!codes.contains(name)) return std::nullopt;
  return hexByte(codes.value(name), u"codes."_s + name);
}

// A list's text in any case; "none" also stands for its "NON" or "Non", as
// the command line's words have it.
template <std::size_t N>
int indexOfText(const std::array<const char16_t*, N>& texts, const QJsonValue& value, const QString& field) {
  const QString given = value.toString();
  for (std::size_t i = 0; i < N; ++i) {
    const QString text = QString::fromUtf16(texts[i]);
    if (given.compare(text, Qt::CaseInsensitive) == 0 ||
        (text.compare(u"non"_s, Qt::CaseInsensitive) == 0 && given.compare(u"none"_s, Qt::CaseInsensitive) == 0))
      return int(i);
  }
  QStringList names;
  for (const char16_t* text : texts) names << QString::fromUtf16(text);
  fault(field, u"must be one of %1 (in any case)"_s.arg(names.join(u", "_s)));
}

void readShared(const QJsonObject& object, FlashImage& image) {
  const QJsonObject codes = object.value(u"codes"_s).toObject();
  if (object.contains(u"codes"_s) && !object.value(u"codes"_s).isObject()) fault(u"codes"_s, u"must be an object"_s);
  onlyFields(codes, u"codes"_s, {u"parity"_s, u"baud_reload"_s, u"pcon"_s, u"scon"_s, u"mode_unused"_s});

  const QJsonValue output = need(object, {}, u"output"_s);
  const bool infrared = indexOfText(kTypeTexts, output, u"output"_s) == kTypeInfrared;

  const QJsonValue parityValue = need(object, {}, u"parity"_s);
  const auto parityCode = code(codes, u"parity"_s);
  int parity = 0;
  if (parityValue.isNull()) {
    if (!parityCode) fault(u"parity"_s, u"is null, and codes.parity does not give the code"_s);
    parity = *parityCode;
  } else {
    parity = indexOfText(kParityTexts, parityValue, u"parity"_s);
    if (parityCode && *parityCode != parity)
      fault(u"codes.parity"_s, u"%1 is not parity %2"_s.arg(ByteToHex(*parityCode), parityValue.toString()));
  }

  const QJsonValue baudValue = need(object, {}, u"baud"_s);
  std::optional<int> baud;
  if (!baudValue.isNull()) {
    for (std::size_t i = 0; i < kBaudTable.size(); ++i)
      if (baudValue.isDouble() && baudValue.toDouble() == baudNumber(int(i))) baud = int(i);
    if (!baud) {
      QStringList rates;
      for (std::size_t i = 0; i < kBaudTable.size(); ++i) rates << QString::number(baudNumber(int(i)));
      fault(u"baud"_s, u"must be one of %1, or null"_s.arg(rates.join(u", "_s)));
    }
  }
  const auto reload = code(codes, u"baud_reload"_s);
  const auto pcon = code(codes, u"pcon"_s);
  if (reload.has_value() != pcon.has_value())
    fault(reload ? u"codes.pcon"_s : u"codes.baud_reload"_s,
          u"is missing; codes.baud_reload and codes.pcon go together"_s);
  if (reload) {
    const auto given = baudIndexFor(*reload, *pcon);
    if (baud && given != baud)
      fault(u"codes.baud_reload"_s,
            u"%1 with pcon %2 is not %3 bit/s"_s.arg(ByteToHex(*reload), ByteToHex(*pcon)).arg(baudNumber(*baud)));
    image.at(0, kBaudReloadOffset) = *reload;
    image.at(0, kPconOffset) = *pcon;
  } else {
    if (!baud) fault(u"baud"_s, u"is null, and codes.baud_reload and codes.pcon do not give the codes"_s);
    image.at(0, kBaudReloadOffset) = kBaudTable[std::size_t(*baud)].reload;
    image.at(0, kPconOffset) = kBaudTable[std::size_t(*baud)].pcon;
  }

  const int dataBits = integer(need(object, {}, u"data_bits"_s), u"data_bits"_s, 7, 8);
  const int stopBits = integer(need(object, {}, u"stop_bits"_s), u"stop_bits"_s, 1, 2);
  std::uint8_t mode = 0;
  if (const auto unused = code(codes, u"mode_unused"_s)) {
    if (*unused & ~kUnusedModeBits)
      fault(u"codes.mode_unused"_s,
            u"%1 has bits besides the unused %2"_s.arg(ByteToHex(*unused), ByteToHex(kUnusedModeBits)));
    mode = *unused;
  }
  auto set = [&mode](ModeFlag flag, bool on) {
    if (on) mode |= flag;
  };
  set(FlagAscii, boolean(object, {}, u"ascii"_s));
  set(FlagSevenBits, dataBits == 7);
  set(FlagNineKeys, !boolean(object, {}, u"twelve_keys"_s));
  set(FlagTwoStopBits, stopBits == 2);
  set(FlagInfrared, infrared);
  set(FlagRelayTrigger, boolean(object, {}, u"relay_trigger"_s));

  image.at(0, kParityIndexOffset) = std::uint8_t(parity);
  image.at(0, kModeFlagsOffset) = mode;
  image.at(0, kSconOffset) = code(codes, u"scon"_s).value_or(sconFor(parity));
  image.copySharedToKeyBlocks();
}

// {"library": ID, "params": {...}}: the command the reference names.
CommandBytes referencedCommand(const QJsonValue& value, const QString& field, const CommandReference& reference) {
  const QJsonObject given = value.toObject();
  onlyFields(given, field, {u"library"_s, u"params"_s});
  const QJsonValue id = need(given, field, u"library"_s);
  if (!id.isString() || id.toString().isEmpty()) fault(member(field, u"library"_s), u"must be a command's id"_s);
  if (given.contains(u"params"_s) && !given.value(u"params"_s).isObject())
    fault(member(field, u"params"_s), u"must be an object of parameter values"_s);
  if (!reference) fault(field, u"a command from the library is read by zelbrix-cli build"_s);
  QString why;
  const auto bytes = reference(id.toString(), given.value(u"params"_s).toObject(), &why);
  if (!bytes) fault(field, why);
  if (bytes->size() > std::size_t(kCommandMax)) fault(field, u"%1 bytes; a key holds %2"_s.arg(bytes->size()).arg(kCommandMax));
  return *bytes;
}

void readKey(const QJsonValue& value, int key, CommandView view, FlashImage& image, const CommandReference& reference) {
  const QString path = u"keys[%1]"_s.arg(key);
  if (!value.isObject()) fault(path, u"must be an object"_s);
  const QJsonObject object = value.toObject();
  onlyFields(object, path,
             {u"key"_s, u"count"_s, u"relay"_s, u"relay_code"_s, u"data_hex"_s, u"command"_s, u"reserved_hex"_s,
              u"library"_s});
  if (integer(need(object, path, u"key"_s), member(path, u"key"_s), 1, kKeyCount) != key + 1)
    fault(member(path, u"key"_s), u"must be %1: the keys come in order, K1 to K%2"_s.arg(key + 1).arg(kKeyCount));
  image.at(key, kSendCountOffset) =
      std::uint8_t(integer(need(object, path, u"count"_s), member(path, u"count"_s), 0, kSendCountMax));

  const QJsonValue relay = need(object, path, u"relay"_s);
  const std::optional<std::uint8_t> relayCode =
      object.contains(u"relay_code"_s)
          ? std::optional(hexByte(object.value(u"relay_code"_s), member(path, u"relay_code"_s)))
          : std::nullopt;
  if (relay.isNull()) {
    if (!relayCode) fault(member(path, u"relay"_s), u"is null, and relay_code does not give the code"_s);
    image.at(key, kRelayLinkOffset) = *relayCode;
  } else {
    const int index = indexOfText(kRelayTexts, relay, member(path, u"relay"_s));
    if (relayCode && *relayCode != index)
      fault(member(path, u"relay_code"_s), u"%1 is not relay %2"_s.arg(ByteToHex(*relayCode), relay.toString()));
    image.at(key, kRelayLinkOffset) = std::uint8_t(index);
  }

  if (object.contains(u"reserved_hex"_s)) {
    const CommandBytes reserved =
        hexBytes(object.value(u"reserved_hex"_s), member(path, u"reserved_hex"_s), kReservedLength);
    std::ranges::copy(reserved, image.bytes().begin() + imageOffset(key, kReservedOffset));
  }

  std::optional<CommandBytes> command;
  if (object.contains(u"command"_s)) {
    const QJsonValue text = object.value(u"command"_s);
    if (text.isObject()) {
      command = referencedCommand(text, member(path, u"command"_s), reference);
    } else {
      if (!text.isString()) fault(member(path, u"command"_s), u"must be a text, or a library reference"_s);
      const CommandParse parsed = parseCommand(text.toString(), view);
      if (!parsed.ok()) fault(member(path, u"command"_s), parsed.error->message());
      command = parsed.bytes;
    }
  }
  std::optional<CommandBytes> data;
  if (object.contains(u"data_hex"_s))
    data = hexBytes(object.value(u"data_hex"_s), member(path, u"data_hex"_s), kKeyDataLength);
  CommandBytes bytes = command.value_or(data.value_or(CommandBytes{}));
  bytes.resize(kKeyDataLength, 0);
  if (command && data) {
    data->resize(kKeyDataLength, 0);
    const auto [differs, other] = std::ranges::mismatch(*data, bytes);
    if (differs != data->end())
      fault(member(path, u"data_hex"_s),
            u"byte %1 is %2, but command has %3 there; give one of them (delete data_hex when you edit command)"_s.arg(differs - data->begin() + 1)
                .arg(ByteToHex(*differs), ByteToHex(*other)));
  }
  std::ranges::copy(bytes, image.bytes().begin() + imageOffset(key, kKeyDataOffset));
}

void readDisagreements(const QJsonObject& object, FlashImage& image) {
  if (!object.contains(u"shared_disagreements"_s)) return;
  const QJsonValue value = object.value(u"shared_disagreements"_s);
  if (!value.isArray()) fault(u"shared_disagreements"_s, u"must be an array"_s);
  const QJsonArray items = value.toArray();
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString path = u"shared_disagreements[%1]"_s.arg(i);
    if (!items[i].isObject()) fault(path, u"must be an object"_s);
    const QJsonObject item = items[i].toObject();
    onlyFields(item, path, {u"offset"_s, u"where"_s, u"block0"_s, u"value"_s});
    const int offset = integer(need(item, path, u"offset"_s), member(path, u"offset"_s), 0, kImageSize - 1);
    const int block = offset / kBlockSize;
    if (block < 1 || block >= kKeyCount ||
        std::ranges::find(kSharedOffsets, offset % kBlockSize) == kSharedOffsets.end())
      fault(member(path, u"offset"_s), u"%1 is not a shared byte of blocks 1 to %2"_s.arg(offset).arg(kKeyCount - 1));
    image[offset] = std::uint8_t(integer(need(item, path, u"value"_s), member(path, u"value"_s), 0, 255));
  }
}

void readBlocks(const QJsonObject& object, FlashImage& image) {
  if (!object.contains(u"blocks"_s)) return;
  if (!object.value(u"blocks"_s).isObject()) fault(u"blocks"_s, u"must be an object"_s);
  const QJsonObject blocks = object.value(u"blocks"_s).toObject();
  for (auto it = blocks.begin(); it != blocks.end(); ++it) {
    const QString path = u"blocks."_s + it.key();
    bool number = false;
    const int block = it.key().toInt(&number);
    if (!number || block < kKeyCount || block >= kBlockCount || QString::number(block) != it.key())
      fault(path, u"is not one of the blocks %1 to %2"_s.arg(kKeyCount).arg(kBlockCount - 1));
    const CommandBytes bytes = hexBytes(it.value(), path, kBlockSize);
    std::ranges::copy(bytes, image.bytes().begin() + imageOffset(block, 0));
  }
}

}  // namespace

QJsonObject infoJson(const FlashImage& image) {
  QJsonObject info;
  info[u"output"_s] = QString::fromUtf16(kTypeTexts[image.flag(FlagInfrared) ? kTypeInfrared : kTypeRs232]);
  const auto baud = baudIndexOf(image);
  info[u"baud"_s] = baud ? QJsonValue(baudNumber(*baud)) : QJsonValue();
  const int parity = image.at(0, kParityIndexOffset);
  info[u"parity"_s] =
      parity <= kParityMax ? QJsonValue(QString::fromUtf16(kParityTexts[std::size_t(parity)])) : QJsonValue();
  info[u"data_bits"_s] = image.flag(FlagSevenBits) ? 7 : 8;
  info[u"stop_bits"_s] = image.flag(FlagTwoStopBits) ? 2 : 1;
  info[u"twelve_keys"_s] = !image.flag(FlagNineKeys);
  info[u"relay_trigger"_s] = image.flag(FlagRelayTrigger);
  info[u"ascii"_s] = image.flag(FlagAscii);

  QJsonArray keys;
  for (int key = 0; key < kKeyCount; ++key) keys.append(keyJson(image, key));
  info[u"keys"_s] = keys;

  QJsonArray disagreements;
  for (const ByteDifference& d : sharedDisagreements(image))
    disagreements.append(QJsonObject{{u"offset"_s, d.offset},
                                     {u"where"_s, describeOffset(d.offset)},
                                     {u"block0"_s, int(d.expected)},
                                     {u"value"_s, int(d.found)}});
  info[u"shared_disagreements"_s] = disagreements;
  info[u"warnings"_s] = QJsonArray::fromStringList(countWarnings(image));

  if (const QJsonObject codes = sharedCodes(image); !codes.isEmpty()) info[u"codes"_s] = codes;
  QJsonObject blocks;
  for (int block = kKeyCount; block < kBlockCount; ++block)
    if (!allZero(image, imageOffset(block, 0), kBlockSize))
      blocks[QString::number(block)] = hexOf(image, imageOffset(block, 0), kBlockSize);
  if (!blocks.isEmpty()) info[u"blocks"_s] = blocks;
  return info;
}

std::optional<FlashImage> imageFromJson(const QJsonObject& object, JsonFieldError* error,
                                        const CommandReference& reference) {
  try {
    onlyFields(
        object, {},
        {u"output"_s, u"baud"_s, u"parity"_s, u"data_bits"_s, u"stop_bits"_s, u"twelve_keys"_s, u"relay_trigger"_s,
         u"ascii"_s, u"keys"_s, u"shared_disagreements"_s, u"warnings"_s, u"codes"_s, u"blocks"_s});
    FlashImage image;
    readShared(object, image);
    const QJsonValue keys = need(object, {}, u"keys"_s);
    if (!keys.isArray() || keys.toArray().size() != kKeyCount)
      fault(u"keys"_s, u"must be an array of %1 keys, K1 to K%1"_s.arg(kKeyCount));
    const CommandView view = viewOf(image.flag(FlagAscii));
    for (int key = 0; key < kKeyCount; ++key) readKey(keys.toArray().at(key), key, view, image, reference);
    readDisagreements(object, image);
    readBlocks(object, image);
    return image;
  } catch (const Fault& f) {
    if (error) *error = {f.field, f.reason};
    return std::nullopt;
  }
}

}  // namespace zelbrix
