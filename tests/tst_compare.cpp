// Comparing the window's image with a simulated device or another file, and
// the differences shown in the grid, also after a failed verification.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "app/tab_control.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

const QString kNoResponseBox =
    u"裝置沒有回應! 請確認:\n \n 1 . 通訊埠設定是否正確 \n 2 . RS232連結線接好沒 \n 3 . 電源是否有給電"_s;

// Where the differences are put: K3's command byte 18, K1's send count, the
// shared bit rate code and a byte no key uses.
const int kK3Byte18 = imageOffset(2, kKeyDataOffset + 17);
const int kK1Count = imageOffset(0, kSendCountOffset);
const int kBitRate = kBaudReloadOffset;
const int kBlock12Byte40 = imageOffset(12, 40);

// A window over a simulated device that logs the frames it gets, showing K3
// of a typical image; the device's flash holds what the window shows.
struct Bench {
  test::WindowFixture fx;
  sim::DeviceModel device;
  std::vector<std::string> frames;
  TForm1* w = nullptr;

  explicit Bench(sim::Faults faults = {}) : device(faults) {
    device.log = [this](const std::string& line) { frames.push_back(line); };
    test::answerAs(fx.port, device);
    w = &fx.open();
    FlashImage image = test::typicalImage();
    image.setFlag(FlagAscii, false);
    image.at(2, kKeyDataOffset + 17) = 'B';
    w->flashImage = image;
    w->refreshFromImage();
    w->SpeedButtons[2]->click();
    w->CollectSettings();
    device.flash() = w->flashImage;
  }

  // The letters of the frames the device got, in order.
  QString frameLetters() const {
    QString letters;
    for (const std::string& line : frames) letters += QChar::fromLatin1(line.front());
    return letters;
  }
};

QString expectedFound(std::uint8_t expected, std::uint8_t found) {
  return u"應為 %1，實為 %2"_s.arg(hexByteText(expected), hexByteText(found));
}

QTabBar* tabs(TForm1& w) { return w.TabControl1->tabBar(); }

}  // namespace

class CompareTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void compareWithDevice_data();
  void compareWithDevice();
  void marksInTheGrid();
  void marksAfterFailedVerification();
  void compareWithFile_data();
  void compareWithFile();
};

void CompareTest::compareWithDevice_data() {
  QTest::addColumn<QList<int>>("changed");  // offsets changed in the device's flash
  QTest::addColumn<int>("answerBytes");
  QTest::addColumn<QString>("status");
  QTest::newRow("equal") << QList<int>{} << kImageSize << u"比對相同"_s;
  QTest::newRow("four bytes differ") << QList<int>{kK3Byte18, kK1Count, kBitRate, kBlock12Byte40} << kImageSize
                                     << u"比對不同 4"_s;
  QTest::newRow("short answer") << QList<int>{} << 1000 << u"裝置無回應"_s;
}

void CompareTest::compareWithDevice() {
  QFETCH(QList<int>, changed);
  QFETCH(int, answerBytes);
  QFETCH(QString, status);
  sim::Faults faults;
  faults.answerBytes = answerBytes;
  Bench b(faults);
  TForm1& w = *b.w;
  for (int offset : changed) b.device.flash()[offset] ^= 0x5A;
  const FlashImage flash = b.device.flash();
  const FlashImage shown = w.flashImage;
  const QString cell17 = w.CellEdits[17]->text();

  w.Compare1->trigger();
  QCOMPARE(w.Label17->text(), u"讀取中..."_s);
  QVERIFY(!w.Button3->isEnabled() && !w.Button1->isEnabled() && !w.Open1->isEnabled());
  for (int tick = 1; tick <= 128; ++tick) {
    QCOMPARE(w.Label19->text(), tick == 1 ? u"0"_s : QString::number(16 * (tick - 1)));
    w.Timer3Timer();
  }

  QCOMPARE(w.Label17->text(), status);
  QCOMPARE(b.fx.prompter.warnings, answerBytes < kImageSize ? QStringList{kNoResponseBox} : QStringList{});
  // A read's frames: the handshake and one read request, nothing written.
  QCOMPARE(b.frameLetters(), u"SR"_s);
  QCOMPARE(b.fx.port.written().size(), std::size_t(2 * kFrameLength));
  QCOMPARE(b.device.flash(), flash);
  // The window keeps its image.
  QCOMPARE(w.flashImage, shown);
  QCOMPARE(w.CellEdits[17]->text(), cell17);
  QVERIFY(!w.runs().active());
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.Open1->isEnabled());
  QCOMPARE(w.ClearMarks1->isEnabled(), !changed.isEmpty());
  QCOMPARE(w.Label17->toolTip().isEmpty(), changed.isEmpty());
}

