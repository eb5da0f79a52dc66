// The try window over the editor: a key's command sent to the equipment at
// the image's settings (or others chosen for the try), the reply shown, and
// the port never held between tries.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/try_list.h"
#include "app/try_settings.h"
#include "app/try_window.h"
#include "link/line_settings.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

// QTest keeps the values of data rows as QVariants, so the result column of the rows without a
// reply relies on TryResult being known to the meta-type system.
Q_DECLARE_METATYPE(zelbrix::TryResult)

namespace {

// Built from begin() and end(), so the length is the byte array's own and the closing NUL of a
// literal stays out: bytes("PWR?\r") holds 5 bytes.
CommandBytes bytes(const QByteArray& text) { return CommandBytes(text.begin(), text.end()); }

// The user picks an item in the list's popup.
void pick(QComboBox* list, int index) {
  // Setting the index from code does not send activated(), which Qt keeps for choices made by the
  // user. The signal is therefore sent by hand, after the index, so that a handler reading the
  // list finds the new choice.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// An editor whose programming port (COM1) leads to a keypad of its own, with
// an image at 9600 bit/s, 8N1 opened: K1 sends "PWR ON\r", K3 "PWR?\r", K9
// "MUTE\r", the other keys nothing.
struct Editor {
  test::WindowFixture fx;
  TForm1* w = nullptr;

  explicit Editor(bool infrared = false) {
    // COM1 has to be in the store before fx.open() builds the window, so that the editor starts
    // with the keypad as its programming port.
    fx.store->settings().setValue(u"Ports/COM1"_s, keypad());
    w = &fx.open();
    FlashImage image;
    SharedSettings settings;
    // An index, not a rate: 2 comes out as 9600 bit/s in these tests, and picking index 3 in the
    // try window gives 19200. The fields not set here keep their defaults, which give 8 data bits,
    // no parity and 1 stop bit.
    settings.baud = 2;
    settings.type = infrared ? kTypeInfrared : kTypeRs232;
    collectSharedSettings(image, settings);
    // Keys are counted from zero here and from one on screen: 0 is K1, 2 is K3 and 8 is K9.
    const std::pair<int, QByteArray> commands[] = {{0, "PWR ON\r"}, {2, "PWR?\r"}, {8, "MUTE\r"}};
    for (const auto& [key, command] : commands) {
      // One character goes into each data byte from kKeyDataOffset on, and the send count is then
      // the length: "PWR ON\r" fills 7 bytes and sets the count to 7.
      for (int i = 0; i < command.size(); ++i) image.at(key, kKeyDataOffset + i) = std::uint8_t(command[i]);
      image.at(key, kSendCountOffset) = std::uint8_t(command.size());
    }
    // Comes after the shared settings are collected and before the file is written, so that the
    // key blocks on disk agree with the shared part.
    image.copySharedToKeyBlocks();
    test::writeAll(fx.path(u"lobby.232"_s), test::bytesOf(image));
    w->openFromOutside(fx.path(u"lobby.232"_s), false);
  }
  // The same string is stored for COM1 and typed as a port by the row "keypad", which is how that
  // row names the programming port without its COM name.
  QString keypad() const { return fx.path(u"keypad"_s); }

  // A try window of the editor on an in-memory port.
  std::unique_ptr<TryWindow> tryWindow(FakeSerialPort*& port) {
    // The raw pointer is taken before ownership moves on with the unique_ptr. The test uses it to
    // steer and inspect the port, and it must not outlive the window returned here.
    auto owned = std::make_unique<FakeSerialPort>();
    port = owned.get();
    auto window = editorTryWindow(fx.prompter, *fx.store, *w, std::move(owned));
    window->showForKey(w->ShownKey);
    // A path other than the keypad's, since a try on the editor's programming port is refused.
    window->portList->setCurrentText(fx.path(u"equipment"_s));
    return window;
  }
};

// The equipment answers ":" to every command, at its carriage return.
void answerColons(FakeSerialPort& port) {
  // Bytes before the carriage return get an empty answer, so the seven bytes of "PWR ON\r" bring
  // back a single ":".
  port.setDevice([](std::uint8_t b) { return b == '\r' ? bytes(":") : CommandBytes{}; });
}

// Both states are polled because during the pause between two keys no try is under way while the
// walk still goes on. qWait() runs the event loop, which timers and port need to advance. After 20
// seconds the result is false, so a hang becomes a failed check.
bool waitForTry(TryWindow& window) {
  QElapsedTimer clock;
  clock.start();
  while ((window.trying() || window.walking()) && clock.elapsed() < 20000) QTest::qWait(5);
  return !window.trying() && !window.walking();
}

}  // namespace

class TryWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // By default Qt ends the application when its last window closes, but here windows come and go
  // while later tests still need the event loop.
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void tryOnSimulatedEquipment();
  void triesThatEndWithoutReply_data();
  void triesThatEndWithoutReply();
  void settingsForATryLeaveTheImageAlone();
  void sendAllKeysInOrderWithPauses();
  void walkStoppedAfterTheTryUnderWay();
  void closingMidTryReleasesThePort();
  void infraredOutputIsSaidAndTried();
  void buttonBesideTheCommandLineOpensTheShownKey();
};

