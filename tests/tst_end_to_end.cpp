// The editor with its real timers and serial port against zelbrix-sim on a
// pseudo-terminal: runs take their true time (about 33 s and 7 s).
#include <QSettings>
#include <QTest>

#include "app/tab_control.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// The editor with COM1 leading to a fresh simulator that keeps its flash in
// a file.
struct Bench {
  test::DesignedLanguage language;
  QTemporaryDir dir;
  QString flashPath = dir.filePath(u"flash.bin"_s);
  test::TestPrompter prompter;
  QtSerialPort port;
  std::unique_ptr<test::SimProcess> sim;
  std::unique_ptr<PortChoiceStore> store;
  std::unique_ptr<TForm1> window;

  // The device is reached through a link that stays put when the simulator
  // is restarted, like an adapter's name when it is plugged back in.
  QString linkPath = dir.filePath(u"com1"_s);

  explicit Bench(const QStringList& faults, const QByteArray& flash = {}) {
    if (!flash.isEmpty()) test::writeAll(flashPath, flash);
    startSimulator(faults);
    const QString ini = dir.filePath(u"settings.ini"_s);
    QSettings(ini, QSettings::IniFormat).setValue(u"Ports/COM1"_s, linkPath);
    store = std::make_unique<PortChoiceStore>(ini);
    window = std::make_unique<TForm1>(prompter, *store, port);
  }

  void startSimulator(const QStringList& faults = {}) {
    sim.reset();
    sim = std::make_unique<test::SimProcess>(faults + QStringList{u"--flash"_s, flashPath, u"--link"_s, linkPath});
  }
};

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void programmingAndVerification_data();
  void programmingAndVerification();
  void readingTheFlash();
  void comparingWithTheFlash_data();
  void comparingWithTheFlash();
  void deviceStopsAcknowledging();
  void deviceVanishesDuringRun();
  void deviceVanishesWhileIdle();
  void leavingStopsRunOnlyAfterYes_data();
  void leavingStopsRunOnlyAfterYes();
};

void EndToEndTest::programmingAndVerification_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::newRow("prompt device") << QStringList{};
  // The reply to the closing sync comes after its read window and must not
  // become the first byte of the read-back.
  QTest::newRow("late closing reply") << QStringList{u"--closing-delay"_s, u"100"_s};
}

void EndToEndTest::programmingAndVerification() {
  QFETCH(QStringList, faults);
  Bench bench(faults);
  QVERIFY(bench.sim->started());
  TForm1& w = *bench.window;
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  for (int i = 0; i < kKeyDataLength; ++i) w.CellEdits[std::size_t(i)]->setText(ByteToHex(std::uint8_t(i * 3 + 1)));
  w.Edit1->setText(u"112"_s);
  w.ComboBox3->setCurrentIndex(6);
  w.SpeedButtons[4]->click();
  w.CellEdits[0]->setText(u"4B"_s);

  w.Button3->click();
  QCOMPARE(w.Label17->text(), u"燒錄中..."_s);
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), u"檢驗內容成功 "_s, 45000);
  QCOMPARE(test::readAll(bench.flashPath), test::bytesOf(w.flashImage));
  QCOMPARE(w.flashImage.at(0, kSendCountOffset), std::uint8_t(112));
  QCOMPARE(w.flashImage.at(4, kKeyDataOffset), std::uint8_t(0x4B));
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled());
  QVERIFY(bench.prompter.warnings.isEmpty());
}

void EndToEndTest::readingTheFlash() {
  FlashImage flash = test::patternImage(6);
  flash[0] = 1;
  flash[kModeFlagsOffset] = FlagInfrared;
  Bench bench({}, test::bytesOf(flash));
  TForm1& w = *bench.window;
  w.Read1->trigger();
  QCOMPARE(w.Label17->text(), u"讀取中..."_s);
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), u"讀取完畢..."_s, 15000);
  QCOMPARE(w.flashImage, flash);
  QCOMPARE(w.ComboBox2->currentText(), u"IR"_s);
  QCOMPARE(w.ComboBox4->currentText(), u"EVEN"_s);
  QVERIFY(w.CheckBox3->isChecked());
  QCOMPARE(w.CellEdits[5]->text(), ByteToHex(flash.at(0, kKeyDataOffset + 5)));
  QCOMPARE(w.Label19->text(), u"2048"_s);
}

void EndToEndTest::comparingWithTheFlash_data() {
  QTest::addColumn<int>("corruptOffset");  // -1: the flash answers as it is
  QTest::addColumn<QString>("status");
  QTest::newRow("equal") << -1 << u"比對相同"_s;
  QTest::newRow("--corrupt-offset at K2 byte 6") << imageOffset(1, kKeyDataOffset + 5) << u"比對不同 1"_s;
}

