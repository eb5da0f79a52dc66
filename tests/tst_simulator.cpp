// zelbrix-sim, spoken to over its pseudo-terminal as the editor speaks to a
// device.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "link/device_protocol.h"
#include "link/qt_serial_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// The reply to a frame as a run takes it: within its read window, or (a
// busy machine delivering it late) by the time the next frame is due.
Reply replyBy200Ms(SerialPort& port) {
  Reply reply;
  for (int window = 0; window < 5 && !reply; ++window) reply = ReadReply(port);
  return reply;
}

bool handshake(SerialPort& port) {
  WaitForQuietLine(port);
  SendFrame(port, kSyncLetter, SyncFrame);
  return replyBy200Ms(port) == AckByte;
}

// Writes the whole image frame by frame; the number of frames acknowledged.
int writeImage(SerialPort& port, const FlashImage& image) {
  int acknowledged = 0;
  for (int offset = 0; offset < kImageSize; offset += kFrameDataLength) {
    SendFrame(port, kWriteLetter, WriteFrame(image, offset));
    if (replyBy200Ms(port) != AckByte) break;
    ++acknowledged;
  }
  return acknowledged;
}

// Requests the flash and takes what has come after `waitMs`.
ImageAnswer requestImage(SerialPort& port, int waitMs) {
  SendFrame(port, kReadRequestLetter, ReadRequestFrame);
  QTest::qWait(waitMs);
  ImageAnswer answer;
  ReadImageAnswer(port, answer);
  return answer;
}

bool equals(const ImageAnswer& answer, const FlashImage& image) {
  return std::equal(answer.begin(), answer.end(), image.bytes().begin());
}

}  // namespace

class SimulatorTest : public QObject {
  Q_OBJECT
 private slots:
  void handshakeReplies_data();
  void handshakeReplies();
  void programmingAndReadBack();
  void flashIsKeptInAFile();
  void answerComesAtLinePace();
  void stopsAcknowledgingAtFrame();
  void answerFaults_data();
  void answerFaults();
  void lateClosingReplyShiftsTheAnswer();
  void runStoppedHalfWayIsForgotten();
  void runRightAfterAnInterruptedReadIsAnswered_data();
  void runRightAfterAnInterruptedReadIsAnswered();
  void linkIsRemovedOnEveryEnd_data();
  void linkIsRemovedOnEveryEnd();
  void refusesWhatItCannotDo_data();
  void refusesWhatItCannotDo();
  void answersVersionAndHelp();
};

void SimulatorTest::handshakeReplies_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::addColumn<bool>("answered");
  QTest::newRow("K") << QStringList{} << true;
  QTest::newRow("lower-case k") << QStringList{u"--reply-byte"_s, u"0x6B"_s} << false;
  QTest::newRow("zero byte") << QStringList{u"--reply-byte"_s, u"0"_s} << false;
  QTest::newRow("no reply") << QStringList{u"--silent"_s} << false;
}

void SimulatorTest::handshakeReplies() {
  QFETCH(QStringList, faults);
  QFETCH(bool, answered);
  test::SimProcess sim(faults);
  QVERIFY(sim.started());
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  QCOMPARE(handshake(port), answered);
  QTRY_VERIFY(sim.output().contains(u"S handshake"_s));
}

void SimulatorTest::programmingAndReadBack() {
  test::SimProcess sim({u"--unpaced"_s});
  QVERIFY(sim.started());
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  const FlashImage image = test::patternImage(11);
  QVERIFY(handshake(port));
  QCOMPARE(writeImage(port, image), kFrameCount);
  SendFrame(port, kSyncLetter, SyncFrame);
  QCOMPARE(replyBy200Ms(port), Reply(AckByte));  // the closing reply
  QVERIFY(equals(requestImage(port, 100), image));
  const QString log = sim.output();
  QVERIFY(log.contains(u"W frame 128 offset 2032"_s));
  QVERIFY(log.contains(u"S closing sync after 128 write frames"_s));
  QVERIFY(log.contains(u"R read request -> 2048 bytes"_s));
  QVERIFY(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d W frame 1 "_s, QRegularExpression::MultilineOption)
              .match(log)
              .hasMatch());
}

