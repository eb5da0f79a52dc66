// zelbrix-cli as a user runs it: a process of its own against zelbrix-sim
// devices on pseudo-terminals; device runs take their true time.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <set>

#include "cli/cli.h"
#include "cli/cli_ports.h"
#include "files/ports_file.h"
#include "link/port_names.h"
#include "fake_serial_port.h"
#include "image/count_note.h"
#include "image/image_json.h"
#include "image/image_report.h"
#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "link/port_choice.h"
#include "recording_port.h"
#include "sim_device.h"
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
    return finish(process, timeoutMs);
  }

  static CliResult finish(QProcess& process, int timeoutMs = 60000) {
    CliResult result;
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs)) {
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

int writeFramesSeen(const QString& log) { return int(log.count(u" W frame "_s)); }

// Only to a process that still runs: pid 0 would signal the whole group.
bool sendSignal(const QProcess& process, int signo) {
  const qint64 pid = process.processId();
  return pid > 0 && ::kill(pid_t(pid), signo) == 0;
}

std::map<QString, QJsonObject> byPort(const QList<QJsonObject>& objects) {
  std::map<QString, QJsonObject> reports;
  for (const QJsonObject& o : objects) reports[o.value(u"port"_s).toString()] = o;
  return reports;
}

// What a terminal shows of the command's live lines, followed byte by byte:
// where each redraw began (the row it moved up to) and the widest line.
struct Screen {
  int columns = 80;
  int row = 0;
  int column = 0;
  std::vector<int> redrawRows;
  int widestLine = 0;
  int lowestRow = 0;

  void feed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == u'\x1b' && i + 1 < text.size() && text[i + 1] == u'[') {
        qsizetype end = i + 2;
        while (end < text.size() && !text[end].isLetter()) ++end;
        if (end < text.size() && text[end] == u'A') {
          row = std::max(0, row - std::max(1, text.mid(i + 2, end - i - 2).toInt()));
          redrawRows.push_back(row);
        }
        i = end;
      } else if (c == u'\r') {
        column = 0;
      } else if (c == u'\n') {
        ++row;
      } else if (c.unicode() >= 0x20) {
        if (column == columns) {  // the terminal wraps
          ++row;
          column = 0;
        }
        ++column;
        widestLine = std::max(widestLine, column);
      }
      lowestRow = std::max(lowestRow, row);
    }
  }
};

// The device's side of a run in memory, for runs that need no timing of a line.
PortRun::PortFactory inMemoryDevices() {
  return [] {
    auto port = std::make_unique<FakeSerialPort>();
    auto device = std::make_shared<sim::DeviceModel>();
    port->setDevice([device](std::uint8_t byte) {
      const auto reply = device->receive(byte);
      return reply ? reply->bytes : std::vector<std::uint8_t>{};
    });
    return port;
  };
}

}  // namespace

class CliTest : public QObject {
  Q_OBJECT
 private slots:
  void portNamesInFiles_data();
  void portNamesInFiles();
  void portsFile();
  void portEntries_data();
  void portEntries();
  void devicePathsNotOpenedAsWritten_data();
  void devicePathsNotOpenedAsWritten();
  void usageLineNamesTheCommand();
  void usageErrorsSendNothing_data();
  void usageErrorsSendNothing();
  void badImagesSendNothing_data();
  void badImagesSendNothing();
  void infoAndDiff();
  void infoPdfWithoutDisplay();
  void infoPdfRefused_data();
  void infoPdfRefused();
  void linksNoWidgets();
  void unopenablePortAndSilentDevice_data();
  void unopenablePortAndSilentDevice();
  void signalsStopBetweenTicks_data();
  void signalsStopBetweenTicks();
  void threadsThatCannotStartAreReported();
  void portTextsLeadToTheirDevices();
  void liveLinesFitTheTerminal_data();
  void liveLinesFitTheTerminal();
  void programOneDevice();
  void runsOutliveTheirOutput_data();
  void runsOutliveTheirOutput();
  void verifyMatchAndMismatch();
  void readIntoExistingFileWithForce();
  void readPortsIntoPattern();
  void gangWithFaultyAndVanishingDevices();
  void logRecordsEveryRun();
  void reportRefusesWhatItCannotRead_data();
  void reportRefusesWhatItCannotRead();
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
  // As a Windows editor saves it: a byte order mark and CRLF line ends.
  test::writeAll(path, "\xEF\xBB\xBF# bench 2\r\nCOM1\r\n  /dev/ttyUSB3   # left adapter\r\n\r\n\t# gone: COM9\r\nCOM2\r\n");
  QString error;
  QCOMPARE(readPortsFile(path, &error), std::optional<QStringList>({u"COM1"_s, u"/dev/ttyUSB3"_s, u"COM2"_s}));
}

