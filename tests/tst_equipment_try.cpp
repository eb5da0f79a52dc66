// A try of a command on the equipment: the port opened at the equipment's
// settings, the bytes sent, the reply collected, the port closed again; and
// the simulator playing that equipment.
#include <QTest>

#include "link/equipment_try.h"
#include "link/line_settings.h"
#include "link/qt_serial_port.h"
#include "sim_equipment.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

Q_DECLARE_METATYPE(zelbrix::FlashImage)
Q_DECLARE_METATYPE(zelbrix::LineSettings)
Q_DECLARE_METATYPE(zelbrix::TryResult)

namespace {

CommandBytes bytes(const QByteArray& text) { return CommandBytes(text.begin(), text.end()); }

LineSettings line(int bitRate, LineParity parity = LineParity::None, int dataBits = 8, int stopBits = 1) {
  return {bitRate, parity, dataBits, stopBits};
}

// Equipment on the in-memory port, on a clock of the test's: its reply comes
// in pieces at set times after the command's last byte, and a read that
// finds nothing waits on that clock for the next piece, 40 ms at the most.
struct TimedEquipment {
  FakeSerialPort port;
  qint64 now = 5000;
  qint64 sentAt = 0;
  std::vector<std::pair<int, CommandBytes>> pieces;  // ms after the command, bytes
  std::size_t next = 0;

  TimedEquipment() {
    port.setDevice([this](std::uint8_t) {
      sentAt = now;
      return CommandBytes{};
    });
    port.setReadWait([this] {
      qint64 until = now + 40;
      if (next < pieces.size()) until = std::min(until, std::max(now, sentAt + pieces[next].first));
      now = until;
      while (next < pieces.size() && sentAt + pieces[next].first <= now) port.inject(pieces[next++].second);
    });
  }
  TryClock clock() {
    return [this] { return now; };
  }
};

TryRequest request(const QString& devicePath, const CommandBytes& command, int waitMs = kTryWaitMinMs) {
  TryRequest r;
  r.port = devicePath;
  r.devicePath = devicePath;
  r.settings = line(9600);
  r.bytes = command;
  r.waitMs = waitMs;
  return r;
}

}  // namespace

class EquipmentTryTest : public QObject {
  Q_OBJECT
 private slots:
  void imageSettings_data();
  void imageSettings();
  void keypadBytesFollowTheKeyData_data();
  void keypadBytesFollowTheKeyData();
  void tryOpensSendsCollectsAndCloses();
  void replyTiming_data();
  void replyTiming();
  void triesThatEndWithoutReply_data();
  void triesThatEndWithoutReply();
  void deviceVanishingDuringTheReply();
  void equipmentAnswersFromItsTable();
  void replyEntries_data();
  void replyEntries();
  void simulatedEquipment_data();
  void simulatedEquipment();
};

void EquipmentTryTest::imageSettings_data() {
  QTest::addColumn<FlashImage>("image");
  QTest::addColumn<QString>("words");
  QTest::addColumn<bool>("bitRateKnown");
  QTest::addColumn<bool>("parityKnown");
  QTest::newRow("38400, even parity, 7 data bits, 2 stop bits")
      << test::typicalImage() << u"38400 bit/s, 7 data bits, even parity, 2 stop bits"_s << true << true;
  FlashImage plain;
  SharedSettings settings;
  settings.baud = 2;
  collectSharedSettings(plain, settings);
  QTest::newRow("9600 8N1") << plain << u"9600 bit/s, 8 data bits, no parity, 1 stop bit"_s << true << true;
  FlashImage odd = plain;
  odd.at(0, kParityIndexOffset) = kParityOdd;
  QTest::newRow("odd parity") << odd << u"9600 bit/s, 8 data bits, odd parity, 1 stop bit"_s << true << true;
  FlashImage unknown = plain;
  unknown.at(0, kBaudReloadOffset) = 0x12;
  unknown.at(0, kParityIndexOffset) = 7;
  QTest::newRow("codes that match no list entry")
      << unknown << u"9600 bit/s, 8 data bits, no parity, 1 stop bit"_s << false << false;
}