void SimulatorTest::flashIsKeptInAFile() {
  QTemporaryDir dir;
  const QString flash = dir.filePath(u"flash.bin"_s);
  const FlashImage image = test::patternImage(5);
  {
    test::SimProcess sim({u"--unpaced"_s, u"--flash"_s, flash});
    QtSerialPort port;
    QVERIFY(port.open(sim.devicePath()));
    QVERIFY(handshake(port));
    QCOMPARE(writeImage(port, image), kFrameCount);
  }
  QCOMPARE(test::readAll(flash), test::bytesOf(image));
  test::SimProcess again({u"--unpaced"_s, u"--flash"_s, flash});
  QtSerialPort port;
  QVERIFY(port.open(again.devicePath()));
  QVERIFY(handshake(port));
  QVERIFY(equals(requestImage(port, 100), image));
}

void SimulatorTest::answerComesAtLinePace() {
  test::SimProcess sim({});
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  QVERIFY(handshake(port));
  const FlashImage image = test::patternImage(1);
  QCOMPARE(writeImage(port, image), kFrameCount);
  SendFrame(port, kSyncLetter, SyncFrame);
  ReadReplyByte(port);
  QTest::qWait(200);
  port.PurgePortInput();
  const ImageAnswer partial = requestImage(port, 300);
  const int received =
      int(std::mismatch(partial.begin(), partial.end(), image.bytes().begin()).first - partial.begin());
  // 300 ms of a 19200 bit/s line carry about 576 bytes, far from all 2048.
  QVERIFY2(received > 100 && received < 1500, qPrintable(QString::number(received)));
  QTest::qWait(1200);
  ImageAnswer rest;
  ReadImageAnswer(port, rest);
  QVERIFY(std::equal(rest.begin(), rest.begin() + (kImageSize - received), image.bytes().begin() + received));
}

void SimulatorTest::stopsAcknowledgingAtFrame() {
  test::SimProcess sim({u"--unpaced"_s, u"--stop-ack-at"_s, u"3"_s});
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  QVERIFY(handshake(port));
  QCOMPARE(writeImage(port, test::patternImage()), 2);
  QTRY_VERIFY(sim.output().contains(u"W frame 3 offset 32"_s));
  QVERIFY(sim.output().contains(u"no acknowledgement"_s));
  // Every run stops at the same frame.
  QVERIFY(handshake(port));
  QCOMPARE(writeImage(port, test::patternImage()), 2);
}

void SimulatorTest::answerFaults_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::addColumn<int>("sent");         // answer bytes that match the flash
  QTest::addColumn<int>("changedAt");    // -1: none
  QTest::addColumn<int>("extra");        // bytes after the 2048
  QTest::newRow("first 1000 bytes") << QStringList{u"--answer-bytes"_s, u"1000"_s} << 1000 << -1 << 0;
  QTest::newRow("nothing") << QStringList{u"--answer-bytes"_s, u"0"_s} << 0 << -1 << 0;
  QTest::newRow("changed byte") << QStringList{u"--corrupt-offset"_s, u"700"_s} << 2048 << 700 << 0;
  QTest::newRow("extra bytes") << QStringList{u"--extra-bytes"_s, u"5"_s} << 2048 << -1 << 5;
}