void CliTest::portEntries_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QString>("device");  // empty: refused, naming the entry
  QTest::newRow("path") << QByteArray("[Ports]\nCOM1=/dev/serial/by-id/usb-A-if00\n")
                        << u"/dev/serial/by-id/usb-A-if00"_s;
  QTest::newRow("comma") << QByteArray("[Ports]\nCOM1=/dev/serial/by-id/usb-Vendor,_Inc-if00\n")
                         << u"/dev/serial/by-id/usb-Vendor,_Inc-if00"_s;
  QTest::newRow("commas, spaces around the value") << QByteArray("[Ports]\nCOM1 =  /dev/x/a,b,c  \n")
                                                   << u"/dev/x/a,b,c"_s;
  QTest::newRow("trailing comma") << QByteArray("[Ports]\nCOM1=/dev/x/a,\n") << u"/dev/x/a,"_s;
  QTest::newRow("trailing comma, CRLF") << QByteArray("[Ports]\r\nCOM1=/dev/x/a,\r\n") << u"/dev/x/a,"_s;
  // Stored, the list is written back as "/dev/x/a, ": it must stay refused.
  QTest::newRow("space before a trailing comma") << QByteArray("[Ports]\nCOM1=/dev/x/a ,\n") << QString();
  QTest::newRow("space after a trailing comma") << QByteArray("[Ports]\nCOM1=/dev/x/a, \n") << QString();
  QTest::newRow("comma and space") << QByteArray("[Ports]\nCOM1=/dev/x/Vendor, Inc\n") << QString();
  QTest::newRow("space before comma") << QByteArray("[Ports]\nCOM1=/dev/x/a ,b\n") << QString();
  QTest::newRow("quoted") << QByteArray("[Ports]\nCOM1=\"/dev/x/Vendor, Inc\"\n") << u"/dev/x/Vendor, Inc"_s;
  QTest::newRow("the exact text in another section")
      << QByteArray("[Other]\nCOM1=/dev/x/a,b\n[Ports]\nCOM1=/dev/x/a, b\n") << QString();
  QTest::newRow("no entry") << QByteArray("[Ports]\nCOM2=/dev/x\n") << u"/dev/ttyS0"_s;
  // Opened, the path would be cut at the NUL: another device than written.
  const char nul[] = "[Ports]\nCOM1=/dev/ttyUSB0\0/x\n";
  QTest::newRow("a NUL in the path") << QByteArray(nul, sizeof nul - 1) << QString();
  QTest::newRow("a NUL written as an escape") << QByteArray("[Ports]\nCOM1=\"/dev/ttyUSB0\\0/x\"\n") << QString();
  // Read as U+FFFD, the path would be opened with other bytes than written.
  QTest::newRow("a byte that is no UTF-8") << QByteArray("[Ports]\nCOM1=/dev/tty\xA0USB0\n") << QString();
  QTest::newRow("no UTF-8, split at a comma") << QByteArray("[Ports]\nCOM1=/dev/a,b\x8B\n") << QString();
  const char nulInList[] = "[Ports]\nCOM1=/dev/x/a\0,b\n";
  QTest::newRow("a NUL in a path split at a comma") << QByteArray(nulInList, sizeof nulInList - 1) << QString();
}

void CliTest::portEntries() {
  QFETCH(QByteArray, ini);
  QFETCH(QString, device);
  Cli cli;
  const QString path = cli.path(u"Lumiset.conf"_s);
  test::writeAll(path, ini);
  // As read, and after the editor has stored its choice (which rewrites the file).
  for (const bool stored : {false, true}) {
    PortChoiceStore store(path);
    QString error;
    StoreFailure failure;
    if (stored) QVERIFY(store.saveIndex(3, &failure));
    const auto resolved = resolvePort(u"COM1"_s, store, &error);
    if (device.isEmpty()) {
      QVERIFY(!resolved);
      QVERIFY2(error.contains(u"[Ports] entry COM1 in "_s + path), qPrintable(error));
    } else {
      QCOMPARE(resolved, std::optional<QString>(device));
    }
  }
}

void CliTest::devicePathsNotOpenedAsWritten_data() {
  QTest::addColumn<QString>("port");
  QTest::addColumn<QString>("reason");
  QTest::newRow("a NUL") << u"/dev/ttyUSB0"_s + QChar(0) + u"/x"_s << u"'/dev/ttyUSB0\\x00/x' holds a NUL character"_s;
  QTest::newRow("bytes that were no UTF-8") << u"/dev/tty"_s + QChar(QChar::ReplacementCharacter) + u"USB0"_s
                                            << u"holds bytes that are no UTF-8 text"_s;
}

// A port text as a [Station] slot may hold it (the settings file's escapes
// make any character): it would be opened as another path than written.
void CliTest::devicePathsNotOpenedAsWritten() {
  QFETCH(QString, port);
  QFETCH(QString, reason);
  Cli cli;
  const PortChoiceStore store(cli.path(u"Lumiset.conf"_s));
  QString error;
  QVERIFY(!resolvePort(port, store, &error));
  QVERIFY2(error.contains(reason), qPrintable(error));
}