void CompareTest::marksInTheGrid() {
  Bench b;
  TForm1& w = *b.w;
  b.device.flash()[kK3Byte18] = 'A';
  b.device.flash()[kK1Count] = 9;
  b.device.flash()[kBitRate] ^= 0x01;
  b.device.flash()[kBlock12Byte40] ^= 0xFF;
  w.Compare1->trigger();
  for (int tick = 0; tick < 128; ++tick) w.Timer3Timer();
  QCOMPARE(w.Label17->text(), u"比對不同 4"_s);

  // K3's cell: highlighted, and the difference in words.
  QLineEdit* cell = w.CellEdits[17];
  QCOMPARE(cell->toolTip(), expectedFound('B', 'A'));
  QCOMPARE(cell->accessibleDescription(), expectedFound('B', 'A'));
  QVERIFY(cell->font().bold());
  QVERIFY(cell->palette().color(QPalette::Base) != w.CellEdits[16]->palette().color(QPalette::Base));
  QVERIFY(w.CellEdits[16]->toolTip().isEmpty() && !w.CellEdits[16]->font().bold());
  // The keys with differences of their own: K3 (a command byte), K1 (its count).
  for (int key = 0; key < kKeyCount; ++key) {
    const QString tip = key == 0 || key == 2 ? u"K%1：1 個 byte 不同"_s.arg(key + 1) : QString();
    QCOMPARE(tabs(w)->tabToolTip(key), tip);
    QCOMPARE(tabs(w)->tabIcon(key).isNull(), tip.isEmpty());
    QCOMPARE(w.SpeedButtons[std::size_t(key)]->toolTip(), tip);
    QCOMPARE(w.SpeedButtons[std::size_t(key)]->accessibleDescription(), tip);
    QCOMPARE(w.SpeedButtons[std::size_t(key)]->font().bold(), !tip.isEmpty());
  }
  // The rest in the window's words.
  const QString statusTip = w.Label17->toolTip();
  const std::pair<int, QString> outside[] = {
      {kK1Count, u"K1 傳送字數"_s}, {kBitRate, u"共用的 bit rate 碼（block 0）"_s}, {kBlock12Byte40, u"block 12 第 40 個 byte"_s}};
  for (const auto& [offset, place] : outside)
    QVERIFY2(statusTip.contains(u"位址 %1（%2）：應為 %3，實為 %4"_s.arg(offset).arg(
                 place, hexByteText(w.flashImage[offset]), hexByteText(b.device.flash()[offset]))),
             qPrintable(statusTip));
  QVERIFY(!statusTip.contains(u"K3 指令第 18 個 byte"_s));

  // The ASCII view says it as characters too; another key shows its own.
  w.CheckBox1->click();
  QCOMPARE(cell->toolTip(), u"應為 0x42 \"B\"，實為 0x41 \"A\""_s);
  w.SpeedButtons[0]->click();
  QVERIFY(cell->toolTip().isEmpty() && !cell->font().bold());
  w.SpeedButtons[2]->click();
  QCOMPARE(cell->toolTip(), u"應為 0x42 \"B\"，實為 0x41 \"A\""_s);

  // The marks follow typing: another byte is marked as what it now is; the
  // device's byte takes the cell's mark away, and K3's with it.
  cell->selectAll();
  QTest::keyClicks(cell, u"C"_s);
  QCOMPARE(cell->toolTip(), u"應為 0x43 \"C\"，實為 0x41 \"A\""_s);
  QCOMPARE(tabs(w)->tabToolTip(2), u"K3：1 個 byte 不同"_s);
  cell->selectAll();
  QTest::keyClicks(cell, u"A"_s);
  QVERIFY(cell->toolTip().isEmpty() && cell->accessibleDescription().isEmpty() && !cell->font().bold());
  QVERIFY(tabs(w)->tabToolTip(2).isEmpty());
  QVERIFY(!tabs(w)->tabToolTip(0).isEmpty());

  // Clear Marks takes the rest.
  QVERIFY(w.ClearMarks1->isEnabled());
  w.ClearMarks1->trigger();
  QVERIFY(tabs(w)->tabToolTip(0).isEmpty() && w.SpeedButtons[0]->toolTip().isEmpty());
  QVERIFY(!w.SpeedButtons[0]->font().bold());
  QVERIFY(w.Label17->toolTip().isEmpty());
  QVERIFY(!w.ClearMarks1->isEnabled());

  // So does an Open.
  w.Compare1->trigger();
  for (int tick = 0; tick < 128; ++tick) w.Timer3Timer();
  QVERIFY(w.ClearMarks1->isEnabled());
  const QString file = b.fx.path(u"other.232"_s);
  test::writeAll(file, test::bytesOf(b.device.flash()));
  b.fx.prompter.fileAnswers.push_back(file);
  b.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);  // the typing above is not saved
  w.Open1->trigger();
  QVERIFY(!w.ClearMarks1->isEnabled());
  QVERIFY(tabs(w)->tabToolTip(0).isEmpty() && cell->toolTip().isEmpty());
  QVERIFY(b.fx.prompter.warnings.isEmpty() && b.fx.prompter.errors.isEmpty());
}