void SimulatorTest::answerFaults() {
  QFETCH(QStringList, faults);
  QFETCH(int, sent);
  QFETCH(int, changedAt);
  QFETCH(int, extra);
  test::SimProcess sim(QStringList{u"--unpaced"_s} + faults);
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  const FlashImage image = test::patternImage(21);
  QVERIFY(handshake(port));
  QCOMPARE(writeImage(port, image), kFrameCount);
  const ImageAnswer answer = requestImage(port, 100);
  for (int i = 0; i < kImageSize; ++i) {
    const std::uint8_t expected = i >= sent ? 0 : (i == changedAt ? std::uint8_t(image[i] ^ 0xFF) : image[i]);
    QVERIFY2(answer[std::size_t(i)] == expected, qPrintable(u"offset %1"_s.arg(i)));
  }
  std::vector<std::uint8_t> more(8, 0);
  port.ReadPort(more);
  QCOMPARE(int(std::count(more.begin(), more.end(), 0xEE)), extra);
}

void SimulatorTest::lateClosingReplyShiftsTheAnswer() {
  test::SimProcess sim({u"--unpaced"_s, u"--closing-delay"_s, u"150"_s});
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  const FlashImage image = test::patternImage(2);
  QVERIFY(handshake(port));
  QCOMPARE(writeImage(port, image), kFrameCount);
  SendFrame(port, kSyncLetter, SyncFrame);
  QCOMPARE(ReadReplyByte(port), std::uint8_t(0));  // not within 40 ms
  const ImageAnswer answer = requestImage(port, 300);
  QCOMPARE(answer[0], AckByte);
  QVERIFY(std::equal(answer.begin() + 1, answer.end(), image.bytes().begin()));
}

void SimulatorTest::runStoppedHalfWayIsForgotten() {
  // The closing reply comes late, a handshake's reply never does: the sync
  // after a run that stopped half-way starts a new run.
  test::SimProcess sim({u"--unpaced"_s, u"--closing-delay"_s, u"150"_s});
  QtSerialPort port;
  QVERIFY(port.open(sim.devicePath()));
  const FlashImage image = test::patternImage(3);
  QVERIFY(handshake(port));
  for (int offset = 0; offset < 5 * kFrameDataLength; offset += kFrameDataLength) {
    SendFrame(port, kWriteLetter, WriteFrame(image, offset));
    QCOMPARE(replyBy200Ms(port), Reply(AckByte));
  }
  QVERIFY(handshake(port));
  SendFrame(port, kWriteLetter, WriteFrame(image, 0));
  QCOMPARE(replyBy200Ms(port), Reply(AckByte));
  QTRY_COMPARE(sim.output().count(u"W frame 1 offset 0:"_s), 2);
  QCOMPARE(sim.output().count(u"S handshake"_s), 2);
  QVERIFY(!sim.output().contains(u"closing sync"_s));
}

void SimulatorTest::runRightAfterAnInterruptedReadIsAnswered_data() {
  QTest::addColumn<int>("stoppedAfterMs");  // after the read request; the answer takes about 1070 ms
  QTest::newRow("at the answer's start") << 100;
  QTest::newRow("half way through it") << 550;
}

// Ctrl-C during a read, and the next run at once: the device is still
// sending its answer. The run waits for the line to be quiet before its
// handshake, so that the acknowledgement is not lost among those bytes.
void SimulatorTest::runRightAfterAnInterruptedReadIsAnswered() {
  QFETCH(int, stoppedAfterMs);
  test::SimProcess sim({});
  QVERIFY(sim.started());
  {
    QtSerialPort interrupted;
    QVERIFY(interrupted.open(sim.devicePath()));
    QVERIFY(handshake(interrupted));
    SendFrame(interrupted, kReadRequestLetter, ReadRequestFrame);
    QTest::qWait(stoppedAfterMs);
  }
  QtSerialPort next;
  QVERIFY(next.open(sim.devicePath()));
  QVERIFY(handshake(next));
}

void SimulatorTest::linkIsRemovedOnEveryEnd_data() {
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("logReaderGone");
  QTest::newRow("terminated") << int(SIGTERM) << false;
  QTest::newRow("terminal closed") << int(SIGHUP) << false;
  QTest::newRow("log reader gone, then terminated") << int(SIGTERM) << true;
}

