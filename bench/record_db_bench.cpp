// The plant's database on a PostgreSQL server of its own (tests/pg_server.h,
// durable as a real server: fsync on): ships 100,000 records from a record
// file with the shipper as a station or zelbrix-cli runs it, and times
// `zelbrix-cli report --db` over 1,000,000 rows (10 hosts of 16 slots, three
// images, a month). Then, with a server that does not answer: how long
// zelbrix-cli takes to end when the table is locked and when its connection
// is stopped, and how long the station's event loop (its window's) is held
// up while its database is set again, and while it closes. Prints the
// figures with their goals. It is a benchmark, not a test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_usage.h"
#include "files/image_file.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"
#include "pg_server.h"
#include "production/production_record.h"
#include "production/production_station.h"
#include "production/record_db.h"
#include "production/record_shipper.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::bench;

namespace {

constexpr int kShipped = 100000;
constexpr double kShipGoalPerSecond = 5000;
constexpr int kReportRows = 1000000;
constexpr double kReportGoalSeconds = 2.0;
constexpr int kReportRuns = 3;

// A record file of `count` records as stations write them.
bool writeRecords(const QString& path, int count) {
  QByteArray lines;
  const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-10);
  for (int i = 0; i < count; ++i) {
    PortRunReport report;
    const int slot = 1 + i % 16;
    report.port = u"/dev/serial/by-path/pci-0000:00:14.0-usb-0:%1:1.0-port0"_s.arg(slot);
    report.devicePath = u"/dev/ttyUSB%1"_s.arg(slot);
    report.result = i % 23 ? RunResult::Ok : RunResult::NoResponse;
    if (report.result != RunResult::Ok) report.message = u"the device did not answer the handshake"_s;
    report.bytesReceived = report.result == RunResult::Ok ? 2048 : 0;
    report.seconds = 32.1 + (i % 50) / 100.0;
    report.minFrameGapMs = 200.01;
    report.maxFrameGapMs = 201.7;
    report.endedAt = first.addMSecs(qint64(i) * 2100);
    lines += QJsonDocument(recordJson(report, {slot, u"/srv/images/lobby-panel.232"_s,
                                               u"a8db0a54bb51c0ffee0123456789abcdef0123456789abcdef0123456789ab"_s}))
                 .toJson(QJsonDocument::Compact) +
             '\n';
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size();
}

// A month of a plant: 10 hosts of 16 slots, three images, a failure in 20.
const QString kPlantRows = uR"(
INSERT INTO production_records (record_id, time, host, slot, port, device, command, image, image_sha256, result,
                                seconds, bytes_received, differences, first_differences, message, frame_gap_ms,
                                program_version)
SELECT gen_random_uuid(),
       '2025-02-01T06:00:00Z'::timestamptz + (i / 160) * interval '415 s' + (i % 160) * interval '97 ms',
       'bench-' || (i % 160 / 16 + 1), i % 16 + 1, 'COM' || (i % 16 + 1), '/dev/ttyUSB' || (i % 16),
       'program', '/srv/images/panel-' || (i / 160 % 3) || '.232',
       md5('image' || (i / 160 % 3)) || md5('sha' || (i / 160 % 3)),
       CASE WHEN i % 20 = 7 THEN 'no-response' WHEN i % 97 = 3 THEN 'verify-failed' ELSE 'ok' END,
       32.1 + (i % 37) / 100.0, 2048, 0, '[]', '', '{"min": 200.01, "max": 201.7}', '1.0'
FROM generate_series(0, %1 - 1) AS i)"_s;

constexpr double kExitGoalSeconds = 5.5;
constexpr double kBlockedGoalMs = 50;

