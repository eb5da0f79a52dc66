// The production record as a line would lose it: a line cut short by a full
// disk, a record file that cannot be written for a while, records kept over
// a closed station, how runs count as devices, and a record file shared over
// a network with another host.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <functional>

#include "link/run_report.h"
#include "production/production_record.h"
#include "production/record_queue.h"
#include "production/record_report.h"
#include "production/record_writer.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

const QString kNoAnswer = u"the device did not answer the handshake"_s;

QJsonObject record(const QString& port, const QString& result = u"ok"_s, const QString& message = {},
                   const QString& time = u"2025-03-04T11:00:00.000Z"_s, double seconds = 10) {
  return QJsonObject{{u"time"_s, time},    {u"seconds"_s, seconds},   {u"result"_s, result},
                     {u"port"_s, port},    {u"message"_s, message},   {u"host"_s, u"bench-1"_s},
                     {u"image"_s, u"/srv/lobby.232"_s}, {u"image_sha256"_s, u"aaa"_s}};
}

RecordSummary summaryOf(const QString& path) {
  RecordSummary summary;
  QString failedPath;
  QString error;
  if (!summarizeRecordFiles({path}, summary, &failedPath, &error)) qWarning("%s", qPrintable(error));
  return summary;
}

QStringList portsIn(const QString& path) {
  QStringList ports;
  for (const QByteArray& line : test::readAll(path).split('\n'))
    if (const QJsonObject o = QJsonDocument::fromJson(line).object(); !o.isEmpty()) ports << o.value(u"port"_s).toString();
  return ports;
}

}  // namespace

class RecordsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cutLineDoesNotSpoilTheNextRecord_data();
  void cutLineDoesNotSpoilTheNextRecord();
  void recordsWaitInOrderUntilWritten_data();
  void recordsWaitInOrderUntilWritten();
  void unwrittenRecordsOutliveTheirWriter();
  void runsCountAsDevicesOrApart_data();
  void runsCountAsDevicesOrApart();
  void verificationsAndReadsAreNoDevices_data();
  void verificationsAndReadsAreNoDevices();
  void sharedFileOnANetworkIsNoticed_data();
  void sharedFileOnANetworkIsNoticed();

 private:
  QTemporaryDir dataHome_;
};

void RecordsTest::initTestCase() {
  // Kept records and the days' files go into a folder of this test's own.
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
}

void RecordsTest::cutLineDoesNotSpoilTheNextRecord_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<bool>("fullDisk");
  QTest::addColumn<int>("records");
  QTest::addColumn<int>("invalid");
  const QByteArray whole = QJsonDocument(record(u"COM1"_s)).toJson(QJsonDocument::Compact) + '\n';
  QTest::newRow("empty file") << QByteArray() << false << 1 << 0;
  QTest::newRow("after a whole line") << whole << false << 2 << 0;
  QTest::newRow("after a line cut short") << whole + whole.left(40) << false << 2 << 1;
  // What a full disk took of a record is taken back.
  QTest::newRow("after a full disk took part of the last record") << whole << true << 2 << 0;
}

void RecordsTest::cutLineDoesNotSpoilTheNextRecord() {
  QFETCH(QByteArray, before);
  QFETCH(bool, fullDisk);
  QFETCH(int, records);
  QFETCH(int, invalid);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"records.jsonl"_s);
  test::writeAll(path, before);
  if (fullDisk) {
    // The disk takes 30 bytes of the record, as a full disk does.
    test::DiskAlmostFull disk(path, 30);
    QString error;
    QVERIFY(!appendRecord(path, record(u"COM2"_s), &error));
    QVERIFY2(error.contains(u"only 30 of"_s), qPrintable(error));
    QCOMPARE(QFileInfo(path).size(), before.size());
  }
  QString error;
  QVERIFY2(appendRecord(path, record(u"COM3"_s), &error), qPrintable(error));
  const RecordSummary summary = summaryOf(path);
  QCOMPARE(summary.records, records);
  QCOMPARE(int(summary.invalid.size()), invalid);
  // The good record is whole, on a line of its own, and counted.
  QCOMPARE(portsIn(path).last(), u"COM3"_s);
  QVERIFY(test::readAll(path).endsWith('\n'));
}

