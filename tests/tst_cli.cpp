// zelbrix-cli as a user runs it: a process of its own against zelbrix-sim
// devices on pseudo-terminals; device runs take their true time.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include <csignal>

#include "cli/cli_ports.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "link/port_choice.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

struct CliResult {
  int exitCode = -1;
  QString out;
  QString err;
  // The JSON objects printed one per line.
  QList<QJsonObject> objects() const {
    QList<QJsonObject> list;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
      list << QJsonDocument::fromJson(line.toUtf8()).object();
    return list;
  }
};

// A private settings folder, so that COMn leads where a test says.
struct Cli {
  QTemporaryDir dir;
  // Set for the runs; an empty value removes the variable.
  std::map<QString, QString> environment;

  QString path(const QString& name) const { return dir.filePath(name); }
  void pointPort(const QString& name, const QString& device) const {
    QSettings(dir.filePath(u"config/Corvane/Lumiset.conf"_s), QSettings::IniFormat)
        .setValue(u"Ports/"_s + name, device);
  }

  void start(QProcess& process, const QStringList& arguments) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
    for (const auto& [name, value] : environment) {
      if (value.isEmpty()) env.remove(name);
      else env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZELBRIX_CLI_PATH), arguments);
  }

  CliResult run(const QStringList& arguments, int timeoutMs = 60000) const {
    QProcess process;
    start(process, arguments);
    CliResult result;
    if (!process.waitForFinished(timeoutMs)) {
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
};

// A simulated device keeping its flash in a file of the test's folder.
struct Device {
  QString flashPath;
  std::unique_ptr<test::SimProcess> sim;

  Device(const Cli& cli, const QString& name, const QStringList& faults = {}, const QByteArray& flash = {})
      : flashPath(cli.path(name + u".flash"_s)) {
    if (!flash.isEmpty()) test::writeAll(flashPath, flash);
    sim = std::make_unique<test::SimProcess>(faults + QStringList{u"--flash"_s, flashPath, u"--monotonic"_s});
  }
  QString path() const { return sim->devicePath(); }
  // Frames the device has seen, by their log lines.
  int framesSeen() { return int(sim->output().count(u" -> "_s) + sim->output().count(u"no acknowledgement"_s)); }
};

QString imageFile(const Cli& cli, const QString& name, const FlashImage& image) {
  const QString path = cli.path(name);
  test::writeAll(path, test::bytesOf(image));
  return path;
}

QString failureText(const CliResult& r) { return u"exit %1\n%2\n%3"_s.arg(r.exitCode).arg(r.out, r.err); }

// Seconds of the device's clock at which each write frame began.
std::vector<double> writeFrameTimes(const QString& log) {
  static const QRegularExpression line(u"^([0-9]+\\.[0-9]+) W frame"_s, QRegularExpression::MultilineOption);
  std::vector<double> times;
  for (auto it = line.globalMatch(log); it.hasNext();) times.push_back(it.next().captured(1).toDouble());
  return times;
}

}  // namespace

class CliTest : public QObject {
  Q_OBJECT
 private slots:
  void portNamesInFiles_data();
  void portNamesInFiles();
  void portsFile();
  void usageErrorsSendNothing_data();
  void usageErrorsSendNothing();
  void badImagesSendNothing_data();
  void badImagesSendNothing();
  void infoAndDiff();
  void infoPdfWithoutDisplay();
  void infoPdfRefused_data();
  void infoPdfRefused();
  void linksNoWidgets();
  void unopenablePortAndSilentDevice();
  void interruptStopsBetweenTicks();
  void programOneDevice();
  void verifyMatchAndMismatch();
  void readIntoExistingFileWithForce();
  void readPortsIntoPattern();
  void gangWithOneFaultyDevice();
};

