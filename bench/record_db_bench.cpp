// The plant's database on a PostgreSQL server of its own (tests/pg_server.h,
// durable as a real server: fsync on): ships 100,000 records from a record
// file with the shipper as a station or zelbrix-cli runs it, and times
// `zelbrix-cli report --db` over 1,000,000 rows (10 hosts of 16 slots, three
// images, a month). Prints the figures with their goals. It is a benchmark,
// not a test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_usage.h"
#include "pg_server.h"
#include "production/production_record.h"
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
  QString error;
  for (const QString& name : {u"shipping"_s, u"plant"_s}) {
    RecordDatabase db(*parseDatabaseUrl(server.url(name), nullptr));
    bool created = false;
    if (!server.createDatabase(name, &error) || !db.initSchema(&created, &error)) {
      std::printf("%s\n", qPrintable(error));
      return 1;
    }
  }
  QTemporaryDir dir;
  bool ok = true;

  // 1. Shipping: the shipper's thread from an unshipped file to the end.
  const QString records = dir.filePath(u"production.jsonl"_s);
  if (!writeRecords(records, kShipped)) return 1;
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
    return 1;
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
      return 1;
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
  return ok ? 0 : 1;
}
