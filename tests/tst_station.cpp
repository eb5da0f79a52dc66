// The production station as an operator uses it: the window offscreen,
// its slots on zelbrix-sim devices, keys pressed; and its record: written
// whatever happens to the file, the window or the editor.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

#include <thread>

#include "app/station_counters.h"
#include "app/station_slots_dialog.h"
#include "app/station_tile.h"
#include "app/station_window.h"
#include "files/exit_dialog.h"
#include "production/production_record.h"
#include "production/record_queue.h"
#include "production/record_report.h"
#include "image/image_report.h"
#include "link/device_protocol.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"
#include "link/run_report.h"
#include "recording_port.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// Upper limits for waiting on a run. The waits poll and end as soon as the state is reached, so
// generous values cost time only when a test fails.
constexpr int kProgramRunMs = 45000;
constexpr int kVerifyRunMs = 15000;

// A simulated device with its flash in a file, answering from the start
// with the image the station compares.
struct Device {
  QString flashPath;
  QStringList options;
  std::unique_ptr<test::SimProcess> sim;

  // The process starts in the constructor, so a Device has a path to give to the station as soon
  // as it exists.
  Device(const QString& flash, const QStringList& faults) : flashPath(flash), options(faults) { plugIn(); }
  QString path() const { return sim->devicePath(); }
  // Starts a new simulator on the same flash file with the same options, so a name given by --link
  // comes back while the terminal behind it may be another. The new process starts before the old
  // object is destroyed, so a test that replaces a device stops the old one first.
  void plugIn() { sim = std::make_unique<test::SimProcess>(options + QStringList{u"--flash"_s, flashPath, u"--monotonic"_s}); }
  int count(const QString& what) { return int(sim->output().count(what)); }
  // Monotonic seconds of each write frame, as the device saw it arrive.
  std::vector<double> frameTimes() {
    // With --monotonic the first field of a log line is a number of seconds, so two frames can be
    // subtracted directly without parsing a time of day.
    std::vector<double> times;
    for (const QString& line : sim->output().split(u'\n'))
      if (line.contains(u" W frame "_s)) times.push_back(line.section(u' ', 0, 0).toDouble());
    return times;
  }
};

// A bench: settings, an image file, devices, and the station over them.
struct Bench {
  test::DesignedLanguage language;
  QTemporaryDir dir;
  // Records kept while unwritten, and the days' files, stay in the bench.
  QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  test::TestPrompter prompter;
  std::unique_ptr<PortChoiceStore> store;
  FlashImage image = test::patternImage(21);
  QString imagePath;
  std::vector<std::unique_ptr<Device>> devices;
  // What the station's runs hand their ports, and when.
  test::WriteRecorder written;
  std::unique_ptr<StationWindow> window;

  Bench() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    store = std::make_unique<PortChoiceStore>(dir.filePath(u"settings.ini"_s));
    imagePath = dir.filePath(u"lobby.232"_s);
    test::writeAll(imagePath, test::bytesOf(image));
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  QString recordPath() const { return dir.filePath(u"records.jsonl"_s); }
  Device& device(const QStringList& faults = {}) {
    const QString flash = path(u"flash%1.bin"_s.arg(devices.size()));
    test::writeAll(flash, test::bytesOf(image));
    devices.push_back(std::make_unique<Device>(flash, faults));
    return *devices.back();
  }
  // The station on these ports, the image loaded, records into recordPath().
  StationWindow& open(const QStringList& ports) {
    window = std::make_unique<StationWindow>(prompter, *store, std::nullopt, written.factory());
    ProductionStation& station = window->station();
    QString error;
    StationRefusal refusal;
    if (!station.setPorts(ports, &refusal) || !station.setRecordFile(recordPath(), &refusal)) qFatal("%s", qPrintable(refusal.english()));
    window->resize(1366, 690);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("the station window did not become active");
    if (!window->openImage(imagePath)) qFatal("the image did not open");
    return *window;
  }
  ~Bench() {
    window.reset();
    qputenv("XDG_DATA_HOME", dataHome);
  }
  // Where the station keeps records it could not write.
  QString keepingFile() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"unwritten-records.jsonl"_s);
  }
  QString stateOf(int slot) const { return window->tile(slot)->accessibleName(); }
  // Once the records handed over are written.
  QList<QJsonObject> records() const {
    if (window && !QTest::qWaitFor([this] { return !window->station().recordsBusy(); }, 5000))
      qWarning("records still being written");
    QList<QJsonObject> list;
    for (const QByteArray& line : test::readAll(recordPath()).split('\n'))
      if (!line.isEmpty()) list << QJsonDocument::fromJson(line).object();
    return list;
  }
};

QString name(int slot, const QString& port, const QString& state) {
  return u"燒錄座 %1 %2：%3"_s.arg(slot).arg(port, state);
}

}  // namespace

// Tests that need a window build a Bench with its own directory, devices and settings. A typical
// one starts runs by key or click, polls the tile's accessible name until the state is reached,
// and then checks the counters and the lines in the record file.
class StationTest : public QObject {
  Q_OBJECT
 private slots:
  void devicesPerHourOverTheLastHour_data();
  void devicesPerHourOverTheLastHour();
  void recordHoldsTheRunAndWhere();
  void recordLinesNeverMix();
  void reportCountsWhatTheRecordsSay();
  void sixteenTilesFitASmallScreen();
  void slotsAreEditedAndStored();
  void imagePanelNoticesTheFileChanging();
  void unwrittenRecordsWaitAndAreShown();
  void fourSlotsWithFaultsAndARestart();
  void portHeldByTheEditorIsRefused();
  void pulledAdapterFailsItsSlotOnly();
  void keysStartAndStopAndClosingAsks();
  void noRunStartsWhileClosing_data();
  void noRunStartsWhileClosing();
  void goneWithARunGoingStillRecordsIt_data();
  void goneWithARunGoingStillRecordsIt();
  void editorAsksAboutItsStationStillRunning();
  void editorImageSaysWhetherItIsTheFile_data();
  void editorImageSaysWhetherItIsTheFile();
};