void RecordsTest::recordsWaitInOrderUntilWritten_data() {
  // What gets in the way of the record file, and how it is mended.
  QTest::addColumn<std::function<std::function<void()>(const QString&)>>("block");
  QTest::addColumn<QString>("reason");
  using Block = std::function<std::function<void()>(const QString&)>;
  QTest::newRow("a folder where the file goes") << Block([](const QString& path) -> std::function<void()> {
    QDir().mkdir(path);
    return [path] { QDir().rmdir(path); };
  }) << u"Is a directory"_s;
  QTest::newRow("a FIFO nobody reads") << Block([](const QString& path) -> std::function<void()> {
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return [path] { QFile::remove(path); };
  }) << u"not a regular file"_s;
  QTest::newRow("a disk that is full") << Block([](const QString& path) -> std::function<void()> {
    test::writeAll(path, "");
    auto disk = std::make_shared<test::DiskAlmostFull>(path, 25);
    return [disk] { disk->freed(); };
  }) << u"disk full"_s;
}

void RecordsTest::recordsWaitInOrderUntilWritten() {
  using Block = std::function<std::function<void()>(const QString&)>;
  QFETCH(Block, block);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"records.jsonl"_s);
  RecordQueue queue(path);
  std::function<void()> mend = block(path);
  queue.add(1, record(u"COM1"_s));
  queue.add(2, record(u"COM2"_s));
  QVERIFY(queue.writeWaiting().empty());
  QCOMPARE(queue.failedPath(), path);
  QVERIFY2(queue.failure().english().contains(reason), qPrintable(queue.failure().english()));
  // A later record does not overtake the one waiting.
  queue.add(3, record(u"COM3"_s));
  QVERIFY(queue.writeWaiting().empty());
  QCOMPARE(queue.size(), 3);

  mend();
  QCOMPARE(queue.writeWaiting(), (std::vector<quint64>{1, 2, 3}));
  QVERIFY(queue.empty());
  QCOMPARE(queue.failure().kind, RecordWriteFailure::Kind::None);
  QCOMPARE(portsIn(path), (QStringList{u"COM1"_s, u"COM2"_s, u"COM3"_s}));
  const RecordSummary summary = summaryOf(path);
  QCOMPARE(summary.records, 3);
  // Nothing of a record that did not fit is left behind.
  QCOMPARE(int(summary.invalid.size()), 0);
}

void RecordsTest::unwrittenRecordsOutliveTheirWriter() {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"records.jsonl"_s);
  const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  const QString keeping = data.filePath(u"unwritten-records.jsonl"_s);
  QVERIFY(QDir().mkdir(path));
  {
    RecordWriter writer(path);
    QTRY_VERIFY(!writer.busy());
    // A second writer open at the same time keeps its records apart.
    RecordWriter other(dir.filePath(u"other/none.jsonl"_s));
    QSignalSpy attempted(&writer, &RecordWriter::attempted);
    writer.write(record(u"COM1"_s));
    writer.write(record(u"COM2"_s));
    other.write(record(u"COM9"_s));
    QTRY_VERIFY(!writer.busy() && !other.busy());
    QCOMPARE(writer.unwrittenCount(), 2);
    QCOMPARE(writer.failedPath(), path);
    QCOMPARE(writer.keptIn(), keeping);
    QCOMPARE(portsIn(keeping), (QStringList{u"COM1"_s, u"COM2"_s}));
    QCOMPARE(other.unwrittenCount(), 1);
    QCOMPARE(other.keptIn(), data.filePath(u"unwritten-records-2.jsonl"_s));
    // Tried again every few seconds, not only before a new record.
    QVERIFY(QDir().rmdir(path));
    QTRY_COMPARE_WITH_TIMEOUT(writer.unwrittenCount(), 0, kRecordRetryMs + 3000);
    QCOMPARE(attempted.last().at(0).value<QList<quint64>>().size(), 2);
    QCOMPARE(portsIn(path), (QStringList{u"COM1"_s, u"COM2"_s}));
    QVERIFY(!QFileInfo::exists(keeping));
    // Records handed over just before the end are written before it.
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    writer.write(record(u"COM3"_s));
  }
  // Gone with records unwritten: they are kept for the next writer.
  QCOMPARE(portsIn(keeping), QStringList{u"COM3"_s});
  QCOMPARE(portsIn(data.filePath(u"unwritten-records-2.jsonl"_s)), QStringList{u"COM9"_s});
  QVERIFY(QDir().rmdir(path));
  RecordWriter next(path);
  QTRY_VERIFY(!next.busy());
  QCOMPARE(portsIn(path), QStringList{u"COM3"_s});
  QVERIFY(!QFileInfo::exists(keeping));
  // The other one's kept record waits for a writer that takes its file up,
  // and goes where that writer's records go.
  RecordWriter another(path);
  QTRY_VERIFY(!another.busy());
  QCOMPARE(another.unwrittenCount(), 0);
  QCOMPARE(portsIn(path), (QStringList{u"COM3"_s, u"COM9"_s}));
  QVERIFY(!QFileInfo::exists(data.filePath(u"unwritten-records-2.jsonl"_s)));
}