// Runs the event loop until `done` or `ms` have passed.
bool waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() >= ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The longest the event loop went without running a 1 ms timer: as long as
// a window would have been frozen.
class Heartbeat {
 public:
  Heartbeat() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, double(since_.nsecsElapsed()) / 1e6);
      since_.start();
    });
    timer_.start(1);
    since_.start();
  }
  void reset() {
    longest_ = 0;
    since_.start();
  }
  double longestMs() const { return std::max(longest_, double(since_.nsecsElapsed()) / 1e6); }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  double longest_ = 0;
};

// zelbrix-cli verifying on a port that leads nowhere while another session
// holds the table, its insert's backend stopped too when `stopped`: how long
// it took from its start to its end; negative when the run went wrong.
double cliExitSeconds(test::PgServer& server, const QString& folder, bool stopped) {
  const QString name = stopped ? u"exit_stopped"_s : u"exit_locked"_s;
  QString error;
  RecordDatabase db(*parseDatabaseUrl(server.url(name), nullptr));
  bool created = false;
  if (!server.createDatabase(name, &error) || !db.initSchema(&created, &error)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(error));
    return -1;
  }
  QProcess holder;
  server.startSession(holder, name);
  holder.waitForStarted();
  holder.write("BEGIN;\nLOCK TABLE production_records IN ACCESS EXCLUSIVE MODE;\n");
  waitUntil([&] { return server.sql(name, u"SELECT count(*) FROM pg_locks WHERE mode = 'AccessExclusiveLock' AND "
                                          u"granted AND relation = 'production_records'::regclass"_s) == u"1"_s; },
            10000);
  const QString image = folder + u"/exit.232"_s;
  QProcess cli;
  QElapsedTimer took;
  took.start();
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"verify"_s, image, u"-p"_s, folder + u"/no-such-port"_s,
                                                u"--record-db"_s, server.url(name), u"--log"_s,
                                                folder + u'/' + name + u".jsonl"_s});
  QString backend;
  waitUntil([&] {
    backend = server.sql(name, u"SELECT pid FROM pg_stat_activity WHERE application_name = 'zelbrix' AND "
                               u"wait_event_type = 'Lock'"_s)
                  .value_or(QString());
    return !backend.isEmpty() || cli.state() == QProcess::NotRunning;
  }, 10000);
  const pid_t pid = pid_t(backend.toInt());
  if (stopped && pid > 0) ::kill(pid, SIGSTOP);
  const bool ended = cli.waitForFinished(60000);
  const double seconds = double(took.nsecsElapsed()) / 1e9;
  if (stopped && pid > 0) ::kill(pid, SIGCONT);
  holder.write("ROLLBACK;\n");
  holder.closeWriteChannel();
  holder.waitForFinished(10000);
  const QString said = QString::fromUtf8(cli.readAllStandardError());
  if (!ended || pid <= 0 || !said.contains(u"1 record could not be shipped (no answer within 5 s)"_s)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(said));
    return -1;
  }
  return seconds;
}

// Stops the station's connections to `name` (SIGSTOP), as a server that no
// longer answers; the ids stopped.
std::vector<pid_t> stopStation(test::PgServer& server, const QString& name) {
  std::vector<pid_t> stopped;
  const QString pids = server.sql(name, u"SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE "
                                        u"application_name = 'zelbrix' AND datname = '%1'"_s.arg(name))
                           .value_or(QString());
  for (const QString& pid : pids.split(u',', Qt::SkipEmptyParts))
    if (::kill(pid_t(pid.toInt()), SIGSTOP) == 0) stopped.push_back(pid_t(pid.toInt()));
  return stopped;
}

struct StationFigures {
  double replaceMs = -1;   // the longest the event loop was held up while the database was set again
  double closeMs = -1;     // ... while the station closed
};

