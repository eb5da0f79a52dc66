// The command library without a window: the starter library, the file
// format's refusals (each at its line and column), commands made from
// templates, parameters and checksum rules and read back from bytes, the
// search, the places and what overrides what, and the files the editor
// writes (a command added, a command marked tested).
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>

#include "link/command_library.h"
#include "link/library_reader.h"
#include "link/library_writer.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

// Declared before the fixtures: moc reads no further than it must.
class CommandLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void starterLibraryReadsWhole();
  void refusals_data();
  void refusals();
  void commandsFromRules_data();
  void commandsFromRules();
  void valuesRefusedBeforeBytes();
  void bytesMatchOnlyTheirCommand();
  void search_data();
  void search();
  void laterPlacesOverride();
  void faultyFilesAndFoldersAreLeftOut();
  void configuredFolders();
  void reloadOnlyWhenChanged();
  void addedCommandReadsBack();
  void addRefusals();
  void testedMarkInPlace();
  void testedMarkOfShippedGoesPersonal();
};

namespace {

// JSON written as it stands in a file.
QString J(const char* text) { return QString::fromUtf8(text); }

// A family file around these commands (JSON objects, one a line). The
// commands start on line 10.
QByteArray family(const QString& commands, const QString& id = u"acme-projector"_s,
                  const QString& line = u"{\"bit_rate\": 9600, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1}"_s) {
  return (u"{\n"
          u"  \"format\": 1,\n"
          u"  \"id\": \"%1\",\n"
          u"  \"maker\": \"Acme\",\n"
          u"  \"family\": \"projectors\",\n"
          u"  \"category\": \"projector\",\n"
          u"  \"line\": %2,\n"
          u"  \"source\": {\"title\": \"Acme RS-232 guide\"},\n"
          u"  \"commands\": [\n"
          u"%3\n"
          u"  ]\n"
          u"}\n"_s)
      .arg(id, line, commands)
      .toUtf8();
}

CommandBytes hex(const QString& text) {
  const CommandParse parsed = parseCommand(text, CommandView::Hex);
  return parsed.bytes;
}

void write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  test::writeAll(path, text);
}

QStringList ids(const std::vector<const LibraryEntry*>& entries) {
  QStringList out;
  for (const LibraryEntry* entry : entries) out << entry->id();
  return out;
}

const QString kPowerOn = J(R"(    {"id": "power-on", "name": "Power On", "bytes": "\"PWR ON\\r\"", "tested": null})");

}  // namespace


void CommandLibraryTest::starterLibraryReadsWhole() {
  CommandLibrary library({{LibraryPlace::Shipped, CommandLibrary::shippedFolder()}});
  library.load();
  QStringList problems;
  for (const LibraryProblem& problem : library.problems()) problems << problem.message();
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
  QVERIFY(library.entries().size() >= 40);
  std::set<QString> makers;
  std::set<LibraryCategory> categories;
  for (const LibraryEntry& entry : library.entries()) {
    makers.insert(entry.family().maker);
    categories.insert(entry.family().category);
    // Each with the document it was read from, and never tried here.
    QVERIFY2(!entry.source().title.isEmpty() && !entry.source().url.isEmpty(), qPrintable(entry.id()));
    QVERIFY2(!entry.command->tested, qPrintable(entry.id()));
    QVERIFY(entry.command->render(entry.command->firstValues()));
  }
  QVERIFY(makers.size() >= 12);
  for (const auto category : {LibraryCategory::Projector, LibraryCategory::Display, LibraryCategory::Switcher,
                              LibraryCategory::Amplifier, LibraryCategory::Camera})
    QVERIFY(categories.contains(category));
}

