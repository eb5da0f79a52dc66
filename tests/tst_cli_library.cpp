// zelbrix-cli and the command library, run as a user runs it: library
// check, search and show; build taking a library reference for a key's
// command; info (and its sheet) naming the library command a key sends.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "image/image_json.h"
#include "link/command_library.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

class CliLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void checkTheStarterLibrary();
  void checkNamesEveryFault();
  void searchAsText();
  void searchAsJson();
  void show();
  void showRefusals_data();
  void showRefusals();
  void buildTakesLibraryReferences();
  void buildRefusals_data();
  void buildRefusals();
  void infoNamesTheCommand();
};

namespace {

using Result = test::ProgramRun;

// zelbrix-cli with a settings file and a data folder of its own: the site
// folders are the settings file's, the personal folder is under the data.
struct Cli {
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
  void siteFolders(const QString& folders) const {
    QDir().mkpath(path(u"config/Corvane"_s));
    test::writeAll(path(u"config/Corvane/Lumiset.conf"_s), (u"[Library]\nFolders="_s + folders + u'\n').toUtf8());
  }
  Result run(const QStringList& arguments) const {
    return test::runProgram(QStringLiteral(ZELBRIX_CLI_PATH), arguments,
                        {{u"XDG_CONFIG_HOME"_s, path(u"config"_s)}, {u"XDG_DATA_HOME"_s, path(u"data"_s)}},
                            dir.path(), 60000);
  }
};

QString failure(const Result& r) { return r.failureText(); }

QJsonObject object(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// K1 sends NEC's power on, at 38400 8N1.
FlashImage necPowerOn() {
  FlashImage image;
  const CommandBytes on{0x02, 0x00, 0x00, 0x00, 0x00, 0x02};
  for (std::size_t i = 0; i < on.size(); ++i) image.at(0, kKeyDataOffset + int(i)) = on[i];
  image.at(0, kSendCountOffset) = std::uint8_t(on.size());
  image.at(0, kBaudReloadOffset) = 253;
  image.at(0, kPconOffset) = kPconDoubleRate;
  image.copySharedToKeyBlocks();
  return image;
}

}  // namespace

void CliLibraryTest::checkTheStarterLibrary() {
  Cli cli;
  const Result r = cli.run({u"library"_s, u"check"_s});
  QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
  QVERIFY2(r.out.endsWith(u" commands: no problems\n"_s), qPrintable(r.out));
  QCOMPARE(r.err, QString());
}

void CliLibraryTest::checkNamesEveryFault() {
  Cli cli;
  QDir().mkpath(cli.path(u"share"_s));
  test::writeAll(cli.path(u"share/good.json"_s),
                 "{\"format\": 1, \"id\": \"acme\", \"maker\": \"Acme\", \"family\": \"projectors\", \"category\": \"projector\",\n"
                 " \"line\": {\"bit_rate\": 9600, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1},\n"
                 " \"source\": {\"title\": \"Acme guide\"}, \"commands\": [{\"id\": \"on\", \"name\": \"On\", \"bytes\": \"text:ON\\r\"}]}\n");
  test::writeAll(cli.path(u"share/bad.json"_s),
                 "{\"format\": 1, \"id\": \"acme-2\", \"maker\": \"Acme\", \"family\": \"displays\", \"category\": \"screen\",\n"
                 " \"line\": {\"bit_rate\": 9600, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1},\n"
                 " \"source\": {\"title\": \"Acme guide\"}, \"commands\": [{\"id\": \"on\", \"name\": \"On\", \"bytes\": \"text:ON\\r\", \"checksum\": {\"kind\": \"crc\"}}]}\n");
  const Result r = cli.run({u"library"_s, u"check"_s, u"share"_s});
  QCOMPARE(r.exitCode, 1);
  QCOMPARE(r.out, u"%1:1:82: category: must be projector, display, switcher, amplifier, camera or other\n"
                  u"%1:3:120: on.checksum.kind: crc is not a checksum kind (sum, xor, or, negsum)\n"
                  u"2 problems in 1 of 2 files\n"_s.arg(cli.path(u"share/bad.json"_s)));
  const Result file = cli.run({u"library"_s, u"check"_s, u"share/good.json"_s});
  QVERIFY2(file.exitCode == 0, qPrintable(failure(file)));
  QCOMPARE(file.out, u"1 file, 1 command: no problems\n"_s);
  const Result missing = cli.run({u"library"_s, u"check"_s, u"nowhere"_s});
  QCOMPARE(missing.exitCode, 1);
  QCOMPARE(missing.out, u"%1: the site library folder is missing\n1 problem in 1 of 1 file\n"_s.arg(cli.path(u"nowhere"_s)));
}

void CliLibraryTest::searchAsText() {
  Cli cli;
  const Result r = cli.run({u"library"_s, u"search"_s, u"nec"_s, u"mute"_s});
  QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
  QCOMPARE(r.out, u"NEC\n"
                  u"  nec-projector/picture-mute-on   projectors › Picture Mute On  (shipped)\n"
                  u"  nec-projector/picture-mute-off  projectors › Picture Mute Off  (shipped)\n"
                  u"  nec-projector/sound-mute-on     projectors › Sound Mute On  (shipped)\n"
                  u"  nec-projector/sound-mute-off    projectors › Sound Mute Off  (shipped)\n"_s);
  const Result none = cli.run({u"library"_s, u"search"_s, u"xyzzy"_s});
  QCOMPARE(none.exitCode, 1);
  QCOMPARE(none.err, u"zelbrix-cli: no library command has every word of 'xyzzy'\n"_s);
}

void CliLibraryTest::searchAsJson() {
  Cli cli;
  // A site's own command takes the shipped one's place, and says so.
  QDir().mkpath(cli.path(u"site"_s));
  QByteArray epson = test::readAll(CommandLibrary::shippedFolder() + u"/epson-projector.json"_s);
  epson.replace("\"PWR ON\\\\r\\\"\"", "\"PWR ON\\\\r\\\"\", \"notes\": \"our own\"");
  test::writeAll(cli.path(u"site/epson.json"_s), epson);
  cli.siteFolders(cli.path(u"site"_s));
  const Result r = cli.run({u"library"_s, u"search"_s, u"epson"_s, u"power"_s, u"--json"_s});
  QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
  const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 2);
  const QJsonObject on = object(lines[0]);
  QCOMPARE(on.value(u"id"_s).toString(), u"epson-projector/power-on"_s);
  QCOMPARE(on.value(u"maker"_s).toString(), u"Epson"_s);
  QCOMPARE(on.value(u"family"_s).toString(), u"projectors (ESC/VP21)"_s);
  QCOMPARE(on.value(u"name"_s).toString(), u"Power On"_s);
  QCOMPARE(on.value(u"place"_s).toString(), u"site"_s);
  QVERIFY(on.value(u"tested"_s).isNull());
  QCOMPARE(object(lines[1]).value(u"place"_s).toString(), u"site"_s);
}