void StationTest::devicesPerHourOverTheLastHour_data() {
  QTest::addColumn<QList<int>>("endedMinutesAgo");
  QTest::addColumn<int>("openMinutes");
  QTest::addColumn<double>("perHour");
  // The runs that ended 5, 30 and 59 minutes ago count; those at 61 and 90 lie outside the hour.
  // That makes 3 in one hour.
  QTest::newRow("open two hours, three in the last hour") << QList<int>{5, 30, 59, 61, 90} << 120 << 3.0;
  // Three devices in 10 minutes, scaled by 60 / 10, give 18 an hour.
  QTest::newRow("open ten minutes: scaled to an hour") << QList<int>{1, 2, 9} << 10 << 18.0;
  // An open time of zero would mean dividing by zero. Counted as one minute, a single device gives
  // 60 an hour.
  QTest::newRow("the first device, just opened: a minute at least") << QList<int>{0} << 0 << 60.0;
  QTest::newRow("nothing yet") << QList<int>{} << 30 << 0.0;
}

void StationTest::devicesPerHourOverTheLastHour() {
  QFETCH(QList<int>, endedMinutesAgo);
  QFETCH(int, openMinutes);
  QFETCH(double, perHour);
  const QDateTime now = QDateTime::fromString(u"2025-03-04T12:00:00.000Z"_s, Qt::ISODateWithMs);
  std::deque<QDateTime> ends;
  // The rows list the latest run first, and push_front turns them round, so the deque runs from
  // oldest to newest: 5, 30, 59 becomes 59, 30, 5.
  for (int minutes : endedMinutesAgo) ends.push_front(now.addSecs(-60 * minutes));
  QCOMPARE(devicesPerHour(ends, now.addSecs(-60 * openMinutes), now), perHour);
}

void StationTest::recordHoldsTheRunAndWhere() {
  PortRunReport report;
  report.port = u"COM3"_s;
  report.devicePath = u"/dev/serial/by-path/pci-0:1.3"_s;
  report.command = RunCommand::Program;
  report.result = RunResult::VerifyFailed;
  report.seconds = 32.4567;
  report.endedAt = QDateTime::fromString(u"2025-03-04T12:00:01.234Z"_s, Qt::ISODateWithMs);
  report.bytesReceived = 2048;
  report.differences = {{288, 0x12, 0x00}};
  report.message = u"1 byte differs"_s;
  report.minFrameGapMs = 200.1;
  report.maxFrameGapMs = 203.4;
  const QJsonObject record = recordJson(report, {3, u"/srv/lobby.232"_s, u"ab12"_s});
  // The command line's own object, and where the run was.
  const QJsonObject cliObject = reportJson(report);
  // Each key of the command line's object must be in the record with the same value, so the added
  // fields may not replace or alter any of them.
  for (auto it = cliObject.begin(); it != cliObject.end(); ++it) QCOMPARE(record.value(it.key()), it.value());
  QCOMPARE(record.value(u"time"_s).toString(), u"2025-03-04T12:00:01.234Z"_s);
  QCOMPARE(record.value(u"slot"_s).toInt(), 3);
  QCOMPARE(record.value(u"image"_s).toString(), u"/srv/lobby.232"_s);
  QCOMPARE(record.value(u"image_sha256"_s).toString(), u"ab12"_s);
  QCOMPARE(record.value(u"host"_s).toString(), QSysInfo::machineHostName());
  QVERIFY(record.contains(u"program_version"_s));
  QCOMPARE(record.value(u"first_differences"_s).toArray().at(0).toObject().value(u"offset"_s).toInt(), 288);
  // A command line's only port has no slot.
  QVERIFY(!recordJson(report, {}).contains(u"slot"_s));
}

void StationTest::recordLinesNeverMix() {
  // Two writers at once, as two stations (or a station and the command
  // line) on one file; lines far longer than any stream buffer.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"shared.jsonl"_s);
  constexpr int kLines = 200;
  // Atomic because both threads may add to it; the QtTest checks wait until the threads have
  // joined.
  std::atomic<int> failures{0};
  auto writer = [&](const QString& who) {
    PortRunReport report;
    report.port = who;
    // One letter repeated 12000 times: a piece of the other writer's line inside it would break
    // either the JSON or the comparison of the message.
    report.message = QString(12000, who.at(0));
    for (int i = 0; i < kLines; ++i) {
      // Carries the line's number, so that the reading side can check the order of each writer's
      // lines.
      report.bytesReceived = std::size_t(i);
      QString error;
      if (!appendRecord(path, recordJson(report, {}), &error)) ++failures;
    }
  };
  std::thread a(writer, u"a"_s);
  std::thread b(writer, u"b"_s);
  a.join();
  b.join();
  QCOMPARE(failures.load(), 0);
  const QList<QByteArray> lines = test::readAll(path).split('\n');
  // 400 lines and the empty piece after the final newline make 401.
  QCOMPARE(lines.size(), 2 * kLines + 1);
  QVERIFY(lines.last().isEmpty());
  std::map<QString, int> next{{u"a"_s, 0}, {u"b"_s, 0}};
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(lines[i], &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(u"line %1: %2"_s.arg(i + 1).arg(error.errorString())));
    const QString who = o.value(u"port"_s).toString();
    QCOMPARE(o.value(u"message"_s).toString(), QString(12000, who.at(0)));
    // The two writers may alternate in any pattern, but each one's lines must come in its own
    // order, 0 to 199, with none missing or doubled.
    QCOMPARE(o.value(u"bytes_received"_s).toInt(), next[who]++);
  }
  QCOMPARE(next[u"a"_s], kLines);
  QCOMPARE(next[u"b"_s], kLines);
}

