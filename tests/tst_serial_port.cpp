// The serial port layer and the device link over a real pseudo-terminal.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "link/device_protocol.h"
#include "link/port_run.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

using Clock = std::chrono::steady_clock;

// Byte i is i * 7 + seed, cut to eight bits, so sequence(3) is 1, 8, 15. Because 7 is odd, the
// values repeat only after 256 bytes, and a dropped, doubled or shifted byte shows up when buffers
// are compared.
std::vector<std::uint8_t> sequence(int count, int seed = 1) {
  std::vector<std::uint8_t> bytes(std::size_t(count), 0);
  for (int i = 0; i < count; ++i) bytes[std::size_t(i)] = std::uint8_t(i * 7 + seed);
  return bytes;
}

// Lets the port's notifier move what has arrived into Qt's own buffer, as the
// window's event loop does between ticks.
void settle() { QTest::qWait(20); }

// The device end of a terminal played by a thread of its own: each 17-byte
// frame that comes is answered with the acknowledgement after the delay the
// script gives that frame (counted from 0, the handshake), or not at all.
class AckingDevice {
 public:
  AckingDevice(test::PtyPair& pty, std::map<int, int> delaysMs)
      : fd_(pty.deviceEnd()), delays_(std::move(delaysMs)), thread_([this] { play(); }) {}
  ~AckingDevice() {
    stop_ = true;
    thread_.join();
  }
  int frames() const { return frames_; }

 private:
  void play() {
    int bytes = 0;
    std::multimap<Clock::time_point, int> due;
    while (!stop_) {
      const auto wait = due.empty() ? std::chrono::milliseconds(20)
                                    : std::chrono::duration_cast<std::chrono::milliseconds>(due.begin()->first - Clock::now());
      pollfd pfd{fd_, POLLIN, 0};
      ::poll(&pfd, 1, int(std::max<std::int64_t>(0, wait.count())));
      std::uint8_t buffer[256];
      for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
          if (++bytes % kFrameLength != 0) continue;
          const int frame = frames_++;
          if (const auto it = delays_.find(frame); it != delays_.end())
            due.emplace(Clock::now() + std::chrono::milliseconds(it->second), frame);
        }
      }
      while (!due.empty() && due.begin()->first <= Clock::now()) {
        const std::uint8_t ack = AckByte;
        if (::write(fd_, &ack, 1) != 1) qWarning("the device end could not answer");
        due.erase(due.begin());
      }
    }
  }

  int fd_;
  std::map<int, int> delays_;
  std::atomic<bool> stop_{false};
  std::atomic<int> frames_{0};
  std::thread thread_;
};

}  // namespace

class SerialPortTest : public QObject {
  Q_OBJECT
 private slots:
  void readTiming_data();
  void readTiming();
  void replyWithinTheReadWindow_data();
  void replyWithinTheReadWindow();
  void acknowledgementTiming_data();
  void acknowledgementTiming();
  void purgeDiscardsReceivedBytes();
  void staleBytesAreDroppedOnOpen();
  void secondOpenOfHeldPortFails_data();
  void secondOpenOfHeldPortFails();
  void operationsOnFailedPortReturnAtOnce();
  void writeFrameGoesOutUnchanged();
  void handshakeIgnoresBytesFromBefore();
  void reopenAfterClose();
  void vanishedDeviceClosesPortWhileIdle();
  void idleFloodStaysBounded();
};

void SerialPortTest::readTiming_data() {
  QTest::addColumn<int>("waiting");   // bytes the device has sent before the read
  QTest::addColumn<bool>("settled");  // the event loop has taken them from the terminal
  QTest::addColumn<int>("asked");
  QTest::addColumn<int>("leastMs");   // how long the read may take
  QTest::addColumn<int>("mostMs");
  // The read window is 40 ms; a read with bytes missing lasts it out.
  QTest::newRow("nothing there: the whole window") << 0 << true << 1 << 40 << 60;
  QTest::newRow("part of an answer: the whole window") << 100 << true << 2048 << 40 << 60;
  QTest::newRow("a whole answer: at once") << 2048 << true << 2048 << 0 << 39;
  // No event loop between the send and the read: the bytes are still in the
  // terminal's queue, not in Qt's buffer, and count all the same.
  QTest::newRow("bytes still in the terminal") << 10 << false << 10 << 0 << 39;
}

