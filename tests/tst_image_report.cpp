// Offset words, image differences and the decoded image report.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <map>

#include "image/flash_image.h"
#include "image/image_json.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "image/settings_codec.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

// Needed for the image columns of infoJsonDecodes and infoTextLines; it stands at global scope
// because it specializes a Qt template.
Q_DECLARE_METATYPE(zelbrix::FlashImage)

namespace {

// A QJsonDocument holds an object or an array, not a bare value, so the value is wrapped in an
// array of one: null prints as [null].
QString jsonText(const QJsonValue& value) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// The key's 112 command bytes: `data` followed by zeros; `command` as the
// command line writes them up to the last non-zero one.
QJsonObject keyJson(int key, int count, const QJsonValue& relay, const QByteArray& data = {},
                    const QString& command = {}, const QString& relayCode = {}) {
  // Expects at most 112 bytes of data. `key` counts from 1, as in the JSON, while FlashImage::at()
  // takes blocks from 0.
  QByteArray bytes = data;
  // data_hex covers the unused tail too, so "Hello!" becomes 6 bytes and 106 zeros, 224 digits in
  // all.
  bytes.append(QByteArray(kKeyDataLength - data.size(), '\0'));
  QJsonObject object{{u"key"_s, key},
                     {u"count"_s, count},
                     {u"relay"_s, relay},
                     {u"data_hex"_s, QString::fromLatin1(bytes.toHex().toUpper())},
                     {u"command"_s, command}};
  // The field is added only when asked for. Key objects are compared whole, so an empty relay_code
  // would make an ordinary key fail.
  if (!relayCode.isEmpty()) object[u"relay_code"_s] = relayCode;
  return object;
}

// Keys with count 0 and relay "Non" and no command bytes, except those given.
QJsonArray keysJson(const std::map<int, QJsonObject>& given = {}) {
  // The map is keyed by key number, 1 to 9, and the array comes out in that order whichever keys
  // were given.
  QJsonArray keys;
  for (int key = 1; key <= kKeyCount; ++key)
    keys.append(given.contains(key) ? given.at(key) : keyJson(key, 0, u"Non"_s));
  return keys;
}

// baud and parity are taken as QJsonValue so that a row can pass null for a code without a known
// meaning; the other settings decode to a value in each row.
QJsonObject settingsJson(const QString& output, const QJsonValue& baud, const QJsonValue& parity, int dataBits,
                         int stopBits, bool twelveKeys, bool relayTrigger, bool ascii) {
  return {{u"output"_s, output},          {u"baud"_s, baud},
          {u"parity"_s, parity},          {u"data_bits"_s, dataBits},
          {u"stop_bits"_s, stopBits},     {u"twelve_keys"_s, twelveKeys},
          {u"relay_trigger"_s, relayTrigger}, {u"ascii"_s, ascii}};
}

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row, so
// a renamed slot needs its partner renamed as well. Slots without a partner run once.
class ImageReportTest : public QObject {
  Q_OBJECT
 private slots:
  void offsetWords_data();
  void offsetWords();

  void infoJsonDecodes_data();
  void infoJsonDecodes();
  void sharedDisagreementsListEveryByte();
  void infoTextLines_data();
  void infoTextLines();