void StationTest::reportCountsWhatTheRecordsSay() {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"bench.jsonl"_s);
  // The time in a record is the end of the run: 11:00:32 with 32 seconds means a start at
  // 11:00:00.
  auto line = [](const QString& time, double seconds, const QString& result, int slot, const QString& sha) {
    return QJsonDocument(QJsonObject{{u"time"_s, time}, {u"seconds"_s, seconds}, {u"result"_s, result},
                                     {u"slot"_s, slot}, {u"port"_s, u"COM%1"_s.arg(slot)}, {u"host"_s, u"bench-1"_s},
                                     {u"image"_s, u"/srv/"_s + sha + u".232"_s}, {u"image_sha256"_s, sha}})
               .toJson(QJsonDocument::Compact);
  };
  // One image on one day: two slots side by side, then slot 1 again after a
  // pause; a second image the next day; a line cut short by a full disk, a
  // line that is no object, and one without a time.
  const QByteArray text = line(u"2025-03-04T11:00:32.000Z"_s, 32, u"ok"_s, 1, u"aaa"_s) + "\n" +
                          line(u"2025-03-04T11:00:34.000Z"_s, 34, u"ok"_s, 2, u"aaa"_s) + "\n" +
                          "{\"time\":\"2025-03-04T11:0" + "\n" +
                          line(u"2025-03-04T11:10:05.000Z"_s, 5, u"no-response"_s, 1, u"aaa"_s) + "\n" +
                          "[1, 2]\n\n" + line(u"2025-03-04T11:20:00.000Z"_s, 0, u"port-unavailable"_s, 2, u"aaa"_s) +
                          "\n" + line(u"2025-03-05T11:00:32.000Z"_s, 32, u"ok"_s, 1, u"bbb"_s) + "\n" +
                          "{\"seconds\": 3, \"result\": \"ok\", \"port\": \"COM1\"}\n";
  test::writeAll(path, text);
  RecordSummary summary;
  QString failedPath;
  QString error;
  QVERIFY(summarizeRecordFiles({path}, summary, &failedPath, &error));
  QCOMPARE(summary.records, 5);
  QCOMPARE(int(summary.invalid.size()), 3);
  QCOMPARE(summary.invalid[0].line, 3);
  QCOMPARE(summary.invalid[1].line, 5);
  QCOMPARE(summary.invalid[2].line, 9);
  QCOMPARE(int(summary.groups.size()), 2);
  const RecordGroup& first = summary.groups[0];
  QCOMPARE(first.imageSha256, u"aaa"_s);
  QCOMPARE(first.counts.ok, 2);
  QCOMPARE(first.failedByResult, (std::map<QString, int>{{u"no-response"_s, 1}}));
  // The port that could not be opened started no device.
  QCOMPARE(first.counts.notStarted, 1);
  // Busy 11:00:00-11:00:34 and 11:10:00-11:10:05: 39 s for 3 devices.
  QCOMPARE(first.busySeconds, 39.0);
  // Three devices are the two that succeeded and the one that did not respond; the port that could
  // not be opened is left out. 3 * 3600 / 39 is about 277 an hour.
  QCOMPARE(first.devicesPerHour, 3 * 3600.0 / 39.0);
  QVERIFY(first.slowest);
  QCOMPARE(first.slowest->slot, 2);
  // The run on slot 2 whose port was unavailable took 0 seconds and does not enter the mean; with
  // it the mean would be 17. Slot 1's runs took 32 and 5 seconds, so its mean stays below 34
  // either way.
  QCOMPARE(first.slowest->meanSeconds, 34.0);
  QCOMPARE(summary.groups[1].counts.ok, 1);

  // The command line says the same, and names the bad lines.
  QProcess cli;
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"report"_s, path, u"--json"_s});
  QVERIFY(cli.waitForFinished(30000));
  QCOMPARE(cli.exitCode(), 0);
  // Comparing parsed objects makes the check independent of how the command line spaces its JSON.
  QCOMPARE(QJsonDocument::fromJson(cli.readAllStandardOutput()).object(), recordSummaryJson(summary));
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"report"_s, path});
  QVERIFY(cli.waitForFinished(30000));
  const QString words = QString::fromUtf8(cli.readAllStandardOutput());
  QVERIFY2(words.contains(u"3 lines are not valid records"_s) && words.contains(path + u":3: not JSON"_s) &&
               words.contains(u"ok 2, failed 1 (no-response 1); stopped 0, not started 1"_s) &&
               words.contains(u"slowest slot: slot 2 COM2 on bench-1"_s),
           qPrintable(words));
}