void CliLibraryTest::show() {
  Cli cli;
  const Result r = cli.run({u"library"_s, u"show"_s, u"nec-projector/input"_s, u"--param"_s, u"input=HDMI1"_s});
  QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
  const QStringList lines = r.out.split(u'\n');
  QCOMPARE(lines.mid(0, 7), (QStringList{u"nec-projector/input: NEC projectors › Input HDMI1"_s,
                                         u"bytes:    02 03 00 00 02 01 A1 A9"_s,
                                         u"text:     \"\\x02\\x03\\0\\0\\x02\\x01\\xA1\\xA9\""_s,
                                         u"count:    8"_s,
                                         u"checksum: A9 (sum of bytes 1–7)"_s,
                                         u"param:    input = HDMI1 (Computer, HDMI1, HDMI2, Video, HDBaseT)"_s,
                                         u"line:     38400 bit/s, 8 data bits, no parity, 1 stop bit (also 9600 8N1, 19200 8N1, 4800 8N1, 115200 8N1)"_s}));
  QVERIFY(lines.contains(u"tested:   never tried on equipment"_s));
  QVERIFY(r.out.contains(u"source:   NEC P474W/P474U/P554W/P554U Installation Guide"_s));
  QVERIFY(r.out.contains(u"from:     shipped, "_s));

  const Result json = cli.run({u"library"_s, u"show"_s, u"sony-projector/power-on"_s, u"--json"_s});
  QVERIFY2(json.exitCode == 0, qPrintable(failure(json)));
  const QJsonObject shown = object(json.out);
  QCOMPARE(shown.value(u"bytes_hex"_s).toString(), u"A9 17 2E 00 00 00 3F 9A"_s);
  QCOMPARE(shown.value(u"checksum"_s).toString(), u"checksum: 3F (or of bytes 2–6)"_s);
  QCOMPARE(shown.value(u"line"_s).toArray().at(0).toObject(),
           (QJsonObject{{u"bit_rate"_s, 38400}, {u"parity"_s, u"even"_s}, {u"data_bits"_s, 8}, {u"stop_bits"_s, 1}}));
  QCOMPARE(shown.value(u"count"_s).toInt(), 8);
}

