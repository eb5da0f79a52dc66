// The printable sheet, written as PDF and read back with poppler's tools.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>

#include "files/image_sheet.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

Q_DECLARE_METATYPE(zelbrix::FlashImage)

namespace {

// The typical image with a K1 command whose spaces and markup characters
// must come out as they are.
FlashImage typicalImage() {
  FlashImage image = test::typicalImage();
  const QByteArray command = "Hello  <&>!";
  for (int i = 0; i < command.size(); ++i) image.at(0, kKeyDataOffset + i) = std::uint8_t(command[i]);
  image.at(0, kSendCountOffset) = std::uint8_t(command.size() - 1);
  return image;
}

// Every key sends all 112 bytes: the longest sheet there is.
FlashImage fullImage() {
  FlashImage image = test::patternImage();
  image.at(0, kParityIndexOffset) = kParityOdd;
  image.at(0, kModeFlagsOffset) = FlagNineKeys | FlagRelayTrigger;
  image.copySharedToKeyBlocks();
  for (int key = 0; key < kKeyCount; ++key) {
    image.at(key, kSendCountOffset) = 200;
    image.at(key, kRelayLinkOffset) = std::uint8_t(key % kRelayCount);
  }
  return image;
}

}  // namespace

class ImageSheetTest : public QObject {
  Q_OBJECT
 private slots:
  void pdfHoldsEveryField_data();
  void pdfHoldsEveryField();
  void imageInNoFile();
  void failedWriteLeavesNothing();
};

void ImageSheetTest::pdfHoldsEveryField_data() {
  QTest::addColumn<FlashImage>("image");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("fields");  // each in the text, white space aside
  QTest::addColumn<int>("pages");

  QTest::newRow("typical, Chinese file name")
      << typicalImage() << u"樓梯間.232"_s
      << QStringList{u"File 樓梯間.232"_s,
                     u"Output IR"_s,
                     u"Bit rate 38400"_s,
                     u"Parity EVEN"_s,
                     u"Data bits 7"_s,
                     u"Stop bits 2"_s,
                     u"12 keys yes"_s,
                     u"Relay trigger no"_s,
                     u"Key data ASCII"_s,
                     // ASCII mode: the bytes up to the first 00, as the command line shows them.
                     u"K1 10 Up Relay 48 65 6C 6C 6F 20 20 3C 26 3E 21 \"Hello <&>!\""_s,
                     u"K2 0 Non (nothing sent)"_s,
                     u"K5 5 Close Relay 1F 20 7E 7F FF \"\\x1F ~\\x7F\\xFF\""_s,
                     u"K9 112 none (0x09) (nothing sent)"_s}
      << 1;

  FlashImage disagreeing = typicalImage();
  disagreeing.at(3, kBaudReloadOffset) = 250;
  QTest::newRow("shared byte that differs from block 0")
      << disagreeing << u"lobby.IR"_s
      << QStringList{u"File lobby.IR"_s, u"offset 387 (shared bit rate code (block 3)): 0xFA, block 0 has 0xFD"_s}
      << 1;

  const FlashImage full = fullImage();
  QStringList fullFields{u"Bit rate unknown (reload 0x%1, pcon 0x%2)"_s.arg(ByteToHex(full[3]), ByteToHex(full[1])),
                         u"Parity ODD"_s, u"Data bits 8"_s, u"Stop bits 1"_s, u"12 keys no"_s,
                         u"Relay trigger yes"_s, u"Key data hex"_s,
                         u"full.232, keys continued"_s};
  for (int key = 0; key < kKeyCount; ++key) {
    const KeyWords words = keyWords(full, key);
    fullFields << u"K%1 200 %2 %3 (more than the 112 command bytes; all shown) K%1 sends 200 bytes; a key holds 112"_s
                      .arg(key + 1)
                      .arg(words.relay, words.hex);
  }
  QTest::newRow("every key full: two pages") << full << u"full.232"_s << fullFields << 2;

  // The longest sheet: every key full and every shared byte of the key blocks
  // disagreeing with block 0.
  FlashImage worst = full;
  for (int block = 1; block < kKeyCount; ++block)
    for (int offset : kSharedOffsets) worst.at(block, offset) ^= 0x5A;
  QStringList worstFields = sharedDisagreementLines(worst);
  worstFields << fullFields.mid(fullFields.indexOf(u"full.232, keys continued"_s));
  QTest::newRow("every key full, every shared byte disagreeing: two pages")
      << worst << u"full.232"_s << worstFields << 2;

  // Longer still: text keys of bytes above 0x7F (each shown as \xFF as well
  // as in hex) with every shared byte of the key blocks disagreeing.
  FlashImage escapes;
  escapes.setFlag(FlagAscii, true);
  for (int key = 0; key < kKeyCount; ++key) {
    escapes.at(key, kSendCountOffset) = 255;
    escapes.at(key, kRelayLinkOffset) = 0xFF;
    for (int i = 0; i < kKeyDataLength; ++i) escapes.at(key, kKeyDataOffset + i) = 0xFF;
  }
  for (int block = 1; block < kKeyCount; ++block)
    for (int offset : kSharedOffsets) escapes.at(block, offset) = 0xFF;
  QTest::newRow("text keys of escapes, every shared byte disagreeing: three pages")
      << escapes << u"escapes.232"_s
      << QStringList{u"Key data ASCII"_s, u"offset 1029 (shared mode flags (block 8)): 0xFF, block 0 has 0x01"_s,
                     u"K1 255 none (0xFF)"_s, u"K9 255 none (0xFF)"_s}
      << 3;

  // Bytes mode: the first SendCount bytes, what lies past them named as such.
  FlashImage cut;
  const QByteArray epson = "PWR ON\r";
  for (int i = 0; i < epson.size(); ++i) cut.at(2, kKeyDataOffset + i) = std::uint8_t(epson[i]);
  cut.at(2, kSendCountOffset) = 6;
  QTest::newRow("count one short")
      << cut << u"cut.232"_s
      << QStringList{u"K3 6 Non 50 57 52 20 4F 4E Stored past the count, not sent: 0D "
                     u"K3 sends 6 of its 7 bytes: the last, 0D, is cut off"_s}
      << 1;
}

