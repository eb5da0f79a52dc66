#include "image_report.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "command_text.h"
#include "count_note.h"
#include "key_cells.h"
#include "settings_codec.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr char kPlaces[] = "zelbrix::Places";

// The image's settings and keys in words, for the sheet and the station's
// window in the installed translation, and in English for the command line
// (which installs none).
struct ImageWords {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::ImageWords)
};

// Name of a shared field by its offset within a block, or null for a per-key byte.
const char* sharedFieldName(int offsetInBlock) {
  switch (offsetInBlock) {
    case kParityIndexOffset: return QT_TRANSLATE_NOOP("zelbrix::Places", "parity");
    case kPconOffset: return QT_TRANSLATE_NOOP("zelbrix::Places", "bit rate doubler");
    case kSconOffset: return QT_TRANSLATE_NOOP("zelbrix::Places", "serial mode code");
    case kBaudReloadOffset: return QT_TRANSLATE_NOOP("zelbrix::Places", "bit rate code");
    case kModeFlagsOffset: return QT_TRANSLATE_NOOP("zelbrix::Places", "mode flags");
    default: return nullptr;
  }
}

struct Place {
  QString field;
  QString words;
};

Place placeOf(int offset, Wording wording) {
  auto say = [wording](const char* source) { return worded(wording, kPlaces, source); };
  if (offset < 0 || offset >= kImageSize)
    return {say(QT_TRANSLATE_NOOP("zelbrix::Places", "outside the image")),
            say(QT_TRANSLATE_NOOP("zelbrix::Places", "outside the image (offset %1)")).arg(offset)};
  const int block = offset / kBlockSize;
  const int o = offset % kBlockSize;
  if (block >= kKeyCount) {
    const QString field = say(QT_TRANSLATE_NOOP("zelbrix::Places", "block %1")).arg(block);
    return {field, say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 byte %2")).arg(field).arg(o)};
  }
  if (const char* name = sharedFieldName(o)) {
    const QString field = say(QT_TRANSLATE_NOOP("zelbrix::Places", "shared %1 (block %2)")).arg(say(name)).arg(block);
    return {field, field};
  }
  const QString key = u"K%1"_s.arg(block + 1);
  if (o == kSendCountOffset) {
    const QString field = say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 send count")).arg(key);
    return {field, field};
  }
  if (o == kRelayLinkOffset) {
    const QString field = say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 relay")).arg(key);
    return {field, field};
  }
  if (o < kKeyDataOffset)
    return {say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 reserved")).arg(key),
            say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 reserved byte %2")).arg(key).arg(o)};
  return {say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 command")).arg(key),
          say(QT_TRANSLATE_NOOP("zelbrix::Places", "%1 command byte %2")).arg(key).arg(o - kKeyDataOffset + 1)};
}

QString plural(qsizetype n, const QString& one, const QString& many) {
  return u"%1 %2"_s.arg(n).arg(n == 1 ? one : many);
}

std::optional<int> baudOf(const FlashImage& image) {
  const auto index = baudIndexFor(image.at(0, kBaudReloadOffset), image.at(0, kPconOffset));
  if (!index) return std::nullopt;
  return QString::fromUtf16(kBaudTable[std::size_t(*index)].text).toInt();
}

std::optional<QString> parityOf(const FlashImage& image) {
  const int parity = image.at(0, kParityIndexOffset);
  if (parity > kParityMax) return std::nullopt;
  return QString::fromUtf16(kParityTexts[std::size_t(parity)]);
}

std::optional<QString> relayOf(const FlashImage& image, int key) {
  const int relay = image.at(key, kRelayLinkOffset);
  if (relay >= kRelayCount) return std::nullopt;
  return QString::fromUtf16(kRelayTexts[std::size_t(relay)]);
}

QString yesNo(bool on) { return on ? ImageWords::tr("yes") : ImageWords::tr("no"); }

}  // namespace

std::vector<ByteDifference> sharedDisagreements(const FlashImage& image) {
  std::vector<ByteDifference> out;
  for (int block = 1; block < kKeyCount; ++block)
    for (int o : kSharedOffsets)
      if (image.at(block, o) != image.at(0, o)) out.push_back({imageOffset(block, o), image.at(0, o), image.at(block, o)});
  return out;
}

QString hexByteText(std::uint8_t value) { return u"0x"_s + ByteToHex(value); }

QString describeOffset(int offset, Wording wording) { return placeOf(offset, wording).words; }

QString fieldOf(int offset, Wording wording) { return placeOf(offset, wording).field; }

std::vector<ByteDifference> differingBytes(const FlashImage& a, const FlashImage& b) {
  return differingBytes(a, std::span<const std::uint8_t>(b.bytes()));
}

std::vector<ByteDifference> differingBytes(const FlashImage& expected, std::span<const std::uint8_t> found) {
  std::vector<ByteDifference> out;
  const int compared = int(std::min(found.size(), std::size_t(kImageSize)));
  for (int i = 0; i < compared; ++i)
    if (expected[i] != found[std::size_t(i)]) out.push_back({i, expected[i], found[std::size_t(i)]});
  return out;
}

QString differenceLine(const ByteDifference& d, Wording wording) {
  return worded(wording, kPlaces, QT_TRANSLATE_NOOP("zelbrix::Places", "offset %1 (%2): expected %3, found %4"))
      .arg(d.offset)
      .arg(describeOffset(d.offset, wording), hexByteText(d.expected), hexByteText(d.found));
}

QString diffText(const std::vector<ByteDifference>& differences) {
  if (differences.empty()) return u"The images are equal.\n"_s;
  // Groups keep the order in which their first byte appears.
  struct Group {
    QString field;
    QStringList lines;
  };
  std::vector<Group> groups;
  for (const ByteDifference& d : differences) {
    const Place place = placeOf(d.offset, Wording::English);
    auto group = std::ranges::find(groups, place.field, &Group::field);
    if (group == groups.end()) group = groups.insert(groups.end(), Group{place.field, {}});
    group->lines << u"  offset %1: %2 -> %3  %4"_s.arg(d.offset).arg(hexByteText(d.expected), hexByteText(d.found), place.words);
  }
  QString text;
  for (const Group& g : groups) {
    text += u"%1: %2\n"_s.arg(g.field, plural(g.lines.size(), u"byte"_s, u"bytes"_s));
    text += g.lines.join(u'\n') + u'\n';
  }
  text += differences.size() == 1 ? u"1 byte differs\n"_s : u"%1 bytes differ\n"_s.arg(differences.size());
  return text;
}

QJsonObject diffJson(const std::vector<ByteDifference>& differences) {
  QJsonArray items;
  for (const ByteDifference& d : differences)
    items.append(QJsonObject{{u"offset"_s, d.offset},
                             {u"a"_s, int(d.expected)},
                             {u"b"_s, int(d.found)},
                             {u"where"_s, describeOffset(d.offset)}});
  return {{u"differences"_s, int(differences.size())}, {u"items"_s, items}};
}

QJsonObject differenceJson(const ByteDifference& d) {
  return {{u"offset"_s, d.offset},
          {u"expected"_s, int(d.expected)},
          {u"found"_s, int(d.found)},
          {u"where"_s, describeOffset(d.offset)}};
}

std::vector<SettingWords> sharedSettingsWords(const FlashImage& image) {
  const auto baud = baudOf(image);
  return {
      {ImageWords::tr("Output"), QString::fromUtf16(kTypeTexts[image.flag(FlagInfrared) ? kTypeInfrared : kTypeRs232])},
      {ImageWords::tr("Bit rate"),
       baud ? QString::number(*baud)
            : ImageWords::tr("unknown (reload %1, pcon %2)")
                  .arg(hexByteText(image.at(0, kBaudReloadOffset)), hexByteText(image.at(0, kPconOffset)))},
      {ImageWords::tr("Parity"),
       parityOf(image).value_or(ImageWords::tr("unknown (%1)").arg(hexByteText(image.at(0, kParityIndexOffset))))},
      {ImageWords::tr("Data bits"), image.flag(FlagSevenBits) ? u"7"_s : u"8"_s},
      {ImageWords::tr("Stop bits"), image.flag(FlagTwoStopBits) ? u"2"_s : u"1"_s},
      {ImageWords::tr("12 keys"), yesNo(!image.flag(FlagNineKeys))},
      {ImageWords::tr("Relay trigger"), yesNo(image.flag(FlagRelayTrigger))},
      {ImageWords::tr("Key data"), image.flag(FlagAscii) ? u"ASCII"_s : ImageWords::tr("hex")},
  };
}

KeyWords keyWords(const FlashImage& image, int key) {
  const int count = image.at(key, kSendCountOffset);
  const bool ascii = image.flag(FlagAscii);
  KeyWords words;
  words.count = QString::number(count);
  if (count > kKeyDataLength)
    words.countNote = ImageWords::tr("more than the %1 command bytes; all shown").arg(kKeyDataLength);
  words.relay =
      relayOf(image, key).value_or(ImageWords::tr("none (%1)").arg(hexByteText(image.at(key, kRelayLinkOffset))));
  const CommandBytes command = keyCommand(image, key, ascii ? CommandView::Ascii : CommandView::Hex);
  words.hex = commandHex(command);
  words.text = commandEscaped(command);
  if (!ascii) {
    const auto data = std::span<const std::uint8_t>(image.bytes())
                          .subspan(std::size_t(imageOffset(key, kKeyDataOffset)), std::size_t(kKeyDataLength));
    words.pastCount = commandHex(bytesPastCount(data, count));
    words.warning = countNote(image, key);
  }
  return words;
}

QString imageSha256(const FlashImage& image) {
  const auto& bytes = image.bytes();
  const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  return QString::fromLatin1(QCryptographicHash::hash(view, QCryptographicHash::Sha256).toHex());
}

QStringList sharedDisagreementLines(const FlashImage& image) {
  QStringList lines;
  for (const ByteDifference& d : sharedDisagreements(image))
    lines << ImageWords::tr("offset %1 (%2): %3, block 0 has %4")
                 .arg(d.offset)
                 .arg(describeOffset(d.offset, Wording::Shown), hexByteText(d.found), hexByteText(d.expected));
  return lines;
}

QString infoText(const FlashImage& image, const QStringList& keyNotes) {
  QStringList lines;
  for (const SettingWords& setting : sharedSettingsWords(image)) lines << setting.label + u": "_s + setting.value;
  const bool ascii = image.flag(FlagAscii);
  for (int key = 0; key < kKeyCount; ++key) {
    const KeyWords words = keyWords(image, key);
    QString line = u"K%1: count %2"_s.arg(key + 1).arg(words.count);
    if (!words.countNote.isEmpty()) line += u" (%1)"_s.arg(words.countNote);
    line += u", relay "_s + words.relay;
    if (!words.hex.isEmpty()) line += u": "_s + words.hex;
    lines << line;
    if (ascii && !words.hex.isEmpty()) lines << u"    text: \"%1\""_s.arg(words.text);
    if (!words.pastCount.isEmpty()) lines << u"    stored past the count: "_s + words.pastCount;
    if (!words.warning.isEmpty()) lines << u"    warning: "_s + words.warning;
    if (!keyNotes.value(key).isEmpty()) lines << u"    "_s + keyNotes.value(key);
  }

  const QStringList disagreements = sharedDisagreementLines(image);
  if (disagreements.empty()) {
    lines << u"Shared settings agree in blocks 0-8."_s;
  } else {
    lines << u"Shared settings that differ from block 0:"_s;
    for (const QString& line : disagreements) lines << u"  "_s + line;
  }
  return lines.join(u'\n') + u'\n';
}

}  // namespace zelbrix