void CompareTest::marksAfterFailedVerification() {
  sim::Faults faults;
  faults.corruptOffset = imageOffset(1, kKeyDataOffset + 5);
  Bench b(faults);
  TForm1& w = *b.w;
  w.Button3->click();
  while (w.Timer1->isActive()) w.Timer1Timer();
  for (int tick = 0; tick < 128; ++tick) w.Timer2Timer();
  QCOMPARE(w.Label17->text(), u"檢驗內容失敗 !"_s);
  QVERIFY2(w.Label17->toolTip().contains(u"1 個 byte 不同"_s), qPrintable(w.Label17->toolTip()));
  QCOMPARE(tabs(w)->tabToolTip(1), u"K2：1 個 byte 不同"_s);
  const std::uint8_t sent = w.flashImage[faults.corruptOffset];
  w.SpeedButtons[1]->click();
  QCOMPARE(w.CellEdits[5]->toolTip(), expectedFound(sent, std::uint8_t(sent ^ 0xFF)));

  // The next run starts without them (a read, over an image no file holds).
  b.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  QVERIFY(tabs(w)->tabToolTip(1).isEmpty() && w.CellEdits[5]->toolTip().isEmpty());
}

void CompareTest::compareWithFile_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QList<int>>("changed");
  QTest::addColumn<QString>("status");  // empty: refused, the status line as it was
  QTest::newRow("equal") << kImageSize << QList<int>{} << u"比對相同"_s;
  QTest::newRow("two bytes differ") << kImageSize << QList<int>{kK3Byte18, kK1Count} << u"比對不同 2"_s;
  QTest::newRow("100 bytes") << 100 << QList<int>{} << QString();
}

void CompareTest::compareWithFile() {
  QFETCH(int, size);
  QFETCH(QList<int>, changed);
  QFETCH(QString, status);
  Bench b;
  TForm1& w = *b.w;
  // A cell typed and not yet stored: compared as the window shows it.
  const std::uint8_t typed = w.flashImage.at(2, kKeyDataOffset + 3) ^ 0x5A;
  w.CellEdits[3]->setText(ByteToHex(typed));
  FlashImage other = w.flashImage;
  other.at(2, kKeyDataOffset + 3) = typed;
  for (int offset : changed) other[offset] ^= 0x5A;
  const QString path = b.fx.path(u"other.232"_s);
  test::writeAll(path, test::bytesOf(other).left(size));
  const QString caption = w.windowTitle();

  b.fx.prompter.fileAnswers.push_back(path);
  w.CompareFile1->trigger();
  QCOMPARE(w.windowTitle(), caption);
  QCOMPARE(w.ImagePath, QString());
  if (status.isEmpty()) {
    QCOMPARE(b.fx.prompter.warnings.size(), 1);
    QVERIFY(b.fx.prompter.warnings[0].contains(u"它有 100 個 byte"_s));
    QCOMPARE(w.Label17->text(), u"   "_s);
    QVERIFY(!w.ClearMarks1->isEnabled());
    return;
  }
  QCOMPARE(w.Label17->text(), status);
  QVERIFY(b.fx.prompter.warnings.isEmpty());
  QCOMPARE(w.ClearMarks1->isEnabled(), !changed.isEmpty());
  if (changed.isEmpty()) return;
  QCOMPARE(w.CellEdits[17]->toolTip(), expectedFound('B', 'B' ^ 0x5A));
  QCOMPARE(w.CellEdits[3]->toolTip(), QString());
  QCOMPARE(tabs(w)->tabToolTip(0), u"K1：1 個 byte 不同"_s);
  QVERIFY(w.Label17->toolTip().contains(u"K1 傳送字數"_s));
}

QTEST_MAIN(CompareTest)
#include "tst_compare.moc"