// A station shipping to `name`; its server's connection stopped while a
// record waits, then the same database set again; stopped again, then the
// station closed.
StationFigures stationBlocked(test::PgServer& server, const QString& folder) {
  const QString name = u"station"_s;
  StationFigures figures;
  QString error;
  RecordDatabase db(*parseDatabaseUrl(server.url(name), nullptr));
  bool created = false;
  if (!server.createDatabase(name, &error) || !db.initSchema(&created, &error)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(error));
    return figures;
  }
  auto stored = [&] {
    return server.sql(name, u"SELECT count(*) FROM production_records"_s).value_or(QString()).toInt();
  };
  PortChoiceStore store(folder + u"/station.ini"_s);
  auto station = std::make_unique<ProductionStation>(store, [] { return std::make_unique<QtSerialPort>(); });
  FlashImage image;
  if (!readWholeImageFile(folder + u"/exit.232"_s, image, &error)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(error));
    return figures;
  }
  StationRefusal refusal;
  if (!station->setPorts({folder + u"/no-such-slot"_s}, &refusal) ||
      !station->setRecordFile(folder + u"/station.jsonl"_s, &refusal) ||
      !station->setDatabase(server.url(name), &refusal)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(refusal.english()));
    return figures;
  }
  station->setImage(image, folder + u"/exit.232"_s);
  auto run = [&] {
    station->start(0);
    waitUntil([&] { return !station->anyRunning() && !station->recordsBusy(); }, 10000);
  };
  run();
  if (!waitUntil([&] { return stored() == 1; }, 20000)) {
    std::printf("  RUN FAILED: the first record was not shipped\n");
    return figures;
  }
  Heartbeat heartbeat;
  std::vector<pid_t> stopped = stopStation(server, name);
  run();
  // The shipper is in its insert, on a connection that does not answer.
  waitUntil([] { return false; }, 300);
  heartbeat.reset();
  if (!station->setDatabase(server.url(name), &refusal))
    std::printf("  RUN FAILED: %s\n", qPrintable(refusal.english()));
  waitUntil([] { return false; }, 1000);
  figures.replaceMs = heartbeat.longestMs();
  const bool shipped = waitUntil([&] { return station->databaseStatus().waiting == 0 && stored() == 2; }, 20000);

  const std::vector<pid_t> again = stopStation(server, name);
  stopped.insert(stopped.end(), again.begin(), again.end());
  run();
  waitUntil([] { return false; }, 300);
  heartbeat.reset();
  station.reset();
  figures.closeMs = heartbeat.longestMs();
  for (pid_t pid : stopped) ::kill(pid, SIGCONT);
  if (!shipped || stopped.size() < 2) {
    std::printf("  RUN FAILED: the station's records did not arrive (%d stored), %d connections stopped\n", stored(),
                int(stopped.size()));
    figures = {};
  }
  return figures;
}

