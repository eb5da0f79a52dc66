// What zelbrix-cli says when a newcomer slips: each mistake named with what
// to do, help for every command of its table, a failed verification's line
// on stderr whole, a sheet made where the session gives no runtime folder,
// and a port another program holds. No device is needed: nothing here gets
// as far as a run.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "cli/command_table.h"
#include "cli/run_display.h"
#include "image/key_cells.h"
#include "link/qt_serial_port.h"
#include "link/run_report.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// A folder of its own, as the working folder and the settings folder.
struct Cli {
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
  test::ProgramRun run(const QStringList& arguments, std::map<QString, QString> environment = {}) const {
    environment.emplace(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
    return test::runProgram(QStringLiteral(ZELBRIX_CLI_PATH), arguments, environment, dir.path());
  }
};

}  // namespace

class CliMessagesTest : public QObject {
  Q_OBJECT
 private slots:
  void mistakesSayWhatToDo_data();
  void mistakesSayWhatToDo();
  void everyCommandHasItsHelp();
  void failedVerificationIsOneWholeLine_data();
  void failedVerificationIsOneWholeLine();
  void sheetWithoutARuntimeFolderIsSilent();
  void portHeldByAnotherNamesItsHolder();
};

void CliMessagesTest::mistakesSayWhatToDo_data() {
  QTest::addColumn<QStringList>("arguments");  // IMAGE: an image; MISSING: a device that is not there
  QTest::addColumn<QString>("said");           // on stderr after "zelbrix-cli: "
  const QString image = u"IMAGE"_s;
  QTest::newRow("misspelt option") << QStringList{u"info"_s, image, u"--jsno"_s}
                                   << u"unknown option --jsno (did you mean --json?)\n"_s;
  QTest::newRow("option far from any") << QStringList{u"info"_s, image, u"--frobnicate"_s}
                                       << u"unknown option --frobnicate\n"_s;
  QTest::newRow("misspelt command")
      << QStringList{u"inof"_s, image}
      << u"unknown command 'inof' (did you mean info?); the commands are ports, info, diff, build, checksum, "
         u"program, verify, read, report, records, doctor, send, library and help\n"_s;
  QTest::newRow("command far from any") << QStringList{u"erase"_s}
                                        << u"unknown command 'erase'; the commands are ports, info, "_s;
  QTest::newRow("port as an argument") << QStringList{u"program"_s, u"lobby.232"_s, u"COM1"_s}
                                       << u"ports are given with -p: -p COM1\n"_s;
  QTest::newRow("device path as an argument")
      << QStringList{u"doctor"_s, u"/dev/ttyUSB0"_s} << u"ports are given with -p: -p /dev/ttyUSB0\n"_s;
  QTest::newRow("ports file line that is no port")
      << QStringList{u"verify"_s, image, u"--ports-from"_s, u"bench.ports"_s}
      << u"bench.ports:3: 'usb0' is neither a port name (COM1 to COM18) nor a device path"_s;
  QTest::newRow("ports file line of a port given twice")
      << QStringList{u"verify"_s, image, u"-p"_s, u"MISSING"_s, u"--ports-from"_s, u"twice.ports"_s}
      << u"twice.ports:2: port MISSING is given twice\n"_s;
  QTest::newRow("ports file line that is no text") << QStringList{u"doctor"_s, u"--ports-from"_s, u"latin1.ports"_s}
                                                   << u"latin1.ports: not a UTF-8 text file (line 2)\n"_s;
  QTest::newRow("an image's text form given as IMAGE")
      << QStringList{u"info"_s, u"site.json"_s}
      << u"site.json: this is an image's text form: zelbrix-cli build site.json -o IMAGE\n"_s;
  QTest::newRow("empty JSON") << QStringList{u"build"_s, u"empty.json"_s, u"-o"_s, u"out.232"_s}
                              << u"empty.json: empty file; an image's JSON is what info --json prints\n"_s;
  QTest::newRow("JSON with a comma missing") << QStringList{u"build"_s, u"cut.json"_s, u"-o"_s, u"out.232"_s}
                                             << u"cut.json: not JSON: unterminated object at line 3, column 3\n"_s;
  QTest::newRow("help of a command there is not")
      << QStringList{u"help"_s, u"flash"_s} << u"unknown command 'flash'; the commands are "_s;
}