void StationTest::sixteenTilesFitASmallScreen() {
  Bench bench;
  QStringList ports;
  // These paths do not exist, so a started slot ends at once with port-unavailable, and the test
  // needs no devices.
  for (int i = 1; i <= 16; ++i) ports << u"/tmp/zelbrix-no-such-device/bench-a/port%1"_s.arg(i);
  StationWindow& w = bench.open(ports);
  // 1366×768 less a panel and the title bar.
  QVERIFY2(w.minimumSizeHint().width() <= 1366 && w.minimumSizeHint().height() <= 690,
           qPrintable(u"%1x%2"_s.arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height())));
  QApplication::processEvents();
  // The content's smallest height fits the visible area, so no tile has to be scrolled to.
  QVERIFY(w.tileArea->widget()->minimumSizeHint().height() <= w.tileArea->viewport()->height());
  for (int i = 0; i < 16; ++i) {
    const SlotTile* tile = w.tile(i);
    QVERIFY(w.tileArea->viewport()->rect().contains(tile->geometry()));
    QCOMPARE(tile->accessibleName(), name(i + 1, ports[i], u"idle"_s));
  }
  // Tile 4 is the first of the second row, so it starts one tile height plus the 6-pixel gap down.
  QCOMPARE(w.tile(4)->mapTo(w.tileArea->widget(), QPoint()).y(), w.tile(0)->height() + 6);  // four a row

  // 0 is the tenth slot; keys go no further.
  QTest::keyClick(&w, Qt::Key_0);
  QTRY_COMPARE(bench.stateOf(9), name(10, ports[9], u"port-unavailable"_s));
  // The neighbour and the first slot stay idle, which shows that the key 0 started the tenth slot
  // alone.
  QCOMPARE(bench.stateOf(8), name(9, ports[8], u"idle"_s));
  QCOMPARE(bench.stateOf(0), name(1, ports[0], u"idle"_s));
}

void StationTest::slotsAreEditedAndStored() {
  Bench bench;
  Device& a = bench.device();
  const QString link = bench.path(u"adapter-a"_s);
  QVERIFY(QFile::link(a.path(), link));
  const QString portsFile = bench.path(u"bench.ports"_s);
  test::writeAll(portsFile, "# bench A\r\n/tmp/zelbrix-no-such-device/x\r\n/tmp/zelbrix-no-such-device/y\r\n");
  StationWindow& w = bench.open({});
  bench.prompter.fileAnswers = {portsFile};
  bench.prompter.onModal = [&](QDialog& d) {
    auto& dialog = static_cast<StationSlotsDialog&>(d);
    dialog.portEdit->setEditText(a.path());
    dialog.addButton->click();
    // The same device under a second name is refused, as on the command line.
    dialog.portEdit->setEditText(link);
    dialog.addButton->click();
    dialog.importButton->click();
    dialog.slotList->setCurrentRow(2);
    dialog.upButton->click();
    dialog.buttons->button(QDialogButtonBox::Ok)->click();
  };
  w.slotsButton->click();
  QCOMPARE(bench.prompter.warnings.size(), 1);
  QVERIFY2(bench.prompter.warningDetails.value(0).contains(u"是同一個 port"_s), qPrintable(bench.prompter.warningDetails.value(0)));
  const QStringList expected{a.path(), u"/tmp/zelbrix-no-such-device/y"_s, u"/tmp/zelbrix-no-such-device/x"_s};
  QCOMPARE(w.station().ports(), expected);
  QCOMPARE(w.tile(1)->accessibleName(), name(2, expected[1], u"idle"_s));
  // Kept in the settings file for the next station.
  QCOMPARE(PortChoiceStore(bench.path(u"settings.ini"_s)).stationPorts(), expected);
  StationWindow again(bench.prompter, *bench.store);
  QCOMPARE(again.station().ports(), expected);
}

void StationTest::imagePanelNoticesTheFileChanging() {
  Bench bench;
  StationWindow& w = bench.open({});
  const QString sha = imageSha256(bench.image);
  QCOMPARE(w.imagePanel->imageName->text(), u"lobby.232"_s);
  // The panel shows the first 12 characters of the hash and keeps the full value in the tooltip.
  QCOMPARE(w.imagePanel->imageSha->text(), u"SHA-256 "_s + sha.left(12));
  QCOMPARE(w.imagePanel->imageSha->toolTip(), sha);
  QVERIFY2(w.imagePanel->imageSummary->text().contains(u"K1 K2"_s), qPrintable(w.imagePanel->imageSummary->text()));

  // Another image written over it: noticed, and the loaded copy stays until reloaded.
  const FlashImage other = test::patternImage(22);
  test::writeAll(bench.imagePath, test::bytesOf(other));
  // The notice comes after the file has changed, at a moment the test does not control, hence the
  // polling.
  QTRY_VERIFY(w.imagePanel->imageNotice->isVisible());
  // The notice names the image still loaded, not the one now in the file, since that is what a run
  // would use.
  QVERIFY(w.imagePanel->imageNotice->text().contains(sha.left(12)));
  QCOMPARE(w.station().imageSha256(), sha);
  QCOMPARE(w.station().image(), bench.image);
  w.imagePanel->reloadImageButton->click();
  QCOMPARE(w.station().imageSha256(), imageSha256(other));
  QVERIFY(!w.imagePanel->imageNotice->isVisible());
  // And noticed again after the reload.
  test::writeAll(bench.imagePath, test::bytesOf(bench.image));
  QTRY_VERIFY(w.imagePanel->imageNotice->isVisible());
}

