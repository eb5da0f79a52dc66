// An image as info --json prints it, read back: the same 2048 bytes for any
// image, edits taken in the command line's forms, and a field that cannot be
// read named with the reason.
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include "image/image_json.h"
#include "image/key_cells.h"
#include "image/settings_codec.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// Through the text, as build reads a file.
std::optional<FlashImage> readBack(const QJsonObject& object, JsonFieldError* error) {
  const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
  return imageFromJson(QJsonDocument::fromJson(text).object(), error);
}

// `path` as "keys[2].command" or "codes.pcon" set to `value`; an undefined
// value removes the field.
QJsonValue patched(const QJsonValue& at, QStringList steps, const QJsonValue& value) {
  if (steps.isEmpty()) return value;
  const QString step = steps.takeFirst();
  if (step.startsWith(u'[')) {
    QJsonArray array = at.toArray();
    const int index = step.mid(1, step.size() - 2).toInt();
    array[index] = patched(array[index], steps, value);
    return array;
  }
  QJsonObject object = at.toObject();
  if (steps.isEmpty() && value.isUndefined())
    object.remove(step);
  else
    object[step] = patched(object.value(step), steps, value);
  return object;
}

QJsonObject patched(const QJsonObject& object, const QString& path, const QJsonValue& value) {
  QStringList steps;
  for (const auto& match : QRegularExpression(u"[^.\\[]+|\\[\\d+\\]"_s).globalMatch(path)) steps << match.captured();
  return patched(QJsonValue(object), steps, value).toObject();
}

// An image in bytes mode at 9600 bit/s, K3 sending "PWR ON\r" with a count
// one short.
FlashImage editable() {
  FlashImage image;
  SharedSettings settings;
  settings.baud = 2;
  settings.twelveKeys = true;
  collectSharedSettings(image, settings);
  image.copySharedToKeyBlocks();
  const QByteArray epson = "PWR ON\r";
  for (int i = 0; i < epson.size(); ++i) image.at(2, kKeyDataOffset + i) = std::uint8_t(epson[i]);
  image.at(2, kSendCountOffset) = 6;
  return image;
}

}  // namespace

Q_DECLARE_METATYPE(zelbrix::FlashImage)

class ImageJsonTest : public QObject {
  Q_OBJECT
 private slots:
  void crafted_data() {
    QTest::addColumn<FlashImage>("image");
    FlashImage ff;
    ff.bytes().fill(0xFF);
    FlashImage asciiText = test::patternImage(3);
    asciiText.at(0, kModeFlagsOffset) |= FlagAscii;
    // Text commands with escapes, a \0 inside and a leading "0x".
    const QByteArray text("0x10 set\0\\\"\r", 12);
    for (int i = 0; i < text.size(); ++i) asciiText.at(1, kKeyDataOffset + i) = std::uint8_t(text[i]);
    QTest::newRow("all zero") << FlashImage();
    QTest::newRow("all 0xFF") << ff;
    QTest::newRow("pattern") << test::patternImage();
    QTest::newRow("typical") << test::typicalImage();
    QTest::newRow("ASCII mode, text commands") << asciiText;
    QTest::newRow("count one short") << editable();
  }
  void crafted() {
    QFETCH(FlashImage, image);
    JsonFieldError error;
    const auto back = readBack(infoJson(image), &error);
    QVERIFY2(back, qPrintable(error.message()));
    QCOMPARE(test::bytesOf(*back), test::bytesOf(image));
  }

  void randomImagesRoundTrip() {
    QRandomGenerator random(20250304);
    for (int round = 0; round < 400; ++round) {
      FlashImage image;
      for (auto& b : image.bytes()) b = std::uint8_t(random.bounded(256));
      if (round % 2) {
        // Settings and keys as the editor writes them, the rest left random.
        collectSharedSettings(image, SharedSettings{int(random.bounded(2)), int(random.bounded(7)),
                                                    int(random.bounded(3)), int(random.bounded(2)),
                                                    int(random.bounded(2)), bool(random.bounded(2)),
                                                    bool(random.bounded(2)), bool(random.bounded(2))});
        if (round % 4 == 1) image.copySharedToKeyBlocks();
        for (int key = 0; key < kKeyCount; ++key) {
          const int length = int(random.bounded(kKeyDataLength + 1));
          for (int i = length; i < kKeyDataLength; ++i) image.at(key, kKeyDataOffset + i) = 0;
          image.at(key, kRelayLinkOffset) = std::uint8_t(random.bounded(kRelayCount + 1));
        }
      }
      JsonFieldError error;
      const auto back = readBack(infoJson(image), &error);
      QVERIFY2(back, qPrintable(u"round %1: %2"_s.arg(round).arg(error.message())));
      if (test::bytesOf(*back) != test::bytesOf(image))
        QFAIL(qPrintable(u"round %1 differs:\n%2"_s.arg(round).arg(
            QString::fromUtf8(QJsonDocument(infoJson(image)).toJson()))));
    }
  }