void CliMessagesTest::mistakesSayWhatToDo() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, said);
  Cli cli;
  const QString missing = test::missingDevice();
  test::writeAll(cli.path(u"image.232"_s), test::bytesOf(test::patternImage()));
  test::writeAll(cli.path(u"bench.ports"_s), "# bench B\nCOM2\nusb0\n");
  test::writeAll(cli.path(u"twice.ports"_s), "# again\n" + missing.toUtf8() + "\n");
  test::writeAll(cli.path(u"latin1.ports"_s), "COM1\nCOM2 # K\xFC\x63he\n");
  test::writeAll(cli.path(u"site.json"_s), "{\n    \"ascii\": false,\n");
  test::writeAll(cli.path(u"empty.json"_s), "\n");
  test::writeAll(cli.path(u"cut.json"_s), "{\n  \"ascii\": false\n  \"baud\": 9600\n}\n");
  arguments.replaceInStrings(u"IMAGE"_s, cli.path(u"image.232"_s));
  arguments.replaceInStrings(u"MISSING"_s, missing);
  said.replace(u"MISSING"_s, missing);
  const test::ProgramRun r = cli.run(arguments);
  QVERIFY2(r.exitCode == 2, qPrintable(r.failureText()));
  QVERIFY2(r.err.startsWith(u"zelbrix-cli: "_s + said), qPrintable(r.failureText()));
  QCOMPARE(r.out, QString());
}

// --help lists every command of the table; help COMMAND and COMMAND --help
// give its forms and just the options it takes.
void CliMessagesTest::everyCommandHasItsHelp() {
  Cli cli;
  const test::ProgramRun all = cli.run({u"--help"_s});
  QCOMPARE(all.exitCode, 0);
  for (const cli::Command& command : cli::commandTable()) {
    QVERIFY2(all.out.contains(u"\n  "_s + command.name), qPrintable(command.name));
    const test::ProgramRun help = cli.run({u"help"_s, command.name});
    QVERIFY2(help.exitCode == 0, qPrintable(help.failureText()));
    QVERIFY2(help.out.startsWith(u"Usage: zelbrix-cli "_s + command.name), qPrintable(help.out));
    QCOMPARE(cli.run({command.name, u"--help"_s}).out, help.out);
  }
  const test::ProgramRun send = cli.run({u"help"_s, u"send"_s});
  for (const QString& option : {u"--baud <B>"_s, u"--no-reply-ok"_s, u"--port <PORT>"_s, u"Exit status:"_s})
    QVERIFY2(send.out.contains(option), qPrintable(send.out));
  const test::ProgramRun info = cli.run({u"help"_s, u"info"_s});
  for (const QString& option : {u"--port"_s, u"--baud"_s, u"--force"_s})
    QVERIFY2(!info.out.contains(option), qPrintable(info.out));
}

void CliMessagesTest::failedVerificationIsOneWholeLine_data() {
  QTest::addColumn<int>("differing");  // bytes from offset 288 on
  QTest::addColumn<int>("received");
  QTest::addColumn<QString>("line");
  const QString one = u"offset 288 (K3 command byte 17): expected 0x12, found 0xED"_s;
  QTest::newRow("one byte") << 1 << 2048
                            << u"zelbrix-cli: COM3 (/dev/ttyUSB2): verify-failed: 1 byte differs: "_s + one + u'\n';
  QTest::newRow("more than are listed")
      << 11 << 2048
      << u"zelbrix-cli: COM3 (/dev/ttyUSB2): verify-failed: 11 bytes differ: "_s + one +
             u"; offset 289 (K3 command byte 18): expected 0x12, found 0xED; offset 290 (K3 command byte 19): "
             u"expected 0x12, found 0xED; offset 291 (K3 command byte 20): expected 0x12, found 0xED; offset 292 "
             u"(K3 command byte 21): expected 0x12, found 0xED; offset 293 (K3 command byte 22): expected 0x12, found "
             u"0xED; offset 294 (K3 command byte 23): expected 0x12, found 0xED; offset 295 (K3 command byte 24): "
             u"expected 0x12, found 0xED; and 3 more\n"_s;
  QTest::newRow("short answer") << 1 << 289
                                << u"zelbrix-cli: COM3 (/dev/ttyUSB2): verify-failed: The device sent only 289 of "
                                   u"2048 bytes. 1 byte differs: "_s +
                                       one + u'\n';
}