void StationTest::unwrittenRecordsWaitAndAreShown() {
  Bench bench;
  const QString missing = test::missingDevice();
  StationWindow& w = bench.open({missing});
  // The record file becomes something no line can be appended to.
  QVERIFY(QFile::remove(bench.recordPath()) && QDir().mkdir(bench.recordPath()));
  QTest::keyClick(&w, Qt::Key_1);
  QTRY_COMPARE(bench.stateOf(0), name(1, missing, u"port-unavailable"_s));
  QTRY_VERIFY2(w.tile(0)->reason->toolTip().contains(u"記錄未寫入"_s), qPrintable(w.tile(0)->reason->toolTip()));
  QVERIFY(w.tile(0)->accessibleDescription().contains(bench.recordPath()));
  QVERIFY(w.warning->isVisible());
  QVERIFY2(w.warning->text().startsWith(u"1 筆記錄未寫入："_s + bench.recordPath()), qPrintable(w.warning->text()));
  // The run's own result stays what it was, and it started no device.
  QCOMPARE(w.station().slot(0).last->result, RunResult::PortUnavailable);
  QCOMPARE(w.station().counts().notStarted, 1);
  QCOMPARE(w.station().failedCount(), 0);
  // The record waits, kept on disk too; so does the next one, behind it,
  // and the slot's note stays through its restart.
  QTest::mouseClick(w.tile(0), Qt::LeftButton);
  QTRY_VERIFY2(w.warning->text().startsWith(u"2 筆記錄未寫入"_s), qPrintable(w.warning->text()));
  QVERIFY(w.warning->text().contains(bench.keepingFile()));
  QCOMPARE(test::readAll(bench.keepingFile()).count('\n'), 2);
  QTRY_VERIFY(w.tile(0)->reason->toolTip().contains(u"記錄未寫入"_s));

  // Once records can be written again they are, without another run, in order.
  QVERIFY(QDir().rmdir(bench.recordPath()));
  QTRY_VERIFY_WITH_TIMEOUT(!w.warning->isVisible(), kRecordRetryMs + 3000);
  const QList<QJsonObject> written = bench.records();
  QCOMPARE(written.size(), 2);
  QVERIFY(written[0].value(u"time"_s).toString() <= written[1].value(u"time"_s).toString());
  QVERIFY(!QFileInfo::exists(bench.keepingFile()));
  QTRY_VERIFY(!w.tile(0)->reason->toolTip().contains(u"記錄未寫入"_s));

  // Closing with a record unwritten asks, and says where it is kept.
  const QString blocked = bench.path(u"blocked.jsonl"_s);
  QString error;
  StationRefusal refusal;
  QVERIFY(w.station().setRecordFile(blocked, &refusal));
  QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
  QTest::keyClick(&w, Qt::Key_1);
  QTRY_COMPARE(w.station().unwrittenCount(), 1);
  bench.prompter.answers = {false};
  QVERIFY(!w.close());
  QCOMPARE(bench.prompter.questions.last(), u"1 筆記錄未寫入。仍要關閉生產燒錄站嗎？"_s);
  QVERIFY2(bench.prompter.questionDetails.last().contains(bench.keepingFile()), qPrintable(bench.prompter.questionDetails.last()));
  bench.prompter.answers = {true};
  QVERIFY(w.close());
  bench.window.reset();
  QCOMPARE(test::readAll(bench.keepingFile()).count('\n'), 1);
  // The next station writes it into its record file.
  StationWindow next(bench.prompter, *bench.store);
  QVERIFY(next.station().setRecordFile(bench.recordPath(), &refusal));
  QTRY_COMPARE(bench.records().size(), 3);
  QVERIFY(!QFileInfo::exists(bench.keepingFile()));
  QCOMPARE(bench.prompter.unexpectedDialogs, 0);
}

void StationTest::fourSlotsWithFaultsAndARestart() {
  Bench bench;
  Device& a = bench.device();
  Device& b = bench.device();
  Device& faulty = bench.device({u"--stop-ack-at"_s, u"3"_s});
  const QString missing = test::missingDevice();
  StationWindow& w = bench.open({a.path(), b.path(), faulty.path(), missing});
  QTest::keyClick(&w, Qt::Key_Space);

  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(3), name(4, missing, u"port-unavailable"_s), 3000);
  QVERIFY(w.tile(3)->reason->toolTip().contains(u"沒有這個裝置"_s));
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(2), name(3, faulty.path(), u"no-response"_s), 5000);
  QCOMPARE(w.tile(2)->reason->text(), u"裝置沒有確認第 3/128 個寫入封包"_s);
  QCOMPARE(w.tile(2)->state->text(), u"失敗"_s);
  QCOMPARE(w.tile(2)->phase->text(), kStatusNoResponse);
  QCOMPARE(bench.stateOf(0), name(1, a.path(), u"running"_s));

  // The faulty device swapped and its slot restarted while the others
  // write; a start on a running slot is ignored.
  QTest::keyClick(&w, Qt::Key_1);
  QTest::keyClick(&w, Qt::Key_3);
  QTRY_COMPARE(faulty.count(u"S handshake"_s), 2);
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(2), name(3, faulty.path(), u"no-response"_s), 5000);

  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(0), name(1, a.path(), u"ok"_s), kProgramRunMs);
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(1), name(2, b.path(), u"ok"_s), 5000);
  QCOMPARE(w.tile(0)->state->text(), u"成功"_s);
  QCOMPARE(w.tile(0)->phase->text(), kStatusVerifyOk);
  QCOMPARE(w.counters->okCount->text(), u"成功：2"_s);
  // The missing port started no device; the faulty one failed twice.
  QCOMPARE(w.counters->failedCount->text(), u"失敗：2"_s);
  QCOMPARE(w.counters->notStartedCount->text(), u"未開始：1"_s);
  for (Device* d : {&a, &b}) {
    // One run each, undisturbed by the restart: the device saw every frame
    // once, and the frames were handed to the port a whole tick apart (as
    // the port was given them: what a device sees adds the line's delivery,
    // which a busy machine delays by tens of milliseconds).
    QCOMPARE(d->count(u"S handshake"_s), 1);
    QCOMPARE(int(d->frameTimes().size()), kFrameCount);
    const auto opens = bench.written.opensOf(d->path());
    QCOMPARE(int(opens.size()), 1);
    const std::vector<double> frames = test::WriteRecorder::writeFrameTimes(opens.front());
    QCOMPARE(int(frames.size()), 128);
    for (std::size_t i = 1; i < frames.size(); ++i) {
      const double gapMs = frames[i] - frames[i - 1];
      QVERIFY2(gapMs >= 200.0, qPrintable(u"frame %1: %2 ms after the one before"_s.arg(i + 1).arg(gapMs)));
    }
    d->sim->stop();
    QCOMPARE(test::readAll(d->flashPath), test::bytesOf(bench.image));
  }

  // One record per run, each whole.
  const QList<QJsonObject> records = bench.records();
  QCOMPARE(records.size(), 5);
  std::multiset<int> slotsSeen;
  for (const QJsonObject& r : records) {
    slotsSeen.insert(r.value(u"slot"_s).toInt());
    for (const QString& field : {u"time"_s, u"host"_s, u"slot"_s, u"port"_s, u"device"_s, u"command"_s, u"image"_s,
                                 u"image_sha256"_s, u"result"_s, u"seconds"_s, u"bytes_received"_s, u"differences"_s,
                                 u"first_differences"_s, u"message"_s, u"program_version"_s})
      QVERIFY2(r.contains(field), qPrintable(field));
    QCOMPARE(r.value(u"image"_s).toString(), bench.imagePath);
    QCOMPARE(r.value(u"image_sha256"_s).toString(), imageSha256(bench.image));
    QCOMPARE(r.value(u"command"_s).toString(), u"program"_s);
    QVERIFY(QDateTime::fromString(r.value(u"time"_s).toString(), Qt::ISODateWithMs).isValid());
    if (r.value(u"result"_s).toString() == u"ok"_s)
      QVERIFY(r.value(u"frame_gap_ms"_s).toObject().value(u"min"_s).toDouble() >= 200.0);
  }
  QCOMPARE(slotsSeen, (std::multiset<int>{1, 2, 3, 3, 4}));
}

