// zelbrix-cli send as a user runs it: a process of its own trying a key's
// command on zelbrix-sim playing the equipment.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <tuple>

#include "link/equipment_try.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

struct Result {
  int exitCode = -1;
  QString out;
  QString err;
  QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

QString failureText(const Result& r) { return u"exit %1\n%2\n%3"_s.arg(r.exitCode).arg(r.out, r.err); }

// Settings of its own, so that no COMn leads to this machine's ports.
struct Cli {
  QTemporaryDir dir;

  QString path(const QString& name) const { return dir.filePath(name); }

  Result run(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZELBRIX_CLI_PATH), arguments);
    Result result;
    if (!process.waitForFinished(30000)) {
      process.kill();
      process.waitForFinished();
      result.err = u"timed out"_s;
      return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
  }

  // An image at 9600 bit/s, 8N1: K2 sends "PWR ON\r", K5 nothing.
  QString image(bool infrared = false) const {
    FlashImage image;
    SharedSettings settings;
    settings.baud = 2;
    settings.type = infrared ? kTypeInfrared : kTypeRs232;
    collectSharedSettings(image, settings);
    const QByteArray command = "PWR ON\r";
    for (int i = 0; i < command.size(); ++i) image.at(1, kKeyDataOffset + i) = std::uint8_t(command[i]);
    image.at(1, kSendCountOffset) = std::uint8_t(command.size());
    // Bytes beyond the count are not sent.
    image.at(1, kKeyDataOffset + command.size()) = 'X';
    const QString file = path(infrared ? u"lobby-ir.232"_s : u"lobby.232"_s);
    test::writeAll(file, test::bytesOf(image));
    return file;
  }
};

QStringList equipment(const QStringList& replies) {
  QStringList arguments{u"--equipment"_s, u"--baud"_s, u"9600"_s};
  for (const QString& reply : replies) arguments << u"--reply"_s << reply;
  return arguments;
}

}  // namespace

class SendTest : public QObject {
  Q_OBJECT
 private slots:
  void keyCommandReachesTheEquipment();
  void jsonObject_data();
  void jsonObject();
  void bytesGivenOnTheCommandLine_data();
  void bytesGivenOnTheCommandLine();
  void longReplyIsCut();
  void infraredOutputIsSaid();
  void refusals_data();
  void refusals();
};

void SendTest::keyCommandReachesTheEquipment() {
  Cli cli;
  test::SimProcess sim(equipment({u"PWR ON\\r=\\r:"_s}));
  QVERIFY(sim.started());
  const Result r = cli.run({u"send"_s, cli.image(), u"--key"_s, u"2"_s, u"--port"_s, sim.devicePath()});
  QVERIFY2(r.exitCode == 0, qPrintable(failureText(r)));
  // Exactly the bytes of the count, nothing after them.
  QTRY_VERIFY(sim.output().contains(u"received 50 57 52 20 4F 4E 0D \"PWR ON\\r\" -> 0D 3A \"\\r:\""_s));
  QTest::qWait(2 * kTryQuietMs);
  QVERIFY2(!sim.output().contains(u"no reply entry matches"_s), qPrintable(sim.output()));
  const QStringList lines = r.out.split(u'\n');
  QCOMPARE(lines.value(0), u"port:     %1"_s.arg(sim.devicePath()));
  QCOMPARE(lines.value(1), u"settings: 9600 bit/s, 8 data bits, no parity, 1 stop bit"_s);
  QCOMPARE(lines.value(2), u"sent:     7 bytes: 50 57 52 20 4F 4E 0D"_s);
  QCOMPARE(lines.value(3), u"          PWR ON\\r"_s);
  QVERIFY2(lines.value(4).startsWith(u"reply:    2 bytes, the first "_s), qPrintable(r.out));
  QCOMPARE(lines.value(5), u"          0D 3A"_s);
  QCOMPARE(lines.value(6), u"          \\r:"_s);
}

