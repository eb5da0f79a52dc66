// Differences between an expected and a found image, placed where the editor
// shows them: grid cells, keys, and the list of everything else.
#include <QTest>

#include "image/comparison_marks.h"
#include "image/key_cells.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

struct Marked {
  QStringList cells;  // by their names, "K3 byte 17"
  QList<int> keys;    // 1 for K1
  QList<int> outside;
};

Marked markedOf(const ComparisonMarks& marks) {
  Marked m;
  for (int key = 0; key < kKeyCount; ++key)
    for (int cell = 0; cell < kKeyDataLength; ++cell)
      if (marks.cell(key, cell)) m.cells << cellName(key, cell);
  for (int key : marks.markedKeys()) m.keys << key + 1;
  for (const ByteDifference& d : marks.outsideCells()) m.outside << d.offset;
  return m;
}

}  // namespace

class ComparisonMarksTest : public QObject {
  Q_OBJECT
 private slots:
  void placesDifferences_data();
  void placesDifferences();
  void cellTexts_data();
  void cellTexts();
  void statusAndOutsideLines();
  void editedCellLosesItsMark();
};

void ComparisonMarksTest::placesDifferences_data() {
  QTest::addColumn<QList<int>>("offsets");  // bytes of the found image that differ
  QTest::addColumn<int>("received");        // bytes of the found image that came
  QTest::addColumn<QStringList>("cells");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QList<int>>("outside");

  QTest::newRow("equal") << QList<int>{} << kImageSize << QStringList{} << QList<int>{} << QList<int>{};
  QTest::newRow("K3 command byte 17") << QList<int>{288} << kImageSize << QStringList{u"K3 byte 17"_s}
                                      << QList<int>{3} << QList<int>{};
  QTest::newRow("first and last command bytes")
      << QList<int>{16, 8 * 128 + 127} << kImageSize << QStringList{u"K1 byte 1"_s, u"K9 byte 112"_s}
      << QList<int>{1, 9} << QList<int>{};
  QTest::newRow("count, relay, reserved mark their keys")
      << QList<int>{4, 4 * 128 + 10, 8 * 128 + 6} << kImageSize << QStringList{} << QList<int>{1, 5, 9}
      << QList<int>{4, 4 * 128 + 10, 8 * 128 + 6};
  QTest::newRow("shared bytes mark no key")
      << QList<int>{3, 5 * 128 + 5, 8 * 128 + 0} << kImageSize << QStringList{} << QList<int>{}
      << QList<int>{3, 5 * 128 + 5, 8 * 128 + 0};
  QTest::newRow("blocks 9 to 15") << QList<int>{9 * 128, 9 * 128 + 16, 2047} << kImageSize << QStringList{}
                                  << QList<int>{} << QList<int>{9 * 128, 9 * 128 + 16, 2047};
  QTest::newRow("short answer: only what came")
      << QList<int>{288, 1000, 2047} << 500 << QStringList{u"K3 byte 17"_s} << QList<int>{3} << QList<int>{};
  QTest::newRow("nothing came") << QList<int>{0, 16} << 0 << QStringList{} << QList<int>{} << QList<int>{};
}

void ComparisonMarksTest::placesDifferences() {
  QFETCH(QList<int>, offsets);
  QFETCH(int, received);
  QFETCH(QStringList, cells);
  QFETCH(QList<int>, keys);
  QFETCH(QList<int>, outside);

  const FlashImage expected = test::patternImage();
  FlashImage found = expected;
  for (int o : offsets) found[o] ^= 0xFF;
  const ComparisonMarks marks =
      ComparisonMarks::compare(expected, std::span<const std::uint8_t>(found.bytes()).first(std::size_t(received)));

  const Marked m = markedOf(marks);
  QCOMPARE(m.cells, cells);
  QCOMPARE(m.keys, keys);
  QCOMPARE(m.outside, outside);
  for (int key = 0; key < kKeyCount; ++key) QCOMPARE(marks.keyMarked(key), keys.contains(key + 1));
  QCOMPARE(marks.count(), int(cells.size() + outside.size()));
  QCOMPARE(marks.equal(), marks.count() == 0);
  if (received == kImageSize) QCOMPARE(markedOf(ComparisonMarks::compare(expected, found)).cells, cells);
}

void ComparisonMarksTest::cellTexts_data() {
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("found");
  QTest::addColumn<QString>("hexText");
  QTest::addColumn<QString>("asciiText");
  QTest::newRow("not printable") << 0x12 << 0x00 << u"expected 0x12, found 0x00"_s << u"expected 0x12, found 0x00"_s;
  QTest::newRow("letters") << 0x41 << 0x61 << u"expected 0x41, found 0x61"_s
                           << u"expected 0x41 \"A\", found 0x61 \"a\""_s;
  QTest::newRow("space and delete") << 0x20 << 0x7F << u"expected 0x20, found 0x7F"_s
                                    << u"expected 0x20 \" \", found 0x7F"_s;
  QTest::newRow("tilde and 0x80") << 0x7E << 0x80 << u"expected 0x7E, found 0x80"_s
                                  << u"expected 0x7E \"~\", found 0x80"_s;
  QTest::newRow("control and quote") << 0x1F << 0x22 << u"expected 0x1F, found 0x22"_s
                                     << u"expected 0x1F, found 0x22 \"\"\""_s;
}