  void diffGroupsByField();
  void diffOfEqualAndOneByte();
  void shortAnswerComparesWhatCame_data();
  void shortAnswerComparesWhatCame();
  void sha256OfTheWholeImage_data();
  void sha256OfTheWholeImage();
};

// `words` names the exact byte, `field` the group it belongs to. The two differ only where a field
// has several bytes, and the field words are the headings that diffGroupsByField expects.
void ImageReportTest::offsetWords_data() {
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("words");
  QTest::addColumn<QString>("field");
  QTest::newRow("0") << 0 << u"shared parity (block 0)"_s << u"shared parity (block 0)"_s;
  QTest::newRow("1") << 1 << u"shared bit rate doubler (block 0)"_s << u"shared bit rate doubler (block 0)"_s;
  QTest::newRow("2") << 2 << u"shared serial mode code (block 0)"_s << u"shared serial mode code (block 0)"_s;
  QTest::newRow("3") << 3 << u"shared bit rate code (block 0)"_s << u"shared bit rate code (block 0)"_s;
  // The send count sits among the shared bytes but belongs to its key, so block 0 says K1 here and
  // "shared" for the bytes around it.
  QTest::newRow("4") << 4 << u"K1 send count"_s << u"K1 send count"_s;
  QTest::newRow("5") << 5 << u"shared mode flags (block 0)"_s << u"shared mode flags (block 0)"_s;
  QTest::newRow("6") << 6 << u"K1 relay"_s << u"K1 relay"_s;
  // Reserved bytes go by their offset in the block, 7 to 15, while command bytes are counted from
  // 1.
  QTest::newRow("7") << 7 << u"K1 reserved byte 7"_s << u"K1 reserved"_s;
  QTest::newRow("15") << 15 << u"K1 reserved byte 15"_s << u"K1 reserved"_s;
  QTest::newRow("16") << 16 << u"K1 command byte 1"_s << u"K1 command"_s;
  // Command bytes start at offset 16: 127 - 16 + 1 = 112, the last one.
  QTest::newRow("127") << 127 << u"K1 command byte 112"_s << u"K1 command"_s;
  QTest::newRow("128+3") << 128 + 3 << u"shared bit rate code (block 1)"_s << u"shared bit rate code (block 1)"_s;
  // 288 = 2 * 128 + 32, so block 2, which is K3, and command byte 32 - 16 + 1 = 17.
  QTest::newRow("288") << 288 << u"K3 command byte 17"_s << u"K3 command"_s;
  QTest::newRow("8*128+4") << 8 * 128 + 4 << u"K9 send count"_s << u"K9 send count"_s;
  QTest::newRow("8*128+127") << 8 * 128 + 127 << u"K9 command byte 112"_s << u"K9 command"_s;
  // Block 9 is the first without a key, so even its low offsets get plain block words, with bytes
  // counted from 0.
  QTest::newRow("9*128") << 9 * 128 << u"block 9 byte 0"_s << u"block 9"_s;
  QTest::newRow("12*128+40") << 12 * 128 + 40 << u"block 12 byte 40"_s << u"block 12"_s;
  QTest::newRow("2047") << 2047 << u"block 15 byte 127"_s << u"block 15"_s;
  // The first offset past the end, and -1 just before the start: both get words rather than a
  // wrapped block number.
  QTest::newRow("2048") << 2048 << u"outside the image (offset 2048)"_s << u"outside the image"_s;
  QTest::newRow("-1") << -1 << u"outside the image (offset -1)"_s << u"outside the image"_s;
}

void ImageReportTest::offsetWords() {
  QFETCH(int, offset);
  QFETCH(QString, words);
  QFETCH(QString, field);
  QCOMPARE(describeOffset(offset), words);
  QCOMPARE(fieldOf(offset), field);
}

void ImageReportTest::infoJsonDecodes_data() {
  QTest::addColumn<FlashImage>("image");
  QTest::addColumn<QJsonObject>("settings");
  QTest::addColumn<QJsonArray>("keys");
  // warnings, and the bytes the decoded fields do not say (codes, blocks)
  QTest::addColumn<QJsonObject>("extras");

  // Zero is a real code for some settings and not for others: parity 00 is NON, but reload 00 with
  // pcon 00 is no known rate. So baud is null and the raw codes are given. Twelve keys is true
  // because the flag in the image marks nine.
  QTest::newRow("all zero") << FlashImage()
                            << settingsJson(u"RS232"_s, QJsonValue(), u"NON"_s, 8, 1, true, false, false)
                            << keysJson()
                            << QJsonObject{{u"warnings"_s, QJsonArray()},
                                           {u"codes"_s, QJsonObject{{u"baud_reload"_s, u"00"_s},
                                                                    {u"pcon"_s, u"00"_s},
                                                                    {u"scon"_s, u"00"_s}}}};

  // Only block 0 is filled. Blocks 9 to 15 stay zero, so no blocks field is expected, and K2 to K9
  // keep their defaults.
  FlashImage ff;
  for (int o = 0; o < kBlockSize; ++o) ff.at(0, o) = 0xFF;
  QJsonObject ffKey = keyJson(1, 255, QJsonValue(), QByteArray(kKeyDataLength, '\xFF'),
                              u"\\xFF"_s.repeated(kKeyDataLength), u"FF"_s);
  // Offsets 7 to 15 make nine bytes, 18 digits. Keys whose reserved bytes are zero have no such
  // field.
  ffKey[u"reserved_hex"_s] = u"FF"_s.repeated(9);
  // The count of 255 is beyond the 112 bytes a key holds, yet no warning is expected, because the
  // ASCII flag is among the bits set. Of the mode byte's FF, C0 is the part without a setting.
  QTest::newRow("block 0 all 0xFF")
      << ff << settingsJson(u"IR"_s, QJsonValue(), QJsonValue(), 7, 2, false, true, true) << keysJson({{1, ffKey}})
      << QJsonObject{{u"warnings"_s, QJsonArray()},
                     {u"codes"_s, QJsonObject{{u"parity"_s, u"FF"_s},
                                              {u"baud_reload"_s, u"FF"_s},
                                              {u"pcon"_s, u"FF"_s},
                                              {u"scon"_s, u"FF"_s},
                                              {u"mode_unused"_s, u"C0"_s}}}};

  // K5's bytes sit on the edges of printable text: 20 and 7E appear as characters, 1F, 7F and FF
  // as escapes. K9's relay code 9 has no name, so relay is null and relay_code keeps the number.
  QTest::newRow("38400 even 7 bits 2 stop IR ASCII")
      << test::typicalImage() << settingsJson(u"IR"_s, 38400, u"EVEN"_s, 7, 2, true, false, true)
      << keysJson({{1, keyJson(1, 5, u"Up Relay"_s, "Hello!", u"Hello!"_s)},
                   {5, keyJson(5, 5, u"Close Relay"_s, "\x1F\x20\x7E\x7F\xFF", u"\\x1F ~\\x7F\\xFF"_s)},
                   {9, keyJson(9, 112, QJsonValue(), {}, {}, u"09"_s)}})
      << QJsonObject{{u"warnings"_s, QJsonArray()}, {u"codes"_s, QJsonObject{{u"mode_unused"_s, u"C0"_s}}}};

  // Written byte by byte without collectSharedSettings(), so the serial mode code is still 00 and
  // has to show up under codes. The third image that does use it expects no codes at all.
  FlashImage odd;
  odd.at(0, kBaudReloadOffset) = 255;
  odd.at(0, kPconOffset) = kPconDoubleRate;
  odd.at(0, kParityIndexOffset) = kParityOdd;
  odd.at(0, kModeFlagsOffset) = FlagNineKeys | FlagRelayTrigger;
  // Copies the shared bytes set so far. The relay links that follow are per key and are not
  // touched by it.
  odd.copySharedToKeyBlocks();
  odd.at(2, kRelayLinkOffset) = 2;
  odd.at(3, kRelayLinkOffset) = 3;
  odd.at(1, kRelayLinkOffset) = 5;  // first value past the list
  // Relay names are counted from 0 at "Non": 2 is Down Relay, 3 is Open Relay, and 5 has no name,
  // so K2 gives null and the code 05.
  QTest::newRow("115200 odd 8 bits 1 stop RS232 hex")
      << odd << settingsJson(u"RS232"_s, 115200, u"ODD"_s, 8, 1, false, true, false)
      << keysJson({{2, keyJson(2, 0, QJsonValue(), {}, {}, u"05"_s)},
                   {3, keyJson(3, 0, u"Down Relay"_s)},
                   {4, keyJson(4, 0, u"Open Relay"_s)}})
      << QJsonObject{{u"warnings"_s, QJsonArray()}, {u"codes"_s, QJsonObject{{u"scon"_s, u"00"_s}}}};

  // A count one short and one long, and a block past the keys in use.
  FlashImage counts;
  collectSharedSettings(counts, SharedSettings{});
  counts.copySharedToKeyBlocks();
  const QByteArray epson = "PWR ON\r";
  for (int key : {2, 4})
    for (int i = 0; i < epson.size(); ++i) counts.at(key, kKeyDataOffset + i) = std::uint8_t(epson[i]);
  // K3 and K5 store the same 7 bytes. 6 cuts off the final 0D, while 9 sends two zeros after it,
  // bytes 8 and 9.
  counts.at(2, kSendCountOffset) = 6;
  counts.at(4, kSendCountOffset) = 9;
  counts.at(12, 40) = 0x5A;
  // The command runs to the last non-zero byte whatever the count, so K3 still lists 7 pairs.
  // Block 12 is written whole: 80 zero digits for its first 40 bytes, 5A, then 174 digits for the
  // other 87.
  QTest::newRow("counts that disagree, block 12 in use")
      << counts << settingsJson(u"RS232"_s, 2400, u"NON"_s, 8, 1, false, false, false)
      << keysJson({{3, keyJson(3, 6, u"Non"_s, epson, u"50 57 52 20 4F 4E 0D"_s)},
                   {5, keyJson(5, 9, u"Non"_s, epson, u"50 57 52 20 4F 4E 0D"_s)}})
      << QJsonObject{{u"warnings"_s, QJsonArray{u"K3 sends 6 of its 7 bytes: the last, 0D, is cut off"_s,
                                                u"K5 sends 9 bytes; bytes 8–9 are 00"_s}},
                     {u"blocks"_s, QJsonObject{{u"12"_s, QString(80, u'0') + u"5A"_s + QString(174, u'0')}}}};
}

void ImageReportTest::infoJsonDecodes() {
  QFETCH(FlashImage, image);
  QFETCH(QJsonObject, settings);
  QFETCH(QJsonArray, keys);
  QFETCH(QJsonObject, extras);
  const QJsonObject info = infoJson(image);

  // The full list of names is compared, so a field that is missing or one too many fails, for
  // example a codes entry where the decoded settings say enough. QJsonObject returns its keys
  // sorted, hence the sort.
  QStringList names = settings.keys() << u"keys"_s << u"shared_disagreements"_s << extras.keys();
  names.sort();
  QCOMPARE(info.keys(), names);
  // The values of shared_disagreements are not compared here; sharedDisagreementsListEveryByte
  // does that.
  for (const QJsonObject& expected : {settings, extras})
    for (auto it = expected.begin(); it != expected.end(); ++it)
      QVERIFY2(info.value(it.key()) == it.value(),
               qPrintable(u"%1: %2, expected %3"_s.arg(it.key(), jsonText(info.value(it.key())), jsonText(it.value()))));

  const QJsonArray actualKeys = info.value(u"keys"_s).toArray();
  QCOMPARE(actualKeys.size(), kKeyCount);
  for (int i = 0; i < kKeyCount; ++i) {
    const QJsonObject key = actualKeys[i].toObject();
    // Checked before the whole object, so that a cut-off dump is reported by its length.
    QCOMPARE(key.value(u"data_hex"_s).toString().size(), 2 * kKeyDataLength);
    // Equality of whole objects also catches an unexpected reserved_hex or relay_code in a key.
    QVERIFY2(key == keys[i].toObject(),
             qPrintable(u"K%1: %2, expected %3"_s.arg(i + 1).arg(jsonText(key), jsonText(keys[i]))));
  }
}

void ImageReportTest::sharedDisagreementsListEveryByte() {
  // Blocks 9 to 15 and the per-key bytes differ everywhere in the pattern;
  // none of them is shared.
  FlashImage image = test::patternImage();
  // The pattern's shared bytes need not match from block to block, so they are made equal first;
  // what still differs must not be reported.
  image.copySharedToKeyBlocks();
  QCOMPARE(infoJson(image).value(u"shared_disagreements"_s), QJsonValue(QJsonArray()));
  QVERIFY(infoText(image).split(u'\n').contains(u"Shared settings agree in blocks 0-8."_s));

  // Read before the changes, since the expected values below are worked out from them.
  const std::uint8_t rate = image.at(0, kBaudReloadOffset);
  const std::uint8_t flags = image.at(0, kModeFlagsOffset);
  // The image stores this as a byte while the expected JSON adds 1 to an int, so the two match
  // only as long as the pattern's rate code is below 255.
  image.at(3, kBaudReloadOffset) = std::uint8_t(rate + 1);
  // Flips the top bit, which changes the byte whatever its value was. Block 8 is the last one
  // compared with block 0.
  image.at(8, kModeFlagsOffset) = std::uint8_t(flags ^ 0x80);
  const QJsonArray expected{
      QJsonObject{{u"offset"_s, 3 * 128 + 3},
                  {u"where"_s, u"shared bit rate code (block 3)"_s},
                  {u"block0"_s, rate},
                  {u"value"_s, rate + 1}},
      QJsonObject{{u"offset"_s, 8 * 128 + 5},
                  {u"where"_s, u"shared mode flags (block 8)"_s},
                  {u"block0"_s, flags},
                  {u"value"_s, flags ^ 0x80}}};
  // Compared as an array, so the order counts too: by offset, 387 before 1029.
  QCOMPARE(infoJson(image).value(u"shared_disagreements"_s).toArray(), expected);
  const QStringList lines = infoText(image).split(u'\n');
  // The line saying that the blocks agree must give way to the list; the two do not appear
  // together.
  QVERIFY(!lines.contains(u"Shared settings agree in blocks 0-8."_s));
  QVERIFY(lines.contains(u"  offset 387 (shared bit rate code (block 3)): 0x%1, block 0 has 0x%2"_s.arg(
      ByteToHex(std::uint8_t(rate + 1)), ByteToHex(rate))));
  QVERIFY(lines.contains(u"  offset 1029 (shared mode flags (block 8)): 0x%1, block 0 has 0x%2"_s.arg(
      ByteToHex(std::uint8_t(flags ^ 0x80)), ByteToHex(flags))));

  // Block 0 changed alone: each shared byte of blocks 1 to 8 counts once.
  FlashImage fresh;
  // The reverse case: block 0 is the odd one out, but it is the reference, so the other eight
  // blocks are reported and block 0 is not.
  for (int o : kSharedOffsets) fresh.at(0, o) = 0xFF;
  const QJsonArray all = infoJson(fresh).value(u"shared_disagreements"_s).toArray();
  QCOMPARE(all.size(), 8 * int(kSharedOffsets.size()));
  QCOMPARE(all.first().toObject().value(u"offset"_s), QJsonValue(128));
  // 8 * 128 + 5 is the mode flags byte of block 8. It is the last shared offset, as 4 belongs to
  // the key and 6 is the relay.
  QCOMPARE(all.last().toObject().value(u"offset"_s), QJsonValue(8 * 128 + 5));
  QCOMPARE(all.last().toObject().value(u"block0"_s), QJsonValue(255));
  QCOMPARE(all.last().toObject().value(u"value"_s), QJsonValue(0));
}

void ImageReportTest::infoTextLines_data() {
  QTest::addColumn<FlashImage>("image");
  QTest::addColumn<QStringList>("lines");   // each present as a whole line
  QTest::addColumn<QString>("absent");      // appears nowhere

  // K2 has no bytes, so its line ends after the relay, without a colon. K1 shows 6 bytes although
  // its count is 5.
  QTest::newRow("38400 even 7 bits 2 stop IR ASCII")
      << test::typicalImage()
      << QStringList{u"Output: IR"_s,
                     u"Bit rate: 38400"_s,
                     u"Parity: EVEN"_s,
                     u"Data bits: 7"_s,
                     u"Stop bits: 2"_s,
                     u"12 keys: yes"_s,
                     u"Relay trigger: no"_s,
                     u"Key data: ASCII"_s,
                     // An ASCII-mode key sends its bytes up to the first 00, whatever its count.
                     u"K1: count 5, relay Up Relay: 48 65 6C 6C 6F 21"_s,
                     u"    text: \"Hello!\""_s,
                     u"K2: count 0, relay Non"_s,
                     u"K5: count 5, relay Close Relay: 1F 20 7E 7F FF"_s,
                     u"    text: \"\\x1F ~\\x7F\\xFF\""_s,
                     u"K9: count 112, relay none (0x09)"_s,
                     u"Shared settings agree in blocks 0-8."_s}
      << u"warning"_s;  // an ASCII-mode count is not shown, and not compared

  // One past the last parity code gives 3, which has no name, so the text prints the raw code.
  // Reload and pcon stay 00, also unknown.
  FlashImage odd;
  odd.at(0, kParityIndexOffset) = kParityMax + 1;
  odd.at(0, kModeFlagsOffset) = FlagNineKeys | FlagRelayTrigger;
  odd.copySharedToKeyBlocks();
  // More than a key can hold: the report shows the 112 bytes there are and must not read on into
  // the next block.
  odd.at(2, kSendCountOffset) = 200;
  odd.at(2, kRelayLinkOffset) = kRelayNone;
  for (int i = 0; i < kKeyDataLength; ++i) odd.at(2, kKeyDataOffset + i) = 0x41;
  QTest::newRow("unknown codes, count above 112, hex")
      << odd
      << QStringList{u"Output: RS232"_s,
                     u"Bit rate: unknown (reload 0x00, pcon 0x00)"_s,
                     u"Parity: unknown (0x03)"_s,
                     u"Data bits: 8"_s,
                     u"Stop bits: 1"_s,
                     u"12 keys: no"_s,
                     u"Relay trigger: yes"_s,
                     u"Key data: hex"_s,
                     u"K3: count 200 (more than the 112 command bytes; all shown), relay none (0xFF): "_s +
                         QStringList(kKeyDataLength, u"41"_s).join(u' '),
                     u"    warning: K3 sends 200 bytes; a key holds 112"_s}
      << u"text:"_s;  // hex mode shows no text lines

  // The explicit length of 8 keeps the zeros in the array. The count of 5 splits it into 02 00 00
  // 00 00, which is sent, and 02 00 41, which is not.
  FlashImage past;
  const QByteArray bytes("\x02\x00\x00\x00\x00\x02\x00\x41", 8);
  for (int i = 0; i < bytes.size(); ++i) past.at(1, kKeyDataOffset + i) = std::uint8_t(bytes[i]);
  past.at(1, kSendCountOffset) = 5;
  // K1 is empty with a count of 0, which is consistent, so no warning about it may appear.
  QTest::newRow("bytes stored past the count")
      << past
      << QStringList{u"K2: count 5, relay Non: 02 00 00 00 00"_s, u"    stored past the count: 02 00 41"_s,
                     u"    warning: K2 sends 5 of its 8 bytes: the last 3, 02 00 41, are cut off"_s}
      << u"K1 sends"_s;
}

void ImageReportTest::infoTextLines() {
  QFETCH(FlashImage, image);
  QFETCH(QStringList, lines);
  QFETCH(QString, absent);
  const QString text = infoText(image);
  const QStringList actual = text.split(u'\n');
  // Looks for complete lines, so a warning with extra words at its end does not pass as the
  // expected one. A failure prints the whole report.
  for (const QString& line : lines) QVERIFY2(actual.contains(line), qPrintable(u"missing: "_s + line + u"\n"_s + text));
  // Searched as a substring of the whole text, so the word is caught in any line.
  QVERIFY2(!text.contains(absent), qPrintable(text));
}

void ImageReportTest::diffGroupsByField() {
  const FlashImage a = test::typicalImage();
  FlashImage b = a;
  // The six changes cover both ends of the image, a shared byte, a per-key byte, two neighbours in
  // one command and a block without a key.
  b[0] = 2;                // shared parity, first byte of the image
  b[4] = 6;                // K1 send count
  b[288] = 0x78;           // K3 command bytes 17 and 18
  b[289] = 0x79;
  b[12 * 128 + 40] = 0x5A;
  b[2047] = 0x01;          // last byte of the image

  const auto differences = differingBytes(a, b);
  // Each triple is offset, byte in a, byte in b. Block 12 byte 40 is 12 * 128 + 40 = 1576.
  const std::vector<std::array<int, 3>> expected{
      {0, 1, 2}, {4, 5, 6}, {288, 0, 0x78}, {289, 0, 0x79}, {1576, 0, 0x5A}, {2047, 0, 1}};
  // Has to pass before the loop, which indexes both lists by the length of the expected one.
  QCOMPARE(differences.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QCOMPARE(differences[i].offset, expected[i][0]);
    QCOMPARE(int(differences[i].expected), expected[i][1]);
    QCOMPARE(int(differences[i].found), expected[i][2]);
  }

  const QJsonObject json = diffJson(differences);
  QCOMPARE(json.value(u"differences"_s), QJsonValue(6));
  const QJsonArray items = json.value(u"items"_s).toArray();
  QCOMPARE(items.size(), 6);
  // In a comparison of two images the bytes are called a and b. differenceJson(), checked further
  // down, names the same pair expected and found.
  QCOMPARE(items[0].toObject(), (QJsonObject{{u"offset"_s, 0}, {u"a"_s, 1}, {u"b"_s, 2},
                                             {u"where"_s, u"shared parity (block 0)"_s}}));
  QCOMPARE(items[2].toObject(), (QJsonObject{{u"offset"_s, 288}, {u"a"_s, 0}, {u"b"_s, 0x78},
                                             {u"where"_s, u"K3 command byte 17"_s}}));
  QCOMPARE(items[5].toObject(), (QJsonObject{{u"offset"_s, 2047}, {u"a"_s, 0}, {u"b"_s, 1},
                                             {u"where"_s, u"block 15 byte 127"_s}}));
  QCOMPARE(differenceJson(differences[3]), (QJsonObject{{u"offset"_s, 289}, {u"expected"_s, 0}, {u"found"_s, 0x79},
                                                        {u"where"_s, u"K3 command byte 18"_s}}));

  // The two K3 bytes share one heading with their number. The singular is used for a group of one,
  // and the total closes the text.
  QCOMPARE(diffText(differences), u"shared parity (block 0): 1 byte\n"
                                  u"  offset 0: 0x01 -> 0x02  shared parity (block 0)\n"
                                  u"K1 send count: 1 byte\n"
                                  u"  offset 4: 0x05 -> 0x06  K1 send count\n"
                                  u"K3 command: 2 bytes\n"
                                  u"  offset 288: 0x00 -> 0x78  K3 command byte 17\n"
                                  u"  offset 289: 0x00 -> 0x79  K3 command byte 18\n"
                                  u"block 12: 1 byte\n"
                                  u"  offset 1576: 0x00 -> 0x5A  block 12 byte 40\n"
                                  u"block 15: 1 byte\n"
                                  u"  offset 2047: 0x00 -> 0x01  block 15 byte 127\n"
                                  u"6 bytes differ\n"_s);

  // A list given out of order still keeps one heading per field.
  const QString mixed = diffText({differences[2], differences[1], differences[3]});
  // The list holds offsets 288, 4 and 289, so the K1 byte parts the two K3 bytes. They must still
  // be gathered under one heading that counts both.
  QCOMPARE(mixed.count(u"K3 command: 2 bytes\n"_s), 1);
  QVERIFY(mixed.endsWith(u"3 bytes differ\n"_s));
}

void ImageReportTest::diffOfEqualAndOneByte() {
  const FlashImage a = test::patternImage();
  const auto none = differingBytes(a, a);
  QVERIFY(none.empty());
  QCOMPARE(diffJson(none), (QJsonObject{{u"differences"_s, 0}, {u"items"_s, QJsonArray()}}));
  // No differences give a sentence of their own instead of a total of 0.
  QCOMPARE(diffText(none), u"The images are equal.\n"_s);

  FlashImage b = a;
  // Flipping one bit guarantees a difference. Byte 4 is a send count in blocks 0 to 8, but block 9
  // has no key: 9 * 128 + 4 = 1156 is plain "block 9 byte 4".
  b.at(9, kSendCountOffset) ^= 0x01;  // not a key block: no key words
  const auto one = differingBytes(a, b);
  QCOMPARE(one.size(), std::size_t(1));
  QCOMPARE(diffJson(one).value(u"differences"_s), QJsonValue(1));
  // With a single difference the verb changes too: "1 byte differs", not "1 bytes differ".
  QCOMPARE(diffText(one), u"block 9: 1 byte\n  offset 1156: 0x%1 -> 0x%2  block 9 byte 4\n1 byte differs\n"_s.arg(
                              ByteToHex(a[1156]), ByteToHex(b[1156])));
}

void ImageReportTest::shortAnswerComparesWhatCame_data() {
  QTest::addColumn<int>("received");
  QTest::addColumn<QList<int>>("offsets");
  // The answer differs from the expected image at 0, 100, 2046 and 2047.
  QTest::newRow("nothing came") << 0 << QList<int>{};
  // `received` is a number of bytes, not the last offset: 1 covers offset 0 alone.
  QTest::newRow("first byte") << 1 << QList<int>{0};
  // 100 bytes reach offset 99, so the difference at 100 is not seen; with 101 it is.
  QTest::newRow("stops before 100") << 100 << QList<int>{0};
  QTest::newRow("stops after 100") << 101 << QList<int>{0, 100};
  // 2047 bytes end at offset 2046, and the last difference stays out.
  QTest::newRow("one byte short") << kImageSize - 1 << QList<int>{0, 100, 2046};
  QTest::newRow("whole") << kImageSize << QList<int>{0, 100, 2046, 2047};
}

void ImageReportTest::shortAnswerComparesWhatCame() {
  QFETCH(int, received);
  QFETCH(QList<int>, offsets);
  const FlashImage expected = test::patternImage();
  FlashImage answer = expected;
  // XOR with a non-zero value changes a byte whatever the pattern holds there.
  for (int o : {0, 100, 2046, 2047}) answer[o] ^= 0x5A;
  // Only the part that arrived is handed over; bytes that did not come are not reported as
  // differences. first() requires `received` to be no more than the 2048 bytes of the image.
  const auto differences =
      differingBytes(expected, std::span<const std::uint8_t>(answer.bytes()).first(std::size_t(received)));
  QList<int> actual;
  for (const ByteDifference& d : differences) {
    actual << d.offset;
    // Also fixes the roles of the arguments: the first image supplies `expected`, the received
    // bytes supply `found`.
    QCOMPARE(d.expected, expected[d.offset]);
    QCOMPARE(d.found, answer[d.offset]);
  }
  QCOMPARE(actual, offsets);
}

void ImageReportTest::sha256OfTheWholeImage_data() {
  QTest::addColumn<int>("offset");  // set to 0xFF, or -1 for none
  QTest::addColumn<QString>("sha256");
  // As sha256sum prints them for the same 2048 bytes.
  QTest::newRow("all zero") << -1 << u"e5a00aa9991ac8a5ee3109844d84a55583bd20572ad3ffcd42792f3c36b183ad"_s;
  // A second digest with just one byte changed shows that the content counts from offset 0 on.
  QTest::newRow("first byte") << 0 << u"dbd45121513f1dc88948043c5ad4035a0f853ced6a52de76b2c64fcdc72d747d"_s;
}

void ImageReportTest::sha256OfTheWholeImage() {
  QFETCH(int, offset);
  QFETCH(QString, sha256);
  FlashImage image;
  // -1 leaves the image all zero.
  if (offset >= 0) image[offset] = 0xFF;
  // Compared as text, so the digest must be in lower-case hexadecimal like the rows.
  QCOMPARE(imageSha256(image), sha256);
  // The last byte counts too.
  image[kImageSize - 1] ^= 1;
  // Neither row touches offset 2047, so flipping a bit there makes a new image. The same digest
  // would mean that the hash stops short of the end.
  QVERIFY(imageSha256(image) != sha256);
}

// Builds a main() without an application object; the reports are plain functions and need none.
QTEST_APPLESS_MAIN(ImageReportTest)
#include "tst_image_report.moc"