  void editsInTheCommandLinesForms() {
    QJsonObject json = infoJson(editable());
    QCOMPARE(json.value(u"warnings"_s).toArray(),
             QJsonArray{u"K3 sends 6 of its 7 bytes: the last, 0D, is cut off"_s});
    // A technician's edits: K3's count mended, K5's command as text, K1's as
    // pairs with prefixes, data_hex dropped where the command says it all.
    json = patched(json, u"keys[2].count"_s, 7);
    json = patched(json, u"keys[4].command"_s, u"text:ka 01 01\\r"_s);
    json = patched(json, u"keys[4].data_hex"_s, QJsonValue(QJsonValue::Undefined));
    json = patched(json, u"keys[0].command"_s, u"0x02,0x00 $00 00h 00 02"_s);
    json = patched(json, u"keys[0].data_hex"_s, QJsonValue(QJsonValue::Undefined));
    json = patched(json, u"baud"_s, 19200);
    JsonFieldError error;
    const auto built = imageFromJson(json, &error);
    QVERIFY2(built, qPrintable(error.message()));

    FlashImage expected = editable();
    expected.at(2, kSendCountOffset) = 7;
    const QByteArray lg = "ka 01 01\r";
    for (int i = 0; i < lg.size(); ++i) expected.at(4, kKeyDataOffset + i) = std::uint8_t(lg[i]);
    const std::uint8_t nec[] = {0x02, 0, 0, 0, 0, 0x02};
    for (int i = 0; i < 6; ++i) expected.at(0, kKeyDataOffset + i) = nec[i];
    expected.at(0, kBaudReloadOffset) = 253;
    expected.copySharedToKeyBlocks();
    QCOMPARE(test::bytesOf(*built), test::bytesOf(expected));
    QCOMPARE(infoJson(*built).value(u"warnings"_s).toArray(),
             (QJsonArray{u"K1 sends none of its 6 bytes: its count is 0"_s,
                         u"K5 sends none of its 9 bytes: its count is 0"_s}));
  }

