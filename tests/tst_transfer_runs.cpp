// The programming, verification and read runs, tick by tick over the
// in-memory port and a simulated device.
#include <QTest>

#include <memory>
#include <optional>
#include <set>

#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "link/port_run.h"
#include "sim_device.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

const QString kNoResponseBox =
    u"裝置沒有回應! 請確認:\n \n 1 . 通訊埠設定是否正確 \n 2 . RS232連結線接好沒 \n 3 . 電源是否有給電"_s;

// A window whose port leads to a simulated device.
struct RunFixture {
  test::WindowFixture fx;
  sim::DeviceModel device;
  TForm1* w = nullptr;

  // Replies the device sends late (after the 40 ms read that waited for them).
  std::vector<std::uint8_t> late;

  explicit RunFixture(sim::Faults faults = {}) : device(faults) {
    fx.port.setDevice([this](std::uint8_t byte) {
      const auto reply = device.receive(byte);
      if (!reply) return std::vector<std::uint8_t>{};
      if (reply->delayMs > 40) {
        late.insert(late.end(), reply->bytes.begin(), reply->bytes.end());
        return std::vector<std::uint8_t>{};
      }
      return reply->bytes;
    });
    w = &fx.open();
  }

  void showImage(const FlashImage& image) {
    w->flashImage = image;
    w->refreshFromImage();
  }
  std::size_t sent() const { return fx.port.written().size(); }
};

// An image that a collect leaves as it is (what the window shows).
FlashImage settledImage(std::uint8_t seed) {
  FlashImage image = test::patternImage(seed);
  for (int offset : kSharedOffsets) image[offset] = 0;
  image[kBaudReloadOffset] = 232;
  image[kSconOffset] = kScon8Bit;
  image[kModeFlagsOffset] = FlagNineKeys | 0xC0;
  for (int block = 0; block < kKeyCount; ++block) image.at(block, kRelayLinkOffset) = std::uint8_t(block % kRelayCount);
  image.copySharedToKeyBlocks();
  return image;
}

void runWritePhase(TForm1& w, int ticks) {
  for (int i = 0; i < ticks; ++i) w.Timer1Timer();
}

// The 128 ticks of the read-back that ends a programming run.
void runVerification(TForm1& w) {
  for (int tick = 0; tick < 128; ++tick) w.Timer2Timer();
}

// A command line's run over the in-memory port, its ticks given by the test.
struct PacedRun final : RunPacer {
  std::set<RunTimer> running;
  // What the device does while the run pauses after the handshake.
  std::function<void()> onPause;
  FakeSerialPort* port = nullptr;
  std::optional<PortRunReport> report;
  std::unique_ptr<PortRun> run;

  explicit PacedRun(FakeSerialPort::Device device) {
    PortRunRequest request;
    request.port = u"COM1"_s;
    request.devicePath = u"/nonexistent/tty-of-the-test"_s;
    request.image = test::patternImage(3);
    run = std::make_unique<PortRun>(request, [this, device] {
      auto made = std::make_unique<FakeSerialPort>();
      made->setDevice(device);
      port = made.get();
      return made;
    });
    run->setPacer(this);
    QObject::connect(run.get(), &PortRun::finished, [this](const PortRunReport& r) { report = r; });
  }
  void start(RunTimer timer) override { running.insert(timer); }
  void stop(RunTimer timer) override { running.erase(timer); }
  void rearm(RunTimer) override {}
  void pause(int) override {
    if (onPause) onPause();
  }
  // Ticks whichever timer runs until the run ends or `ticks` have passed.
  void tickOn(int ticks = 1000) {
    for (int i = 0; i < ticks && !report && !running.empty(); ++i) run->tick(*running.begin());
  }
};

}  // namespace

