// zelbrix-cli with images and commands as text, run as a user runs it:
// checksum over a command in the command line's forms, build reading
// info --json back into the same file, and the count warnings of info and
// program.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "image/count_note.h"
#include "image/key_cells.h"
#include "test_support.h"
#include "test_tables.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

Q_DECLARE_METATYPE(zelbrix::FlashImage)

namespace {

using Result = test::ProgramRun;

struct Cli {
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
  Result run(const QStringList& arguments) const {
    return test::runProgram(QStringLiteral(ZELBRIX_CLI_PATH), arguments, {{u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s)}}, dir.path(),
                            60000);
  }
};

QString failure(const Result& r) { return r.failureText(); }

// K3 sends "PWR ON\r" with a count one short.
FlashImage cutShort() {
  FlashImage image;
  const QByteArray epson = "PWR ON\r";
  for (int i = 0; i < epson.size(); ++i) image.at(2, kKeyDataOffset + i) = std::uint8_t(epson[i]);
  image.at(2, kSendCountOffset) = 6;
  return image;
}

const QString kCutShort = u"K3 sends 6 of its 7 bytes: the last, 0D, is cut off"_s;

}  // namespace

class CliTextTest : public QObject {
  Q_OBJECT
 private slots:
  void checksumRows_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    const auto row = [](const char* name, const QString& options, const QString& bytes, const QString& printed) {
      QTest::newRow(name) << (options.split(u' ', Qt::SkipEmptyParts) + bytes.split(u' ')) << printed;
    };
    for (const test::ChecksumRow& r : test::checksumRows()) {
      const QString range = r.from ? u" --from %1 --to %2"_s.arg(r.from).arg(r.to) : QString();
      row(r.name, u"--kind "_s + r.kind + range, r.command, r.result + u'\n' + r.said + u'\n');
    }
    row("manual forms, one argument", u"--kind negsum"_s, u"0x01,$02,03h"_s,
        u"01 02 03 FA\nchecksum: FA (negsum of bytes 1–3)\n"_s);
    row("text, final CR left last", u"--kind sum"_s, u"text:ka\\r"_s,
        u"6B 61 CC 0D\nchecksum: CC (sum of bytes 1–2)\n"_s);
  }
  void checksumRows() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    Cli cli;
    const Result r = cli.run(QStringList{u"checksum"_s} + arguments);
    QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
    QCOMPARE(r.out, printed);
    QCOMPARE(r.err, QString());
  }

  // Usage errors: exit status 2, nothing on stdout.
  void checksumRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    const QStringList sum{u"checksum"_s, u"--kind"_s, u"sum"_s};
    QTest::newRow("no kind") << QStringList{u"checksum"_s, u"02"_s} << u"checksum needs --kind"_s;
    QTest::newRow("unknown kind") << QStringList{u"checksum"_s, u"--kind"_s, u"crc"_s, u"02"_s}
                                  << u"--kind takes sum, xor, or or negsum"_s;
    QTest::newRow("no bytes") << sum << u"checksum takes the command's BYTES"_s;
    QTest::newRow("byte 0") << sum + QStringList{u"--from"_s, u"0"_s, u"02"_s}
                            << u"--from takes a byte number from 1 to 112"_s;
    QTest::newRow("past the command") << sum + QStringList{u"--to"_s, u"3"_s, u"02"_s, u"00"_s}
                                      << u"bytes 1–3 are not within the command's 2 bytes"_s;
    QTest::newRow("not an escape") << sum + QStringList{u"\\q"_s} << u"BYTES: position 1: \\q is not an escape"_s;
    QTest::newRow("odd digit count") << sum + QStringList{u"02"_s, u"0"_s}
                                     << u"BYTES: position 4: 0 has an odd number of hexadecimal digits; "
                                        u"a byte takes two"_s;
    QTest::newRow("kind for another command") << QStringList{u"info"_s, u"IMAGE"_s, u"--kind"_s, u"sum"_s}
                                              << u"--kind is not used by info"_s;
    QTest::newRow("output for another command") << QStringList{u"info"_s, u"IMAGE"_s, u"-o"_s, u"x.232"_s}
                                                << u"--output is not used by info"_s;
    QTest::newRow("build without an output") << QStringList{u"build"_s, u"site.json"_s} << u"build needs -o IMAGE"_s;
  }
  void checksumRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    Cli cli;
    const Result r = cli.run(arguments);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(u"zelbrix-cli: "_s + said + u'\n'), qPrintable(r.err));
  }

  void buildGivesTheSameFile_data() {
    QTest::addColumn<FlashImage>("image");
    QRandomGenerator random(1214);
    for (int i = 0; i < 4; ++i) {
      FlashImage image;
      for (auto& b : image.bytes()) b = std::uint8_t(random.bounded(256));
      QTest::addRow("random %d", i) << image;
    }
    FlashImage ff;
    ff.bytes().fill(0xFF);
    QTest::newRow("all 0xFF") << ff;
    QTest::newRow("all zero") << FlashImage();
    QTest::newRow("typical") << test::typicalImage();
    QTest::newRow("pattern") << test::patternImage();
    QTest::newRow("count one short") << cutShort();
  }
  void buildGivesTheSameFile() {
    QFETCH(FlashImage, image);
    Cli cli;
    test::writeAll(cli.path(u"site.232"_s), test::bytesOf(image));
    const Result info = cli.run({u"info"_s, u"site.232"_s, u"--json"_s});
    QVERIFY2(info.exitCode == 0, qPrintable(failure(info)));
    test::writeAll(cli.path(u"site.json"_s), info.out.toUtf8());
    const Result build = cli.run({u"build"_s, u"site.json"_s, u"-o"_s, u"built.232"_s});
    QVERIFY2(build.exitCode == 0, qPrintable(failure(build)));
    // Nothing but the count notes the image holds, as program says them.
    QString notes;
    for (const QString& warning : countWarnings(image)) notes += u"zelbrix-cli: warning: "_s + warning + u'\n';
    QCOMPARE(build.out, QString());
    QCOMPARE(build.err, notes);
    QCOMPARE(test::readAll(cli.path(u"built.232"_s)), test::bytesOf(image));
  }

  void buildRefuses_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("said");  // after "zelbrix-cli: "
    QTest::newRow("not JSON") << QByteArray("{\"output\": \"RS232\",") << u"out.232"_s
                              << u"site.json: not JSON: "_s;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << u"out.232"_s
                                   << u"site.json: not an image's JSON: an object, as info --json prints it, was "
                                      u"expected"_s;
    QTest::newRow("a field that cannot be read") << QByteArray() << u"out.232"_s
                                                 << u"site.json: keys[2].command: position 10: \\q is not an escape"_s;
    QTest::newRow("onto itself") << QByteArray() << u"site.json"_s
                                 << u"site.json: is the JSON itself; the image would replace it"_s;
  }
  void buildRefuses() {
    QFETCH(QByteArray, json);
    QFETCH(QString, output);
    QFETCH(QString, said);
    Cli cli;
    if (json.isEmpty()) {
      test::writeAll(cli.path(u"site.232"_s), test::bytesOf(cutShort()));
      json = cli.run({u"info"_s, u"site.232"_s, u"--json"_s}).out.toUtf8();
      QVERIFY(!json.isEmpty());
      if (output != u"site.json"_s) json.replace("50 57 52 20 4F 4E 0D", "text:PWR \\\\q");
    }
    test::writeAll(cli.path(u"site.json"_s), json);
    // An image already there stays as it was.
    const QByteArray before = output == u"site.json"_s ? json : QByteArray("kept");
    test::writeAll(cli.path(output), before);
    const Result r = cli.run({u"build"_s, u"site.json"_s, u"-o"_s, output});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith(u"zelbrix-cli: "_s + said), qPrintable(r.err));
    QCOMPARE(test::readAll(cli.path(output)), before);
    // Nothing else written, not even a temporary file.
    QStringList files{u"site.json"_s, output};
    if (QFile::exists(cli.path(u"site.232"_s))) files << u"site.232"_s;
    files.removeDuplicates();
    files.sort();
    QCOMPARE(QDir(cli.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
  }

  void helpNamesTheTextCommands() {
    Cli cli;
    const Result r = cli.run({u"--help"_s});
    QCOMPARE(r.exitCode, 0);
    for (const QString& line :
         {u"  build TEXT.json -o IMAGE "_s, u"  checksum --kind KIND [--from N] [--to N] BYTES..."_s})
      QVERIFY2(r.out.contains(line), qPrintable(r.out));
  }

  void infoAndProgramWarn() {
    Cli cli;
    test::writeAll(cli.path(u"cut.232"_s), test::bytesOf(cutShort()));
    const Result text = cli.run({u"info"_s, u"cut.232"_s});
    QVERIFY(text.out.split(u'\n').contains(u"    stored past the count: 0D"_s));
    QVERIFY(text.out.split(u'\n').contains(u"    warning: "_s + kCutShort));
    const Result json = cli.run({u"info"_s, u"cut.232"_s, u"--json"_s});
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"warnings"_s).toArray(),
             QJsonArray{kCutShort});
    // build writes what it is given and says so.
    test::writeAll(cli.path(u"cut.json"_s), json.out.toUtf8());
    const Result built = cli.run({u"build"_s, u"cut.json"_s, u"-o"_s, u"built.232"_s});
    QCOMPARE(built.exitCode, 0);
    QCOMPARE(built.err, u"zelbrix-cli: warning: "_s + kCutShort + u'\n');
    QCOMPARE(test::readAll(cli.path(u"built.232"_s)), test::bytesOf(cutShort()));

    // program says so and goes on: the run is tried (here on a device that
    // is not there) and reported.
    const Result program = cli.run({u"program"_s, u"cut.232"_s, u"-p"_s, cli.path(u"no-such-device"_s), u"--json"_s});
    QCOMPARE(program.exitCode, 1);
    QVERIFY2(program.err.startsWith(u"zelbrix-cli: warning: "_s + kCutShort + u'\n'), qPrintable(program.err));
    QCOMPARE(QJsonDocument::fromJson(program.out.toUtf8()).object().value(u"result"_s),
             QJsonValue(u"port-unavailable"_s));
    // verify sends nothing of its own: no warning.
    const Result verify = cli.run({u"verify"_s, u"cut.232"_s, u"-p"_s, cli.path(u"no-such-device"_s), u"--json"_s});
    QVERIFY2(!verify.err.contains(u"warning"_s), qPrintable(verify.err));
  }
};

QTEST_GUILESS_MAIN(CliTextTest)
#include "tst_cli_text.moc"