void SerialPortTest::readTiming() {
  QFETCH(int, waiting);
  QFETCH(bool, settled);
  QFETCH(int, asked);
  QFETCH(int, leastMs);
  QFETCH(int, mostMs);
  // The shortest of three reads: a busy machine can only make one longer.
  qint64 shortest = -1;
  for (int round = 0; round < 3; ++round) {
    test::PtyPair pty;
    QtSerialPort port;
    QVERIFY(port.open(pty.devicePath()));
    const auto sent = sequence(waiting, round + 3);
    pty.send(sent);
    if (settled) settle();
    std::vector<std::uint8_t> buffer(std::size_t(asked), 0xCD);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port.ReadPort(buffer), std::size_t(std::min(waiting, asked)));
    const qint64 took = timer.elapsed();
    QVERIFY2(took >= leastMs, qPrintable(u"%1 ms"_s.arg(took)));
    shortest = shortest < 0 ? took : std::min(shortest, took);
    // What came fills the buffer from the start; the rest is untouched.
    QVERIFY(std::equal(sent.begin(), sent.end(), buffer.begin()));
    QVERIFY(std::all_of(buffer.begin() + std::min(waiting, asked), buffer.end(), [](std::uint8_t b) { return b == 0xCD; }));
  }
  QVERIFY2(shortest <= mostMs, qPrintable(u"%1 ms at the shortest"_s.arg(shortest)));
}

void SerialPortTest::replyWithinTheReadWindow_data() {
  QTest::addColumn<int>("replyMs");  // after the read began
  QTest::addColumn<bool>("taken");
  QTest::newRow("at 25 ms: taken") << 25 << true;
  QTest::newRow("at 60 ms: after the 40 ms window") << 60 << false;
}

void SerialPortTest::replyWithinTheReadWindow() {
  QFETCH(int, replyMs);
  QFETCH(bool, taken);
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  const auto began = Clock::now();
  std::thread device([&] {
    std::this_thread::sleep_until(began + std::chrono::milliseconds(replyMs));
    const std::uint8_t ack = AckByte;
    if (::write(pty.deviceEnd(), &ack, 1) != 1) qWarning("the device end could not answer");
  });
  std::array<std::uint8_t, 1> cell{0};
  const std::size_t got = port.ReadPort(cell);
  device.join();
  QCOMPARE(got, std::size_t(taken ? 1 : 0));
  QCOMPARE(cell[0], taken ? AckByte : std::uint8_t(0));
  // A reply after the window is not lost: the next read has it.
  if (!taken) {
    QCOMPARE(port.ReadPort(cell), std::size_t(1));
    QCOMPARE(cell[0], AckByte);
  }
}

void SerialPortTest::acknowledgementTiming_data() {
  QTest::addColumn<int>("frame");    // whose acknowledgement comes late; 0: the handshake
  QTest::addColumn<int>("replyMs");  // after the frame
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("lateAcks");
  QTest::addColumn<int>("slowestAtLeast");  // ms: the slowest acknowledgement taken came no sooner than sent
  QTest::addColumn<int>("framesSeen");      // by the device: the handshake and write frames
  // The device acknowledges the handshake and write frame 1 as the row says,
  // and never write frame 2: how far the run gets shows what it took.
  const QString silentAt2 = u"the device did not acknowledge write frame 2 of 128"_s;
  const QString none = u"no-response"_s;
  QTest::newRow("handshake at 25 ms: in its window") << 0 << 25 << none << silentAt2 << 0 << 25 << 3;
  QTest::newRow("handshake at 60 ms: by the pause's end") << 0 << 60 << none << silentAt2 << 1 << 60 << 3;
  QTest::newRow("handshake at 250 ms: unanswered") << 0 << 250 << none << u"the device did not answer the handshake"_s
                                                   << 0 << 0 << 1;
  QTest::newRow("write frame 1 at 25 ms: in its window") << 1 << 25 << none << silentAt2 << 0 << 25 << 3;
  QTest::newRow("write frame 1 at 60 ms: by the next tick") << 1 << 60 << none << silentAt2 << 1 << 60 << 3;
  QTest::newRow("write frame 1 at 300 ms: after the next tick's window")
      << 1 << 300 << none << u"the device did not acknowledge write frame 1 of 128"_s << 0 << 0 << 2;
}