void EndToEndTest::comparingWithTheFlash() {
  QFETCH(int, corruptOffset);
  QFETCH(QString, status);
  // A flash as the editor programs it: its window collects it unchanged.
  FlashImage flash = test::patternImage(6);
  flash[kParityIndexOffset] = kParityEven;
  flash[kSconOffset] = kScon9Bit;
  flash[kModeFlagsOffset] = FlagInfrared;
  flash.copySharedToKeyBlocks();
  QStringList faults;
  if (corruptOffset >= 0) faults << u"--corrupt-offset"_s << QString::number(corruptOffset);
  Bench bench(faults, test::bytesOf(flash));
  QVERIFY(bench.sim->started());
  TForm1& w = *bench.window;
  w.flashImage = flash;
  w.refreshFromImage();
  w.SpeedButtons[1]->click();

  w.Compare1->trigger();
  QCOMPARE(w.Label17->text(), u"讀取中..."_s);
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), status, 15000);
  QCOMPARE(w.flashImage, flash);
  QCOMPARE(test::readAll(bench.flashPath), test::bytesOf(flash));
  // The device got a handshake and a read request, nothing else.
  QStringList frames;
  for (const QString& line : bench.sim->output().split(u'\n'))
    if (line.contains(u" S "_s) || line.contains(u" R "_s) || line.contains(u" W "_s) || line.contains(u"frame"_s))
      frames << line.section(u' ', 1).section(u" ->"_s, 0, 0);
  QCOMPARE(frames, (QStringList{u"S handshake"_s, u"R read request"_s}));
  const QString mark = corruptOffset < 0 ? QString()
                                         : u"應為 %1，實為 %2"_s.arg(hexByteText(flash[corruptOffset]),
                                                                          hexByteText(flash[corruptOffset] ^ 0xFF));
  QCOMPARE(w.CellEdits[5]->toolTip(), mark);
  QCOMPARE(w.TabControl1->tabBar()->tabToolTip(1).isEmpty(), corruptOffset < 0);
  QVERIFY(bench.prompter.warnings.isEmpty());
}

void EndToEndTest::deviceStopsAcknowledging() {
  Bench bench({u"--stop-ack-at"_s, u"5"_s});
  TForm1& w = *bench.window;
  w.Button3->click();
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), u"裝置無回應"_s, 5000);
  QCOMPARE(w.ProgressBar1->value(), 4);
  QCOMPARE(w.Label19->text(), u"64"_s);
  QCOMPARE(bench.prompter.warnings.size(), 1);
  QVERIFY(!w.Timer1->isActive());
  QTest::qWait(500);  // nothing more happens
  QCOMPARE(w.ProgressBar1->value(), 4);
}

void EndToEndTest::deviceVanishesDuringRun() {
  Bench bench({});
  TForm1& w = *bench.window;
  w.Button3->click();
  QTRY_VERIFY_WITH_TIMEOUT(w.ProgressBar1->value() >= 3, 5000);
  bench.sim->stop();  // the adapter is pulled out
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), u"裝置無回應"_s, 5000);
  QCOMPARE(bench.prompter.warnings.size(), 1);
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled());

  // Plugged back in and picked again, the port works for the next run.
  bench.startSimulator();
  QVERIFY(bench.sim->started());
  emit w.ComboBox1->activated(w.ComboBox1->currentIndex());
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  w.Button1->click();
  QTRY_COMPARE_WITH_TIMEOUT(w.Label17->text(), u"讀取完畢..."_s, 15000);
  QCOMPARE(bench.prompter.warnings.size(), 1);
}

void EndToEndTest::deviceVanishesWhileIdle() {
  Bench bench({});
  TForm1& w = *bench.window;
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  bench.sim->stop();  // unplugged while nothing runs
  QTRY_COMPARE_WITH_TIMEOUT(w.Label18->text(), u"COM Port 無法開啟"_s, 5000);
  QVERIFY(bench.prompter.warnings.isEmpty());
  QVERIFY(!bench.port.isOpen());

  bench.startSimulator();
  QVERIFY(bench.sim->started());
  emit w.ComboBox1->activated(w.ComboBox1->currentIndex());
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  QVERIFY(bench.prompter.warnings.isEmpty());
}

void EndToEndTest::leavingStopsRunOnlyAfterYes_data() {
  QTest::addColumn<bool>("programming");
  QTest::newRow("programming") << true;
  QTest::newRow("read") << false;
}

void EndToEndTest::leavingStopsRunOnlyAfterYes() {
  QFETCH(bool, programming);
  Bench bench({});
  QVERIFY(bench.sim->started());
  TForm1& w = *bench.window;
  w.show();
  auto framesLogged = [&] { return int(bench.sim->output().count(u"W frame "_s)); };
  (programming ? w.Button3 : w.Button1)->click();
  QTRY_VERIFY_WITH_TIMEOUT(w.ProgressBar1->value() >= 2, 5000);

  // No, with the question open a while as a real box is: the run goes on.
  bench.prompter.answers = {false};
  bench.prompter.whileAsking = [] { QTest::qWait(450); };
  const int before = w.ProgressBar1->value();
  w.close();
  QVERIFY(w.isVisible());
  QVERIFY(w.runs().active());
  QVERIFY(w.ProgressBar1->value() > before);
  if (programming) QTRY_VERIFY_WITH_TIMEOUT(framesLogged() > before, 2000);

  // Yes: the run stops between two ticks; the exit question comes after.
  bool stoppedFirst = false;
  bench.prompter.answers = {true};
  bench.prompter.whileAsking = {};
  bench.prompter.onModal = [&](QDialog& dialog) {
    stoppedFirst = !w.runs().active() && !bench.port.isOpen();
    dialog.findChild<QPushButton*>(u"Button2"_s)->click();
  };
  w.close();
  QVERIFY(!w.isVisible());
  QVERIFY(stoppedFirst);
  const int sent = w.ProgressBar1->value();  // every frame sent was acknowledged

  // Well past the read request's tick: nothing more reached the device, and
  // each frame that did arrived whole.
  QTest::qWait(1500);
  const QString log = bench.sim->output();
  QCOMPARE(framesLogged(), programming ? sent : 0);
  if (programming) QVERIFY2(log.contains(u"W frame %1 offset %2:"_s.arg(sent).arg((sent - 1) * 16)), qPrintable(log));
  QVERIFY2(!log.contains(u"R read request"_s), qPrintable(log));
  QVERIFY(!log.contains(u"closing sync"_s));
  QCOMPARE(bench.prompter.unexpectedDialogs, 0);
}

QTEST_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