void CommandLibraryTest::refusals_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("reason");
  QTest::newRow("bad JSON: a comma missing")
      << QByteArray("{\n  \"format\": 1,\n  \"id\": \"acme\"\n  \"maker\": \"Acme\"\n}\n") << 4 << 3
      << u"not JSON: unterminated object"_s;
  QTest::newRow("format 2") << family(kPowerOn).replace("\"format\": 1", "\"format\": 2") << 2 << 13
                            << u"format: 2 is not a format this program reads (it reads 1)"_s;
  QTest::newRow("unknown field")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "byts": "02 00"})")) << 10 << 44
      << u"power-on.byts: is not a field here (misspelt?)"_s;
  QTest::newRow("a key twice")
      << family(J(R"(    {"id": "power-on", "id": "power-off", "name": "Power On", "bytes": "02"})")) << 10 << 24
      << u"commands[0].id is given twice in one object"_s;
  QTest::newRow("parameter value out of range")
      << family(J(R"(    {"id": "input", "name": "Input", "bytes": "02 {i}", "parameters": [{"name": "i", "encoding": "byte", "values": [{"name": "HDMI1", "value": 300}]}]})"))
      << 10 << 144 << u"input.parameters[0].values[0].value: must be a whole number from 0 to 255"_s;
  QTest::newRow("decimal wider than its width")
      << family(J(R"(    {"id": "zone", "name": "Zone", "bytes": "text:<{z}PR01\r", "parameters": [{"name": "z", "encoding": "decimal", "width": 2, "min": 1, "max": 100}]})"))
      << 10 << 145 << u"zone.parameters[0].max: must be a whole number from 0 to 99"_s;
  QTest::newRow("113 bytes with the checksum")
      << family(u"    {\"id\": \"long\", \"name\": \"Long\", \"bytes\": \"%1\", \"checksum\": {\"kind\": \"sum\"}}"_s.arg(
             QString(u"00"_s).repeated(112)))
      << 10 << 45 << u"long.bytes: 113 bytes with its checksum; a key holds 112"_s;
  QTest::newRow("113 bytes with a parameter")
      << family(u"    {\"id\": \"long\", \"name\": \"Long\", \"bytes\": \"%1 {n}\", \"parameters\": [{\"name\": \"n\", \"encoding\": \"decimal\", \"width\": 2, \"min\": 0, \"max\": 99}]}"_s.arg(
             QString(u"00"_s).repeated(111)))
      << 10 << 45 << u"long.bytes: 113 bytes with its checksum; a key holds 112"_s;
  QTest::newRow("duplicate id")
      << family(kPowerOn + u",\n"_s + J(R"(    {"id": "power-on", "name": "Power On again", "bytes": "02"})")) << 11
      << 12 << u"power-on.id: is also the id of commands[0]; ids are unique in a file"_s;
  QTest::newRow("unknown checksum kind")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 00", "checksum": {"kind": "crc16"}})"))
      << 10 << 83 << u"power-on.checksum.kind: crc16 is not a checksum kind (sum, xor, or, negsum)"_s;
  QTest::newRow("checksum range outside")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 00", "checksum": {"kind": "sum", "from": 3}})"))
      << 10 << 74 << u"power-on.checksum: checksum: bytes 3–2 are not within the command's 2 bytes"_s;
  QTest::newRow("parameter not declared")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 {x}"})")) << 10 << 53
      << u"power-on.bytes: position 4: {x} is not one of the command's parameters"_s;
  QTest::newRow("parameter not used")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02", "parameters": [{"name": "x", "encoding": "byte", "min": 0, "max": 1}]})"))
      << 10 << 53 << u"power-on.bytes: does not use the parameter {x}"_s;
  QTest::newRow("template not hexadecimal")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 0G"})")) << 10 << 53
      << u"power-on.bytes: position 5: G is not a hexadecimal digit (text is given as \"PWR ON\\r\" or text:PWR ON\\r)"_s;
  QTest::newRow("bit rate")
      << family(kPowerOn, u"acme-projector"_s, u"{\"bit_rate\": 12345, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1}"_s)
      << 7 << 24 << u"line.bit_rate: 12345 is not a bit rate RS-232 equipment uses"_s;
  QTest::newRow("tested with nothing")
      << family(J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02", "tested": {}})")) << 10 << 69
      << u"power-on.tested: says by whom, when or with which model; null when the command was never tried"_s;
}

void CommandLibraryTest::refusals() {
  QFETCH(QByteArray, text);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, reason);
  const LibraryRead read = readLibraryText(text);
  QVERIFY(!read.family);
  QVERIFY(!read.issues.empty());
  QCOMPARE(read.issues.front().reason, reason);
  QCOMPARE(read.issues.front().line, line);
  QCOMPARE(read.issues.front().column, column);
}