void ComparisonMarksTest::cellTexts() {
  QFETCH(int, expected);
  QFETCH(int, found);
  QFETCH(QString, hexText);
  QFETCH(QString, asciiText);
  FlashImage a;
  FlashImage b;
  a.at(2, kKeyDataOffset + 16) = std::uint8_t(expected);
  b.at(2, kKeyDataOffset + 16) = std::uint8_t(found);
  const ComparisonMarks marks = ComparisonMarks::compare(a, b);
  QCOMPARE(marks.cellText(2, 16, false), hexText);
  QCOMPARE(marks.cellText(2, 16, true), asciiText);
  // Neighbours in the grid and the same cell of another key stay unmarked.
  QCOMPARE(marks.cellText(2, 15, true), QString());
  QCOMPARE(marks.cellText(2, 17, false), QString());
  QCOMPARE(marks.cellText(3, 16, false), QString());
}

void ComparisonMarksTest::statusAndOutsideLines() {
  // As the designed window shows them.
  const test::DesignedLanguage language;
  const FlashImage a = test::patternImage();
  QCOMPARE(ComparisonMarks::compare(a, a).statusText(), u"比對相同"_s);
  QVERIFY(ComparisonMarks::compare(a, a).outsideCellLines().isEmpty());

  FlashImage b = a;
  b[0] = std::uint8_t(a[0] + 1);  // shared parity
  b[4] = std::uint8_t(a[4] + 1);  // K1 send count
  b[288] = std::uint8_t(a[288] + 1);
  b[12 * 128 + 40] = std::uint8_t(a[12 * 128 + 40] + 1);
  const ComparisonMarks marks = ComparisonMarks::compare(a, b);
  QCOMPARE(marks.statusText(), u"比對不同 4"_s);
  auto line = [&](const FlashImage& found, int offset, const QString& where) {
    return u"位址 %1（%2）：應為 %3，實為 %4"_s.arg(offset).arg(where, hexByteText(a[offset]), hexByteText(found[offset]));
  };
  QCOMPARE(marks.outsideCellLines(), (QStringList{line(b, 0, u"共用的 parity（block 0）"_s),
                                                  line(b, 4, u"K1 傳送字數"_s),
                                                  line(b, 1576, u"block 12 第 40 個 byte"_s)}));

  // A long list stops and says how much it left out.
  FlashImage many = a;
  for (int i = 0; i < kListedOutsideDifferences + 5; ++i) many[9 * 128 + i] ^= 1;
  many[16] ^= 1;  // a cell, not listed
  const QStringList lines = ComparisonMarks::compare(a, many).outsideCellLines();
  QCOMPARE(lines.size(), kListedOutsideDifferences + 1);
  QCOMPARE(lines.first(), line(many, 9 * 128, u"block 9 第 0 個 byte"_s));
  QCOMPARE(lines[kListedOutsideDifferences - 1],
           line(many, 9 * 128 + kListedOutsideDifferences - 1,
                u"block 9 第 %1 個 byte"_s.arg(kListedOutsideDifferences - 1)));
  QCOMPARE(lines.last(), u"還有 5 個"_s);
}

void ComparisonMarksTest::editedCellLosesItsMark() {
  const FlashImage a = test::patternImage();
  FlashImage b = a;
  b.at(4, kKeyDataOffset + 0) ^= 1;
  b.at(4, kKeyDataOffset + 1) ^= 1;
  b.at(4, kSendCountOffset) ^= 1;
  b.at(6, kKeyDataOffset + 0) ^= 1;
  ComparisonMarks marks = ComparisonMarks::compare(a, b);
  QCOMPARE(marks.markedKeys(), (std::vector<int>{4, 6}));

  marks.clearCell(4, 0);
  QVERIFY(!marks.cell(4, 0));
  QVERIFY(marks.cell(4, 1));
  QVERIFY(marks.cell(6, 0));
  QCOMPARE(marks.count(), 3);
  marks.clearCell(4, 0);  // again: nothing more goes
  marks.clearCell(4, 2);  // never marked
  QCOMPARE(marks.count(), 3);

  marks.clearCell(6, 0);
  QCOMPARE(marks.markedKeys(), (std::vector<int>{4}));
  // K5's count still differs: the key stays marked without any marked cell.
  marks.clearCell(4, 1);
  QCOMPARE(marks.markedKeys(), (std::vector<int>{4}));
  QCOMPARE(marks.count(), 1);
}

QTEST_GUILESS_MAIN(ComparisonMarksTest)
#include "tst_comparison_marks.moc"
