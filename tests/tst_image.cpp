// The image layout, the settings translation and the key cell codec, without
// a window.
#include <QTest>

#include "image/flash_image.h"
#include "image/key_cells.h"
#include "image/settings_codec.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

// Checks how bytes in the flash image are addressed, how shared settings become bytes of block 0
// and are read back, and how a key's bytes become editable text and return. Key tests pair
// renderKey with storeKey: fields are rendered from an image, changed where needed and stored into
// the same image. Many tests keep a copy of the image from before the call, so that a write to a
// wrong place shows as well as a missing one. The metatype declaration lets an optional index
// serve as a test data column.
Q_DECLARE_METATYPE(std::optional<int>)

class ImageTest : public QObject {
  Q_OBJECT
 private slots:
  void sharedCopyTouchesOnlySharedBytesOfKeyBlocks();
  void flagsChangeOneBitAtATime();

  void collectWritesRateCodes_data();
  void collectWritesRateCodes();
  void collectWritesParityAndFlags();
  void baudDecoding_data();
  void baudDecoding();
  void parityOutOfRangeIsCorrectedInImage();

  void byteToHex_data();
  void byteToHex();
  void hexToByte_data();
  void hexToByte();
  void integerConversion_data();
  void integerConversion();

  void everyByteSurvivesHexRenderAndStore();
  void asciiCellRules();
  void asciiRenderAndStoreKeepsEveryByte();
  void storeWithBadCountIsPartial();
  void relayOutsideListShowsNoSelectionAndIsKept();
};

void ImageTest::sharedCopyTouchesOnlySharedBytesOfKeyBlocks() {
  FlashImage image = test::patternImage();
  const FlashImage before = image;
  image.copySharedToKeyBlocks();
  for (int block = 0; block < kBlockCount; ++block) {
    for (int offset = 0; offset < kBlockSize; ++offset) {
      // Blocks from kKeyCount on lie past the keys and must stay as they are, even at the shared
      // offsets. Block 0 is the source of the copy, so for it both choices of the expected value
      // are the same.
      const bool shared = block < kKeyCount && std::ranges::find(kSharedOffsets, offset) != kSharedOffsets.end();
      const std::uint8_t expected = shared ? before.at(0, offset) : before.at(block, offset);
      QVERIFY2(image.at(block, offset) == expected, qPrintable(u"block %1 offset %2"_s.arg(block).arg(offset)));
    }
  }
}

void ImageTest::flagsChangeOneBitAtATime() {
  FlashImage image;
  // The two top bits are set beforehand to show that setFlag leaves other bits alone: C0 becomes
  // D0 with the infrared flag, and setting then clearing the ASCII flag returns it to D0.
  image.at(0, kModeFlagsOffset) = 0xC0;
  image.setFlag(FlagInfrared, true);
  image.setFlag(FlagAscii, true);
  image.setFlag(FlagAscii, false);
  QCOMPARE(image.at(0, kModeFlagsOffset), std::uint8_t(0xD0));
  QVERIFY(image.flag(FlagInfrared));
}

void ImageTest::collectWritesRateCodes_data() {
  QTest::addColumn<int>("baud");
  QTest::addColumn<int>("reload");
  QTest::addColumn<int>("pcon");
  // Pairs of reload and pcon in list order. Entries 3 and 4 share reload 253 and differ only in
  // pcon, so the reload byte alone cannot identify a rate.
  const int expected[][2] = {{232, 0x00}, {244, 0x00}, {250, 0x00}, {253, 0x00},
                             {253, 0x80}, {254, 0x80}, {255, 0x80}};
  for (int i = 0; i < 7; ++i)
    QTest::addRow("%s", qPrintable(QString::fromUtf16(kBaudTable[std::size_t(i)].text)))
        << i << expected[i][0] << expected[i][1];
}

void ImageTest::collectWritesRateCodes() {
  QFETCH(int, baud);
  QFETCH(int, reload);
  QFETCH(int, pcon);
  FlashImage image;
  SharedSettings settings;
  settings.baud = baud;
  collectSharedSettings(image, settings);
  QCOMPARE(int(image.at(0, kBaudReloadOffset)), reload);
  QCOMPARE(int(image.at(0, kPconOffset)), pcon);
  // Collected then decoded, every rate selects its own item again.
  QCOMPARE(baudIndexFor(image.at(0, kBaudReloadOffset), image.at(0, kPconOffset)), std::optional<int>(baud));
}