void CommandLibraryTest::commandsFromRules_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<std::vector<int>>("values");
  QTest::addColumn<QString>("bytes");
  const QString input = J(R"("parameters": [{"name": "input", "encoding": "byte", "values": [{"name": "Computer", "value": 1}, {"name": "HDMI1", "value": "0xA1"}]}])");
  QTest::newRow("NEC input: the sum, not the xor 03")
      << J(R"({"id": "c", "name": "Input", "bytes": "02 03 00 00 02 01 {input}", "checksum": {"kind": "sum"}, )") + input + u"}"_s
      << std::vector<int>{1} << u"02 03 00 00 02 01 01 09"_s;
  QTest::newRow("NEC input HDMI1")
      << J(R"({"id": "c", "name": "Input", "bytes": "02 03 00 00 02 01 {input}", "checksum": {"kind": "sum"}, )") + input + u"}"_s
      << std::vector<int>{0xA1} << u"02 03 00 00 02 01 A1 A9"_s;
  QTest::newRow("Samsung display: the sum from byte 2")
      << J(R"({"id": "c", "name": "Power On", "bytes": "AA 11 {id} 01 01", "checksum": {"kind": "sum", "from": 2}, "parameters": [{"name": "id", "encoding": "byte", "min": 0, "max": 255}]})")
      << std::vector<int>{0xFE} << u"AA 11 FE 01 01 11"_s;
  QTest::newRow("two's complement")
      << J(R"({"id": "c", "name": "Power On", "bytes": "08 22 00 00 00 02", "checksum": {"kind": "negsum"}})")
      << std::vector<int>{} << u"08 22 00 00 00 02 D4"_s;
  QTest::newRow("Sony projector: or of bytes 2–6 before the last")
      << J(R"({"id": "c", "name": "Power On", "bytes": "A9 17 2E 00 00 00 9A", "checksum": {"kind": "or", "from": 2, "before_last": 1}})")
      << std::vector<int>{} << u"A9 17 2E 00 00 00 3F 9A"_s;
  QTest::newRow("xor of a range that ends before where it goes")
      << J(R"({"id": "c", "name": "Power", "bytes": "01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 0D", "checksum": {"kind": "xor", "from": 2, "to": 19, "before_last": 1}})")
      << std::vector<int>{} << u"01 30 41 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 73 0D"_s;
  QTest::newRow("ASCII decimal of width 2")
      << J(R"({"id": "c", "name": "Zone Power", "bytes": "\"<{zone}PR{power}\\r\"", "parameters": [{"name": "zone", "encoding": "decimal", "width": 2, "min": 10, "max": 36}, {"name": "power", "encoding": "decimal", "width": 2, "values": [{"name": "Off", "value": 0}, {"name": "On", "value": 1}]}]})")
      << std::vector<int>{11, 1} << u"3C 31 31 50 52 30 31 0D"_s;
  QTest::newRow("ASCII decimal aligned left, spaces kept")
      << J(R"({"id": "c", "name": "Volume", "bytes": "\"VOLM{volume}\\r\"", "parameters": [{"name": "volume", "encoding": "decimal", "width": 4, "align": "left", "min": 0, "max": 60}]})")
      << std::vector<int>{5} << u"56 4F 4C 4D 35 20 20 20 0D"_s;
  QTest::newRow("ASCII hexadecimal in lower case")
      << J(R"({"id": "c", "name": "Power On", "bytes": "\"ka {set} 01\\r\"", "parameters": [{"name": "set", "encoding": "hex-lower", "width": 2, "min": 0, "max": 99}]})")
      << std::vector<int>{26} << u"6B 61 20 31 61 20 30 31 0D"_s;
  QTest::newRow("ASCII hexadecimal in upper case")
      << J(R"({"id": "c", "name": "Source", "bytes": "text:SOURCE {source}\\r", "parameters": [{"name": "source", "encoding": "hex", "width": 2, "min": 0, "max": 255}]})")
      << std::vector<int>{0xA0} << u"53 4F 55 52 43 45 20 41 30 0D"_s;
  QTest::newRow("a raw byte in the middle of text, 0x80 and up kept")
      << J(R"({"id": "c", "name": "Level", "bytes": "\"L{level}\\r\"", "parameters": [{"name": "level", "encoding": "byte", "min": 0, "max": 255}]})")
      << std::vector<int>{0xC8} << u"4C C8 0D"_s;
  QTest::newRow("a camera address inside bytes, used twice")
      << J(R"({"id": "c", "name": "Echo", "bytes": "{camera} 01 {camera} FF", "parameters": [{"name": "camera", "encoding": "byte", "min": 129, "max": 135}]})")
      << std::vector<int>{0x82} << u"82 01 82 FF"_s;
  QTest::newRow("a brace as a character")
      << J(R"({"id": "c", "name": "Brace", "bytes": "\"\\x7Ba\\x7D\""})") << std::vector<int>{} << u"7B 61 7D"_s;
}