void CliMessagesTest::failedVerificationIsOneWholeLine() {
  QFETCH(int, differing);
  QFETCH(int, received);
  QFETCH(QString, line);
  RunOutcome outcome(RunOutcome::VerifyFailed);
  outcome.bytesReceived = std::size_t(received);
  for (int i = 0; i < differing; ++i) outcome.differences.push_back({288 + i, 0x12, 0xED});
  PortRunReport report;
  report.port = u"COM3"_s;
  report.devicePath = u"/dev/ttyUSB2"_s;
  report.command = RunCommand::Verify;
  report.result = RunResult::VerifyFailed;
  report.bytesReceived = outcome.bytesReceived;
  report.differences = outcome.differences;
  report.message = verificationDetail(outcome);
  PortRunRequest request;
  request.port = report.port;
  request.devicePath = report.devicePath;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  QVERIFY(out && err);
  {
    cli::RunDisplay display(cli::DisplayMode::Plain, {request}, out, err);
    display.portFinished(0, report);
    display.allFinished();
  }
  QCOMPARE(test::readAllOf(err), line);
  // stdout keeps the lines as they were, one difference a line.
  QVERIFY(test::readAllOf(out).contains(u"\n    offset 288 (K3 command byte 17): expected 0x12, found 0xED"_s));
  std::fclose(out);
  std::fclose(err);
}

// As from cron, ssh or CI: no XDG_RUNTIME_DIR. Qt's own fallback would warn
// and leave a runtime folder in the temporary folder.
void CliMessagesTest::sheetWithoutARuntimeFolderIsSilent() {
  Cli cli;
  QVERIFY(QDir(cli.dir.path()).mkdir(u"tmp"_s));
  test::writeAll(cli.path(u"image.232"_s), test::bytesOf(test::patternImage()));
  const test::ProgramRun r = cli.run({u"info"_s, u"image.232"_s, u"--pdf"_s, u"sheet.pdf"_s},
                                     {{u"XDG_RUNTIME_DIR"_s, QString()}, {u"TMPDIR"_s, cli.path(u"tmp"_s)}});
  QVERIFY2(r.exitCode == 0, qPrintable(r.failureText()));
  QCOMPARE(r.err, QString());
  QVERIFY(QFileInfo(cli.path(u"sheet.pdf"_s)).size() > 0);
  QCOMPARE(QDir(cli.path(u"tmp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Qt calls a port another program has locked a permission error; the
// holder is named instead, as the doctor names it.
void CliMessagesTest::portHeldByAnotherNamesItsHolder() {
  test::PtyPair pty;
  QtSerialPort holder;
  QVERIFY2(holder.open(pty.devicePath()), qPrintable(holder.failureReason()));
  QtSerialPort second;
  QVERIFY(!second.open(pty.devicePath()));
  const QString reason = second.failureReason();
  QVERIFY2(reason.startsWith(u"the device is busy: process %1 ("_s.arg(QCoreApplication::applicationPid())),
           qPrintable(reason));
  QVERIFY2(reason.contains(u") holds it, lock file /"_s) && reason.contains(u"/LCK..pts_"_s), qPrintable(reason));
  QVERIFY2(!reason.contains(u"ermission"_s), qPrintable(reason));
}

QTEST_MAIN(CliMessagesTest)
#include "tst_cli_messages.moc"