void EquipmentTryTest::imageSettings() {
  QFETCH(FlashImage, image);
  QFETCH(QString, words);
  QFETCH(bool, bitRateKnown);
  QFETCH(bool, parityKnown);
  const ImageLineSettings found = imageLineSettings(image);
  QCOMPARE(lineSettingsWords(found.settings), words);
  QCOMPARE(found.bitRateKnown, bitRateKnown);
  QCOMPARE(found.parityKnown, parityKnown);
  // Written back into the editor's lists, the same settings come out.
  if (bitRateKnown && parityKnown) {
    FlashImage again;
    collectSharedSettings(again, withLineSettings(SharedSettings{}, found.settings));
    QCOMPARE(imageLineSettings(again).settings, found.settings);
  }
}

void EquipmentTryTest::keypadBytesFollowTheKeyData_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QByteArray>("sent");
  // K1 of the typical image holds "Hello!" with a count of 5.
  QTest::newRow("hexadecimal key data: the send count") << false << QByteArray("Hello");
  QTest::newRow("ASCII key data: up to the first 00") << true << QByteArray("Hello!");
}

void EquipmentTryTest::keypadBytesFollowTheKeyData() {
  QFETCH(bool, ascii);
  QFETCH(QByteArray, sent);
  FlashImage image = test::typicalImage();
  image.setFlag(FlagAscii, ascii);
  QCOMPARE(keypadBytes(image, 0), bytes(sent));
}

void EquipmentTryTest::tryOpensSendsCollectsAndCloses() {
  FakeSerialPort port;
  port.setDevice([](std::uint8_t b) { return b == '\r' ? bytes("=:") : CommandBytes{}; });
  TryRequest r = request(u"/dev/equipment"_s, bytes("PWR ON\r"));
  r.settings = line(19200, LineParity::Odd, 7, 2);
  const TryReport report = runTry(port, r);
  QCOMPARE(report.result, TryResult::Ok);
  QCOMPARE(port.written(), bytes("PWR ON\r"));
  QCOMPARE(port.openedPaths(), std::vector<QString>{u"/dev/equipment"_s});
  QCOMPARE(port.openedSettings(), std::vector<LineSettings>{r.settings});
  QCOMPARE(report.reply, bytes("=:"));
  QVERIFY(report.firstByteMs.has_value());
  QVERIFY(report.message.isEmpty());
  QVERIFY(!port.isOpen());
  QCOMPARE(tryResultName(report.result), u"ok"_s);
}

void EquipmentTryTest::replyTiming_data() {
  QTest::addColumn<QList<int>>("at");  // when each piece comes, ms after the command
  QTest::addColumn<QByteArrayList>("pieces");
  QTest::addColumn<int>("waitMs");
  QTest::addColumn<TryResult>("result");
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<bool>("cut");
  QTest::addColumn<int>("firstByteMs");  // -1: none
  QTest::addColumn<int>("endsFrom");     // when the try ends, ms after the command
  QTest::addColumn<int>("endsBefore");
  QTest::addColumn<QString>("message");
  // A reply ends once the line has been quiet for 100 ms after its last
  // byte; the reads that listen last 40 ms each.
  QTest::newRow("pieces at 0, 60 and 120 ms: one reply")
      << QList<int>{0, 60, 120} << QByteArrayList{"ERR", "\r", ":"} << 1000 << TryResult::Ok << QByteArray("ERR\r:")
      << false << 0 << 220 << 261 << QString();
  QTest::newRow("pieces at 0 and 150 ms: the first alone")
      << QList<int>{0, 150} << QByteArrayList{"ERR", ":"} << 1000 << TryResult::Ok << QByteArray("ERR") << false << 0
      << 100 << 150 << QString();
  QTest::newRow("the first byte at 35 ms") << QList<int>{35} << QByteArrayList{"OK"} << 1000 << TryResult::Ok
                                           << QByteArray("OK") << false << 35 << 135 << 176 << QString();
  QTest::newRow("silence: over at the wait's end")
      << QList<int>{} << QByteArrayList{} << 300 << TryResult::NoReply << QByteArray() << false << -1 << 300 << 341
      << u"no reply within 300 ms"_s;
  QList<int> every50;
  QByteArrayList letters;
  for (int i = 0; i <= 8; ++i) {
    every50 << 50 * i;
    letters << QByteArray(1, char('a' + i));
  }
  QTest::newRow("a reply still coming at the wait's end: what came by then")
      << every50 << letters << 300 << TryResult::Ok << QByteArray("abcdefg") << false << 0 << 300 << 341 << QString();
  const QByteArray flood(1100, 'x');
  QTest::newRow("1100 bytes: the first 1024 kept") << QList<int>{0} << QByteArrayList{flood} << 1000 << TryResult::Ok
                                                   << flood.left(1024) << true << 0 << 100 << 141 << QString();
}