void CliLibraryTest::showRefusals_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("said");
  const QStringList input{u"library"_s, u"show"_s, u"nec-projector/input"_s};
  QTest::newRow("not a value") << input + QStringList{u"--param"_s, u"input=HDMI3"_s}
                               << u"HDMI3 is not a value of input (Computer, HDMI1, HDMI2, Video, HDBaseT)"_s;
  QTest::newRow("out of range") << QStringList{u"library"_s, u"show"_s, u"samsung-mdc/volume"_s, u"--param"_s, u"volume=101"_s}
                                << u"101 is not a value of volume (0–100)"_s;
  QTest::newRow("no such parameter") << input + QStringList{u"--param"_s, u"source=HDMI1"_s}
                                     << u"--param takes NAME=VALUE, NAME one of input"_s;
  QTest::newRow("no such command") << QStringList{u"library"_s, u"show"_s, u"nec-projector/dance"_s}
                                   << u"nec-projector/dance is no command of the library (library search finds them)"_s;
  QTest::newRow("no action") << QStringList{u"library"_s} << u"library takes search, show or check"_s;
}

void CliLibraryTest::showRefusals() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, said);
  Cli cli;
  const Result r = cli.run(arguments);
  QCOMPARE(r.exitCode, 2);
  QCOMPARE(r.out, QString());
  QCOMPARE(r.err, u"zelbrix-cli: %1\nTry 'zelbrix-cli --help'.\n"_s.arg(said));
}