class TransferRunsTest : public QObject {
  Q_OBJECT
 private slots:
  void successfulProgrammingRun();
  void noDeviceAtStart();
  void deviceStopsAcknowledging_data();
  void deviceStopsAcknowledging();
  void acknowledgementJudgedByTheNextTick_data();
  void acknowledgementJudgedByTheNextTick();
  void changedByteFailsVerification();
  void shortAnswerFailsVerification_data();
  void shortAnswerFailsVerification();
  void lateClosingReplyDoesNotShiftReadBack();
  void editsDuringRunDoNotReachTheDevice();
  void badCountStopsTheRunBeforeItBegins();
  void writeTickCountsFromTheFrameSent();
  void startCommandsWhileRunningDoNothing();
  void portDisappearsDuringRun();
  void readRun();
  void shortReadKeepsImageAndWindow_data();
  void shortReadKeepsImageAndWindow();
  void readNoDevice();
  void leftoverTickCountDoesNotShiftRead();
};

void TransferRunsTest::successfulProgrammingRun() {
  RunFixture f;
  TForm1& w = *f.w;
  f.showImage(settledImage(4));
  w.CellEdits[3]->setText(u"9C"_s);  // typed, not yet stored: collected at the start
  w.Button3->click();
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset + 3), std::uint8_t(0x9C));
  QCOMPARE(w.Label17->text(), u"燒錄中..."_s);
  QVERIFY(w.Timer1->isActive());
  QVERIFY(!w.Button3->isEnabled() && !w.Button1->isEnabled());
  QVERIFY(!w.Open1->isEnabled() && !w.BitBtn1->isEnabled());
  QCOMPARE(w.ProgressBar1->value(), 0);
  QCOMPARE(w.Label19->text(), u"0"_s);
  QCOMPARE(f.sent(), std::size_t(kFrameLength));

  for (int k = 1; k <= kFrameCount; ++k) {
    w.Timer1Timer();
    if (k < kFrameCount) {
      QCOMPARE(w.ProgressBar1->value(), k);
      QCOMPARE(w.Label19->text(), QString::number(16 * k));
      QCOMPARE(w.runs().WritePos, 16 * k);
    }
  }
  QVERIFY(!w.Timer1->isActive());
  QVERIFY(w.Timer2->isActive());
  QCOMPARE(w.ProgressBar1->value(), 0);
  QCOMPARE(w.Label19->text(), u"2048"_s);
  QCOMPARE(w.runs().TransferTicks, 0);
  QCOMPARE(f.device.flash(), w.flashImage);

  for (int tick = 1; tick <= 128; ++tick) {
    const std::size_t before = f.sent();
    w.Timer2Timer();
    QCOMPARE(f.sent() - before, std::size_t(tick == 20 ? kFrameLength : 0));
    if (tick < 128) {
      QCOMPARE(w.Label17->text(), u"檢驗內容中 ..."_s);
      QCOMPARE(w.Label19->text(), QString::number(16 * tick));
      QVERIFY(!w.Button3->isEnabled());
    }
  }
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);
  QCOMPARE(w.ProgressBar1->value(), 128);
  QCOMPARE(w.Label19->text(), u"2048"_s);
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.Open1->isEnabled());
  QVERIFY(!w.Timer1->isActive() && !w.Timer2->isActive());
  QCOMPARE(w.runs().TransferTicks, 0);
  QCOMPARE(f.sent(), std::size_t(2227));
  QVERIFY(f.fx.prompter.warnings.isEmpty());
}

void TransferRunsTest::noDeviceAtStart() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.CellEdits[0]->setText(u"55"_s);
  const FlashImage before = w.flashImage;
  w.Programming1->trigger();
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(fx.prompter.warnings, QStringList{kNoResponseBox});
  QVERIFY(!w.Timer1->isActive() && !w.Timer2->isActive() && !w.Timer3->isActive());
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled());
  QCOMPARE(w.flashImage, before);  // nothing was collected
  QCOMPARE(fx.port.written(), std::vector<std::uint8_t>(kFrameLength, kSyncLetter));
}

void TransferRunsTest::deviceStopsAcknowledging_data() {
  QTest::addColumn<int>("frame");
  QTest::newRow("at frame 1") << 1;
  QTest::newRow("at frame 50") << 50;
  QTest::newRow("at frame 128") << 128;
}