void TryWindowTest::tryOnSimulatedEquipment() {
  Editor editor;
  test::SimProcess sim({u"--equipment"_s, u"--baud"_s, u"9600"_s, u"--reply"_s, u"PWR ON\\r=ERR\\r:"_s});
  QVERIFY(sim.started());
  TForm1& w = *editor.w;
  w.TryKey1->trigger();
  TryWindow* t = w.tryWindow();
  QVERIFY(t && t->isVisible());
  QCOMPARE(t->keyList->currentIndex(), w.ShownKey);
  QCOMPARE(t->settingsBox->settingsWords->text(), u"9600 bit/s，8 個 data bit，無 parity，1 個 stop bit"_s);
  // The editor's programming port leads to the keypad: not offered.
  QCOMPARE(t->portList->findText(u"COM1"_s), -1);
  QVERIFY(t->portList->findText(u"COM2"_s) >= 0);

  t->portList->setCurrentText(sim.devicePath());
  // Enter in the port's field sends, and adds nothing to the list.
  const int offered = t->portList->count();
  QTest::keyClick(t->portList->lineEdit(), Qt::Key_Return);
  QVERIFY(waitForTry(*t));
  QCOMPARE(t->portList->count(), offered);
  QCOMPARE(int(t->reports().size()), 1);
  const TryReport& report = t->reports().front();
  QCOMPARE(report.result, TryResult::Ok);
  QCOMPARE(report.request.key, std::optional<int>(0));
  QTRY_VERIFY2(sim.output().contains(u"received 50 57 52 20 4F 4E 0D \"PWR ON\\r\" -> 45 52 52 0D 3A \"ERR\\r:\""_s),
               qPrintable(sim.output()));
  QCOMPARE(t->replyHex->text(), u"45 52 52 0D 3A"_s);
  QCOMPARE(t->replyText->text(), u"ERR\\r:"_s);
  QVERIFY2(t->resultLabel->text().contains(u"5 個 byte"_s), qPrintable(t->resultLabel->text()));
  QCOMPARE(t->tryList->topLevelItemCount(), 1);
  QCOMPARE(t->tryList->topLevelItem(0)->text(1), u"K1"_s);
  QCOMPARE(t->tryList->topLevelItem(0)->text(2), u"50 57 52 20 4F 4E 0D  \"PWR ON\\r\""_s);
  t->copyButton->click();
  const QString copied = QApplication::clipboard()->text();
  QVERIFY2(copied.contains(u"K1\t%1 (%1), 9600 bit/s，8 個 data bit，無 parity，1 個 stop bit\t50 57 52 20 4F 4E 0D"_s.arg(
               sim.devicePath())),
           qPrintable(copied));
  QVERIFY2(copied.contains(u"45 52 52 0D 3A  \"ERR\\r:\""_s), qPrintable(copied));
  // The port is remembered for the next window.
  QCOMPARE(editor.fx.store->tryPort(), sim.devicePath());
  auto next = editorTryWindow(editor.fx.prompter, *editor.fx.store, w, std::make_unique<FakeSerialPort>());
  next->showForKey(0);
  QCOMPARE(next->portList->currentText(), sim.devicePath());
  // Nothing holds the port after the try: a terminal program may take it.
  QtSerialPort terminal;
  QVERIFY2(terminal.open(sim.devicePath()), qPrintable(terminal.failureReason()));
}

void TryWindowTest::triesThatEndWithoutReply_data() {
  QTest::addColumn<QString>("port");    // "keypad": the editor's programming port by its path
  QTest::addColumn<QString>("device");  // how the in-memory equipment behaves
  QTest::addColumn<TryResult>("result");
  QTest::addColumn<QString>("said");
  QTest::addColumn<int>("opens");
  QTest::newRow("silent equipment") << u"equipment"_s << u"silent"_s << TryResult::NoReply << u"沒有回應（等待 50 ms）"_s
                                    << 1;
  QTest::newRow("the programming port by its path")
      << u"keypad"_s << u"answers"_s << TryResult::PortUnavailable << u"開著作為燒錄用的 port"_s << 0;
  QTest::newRow("device pulled out during the try")
      << u"equipment"_s << u"vanishes"_s << TryResult::PortUnavailable
      << u"送出指令時裝置不見了（第 7/7 個 byte）"_s << 1;
  QTest::newRow("a name that leads nowhere")
      << u"ttyUSB0"_s << u"answers"_s << TryResult::PortUnavailable << u"既不是 port 名稱"_s << 0;
}