void StationTest::portHeldByTheEditorIsRefused() {
  Bench bench;
  Device& held = bench.device();
  Device& other = bench.device();
  {
    QSettings ini(bench.path(u"settings.ini"_s), QSettings::IniFormat);
    ini.setValue(u"Ports/COM1"_s, held.path());
    ini.setValue(u"ComPortIndex"_s, 0);
  }
  QtSerialPort port;
  TForm1 editor(bench.prompter, *bench.store, port);
  QCOMPARE(editor.Label18->text(), kPortReady);
  // An edit typed and not yet stored: a run would send it, so the station takes it.
  editor.CellEdits[0]->setText(u"41"_s);
  editor.Station1->trigger();
  StationWindow* w = editor.station();
  QVERIFY(w != nullptr && w->isVisible());
  QVERIFY(w->imagePanel->editorImageButton->isVisible());
  w->imagePanel->editorImageButton->click();
  QCOMPARE(w->station().image().at(0, kKeyDataOffset), 0x41);
  QCOMPARE(editor.flashImage.at(0, kKeyDataOffset), 0x00);

  QString error;
  StationRefusal refusal;
  QVERIFY2(w->station().setPorts({u"COM1"_s, other.path()}, &refusal), qPrintable(refusal.english()));
  w->verifyOnly->click();
  w->startSlot(0);
  QTRY_COMPARE(w->tile(0)->accessibleName(), name(1, u"COM1"_s, u"port-unavailable"_s));
  QVERIFY2(w->tile(0)->reason->toolTip().contains(u"編輯器正開著它"_s), qPrintable(w->tile(0)->reason->toolTip()));
  // The editor keeps its port, and the device heard nothing from the station.
  QVERIFY(port.isOpen());
  QCOMPARE(editor.Label18->text(), kPortReady);
  QTest::qWait(300);
  QCOMPARE(held.count(u"S handshake"_s), 0);
}

void StationTest::pulledAdapterFailsItsSlotOnly() {
  Bench bench;
  const QString link = bench.path(u"usb-adapter-a"_s);
  Device& pulled = bench.device({u"--link"_s, link});
  Device& other = bench.device();
  StationWindow& w = bench.open({link, other.path()});
  w.verifyOnly->click();
  QTest::keyClick(&w, Qt::Key_Return);
  QTRY_COMPARE(pulled.count(u"S handshake"_s), 1);
  QTest::qWait(500);
  pulled.sim->stop();
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(0), name(1, link, u"port-unavailable"_s), 3000);
  QVERIFY2(w.tile(0)->reason->toolTip().contains(u"不見了"_s), qPrintable(w.tile(0)->reason->toolTip()));
  QCOMPARE(bench.stateOf(1), name(2, other.path(), u"running"_s));
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(1), name(2, other.path(), u"ok"_s), kVerifyRunMs);

  // Plugged back in (the same stable name) and started again.
  pulled.plugIn();
  QVERIFY(pulled.sim->started());
  QTest::keyClick(&w, Qt::Key_1);
  QTRY_COMPARE_WITH_TIMEOUT(bench.stateOf(0), name(1, link, u"ok"_s), kVerifyRunMs);
}