void TransferRunsTest::deviceStopsAcknowledging() {
  QFETCH(int, frame);
  sim::Faults faults;
  faults.stopAckAtFrame = frame;
  RunFixture f(faults);
  TForm1& w = *f.w;
  w.Label19->setText(u"2048"_s);  // left by an earlier run
  w.Button3->click();
  runWritePhase(w, frame);
  // Silence within the read window is judged by the next tick, before
  // anything more goes out.
  QCOMPARE(w.Label17->text(), u"燒錄中..."_s);
  QVERIFY(f.fx.prompter.warnings.isEmpty());
  w.Timer1Timer();
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(w.ProgressBar1->value(), frame - 1);
  QCOMPARE(w.Label19->text(), frame == 1 ? u"2048"_s : QString::number(16 * (frame - 1)));
  QCOMPARE(w.runs().WritePos, 16 * frame);
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.Open1->isEnabled());
  QVERIFY(!w.Timer1->isActive() && !w.Timer2->isActive());
  QCOMPARE(f.fx.prompter.warnings, QStringList{kNoResponseBox});
  // Nothing is sent twice and nothing more goes out.
  QCOMPARE(f.sent(), std::size_t(kFrameLength * (1 + frame)));
}

void TransferRunsTest::acknowledgementJudgedByTheNextTick_data() {
  QTest::addColumn<int>("frame");       // the write frame whose reply is odd; 0: the handshake
  QTest::addColumn<int>("inWindow");    // the byte sent within the read window; -1: none
  QTest::addColumn<int>("afterWindow"); // the byte that has come by the next tick (or the pause's end); -1: none
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("lateAcks");
  QTest::addColumn<int>("bytesSent");

  const int whole = 17 * (1 + 128 + 1 + 1);
  const QString ok = u"ok"_s;
  const QString none = u"no-response"_s;
  QTest::newRow("frame 5 acknowledged after its window") << 5 << -1 << 0x4B << ok << QString() << 1 << whole;
  QTest::newRow("frame 128 acknowledged after its window") << 128 << -1 << 0x4B << ok << QString() << 1 << whole;
  QTest::newRow("frame 5 silent by the next tick")
      << 5 << -1 << -1 << none << u"the device did not acknowledge write frame 5 of 128"_s << 0 << 17 * 6;
  QTest::newRow("frame 128 silent by the next tick")
      << 128 << -1 << -1 << none << u"the device did not acknowledge write frame 128 of 128"_s << 0 << 17 * 129;
  QTest::newRow("frame 5 answered 41")
      << 5 << 0x41 << -1 << none << u"the device answered write frame 5 of 128 with 41, not 4B"_s << 0 << 17 * 6;
  QTest::newRow("frame 5 answered 00 after its window")
      << 5 << -1 << 0x00 << none << u"the device answered write frame 5 of 128 with 00, not 4B"_s << 0 << 17 * 6;
  QTest::newRow("handshake acknowledged during the pause") << 0 << -1 << 0x4B << ok << QString() << 1 << whole;
  QTest::newRow("handshake silent") << 0 << -1 << -1 << none << u"the device did not answer the handshake"_s << 0
                                    << 17;
  QTest::newRow("handshake answered 41")
      << 0 << 0x41 << -1 << none << u"the device answered the handshake with 41, not 4B"_s << 0 << 17;
}

void TransferRunsTest::acknowledgementJudgedByTheNextTick() {
  QFETCH(int, frame);
  QFETCH(int, inWindow);
  QFETCH(int, afterWindow);
  QFETCH(QString, result);
  QFETCH(QString, message);
  QFETCH(int, lateAcks);
  QFETCH(int, bytesSent);

  auto device = std::make_shared<sim::DeviceModel>();
  auto frames = std::make_shared<int>(-1);  // the handshake is frame 0
  std::vector<std::uint8_t> held;
  auto heldPtr = &held;
  PacedRun paced([device, frames, frame, inWindow, afterWindow, heldPtr](std::uint8_t byte) {
    const auto reply = device->receive(byte);
    if (!reply) return std::vector<std::uint8_t>{};
    if (reply->bytes.size() == 1 && ++*frames == frame) {
      if (afterWindow >= 0) heldPtr->push_back(std::uint8_t(afterWindow));
      return inWindow >= 0 ? std::vector<std::uint8_t>{std::uint8_t(inWindow)} : std::vector<std::uint8_t>{};
    }
    return reply->bytes;
  });
  if (frame == 0) paced.onPause = [&] {
    paced.port->inject(held);
    held.clear();
  };
  paced.run->start();
  while (!paced.report && !paced.running.empty()) {
    if (!held.empty() && frame > 0) {
      // Came after the read window, before the next tick.
      if (*frames >= frame) {
        paced.port->inject(held);
        held.clear();
      }
    }
    paced.tickOn(1);
  }
  QVERIFY(paced.report);
  QCOMPARE(resultName(paced.report->result), result);
  QCOMPARE(paced.report->message, message);
  QCOMPARE(paced.report->lateAcks, lateAcks);
  QCOMPARE(int(paced.port->written().size()), bytesSent);
}

