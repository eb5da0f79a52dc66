// The production station offscreen with sixteen slots on sixteen simulated
// devices: all started at once, then twelve started and, while they run, the
// other four. Prints the wall time of each round and of the four started
// late against the nominal 32.1 s, the smallest write-frame gap on any port
// (as sent, from the records, and as the devices saw them), the station's
// CPU time per device and its peak memory, each with its goal. With
// --database-stopped the station ships its records to a PostgreSQL database
// whose server has been stopped, as when the plant's server goes down during
// a shift: the runs must keep their timing while the records wait. With
// --busy the machine is kept busy meanwhile, as a shared bench PC is: a CPU
// hog per core at normal priority, and an accessibility client reading the
// whole window every 50 ms, as a screen reader does. It is a benchmark, not
// a test.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/station_window.h"
#include "bench_sim.h"
#include "bench_usage.h"
#include "files/prompter.h"
#include "link/port_choice.h"
#include "pg_server.h"
#include "production/record_db.h"

using namespace Qt::StringLiterals;
using namespace zelbrix::bench;

namespace {

constexpr int kSlots = 16;
constexpr int kLate = 4;
constexpr double kNominalSeconds = 32.1;
constexpr double kRatioGoal = 1.02;
constexpr double kMinGapGoalMs = 200;
constexpr double kCpuPerDeviceGoalMs = 100;
constexpr double kPeakGoalMB = 80;
constexpr int kLateStartMs = 10000;
constexpr int kRoundDeadlineMs = 90000;


// Runs the event loop until `done` or `ms` have passed, looking every 20 ms.
void waitUntil(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QElapsedTimer timer;
  timer.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || timer.elapsed() >= ms) loop.quit();
  });
  poll.start(20);
  loop.exec();
}

// Reads every name, description, value and text of the tree under `node`,
// as an accessibility client walking the window does; how many it read.
int readAccessibleTree(QAccessibleInterface* node, int depth = 0) {
  if (!node || depth > 64) return 0;
  int read = 1;
  (void)node->text(QAccessible::Name);
  (void)node->text(QAccessible::Description);
  (void)node->text(QAccessible::Value);
  (void)node->rect();
  (void)node->state();
  if (QAccessibleTextInterface* text = node->textInterface()) (void)text->text(0, text->characterCount());
  for (int i = 0; i < node->childCount(); ++i) read += readAccessibleTree(node->child(i), depth + 1);
  return read;
}

// A CPU hog per core at normal priority, for as long as it lives.
class Hogs {
 public:
  explicit Hogs(int count) {
    for (int i = 0; i < count; ++i) {
      auto* hog = new QProcess;
      hog->start(u"/bin/sh"_s, {u"-c"_s, u"while :; do :; done"_s});
      hogs_.emplace_back(hog);
    }
  }
  ~Hogs() {
    for (auto& hog : hogs_) {
      hog->kill();
      hog->waitForFinished(2000);
    }
  }
  double cpuMs() const {
    double ms = 0;
    for (const auto& hog : hogs_) ms += std::max(0.0, processCpuMs(hog->processId()));
    return ms;
  }