void CliTest::usageLineNamesTheCommand() {
  Cli cli;
  const CliResult r = cli.run({u"--help"_s});  // started by its full path
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.out.section(u'\n', 0, 0), u"Usage: zelbrix-cli [options] command [arguments...]"_s);
}

void CliTest::usageErrorsSendNothing_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("words");
  // DEVICE stands for the simulator's path, LINK for a second name of it,
  // FILE:name for a file of the test's folder.
  QTest::newRow("no command") << QStringList{} << u"no command"_s;
  QTest::newRow("unknown command") << QStringList{u"erase"_s} << u"unknown command 'erase'"_s;
  QTest::newRow("no port") << QStringList{u"program"_s, u"IMAGE"_s} << u"at least one --port"_s;
  QTest::newRow("unknown option") << QStringList{u"program"_s, u"IMAGE"_s, u"--speed"_s, u"9"_s}
                                  << u"unknown option --speed"_s;
  QTest::newRow("not a port") << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"usb0"_s}
                              << u"neither a port name"_s;
  QTest::newRow("control character in a port") << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"CO\x01M1"_s}
                                               << u"'CO\\x01M1' is neither a port name"_s;
  QTest::newRow("port given twice") << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s, u"-p"_s, u"DEVICE"_s}
                                    << u"given twice"_s;
  QTest::newRow("name and path of one port")
      << QStringList{u"verify"_s, u"IMAGE"_s, u"-p"_s, u"COM1"_s, u"--port"_s, u"LINK"_s} << u"the same port"_s;
  QTest::newRow("name in the first of two ports files, path given")
      << QStringList{u"verify"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:com1.txt"_s, u"-p"_s, u"LINK"_s,
                     u"--ports-from"_s, u"FILE:other.txt"_s}
      << u"the same port"_s;
  QTest::newRow("several ports, one output")
      << QStringList{u"read"_s, u"OUT"_s, u"-p"_s, u"DEVICE"_s, u"-p"_s, u"/tmp/zelbrix-no-such-device"_s}
      << u"{port}"_s;
  QTest::newRow("existing output") << QStringList{u"read"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s} << u"--force"_s;
  QTest::newRow("output folder cannot be written")
      << QStringList{u"read"_s, u"/proc/zelbrix-dump.232"_s, u"-p"_s, u"DEVICE"_s} << u"folder cannot be written"_s;
  QTest::newRow("force without read") << QStringList{u"verify"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s, u"--force"_s}
                                      << u"--force is not used by verify"_s;
  QTest::newRow("[Ports] entry with a comma and a space")
      << QStringList{u"verify"_s, u"IMAGE"_s, u"-p"_s, u"COM5"_s} << u"[Ports] entry COM5"_s;
  QTest::newRow("ports file missing") << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:missing.txt"_s}
                                      << u"missing.txt: No such file"_s;
  QTest::newRow("ports file is a FIFO") << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:fifo.txt"_s}
                                        << u"fifo.txt: Not a regular file"_s;
  QTest::newRow("first of two ports files is a FIFO")
      << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:fifo.txt"_s, u"--ports-from"_s,
                     u"FILE:com1.txt"_s}
      << u"fifo.txt: Not a regular file"_s;
  QTest::newRow("ports file names no port")
      << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:none.txt"_s} << u"none.txt: it names no port"_s;
  QTest::newRow("UTF-16 ports file") << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:utf16.txt"_s}
                                     << u"utf16.txt: not a UTF-8 text file"_s;
  QTest::newRow("NUL in a ports file") << QStringList{u"program"_s, u"IMAGE"_s, u"--ports-from"_s, u"FILE:nul.txt"_s}
                                       << u"nul.txt: not a UTF-8 text file"_s;
  QTest::newRow("record that cannot be written")
      << QStringList{u"program"_s, u"IMAGE"_s, u"-p"_s, u"DEVICE"_s, u"--log"_s, u"FILE:folder"_s}
      << u"folder: the record cannot be written"_s;
  QTest::newRow("record of a command that runs nothing")
      << QStringList{u"info"_s, u"IMAGE"_s, u"--log"_s, u"FILE:log.jsonl"_s} << u"--log is not used by info"_s;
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
  test::writeAll(cli.path(u"config/Corvane/Lumiset.conf"_s),
                 test::readAll(cli.path(u"config/Corvane/Lumiset.conf"_s)) +
                     u"COM5=%1/usb-Vendor, Inc-if00\n"_s.arg(cli.dir.path()).toUtf8());
  test::writeAll(cli.path(u"com1.txt"_s), "COM1\n");
  test::writeAll(cli.path(u"other.txt"_s), "/tmp/zelbrix-no-such-device\n");
  test::writeAll(cli.path(u"none.txt"_s), "# bench C: nothing yet\n\n");
  test::writeAll(cli.path(u"utf16.txt"_s), QByteArray("\xFF\xFE" "C\0O\0M\0" "1\0\n\0", 12));
  test::writeAll(cli.path(u"nul.txt"_s), QByteArray("COM1\0\n", 6));
  QVERIFY(QDir(cli.dir.path()).mkdir(u"folder"_s));
  QCOMPARE(::mkfifo(QFile::encodeName(cli.path(u"fifo.txt"_s)).constData(), 0600), 0);
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  QStringList files;
  for (QString& a : arguments) {
    a.replace(u"DEVICE"_s, device.path()).replace(u"LINK"_s, link);
    if (a == u"IMAGE"_s) a = image;
    if (a == u"OUT"_s) a = cli.path(u"out.232"_s);
    if (a.startsWith(u"FILE:"_s)) files << (a = cli.path(a.mid(5)));
  }
  const CliResult r = cli.run(arguments, 10000);
  QCOMPARE(r.exitCode, 2);
  QVERIFY2(r.err.contains(words), qPrintable(failureText(r)));
  for (const QString& file : files)  // a file is named once, if at all
    QVERIFY2(r.err.count(file) <= 1, qPrintable(r.err));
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