void TransferRunsTest::changedByteFailsVerification() {
  sim::Faults faults;
  faults.corruptOffset = 1500;
  RunFixture f(faults);
  TForm1& w = *f.w;
  w.Button3->click();
  runWritePhase(w, kFrameCount);
  runVerification(w);
  QCOMPARE(w.Label17->text(), u"檢驗內容失敗 !"_s);
  // The detail is one hover away, in the window's words.
  QVERIFY2(w.Label17->toolTip().contains(u"1 個 byte 不同"_s) &&
               w.Label17->toolTip().contains(u"位址 1500（block 11 第 92 個 byte）：應為 0x%1，實為 0x%2"_s.arg(
                   ByteToHex(w.flashImage[1500]), ByteToHex(std::uint8_t(w.flashImage[1500] ^ 0xFF)))),
           qPrintable(w.Label17->toolTip()));
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled());
  QCOMPARE(f.fx.port.pendingInput(), 0u);  // purged
  w.Button1->click();  // the next run starts with a clean status
  QVERIFY(w.Label17->toolTip().isEmpty());
}

void TransferRunsTest::shortAnswerFailsVerification_data() {
  QTest::addColumn<int>("answerBytes");
  // The window's image after start-up is zero from offset 1030 on, so the
  // missing tail would compare equal if missing bytes counted as zeros.
  QTest::newRow("nothing") << 0;
  QTest::newRow("first 1100 bytes") << 1100;
  QTest::newRow("all but one") << 2047;
}

void TransferRunsTest::shortAnswerFailsVerification() {
  QFETCH(int, answerBytes);
  sim::Faults faults;
  faults.answerBytes = answerBytes;
  RunFixture f(faults);
  TForm1& w = *f.w;
  w.Button3->click();
  runWritePhase(w, kFrameCount);
  runVerification(w);
  QCOMPARE(w.Label17->text(), u"檢驗內容失敗 !"_s);
  QVERIFY2(w.Label17->toolTip().contains(u"裝置只送來 2048 個 byte 中的 %1 個 byte"_s.arg(answerBytes)), qPrintable(w.Label17->toolTip()));
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled());
  QVERIFY(f.fx.prompter.warnings.isEmpty());
}

void TransferRunsTest::lateClosingReplyDoesNotShiftReadBack() {
  sim::Faults faults;
  faults.closingDelayMs = 100;
  RunFixture f(faults);
  TForm1& w = *f.w;
  w.Button3->click();
  runWritePhase(w, kFrameCount);
  QCOMPARE(f.late.size(), std::size_t(1));
  f.fx.port.inject(f.late);  // arrives during the read-back's first ticks
  runVerification(w);
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);
  QVERIFY(w.Label17->toolTip().isEmpty());
}