void SerialPortTest::acknowledgementTiming() {
  QFETCH(int, frame);
  QFETCH(int, replyMs);
  QFETCH(QString, result);
  QFETCH(QString, message);
  QFETCH(int, lateAcks);
  QFETCH(int, slowestAtLeast);
  QFETCH(int, framesSeen);
  test::PtyPair pty;
  std::map<int, int> delays{{0, 1}, {1, 1}};
  delays[frame] = replyMs;
  AckingDevice device(pty, delays);
  PortRunRequest request;
  request.port = pty.devicePath();
  request.devicePath = pty.devicePath();
  request.image = test::patternImage(6);
  PortRun run(request, [] { return std::make_unique<QtSerialPort>(); });
  QSignalSpy finished(&run, &PortRun::finished);
  run.start();
  QVERIFY(finished.count() == 1 || finished.wait(5000));
  const auto report = finished.first().first().value<PortRunReport>();
  QCOMPARE(resultName(report.result), result);
  QCOMPARE(report.message, message);
  QCOMPARE(report.lateAcks, lateAcks);
  QVERIFY2(report.slowestAckMs >= slowestAtLeast, qPrintable(QString::number(report.slowestAckMs)));
  QTest::qWait(300);  // nothing more goes out
  QCOMPARE(device.frames(), framesSeen);
}

void SerialPortTest::purgeDiscardsReceivedBytes() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  pty.send(sequence(50));
  settle();  // some in Qt's buffer...
  pty.send(sequence(30, 9));  // ...and some still in the driver's queue
  port.PurgePortInput();
  std::array<std::uint8_t, 1> cell{0};
  port.ReadPort(cell);
  // None of the 80 bytes sent is 0, so any byte that outlived the purge, from either place, would
  // change the cell.
  QCOMPARE(cell[0], std::uint8_t(0));
  // The purge must drop only what came before it: a byte sent afterwards is still delivered.
  pty.send(std::vector<std::uint8_t>{0x42});
  port.ReadPort(cell);
  QCOMPARE(cell[0], std::uint8_t(0x42));
}

void SerialPortTest::staleBytesAreDroppedOnOpen() {
  test::PtyPair pty;
  // Sent before the port exists, so these bytes wait in the terminal's queue. None of the 20 is 0,
  // so one that survived open() would show in the cell below.
  pty.send(sequence(20));
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  std::array<std::uint8_t, 1> cell{0};
  port.ReadPort(cell);
  QCOMPARE(cell[0], std::uint8_t(0));
}

void SerialPortTest::secondOpenOfHeldPortFails_data() {
  QTest::addColumn<bool>("firstThroughLink");
  QTest::addColumn<bool>("secondThroughLink");
  QTest::newRow("same path") << false << false;
  QTest::newRow("path, then a link to it") << false << true;
  QTest::newRow("link, then the path") << true << false;
}

void SerialPortTest::secondOpenOfHeldPortFails() {
  QFETCH(bool, firstThroughLink);
  QFETCH(bool, secondThroughLink);
  test::PtyPair pty;
  QTemporaryDir dir;
  const QString link = dir.filePath(u"usb-Vendor-if00"_s);
  // The link gives one device two names. The hold has to belong to the device, since comparing
  // path strings would let the second name through.
  QVERIFY(QFile::link(pty.devicePath(), link));
  QtSerialPort first;
  QtSerialPort second;
  QVERIFY(first.open(firstThroughLink ? link : pty.devicePath()));
  const QString secondPath = secondThroughLink ? link : pty.devicePath();
  QVERIFY(!second.open(secondPath));
  QVERIFY(!second.isOpen());
  QVERIFY2(second.failureReason().contains(u"busy"_s), qPrintable(second.failureReason()));
  first.ClosePort();
  // The same path opens once the first port lets go, so the refusal came from the hold, and a
  // failed open leaves the object usable.
  QVERIFY(second.open(secondPath));
}

void SerialPortTest::operationsOnFailedPortReturnAtOnce() {
  QtSerialPort port;
  QVERIFY(!port.open(u"/dev/zelbrix-no-such-device"_s));
  QVERIFY2(port.failureReason().contains(u"no such device"_s), qPrintable(port.failureReason()));
  std::vector<std::uint8_t> buffer(kImageSize, 0x11);
  QElapsedTimer timer;
  // One clock runs over the whole chain of calls, so together they have 10 ms: on a port that is
  // not open, neither the read nor the handshake may wait for a reply.
  timer.start();
  port.PurgePortInput();
  for (int i = 0; i < 17; ++i) port.WritePortByte(0x53);
  port.ReadPort(buffer);
  QVERIFY(!Handshake(port));
  port.ClosePort();
  QVERIFY2(timer.elapsed() < 10, qPrintable(QString::number(timer.elapsed())));
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0x11; }));
}