void CliLibraryTest::buildTakesLibraryReferences() {
  Cli cli;
  // The same key twice: the command from the library, and typed.
  QJsonObject typed = infoJson(FlashImage());
  QJsonObject referenced = typed;
  for (QJsonObject* json : {&typed, &referenced}) {
    QJsonArray keys = json->value(u"keys"_s).toArray();
    QJsonObject key = keys[2].toObject();
    key.remove(u"data_hex"_s);
    key[u"count"_s] = 8;
    key[u"command"_s] = json == &typed ? QJsonValue(u"02 03 00 00 02 01 A1 A9"_s)
                                       : QJsonValue(QJsonObject{{u"library"_s, u"nec-projector/input"_s},
                                                                {u"params"_s, QJsonObject{{u"input"_s, u"HDMI1"_s}}}});
    keys[2] = key;
    (*json)[u"keys"_s] = keys;
  }
  test::writeAll(cli.path(u"typed.json"_s), QJsonDocument(typed).toJson());
  test::writeAll(cli.path(u"referenced.json"_s), QJsonDocument(referenced).toJson());
  for (const QString& name : {u"typed"_s, u"referenced"_s}) {
    const Result r = cli.run({u"build"_s, name + u".json"_s, u"-o"_s, name + u".232"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(failure(r)));
  }
  QCOMPARE(test::readAll(cli.path(u"referenced.232"_s)), test::readAll(cli.path(u"typed.232"_s)));
  QCOMPARE(test::readAll(cli.path(u"typed.232"_s)).mid(imageOffset(2, kKeyDataOffset), 8),
           QByteArray("\x02\x03\x00\x00\x02\x01\xA1\xA9", 8));
}

void CliLibraryTest::buildRefusals_data() {
  QTest::addColumn<QJsonValue>("command");
  QTest::addColumn<QString>("said");
  auto reference = [](const QString& id, const QJsonObject& params) {
    return QJsonValue(QJsonObject{{u"library"_s, id}, {u"params"_s, params}});
  };
  QTest::newRow("no such command") << reference(u"nec-projector/dance"_s, {})
                                   << u"keys[0].command: nec-projector/dance is no command of the library"_s;
  QTest::newRow("a parameter missing") << reference(u"nec-projector/input"_s, {})
                                       << u"keys[0].command: params.input is missing (Computer, HDMI1, HDMI2, Video, HDBaseT)"_s;
  QTest::newRow("out of range") << reference(u"samsung-mdc/volume"_s, {{u"id"_s, 1}, {u"volume"_s, 101}})
                                << u"keys[0].command: params.volume must be one of 0–100"_s;
  QTest::newRow("no such parameter") << reference(u"nec-projector/power-on"_s, {{u"input"_s, 1}})
                                     << u"keys[0].command: params.input is no parameter of nec-projector/power-on"_s;
  QTest::newRow("a field misspelt") << QJsonValue(QJsonObject{{u"libary"_s, u"nec-projector/power-on"_s}})
                                    << u"keys[0].command.libary: is not a field here (misspelt?)"_s;
}

void CliLibraryTest::buildRefusals() {
  QFETCH(QJsonValue, command);
  QFETCH(QString, said);
  Cli cli;
  QJsonObject json = infoJson(FlashImage());
  QJsonArray keys = json.value(u"keys"_s).toArray();
  QJsonObject key = keys[0].toObject();
  key.remove(u"data_hex"_s);
  key[u"command"_s] = command;
  keys[0] = key;
  json[u"keys"_s] = keys;
  test::writeAll(cli.path(u"image.json"_s), QJsonDocument(json).toJson());
  const Result r = cli.run({u"build"_s, u"image.json"_s, u"-o"_s, u"image.232"_s});
  QCOMPARE(r.exitCode, 2);
  QCOMPARE(r.err, u"zelbrix-cli: image.json: %1\n"_s.arg(said));
  QVERIFY(!QFileInfo::exists(cli.path(u"image.232"_s)));
}

void CliLibraryTest::infoNamesTheCommand() {
  Cli cli;
  test::writeAll(cli.path(u"nec.232"_s), test::bytesOf(necPowerOn()));
  const Result text = cli.run({u"info"_s, u"nec.232"_s});
  QVERIFY2(text.exitCode == 0, qPrintable(failure(text)));
  QVERIFY2(text.out.contains(u"K1: count 6, relay Non: 02 00 00 00 00 02\n"
                             u"    = NEC projectors › Power On (nec-projector/power-on)\n"
                             u"K2: count 0"_s),
           qPrintable(text.out));

  const Result json = cli.run({u"info"_s, u"nec.232"_s, u"--json"_s});
  QVERIFY2(json.exitCode == 0, qPrintable(failure(json)));
  const QJsonObject k1 = object(json.out).value(u"keys"_s).toArray().at(0).toObject();
  const QJsonObject library = k1.value(u"library"_s).toObject();
  QCOMPARE(library.value(u"id"_s).toString(), u"nec-projector/power-on"_s);
  QCOMPARE(library.value(u"name"_s).toString(), u"NEC projectors › Power On"_s);
  QCOMPARE(library.value(u"place"_s).toString(), u"shipped"_s);
  QVERIFY(!object(json.out).value(u"keys"_s).toArray().at(1).toObject().contains(u"library"_s));
  // build reads the library field over: the round trip stays byte for byte.
  test::writeAll(cli.path(u"nec.json"_s), json.out.toUtf8());
  const Result built = cli.run({u"build"_s, u"nec.json"_s, u"-o"_s, u"again.232"_s});
  QVERIFY2(built.exitCode == 0, qPrintable(failure(built)));
  QCOMPARE(test::readAll(cli.path(u"again.232"_s)), test::readAll(cli.path(u"nec.232"_s)));

  const Result pdf = cli.run({u"info"_s, u"nec.232"_s, u"--pdf"_s, u"nec.pdf"_s});
  QVERIFY2(pdf.exitCode == 0, qPrintable(failure(pdf)));
  QVERIFY(test::pdfText(cli.path(u"nec.pdf"_s)).contains(test::bare(u"= NEC projectors › Power On"_s)));
}

QTEST_GUILESS_MAIN(CliLibraryTest)
#include "tst_cli_library.moc"