void RecordsTest::runsCountAsDevicesOrApart_data() {
  // Each run: a result word and its message; they end ten seconds apart,
  // each taking ten seconds.
  QTest::addColumn<QList<QStringList>>("runs");
  QTest::addColumn<QList<int>>("counts");  // ok, failed, no device answered, stopped, not started
  QTest::addColumn<double>("perHour");
  QTest::addColumn<QString>("words");
  const QStringList ok{u"ok"_s, {}};
  QTest::newRow("ok and failed devices") << QList<QStringList>{ok, {u"verify-failed"_s, u"1 byte differs"_s}}
                                         << QList<int>{1, 1, 0, 0, 0} << 360.0 << u"ok 1, failed 1 (verify-failed 1); stopped 0, not started 0"_s;
  QTest::newRow("runs stopped by Esc or closing are no devices")
      << QList<QStringList>{ok, {u"interrupted"_s, {}}, {u"interrupted"_s, u"stopped by Ctrl-C"_s}}
      << QList<int>{1, 0, 0, 2, 0} << 360.0 << u"ok 1, failed 0; stopped 2, not started 0"_s;
  QTest::newRow("ports the editor holds or that are missing start nothing")
      << QList<QStringList>{{u"port-unavailable"_s, u"The device is busy: the editor holds it open (COM1)."_s},
                            {u"port-unavailable"_s, u"No such file or directory"_s}, ok}
      << QList<int>{1, 0, 0, 0, 2} << 360.0 << u"ok 1, failed 0; stopped 0, not started 2"_s;
  QTest::newRow("an empty fixture: no device answered")
      << QList<QStringList>{{u"no-response"_s, kNoAnswer}, {u"no-response"_s, kNoAnswer},
                            {u"no-response"_s, u"the device did not acknowledge write frame 3 of 128"_s}}
      << QList<int>{0, 3, 2, 0, 0} << 360.0
      << u"ok 0, failed 3 (no device answered 2, no-response 1); stopped 0, not started 0"_s;
  QTest::newRow("nothing but stops") << QList<QStringList>{{u"interrupted"_s, {}}} << QList<int>{0, 0, 0, 1, 0}
                                     << 0.0 << u"ok 0, failed 0; stopped 1, not started 0"_s;
}