void TryWindowTest::triesThatEndWithoutReply() {
  QFETCH(QString, port);
  QFETCH(QString, device);
  QFETCH(TryResult, result);
  QFETCH(QString, said);
  QFETCH(int, opens);
  Editor editor;
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);
  // A "silent" device matches neither condition and gets no behaviour set, so nothing comes back
  // and the wait runs out.
  if (device == u"answers"_s) answerColons(*fake);
  if (device == u"vanishes"_s)
    fake->setDevice([fake](std::uint8_t b) {
      if (b == '\r') fake->unplug();
      return CommandBytes{};
    });
  // Must agree with the 50 ms named in the silent row's expected text.
  t->waitSpin->setValue(50);
  // tryWindow() has already chosen the equipment's path, so that row needs no change here.
  if (port != u"equipment"_s) t->portList->setCurrentText(port == u"keypad"_s ? editor.keypad() : port);
  t->sendButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(int(t->reports().size()), 1);
  QCOMPARE(t->reports().front().result, result);
  QVERIFY2(t->resultLabel->text().contains(said), qPrintable(t->resultLabel->text()));
  QCOMPARE(int(fake->openedPaths().size()), opens);
  // The port has to be closed after a failure as well as after an answer, also when the device
  // vanished halfway.
  QVERIFY(!fake->isOpen());
  QVERIFY(t->replyHex->text().isEmpty());
  QCOMPARE(t->tryList->topLevelItemCount(), 1);
  // The window is ready for the next try.
  QVERIFY(t->sendButton->isEnabled());
  // The editor's own port was never touched.
  QVERIFY(editor.fx.port.isOpen());
  QVERIFY(editor.fx.port.written().empty());
}

void TryWindowTest::settingsForATryLeaveTheImageAlone() {
  Editor editor;
  TForm1& w = *editor.w;
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);
  answerColons(*fake);
  const LineSettings image{9600, LineParity::None, 8, 1};
  const LineSettings chosen{19200, LineParity::Even, 7, 2};
  QVERIFY(!t->settingsBox->useButton->isEnabled());
  pick(t->settingsBox->baudList, 3);
  pick(t->settingsBox->parityList, kParityEven);
  pick(t->settingsBox->dataList, kDataBits7);
  pick(t->settingsBox->stopList, kStopBits2);
  QCOMPARE(t->settingsBox->settingsWords->text(), u"19200 bit/s，7 個 data bit，EVEN parity，2 個 stop bit"_s);
  QVERIFY(t->settingsBox->useButton->isEnabled());
  t->sendButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(fake->openedSettings(), std::vector<LineSettings>{chosen});
  QCOMPARE(t->reports().back().request.settings, chosen);
  // The editor's image and history are as they were.
  QCOMPARE(imageLineSettings(w.collectedImage()).settings, image);
  QVERIFY(!w.Undo1->isEnabled());
  QVERIFY(!w.isWindowModified());

  t->settingsBox->useButton->click();
  QCOMPARE(imageLineSettings(w.collectedImage()).settings, chosen);
  QCOMPARE(w.ComboBox3->currentText(), u"19200"_s);
  QVERIFY(w.isWindowModified());
  QVERIFY(!t->settingsBox->useButton->isEnabled());
  // One step, undone as one.
  QCOMPARE(w.Undo1->text(), u"復原：Bit / Sec"_s);
  w.Undo1->trigger();
  QCOMPARE(imageLineSettings(w.collectedImage()).settings, image);
  QVERIFY(!w.Undo1->isEnabled());
  QVERIFY(!w.isWindowModified());
  // Settings nobody chose for a try follow the image.
  t->sendButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(fake->openedSettings().back(), image);
}