void ImageTest::collectWritesParityAndFlags() {
  FlashImage image = test::patternImage();
  // Bits outside the collected flags, which must survive both calls below.
  image.at(0, kModeFlagsOffset) = 0xC0;
  const FlashImage before = image;
  SharedSettings s;
  s.type = kTypeInfrared;
  s.parity = kParityOdd;
  s.dataBits = kDataBits7;
  s.stopBits = kStopBits2;
  s.ascii = true;
  s.twelveKeys = true;
  s.relayTrigger = true;
  collectSharedSettings(image, s);
  QCOMPARE(image.at(0, kParityIndexOffset), std::uint8_t(2));
  QCOMPARE(image.at(0, kSconOffset), kScon9Bit);
  // The nine-key flag is absent because twelveKeys is stored inverted: true clears the flag, and
  // the default settings further down set it.
  QCOMPARE(image.at(0, kModeFlagsOffset), std::uint8_t(0xC0 | FlagInfrared | FlagSevenBits | FlagTwoStopBits |
                                                          FlagAscii | FlagRelayTrigger));
  // Nothing but block 0's shared bytes changes.
  for (int i = 0; i < kImageSize; ++i)
    if (i >= kBlockSize || std::ranges::find(kSharedOffsets, i) == kSharedOffsets.end()) QCOMPARE(image[i], before[i]);

  // Collecting defaults over the previous result shows that flags are cleared as well as set. All
  // flags written before disappear, only 0xC0 remains, and the nine-key flag joins it.
  s = SharedSettings{};
  collectSharedSettings(image, s);
  QCOMPARE(image.at(0, kSconOffset), kScon8Bit);
  QCOMPARE(image.at(0, kModeFlagsOffset), std::uint8_t(0xC0 | FlagNineKeys));
  // Either parity selects the 9-bit code and no parity the 8-bit one. The data bits do not matter:
  // the first case had 7 and also gave the 9-bit code.
  s.parity = kParityEven;
  collectSharedSettings(image, s);
  QCOMPARE(image.at(0, kSconOffset), kScon9Bit);
}

void ImageTest::baudDecoding_data() {
  QTest::addColumn<int>("reload");
  QTest::addColumn<int>("pcon");
  QTest::addColumn<std::optional<int>>("index");
  QTest::newRow("232 ignores pcon") << 232 << 0x80 << std::optional<int>(0);
  QTest::newRow("244") << 244 << 0x00 << std::optional<int>(1);
  QTest::newRow("250 ignores pcon") << 250 << 0x13 << std::optional<int>(2);
  QTest::newRow("253 plain") << 253 << 0x00 << std::optional<int>(3);
  // With reload 253, pcon decides between two rates, and a value such as 0x40, without the top
  // bit, still means the slower one.
  QTest::newRow("253 with 0x40 is still 19200") << 253 << 0x40 << std::optional<int>(3);
  QTest::newRow("253 doubled") << 253 << 0x80 << std::optional<int>(4);
  // Reloads 254 and 255 are listed only together with pcon 0x80. Any other pcon tried here, even
  // 0x81 with its top bit set, gives no index instead of a nearby rate.
  QTest::newRow("254 needs 0x80") << 254 << 0x00 << std::optional<int>();
  QTest::newRow("255 needs 0x80") << 255 << 0x00 << std::optional<int>();
  QTest::newRow("255 with 0x81") << 255 << 0x81 << std::optional<int>();
  QTest::newRow("254 doubled") << 254 << 0x80 << std::optional<int>(5);
  QTest::newRow("255 doubled") << 255 << 0x80 << std::optional<int>(6);
  QTest::newRow("0 is not a rate") << 0 << 0x00 << std::optional<int>();
}

void ImageTest::baudDecoding() {
  QFETCH(int, reload);
  QFETCH(int, pcon);
  QFETCH(std::optional<int>, index);
  QCOMPARE(baudIndexFor(std::uint8_t(reload), std::uint8_t(pcon)), index);
}