void RecordsTest::runsCountAsDevicesOrApart() {
  QFETCH(QList<QStringList>, runs);
  QFETCH(QList<int>, counts);
  QFETCH(double, perHour);
  QFETCH(QString, words);
  // The station's counters, from the runs' reports.
  RunCounts station;
  for (const QStringList& run : runs) {
    RunResult result = RunResult::Ok;
    for (RunResult r : {RunResult::Ok, RunResult::PortUnavailable, RunResult::NoResponse, RunResult::VerifyFailed,
                        RunResult::Interrupted, RunResult::OutputFailed})
      if (resultName(r) == run[0]) result = r;
    station.add(tallyOf(result, run[1]));
  }
  const QList<int> stationCounts{station.ok, station.failed, station.noDeviceAnswered, station.stopped, station.notStarted};
  QCOMPARE(stationCounts, counts);

  // `report`, from the same runs' records.
  std::vector<RecordEntry> entries;
  const QDateTime start = QDateTime::fromString(u"2025-03-04T11:00:00.000Z"_s, Qt::ISODateWithMs);
  for (qsizetype i = 0; i < runs.size(); ++i) {
    QString reason;
    const auto entry = parseRecordLine(
        QJsonDocument(record(u"COM1"_s, runs[i][0], runs[i][1], start.addSecs(20 * i).toString(Qt::ISODateWithMs)))
            .toJson(QJsonDocument::Compact),
        &reason);
    QVERIFY2(entry, qPrintable(reason));
    entries.push_back(*entry);
  }
  const RecordSummary summary = summarizeRecords(entries);
  QCOMPARE(int(summary.groups.size()), 1);
  const RecordGroup& g = summary.groups[0];
  const QList<int> reportCounts{g.counts.ok, g.counts.failed, g.counts.noDeviceAnswered, g.counts.stopped,
                                g.counts.notStarted};
  QCOMPARE(reportCounts, counts);
  QCOMPARE(g.devicesPerHour, perHour);
  const QString text = recordSummaryText(summary);
  QVERIFY2(text.contains(words), qPrintable(text));
  const QJsonObject json = recordSummaryJson(summary).value(u"groups"_s).toArray().at(0).toObject();
  QCOMPARE(json.value(u"no_device_answered"_s).toInt(), counts[2]);
  QCOMPARE(json.value(u"stopped"_s).toInt(), counts[3]);
  QCOMPARE(json.value(u"not_started"_s).toInt(), counts[4]);
}

void RecordsTest::verificationsAndReadsAreNoDevices_data() {
  // Each run: command, result, and the file its record names; they end a
  // minute apart, each taking 30 s, all of one image. A record without a
  // command (as older ones) was a programming run.
  QTest::addColumn<QList<QStringList>>("runs");
  QTest::addColumn<QStringList>("lines");  // the group's, as the text report gives them
  QTest::addColumn<QList<int>>("counts");  // ok devices, ok verifications, ok reads, records
  const QString lobby = u"/srv/lobby.232"_s;
  const QString dump = u"/tmp/dump.232"_s;
  const QString heading = u"2025-03-04  image aaa (/srv/lobby.232)"_s;
  // One device programmed ok, in 30 s.
  const QStringList oneDevice{u"  ok 1, failed 0; stopped 0, not started 0"_s,
                              u"  120.0 devices per hour while busy (busy 30.0 s)"_s,
                              u"  slowest slot: COM1 on bench-1, 30.00 s per ok device (1 ok)"_s};
  QTest::newRow("program, verify, read")
      << QList<QStringList>{{u"program"_s, u"ok"_s, lobby}, {u"verify"_s, u"ok"_s, lobby}, {u"read"_s, u"ok"_s, dump}}
      << QStringList{heading} + oneDevice +
             QStringList{u"  verifications: ok 1, failed 0; stopped 0, not started 0"_s,
                         u"  reads: ok 1, failed 0; stopped 0, not started 0"_s}
      << QList<int>{1, 1, 1, 3};
  QTest::newRow("a read last still names the image programmed")
      << QList<QStringList>{{u"program"_s, u"ok"_s, lobby}, {u"read"_s, u"ok"_s, dump}}
      << QStringList{heading} + oneDevice + QStringList{u"  reads: ok 1, failed 0; stopped 0, not started 0"_s}
      << QList<int>{1, 0, 1, 2};
  QTest::newRow("verifications alone: no devices")
      << QList<QStringList>{{u"verify"_s, u"ok"_s, lobby}, {u"verify"_s, u"verify-failed"_s, lobby}}
      << QStringList{heading, u"  verifications: ok 1, failed 1 (verify-failed 1); stopped 0, not started 0"_s}
      << QList<int>{0, 1, 0, 2};
  QTest::newRow("reads alone name their output")
      << QList<QStringList>{{u"read"_s, u"ok"_s, dump}}
      << QStringList{u"2025-03-04  image aaa (/tmp/dump.232)"_s, u"  reads: ok 1, failed 0; stopped 0, not started 0"_s}
      << QList<int>{0, 0, 1, 1};
  QTest::newRow("older records without a command")
      << QList<QStringList>{{QString(), u"ok"_s, lobby}}
      << QStringList{heading} + oneDevice
      << QList<int>{1, 0, 0, 1};
}

