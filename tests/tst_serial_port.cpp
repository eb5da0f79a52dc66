// The serial port layer and the device link over a real pseudo-terminal.
#include <QElapsedTimer>
#include <QTest>

#include "link/device_protocol.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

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

}  // namespace

// Most tests open a QtSerialPort on the device path of a PtyPair and play the device from the
// pair's other end with send() and receive(). Each test builds its own objects, so no state passes
// from one to the next.
class SerialPortTest : public QObject {
  Q_OBJECT
 private slots:
  void readWithNothingWaitsTheTimeout();
  void readTakesWhatIsWaitingAfterTheTimeout();
  void readReturnsAtOnceWhenAllIsThere();
  void readCountsBytesLeftInTheDriver();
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

void SerialPortTest::readWithNothingWaitsTheTimeout() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  // 0xAA marks the cell: a read that times out must leave the caller's buffer as it was, so the
  // mark has to survive.
  std::array<std::uint8_t, 1> cell{0xAA};
  QElapsedTimer timer;
  timer.start();
  port.ReadPort(cell);
  const qint64 elapsed = timer.elapsed();
  QVERIFY2(elapsed >= kReadTimeoutMs, qPrintable(QString::number(elapsed)));
  // The upper bound is loose enough for a busy machine and still catches a read that hangs.
  QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
  QCOMPARE(cell[0], std::uint8_t(0xAA));
}

void SerialPortTest::readTakesWhatIsWaitingAfterTheTimeout() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  const auto sent = sequence(100);
  pty.send(sent);
  settle();
  // The 0xCD filling shows where the read stopped writing: bytes 0 to 99 must be the sent ones,
  // and everything from 100 on must still be 0xCD.
  std::vector<std::uint8_t> buffer(kImageSize, 0xCD);
  QElapsedTimer timer;
  timer.start();
  port.ReadPort(buffer);
  const qint64 elapsed = timer.elapsed();
  // The request for a whole image cannot be met by 100 bytes, so the read has to wait out its
  // timeout before it hands over the part that came.
  QVERIFY2(elapsed >= kReadTimeoutMs && elapsed < 1000, qPrintable(QString::number(elapsed)));
  QVERIFY(std::equal(sent.begin(), sent.end(), buffer.begin()));
  QVERIFY(std::all_of(buffer.begin() + 100, buffer.end(), [](std::uint8_t b) { return b == 0xCD; }));
}

void SerialPortTest::readReturnsAtOnceWhenAllIsThere() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  const auto sent = sequence(kImageSize, 3);
  pty.send(sent);
  settle();
  std::vector<std::uint8_t> buffer(kImageSize, 0);
  QElapsedTimer timer;
  timer.start();
  port.ReadPort(buffer);
  // With the full count already buffered there is nothing to wait for. Reaching the timeout here
  // would mean the read sleeps first and looks afterwards.
  QVERIFY2(timer.elapsed() < kReadTimeoutMs, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(buffer, sent);
}

void SerialPortTest::readCountsBytesLeftInTheDriver() {
  test::PtyPair pty;
  QtSerialPort port;
  QVERIFY(port.open(pty.devicePath()));
  // No event loop runs between the send and the read: the bytes are still in
  // the terminal's queue, not in Qt's buffer.
  const auto sent = sequence(10, 5);
  pty.send(sent);
  std::vector<std::uint8_t> buffer(10, 0);
  // The read has to fetch from the driver itself; one that looked only at Qt's buffer would leave
  // these ten cells at 0.
  port.ReadPort(buffer);
  QCOMPARE(buffer, sent);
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