void StationTest::keysStartAndStopAndClosingAsks() {
  Bench bench;
  std::vector<Device*> d{&bench.device(), &bench.device(), &bench.device()};
  StationWindow& w = bench.open({d[0]->path(), d[1]->path(), d[2]->path()});
  w.verifyOnly->click();
  w.tile(1)->startButton->click();
  QTRY_COMPARE(bench.stateOf(1), name(2, d[1]->path(), u"running"_s));
  QCOMPARE(bench.stateOf(0), name(1, d[0]->path(), u"idle"_s));
  QTest::keyClick(&w, Qt::Key_Space);
  QTRY_COMPARE(bench.stateOf(0), name(1, d[0]->path(), u"running"_s));
  QTRY_COMPARE(bench.stateOf(2), name(3, d[2]->path(), u"running"_s));
  QCOMPARE(d[1]->count(u"S handshake"_s), 1);

  // Esc asks; No keeps them running, Yes stops them all.
  bench.prompter.answers = {false};
  QTest::keyClick(&w, Qt::Key_Escape);
  QCOMPARE(bench.prompter.questions.size(), 1);
  QTest::qWait(200);
  QCOMPARE(w.station().runningCount(), 3);
  bench.prompter.answers = {true};
  QTest::keyClick(&w, Qt::Key_Escape);
  for (int i = 0; i < 3; ++i) QTRY_COMPARE(bench.stateOf(i), name(i + 1, d[std::size_t(i)]->path(), u"interrupted"_s));

  // Closing while they run asks too; after Yes every run has stopped and
  // every port is closed.
  QTest::keyClick(&w, Qt::Key_Enter);
  QTRY_COMPARE(w.station().runningCount(), 3);
  bench.prompter.answers = {false};
  QVERIFY(!w.close());
  QVERIFY(w.isVisible());
  QCOMPARE(w.station().runningCount(), 3);
  bench.prompter.answers = {true};
  QVERIFY(w.close());
  QCOMPARE(w.station().runningCount(), 0);
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(w.station().slot(i).last->result, RunResult::Interrupted);
    QtSerialPort port;
    QVERIFY2(port.open(d[std::size_t(i)]->path()), qPrintable(port.failureReason()));
  }
  QCOMPARE(bench.records().size(), 6);
  // Runs stopped are counted apart, not as failed devices.
  QCOMPARE(w.counters->stoppedCount->text(), u"已停止：6"_s);
  QCOMPARE(w.counters->failedCount->text(), u"失敗：0"_s);
  QCOMPARE(w.station().devicesPerHour(), 0.0);
  QCOMPARE(bench.prompter.unexpectedDialogs, 0);
}

using Press = std::function<void(StationWindow&)>;

void StationTest::noRunStartsWhileClosing_data() {
  QTest::addColumn<Press>("press");
  QTest::newRow("Space") << Press([](StationWindow& w) { QTest::keyClick(&w, Qt::Key_Space); });
  QTest::newRow("Enter") << Press([](StationWindow& w) { QTest::keyClick(&w, Qt::Key_Return); });
  QTest::newRow("the slot's key") << Press([](StationWindow& w) { QTest::keyClick(&w, Qt::Key_2); });
  // Tile 1 is slot 2, whose port does not exist, so a run wrongly started there would end at once
  // and leave a result behind.
  QTest::newRow("a click on its tile") << Press([](StationWindow& w) { QTest::mouseClick(w.tile(1), Qt::LeftButton); });
  QTest::newRow("Esc asks nothing more") << Press([](StationWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); });
}

void StationTest::noRunStartsWhileClosing() {
  QFETCH(Press, press);
  Bench bench;
  Device& d = bench.device();
  const QString missing = test::missingDevice();
  StationWindow& w = bench.open({d.path(), missing});
  w.verifyOnly->click();
  QTest::keyClick(&w, Qt::Key_1);
  QTRY_COMPARE(d.count(u"S handshake"_s), 1);
  // Pressed while the close waits for the run to stop.
  bool pressedWhileClosing = false;
  QTimer::singleShot(0, &w, [&] {
    pressedWhileClosing = w.station().closing() && w.station().anyRunning();
    press(w);
  });
  bench.prompter.answers = {true};
  QVERIFY(w.close());
  QVERIFY(pressedWhileClosing);
  QCOMPARE(w.station().runningCount(), 0);
  QVERIFY(!w.station().slot(1).last);
  const QList<QJsonObject> records = bench.records();
  QCOMPARE(records.size(), 1);
  QCOMPARE(records[0].value(u"result"_s).toString(), u"interrupted"_s);
  QCOMPARE(bench.prompter.questions.size(), 1);
  QCOMPARE(bench.prompter.unexpectedDialogs, 0);
}

void StationTest::goneWithARunGoingStillRecordsIt_data() {
  QTest::addColumn<bool>("fromEditor");
  QTest::newRow("the station alone") << false;
  QTest::newRow("the editor's station, with the editor") << true;
}

void StationTest::goneWithARunGoingStillRecordsIt() {
  // Gone without a close, as when the program ends under it.
  QFETCH(bool, fromEditor);
  Bench bench;
  Device& d = bench.device();
  FakeSerialPort editorPort;
  std::unique_ptr<TForm1> editor;
  StationWindow* w = nullptr;
  if (fromEditor) {
    editor = std::make_unique<TForm1>(bench.prompter, *bench.store, editorPort);
    editor->openFromOutside(bench.imagePath, false);
    editor->Station1->trigger();
    w = editor->station();
    QString error;
    StationRefusal refusal;
    QVERIFY(w->station().setPorts({d.path()}, &refusal) && w->station().setRecordFile(bench.recordPath(), &refusal));
    w->imagePanel->editorImageButton->click();
  } else {
    w = &bench.open({d.path()});
  }
  w->verifyOnly->click();
  w->startSlot(0);
  QTRY_COMPARE(d.count(u"S handshake"_s), 1);
  if (fromEditor)
    editor.reset();
  else
    bench.window.reset();
  // Ended, recorded and written before the window was gone.
  const QList<QJsonObject> records = bench.records();
  QCOMPARE(records.size(), 1);
  QCOMPARE(records[0].value(u"result"_s).toString(), u"interrupted"_s);
  QCOMPARE(records[0].value(u"slot"_s).toInt(), 1);
  QtSerialPort port;
  QVERIFY2(port.open(d.path()), qPrintable(port.failureReason()));
}