void SendTest::jsonObject_data() {
  QTest::addColumn<QStringList>("replies");  // the equipment's table
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("replyHex");
  QTest::addColumn<QString>("replyText");
  QTest::addColumn<QJsonObject>("settings");
  const QJsonObject plain{{u"baud"_s, 9600}, {u"parity"_s, u"none"_s}, {u"data"_s, 8}, {u"stop"_s, 1}};
  QTest::newRow("reply") << QStringList{u"PWR ON\\r=ERR\\r:"_s} << QStringList{} << 0 << u"ok"_s << u"45 52 52 0D 3A"_s
                         << u"ERR\\r:"_s << plain;
  QTest::newRow("no reply") << QStringList{} << QStringList{} << 1 << u"no-reply"_s << QString() << QString() << plain;
  QTest::newRow("no reply, --no-reply-ok")
      << QStringList{} << QStringList{u"--no-reply-ok"_s} << 0 << u"no-reply"_s << QString() << QString() << plain;
  // The equipment does not understand bytes framed otherwise.
  QTest::newRow("settings changed for the try")
      << QStringList{u"PWR ON\\r=:"_s}
      << QStringList{u"--baud"_s, u"19200"_s, u"--parity"_s, u"odd"_s, u"--data"_s, u"7"_s, u"--stop"_s, u"2"_s} << 1
      << u"no-reply"_s << QString() << QString()
      << QJsonObject{{u"baud"_s, 19200}, {u"parity"_s, u"odd"_s}, {u"data"_s, 7}, {u"stop"_s, 2}};
}

void SendTest::jsonObject() {
  QFETCH(QStringList, replies);
  QFETCH(QStringList, options);
  QFETCH(int, exitCode);
  QFETCH(QString, result);
  QFETCH(QString, replyHex);
  QFETCH(QString, replyText);
  QFETCH(QJsonObject, settings);
  Cli cli;
  test::SimProcess sim(equipment(replies));
  QVERIFY(sim.started());
  const Result r = cli.run(QStringList{u"send"_s, cli.image(), u"--key"_s, u"2"_s, u"-p"_s, sim.devicePath(),
                                       u"--wait-ms"_s, u"300"_s, u"--json"_s} +
                           options);
  QVERIFY2(r.exitCode == exitCode, qPrintable(failureText(r)));
  QCOMPARE(r.out.count(u'\n'), 1);
  const QJsonObject json = r.json();
  QCOMPARE(json.value(u"port"_s).toString(), sim.devicePath());
  QCOMPARE(json.value(u"device"_s).toString(), sim.devicePath());
  QCOMPARE(json.value(u"settings"_s).toObject(), settings);
  QCOMPARE(json.value(u"sent_hex"_s).toString(), u"50 57 52 20 4F 4E 0D"_s);
  QCOMPARE(json.value(u"reply_hex"_s).toString(), replyHex);
  QCOMPARE(json.value(u"reply_text"_s).toString(), replyText);
  QCOMPARE(json.value(u"result"_s).toString(), result);
  QCOMPARE(json.value(u"key"_s).toInt(), 2);
  if (result == u"ok"_s) {
    QVERIFY(json.value(u"first_byte_ms"_s).isDouble());
    QVERIFY(json.value(u"first_byte_ms"_s).toDouble() >= 0);
    QCOMPARE(json.value(u"message"_s).toString(), QString());
  } else {
    QVERIFY(json.value(u"first_byte_ms"_s).isNull());
    QCOMPARE(json.value(u"message"_s).toString(), u"no reply within 300 ms"_s);
  }
}

void SendTest::bytesGivenOnTheCommandLine_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("received");  // as the equipment logs what came and what it answered
  QTest::addColumn<QString>("replyHex");
  QTest::addColumn<QString>("replyText");
  const QString pon = u"received 02 50 4F 4E 03 \"\\x02PON\\x03\" -> 06 \"\\x06\""_s;
  const QString query = u"received 50 57 52 3F 0D \"PWR?\\r\" -> 50 57 52 3D 30 31 0D 3A \"PWR=01\\r:\""_s;
  QTest::newRow("spaced pairs") << u"02 50 4F 4E 03"_s << pon << u"06"_s << u"\\x06"_s;
  QTest::newRow("0x and commas") << u"0x02,0x50,0x4F,0x4E,0x03"_s << pon << u"06"_s << u"\\x06"_s;
  QTest::newRow("quoted text") << u"\"PWR?\\r\""_s << query << u"50 57 52 3D 30 31 0D 3A"_s << u"PWR=01\\r:"_s;
  QTest::newRow("text:") << u"text:PWR?\\r"_s << query << u"50 57 52 3D 30 31 0D 3A"_s << u"PWR=01\\r:"_s;
  // Bytes from 0x80 up, one byte each way: never the two bytes of UTF-8.
  const QString sony = u"received A9 17 \"\\xA9\\x17\" -> E9 \"\\xE9\""_s;
  QTest::newRow("bytes from 0x80 up") << u"A9 17"_s << sony << u"E9"_s << u"\\xE9"_s;
  QTest::newRow("bytes from 0x80 up, as escapes") << u"\"\\xA9\\x17\""_s << sony << u"E9"_s << u"\\xE9"_s;
}