void RecordsTest::verificationsAndReadsAreNoDevices() {
  QFETCH(QList<QStringList>, runs);
  QFETCH(QStringList, lines);
  QFETCH(QList<int>, counts);
  std::vector<RecordEntry> entries;
  const QDateTime start = QDateTime::fromString(u"2025-03-04T11:00:00.000Z"_s, Qt::ISODateWithMs);
  for (qsizetype i = 0; i < runs.size(); ++i) {
    QJsonObject r = record(u"COM1"_s, runs[i][1], runs[i][1] == u"ok"_s ? QString() : u"1 byte differs"_s,
                           start.addSecs(60 * i).toString(Qt::ISODateWithMs), 30);
    if (!runs[i][0].isEmpty()) r.insert(u"command"_s, runs[i][0]);
    r.insert(u"image"_s, runs[i][2]);
    QString reason;
    const auto entry = parseRecordLine(QJsonDocument(r).toJson(QJsonDocument::Compact), &reason);
    QVERIFY2(entry, qPrintable(reason));
    entries.push_back(*entry);
  }
  const RecordSummary summary = summarizeRecords(entries);
  QCOMPARE(recordSummaryText(summary), lines.join(u'\n') + u'\n');
  const QJsonObject json = recordSummaryJson(summary);
  const QJsonObject group = json.value(u"groups"_s).toArray().at(0).toObject();
  const QList<int> found{group.value(u"ok"_s).toInt(), group.value(u"verifications"_s).toObject().value(u"ok"_s).toInt(),
                         group.value(u"reads"_s).toObject().value(u"ok"_s).toInt(), json.value(u"records"_s).toInt()};
  QCOMPARE(found, counts);
}

void RecordsTest::sharedFileOnANetworkIsNoticed_data() {
  QTest::addColumn<bool>("network");
  QTest::addColumn<QString>("earlierHost");
  QTest::addColumn<QStringList>("told");
  const QString own = QSysInfo::machineHostName();
  QTest::newRow("a share with another host's lines") << true << u"bench-2"_s << QStringList{u"bench-2"_s};
  QTest::newRow("a share only this host writes to") << true << own << QStringList{};
  QTest::newRow("a local file with another host's lines") << false << u"bench-2"_s << QStringList{};
}

void RecordsTest::sharedFileOnANetworkIsNoticed() {
  QFETCH(bool, network);
  QFETCH(QString, earlierHost);
  QFETCH(QStringList, told);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"shared.jsonl"_s);
  QJsonObject earlier = record(u"COM1"_s);
  earlier.insert(u"host"_s, earlierHost);
  test::writeAll(path, QJsonDocument(earlier).toJson(QJsonDocument::Compact) + '\n');
  RecordWriter writer(path, [network](const QString&) { return network; });
  QSignalSpy shared(&writer, &RecordWriter::sharedWithOtherHosts);
  QJsonObject mine = record(u"COM2"_s);
  mine.insert(u"host"_s, QSysInfo::machineHostName());
  writer.write(mine);
  writer.write(mine);
  QTRY_VERIFY(!writer.busy());
  QCOMPARE(portsIn(path).size(), 3);
  // Said once, not with every record.
  QCOMPARE(shared.size(), told.isEmpty() ? 0 : 1);
  if (!told.isEmpty()) {
    QCOMPARE(shared.first().at(0).toString(), path);
    QCOMPARE(shared.first().at(1).toStringList(), told);
  }
}

QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