void EquipmentTryTest::replyTiming() {
  QFETCH(QList<int>, at);
  QFETCH(QByteArrayList, pieces);
  QFETCH(int, waitMs);
  QFETCH(TryResult, result);
  QFETCH(QByteArray, reply);
  QFETCH(bool, cut);
  QFETCH(int, firstByteMs);
  QFETCH(int, endsFrom);
  QFETCH(int, endsBefore);
  QFETCH(QString, message);
  TimedEquipment equipment;
  for (qsizetype i = 0; i < at.size(); ++i) equipment.pieces.emplace_back(at[i], bytes(pieces[i]));
  EquipmentTry attempt(equipment.port, equipment.clock());
  QVERIFY(attempt.start(request(u"/dev/equipment"_s, bytes("?\r"), waitMs)));
  int listens = 0;
  while (!attempt.listen()) QVERIFY(++listens < 1000);
  const TryReport& report = attempt.report();
  QCOMPARE(report.result, result);
  QCOMPARE(report.reply, bytes(reply));
  QCOMPARE(report.replyCut, cut);
  QCOMPARE(report.firstByteMs, firstByteMs < 0 ? std::optional<qint64>() : std::optional<qint64>(firstByteMs));
  const qint64 endedAfter = report.endedMs - equipment.sentAt;
  QVERIFY2(endedAfter >= endsFrom && endedAfter < endsBefore, qPrintable(u"ended %1 ms after sending"_s.arg(endedAfter)));
  QCOMPARE(report.startedMs, qint64(5000));
  QCOMPARE(report.message, message);
  QVERIFY(!equipment.port.isOpen());
}

void EquipmentTryTest::triesThatEndWithoutReply_data() {
  QTest::addColumn<QString>("failure");  // how the port fails
  QTest::addColumn<TryResult>("result");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("opens");
  QTest::addColumn<int>("written");
  QTest::newRow("silent equipment") << u""_s << TryResult::NoReply << u"no reply within 50 ms"_s << 1 << 3;
  QTest::newRow("port cannot be opened") << u"open"_s << TryResult::PortUnavailable
                                         << u"it could not be opened: Permission denied"_s << 1 << 0;
  QTest::newRow("the editor's programming port")
      << u"held"_s << TryResult::PortUnavailable << u"The editor holds /dev/keypad open as its programming port"_s << 0
      << 0;
  QTest::newRow("device pulled out while sending")
      << u"unplug"_s << TryResult::PortUnavailable
      << u"the device vanished while the command was sent (at byte 2 of 3)"_s << 1 << 2;
  QTest::newRow("device pulled out while the reply was awaited")
      << u"unplug while listening"_s << TryResult::PortUnavailable << u"the device vanished while the reply was awaited"_s
      << 1 << 3;
}