void SendTest::bytesGivenOnTheCommandLine() {
  QFETCH(QString, form);
  QFETCH(QString, received);
  QFETCH(QString, replyHex);
  QFETCH(QString, replyText);
  Cli cli;
  test::SimProcess sim(equipment({u"hex:02 50 4F 4E 03=hex:06"_s, u"PWR?\\r=PWR=01\\r:"_s, u"hex:A9 17=hex:E9"_s}));
  QVERIFY(sim.started());
  const Result r = cli.run({u"send"_s, u"--bytes"_s, form, u"--port"_s, sim.devicePath(), u"--json"_s});
  QVERIFY2(r.exitCode == 0, qPrintable(failureText(r)));
  QCOMPARE(r.json().value(u"reply_hex"_s).toString(), replyHex);
  QCOMPARE(r.json().value(u"reply_text"_s).toString(), replyText);
  QVERIFY(!r.json().contains(u"key"_s));
  QTRY_VERIFY2(sim.output().contains(received), qPrintable(sim.output()));
}

void SendTest::longReplyIsCut() {
  // More than a try keeps, in one answer: the keypad simulator's flash,
  // asked for with its read request.
  Cli cli;
  const QString flash = cli.path(u"flash.bin"_s);
  test::writeAll(flash, QByteArray(2048, 'A'));
  test::SimProcess sim({u"--flash"_s, flash, u"--unpaced"_s});
  QVERIFY(sim.started());
  const Result r = cli.run({u"send"_s, u"--bytes"_s, u"text:"_s + QString(17, u'R'), u"--baud"_s, u"19200"_s, u"--port"_s,
                            sim.devicePath()});
  QVERIFY2(r.exitCode == 0, qPrintable(failureText(r)));
  const QStringList lines = r.out.split(u'\n');
  QVERIFY2(lines.value(4).startsWith(u"reply:    1024 bytes, the first "_s), qPrintable(r.out));
  QCOMPARE(lines.value(5), QString(10, u' ') + u"41 "_s.repeated(1023) + u"41"_s);
  QCOMPARE(lines.value(6), QString(10, u' ') + QString(1024, u'A'));
  QCOMPARE(lines.value(7), u"          (more bytes followed; the first 1024 are shown)"_s);
}

void SendTest::infraredOutputIsSaid() {
  Cli cli;
  test::SimProcess sim(equipment({u"PWR ON\\r=:"_s}));
  QVERIFY(sim.started());
  const Result r = cli.run({u"send"_s, cli.image(true), u"--key"_s, u"2"_s, u"--port"_s, sim.devicePath()});
  QVERIFY2(r.exitCode == 0, qPrintable(failureText(r)));
  QVERIFY2(r.err.contains(u"sends K2's command as infrared; this try sends the same bytes as serial data"_s),
           qPrintable(r.err));
}