void CommandLibraryTest::commandsFromRules() {
  QFETCH(QString, command);
  QFETCH(std::vector<int>, values);
  QFETCH(QString, bytes);
  const LibraryRead read = readLibraryText(family(u"    "_s + command));
  QVERIFY2(read.family, read.issues.empty() ? "" : qPrintable(read.issues.front().reason));
  const LibraryCommand& made = read.family->commands.front();
  QString error;
  const auto rendered = made.render(values, &error);
  QVERIFY2(rendered, qPrintable(error));
  QCOMPARE(commandHex(*rendered), bytes);
  QCOMPARE(made.length(), int(rendered->size()));
  // And back: these bytes are this command for these values.
  QCOMPARE(made.valuesOf(*rendered), std::optional(values));
}

void CommandLibraryTest::valuesRefusedBeforeBytes() {
  const LibraryRead read = readLibraryText(family(
      J(R"(    {"id": "input", "name": "Input", "bytes": "02 {input}", "parameters": [{"name": "input", "encoding": "byte", "values": [{"name": "HDMI1", "value": 1}, {"name": "HDMI2", "value": 2}]}]},)") + u"\n"_s +
      J(R"(    {"id": "volume", "name": "Volume", "bytes": "text:V{v}", "parameters": [{"name": "v", "encoding": "decimal", "width": 2, "min": 0, "max": 60}]})")));
  QVERIFY(read.family);
  const LibraryCommand& input = read.family->commands[0];
  const LibraryCommand& volume = read.family->commands[1];
  QString error;
  QVERIFY(!input.render({3}, &error));
  QCOMPARE(error, u"3 is not a value of input (HDMI1, HDMI2)"_s);
  QVERIFY(!volume.render({61}, &error));
  QCOMPARE(error, u"61 is not a value of v (0–60)"_s);
  QVERIFY(!volume.render({}, &error));
  QCOMPARE(input.parameters[0].valueOf(u"hdmi2"_s), std::optional(2));
  QCOMPARE(input.parameters[0].valueOf(u"HDMI3"_s), std::nullopt);
  QCOMPARE(volume.parameters[0].valueOf(u"0x3C"_s), std::optional(60));
  QCOMPARE(volume.parameters[0].valueOf(u"61"_s), std::nullopt);
}

void CommandLibraryTest::bytesMatchOnlyTheirCommand() {
  QTemporaryDir dir;
  write(dir.filePath(u"nec.json"_s),
        family(J(R"(    {"id": "input", "name": "Input", "bytes": "02 03 00 00 02 01 {input}", "checksum": {"kind": "sum"}, "parameters": [{"name": "input", "encoding": "byte", "values": [{"name": "Computer", "value": 1}, {"name": "HDMI1", "value": "0xA1"}]}]},)") + u"\n"_s +
               J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 00 00 00 00", "checksum": {"kind": "sum"}})"),
               u"nec-projector"_s,
               u"[{\"bit_rate\": 38400, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1}, {\"bit_rate\": 9600, \"parity\": \"none\", \"data_bits\": 8, \"stop_bits\": 1}]"_s));
  CommandLibrary library({{LibraryPlace::Site, dir.path()}});
  library.load();
  const LineSettings at38400{38400, LineParity::None, 8, 1};
  const auto match = library.match(hex(u"02 03 00 00 02 01 A1 A9"_s), at38400);
  QVERIFY(match);
  QCOMPARE(match->title(), u"Acme projectors › Input HDMI1"_s);
  // An alternative the family lists matches as well; other settings do not.
  QVERIFY(library.match(hex(u"02 00 00 00 00 02"_s), {9600, LineParity::None, 8, 1}));
  QVERIFY(!library.match(hex(u"02 00 00 00 00 02"_s), {9600, LineParity::Even, 8, 1}));
  // The xor's 03 is no checksum of this rule; 02 is no value of the input.
  QVERIFY(!library.match(hex(u"02 03 00 00 02 01 01 03"_s), at38400));
  QVERIFY(!library.match(hex(u"02 03 00 00 02 01 02 0A"_s), at38400));
  // One byte more, or one less, is another command.
  QVERIFY(!library.match(hex(u"02 00 00 00 00 02 0D"_s), at38400));
  QVERIFY(!library.match(hex(u"02 00 00 00 00"_s), at38400));
}