  void refusesWithFieldAndReason_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");  // undefined: the field removed
    QTest::addColumn<QString>("message");
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("not an escape") << u"keys[2].command"_s << QJsonValue(u"\\q"_s)
                                   << u"keys[2].command: position 1: \\q is not an escape"_s;
    QTest::newRow("odd digits") << u"keys[2].command"_s << QJsonValue(u"02 0"_s)
                                << u"keys[2].command: position 4: 0 has an odd number of hexadecimal digits; "
                                   u"a byte takes two"_s;
    QTest::newRow("command and data_hex disagree")
        << u"keys[2].command"_s << QJsonValue(u"text:PWR OFF\\r"_s)
        << u"keys[2].data_hex: byte 6 is 4E, but command has 46 there; give one of them (delete data_hex when "
           u"you edit command)"_s;
    QTest::newRow("count past a byte") << u"keys[0].count"_s << QJsonValue(256)
                                       << u"keys[0].count: must be a whole number from 0 to 255"_s;
    QTest::newRow("count not whole") << u"keys[0].count"_s << QJsonValue(1.5)
                                     << u"keys[0].count: must be a whole number from 0 to 255"_s;
    QTest::newRow("keys out of order") << u"keys[1].key"_s << QJsonValue(3)
                                       << u"keys[1].key: must be 2: the keys come in order, K1 to K9"_s;
    QTest::newRow("relay not in the list")
        << u"keys[0].relay"_s << QJsonValue(u"Left Relay"_s)
        << u"keys[0].relay: must be one of Non, Up Relay, Down Relay, Open Relay, Close Relay (in any case)"_s;
    QTest::newRow("relay null without a code") << u"keys[0].relay"_s << QJsonValue()
                                               << u"keys[0].relay: is null, and relay_code does not give the code"_s;
    QTest::newRow("misspelt field") << u"keys[0].comand"_s << QJsonValue(u"41"_s)
                                    << u"keys[0].comand: is not a field here (misspelt?)"_s;
    QTest::newRow("reserved too long") << u"keys[0].reserved_hex"_s << QJsonValue(u"00"_s.repeated(10))
                                       << u"keys[0].reserved_hex: 10 bytes; it holds 9"_s;
    QTest::newRow("nine keys") << u"keys"_s << QJsonValue(QJsonArray())
                               << u"keys: must be an array of 9 keys, K1 to K9"_s;
    QTest::newRow("bit rate") << u"baud"_s << QJsonValue(9601)
                              << u"baud: must be one of 2400, 4800, 9600, 19200, 38400, 57600, 115200, or null"_s;
    QTest::newRow("bit rate missing") << u"baud"_s << removed << u"baud: the image has no \"baud\" field"_s;
    QTest::newRow("a key's count missing") << u"keys[2].count"_s << removed
                                           << u"keys[2].count: K3 has no \"count\" field"_s;
    QTest::newRow("parity null without a code") << u"parity"_s << QJsonValue()
                                                << u"parity: is null, and codes.parity does not give the code"_s;
    QTest::newRow("pcon alone") << u"codes.pcon"_s << QJsonValue(u"80"_s)
                                << u"codes.baud_reload: is missing; codes.baud_reload and codes.pcon go together"_s;
    QTest::newRow("codes against the bit rate") << u"codes"_s
                                                << QJsonValue(QJsonObject{{u"baud_reload"_s, u"FD"_s},
                                                                          {u"pcon"_s, u"00"_s}})
                                                << u"codes.baud_reload: FD with pcon 00 is not 9600 bit/s"_s;
    QTest::newRow("mode bits in use") << u"codes.mode_unused"_s << QJsonValue(u"01"_s)
                                      << u"codes.mode_unused: 01 has bits besides the unused C0"_s;
    QTest::newRow("twelve keys") << u"twelve_keys"_s << QJsonValue(u"yes"_s)
                                 << u"twelve_keys: must be true or false"_s;
    QTest::newRow("data bits") << u"data_bits"_s << QJsonValue(9) << u"data_bits: must be a whole number from 7 to 8"_s;
    QTest::newRow("output") << u"output"_s << QJsonValue(u"USB"_s)
                            << u"output: must be one of RS232, IR (in any case)"_s;
    QTest::newRow("block past the image") << u"blocks.16"_s << QJsonValue(u"00"_s)
                                          << u"blocks.16: is not one of the blocks 9 to 15"_s;
    QTest::newRow("block of a key") << u"blocks.8"_s << QJsonValue(u"00"_s)
                                    << u"blocks.8: is not one of the blocks 9 to 15"_s;
    QTest::newRow("block digits") << u"blocks.9"_s << QJsonValue(u"0G"_s)
                                  << u"blocks.9: position 2: G is not a hexadecimal digit"_s;
    QTest::newRow("disagreement off the shared bytes")
        << u"shared_disagreements"_s << QJsonValue(QJsonArray{QJsonObject{{u"offset"_s, 132}, {u"value"_s, 1}}})
        << u"shared_disagreements[0].offset: 132 is not a shared byte of blocks 1 to 8"_s;
  }
  // The command line's words (send --parity none) and the image's (NON), in any case.
  void wordsInAnyCase_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("offset");  // of the byte it sets
    QTest::addColumn<int>("code");
    QTest::newRow("parity none") << u"parity"_s << u"none"_s << kParityIndexOffset << 0;
    QTest::newRow("parity NONE") << u"parity"_s << u"NONE"_s << kParityIndexOffset << 0;
    QTest::newRow("parity non") << u"parity"_s << u"non"_s << kParityIndexOffset << 0;
    QTest::newRow("parity even") << u"parity"_s << u"even"_s << kParityIndexOffset << 1;
    QTest::newRow("parity Odd") << u"parity"_s << u"Odd"_s << kParityIndexOffset << 2;
    QTest::newRow("relay none") << u"keys[0].relay"_s << u"none"_s << kRelayLinkOffset << 0;
    QTest::newRow("relay NON") << u"keys[0].relay"_s << u"NON"_s << kRelayLinkOffset << 0;
    QTest::newRow("relay close relay") << u"keys[0].relay"_s << u"close relay"_s << kRelayLinkOffset << 4;
    QTest::newRow("output ir") << u"output"_s << u"ir"_s << kModeFlagsOffset << int(FlagInfrared);
  }
  void wordsInAnyCase() {
    QFETCH(QString, path);
    QFETCH(QString, word);
    QFETCH(int, offset);
    QFETCH(int, code);
    FlashImage image = editable();
    image.at(0, kParityIndexOffset) = 2;
    image.at(0, kRelayLinkOffset) = 1;
    image.copySharedToKeyBlocks();
    JsonFieldError error;
    const auto built = imageFromJson(patched(infoJson(image), path, word), &error);
    QVERIFY2(built, qPrintable(error.message()));
    const int byte = built->at(0, offset);
    QCOMPARE(offset == kModeFlagsOffset ? byte & FlagInfrared : byte, code);
  }

  void refusesWithFieldAndReason() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    JsonFieldError error;
    QVERIFY(imageFromJson(infoJson(editable()), &error));  // the fixture reads as it is
    QVERIFY(!imageFromJson(patched(infoJson(editable()), path, value), &error));
    QCOMPARE(error.message(), message);
  }
};

QTEST_APPLESS_MAIN(ImageJsonTest)
#include "tst_image_json.moc"