void CliTest::unopenablePortAndSilentDevice_data() {
  QTest::addColumn<QString>("language");  // the editor's stored language choice; empty: none
  QTest::newRow("no language chosen") << QString();
  // The machine words never follow the window's language.
  QTest::newRow("English chosen in the editor") << u"en"_s;
}

void CliTest::unopenablePortAndSilentDevice() {
  QFETCH(QString, language);
  Cli cli;
  if (!language.isEmpty())
    QSettings(cli.path(u"config/Corvane/Lumiset.conf"_s), QSettings::IniFormat).setValue(u"View/Language"_s, language);
  Device silent(cli, u"silent"_s, {u"--silent"_s});
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  const QString missing = test::missingDevice();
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

void CliTest::signalsStopBetweenTicks_data() {
  QTest::addColumn<QList<int>>("signalsSent");
  QTest::addColumn<int>("status");
  QTest::newRow("Ctrl-C") << QList<int>{SIGINT} << 130;
  QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << 143;
  // The first decides; the second ends the command at once, still reported.
  QTest::newRow("SIGTERM, then Ctrl-C") << QList<int>{SIGTERM, SIGINT} << 143;
  QTest::newRow("Ctrl-C, then SIGTERM") << QList<int>{SIGINT, SIGTERM} << 130;
}

void CliTest::signalsStopBetweenTicks() {
  QFETCH(QList<int>, signalsSent);
  QFETCH(int, status);
  Cli cli;
  Device device(cli, u"d"_s);
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  QProcess process;
  cli.start(process, {u"program"_s, image, u"-p"_s, device.path(), u"--json"_s});
  QVERIFY(process.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(device.sim->output().contains(u"W frame 3 "_s), 5000);
  QVERIFY(sendSignal(process, signalsSent[0]));
  if (signalsSent.size() > 1) {
    // The second comes while the first is being acted on, or the command is
    // on its way out; or it finds the command gone.
    process.setReadChannel(QProcess::StandardError);
    QByteArray stopping;
    QElapsedTimer waited;
    waited.start();
    while (!stopping.contains("stopping every run") && process.state() != QProcess::NotRunning &&
           waited.elapsed() < 5000) {
      process.waitForReadyRead(100);
      stopping += process.readAllStandardError();
    }
    sendSignal(process, signalsSent[1]);
    process.setReadChannel(QProcess::StandardOutput);
  }
  const CliResult r = Cli::finish(process, 10000);
  QVERIFY2(r.exitCode == status, qPrintable(failureText(r)));
  QCOMPARE(r.objects().size(), 1);
  QCOMPARE(r.objects()[0].value(u"result"_s).toString(), u"interrupted"_s);
  if (signalsSent.size() == 1)
    QCOMPARE(r.objects()[0].value(u"message"_s).toString(),
             signalsSent[0] == SIGINT ? u"stopped by Ctrl-C"_s : u"stopped by SIGTERM"_s);
  // Nothing more goes out once it has stopped.
  const int frames = device.framesSeen();
  QTest::qWait(500);
  QCOMPARE(device.framesSeen(), frames);
  QVERIFY(frames < 20);
}

void CliTest::threadsThatCannotStartAreReported() {
  // Forty ports, of which every third gets no thread, as under a process's
  // thread or memory limit; in memory, so that only the threads count.
  Cli cli;
  const QString image = imageFile(cli, u"image.232"_s, test::patternImage());
  QStringList arguments{u"zelbrix-cli"_s, u"program"_s, image, u"--json"_s};
  for (int i = 0; i < 40; ++i) arguments << u"-p"_s << u"/tmp/zelbrix-no-such-device/%1"_s.arg(i);
  std::atomic<int> starts{0};
  cli::Engine engine;
  engine.makePort = inMemoryDevices();
  engine.startThread = [&starts](QThread& thread) {
    return ++starts % 3 != 0 && GangRun::startThread(thread);
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
  engine.out = out.get();
  engine.err = err.get();
  // One SIGTERM, as timeout and systemd send it, once the runs are writing.
  QElapsedTimer sinceTerm;
  QTimer::singleShot(1000, [&sinceTerm] {
    sinceTerm.start();
    ::kill(::getpid(), SIGTERM);
  });
  const int status = cli::run(arguments, engine);
  const qint64 endedAfterMs = sinceTerm.elapsed();
  QCOMPARE(status, 143);
  QVERIFY2(endedAfterMs < 1000, qPrintable(QString::number(endedAfterMs)));

  CliResult r;
  r.out = test::readAllOf(out.get());
  const auto reports = r.objects();
  QCOMPARE(reports.size(), 40);
  int unstarted = 0;
  for (const QJsonObject& report : reports) {
    const int port = report.value(u"port"_s).toString().section(u'/', -1).toInt();
    if ((port + 1) % 3 == 0) {
      ++unstarted;
      QCOMPARE(report.value(u"result"_s).toString(), u"port-unavailable"_s);
      QCOMPARE(report.value(u"message"_s).toString(), u"could not start a thread for this port"_s);
    } else {
      QCOMPARE(report.value(u"result"_s).toString(), u"interrupted"_s);
      QCOMPARE(report.value(u"message"_s).toString(), u"stopped by SIGTERM"_s);
    }
  }
  QCOMPARE(unstarted, 13);
}

void CliTest::portTextsLeadToTheirDevices() {
  // Each way of naming a port, in one run: a relative path, a path with
  // spaces and a carriage return around it, a name in any case, and names
  // from two ports files, one written on Windows, one through a [Ports]
  // entry whose path holds a comma.
  Cli cli;
  const FlashImage flash = test::patternImage(8);
  std::vector<std::unique_ptr<Device>> devices;
  for (int i = 0; i < 5; ++i) {
    devices.push_back(std::make_unique<Device>(cli, u"d%1"_s.arg(i), QStringList{}, test::bytesOf(flash)));
    QVERIFY(devices.back()->sim->started());
  }
  QVERIFY(QDir(cli.dir.path()).mkpath(u"sims"_s));
  QVERIFY(QFile::link(devices[0]->path(), cli.path(u"sims/dev1"_s)));
  const QString comma = cli.path(u"usb-Vendor,_Inc-if00"_s);
  QVERIFY(QFile::link(devices[4]->path(), comma));
  cli.pointPort(u"COM3"_s, devices[2]->path());
  cli.pointPort(u"COM4"_s, devices[3]->path());
  test::writeAll(cli.path(u"config/Corvane/Lumiset.conf"_s),
                 test::readAll(cli.path(u"config/Corvane/Lumiset.conf"_s)) + "COM5=" + comma.toUtf8() + "\n");
  test::writeAll(cli.path(u"a.ports"_s), "\xEF\xBB\xBF COM4 \r\n");
  test::writeAll(cli.path(u"b.ports"_s), "# the comma adapter\nCOM5\n");
  const QString image = imageFile(cli, u"image.232"_s, flash);

  QProcess process;
  process.setWorkingDirectory(cli.dir.path());
  cli.start(process, {u"verify"_s, image, u"-p"_s, u"sims/dev1"_s, u"--ports-from"_s, u"a.ports"_s, u"-p"_s,
                      u" %1\r"_s.arg(devices[1]->path()), u"--ports-from"_s, u"b.ports"_s, u"-p"_s, u" com3 "_s});
  const CliResult r = Cli::finish(process);
  QVERIFY2(r.exitCode == 0, qPrintable(failureText(r)));
  // The summary lists the ports in the order given, relative paths made absolute.
  const QStringList order{QDir(cli.dir.path()).absoluteFilePath(u"sims/dev1"_s), u"COM4"_s, devices[1]->path(),
                          u"COM5"_s, u"com3"_s};
  const QString summary = r.out.section(u"PORT "_s, -1);
  qsizetype at = 0;
  for (const QString& port : order) {
    const qsizetype found = summary.indexOf(u"\n"_s + port + u' ', at);
    QVERIFY2(found >= 0, qPrintable(port + u"\n"_s + r.out));
    at = found + 1;
  }
  QVERIFY(summary.contains(u"5 of 5 ok"_s));
  for (auto& device : devices) QVERIFY(device->sim->output().contains(u"R read request"_s));
}

void CliTest::liveLinesFitTheTerminal_data() {
  QTest::addColumn<int>("rows");
  QTest::newRow("a line per port") << 24;
  QTest::newRow("fewer rows than ports") << 2;
}

void CliTest::liveLinesFitTheTerminal() {
  QFETCH(int, rows);
  Cli cli;
  const FlashImage flash = test::patternImage(9);
  Device a(cli, u"a"_s, {}, test::bytesOf(flash));
  Device b(cli, u"b"_s, {}, test::bytesOf(flash));
  // Stable names as a bench uses them, far wider than the terminal.
  const QString byId = cli.path(u"dev/serial/by-id"_s);
  QVERIFY(QDir().mkpath(byId));
  const QString stem = byId + u"/usb-FTDI_FT232R_USB_UART_Quad_RS232-HS_Adapter_Bench_A_Left_Rack_"_s;
  QVERIFY(QFile::link(a.path(), stem + u"A1B2C3D4-if00-port0"_s));
  QVERIFY(QFile::link(b.path(), stem + u"E5F6A7B8-if00-port0"_s));
  const QString image = imageFile(cli, u"image.232"_s, flash);

  test::PtyPair terminal;
  terminal.setSize(80, rows);
  QProcess process;
  process.setStandardOutputFile(terminal.devicePath());
  process.setStandardErrorFile(terminal.devicePath());
  cli.start(process, {u"verify"_s, image, u"-p"_s, stem + u"A1B2C3D4-if00-port0"_s, u"-p"_s,
                      stem + u"E5F6A7B8-if00-port0"_s});
  QVERIFY(process.waitForStarted());
  auto drain = [&terminal] {
    const std::vector<std::uint8_t> bytes = terminal.receive(50);
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  };
  QString at80;
  while (!at80.contains(u"reading"_s) && process.state() != QProcess::NotRunning) at80 += drain();
  QTest::qWait(1000);
  at80 += drain();
  // Narrower, as when the window is made smaller.
  terminal.setSize(60, rows);
  QVERIFY(sendSignal(process, SIGWINCH));
  QString at60;
  while (process.state() != QProcess::NotRunning) {
    at60 += drain();
    process.waitForFinished(10);
  }
  at60 += drain();
  QCOMPARE(process.exitCode(), 0);

  // The live lines never wrap, so every redraw begins on the row the first
  // one began on, and none reaches below the rows of the live lines.
  Screen screen;
  screen.feed(at80);
  QVERIFY2(screen.widestLine <= 79, qPrintable(at80));
  QVERIFY(screen.redrawRows.size() >= 5);
  for (int row : screen.redrawRows) QCOMPARE(row, screen.redrawRows.front());
  QCOMPARE(screen.lowestRow - screen.redrawRows.front(), rows < 3 ? 1 : 2);
  if (rows < 3) QVERIFY(at80.contains(u"2 ports: "_s));

  // Narrower from the second redraw after the change on (the first may have
  // been under way), up to the summary at the end, which may wrap.
  static const QRegularExpression redrawStart(u"\x1b\\[\\d+A"_s);
  auto redraws = redrawStart.globalMatch(at60);
  QVERIFY(redraws.hasNext());
  redraws.next();
  QVERIFY(redraws.hasNext());
  const QString live = at60.mid(redraws.next().capturedStart()).section(u"\n\n"_s, 0, 0);
  Screen narrow;
  narrow.columns = 60;
  narrow.feed(live);
  QVERIFY2(narrow.widestLine <= 59, qPrintable(live));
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
  // The pattern's counts do not match its commands: said first, and the run goes on.
  QStringList warned;
  for (const QString& warning : countWarnings(image)) warned << u"zelbrix-cli: warning: "_s + warning;
  QVERIFY(!warned.isEmpty());
  QCOMPARE(r.err, warned.join(u'\n') + u'\n');
  device.sim->stop();
  QCOMPARE(test::readAll(device.flashPath), test::bytesOf(image));
}

void CliTest::runsOutliveTheirOutput_data() {
  QTest::addColumn<bool>("hangUp");
  QTest::newRow("standard output closed (| head -1)") << false;
  QTest::newRow("terminal hung up") << true;
}

void CliTest::runsOutliveTheirOutput() {
  QFETCH(bool, hangUp);
  Cli cli;
  Device a(cli, u"a"_s);
  Device b(cli, u"b"_s);
  const FlashImage image = test::patternImage(12);
  const QString file = imageFile(cli, u"image.232"_s, image);
  test::PtyPair terminal;
  QProcess process;
  QProcess head;
  if (hangUp) {
    process.setStandardOutputFile(terminal.devicePath());
    process.setStandardErrorFile(terminal.devicePath());
  } else {
    process.setStandardOutputProcess(&head);
  }
  cli.start(process, {u"program"_s, file, u"-p"_s, a.path(), u"-p"_s, b.path()});
  if (!hangUp) head.start(u"head"_s, {u"-n"_s, u"1"_s});
  QVERIFY(process.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(a.sim->output().contains(u"W frame 3 "_s), 5000);
  if (hangUp) {
    QVERIFY(sendSignal(process, SIGHUP));
    terminal.hangUp();
  }
  if (hangUp) {
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
  } else {
    const CliResult r = Cli::finish(process, 60000);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err.count(u"standard output cannot be written"_s), 1);
  }
  for (Device* device : {&a, &b}) {
    QCOMPARE(writeFramesSeen(device->sim->output()), kFrameCount);
    QVERIFY(device->sim->output().contains(u"R read request"_s));
    device->sim->stop();
    QCOMPARE(test::readAll(device->flashPath), test::bytesOf(image));
  }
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
  // stderr's line says it whole.
  QVERIFY2(mismatch.err.contains(u"verify-failed: 1 byte differs: offset 288 (K3 command byte 17): expected 0x"_s),
           qPrintable(mismatch.err));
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

void CliTest::gangWithFaultyAndVanishingDevices() {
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

  // Run in this process, over ports that note when each byte is handed to
  // them: the frames' spacing is seen from outside the runs' own reports.
  test::WriteRecorder written;
  cli::Engine engine;
  engine.makePort = written.factory();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
  engine.out = out.get();
  engine.err = err.get();
  // The last device goes away mid-run, as an adapter pulled out.
  Device& vanishing = *devices[3];
  int framesBeforeVanishing = -1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (framesBeforeVanishing >= 0 || !vanishing.sim->output().contains(u"W frame 8 "_s)) return;
    vanishing.sim->stop();
    framesBeforeVanishing = writeFramesSeen(vanishing.sim->output());
  });
  watch.start(20);
  CliResult r;
  r.exitCode = cli::run({u"zelbrix-cli"_s, u"program"_s, file, u"--ports-from"_s, list, u"-p"_s, devices[3]->path(),
                         u"--json"_s},
                        engine);
  watch.stop();
  r.out = test::readAllOf(out.get());
  r.err = test::readAllOf(err.get());
  QVERIFY2(framesBeforeVanishing >= 8, qPrintable(failureText(r)));
  QCOMPARE(r.exitCode, 1);
  const auto objects = r.objects();
  QCOMPARE(objects.size(), 4);
  // It is reported at once, not after the others' full run.
  qsizetype vanishedAt = -1;
  for (qsizetype i = 0; i < objects.size(); ++i)
    if (objects[i].value(u"port"_s).toString() == vanishing.path()) vanishedAt = i;
  QVERIFY2(vanishedAt >= 0 && vanishedAt < 2, qPrintable(r.out));
  const auto reports = byPort(objects);
  const QJsonObject gone = reports.at(vanishing.path());
  QCOMPARE(gone.value(u"result"_s).toString(), u"port-unavailable"_s);
  QCOMPARE(gone.value(u"message"_s).toString(),
           u"the device vanished at write frame %1 of 128"_s.arg(framesBeforeVanishing + 1));
  const QJsonObject faulty = reports.at(devices[2]->path());
  QCOMPARE(faulty.value(u"result"_s).toString(), u"no-response"_s);
  QVERIFY(faulty.value(u"message"_s).toString().contains(u"write frame 5 of 128"_s));
  QVERIFY(devices[2]->sim->output().contains(u"W frame 5 offset 64"_s));
  QVERIFY(!devices[2]->sim->output().contains(u"W frame 6 "_s));
  for (std::size_t i = 0; i < 2; ++i) {
    Device& d = *devices[i];
    const QJsonObject report = reports.at(d.path());
    QCOMPARE(report.value(u"result"_s).toString(), u"ok"_s);
    // Whatever the other ports do, frames never go out closer than a tick:
    // as the port was handed them, and as the run's report says.
    const auto opens = written.opensOf(d.path());
    QCOMPARE(int(opens.size()), 1);
    const std::vector<double> frames = test::WriteRecorder::writeFrameTimes(opens.front());
    QCOMPARE(int(frames.size()), 128);
    for (std::size_t k = 1; k < frames.size(); ++k)
      QVERIFY2(frames[k] - frames[k - 1] >= 200.0,
               qPrintable(u"frame %1: %2 ms after the one before"_s.arg(k + 1).arg(frames[k] - frames[k - 1])));
    QVERIFY(report.value(u"frame_gap_ms"_s).toObject().value(u"min"_s).toDouble() >= 200.0);
    QCOMPARE(writeFramesSeen(d.sim->output()), 128);
    d.sim->stop();
    QCOMPARE(test::readAll(d.flashPath), test::bytesOf(image));
  }
}

void CliTest::logRecordsEveryRun() {
  // Two commands at once on one record each: one whose record is written,
  // one whose record file turns into a folder while its device runs.
  Cli cli;
  const FlashImage flash = test::patternImage(14);
  Device a(cli, u"a"_s, {}, test::bytesOf(flash));
  Device b(cli, u"b"_s, {}, test::bytesOf(flash));
  Device c(cli, u"c"_s, {}, test::bytesOf(flash));
  const QString image = imageFile(cli, u"image.232"_s, flash);
  const QString kept = cli.path(u"kept.jsonl"_s);
  const QString lost = cli.path(u"lost.jsonl"_s);
  test::writeAll(kept, "{\"an earlier\": \"line\"}\n");
  QProcess two;
  QProcess one;
  two.setWorkingDirectory(cli.dir.path());
  cli.start(two, {u"verify"_s, u"image.232"_s, u"-p"_s, a.path(), u"-p"_s, b.path(), u"--log"_s, u"kept.jsonl"_s, u"--json"_s});
  cli.start(one, {u"verify"_s, image, u"-p"_s, c.path(), u"--log"_s, lost, u"--json"_s});
  QTRY_VERIFY_WITH_TIMEOUT(c.sim->output().contains(u"S handshake"_s), 5000);
  QVERIFY(QFile::remove(lost) && QDir().mkdir(lost));

  const CliResult written = Cli::finish(two);
  QVERIFY2(written.exitCode == 0, qPrintable(failureText(written)));
  const QList<QByteArray> lines = test::readAll(kept).split('\n');
  QCOMPARE(lines.size(), 4);  // the earlier line, one per port, and the end
  const auto printed = byPort(written.objects());
  std::set<int> slotsSeen;
  for (const QByteArray& line : lines.mid(1, 2)) {
    const QJsonObject record = QJsonDocument::fromJson(line).object();
    const QJsonObject json = printed.at(record.value(u"port"_s).toString());
    for (auto it = json.begin(); it != json.end(); ++it) QCOMPARE(record.value(it.key()), it.value());
    slotsSeen.insert(record.value(u"slot"_s).toInt());
    QCOMPARE(record.value(u"image"_s).toString(), image);
    QCOMPARE(record.value(u"image_sha256"_s).toString(), imageSha256(flash));
    QCOMPARE(record.value(u"program_version"_s).toString(), u"1.0"_s);
    QVERIFY(record.value(u"time"_s).toString().endsWith(u'Z'));
  }
  QCOMPARE(slotsSeen, (std::set<int>{1, 2}));

  // The run's result stays ok; the record's loss is said and sets the
  // status, and the record itself is on stderr, whole, so that it is not lost.
  const CliResult unwritten = Cli::finish(one);
  QCOMPARE(unwritten.exitCode, 1);
  const QJsonObject printedC = unwritten.objects().value(0);
  QCOMPARE(printedC.value(u"result"_s).toString(), u"ok"_s);
  QVERIFY2(unwritten.err.contains(lost + u": the record of "_s + c.path() + u" could not be written"_s),
           qPrintable(unwritten.err));
  QVERIFY2(unwritten.err.contains(lost + u": 1 record could not be written (Is a directory)"_s), qPrintable(unwritten.err));
  QList<QJsonObject> onStderr;
  for (const QString& line : unwritten.err.split(u'\n'))
    if (line.startsWith(u'{')) onStderr << QJsonDocument::fromJson(line.toUtf8()).object();
  QCOMPARE(onStderr.size(), 1);
  for (auto it = printedC.begin(); it != printedC.end(); ++it) QCOMPARE(onStderr[0].value(it.key()), it.value());
  QCOMPARE(onStderr[0].value(u"image_sha256"_s).toString(), imageSha256(flash));
}

void CliTest::reportRefusesWhatItCannotRead_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("words");
  QTest::newRow("no file") << QStringList{} << u"report takes one or more record files"_s;
  QTest::newRow("missing") << QStringList{u"missing.jsonl"_s} << u"missing.jsonl: No such file"_s;
  QTest::newRow("FIFO after a good file") << QStringList{u"good.jsonl"_s, u"fifo.jsonl"_s}
                                          << u"fifo.jsonl: Not a regular file"_s;
}

void CliTest::reportRefusesWhatItCannotRead() {
  QFETCH(QStringList, files);
  QFETCH(QString, words);
  Cli cli;
  test::writeAll(cli.path(u"good.jsonl"_s), "");
  QCOMPARE(::mkfifo(QFile::encodeName(cli.path(u"fifo.jsonl"_s)).constData(), 0600), 0);
  QStringList arguments{u"report"_s};
  for (const QString& file : files) arguments << cli.path(file);
  const CliResult r = cli.run(arguments, 10000);
  QCOMPARE(r.exitCode, 2);
  QVERIFY2(r.err.contains(words), qPrintable(failureText(r)));
  QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