void CommandLibraryTest::search_data() {
  QTest::addColumn<QString>("words");
  QTest::addColumn<QStringList>("found");
  QTest::newRow("maker and command") << u"nec power"_s << QStringList{u"nec-projector/power-on"_s};
  QTest::newRow("every word, any case") << u"PROJECTOR On"_s
                                        << QStringList{u"nec-projector/power-on"_s, u"sony-projector/power-on"_s};
  QTest::newRow("a named value") << u"hdmi1"_s << QStringList{u"nec-projector/input"_s};
  QTest::newRow("a model") << u"vpl-vw100"_s << QStringList{u"sony-projector/power-on"_s};
  QTest::newRow("a category") << u"switcher"_s << QStringList{u"extron-sis/tie"_s};
  QTest::newRow("words of two fields") << u"sony on"_s << QStringList{u"sony-projector/power-on"_s};
  QTest::newRow("no word across two fields") << u"necprojectors"_s << QStringList{};
  QTest::newRow("nothing") << u"xyzzy"_s << QStringList{};
  QTest::newRow("a word's beginning only") << u"tron"_s << QStringList{};
  QTest::newRow("inside a model, after its dash") << u"vw100"_s << QStringList{u"sony-projector/power-on"_s};
  QTest::newRow("no words: all, by maker, in the file's order")
      << u"  "_s << QStringList{u"extron-sis/tie"_s, u"nec-projector/power-on"_s, u"nec-projector/input"_s,
                               u"sony-projector/power-on"_s};
}

void CommandLibraryTest::search() {
  QFETCH(QString, words);
  QFETCH(QStringList, found);
  QTemporaryDir dir;
  auto file = [&](const QString& id, const QString& maker, const QString& category, const QString& models,
                  const QString& commands) {
    QByteArray text = family(commands, id);
    text.replace("\"maker\": \"Acme\"", (u"\"maker\": \"%1\", \"models\": [%2]"_s.arg(maker, models)).toUtf8());
    text.replace("\"category\": \"projector\"", (u"\"category\": \"%1\""_s.arg(category)).toUtf8());
    write(dir.filePath(id + u".json"_s), text);
  };
  file(u"sony-projector"_s, u"Sony"_s, u"projector"_s, u"\"VPL-VW100\""_s,
       J(R"(    {"id": "power-on", "name": "Power On", "bytes": "A9 17 2E 00 00 00 3F 9A"})"));
  file(u"nec-projector"_s, u"NEC"_s, u"projector"_s, u"\"P474W\""_s,
       J(R"(    {"id": "power-on", "name": "Power On", "bytes": "02 00 00 00 00 02"},)") + u"\n"_s +
       J(R"(    {"id": "input", "name": "Input", "bytes": "02 03 00 00 02 01 {input}", "parameters": [{"name": "input", "encoding": "byte", "values": [{"name": "HDMI1", "value": "0xA1"}]}]})"));
  file(u"extron-sis"_s, u"Extron"_s, u"switcher"_s, QString(), J(R"(    {"id": "tie", "name": "Tie", "bytes": "text:1*1!"})"));
  CommandLibrary library({{LibraryPlace::Site, dir.path()}});
  library.load();
  QVERIFY(library.problems().empty());
  QCOMPARE(ids(library.search(words)), found);
}