void SimulatorTest::linkIsRemovedOnEveryEnd() {
  QFETCH(int, signal);
  QFETCH(bool, logReaderGone);
  QTemporaryDir dir;
  const QString link = dir.filePath(u"com1"_s);
  QProcess sim;
  QProcess reader;
  if (logReaderGone) sim.setStandardOutputProcess(&reader);
  sim.start(QStringLiteral(ZELBRIX_SIM_PATH), {u"--unpaced"_s, u"--link"_s, link});
  if (logReaderGone) reader.start(u"head"_s, {u"-n"_s, u"1"_s});  // takes the device line and leaves
  QTRY_VERIFY(QFileInfo(link).isSymLink());
  if (logReaderGone) QTRY_COMPARE_WITH_TIMEOUT(reader.state(), QProcess::NotRunning, 5000);
  {
    QtSerialPort port;
    QVERIFY(port.open(link));
    // Every handshake is logged: the device answers whether or not anyone
    // reads its log.
    QVERIFY(handshake(port));
    QVERIFY(handshake(port));
  }
  QVERIFY(sim.processId() > 0);  // pid 0 would signal the whole group
  ::kill(pid_t(sim.processId()), signal);
  QVERIFY(sim.waitForFinished(5000));
  QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
  QVERIFY(!QFileInfo(link).isSymLink());
}

void SimulatorTest::refusesWhatItCannotDo_data() {
  QTest::addColumn<QStringList>("arguments");  // FOLDER: a folder of the test's own
  QTest::addColumn<QString>("said");
  QTest::newRow("reply byte above 255") << QStringList{u"--reply-byte"_s, u"256"_s} << u"--reply-byte"_s;
  QTest::newRow("negative reply byte") << QStringList{u"--reply-byte"_s, u"-1"_s} << u"--reply-byte"_s;
  QTest::newRow("reply byte not a number") << QStringList{u"--reply-byte"_s, u"K"_s} << u"--reply-byte"_s;
  QTest::newRow("a rate it does not play")
      << QStringList{u"--equipment"_s, u"--baud"_s, u"600"_s}
      << u"zelbrix-sim: --baud takes 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200, not '600'\n"_s;
  QTest::newRow("a link in a folder that is not there")
      << QStringList{u"--link"_s, u"FOLDER/gone/com1"_s}
      << u"zelbrix-sim: cannot make the link FOLDER/gone/com1: No such file or directory\n"_s;
}

void SimulatorTest::refusesWhatItCannotDo() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, said);
  QTemporaryDir folder;
  arguments.replaceInStrings(u"FOLDER"_s, folder.path());
  said.replace(u"FOLDER"_s, folder.path());
  QProcess sim;
  sim.start(QStringLiteral(ZELBRIX_SIM_PATH), arguments);
  QVERIFY(sim.waitForFinished(5000));
  QCOMPARE(sim.exitCode(), 2);
  const QString err = QString::fromUtf8(sim.readAllStandardError());
  QVERIFY2(err.contains(said), qPrintable(err));
  QVERIFY(sim.readAllStandardOutput().isEmpty());  // no device was made
}

void SimulatorTest::answersVersionAndHelp() {
  QProcess sim;
  sim.start(QStringLiteral(ZELBRIX_SIM_PATH), {u"--version"_s});
  QVERIFY(sim.waitForFinished(5000));
  QCOMPARE(sim.exitCode(), 0);
  QVERIFY(sim.readAllStandardOutput().startsWith("zelbrix-sim 1."));
  sim.start(QStringLiteral(ZELBRIX_SIM_PATH), {u"--help"_s});
  QVERIFY(sim.waitForFinished(5000));
  // As the manual says it: seconds with six decimals.
  QVERIFY(QString::fromUtf8(sim.readAllStandardOutput()).simplified().contains(
      u"--monotonic Start each log line with the monotonic clock in seconds, with six decimals"_s));
}

QTEST_GUILESS_MAIN(SimulatorTest)
#include "tst_simulator.moc"