// takeParityIndex does more than read: an index outside the list is replaced by 0 in the image
// itself. Only block 0 is corrected; block 1 keeps its 7 until the shared bytes are next copied.
void ImageTest::parityOutOfRangeIsCorrectedInImage() {
  FlashImage image;
  image.at(0, kParityIndexOffset) = 7;
  image.at(1, kParityIndexOffset) = 7;
  QCOMPARE(takeParityIndex(image), 0);
  QCOMPARE(image.at(0, kParityIndexOffset), std::uint8_t(0));
  QCOMPARE(image.at(1, kParityIndexOffset), std::uint8_t(7));
  image.at(0, kParityIndexOffset) = 2;
  QCOMPARE(takeParityIndex(image), 2);
}

void ImageTest::byteToHex_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("text");
  // Small values keep their leading zero, so the text is two digits wide.
  QTest::newRow("00") << 0x00 << u"00"_s;
  QTest::newRow("0F") << 0x0F << u"0F"_s;
  QTest::newRow("AB") << 0xAB << u"AB"_s;
  QTest::newRow("FF") << 0xFF << u"FF"_s;
}

void ImageTest::byteToHex() {
  QFETCH(int, value);
  QFETCH(QString, text);
  QCOMPARE(ByteToHex(std::uint8_t(value)), text);
}

// The two positions are fixed: the first character gives the high digit and the second the low
// one, and anything beyond is ignored. There is no error result, so bad input still yields a byte.
void ImageTest::hexToByte_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::newRow("ab") << u"ab"_s << 0xAB;
  QTest::newRow("AB") << u"AB"_s << 0xAB;
  QTest::newRow("Ab") << u"Ab"_s << 0xAB;
  QTest::newRow("7f") << u"7f"_s << 0x7F;
  QTest::newRow("123 reads two") << u"123"_s << 0x12;
  QTest::newRow("FFFF reads two") << u"FFFF"_s << 0xFF;
  // A position that is missing or not a digit counts as 0.
  QTest::newRow("empty") << u""_s << 0x00;
  // The missing second position counts as 0, which makes this 0x50 and not 0x05.
  QTest::newRow("one digit is the high one") << u"5"_s << 0x50;
  QTest::newRow("leading space") << u" A"_s << 0x0A;
  QTest::newRow("trailing space") << u"A "_s << 0xA0;
  QTest::newRow("not hex first") << u"G1"_s << 0x01;
  QTest::newRow("not hex second") << u"1z"_s << 0x10;
  // Full-width digits are not accepted as hexadecimal digits, so both positions count as 0.
  QTest::newRow("wide digit") << u"１２"_s << 0x00;
}

void ImageTest::hexToByte() {
  QFETCH(QString, text);
  QFETCH(int, value);
  QCOMPARE(int(HexToByte(text)), value);
}

void ImageTest::integerConversion_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("value");
  // Parsing and the count's range are separate checks: 256 is a valid integer but is refused when
  // stored. The column is not used in rows where the text is invalid.
  QTest::addColumn<int>("stored");  // the count written; -1: refused, it is out of range
  QTest::newRow("0") << u"0"_s << true << 0 << 0;
  QTest::newRow("12") << u"12"_s << true << 12 << 12;
  QTest::newRow("255") << u"255"_s << true << 255 << 255;
  QTest::newRow("256") << u"256"_s << true << 256 << -1;
  QTest::newRow("300") << u"300"_s << true << 300 << -1;
  QTest::newRow("-1") << u"-1"_s << true << -1 << -1;
  QTest::newRow("+5") << u"+5"_s << true << 5 << 5;
  QTest::newRow("007") << u"007"_s << true << 7 << 7;
  // Leading spaces are skipped, but a trailing space and a leading tab make the text invalid, as
  // rows below show.
  QTest::newRow("leading spaces") << u"  7"_s << true << 7 << 7;
  QTest::newRow("$1F") << u"$1F"_s << true << 31 << 31;
  QTest::newRow("0x1f") << u"0x1f"_s << true << 31 << 31;
  QTest::newRow("0X1F") << u"0X1F"_s << true << 31 << 31;
  QTest::newRow("x1F") << u"x1F"_s << true << 31 << 31;
  QTest::newRow("X1f") << u"X1f"_s << true << 31 << 31;
  QTest::newRow("$FF") << u"$FF"_s << true << 255 << 255;
  QTest::newRow("max") << u"2147483647"_s << true << 2147483647 << -1;
  // The long long literal is needed because 2147483648 does not fit an int before the minus sign
  // is applied.
  QTest::newRow("min") << u"-2147483648"_s << true << int(-2147483648LL) << -1;
  // Hexadecimal text may fill all 32 bits and is then read as a signed number, so this is -1 and
  // fails the count's range. One digit more, as in $100000000, is invalid.
  QTest::newRow("FFFFFFFF is -1") << u"$FFFFFFFF"_s << true << -1 << -1;
  // Nine digits are accepted because leading zeros do not count towards the 32-bit limit.
  QTest::newRow("hex leading zeros") << u"$000000010"_s << true << 16 << 16;
  QTest::newRow("above max") << u"2147483648"_s << false << 0 << 0;
  QTest::newRow("below min") << u"-2147483649"_s << false << 0 << 0;
  QTest::newRow("hex too big") << u"$100000000"_s << false << 0 << 0;
  QTest::newRow("abc") << u"abc"_s << false << 0 << 0;
  QTest::newRow("empty") << u""_s << false << 0 << 0;
  QTest::newRow("spaces only") << u"   "_s << false << 0 << 0;
  QTest::newRow("lone sign") << u"-"_s << false << 0 << 0;
  QTest::newRow("lone dollar") << u"$"_s << false << 0 << 0;
  QTest::newRow("lone 0x") << u"0x"_s << false << 0 << 0;
  QTest::newRow("trailing space") << u"7 "_s << false << 0 << 0;
  QTest::newRow("sign and hex") << u"-$1"_s << false << 0 << 0;
  QTest::newRow("decimal point") << u"1.0"_s << false << 0 << 0;
  QTest::newRow("leading tab") << u"\t7"_s << false << 0 << 0;
  QTest::newRow("wide digits") << u"１２"_s << false << 0 << 0;
}