 private:
  std::vector<std::unique_ptr<QProcess>> hogs_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);
  QTemporaryDir dir;
  QStringList problems;
  const bool databaseStopped = app.arguments().contains(u"--database-stopped"_s);
  const bool busy = app.arguments().contains(u"--busy"_s);
  std::unique_ptr<zelbrix::test::PgServer> server;
  if (databaseStopped) {
    server = std::make_unique<zelbrix::test::PgServer>();
    QString error;
    zelbrix::RecordDatabase db(*zelbrix::parseDatabaseUrl(server->url(u"plant"_s), nullptr));
    qputenv("PGPASSWORD", server->password().toUtf8());
    bool created = false;
    if (!server->ok() || !server->createDatabase(u"plant"_s, &error) || !db.initSchema(&created, &error) ||
        !server->stop(&error)) {
      std::printf("the database could not be set up: %s\n", qPrintable(server->ok() ? error : server->error()));
      return 1;
    }
  }

  QByteArray image(2048, '\0');
  for (int i = 0; i < image.size(); ++i) image[i] = char(std::uint8_t(i * 37 + 0x5A + (i >> 8)));
  const QString imagePath = dir.filePath(u"image.232"_s);
  {
    QFile file(imagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) return 1;
  }
  std::vector<std::unique_ptr<Sim>> sims;
  QStringList ports;
  for (int i = 1; i <= kSlots; ++i) {
    sims.push_back(std::make_unique<Sim>(dir.filePath(u"d%1.bin"_s.arg(i))));
    if (!sims.back()->waitForDevice()) {
      std::printf("simulator %d did not start\n", i);
      return 1;
    }
    ports << sims.back()->device();
  }

  zelbrix::QtPrompter prompter;
  zelbrix::PortChoiceStore store(dir.filePath(u"settings.ini"_s));
  const double cpuBefore = cpuMs(usageNow());
  zelbrix::StationWindow window(prompter, store);
  zelbrix::ProductionStation& station = window.station();
  const QString records = dir.filePath(u"records.jsonl"_s);
  zelbrix::StationRefusal refusal;
  if (!station.setPorts(ports, &refusal) || !station.setRecordFile(records, &refusal) ||
      (server && !station.setDatabase(server->url(u"plant"_s), &refusal))) {
    std::printf("%s\n", qPrintable(refusal.english()));
    return 1;
  }
  window.resize(1366, 690);
  window.show();
  if (!window.openImage(imagePath)) return 1;

  std::unique_ptr<Hogs> hogs;
  QTimer reader;
  int readsDone = 0;
  double longestReadMs = 0;
  if (busy) {
    const int cores = int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    hogs = std::make_unique<Hogs>(cores);
    QAccessible::setActive(true);
    QObject::connect(&reader, &QTimer::timeout, [&] {
      QElapsedTimer took;
      took.start();
      readAccessibleTree(QAccessible::queryAccessibleInterface(&window));
      longestReadMs = std::max(longestReadMs, double(took.nsecsElapsed()) / 1e6);
      ++readsDone;
    });
    reader.start(50);
    std::printf("busy: %d CPU hogs at normal priority, an accessibility client reading the window every 50 ms\n",
                cores);
  }

  // Each run's wall time, from its start command to the end the window hears of.
  std::vector<QElapsedTimer> since(kSlots);
  std::vector<double> lastRun(kSlots, 0);
  QObject::connect(&station, &zelbrix::ProductionStation::slotChanged, [&](int i) {
    if (!station.slot(i).running && station.slot(i).last) lastRun[std::size_t(i)] = double(since[std::size_t(i)].nsecsElapsed()) / 1e9;
  });
  auto startSlot = [&](int i) {
    since[std::size_t(i)].start();
    station.start(i);
  };

  std::printf("round 1: %d slots started at once (program and verify)\n", kSlots);
  QElapsedTimer round;
  round.start();
  for (int i = 0; i < kSlots; ++i) startSlot(i);
  waitUntil([&] { return !station.anyRunning(); }, kRoundDeadlineMs);
  const double round1 = double(round.nsecsElapsed()) / 1e9;
  if (station.anyRunning()) problems << u"round 1 did not end in %1 s"_s.arg(kRoundDeadlineMs / 1000);

  std::printf("round 2: %d slots started, then %d more %d s later while they run\n", kSlots - kLate, kLate,
              kLateStartMs / 1000);
  round.start();
  for (int i = 0; i < kSlots - kLate; ++i) startSlot(i);
  waitUntil([] { return false; }, kLateStartMs);
  for (int i = kSlots - kLate; i < kSlots; ++i) startSlot(i);
  waitUntil([&] { return !station.anyRunning(); }, kRoundDeadlineMs);
  const double round2 = double(round.nsecsElapsed()) / 1e9;
  // The records are written from a thread of their own, just after.
  waitUntil([&] { return !station.recordsBusy(); }, 5000);
  if (station.anyRunning()) problems << u"round 2 did not end in %1 s"_s.arg(kRoundDeadlineMs / 1000);
  const double cpu = cpuMs(usageNow()) - cpuBefore;
  reader.stop();
  const double hogMs = hogs ? hogs->cpuMs() : 0;
  hogs.reset();
  for (auto& sim : sims) sim->stop();

  double early = 0;
  double late = 0;
  for (int i = 0; i < kSlots; ++i) {
    double& longest = i < kSlots - kLate ? early : late;
    longest = std::max(longest, lastRun[std::size_t(i)]);
  }

  // What the records say (as sent) and what the devices saw.
  QFile file(records);
  const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
  int recorded = 0;
  double sentMin = 1e18;
  double slowestAck = 0;
  int lateAcks = 0;
  for (const QByteArray& line : lines) {
    if (line.isEmpty()) continue;
    ++recorded;
    const QJsonObject r = QJsonDocument::fromJson(line).object();
    if (r.value(u"result"_s).toString() != u"ok"_s)
      problems << u"slot %1: %2 %3"_s.arg(r.value(u"slot"_s).toInt()).arg(r.value(u"result"_s).toString(),
                                                                        r.value(u"message"_s).toString());
    sentMin = std::min(sentMin, r.value(u"frame_gap_ms"_s).toObject().value(u"min"_s).toDouble());
    slowestAck = std::max(slowestAck, r.value(u"slowest_ack_ms"_s).toDouble());
    lateAcks += r.value(u"late_acks"_s).toInt();
  }
  const int devices = 2 * kSlots;
  if (recorded != devices) problems << u"%1 records for %2 runs"_s.arg(recorded).arg(devices);
  if (server) {
    waitUntil([&] { return station.databaseStatus().waiting == devices; }, 10000);
    const zelbrix::RecordShipper::Status status = station.databaseStatus();
    std::printf("  %s\n", qPrintable(zelbrix::RecordShipper::statusText(status)));
    if (status.waiting != devices || status.lastError.isEmpty())
      problems << u"the database's status says %1 records waiting, not %2"_s.arg(status.waiting).arg(devices);
  }
  double seenMin = 1e18;
  for (const auto& sim : sims) {
    const DeviceTimes times = parseLog(sim->log());
    if (int(times.writes.size()) != 2 * 128) problems << u"%1: %2 write frames"_s.arg(sim->device()).arg(times.writes.size());
    for (std::size_t f = 1; f < times.writes.size(); ++f) {
      if (f == 128) continue;  // between the two rounds
      seenMin = std::min(seenMin, (times.writes[f] - times.writes[f - 1]) * 1e3);
    }
    QFile flash(sim->flashPath());
    if (!flash.open(QIODevice::ReadOnly) || flash.readAll() != image) problems << u"%1: flash differs"_s.arg(sim->device());
  }

  const bool ok = problems.isEmpty();
  if (!ok) {
    std::printf("  RUN FAILED: the figures below are void\n");
    for (const QString& p : problems) std::printf("    %s\n", qPrintable(p));
  }
  const double worst = std::max({round1, early, late}) / kNominalSeconds;
  std::printf("  round 1, all %d at once     %8.3f s, ratio %.4f\n", kSlots, round1, round1 / kNominalSeconds);
  std::printf("  round 2, the %d started first: longest run %.3f s, ratio %.4f (round %.3f s)\n", kSlots - kLate, early,
              early / kNominalSeconds, round2);
  std::printf("  round 2, the %d started late:  longest run %.3f s, ratio %.4f\n", kLate, late, late / kNominalSeconds);
  std::printf("  worst ratio to nominal %.1f s: %.4f  [goal <= %.2f: %s]\n", kNominalSeconds, worst, kRatioGoal,
              verdict(ok && worst <= kRatioGoal));
  std::printf("  write frame gaps sent    min %.2f ms over all ports  [goal >= %.0f ms: %s]\n", sentMin, kMinGapGoalMs,
              verdict(ok && sentMin >= kMinGapGoalMs));
  std::printf("  ... seen at the devices  min %.2f ms (with the simulators' own wake-up delays)\n", seenMin);
  std::printf("  acknowledgements         the slowest %.2f ms after its frame; %d after their 40 ms window\n", slowestAck,
              lateAcks);
  std::printf("  station CPU time         %.1f ms for %d devices, %.1f ms per device  [goal < %.0f ms: %s]\n", cpu,
              devices, cpu / devices, kCpuPerDeviceGoalMs, verdict(ok && cpu / devices < kCpuPerDeviceGoalMs));
  std::printf("  station peak memory      %.1f MB  [goal <= %.0f MB: %s]\n", peakMB(usageNow()), kPeakGoalMB,
              verdict(ok && peakMB(usageNow()) <= kPeakGoalMB));
  if (busy)
    std::printf("  busy                     the hogs took %.1f s of CPU; %d reads of the window, the longest %.1f ms\n",
                hogMs / 1000, readsDone, longestReadMs);
  std::printf("  record                   %d lines, %.0f bytes per device\n", recorded,
              recorded > 0 ? double(QFileInfo(records).size()) / recorded : 0.0);
  return ok ? 0 : 1;
}