void CliTest::portNamesInFiles_data() {
  QTest::addColumn<QString>("port");
  QTest::addColumn<QString>("name");
  QTest::newRow("list name") << u"COM3"_s << u"COM3"_s;
  QTest::newRow("device") << u"/dev/ttyUSB0"_s << u"ttyUSB0"_s;
  QTest::newRow("stable name") << u"/dev/serial/by-id/usb-FTDI-if00"_s << u"serial_by-id_usb-FTDI-if00"_s;
  QTest::newRow("elsewhere") << u"/tmp/com1"_s << u"tmp_com1"_s;
}

void CliTest::portNamesInFiles() {
  QFETCH(QString, port);
  QFETCH(QString, name);
  QCOMPARE(cli::portFileName(port), name);
  QCOMPARE(cli::outputPathFor(u"out/dump-{port}.232"_s, port), u"out/dump-"_s + name + u".232"_s);
}

void CliTest::portsFile() {
  Cli cli;
  const QString path = cli.path(u"bench.txt"_s);
  test::writeAll(path, "# bench 2\nCOM1\n  /dev/ttyUSB3   # left adapter\n\n\t# gone: COM9\nCOM2\n");
  QString error;
  QCOMPARE(cli::readPortsFile(path, &error), std::optional<QStringList>({u"COM1"_s, u"/dev/ttyUSB3"_s, u"COM2"_s}));
  QVERIFY(!cli::readPortsFile(cli.path(u"missing.txt"_s), &error));
  QVERIFY(error.contains(u"missing.txt"_s));
}

void CliTest::usageErrorsSendNothing_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("words");
  // DEVICE stands for the simulator's path, LINK for a second name of it.
  QTest::newRow("no command") << QStringList{} << u"no command"_s;
  QTest::newRow("unknown command") << QStringList{u"erase"_s} << u"unknown command 'erase'"_s;
  QTest::newRow("no port") << QStringList{u"program"_s, u"IMAGE"_s} << u"at least one --port"_s;
  QTest::newRow("unknown option") << QStringList{u"program"_s, u"IMAGE"_s, u"--speed"_s, u"9"_s}
                                  << u"Unknown option"_s;
  QTest::newRow("not a port") << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"usb0"_s}
                              << u"neither a port name"_s;
  QTest::newRow("port given twice") << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s, u"-p"_s, u"DEVICE"_s}
                                    << u"given twice"_s;
  QTest::newRow("name and path of one port")
      << QStringList{u"verify"_s, u"IMAGE"_s, u"-p"_s, u"COM1"_s, u"--port"_s, u"LINK"_s} << u"the same port"_s;
  QTest::newRow("several ports, one output")
      << QStringList{u"read"_s, u"OUT"_s, u"-p"_s, u"DEVICE"_s, u"-p"_s, u"/tmp/zelbrix-no-such-device"_s}
      << u"{port}"_s;
  QTest::newRow("existing output") << QStringList{u"read"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s} << u"--force"_s;
  QTest::newRow("force without read") << QStringList{u"verify"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s, u"--force"_s}
                                      << u"--force is not used by verify"_s;
}

void CliTest::usageErrorsSendNothing() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, words);
  Cli cli;
  Device device(cli, u"d"_s);
  QVERIFY(device.sim->started());
  const QString link = cli.path(u"link"_s);
  QVERIFY(QFile::link(device.path(), link));
  cli.pointPort(u"COM1"_s, device.path());
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  for (QString& a : arguments) {
    a.replace(u"DEVICE"_s, device.path()).replace(u"LINK"_s, link);
    if (a == u"IMAGE"_s) a = image;
    if (a == u"OUT"_s) a = cli.path(u"out.232"_s);
  }
  const CliResult r = cli.run(arguments);
  QCOMPARE(r.exitCode, 2);
  QVERIFY2(r.err.contains(words), qPrintable(failureText(r)));
  QVERIFY(r.out.isEmpty());
  QTest::qWait(100);
  QCOMPARE(device.framesSeen(), 0);
  QCOMPARE(test::readAll(image), test::bytesOf(test::patternImage()));
}