void EquipmentTryTest::triesThatEndWithoutReply() {
  QFETCH(QString, failure);
  QFETCH(TryResult, result);
  QFETCH(QString, message);
  QFETCH(int, opens);
  QFETCH(int, written);
  FakeSerialPort port;
  TryRequest r = request(failure == u"held"_s ? u"/dev/keypad"_s : u"/dev/equipment"_s, bytes("ABC"));
  r.programmingDevice = u"/dev/keypad"_s;
  if (failure == u"open"_s) port.failOpens(u"Permission denied"_s);
  if (failure == u"unplug"_s)
    port.setDevice([&port](std::uint8_t b) {
      if (b == 'B') port.unplug();
      return CommandBytes{};
    });
  if (failure == u"unplug while listening"_s) port.setReadWait([&port] { port.unplug(); });
  const TryReport report = runTry(port, r);
  QCOMPARE(report.result, result);
  QVERIFY2(report.message.startsWith(message), qPrintable(report.message));
  QCOMPARE(int(port.openedPaths().size()), opens);
  QCOMPARE(int(port.written().size()), written);
  QVERIFY(report.reply.empty());
  QVERIFY(!report.firstByteMs);
  QVERIFY(!port.isOpen());
}

void EquipmentTryTest::deviceVanishingDuringTheReply() {
  // A real port on a terminal whose far end goes away, as an adapter pulled out.
  test::PtyPair pty;
  QtSerialPort port;
  EquipmentTry attempt(port);
  QVERIFY(attempt.start(request(pty.devicePath(), bytes("PWR?\r"), kTryWaitMaxMs)));
  QCOMPARE(pty.receive(), bytes("PWR?\r"));
  const std::uint8_t part[] = {'P', 'W'};
  pty.send(part);
  while (attempt.report().reply.empty() && attempt.active()) attempt.listen();
  pty.hangUp();
  QElapsedTimer clock;
  clock.start();
  while (!attempt.listen()) QVERIFY(clock.elapsed() < 5000);
  QCOMPARE(attempt.report().result, TryResult::PortUnavailable);
  QVERIFY2(attempt.report().message.startsWith(u"the device vanished during the reply"_s),
           qPrintable(attempt.report().message));
  QVERIFY(!port.isOpen());
}

void EquipmentTryTest::equipmentAnswersFromItsTable() {
  sim::EquipmentModel equipment(
      line(9600), {{bytes("PWR ON\r"), bytes(":")}, {bytes("PWR?\r"), bytes("PWR=01\r:")}, {bytes("MUTE\r"), {}}});
  QStringList log;
  equipment.log = [&](const std::string& l) { log << QString::fromStdString(l); };
  // In pieces, after noise: the command is recognised at its end.
  QVERIFY(!equipment.receive(bytes("\r\rPWR "), line(9600)));
  QCOMPARE(equipment.receive(bytes("ON\r"), line(9600)), std::optional(bytes(":")));
  QCOMPARE(equipment.receive(bytes("PWR?\r"), line(9600)), std::optional(bytes("PWR=01\r:")));
  QCOMPARE(equipment.receive(bytes("MUTE\r"), line(9600)), std::optional(CommandBytes{}));
  QVERIFY(!equipment.holdsBytes());
  // Another framing is not understood, not even a known command.
  QVERIFY(!equipment.receive(bytes("PWR ON\r"), line(9600, LineParity::Even, 7)));
  QVERIFY(!equipment.receive(bytes("XYZ"), line(9600)));
  QVERIFY(equipment.holdsBytes());
  equipment.quiet();
  QVERIFY(!equipment.holdsBytes());
  QCOMPARE(log, (QStringList{
                    u"received 0D 0D 50 57 52 20 4F 4E 0D \"\\r\\rPWR ON\\r\" -> 3A \":\""_s,
                    u"received 50 57 52 3F 0D \"PWR?\\r\" -> 50 57 52 3D 30 31 0D 3A \"PWR=01\\r:\""_s,
                    u"received 4D 55 54 45 0D \"MUTE\\r\" -> no answer"_s,
                    u"received 50 57 52 20 4F 4E 0D \"PWR ON\\r\" at 9600 bit/s, 7 data bits, even parity, 1 stop "
                    u"bit; the equipment runs at 9600 bit/s, 8 data bits, no parity, 1 stop bit: not understood, "
                    u"nothing answered"_s,
                    u"received 58 59 5A \"XYZ\": no reply entry matches"_s,
                }));
}