void ImageSheetTest::pdfHoldsEveryField() {
  QFETCH(FlashImage, image);
  QFETCH(QString, name);
  QFETCH(QStringList, fields);
  QFETCH(int, pages);
  QTemporaryDir dir;
  const QString imagePath = dir.filePath(name);
  const QString pdf = dir.filePath(u"sheet.pdf"_s);

  const auto sheet = makeSheet({image, imagePath, QDateTime(QDate(2026, 3, 5), QTime(14, 7)), {}});
  QString error;
  QVERIFY2(writeSheetPdf(*sheet, pdf, &error), qPrintable(error));

  // Each field whole on one page: a key is never split between two.
  QStringList pageTexts;
  for (int page = 1; page <= pages; ++page) pageTexts << test::pdfText(pdf, page);
  QVERIFY2(!pageTexts.first().isEmpty(), "pdftotext gave nothing");
  fields << u"Folder "_s + dir.path() << u"Date 2026-03-05 14:07"_s << u"SHA-256 "_s + imageSha256(image);
  for (const QString& field : fields)
    QVERIFY2(std::ranges::any_of(pageTexts, [&](const QString& text) { return text.contains(test::bare(field)); }),
             qPrintable(u"missing: %1\n%2"_s.arg(field, pageTexts.join(u"\n---\n"_s))));

  const QString info = test::runTool(u"pdfinfo"_s, {pdf});
  QVERIFY2(info.contains(QRegularExpression(u"^Pages: +%1$"_s.arg(pages), QRegularExpression::MultilineOption)),
           qPrintable(info));
  QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
  QVERIFY2(info.contains(QRegularExpression(u"^Title: +ZELBRIX configuration sheet: "_s +
                                                QRegularExpression::escape(name) + u"$"_s,
                                            QRegularExpression::MultilineOption)),
           qPrintable(info));
  if (name.front().unicode() >= 0x3000) {
    // The Chinese name is drawn in a CJK font, not as empty boxes.
    const QString fonts = test::runTool(u"pdffonts"_s, {pdf});
    QVERIFY2(fonts.contains(u"CJK"_s), qPrintable(fonts));
  }
}

void ImageSheetTest::imageInNoFile() {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"sheet.pdf"_s);
  const auto sheet = makeSheet({FlashImage(), QString(), QDateTime(QDate(2026, 1, 2), QTime(3, 4)), {}});
  QString error;
  QVERIFY2(writeSheetPdf(*sheet, pdf, &error), qPrintable(error));
  const QString text = test::pdfText(pdf);
  QVERIFY2(text.contains(u"File(notsavedtoafile)"_s), qPrintable(text));
  QVERIFY2(!text.contains(u"Folder"_s), qPrintable(text));
  QVERIFY2(text.contains(u"SHA-256e5a00aa9991ac8a5ee3109844d84a55583bd20572ad3ffcd42792f3c36b183ad"_s), qPrintable(text));
}

void ImageSheetTest::failedWriteLeavesNothing() {
  QTemporaryDir dir;
  const auto sheet = makeSheet({FlashImage(), QString(), QDateTime::currentDateTime(), {}});
  QString error;
  QVERIFY(!writeSheetPdf(*sheet, dir.filePath(u"missing/sheet.pdf"_s), &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

QTEST_MAIN(ImageSheetTest)
#include "tst_image_sheet.moc"