void CliTest::badImagesSendNothing_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << u"missing.232"_s << u"No such file"_s;
  QTest::newRow("short") << u"short.232"_s << u"holds 100 bytes"_s;
  QTest::newRow("long") << u"long.232"_s << u"holds 3000 bytes"_s;
  QTest::newRow("empty") << u"empty.232"_s << u"holds 0 bytes"_s;
  QTest::newRow("folder") << u"folder.232"_s << u"folder"_s;
  QTest::newRow("fifo") << u"fifo.232"_s << u"Not a regular file"_s;
}

void CliTest::badImagesSendNothing() {
  QFETCH(QString, file);
  QFETCH(QString, reason);
  Cli cli;
  Device device(cli, u"d"_s);
  test::writeAll(cli.path(u"short.232"_s), QByteArray(100, 'x'));
  test::writeAll(cli.path(u"long.232"_s), QByteArray(3000, 'x'));
  test::writeAll(cli.path(u"empty.232"_s), {});
  QDir(cli.dir.path()).mkdir(u"folder.232"_s);
  QCOMPARE(::mkfifo(QFile::encodeName(cli.path(u"fifo.232"_s)).constData(), 0600), 0);
  const QString path = cli.path(file);
  for (const QString& command : {u"program"_s, u"verify"_s}) {
    const CliResult r = cli.run({command, path, u"-p"_s, device.path()});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(path) && r.err.contains(reason), qPrintable(failureText(r)));
  }
  const CliResult info = cli.run({u"info"_s, path});
  QCOMPARE(info.exitCode, 2);
  QVERIFY2(info.err.contains(reason), qPrintable(failureText(info)));
  QTest::qWait(100);
  QCOMPARE(device.framesSeen(), 0);
}

void CliTest::infoAndDiff() {
  Cli cli;
  FlashImage a = test::patternImage(2);
  a[kParityIndexOffset] = 1;
  FlashImage b = a;
  b[288] ^= 0x0F;
  b[kSendCountOffset] = 7;
  const QString pathA = imageFile(cli, u"a.232"_s, a);
  const QString pathB = imageFile(cli, u"b.232"_s, b);

  const CliResult info = cli.run({u"info"_s, pathA, u"--json"_s});
  QCOMPARE(info.exitCode, 0);
  QCOMPARE(QJsonDocument::fromJson(info.out.toUtf8()).object(), infoJson(a));

  const CliResult same = cli.run({u"diff"_s, pathA, pathA});
  QCOMPARE(same.exitCode, 0);
  const CliResult differ = cli.run({u"diff"_s, pathA, pathB, u"--json"_s});
  QCOMPARE(differ.exitCode, 1);
  const QJsonObject diff = QJsonDocument::fromJson(differ.out.toUtf8()).object();
  QCOMPARE(diff.value(u"differences"_s).toInt(), 2);
  const QJsonObject second = diff.value(u"items"_s).toArray().at(1).toObject();
  QCOMPARE(second.value(u"offset"_s).toInt(), 288);
  QCOMPARE(second.value(u"where"_s).toString(), u"K3 command byte 17"_s);
  const CliResult text = cli.run({u"diff"_s, pathA, pathB});
  QCOMPARE(text.exitCode, 1);
  QVERIFY(text.out.contains(u"K1 send count"_s) && text.out.contains(u"2 bytes differ"_s));
}

void CliTest::infoPdfWithoutDisplay() {
  Cli cli;
  // No display, and a platform that would need one: the sheet is laid out offscreen.
  cli.environment = {{u"DISPLAY"_s, {}}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, u"xcb"_s}};
  const FlashImage image = test::typicalImage();
  const QString path = imageFile(cli, u"大廳 B.232"_s, image);
  const QString pdf = cli.path(u"sheet.pdf"_s);
  test::writeAll(pdf, "an older sheet");
  const CliResult r = cli.run({u"info"_s, path, u"--pdf"_s, pdf});
  QCOMPARE(r.exitCode, 0);
  QVERIFY2(r.out.isEmpty() && r.err.isEmpty(), qPrintable(failureText(r)));

  QProcess pdftotext;
  pdftotext.start(u"pdftotext"_s, {pdf, u"-"_s});
  QVERIFY2(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0,
           "pdftotext (Debian package poppler-utils) cannot read the sheet");
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  for (const QString& field : {u"B.232"_s, imageSha256(image), QDate::currentDate().toString(Qt::ISODate),
                               u"38400"_s, u"48 65 6C 6C 6F"_s})
    QVERIFY2(text.contains(field), qPrintable(u"missing: %1\n%2"_s.arg(field, text)));
}