void SerialPortTest::writeFrameGoesOutUnchanged() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  FlashImage image;
  // Among these are control codes such as 0x0D, 0x0A, 0x11 and 0x13, which a terminal that is not
  // in raw mode may translate, swallow or act on.
  const std::uint8_t data[] = {0x53, 0x57, 0x52, 0x4B, 0x00, 0xFF, 0x0D, 0x0A,
                               0x11, 0x13, 0x03, 0x1A, 0x7F, 0x80, 0x4B, 0x53};
  // Offset 32 is the start of the third 16-byte frame, so a WriteFrame that ignored its offset
  // would send the wrong bytes.
  for (int i = 0; i < 16; ++i) image[32 + i] = data[i];
  SendFrame(port, kWriteLetter, WriteFrame(image, 32));
  // Filled with the write letter throughout, then overwritten from index 1, which leaves the
  // letter in front of the 16 data bytes.
  std::vector<std::uint8_t> expected(kFrameLength, kWriteLetter);
  std::copy(std::begin(data), std::end(data), expected.begin() + 1);
  QCOMPARE(pty.receive(), expected);
}

void SerialPortTest::handshakeIgnoresBytesFromBefore() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  pty.send(std::vector<std::uint8_t>{AckByte, AckByte});  // a late reply of an earlier exchange
  settle();
  // Nobody answers the sync, so success could only come from the two old acknowledgements. The
  // handshake has to discard waiting input before it listens.
  QVERIFY(!Handshake(port));
  QCOMPARE(pty.receive(), std::vector<std::uint8_t>(kFrameLength, kSyncLetter));
}

void SerialPortTest::reopenAfterClose() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  QVERIFY(port.open(pty.devicePath()));  // an open port is closed and opened again
  port.ClosePort();
  QVERIFY(!port.isOpen());
  QVERIFY(port.open(pty.devicePath()));
  port.WritePortByte(0x52);
  QCOMPARE(pty.receive(), std::vector<std::uint8_t>{0x52});
}

void SerialPortTest::vanishedDeviceClosesPortWhileIdle() {
  // Held by pointer so that a second pair can take the place of the vanished device further down.
  auto pty = std::make_unique<test::PtyPair>();
  QtSerialPort port;
  int lost = 0;
  port.setLostHandler([&] { ++lost; });
  QVERIFY(port.open(pty->devicePath()));
  pty->hangUp();
  QTRY_COMPARE(lost, 1);
  QVERIFY(!port.isOpen());
  // Left open, the port would wake the event loop without end.
  const double before = test::processCpuMs();
  QTest::qWait(1000);
  const double used = test::processCpuMs() - before;
  QVERIFY2(used < 300, qPrintable(u"%1 ms of CPU in 1 s of idling"_s.arg(used)));
  // Counted again after the idle second: the loss is reported once, not on each pass of the event
  // loop.
  QCOMPARE(lost, 1);

  std::array<std::uint8_t, 1> cell{0};
  QCOMPARE(port.ReadPort(cell), std::size_t(0));
  pty = std::make_unique<test::PtyPair>();
  // The same port object has to recover from a loss: it opens on the new pair and reads one byte
  // there.
  QVERIFY(port.open(pty->devicePath()));
  pty->send(std::vector<std::uint8_t>{AckByte});
  QCOMPARE(port.ReadPort(cell), std::size_t(1));
  QCOMPARE(cell[0], AckByte);
}

void SerialPortTest::idleFloodStaysBounded() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  // A device that chatters while nobody asks: 8 MiB with the event loop running.
  const std::vector<std::uint8_t> chunk(64 * 1024, 0x55);
  std::size_t mostPending = 0;
  for (int i = 0; i < 128; ++i) {
    pty.send(chunk);
    // Gives the port a chance to take input between sends. The peak is sampled on each pass, so a
    // backlog that grows and later shrinks is still seen.
    QCoreApplication::processEvents();
    mostPending = std::max(mostPending, port.pendingInput());
  }
  settle();
  mostPending = std::max(mostPending, port.pendingInput());
  QVERIFY2(mostPending <= kInputBound, qPrintable(QString::number(mostPending)));

  // An answer still arrives whole.
  port.PurgePortInput();
  const auto answer = sequence(kImageSize, 4);
  pty.send(answer);
  settle();
  std::vector<std::uint8_t> buffer(kImageSize, 0);
  QCOMPARE(port.ReadPort(buffer), std::size_t(kImageSize));
  QCOMPARE(buffer, answer);
}

// Creates a QCoreApplication, which supplies the event loop the port depends on without needing a
// display.
QTEST_GUILESS_MAIN(SerialPortTest)
#include "tst_serial_port.moc"