void TransferRunsTest::editsDuringRunDoNotReachTheDevice() {
  RunFixture f;
  TForm1& w = *f.w;
  f.showImage(settledImage(5));
  w.Button3->click();
  const FlashImage programmed = w.flashImage;
  runWritePhase(w, 10);

  // Mid-run: a cell typed and stored by a key switch, the 12-key box (which
  // writes block 0 at once), and a save (which collects everything).
  w.CellEdits[0]->setText(u"AA"_s);
  w.SpeedButtons[1]->click();
  w.CellEdits[1]->setText(u"BB"_s);
  w.CheckBox3->setChecked(true);
  f.fx.prompter.fileAnswers.push_back(f.fx.path(u"during.232"_s));
  w.Saveas1->trigger();
  runWritePhase(w, kFrameCount - 10);
  w.SpeedButtons[3]->click();
  runVerification(w);

  QCOMPARE(f.device.flash(), programmed);
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);
  // The window kept every edit.
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset), std::uint8_t(0xAA));
  QCOMPARE(w.flashImage.at(1, kKeyDataOffset + 1), std::uint8_t(0xBB));
  QVERIFY(!w.flashImage.flag(FlagNineKeys));
  QCOMPARE(test::readAll(f.fx.path(u"during.232"_s)).at(kKeyDataOffset), char(0xAA));
}

void TransferRunsTest::writeTickCountsFromTheFrameSent() {
  RunFixture f;
  TForm1& w = *f.w;
  w.Button3->click();
  QVERIFY(w.Timer1->isActive());
  // The tick came, but the frame goes out 150 ms late (a busy PC): the next
  // frame must still be a whole tick after this one.
  QTest::qSleep(150);
  w.Timer1Timer();
  QVERIFY(w.Timer1->isActive());
  // A whole 200 ms tick, less the little the tick itself took.
  QVERIFY2(w.Timer1->remainingTime() > 190, qPrintable(QString::number(w.Timer1->remainingTime())));
}

void TransferRunsTest::badCountStopsTheRunBeforeItBegins() {
  RunFixture f;
  TForm1& w = *f.w;
  w.Edit1->setText(u"abc"_s);
  w.Button3->click();
  QCOMPARE(f.fx.prompter.errors, QStringList{u"'abc' is not a valid integer value."_s});
  QVERIFY(!w.Timer1->isActive());
  QVERIFY(w.Button3->isEnabled() && w.Open1->isEnabled());
  QCOMPARE(f.sent(), std::size_t(0));  // checked before the handshake
}

void TransferRunsTest::startCommandsWhileRunningDoNothing() {
  RunFixture f;
  TForm1& w = *f.w;
  w.Button3->click();
  runWritePhase(w, 10);
  const std::size_t sent = f.sent();
  w.Programming1->trigger();
  w.Read1->trigger();
  QCOMPARE(f.sent(), sent);
  QVERIFY(w.Timer1->isActive() && !w.Timer3->isActive());
  QCOMPARE(w.runs().WritePos, 160);
  runWritePhase(w, kFrameCount - 10);
  w.Read1->trigger();
  QCOMPARE(f.sent(), sent + std::size_t(kFrameLength * (kFrameCount - 10 + 1)));
  QVERIFY(w.Timer2->isActive() && !w.Timer3->isActive());
}

void TransferRunsTest::portDisappearsDuringRun() {
  RunFixture f;
  TForm1& w = *f.w;
  w.Button3->click();
  runWritePhase(w, 10);
  f.fx.port.unplug();
  w.Timer1Timer();
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(f.fx.prompter.warnings.size(), 1);
  QVERIFY(!w.Timer1->isActive());
  w.Button3->click();  // still gone
  QCOMPARE(f.fx.prompter.warnings.size(), 2);

  emit w.ComboBox1->activated(w.ComboBox1->currentIndex());  // plugged back in and picked again
  w.Button3->click();
  runWritePhase(w, kFrameCount);
  runVerification(w);
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);
}