void CliTest::infoPdfRefused_data() {
  // IMAGE and OUT stand for files in the test's folder; nothing but the two inputs may be there after.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("words");
  QTest::newRow("folder missing") << QStringList{u"info"_s, u"IMAGE"_s, u"--pdf"_s, u"no/such/folder/out.pdf"_s}
                                  << u"no/such/folder/out.pdf"_s;
  QTest::newRow("bad image") << QStringList{u"info"_s, u"short.232"_s, u"--pdf"_s, u"OUT"_s}
                             << u"holds 100 bytes"_s;
  QTest::newRow("onto the image") << QStringList{u"info"_s, u"IMAGE"_s, u"--pdf"_s, u"IMAGE"_s}
                                  << u"is the image itself"_s;
  QTest::newRow("with --json") << QStringList{u"info"_s, u"IMAGE"_s, u"--json"_s, u"--pdf"_s, u"OUT"_s}
                               << u"--json is not used with --pdf"_s;
  QTest::newRow("not info") << QStringList{u"diff"_s, u"IMAGE"_s, u"IMAGE"_s, u"--pdf"_s, u"OUT"_s}
                            << u"--pdf is not used by diff"_s;
  QTest::newRow("no file name") << QStringList{u"info"_s, u"IMAGE"_s, u"--pdf"_s} << u"--pdf"_s;
}

void CliTest::infoPdfRefused() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, words);
  Cli cli;
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  test::writeAll(cli.path(u"short.232"_s), QByteArray(100, 'x'));
  const QString out = cli.path(u"out.pdf"_s);
  for (QString& a : arguments) {
    if (a == u"IMAGE"_s) a = image;
    else if (a == u"OUT"_s) a = out;
    else if (a.contains(u'.')) a = cli.path(a);
  }
  const CliResult r = cli.run(arguments);
  QCOMPARE(r.exitCode, 2);
  QVERIFY2(r.err.contains(words), qPrintable(failureText(r)));
  QCOMPARE(QDir(cli.dir.path()).entryList(QDir::Files), (QStringList{u"image.232"_s, u"short.232"_s}));
  QCOMPARE(test::readAll(image), test::bytesOf(test::patternImage()));
}

void CliTest::linksNoWidgets() {
  QProcess ldd;
  ldd.start(u"ldd"_s, {QStringLiteral(ZELBRIX_CLI_PATH)});
  QVERIFY(ldd.waitForFinished(30000) && ldd.exitCode() == 0);
  const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
  QVERIFY2(libraries.contains(u"libQt6Core"_s), qPrintable(libraries));
  QVERIFY2(!libraries.contains(u"libQt6Widgets"_s), qPrintable(libraries));
}

void CliTest::unopenablePortAndSilentDevice() {
  Cli cli;
  Device silent(cli, u"silent"_s, {u"--silent"_s});
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  const QString missing = u"/tmp/zelbrix-no-such-device"_s;
  const CliResult r = cli.run({u"program"_s, image, u"-p"_s, missing, u"-p"_s, silent.path(), u"--json"_s});
  QCOMPARE(r.exitCode, 1);
  const auto objects = r.objects();
  QCOMPARE(objects.size(), 2);
  std::map<QString, QJsonObject> byPort;
  for (const QJsonObject& o : objects) byPort[o.value(u"port"_s).toString()] = o;
  QCOMPARE(byPort[missing].value(u"result"_s).toString(), u"port-unavailable"_s);
  QCOMPARE(byPort[silent.path()].value(u"result"_s).toString(), u"no-response"_s);
  QVERIFY(byPort[silent.path()].value(u"message"_s).toString().contains(u"handshake"_s));
  // Words on stderr, only JSON on stdout.
  QVERIFY2(r.err.contains(missing) && r.err.contains(u"no-response"_s), qPrintable(r.err));
}