void CommandLibraryTest::laterPlacesOverride() {
  QTemporaryDir dir;
  const QString shipped = dir.filePath(u"shipped"_s);
  const QString site = dir.filePath(u"site"_s);
  const QString personal = dir.filePath(u"personal"_s);
  write(shipped + u"/acme.json"_s,
        family(kPowerOn + u",\n"_s + J(R"(    {"id": "power-off", "name": "Power Off", "bytes": "\"PWR OFF\\r\""})")));
  write(site + u"/acme.json"_s, family(J(R"J(    {"id": "power-on", "name": "Power On (site)", "bytes": "\"PWR ON\\r\""})J")));
  write(personal + u"/mine.json"_s, family(J(R"J(    {"id": "power-off", "name": "Power Off (mine)", "bytes": "\"PWR OFF\\r\""})J")));
  CommandLibrary library({{LibraryPlace::Shipped, shipped}, {LibraryPlace::Site, site}, {LibraryPlace::Personal, personal}});
  library.load();
  QVERIFY(library.problems().empty());
  QCOMPARE(library.entries().size(), std::size_t(2));
  const LibraryEntry* on = library.find(u"acme-projector/power-on"_s);
  const LibraryEntry* off = library.find(u"acme-projector/power-off"_s);
  QVERIFY(on && off);
  QCOMPARE(on->command->name, u"Power On (site)"_s);
  QCOMPARE(on->whereFrom(), u"site, %1, line 10 (in place of %2)"_s.arg(site + u"/acme.json"_s, shipped + u"/acme.json"_s));
  QCOMPARE(off->command->name, u"Power Off (mine)"_s);
  QCOMPARE(off->file->place, LibraryPlace::Personal);
}

void CommandLibraryTest::faultyFilesAndFoldersAreLeftOut() {
  QTemporaryDir dir;
  const QString site = dir.filePath(u"site"_s);
  write(site + u"/a-good.json"_s, family(kPowerOn));
  // One bad command: none of the file's commands is taken.
  write(site + u"/b-half.json"_s,
        family(J(R"(    {"id": "mute", "name": "Mute", "bytes": "\"MUTE\\r\""},)") + u"\n"_s +
               J(R"(    {"id": "bad", "name": "Bad", "bytes": "ZZ"})"), u"half"_s));
  // The same id again in the same place: the second file is left out.
  write(site + u"/c-again.json"_s, family(kPowerOn));
  write(site + u"/d-broken.json"_s, "{\"format\": 1,");
  QFile unreadable(site + u"/e-locked.json"_s);
  QVERIFY(unreadable.open(QIODevice::WriteOnly));
  unreadable.write(family(kPowerOn, u"locked"_s));
  unreadable.close();
  unreadable.setPermissions(QFileDevice::WriteOwner);
  const bool locked = !QFileInfo(unreadable).isReadable();  // root reads it all the same
  CommandLibrary library({{LibraryPlace::Site, dir.filePath(u"gone"_s)}, {LibraryPlace::Site, site}});
  library.load();
  QStringList problems;
  for (const LibraryProblem& problem : library.problems()) problems << problem.message().replace(site, u"SITE"_s).replace(dir.path(), u"DIR"_s);
  QStringList expected{u"DIR/gone: the site library folder is missing"_s,
                       u"SITE/b-half.json:11:43: bad.bytes: position 1: Z is not a hexadecimal digit (text is given as \"PWR ON\\r\" or text:PWR ON\\r)"_s,
                       u"SITE/c-again.json:10:5: acme-projector/power-on is also in SITE/a-good.json (line 10); ids are unique in a place"_s,
                       u"SITE/d-broken.json:1:13: not JSON: unterminated object"_s};
  if (locked) expected << u"SITE/e-locked.json: cannot be read: Permission denied"_s;
  QCOMPARE(problems, expected);
  QStringList loaded;
  for (const LibraryEntry& entry : library.entries()) loaded << entry.id();
  const QStringList expectedIds =
      locked ? QStringList{u"acme-projector/power-on"_s} : QStringList{u"acme-projector/power-on"_s, u"locked/power-on"_s};
  QCOMPARE(loaded, expectedIds);
}

void CommandLibraryTest::configuredFolders() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
  settings.setValue(u"Library/Folders"_s, QStringList{u"/srv/share/library"_s, u" site-lib "_s, u"~/team"_s});
  const auto folders = CommandLibrary::configuredFolders(settings);
  QCOMPARE(folders.size(), std::size_t(5));
  QCOMPARE(folders.front().place, LibraryPlace::Shipped);
  QCOMPARE(folders.front().path, CommandLibrary::shippedFolder());
  QCOMPARE(folders[1].path, u"/srv/share/library"_s);
  // Relative to the settings file's folder; ~ is the home folder.
  QCOMPARE(folders[2].path, dir.filePath(u"site-lib"_s));
  QCOMPARE(folders[3].path, QDir::homePath() + u"/team"_s);
  QCOMPARE(folders.back().place, LibraryPlace::Personal);
  QCOMPARE(folders.back().path, CommandLibrary::personalFolder());
}

void CommandLibraryTest::reloadOnlyWhenChanged() {
  QTemporaryDir dir;
  write(dir.filePath(u"a.json"_s), family(kPowerOn));
  CommandLibrary library({{LibraryPlace::Site, dir.path()}});
  QVERIFY(library.reloadIfChanged());
  QVERIFY(!library.reloadIfChanged());
  write(dir.filePath(u"b.json"_s), family(kPowerOn, u"other"_s));
  QVERIFY(library.reloadIfChanged());
  QCOMPARE(library.entries().size(), std::size_t(2));
}

void CommandLibraryTest::addedCommandReadsBack() {
  QTemporaryDir dir;
  NewLibraryCommand command;
  command.folder = dir.filePath(u"personal"_s);
  command.maker = u"Acme"_s;
  command.family = u"Projectors"_s;
  command.models = {u"AP-100"_s};
  command.category = LibraryCategory::Projector;
  command.line = {19200, LineParity::Even, 8, 1};
  command.source = {u"Acme AP-100 guide"_s, u"page 12"_s, {}};
  command.name = u"Power On"_s;
  command.bytes = hex(u"50 57 52 7B 31 7D 0D"_s);  // PWR{1}\r: braces are characters
  command.asText = true;
  LibraryWrite written = addLibraryCommand(command);
  QVERIFY2(written.ok, qPrintable(written.error));
  QCOMPARE(written.path, dir.filePath(u"personal/acme-projectors.json"_s));
  QCOMPARE(written.id, u"acme-projectors/power-on"_s);
  const QByteArray first = test::readAll(written.path);

  command.name = u"Input HDMI 1"_s;
  command.asText = false;
  command.bytes = hex(u"02 03 00 00 02 01 A1 A9"_s);
  written = addLibraryCommand(command);
  QVERIFY2(written.ok, qPrintable(written.error));
  const QByteArray second = test::readAll(written.path);
  // The first command's text stays as it was written.
  QVERIFY(second.startsWith(first.left(first.lastIndexOf("}", first.lastIndexOf("]")) + 1)));

  CommandLibrary library({{LibraryPlace::Personal, command.folder}});
  library.load();
  QVERIFY(library.problems().empty());
  const LibraryEntry* on = library.find(u"acme-projectors/power-on"_s);
  const LibraryEntry* input = library.find(u"acme-projectors/input-hdmi-1"_s);
  QVERIFY(on && input);
  QCOMPARE(on->command->bytesText, u"text:PWR\\x7B1\\x7D\\r"_s);
  QCOMPARE(commandHex(*on->command->render({})), u"50 57 52 7B 31 7D 0D"_s);
  QCOMPARE(commandHex(*input->command->render({})), u"02 03 00 00 02 01 A1 A9"_s);
  QCOMPARE(on->family().lines.front(), (LineSettings{19200, LineParity::Even, 8, 1}));
  QCOMPARE(on->source().text(), u"Acme AP-100 guide, page 12"_s);
  QVERIFY(!on->command->tested);
}

void CommandLibraryTest::addRefusals() {
  QTemporaryDir dir;
  NewLibraryCommand command;
  command.folder = dir.path();
  command.maker = u"Acme"_s;
  command.family = u"projectors"_s;
  command.line = {9600, LineParity::None, 8, 1};
  command.source = {u"Acme RS-232 guide"_s, {}, {}};
  command.name = u"Power On"_s;
  command.bytes = hex(u"02 00"_s);
  QVERIFY(addLibraryCommand(command).ok);
  const QByteArray before = test::readAll(dir.filePath(u"acme-projectors.json"_s));

  LibraryWrite refused = addLibraryCommand(command);
  QCOMPARE(refused.error, u"%1 already has power-on: give the command another name"_s.arg(dir.filePath(u"acme-projectors.json"_s)));
  command.name = u"Power Off"_s;
  command.line = {38400, LineParity::None, 8, 1};
  refused = addLibraryCommand(command);
  QCOMPARE(refused.error, u"%1 is at 9600 8N1; the image is at 38400 8N1: name another family, or add these settings to the file"_s
                              .arg(dir.filePath(u"acme-projectors.json"_s)));
  QCOMPARE(test::readAll(dir.filePath(u"acme-projectors.json"_s)), before);

  command.family = u"displays"_s;
  command.source = {};
  QCOMPARE(addLibraryCommand(command).error, u"a new family needs its source (the maker's document)"_s);
  write(dir.filePath(u"acme-broken.json"_s), "{\n  \"format\": 1,\n");
  command.family = u"broken"_s;
  QCOMPARE(addLibraryCommand(command).error,
           u"%1:2:15: not JSON: unterminated object; mend the file first"_s.arg(dir.filePath(u"acme-broken.json"_s)));
  QCOMPARE(test::readAll(dir.filePath(u"acme-broken.json"_s)), QByteArray("{\n  \"format\": 1,\n"));
}

void CommandLibraryTest::testedMarkInPlace() {
  QTemporaryDir dir;
  const QString site = dir.filePath(u"site"_s);
  const QByteArray text = family(kPowerOn + u",\n"_s +
                                 J(R"(    {"id": "power-off", "name": "Power Off", "bytes": "\"PWR OFF\\r\""})"));
  write(site + u"/acme.json"_s, text);
  CommandLibrary library({{LibraryPlace::Site, site}, {LibraryPlace::Personal, dir.filePath(u"personal"_s)}});
  library.load();
  const TestedMark mark{u"J. Chen"_s, u"2026-03-02"_s, u"AP-100"_s};
  for (const QString& id : {u"acme-projector/power-on"_s, u"acme-projector/power-off"_s}) {
    const LibraryWrite written = markLibraryTested(*library.find(id), mark, dir.filePath(u"personal"_s));
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.path, site + u"/acme.json"_s);
    library.load();
  }
  // The null replaced, a mark added where there was none; the rest as written.
  QByteArray expected = text;
  expected.replace("\"tested\": null", "\"tested\": {\"by\": \"J. Chen\", \"date\": \"2026-03-02\", \"model\": \"AP-100\"}");
  expected.replace("\"PWR OFF\\\\r\\\"\"}", "\"PWR OFF\\\\r\\\"\",\n      \"tested\": {\"by\": \"J. Chen\", \"date\": \"2026-03-02\", \"model\": \"AP-100\"}}");
  QCOMPARE(test::readAll(site + u"/acme.json"_s), expected);
  QCOMPARE(library.find(u"acme-projector/power-off"_s)->command->tested->text(), u"by J. Chen on 2026-03-02 with AP-100"_s);
  QVERIFY(!QFileInfo::exists(dir.filePath(u"personal"_s)));
}