void TryWindowTest::sendAllKeysInOrderWithPauses() {
  Editor editor;
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);
  answerColons(*fake);
  constexpr int pauseMs = 150;
  t->pauseSpin->setValue(pauseMs);
  QStringList duringPauses;
  connect(t.get(), &TryWindow::tryEnded, this, [&](const TryReport&) {
    duringPauses << u"open %1, pause %2 ms"_s.arg(fake->isOpen())
                        .arg(t->pauseTimer->isActive() ? t->pauseTimer->interval() : -1);
  });
  t->sendAllButton->click();
  QVERIFY(t->walking());
  QVERIFY(!t->sendButton->isEnabled());
  QVERIFY(waitForTry(*t));

  QCOMPARE(fake->written(), bytes("PWR ON\rPWR?\rMUTE\r"));
  QCOMPARE(int(fake->openedPaths().size()), 3);
  std::vector<int> keys;
  for (const TryReport& r : t->reports()) keys.push_back(r.request.key.value_or(-1));
  QCOMPARE(keys, (std::vector<int>{0, 2, 8}));
  // Between two keys the port is closed and the pause runs; after the last, none.
  QCOMPARE(duringPauses, (QStringList{u"open 0, pause 150 ms"_s, u"open 0, pause 150 ms"_s, u"open 0, pause -1 ms"_s}));
  for (std::size_t i = 1; i < t->reports().size(); ++i) {
    const qint64 gap = t->reports()[i].startedMs - t->reports()[i - 1].endedMs;
    QVERIFY2(gap >= pauseMs - 1,
             qPrintable(u"%1 ms between K%2 and K%3"_s.arg(gap).arg(keys[i - 1] + 1).arg(keys[i] + 1)));
  }
  QCOMPARE(t->sendAllButton->text(), u"送出所有按鍵"_s);
  QVERIFY(t->sendButton->isEnabled());
}

void TryWindowTest::walkStoppedAfterTheTryUnderWay() {
  Editor editor;
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);
  answerColons(*fake);
  t->pauseSpin->setValue(5000);
  // While a walk is on, the same button stops it. The click comes from within tryEnded, when K1 is
  // done and K3 is still to follow.
  connect(t.get(), &TryWindow::tryEnded, this, [&] { t->sendAllButton->click(); });
  t->sendAllButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(int(t->reports().size()), 1);
  // The pause must not stay armed after the stop, or it would go on to send K3 five seconds later.
  QVERIFY(!t->pauseTimer->isActive());
  QCOMPARE(fake->written(), bytes("PWR ON\r"));
}

void TryWindowTest::closingMidTryReleasesThePort() {
  Editor editor;
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);  // the equipment says nothing
  t->waitSpin->setValue(10000);
  t->sendButton->click();
  QVERIFY(t->trying());
  QVERIFY(fake->isOpen());
  QTest::qWait(50);  // listening
  QVERIFY(t->trying());
  t->close();
  // The port is free for the terminal program at once; the try ends without
  // a result, and nothing listens on.
  QVERIFY(!fake->isOpen());
  QVERIFY(!t->trying());
  QVERIFY(!t->listenTimer->isActive());
  QVERIFY(t->reports().empty());
  QCOMPARE(fake->written(), bytes("PWR ON\r"));
  // Shown again, the window tries afresh.
  answerColons(*fake);
  t->showForKey(0);
  QVERIFY(t->sendButton->isEnabled());
  t->sendButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(int(t->reports().size()), 1);
  QCOMPARE(t->reports().front().result, TryResult::Ok);
  QCOMPARE(int(fake->openedPaths().size()), 2);
  QVERIFY(!fake->isOpen());
}

void TryWindowTest::buttonBesideTheCommandLineOpensTheShownKey() {
  Editor editor;
  TForm1& w = *editor.w;
  w.SpeedButton3Click();
  // A key other than K1 is needed here: with index 0 the check of keyList below could pass on the
  // list's first entry.
  QVERIFY(w.ShownKey != 0);
  QTest::mouseClick(w.commandLine().TryButton1, Qt::LeftButton);
  TryWindow* t = w.tryWindow();
  QVERIFY(t && t->isVisible());
  QCOMPARE(t->keyList->currentIndex(), w.ShownKey);
  // Open beside the editor, it follows the key shown there.
  w.SpeedButton9Click();
  QCOMPARE(t->keyList->currentIndex(), w.ShownKey);
  QCOMPARE(t->keyList->currentText(), u"K9"_s);
}

void TryWindowTest::infraredOutputIsSaidAndTried() {
  Editor editor(true);
  FakeSerialPort* fake = nullptr;
  auto t = editor.tryWindow(fake);
  answerColons(*fake);
  // isHidden() reads the note's own flag, so the check does not depend on its parent being on
  // screen.
  QVERIFY(!t->infraredNote->isHidden());
  QVERIFY2(t->infraredNote->text().contains(u"K1"_s), qPrintable(t->infraredNote->text()));
  t->sendButton->click();
  QVERIFY(waitForTry(*t));
  QCOMPARE(t->reports().back().result, TryResult::Ok);
  // The infrared type changes what the window says, while the bytes sent stay those of the key.
  QCOMPARE(fake->written(), bytes("PWR ON\r"));
}

QTEST_MAIN(TryWindowTest)
#include "tst_try_window.moc"