void ImageTest::integerConversion() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, value);
  QFETCH(int, stored);
  const auto parsed = parseInteger(text);
  QCOMPARE(parsed.has_value(), valid);
  FlashImage image;
  // Rendering first gives fields that are valid throughout, so the count put in next is the only
  // possible cause of a failure.
  KeyFields fields = renderKey(image, 3, false);
  fields.count = text;
  if (!valid) {
    try {
      storeKey(image, 3, fields, false);
      QFAIL("a bad count was accepted");
    } catch (const InvalidIntegerError& e) {
      QCOMPARE(e.message(), u"'%1' is not a valid integer value."_s.arg(text));
    }
    return;
  }
  QCOMPARE(*parsed, value);
  // A relay that differs from the image's 0, so that a relay written in spite of the refused count
  // would show.
  fields.relay = 2;
  if (stored < 0) {
    try {
      storeKey(image, 3, fields, false);
      QFAIL("a count outside 0 to 255 was accepted");
    } catch (const CountRangeError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), u"'%1' is out of range: the count must lie between 0 and 255."_s.arg(text));
    }
    // The cells were rendered from this same blank image, so writing them back changes nothing and
    // the whole image can be compared.
    QCOMPARE(image, FlashImage());  // neither count nor relay written, as for a bad count
    return;
  }
  storeKey(image, 3, fields, false);
  QCOMPARE(int(image.at(3, kSendCountOffset)), stored);
}

void ImageTest::everyByteSurvivesHexRenderAndStore() {
  FlashImage image;
  // Value v goes to cell v % kKeyDataLength of key v / kKeyDataLength, filling one key after
  // another. Storing also copies block 0's shared bytes to the other keys, which has no effect
  // here because they are all zero.
  for (int v = 0; v < 256; ++v) image.at(v / kKeyDataLength, kKeyDataOffset + v % kKeyDataLength) = std::uint8_t(v);
  const FlashImage before = image;
  for (int key = 0; key < 3; ++key) storeKey(image, key, renderKey(image, key, false), false);
  QCOMPARE(image, before);
}

void ImageTest::asciiCellRules() {
  QCOMPARE(asciiCellText(0x41), u"A"_s);
  // 00 and an empty cell stand for each other: 00 renders as no text, and no text stores as 00.
  QCOMPARE(asciiCellText(0x00), QString());
  QCOMPARE(asciiCellText(0x80).size(), 1);
  // Bytes 80 and FF show the same single character, so the text cannot tell which byte it came
  // from.
  QCOMPARE(asciiCellText(0xFF), asciiCellText(0x80));
  QCOMPARE(asciiCellByte(u""_s), std::optional<std::uint8_t>(0));
  // Only the first character counts; 48 is H.
  QCOMPARE(asciiCellByte(u"Hello"_s), std::optional<std::uint8_t>(0x48));
  // No value means the text has no byte to offer, and storing then leaves the image's byte alone.
  QCOMPARE(asciiCellByte(u"é"_s), std::optional<std::uint8_t>());
  QCOMPARE(asciiCellByte(u"中文"_s), std::optional<std::uint8_t>());
}