void CommandLibraryTest::testedMarkOfShippedGoesPersonal() {
  QTemporaryDir dir;
  const QString shipped = dir.filePath(u"shipped"_s);
  const QString personal = dir.filePath(u"personal"_s);
  const QByteArray text = family(
      J(R"(    {"id": "input", "name": "Input", "bytes": "02 {input}", "checksum": {"kind": "sum"}, "parameters": [{"name": "input", "encoding": "byte", "values": [{"name": "HDMI1", "value": "0xA1"}]}], "reply": "22 03", "tested": null})"));
  write(shipped + u"/acme.json"_s, text);
  CommandLibrary library({{LibraryPlace::Shipped, shipped}, {LibraryPlace::Personal, personal}});
  library.load();
  const LibraryWrite written =
      markLibraryTested(*library.find(u"acme-projector/input"_s), {u"J. Chen"_s, u"2026-03-02"_s, {}}, personal);
  QVERIFY2(written.ok, qPrintable(written.error));
  QCOMPARE(written.path, personal + u"/acme-projector.json"_s);
  // The shipped file is never written; the copy takes the command's place.
  QCOMPARE(test::readAll(shipped + u"/acme.json"_s), text);
  library.load();
  QVERIFY(library.problems().empty());
  const LibraryEntry* entry = library.find(u"acme-projector/input"_s);
  QCOMPARE(entry->file->place, LibraryPlace::Personal);
  QCOMPARE(entry->command->tested->text(), u"by J. Chen on 2026-03-02"_s);
  QCOMPARE(commandHex(*entry->command->render({0xA1})), u"02 A1 A3"_s);
  QCOMPARE(entry->family().source.title, u"Acme RS-232 guide"_s);
}

QTEST_GUILESS_MAIN(CommandLibraryTest)
#include "tst_command_library.moc"
