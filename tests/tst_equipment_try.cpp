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
  void replyEndsOnceTheLineIsQuiet();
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

void EquipmentTryTest::replyEndsOnceTheLineIsQuiet() {
  FakeSerialPort port;
  EquipmentTry attempt(port);
  QVERIFY(attempt.start(request(u"/dev/equipment"_s, bytes("?"), kTryWaitMaxMs)));
  // A reply that comes in pieces is one reply.
  port.inject(bytes("ERR"));
  QVERIFY(!attempt.listen());
  port.inject(bytes("\r:"));
  QVERIFY(!attempt.listen());
  QElapsedTimer clock;
  clock.start();
  while (!attempt.listen()) QVERIFY(clock.elapsed() < 5000);
  // Well before the wait of ten seconds.
  QVERIFY(clock.elapsed() < 5000);
  QCOMPARE(attempt.report().result, TryResult::Ok);
  QCOMPARE(attempt.report().reply, bytes("ERR\r:"));
  QVERIFY(!port.isOpen());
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