// 1. and 2.: shipping 100,000 records, and the report over a month of a
// plant; false when a run went wrong.
bool shippingAndReport(test::PgServer& server, const QTemporaryDir& dir) {
  QString error;
  for (const QString& name : {u"shipping"_s, u"plant"_s}) {
    RecordDatabase db(*parseDatabaseUrl(server.url(name), nullptr));
    bool created = false;
    if (!server.createDatabase(name, &error) || !db.initSchema(&created, &error)) {
      std::printf("%s\n", qPrintable(error));
      return false;
    }
  }
  bool ok = true;

  // 1. Shipping: the shipper's thread from an unshipped file to the end.
  const QString records = dir.filePath(u"production.jsonl"_s);
  if (!writeRecords(records, kShipped)) return false;
  std::printf("shipping %d records (%.0f bytes per line) with the shipper\n", kShipped,
              double(QFileInfo(records).size()) / kShipped);
  QElapsedTimer shipping;
  shipping.start();
  int left = 0;
  {
    RecordShipper shipper(*parseDatabaseUrl(server.url(u"shipping"_s), nullptr));
    shipper.watch(records);
    left = shipper.finish(600000).waiting;
    if (left > 0) std::printf("  RUN FAILED: %d left, %s\n", left, qPrintable(shipper.status().lastError));
  }
  const double shipSeconds = double(shipping.nsecsElapsed()) / 1e9;
  const QString stored = server.sql(u"shipping"_s, u"SELECT count(*) FROM production_records"_s).value_or(QString());
  if (stored.toInt() != kShipped) {
    std::printf("  RUN FAILED: %s rows stored\n", qPrintable(stored));
    ok = false;
  }
  ok = ok && left == 0;
  const double perSecond = kShipped / shipSeconds;
  std::printf("  %d records in %.2f s: %.0f records/s  [goal >= %.0f: %s]\n", kShipped, shipSeconds, perSecond,
              kShipGoalPerSecond, verdict(ok && perSecond >= kShipGoalPerSecond));

  // 2. The report over a month of a plant.
  std::printf("report --db over %d rows (10 hosts of 16 slots, 3 images, a month)\n", kReportRows);
  if (!server.sql(u"plant"_s, kPlantRows.arg(kReportRows), &error) ||
      !server.sql(u"plant"_s, u"VACUUM ANALYZE production_records"_s, &error)) {
    std::printf("  RUN FAILED: %s\n", qPrintable(error));
    return false;
  }
  std::vector<double> times;
  QString firstLines;
  for (int run = 0; run < kReportRuns; ++run) {
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"report"_s, u"--db"_s, server.url(u"plant"_s)});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
      std::printf("  RUN FAILED: %s\n", cli.readAllStandardError().constData());
      return false;
    }
    times.push_back(double(timer.nsecsElapsed()) / 1e9);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    if (run == 0) firstLines = out.section(u'\n', 0, 3);
    std::printf("  run %d: %.3f s, %lld lines\n", run + 1, times.back(), qlonglong(out.count(u'\n')));
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("  first group:\n%s\n", qPrintable(firstLines));
  std::printf("  median of %d runs %.3f s  [goal <= %.1f s: %s]\n", kReportRuns, median, kReportGoalSeconds,
              verdict(ok && median <= kReportGoalSeconds));
  std::printf("  this process: CPU %.0f ms, peak memory %.1f MB\n", cpuMs(usageNow()), peakMB(usageNow()));

  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(u"1.0"_s);
  test::PgServer server(true);
  if (!server.ok()) {
    std::printf("no server: %s\n", qPrintable(server.error()));
    return 1;
  }
  qputenv("PGPASSWORD", server.password().toUtf8());
  QTemporaryDir dir;
  bool ok = true;

  // With --unanswered only the figures of a server that does not answer.
  if (!app.arguments().contains(u"--unanswered"_s)) ok = shippingAndReport(server, dir);

  // 3. A server that does not answer.
  std::printf("zelbrix-cli's end while the database does not answer (one record, --log, --record-db)\n");
  {
    QFile image(dir.filePath(u"exit.232"_s));
    QByteArray bytes(2048, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 37 + 11);
    if (!image.open(QIODevice::WriteOnly) || image.write(bytes) != bytes.size()) return 1;
  }
  for (const bool stopped : {false, true}) {
    const double seconds = cliExitSeconds(server, dir.path(), stopped);
    ok = ok && seconds >= 0;
    std::printf("  %-24s from its start to its end %.2f s  [goal <= %.1f s: %s]\n",
                stopped ? "its connection stopped:" : "the table locked:", seconds, kExitGoalSeconds,
                verdict(seconds >= 0 && seconds <= kExitGoalSeconds));
  }
  std::printf("the station while its server's connection is stopped and a record waits\n");
  const StationFigures station = stationBlocked(server, dir.path());
  ok = ok && station.replaceMs >= 0;
  std::printf("  the database set again: the event loop held up at most %.1f ms  [goal <= %.0f ms: %s]\n",
              station.replaceMs, kBlockedGoalMs,
              verdict(station.replaceMs >= 0 && station.replaceMs <= kBlockedGoalMs));
  std::printf("  the station closed:     the event loop held up %.1f ms\n", station.closeMs);
  return ok ? 0 : 1;
}