void SendTest::refusals_data() {
  QTest::addColumn<QStringList>("arguments");  // IMAGE stands for the image file
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("error");
  const QString image = u"IMAGE"_s;
  const QString missingPort = u"/nonexistent/zelbrix-equipment"_s;
  auto send = [&](const QStringList& more) { return QStringList{u"send"_s} + more; };
  QTest::newRow("no port") << send({image, u"--key"_s, u"2"_s}) << 2 << u"send takes one --port"_s;
  QTest::newRow("two ports") << send({image, u"--key"_s, u"2"_s, u"-p"_s, u"/a/b"_s, u"-p"_s, u"/a/c"_s}) << 2
                             << u"send takes one --port"_s;
  QTest::newRow("no key") << send({image, u"-p"_s, missingPort}) << 2 << u"send IMAGE needs --key N (1 to 9)"_s;
  QTest::newRow("key 10") << send({image, u"--key"_s, u"10"_s, u"-p"_s, missingPort}) << 2
                          << u"--key takes a number from 1 to 9, not '10'"_s;
  QTest::newRow("key with nothing to send")
      << send({image, u"--key"_s, u"5"_s, u"-p"_s, missingPort}) << 2 << u"K5 sends no bytes"_s;
  QTest::newRow("image and bytes") << send({image, u"--bytes"_s, u"02"_s, u"-p"_s, missingPort}) << 2
                                   << u"send --bytes takes no IMAGE"_s;
  QTest::newRow("key and bytes") << send({u"--bytes"_s, u"02"_s, u"--key"_s, u"2"_s, u"-p"_s, missingPort}) << 2
                                 << u"--key is not used with --bytes"_s;
  QTest::newRow("no bytes") << send({u"--bytes"_s, QString(), u"-p"_s, missingPort}) << 2
                            << u"--bytes gives no bytes to send"_s;
  QTest::newRow("a bit rate code that matches no rate")
      << send({u"UNKNOWN-RATE"_s, u"--key"_s, u"2"_s, u"-p"_s, missingPort}) << 2
      << u"its bit rate code matches no rate; give --baud"_s;
  QTest::newRow("a parity code that matches no parity")
      << send({u"UNKNOWN-PARITY"_s, u"--key"_s, u"2"_s, u"-p"_s, missingPort}) << 2
      << u"its parity code matches no parity; give --parity"_s;
  QTest::newRow("bytes that are not hexadecimal")
      << send({u"--bytes"_s, u"PWR ON\\r"_s, u"-p"_s, missingPort}) << 2
      << u"--bytes: position 1: P is not a hexadecimal digit (text is given as \"PWR ON\\r\" or text:PWR ON\\r)"_s;
  QTest::newRow("bit rate no line has")
      << send({image, u"--key"_s, u"2"_s, u"--baud"_s, u"600"_s, u"-p"_s, missingPort}) << 2
      << u"--baud takes 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200, not '600'"_s;
  // The simulated equipment plays it; the keypad could not send at it.
  QTest::newRow("bit rate the keypad has not")
      << send({image, u"--key"_s, u"2"_s, u"--baud"_s, u"1200"_s, u"-p"_s, missingPort}) << 1
      << u"zelbrix-cli: note: the keypad cannot send at 1200 bit/s; this try can.\n"_s;
  QTest::newRow("parity in the image's word")
      << send({image, u"--key"_s, u"2"_s, u"--parity"_s, u"NON"_s, u"-p"_s, missingPort}) << 1
      << u"it could not be opened"_s;
  QTest::newRow("mark parity") << send({image, u"--key"_s, u"2"_s, u"--parity"_s, u"mark"_s, u"-p"_s, missingPort}) << 2
                               << u"--parity takes none, odd or even, not 'mark'"_s;
  QTest::newRow("6 data bits") << send({image, u"--key"_s, u"2"_s, u"--data"_s, u"6"_s, u"-p"_s, missingPort}) << 2
                               << u"--data takes a number from 7 to 8, not '6'"_s;
  QTest::newRow("wait too short") << send({image, u"--key"_s, u"2"_s, u"--wait-ms"_s, u"20"_s, u"-p"_s, missingPort})
                                  << 2 << u"--wait-ms takes a number from 50 to 10000, not '20'"_s;
  QTest::newRow("a send option elsewhere")
      << QStringList{u"info"_s, image, u"--key"_s, u"2"_s} << 2 << u"--key is not used by info"_s;
  QTest::newRow("a port that does not exist") << send({image, u"--key"_s, u"2"_s, u"-p"_s, missingPort}) << 1
                                              << u"zelbrix-cli: %1: it could not be opened: "_s.arg(missingPort);
}

void SendTest::refusals() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, error);
  Cli cli;
  const QString image = cli.image();
  arguments.replaceInStrings(QRegularExpression(u"^IMAGE$"_s), image);
  // Codes that no list entry stands for, in an image otherwise like IMAGE.
  for (const auto& [name, offset, code] : {std::tuple{u"UNKNOWN-RATE"_s, kBaudReloadOffset, 0x12},
                                           std::tuple{u"UNKNOWN-PARITY"_s, kParityIndexOffset, 7}}) {
    if (!arguments.contains(name)) continue;
    QByteArray bytes = test::readAll(image);
    bytes[offset] = char(code);
    const QString file = cli.path(name + u".232"_s);
    test::writeAll(file, bytes);
    arguments.replaceInStrings(QRegularExpression(u"^%1$"_s.arg(name)), file);
  }
  const Result r = cli.run(arguments);
  QVERIFY2(r.exitCode == exitCode, qPrintable(failureText(r)));
  QVERIFY2(r.err.contains(error), qPrintable(r.err));
  QCOMPARE(r.out, QString());
}

QTEST_MAIN(SendTest)
#include "tst_send.moc"