void EquipmentTryTest::replyEntries_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<QByteArray>("reply");  // empty with an error
  QTest::addColumn<QString>("error");
  QTest::newRow("escaped text") << u"PWR ON\\r=:"_s << QByteArray("PWR ON\r") << QByteArray(":") << QString();
  QTest::newRow("an equals sign in the reply")
      << u"PWR?\\r=PWR=01\\r:"_s << QByteArray("PWR?\r") << QByteArray("PWR=01\r:") << QString();
  QTest::newRow("an escaped one in the command")
      << u"A\\x3DB=ok"_s << QByteArray("A=B") << QByteArray("ok") << QString();
  QTest::newRow("hexadecimal") << u"hex:02 50 4F 4E 03=hex:06"_s << QByteArray("\x02PON\x03") << QByteArray("\x06")
                               << QString();
  QTest::newRow("no reply part") << u"PWR ON"_s << QByteArray() << QByteArray() << u"needs COMMAND=REPLY"_s;
  QTest::newRow("empty command") << u"=:"_s << QByteArray() << QByteArray() << u"the command is empty"_s;
  QTest::newRow("bad escape") << u"PWR\\q=:"_s << QByteArray() << QByteArray() << u"the command, position 4"_s;
}

void EquipmentTryTest::replyEntries() {
  QFETCH(QString, text);
  QFETCH(QByteArray, command);
  QFETCH(QByteArray, reply);
  QFETCH(QString, error);
  QString why;
  const auto entry = sim::parseReplyEntry(text, &why);
  if (!error.isEmpty()) {
    QVERIFY(!entry);
    QVERIFY2(why.contains(error), qPrintable(why));
    return;
  }
  QVERIFY2(entry, qPrintable(why));
  QCOMPARE(entry->command, bytes(command));
  QCOMPARE(entry->reply, bytes(reply));
}

void EquipmentTryTest::simulatedEquipment_data() {
  QTest::addColumn<LineSettings>("settings");
  QTest::addColumn<bool>("understood");
  QTest::addColumn<QString>("seen");  // the settings the simulator found, as it logs them
  QTest::newRow("the equipment's own settings") << line(9600, LineParity::Even, 7, 2) << true << QString();
  QTest::newRow("another bit rate") << line(19200, LineParity::Even, 7, 2) << false << u"19200 bit/s, 2 stop bits"_s;
  QTest::newRow("1 stop bit") << line(9600, LineParity::Even, 7, 1) << false << u"9600 bit/s, 1 stop bit"_s;
  // A pseudo-terminal keeps no parity or data bits: they are not checked.
  QTest::newRow("8 data bits, no parity") << line(9600, LineParity::None, 8, 2) << true << QString();
}

void EquipmentTryTest::simulatedEquipment() {
  QFETCH(LineSettings, settings);
  QFETCH(bool, understood);
  QFETCH(QString, seen);
  test::SimProcess sim({u"--equipment"_s, u"--baud"_s, u"9600"_s, u"--parity"_s, u"even"_s, u"--data"_s, u"7"_s,
                        u"--stop"_s, u"2"_s, u"--reply"_s, u"PWR ON\\r=:"_s});
  QVERIFY(sim.started());
  QtSerialPort port;
  TryRequest r = request(sim.devicePath(), bytes("PWR ON\r"), 1000);
  r.settings = settings;
  const TryReport report = runTry(port, r);
  QTRY_VERIFY(sim.output().contains(u"received 50 57 52 20 4F 4E 0D \"PWR ON\\r\""_s));
  if (understood) {
    QCOMPARE(report.result, TryResult::Ok);
    QCOMPARE(report.reply, bytes(":"));
    QVERIFY(sim.output().contains(u"\"PWR ON\\r\" -> 3A \":\""_s));
  } else {
    QCOMPARE(report.result, TryResult::NoReply);
    QVERIFY(report.reply.empty());
    QVERIFY2(sim.output().contains(
                 u"at %1; the equipment runs at 9600 bit/s, 2 stop bits: not understood, nothing answered"_s.arg(seen)),
             qPrintable(sim.output()));
  }
}

QTEST_MAIN(EquipmentTryTest)
#include "tst_equipment_try.moc"