void CliTest::interruptStopsBetweenTicks() {
  Cli cli;
  Device device(cli, u"d"_s);
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  QProcess process;
  cli.start(process, {u"program"_s, image, u"-p"_s, device.path(), u"--json"_s});
  QVERIFY(process.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(device.sim->output().contains(u"W frame 3 "_s), 5000);
  ::kill(pid_t(process.processId()), SIGINT);
  QVERIFY(process.waitForFinished(10000));
  QCOMPARE(process.exitCode(), 130);
  const QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
  QCOMPARE(report.value(u"result"_s).toString(), u"interrupted"_s);
  // Nothing more goes out once it has stopped.
  const int frames = device.framesSeen();
  QTest::qWait(500);
  QCOMPARE(device.framesSeen(), frames);
  QVERIFY(frames < 20);
}

void CliTest::programOneDevice() {
  Cli cli;
  Device device(cli, u"d"_s);
  FlashImage image = test::patternImage(11);
  image[0] = 0x53;  // the protocol's letters inside the data go out unchanged
  image[1] = 0x4B;
  const QString file = imageFile(cli, u"image.232"_s, image);
  const CliResult r = cli.run({u"program"_s, file, u"--port"_s, device.path()});
  QCOMPARE(r.exitCode, 0);
  QVERIFY2(r.out.contains(u"ok, programmed and verified"_s), qPrintable(failureText(r)));
  QVERIFY(r.out.contains(u"writing"_s) && r.out.contains(u"verifying"_s));  // one line per phase
  QVERIFY(r.err.isEmpty());
  device.sim->stop();
  QCOMPARE(test::readAll(device.flashPath), test::bytesOf(image));
}

void CliTest::verifyMatchAndMismatch() {
  Cli cli;
  const FlashImage flash = test::patternImage(4);
  Device good(cli, u"good"_s, {}, test::bytesOf(flash));
  Device bad(cli, u"bad"_s, {u"--corrupt-offset"_s, u"288"_s}, test::bytesOf(flash));
  cli.pointPort(u"COM3"_s, good.path());
  const QString file = imageFile(cli, u"image.232"_s, flash);

  const CliResult match = cli.run({u"verify"_s, file, u"-p"_s, u"COM3"_s, u"--json"_s});
  QCOMPARE(match.exitCode, 0);
  const QJsonObject ok = match.objects().value(0);
  QCOMPARE(ok.value(u"result"_s).toString(), u"ok"_s);
  QCOMPARE(ok.value(u"device"_s).toString(), good.path());
  QCOMPARE(ok.value(u"bytes_received"_s).toInt(), kImageSize);
  QVERIFY(!good.sim->output().contains(u"W frame"_s));  // verifying writes nothing

  const CliResult mismatch = cli.run({u"verify"_s, file, u"-p"_s, bad.path()});
  QCOMPARE(mismatch.exitCode, 1);
  QVERIFY2(mismatch.out.contains(u"1 byte differs"_s) &&
               mismatch.out.contains(u"offset 288 (K3 command byte 17): expected 0x%1, found 0x%2"_s.arg(
                   ByteToHex(flash[288]), ByteToHex(std::uint8_t(flash[288] ^ 0xFF)))),
           qPrintable(failureText(mismatch)));
  QVERIFY(mismatch.err.contains(u"verify-failed"_s));
}

void CliTest::readIntoExistingFileWithForce() {
  Cli cli;
  const FlashImage flash = test::patternImage(5);
  Device device(cli, u"d"_s, {}, test::bytesOf(flash));
  const QString out = cli.path(u"dump.232"_s);
  test::writeAll(out, "old");
  const CliResult r = cli.run({u"read"_s, out, u"-p"_s, device.path(), u"--force"_s});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(test::readAll(out), test::bytesOf(flash));
}

void CliTest::readPortsIntoPattern() {
  Cli cli;
  const FlashImage flashA = test::patternImage(6);
  const FlashImage flashB = test::patternImage(7);
  Device a(cli, u"a"_s, {}, test::bytesOf(flashA));
  Device b(cli, u"b"_s, {}, test::bytesOf(flashB));
  Device shortAnswer(cli, u"short"_s, {u"--answer-bytes"_s, u"1000"_s}, test::bytesOf(flashA));
  cli.pointPort(u"COM1"_s, a.path());
  cli.pointPort(u"COM2"_s, b.path());
  cli.pointPort(u"COM3"_s, shortAnswer.path());
  const CliResult r =
      cli.run({u"read"_s, cli.path(u"dump-{port}.232"_s), u"-p"_s, u"COM1"_s, u"-p"_s, u"COM2"_s, u"-p"_s, u"COM3"_s,
               u"--json"_s});
  QCOMPARE(r.exitCode, 1);
  QCOMPARE(test::readAll(cli.path(u"dump-COM1.232"_s)), test::bytesOf(flashA));
  QCOMPARE(test::readAll(cli.path(u"dump-COM2.232"_s)), test::bytesOf(flashB));
  QVERIFY(!QFileInfo::exists(cli.path(u"dump-COM3.232"_s)));  // a short answer writes nothing
  for (const QJsonObject& o : r.objects()) {
    if (o.value(u"port"_s).toString() != u"COM3"_s) continue;
    QCOMPARE(o.value(u"result"_s).toString(), u"no-response"_s);
    QCOMPARE(o.value(u"bytes_received"_s).toInt(), 1000);
  }
  QCOMPARE(r.objects().size(), 3);
}

void CliTest::gangWithOneFaultyDevice() {
  Cli cli;
  std::vector<std::unique_ptr<Device>> devices;
  for (int i = 0; i < 4; ++i)
    devices.push_back(std::make_unique<Device>(
        cli, u"d%1"_s.arg(i), i == 2 ? QStringList{u"--stop-ack-at"_s, u"5"_s} : QStringList{}));
  for (const auto& d : devices) QVERIFY(d->sim->started());
  const QString list = cli.path(u"bench.txt"_s);
  test::writeAll(list, u"# the bench\n%1\n%2  # middle adapter\n%3\n"_s
                           .arg(devices[0]->path(), devices[1]->path(), devices[2]->path())
                           .toUtf8());
  const FlashImage image = test::patternImage(13);
  const QString file = imageFile(cli, u"image.232"_s, image);

  const CliResult r = cli.run({u"program"_s, file, u"--ports-from"_s, list, u"-p"_s, devices[3]->path()}, 90000);
  QCOMPARE(r.exitCode, 1);
  QVERIFY2(r.out.contains(u"3 of 4 ok"_s), qPrintable(failureText(r)));
  QVERIFY(r.out.contains(u"no-response"_s));
  for (std::size_t i = 0; i < devices.size(); ++i) {
    Device& d = *devices[i];
    if (i == 2) {
      QVERIFY(d.sim->output().contains(u"W frame 5 offset 64"_s));
      QVERIFY(!d.sim->output().contains(u"W frame 6 "_s));
      continue;
    }
    const std::vector<double> times = writeFrameTimes(d.sim->output());
    QCOMPARE(times.size(), std::size_t(kFrameCount));
    // Each port keeps the device's pace whatever the others do. The device
    // sees the frames with its own scheduling noise, hence the margin.
    for (std::size_t k = 1; k < times.size(); ++k) {
      const double gapMs = (times[k] - times[k - 1]) * 1000;
      QVERIFY2(gapMs > 190, qPrintable(u"port %1 frame %2: gap %3 ms"_s.arg(i).arg(k).arg(gapMs)));
    }
    const double meanGapMs = (times.back() - times.front()) * 1000 / double(times.size() - 1);
    QVERIFY2(meanGapMs < 210, qPrintable(u"port %1: mean gap %2 ms"_s.arg(i).arg(meanGapMs)));
    d.sim->stop();
    QCOMPARE(test::readAll(d.flashPath), test::bytesOf(image));
  }
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