void ImageTest::asciiRenderAndStoreKeepsEveryByte() {
  FlashImage image;
  for (int v = 0; v < 256; ++v) image.at(v / kKeyDataLength, kKeyDataOffset + v % kKeyDataLength) = std::uint8_t(v);
  const FlashImage before = image;
  // Bytes that share a placeholder character cannot be rebuilt from the text. They survive because
  // storing leaves them in place, so the fields must go back into the image they were rendered
  // from.
  for (int key = 0; key < 3; ++key) storeKey(image, key, renderKey(image, key, true), true);
  QCOMPARE(image, before);

  // A typed double-byte character leaves the byte; a typed letter replaces it.
  KeyFields fields = renderKey(image, 0, true);
  fields.cells[0] = u"中"_s;
  fields.cells[1] = u"z"_s;
  storeKey(image, 0, fields, true);
  QCOMPARE(image.at(0, kKeyDataOffset), before.at(0, kKeyDataOffset));
  QCOMPARE(image.at(0, kKeyDataOffset + 1), std::uint8_t('z'));
}

// storeKey writes in a fixed order: cells, then count and relay, then the shared copy. A count
// that cannot be parsed throws after the cells are written, so the new 5A stays while everything
// later is untouched. A caller that catches the error must expect a changed image.
void ImageTest::storeWithBadCountIsPartial() {
  FlashImage image = test::patternImage();
  const FlashImage before = image;
  KeyFields fields = renderKey(image, 4, false);
  fields.cells[0] = u"5A"_s;
  fields.count = u"abc"_s;
  fields.relay = 2;
  QVERIFY_THROWS_EXCEPTION(InvalidIntegerError, storeKey(image, 4, fields, false));
  QCOMPARE(image.at(4, kKeyDataOffset), std::uint8_t(0x5A));
  QCOMPARE(image.at(4, kSendCountOffset), before.at(4, kSendCountOffset));
  QCOMPARE(image.at(4, kRelayLinkOffset), before.at(4, kRelayLinkOffset));
  QCOMPARE(image.at(4, kParityIndexOffset), before.at(4, kParityIndexOffset));  // no shared copy

  // The same fields with a valid count now go all the way through, including the relay that was
  // held back and the copy of the shared bytes.
  fields.count = u"9"_s;
  storeKey(image, 4, fields, false);
  QCOMPARE(image.at(4, kSendCountOffset), std::uint8_t(9));
  QCOMPARE(image.at(4, kRelayLinkOffset), std::uint8_t(2));
  for (int block = 1; block < kKeyCount; ++block)
    for (int offset : kSharedOffsets) QCOMPARE(image.at(block, offset), image.at(0, offset));
  // Block 9 lies past the keys, so the copy does not reach it.
  QCOMPARE(image.at(9, kParityIndexOffset), before.at(9, kParityIndexOffset));
}

void ImageTest::relayOutsideListShowsNoSelectionAndIsKept() {
  FlashImage image;
  image.at(2, kRelayLinkOffset) = 4;
  image.at(3, kRelayLinkOffset) = 9;
  QCOMPARE(renderKey(image, 2, false).relay, 4);
  KeyFields fields = renderKey(image, 3, false);
  // Relay 4 is in the list and is shown; 9 is not and gives -1, no selection. Storing -1 leaves
  // the byte alone, so opening and storing a key does not lose a value that the list cannot show.
  QCOMPARE(fields.relay, -1);
  storeKey(image, 3, fields, false);
  QCOMPARE(image.at(3, kRelayLinkOffset), std::uint8_t(9));
  fields.relay = 1;  // an item picked
  storeKey(image, 3, fields, false);
  QCOMPARE(image.at(3, kRelayLinkOffset), std::uint8_t(1));
}

// No application object is created, since nothing tested here needs an event loop or a window.
QTEST_APPLESS_MAIN(ImageTest)
#include "tst_image.moc"