void StationTest::editorAsksAboutItsStationStillRunning() {
  Bench bench;
  Device& d = bench.device();
  FakeSerialPort editorPort;
  TForm1 editor(bench.prompter, *bench.store, editorPort);
  editor.show();
  editor.openFromOutside(bench.imagePath, false);
  editor.Station1->trigger();
  StationWindow* w = editor.station();
  QString error;
  StationRefusal refusal;
  QVERIFY(w->station().setPorts({d.path()}, &refusal) && w->station().setRecordFile(bench.recordPath(), &refusal));
  w->imagePanel->editorImageButton->click();
  w->verifyOnly->click();
  w->startSlot(0);
  QTRY_COMPARE(d.count(u"S handshake"_s), 1);
  // Out of sight, its run goes on; leaving the editor asks about it first.
  w->hide();
  bench.prompter.answers = {false};
  QVERIFY(!editor.close());
  QCOMPARE(bench.prompter.questions.value(0), u"有 1 座正在執行。停止它們並關閉生產燒錄站嗎？"_s);
  QCOMPARE(w->station().runningCount(), 1);
  // Yes: the run stops and is recorded, then the editor's own question.
  bench.prompter.answers = {true};
  bench.prompter.onModal = [&](QDialog& dialog) {
    QCOMPARE(w->station().runningCount(), 0);
    static_cast<TForm3&>(dialog).Button2->click();
  };
  QVERIFY(editor.close());
  QCOMPARE(test::readAll(bench.recordPath()).count('\n'), 1);
  QCOMPARE(bench.prompter.unexpectedDialogs, 0);
}

void StationTest::editorImageSaysWhetherItIsTheFile_data() {
  QTest::addColumn<bool>("fromFile");
  QTest::addColumn<bool>("edited");
  QTest::addColumn<bool>("unsaved");
  QTest::newRow("the file as saved") << true << false << false;
  QTest::newRow("the file with an edit not saved") << true << true << true;
  // Without a file there is nothing the image could agree with, so it counts as unsaved although
  // nothing was typed.
  QTest::newRow("no file at all") << false << false << true;
}

void StationTest::editorImageSaysWhetherItIsTheFile() {
  QFETCH(bool, fromFile);
  QFETCH(bool, edited);
  QFETCH(bool, unsaved);
  Bench bench;
  FakeSerialPort editorPort;
  TForm1 editor(bench.prompter, *bench.store, editorPort);
  if (fromFile) {
    // The file as the editor saves it: what it collects from its fields.
    editor.openFromOutside(bench.imagePath, false);
    test::writeAll(bench.imagePath, test::bytesOf(editor.collectedImage()));
    editor.openFromOutside(bench.imagePath, false);
  }
  if (edited) editor.CellEdits[0]->setText(u"41"_s);
  editor.Station1->trigger();
  StationWindow* w = editor.station();
  const QString missing = test::missingDevice();
  QString error;
  StationRefusal refusal;
  QVERIFY(w->station().setPorts({missing}, &refusal) && w->station().setRecordFile(bench.recordPath(), &refusal));
  w->imagePanel->editorImageButton->click();
  const FlashImage used = w->station().image();
  const QString note = w->imagePanel->editorNote->text();
  QVERIFY(w->imagePanel->editorNote->isVisibleTo(w));
  QVERIFY2(note.contains(u"image_unsaved"_s) == unsaved, qPrintable(note));
  // Later edits stay in the editor, and the panel says so.
  QVERIFY2(note.contains(u"之後在編輯器中的修改不會傳到這裡"_s), qPrintable(note));
  editor.CellEdits[1]->setText(u"42"_s);
  QCOMPARE(w->station().image(), used);

  w->startSlot(0);
  QTRY_COMPARE(test::readAll(bench.recordPath()).count('\n'), 1);
  const QJsonObject r = QJsonDocument::fromJson(test::readAll(bench.recordPath())).object();
  QCOMPARE(r.value(u"image"_s).toString(), fromFile ? bench.imagePath : QString());
  QCOMPARE(r.contains(u"image_unsaved"_s), unsaved);
  QCOMPARE(r.value(u"image_unsaved"_s).toBool(), unsaved);
  QCOMPARE(r.value(u"image_sha256"_s).toString(), imageSha256(used));
  // sha256sum of the file named agrees with the record exactly when it is not marked.
  const QString fileSha = QString::fromLatin1(QCryptographicHash::hash(test::readAll(bench.imagePath), QCryptographicHash::Sha256).toHex());
  QCOMPARE(fileSha == r.value(u"image_sha256"_s).toString(), !unsaved);
  // `report` shows it with its image.
  RecordSummary summary;
  QString failedPath;
  QVERIFY(summarizeRecordFiles({bench.recordPath()}, summary, &failedPath, &error));
  QCOMPARE(recordSummaryText(summary).contains(u"unsaved edits"_s), unsaved);
}

// Creates a QApplication, which the widgets in these tests need; the link and simulator tests get
// by without one.
QTEST_MAIN(StationTest)
#include "tst_station.moc"