void TransferRunsTest::readRun() {
  RunFixture f;
  TForm1& w = *f.w;
  FlashImage flash = test::patternImage(8);
  flash[0] = 2;
  flash[kModeFlagsOffset] = FlagTwoStopBits | FlagAscii;
  f.device.flash() = flash;
  w.SpeedButtons[2]->click();
  w.CellEdits[0]->setText(u"EE"_s);  // overwritten by what is read
  f.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);  // once the user has said so

  w.Read1->trigger();
  QCOMPARE(w.Label17->text(), u"讀取中..."_s);
  QVERIFY(w.Timer3->isActive());
  QVERIFY(!w.Button3->isEnabled() && !w.Button1->isEnabled() && !w.Open1->isEnabled());
  for (int tick = 1; tick <= 128; ++tick) {
    const std::size_t before = f.sent();
    w.Timer3Timer();
    QCOMPARE(f.sent() - before, std::size_t(tick == 20 ? kFrameLength : 0));
    if (tick < 128) {
      QCOMPARE(w.Label17->text(), u"讀取中..."_s);
      QCOMPARE(w.Label19->text(), QString::number(16 * tick));
    }
  }
  QCOMPARE(w.flashImage, flash);
  QCOMPARE(w.Label17->text(), u"讀取完畢..."_s);
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.Open1->isEnabled());
  QVERIFY(!w.Timer3->isActive());
  QCOMPARE(w.runs().TransferTicks, 0);
  QCOMPARE(f.sent(), std::size_t(34));
  QCOMPARE(w.windowTitle(), u"Tavrel ZELBRIX[*]"_s);
  QVERIFY(w.ImagePath.isEmpty());
  // The window shows the new image: settings and the shown key (K3).
  QVERIFY(w.CheckBox1->isChecked());
  QCOMPARE(w.ComboBox4->currentText(), u"ODD"_s);
  QCOMPARE(w.CellEdits[0]->text(), u"Y"_s);  // the pattern's byte 272, 0x59
}

void TransferRunsTest::shortReadKeepsImageAndWindow_data() {
  QTest::addColumn<int>("answerBytes");
  QTest::newRow("nothing") << 0;
  QTest::newRow("first 1000 bytes") << 1000;
  QTest::newRow("all but one") << 2047;
}

void TransferRunsTest::shortReadKeepsImageAndWindow() {
  QFETCH(int, answerBytes);
  sim::Faults faults;
  faults.answerBytes = answerBytes;
  RunFixture f(faults);
  TForm1& w = *f.w;
  f.device.flash() = test::patternImage(3);
  f.showImage(settledImage(9));
  w.CellEdits[0]->setText(u"EE"_s);  // typed, not stored: must survive
  const FlashImage before = w.flashImage;

  w.Button1->click();
  for (int tick = 0; tick < 128; ++tick) w.Timer3Timer();
  QCOMPARE(w.flashImage, before);
  QCOMPARE(w.CellEdits[0]->text(), u"EE"_s);
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(f.fx.prompter.warnings, QStringList{kNoResponseBox});
  QVERIFY(w.Button3->isEnabled() && w.Button1->isEnabled() && w.Open1->isEnabled());
  QVERIFY(!w.Timer1->isActive() && !w.Timer2->isActive() && !w.Timer3->isActive());
  QCOMPARE(w.runs().TransferTicks, 0);
  QVERIFY(!w.runs().active());
}

void TransferRunsTest::readNoDevice() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.CellEdits[0]->setText(u"77"_s);
  const FlashImage before = w.flashImage;
  fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  w.Button1->click();
  QCOMPARE(w.Label17->text(), u"裝置無回應"_s);
  QCOMPARE(fx.prompter.warnings, QStringList{kNoResponseBox});
  QCOMPARE(w.flashImage, before);
  QCOMPARE(w.CellEdits[0]->text(), u"77"_s);
  QVERIFY(!w.Timer3->isActive());
}

void TransferRunsTest::leftoverTickCountDoesNotShiftRead() {
  RunFixture f;
  TForm1& w = *f.w;
  w.runs().TransferTicks = 57;
  w.Button1->click();
  for (int tick = 1; tick <= 19; ++tick) w.Timer3Timer();
  QCOMPARE(f.sent(), std::size_t(kFrameLength));
  w.Timer3Timer();
  QCOMPARE(f.sent(), std::size_t(2 * kFrameLength));
  for (int tick = 21; tick < 128; ++tick) w.Timer3Timer();
  QVERIFY(w.Timer3->isActive());
  w.Timer3Timer();
  QVERIFY(!w.Timer3->isActive());
  QCOMPARE(w.Label17->text(), u"讀取完畢..."_s);
}

QTEST_MAIN(TransferRunsTest)
#include "tst_transfer_runs.moc"
