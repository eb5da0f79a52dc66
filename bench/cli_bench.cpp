// Times `zelbrix-cli program` on gangs of 1, 4, 8 and 16 simulated devices
// (zelbrix-cli-bench [SIZE...]) and prints the figures with their goals:
// wall time against the nominal 32.1 s, the gaps between write frames as the
// command line sent them (from its JSON reports) and as the devices saw them,
// the command line's own CPU time and peak memory, devices per hour, and the
// simulators' CPU time. It is a benchmark, not a test.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_sim.h"
#include "bench_usage.h"

// Runs the gang sizes one after another: benchGang starts the simulators, runCommand runs one
// command-line process over all their ports, and a Row carries the outcome to printRow and the
// closing table. Figures come from the reaped child's resource usage, the JSON it wrote, and the
// simulators' logs and flash files. Order matters: the simulators are up before the command is
// spawned, their CPU time is read while they live, and their logs are parsed once they have
// stopped. Anything that goes wrong lands in Row::problems, which voids the row; a missed goal is
// printed but leaves the exit status alone.
extern char** environ;

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

using namespace zelbrix::bench;

namespace {

// The editor's timing: 0.1 s after the handshake, 128 write frames 0.2 s
// apart, then 128 ticks of 0.05 s for the answer.
constexpr double kNominalSeconds = 32.1;
constexpr int kImageSize = 2048;
constexpr int kWriteFrames = 128;
constexpr double kWriteTickMs = 200;
// Counted from the spawn and covering the whole gang, since one process serves all the ports;
// nearly four times the nominal run.
constexpr int kRunDeadlineMs = 120000;

// Bounds for one gang size: ratio and peakMB are upper limits, minGapMs is a lower one.
struct Goal {
  double ratio;
  double minGapMs;
  double peakMB;
};

// Sizes 1 and 16 have goals; for another size the callers print no goal text, or "-" in the
// summary. At size 1 the ratio allows 1.01 * 32.1 = 32.421 s, at size 16 it allows 32.742 s.
std::optional<Goal> goalFor(int size) {
  if (size == 1) return Goal{1.01, kWriteTickMs, 25};
  if (size == 16) return Goal{1.02, kWriteTickMs, 40};
  return std::nullopt;
}

// Puts a benchmark time on the scale of the device logs. The simulators run with --monotonic and
// steady_clock is the monotonic clock on Linux, so the two can be subtracted; a wall-clock time
// here would make the differences meaningless.
double secondsSinceBoot(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Result of one gang. benchGang may return early, so ok starts false and a figure still at its
// initial value was not measured.
struct Row {
  int size = 0;
  bool ok = false;
  QStringList problems;
  double wallSeconds = 0;
  // As the devices saw them (their own wake-up delays included).
  double minGapMs = 0;
  double maxGapMs = 0;
  // As the command line sent them: the first bytes of two frames.
  double sentMinGapMs = 0;
  double sentMaxGapMs = 0;
  double syncToRequestMinMs = 0;
  double syncToRequestMaxMs = 0;
  double startSpreadMs = 0;   // first to last device's handshake
  double spawnToFirstMs = 0;  // command started to its first handshake
  double lastRequestToExitMs = 0;
  double cliUserMs = 0;
  double cliSystemMs = 0;
  double cliPeakMB = 0;
  // Stays -1 unless every simulator's CPU time could be read both before and after the run.
  double simCpuMs = -1;
  // With --log: the record's lines and its size per device.
  int recordLines = -1;
  double recordBytesPerDevice = 0;
};

// Each byte is the low 8 bits of i * 37 + 0x5A + (i >> 8): index 0 gives 0x5A, index 1 gives 0x7F,
// index 256 gives 0x5B. The i >> 8 term makes each 256-byte page differ from the others, so data
// written to the wrong page fails the flash comparison.
QByteArray patternImage() {
  QByteArray image(kImageSize, '\0');
  for (int i = 0; i < kImageSize; ++i) image[i] = char(std::uint8_t(i * 37 + 0x5A + (i >> 8)));
  return image;
}

// Spawns the command line and reaps it itself, for its own resource usage;
// the event loop keeps draining the simulators meanwhile.
struct Reaped {
  // While this is false the command never ran, and the status, usage and exit time mean nothing.
  bool started = false;
  int status = 0;
  rusage usage{};
  Clock::time_point spawned;
  Clock::time_point exited;
  bool killed = false;
};

// Blocks until the command has ended, but keeps the Qt event loop turning. argv points into the
// strings of `arguments`, which must stay unchanged until the spawn; arguments[0] must be a path,
// as posix_spawn does not search PATH.
Reaped runCommand(const std::vector<std::string>& arguments, const QString& outPath, const QString& errPath) {
  Reaped result;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Named variables keep the encoded paths alive, so that the constData() pointers are still valid
  // when the child is spawned.
  const QByteArray out = QFile::encodeName(outPath);
  const QByteArray err = QFile::encodeName(errPath);
  // Output goes to files rather than pipes: nobody has to drain them, and a full pipe cannot stall
  // the command and distort its timing.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  pid_t pid = -1;
  // Taken before the spawn, so that the wall time includes creating the process.
  result.spawned = Clock::now();
  // posix_spawn returns the error number instead of setting errno, hence strerror(spawnError)
  // below.
  const int spawnError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    std::printf("  cannot start %s: %s\n", argv[0], std::strerror(spawnError));
    return result;
  }
  result.started = true;

  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    result.killed = true;
    ::kill(pid, SIGKILL);
  });
  deadline.start(kRunDeadlineMs);
  // wait4 blocks, so it gets a thread of its own while the loop serves the simulators' output and
  // the deadline. It reports the usage of this one child; getrusage(RUSAGE_CHILDREN) would mix in
  // simulators and commands reaped earlier.
  std::thread reaper([&] {
    rusage usage{};
    int status = 0;
    pid_t got;
    do got = wait4(pid, &status, 0, &usage);
    while (got < 0 && errno == EINTR);
    // Read here rather than after the join, so that a busy event loop does not lengthen the
    // measured run.
    result.exited = Clock::now();
    result.status = status;
    result.usage = usage;
    // Timers belong to the loop's thread: the deadline is stopped there.
    QMetaObject::invokeMethod(&loop, [&] {
      // Being queued also covers a command that ends before loop.exec() begins: the call waits for
      // the loop, whereas a direct quit() at that point would be lost.
      deadline.stop();
      loop.quit();
    }, Qt::QueuedConnection);
  });
  loop.exec();
  // The thread writes to `result` and uses locals by reference, so it must have finished before
  // they are read or go out of scope.
  reaper.join();
  return result;
}

// Runs one gang from start to finish. Failures during setup return at once; after the command has
// run, problems are collected and the measuring goes on, so that one report shows them all.
Row benchGang(int size, const QString& cliPath, bool log) {
  Row row;
  row.size = size;
  std::printf("gang of %d: zelbrix-cli program%s on %d simulated device%s\n", size, log ? " --log" : "", size,
              size == 1 ? "" : "s");
  // Declared before the simulators, hence destroyed after them: they are stopped before the
  // directory with their flash files is removed.
  QTemporaryDir dir;
  const QByteArray image = patternImage();
  const QString imagePath = dir.filePath(u"image.232"_s);
  {
    // The inner block closes the file, which flushes it, before the command reads it.
    QFile file(imagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
      row.problems << u"cannot write the image file"_s;
      return row;
    }
  }

  // Held by pointer because a Sim cannot be moved: it owns a QProcess whose handler has captured
  // `this`.
  std::vector<std::unique_ptr<Sim>> sims;
  for (int i = 1; i <= size; ++i) {
    sims.push_back(std::make_unique<Sim>(dir.filePath(u"d%1.bin"_s.arg(i))));
    // The device path is known once this returns true; it is needed for the -p options below.
    if (!sims.back()->waitForDevice()) {
      row.problems << u"simulator %1 did not start"_s.arg(i);
      return row;
    }
  }

  std::vector<std::string> arguments{QFile::encodeName(cliPath).toStdString(), "program",
                                     QFile::encodeName(imagePath).toStdString()};
  for (const auto& sim : sims) {
    arguments.push_back("-p");
    arguments.push_back(QFile::encodeName(sim->device()).toStdString());
  }
  arguments.push_back("--json");
  const QString recordPath = dir.filePath(u"record.jsonl"_s);
  if (log) {
    arguments.push_back("--log");
    arguments.push_back(QFile::encodeName(recordPath).toStdString());
  }

  double simCpuBefore = 0;
  bool simCpuKnown = true;
  for (const auto& sim : sims) {
    const double cpu = sim->cpuMs();
    // A failed reading is -1 and does enter the sum, but it also clears simCpuKnown, which
    // discards the total.
    simCpuKnown = simCpuKnown && cpu >= 0;
    simCpuBefore += cpu;
  }
  const QString outPath = dir.filePath(u"cli.out"_s);
  const QString errPath = dir.filePath(u"cli.err"_s);
  const Reaped run = runCommand(arguments, outPath, errPath);
  double simCpuAfter = 0;
  // Must come before stop(): the figure is read from /proc, which needs a live process. Taking the
  // difference leaves out what the simulators spent starting up.
  for (const auto& sim : sims) {
    const double cpu = sim->cpuMs();
    simCpuKnown = simCpuKnown && cpu >= 0;
    simCpuAfter += cpu;
  }
  // Stopping them also collects the last of their output, so that the logs parsed below are whole.
  for (auto& sim : sims) sim->stop();
  if (!run.started) {
    row.problems << u"zelbrix-cli did not start"_s;
    return row;
  }

  row.wallSeconds = std::chrono::duration<double>(run.exited - run.spawned).count();
  row.cliUserMs = timevalMs(run.usage.ru_utime);
  row.cliSystemMs = timevalMs(run.usage.ru_stime);
  row.cliPeakMB = peakMB(run.usage);
  if (simCpuKnown) row.simCpuMs = simCpuAfter - simCpuBefore;

  // A run killed here is listed twice, once for the deadline and once below for the signal.
  if (run.killed) row.problems << u"zelbrix-cli was still running after %1 s and was killed"_s.arg(kRunDeadlineMs / 1000);
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0)
    row.problems << u"zelbrix-cli exited with status %1"_s.arg(WEXITSTATUS(run.status));
  else if (WIFSIGNALED(run.status))
    row.problems << u"zelbrix-cli ended by signal %1"_s.arg(WTERMSIG(run.status));

  // One JSON object per port, each "ok".
  QFile out(outPath);
  // An unreadable file counts as empty text, which then shows up as 0 reports for the gang's
  // ports.
  const QByteArray outText = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
  int reports = 0;
  // Start values that any real gap replaces. They must not reach the Row, hence the sentMax > 0
  // test after the loop.
  double sentMin = 1e18, sentMax = 0;
  for (const QByteArray& line : outText.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    // A line that is not a JSON object yields an empty one: it still counts as a report, but its
    // empty result is not "ok" and is listed as a problem.
    const QJsonObject report = QJsonDocument::fromJson(line).object();
    ++reports;
    const QJsonObject gaps = report.value(u"frame_gap_ms"_s).toObject();
    if (!gaps.isEmpty()) {
      sentMin = std::min(sentMin, gaps.value(u"min"_s).toDouble());
      sentMax = std::max(sentMax, gaps.value(u"max"_s).toDouble());
    }
    const QString result = report.value(u"result"_s).toString();
    if (result != u"ok"_s)
      row.problems << u"%1: result '%2' %3"_s.arg(report.value(u"port"_s).toString(), result,
                                                   report.value(u"message"_s).toString());
  }
  if (sentMax > 0) {
    row.sentMinGapMs = sentMin;
    row.sentMaxGapMs = sentMax;
  } else {
    row.problems << u"no frame gaps in the JSON reports"_s;
  }
  if (reports != size) row.problems << u"%1 JSON reports for %2 ports"_s.arg(reports).arg(size);
  if (log) {
    QFile record(recordPath);
    const QByteArray text = record.open(QIODevice::ReadOnly) ? record.readAll() : QByteArray();
    // Counts line ends, so a last record without its newline is not counted.
    row.recordLines = int(text.count('\n'));
    row.recordBytesPerDevice = double(text.size()) / size;
    if (row.recordLines != size) row.problems << u"%1 record lines for %2 ports"_s.arg(row.recordLines).arg(size);
  }
  QFile err(errPath);
  const QByteArray errText = err.open(QIODevice::ReadOnly) ? err.readAll().trimmed() : QByteArray();
  // Error output is quoted to explain a failure; by itself it does not void a run.
  if (!errText.isEmpty() && !row.problems.isEmpty())
    row.problems << u"its error output: %1"_s.arg(QString::fromUtf8(errText));

  // The devices' view: what reached the flash, and when frames arrived.
  double minGap = 1e18, maxGap = 0, minSync = 1e18, maxSync = 0;
  double firstHandshake = 1e18, lastHandshake = 0, lastRequest = 0;
  for (std::size_t i = 0; i < sims.size(); ++i) {
    const Sim& sim = *sims[i];
    QFile flash(sim.flashPath());
    // Compares the whole file, so a wrong length fails as well as a wrong byte.
    if (!flash.open(QIODevice::ReadOnly) || flash.readAll() != image)
      row.problems << u"%1: the flash file does not equal the image"_s.arg(sim.device());
    const DeviceTimes times = parseLog(sim.log());
    if (int(times.writes.size()) != kWriteFrames)
      row.problems << u"%1: %2 write frames logged, not %3"_s.arg(sim.device()).arg(times.writes.size()).arg(kWriteFrames);
    // 128 frames give 127 gaps. Log times are in seconds: frames at 10.000 and 10.201 make a gap
    // of 201 ms.
    for (std::size_t f = 1; f < times.writes.size(); ++f) {
      const double gap = (times.writes[f] - times.writes[f - 1]) * 1e3;
      minGap = std::min(minGap, gap);
      maxGap = std::max(maxGap, gap);
    }
    if (!times.closingSyncs.empty() && !times.readRequests.empty()) {
      // Takes the last of each, so that one pair per device is measured even if the log holds
      // several.
      const double sync = (times.readRequests.back() - times.closingSyncs.back()) * 1e3;
      minSync = std::min(minSync, sync);
      maxSync = std::max(maxSync, sync);
    }
    if (!times.handshakes.empty()) {
      // Uses each device's first handshake. With first handshakes at 5.010 and 5.013 s the gang's
      // start spread is 3 ms.
      firstHandshake = std::min(firstHandshake, times.handshakes.front());
      lastHandshake = std::max(lastHandshake, times.handshakes.front());
    }
    if (!times.readRequests.empty()) lastRequest = std::max(lastRequest, times.readRequests.back());
  }
  if (maxGap > 0) {
    row.minGapMs = minGap;
    row.maxGapMs = maxGap;
  }
  if (maxSync > 0) {
    row.syncToRequestMinMs = minSync;
    row.syncToRequestMaxMs = maxSync;
  }
  if (lastHandshake > 0) {
    row.startSpreadMs = (lastHandshake - firstHandshake) * 1e3;
    // Mixes the two sources: a time from the device logs minus one taken by this process.
    row.spawnToFirstMs = (firstHandshake - secondsSinceBoot(run.spawned)) * 1e3;
  }
  if (lastRequest > 0) row.lastRequestToExitMs = (secondsSinceBoot(run.exited) - lastRequest) * 1e3;
  // Has to stay the last step, after every check that can add a problem.
  row.ok = row.problems.isEmpty();
  return row;
}

// Prints the figures of a failed run too, for diagnosis, but then marks every goal as missed,
// whatever the numbers say.
void printRow(const Row& row) {
  if (!row.ok) {
    std::printf("  RUN FAILED: the figures below are void\n");
    for (const QString& problem : row.problems) std::printf("    %s\n", qPrintable(problem));
  }
  const double ratio = row.wallSeconds / kNominalSeconds;
  const double cpu = row.cliUserMs + row.cliSystemMs;
  const std::optional<Goal> goal = goalFor(row.size);
  // Returns a static buffer that the next call overwrites, so a single printf can use it once.
  // Without a goal it returns an empty string and `what` is ignored.
  auto goalText = [&](bool met, const char* what) {
    static char text[96];
    if (!goal) return "";
    std::snprintf(text, sizeof text, "  [goal %s: %s]", what, row.ok ? verdict(met) : "MISSED (run failed)");
    return static_cast<const char*>(text);
  };
  char what[48];
  // `what` is refilled before each goal line. The 0.0 merely avoids reading an absent goal and is
  // not printed.
  std::snprintf(what, sizeof what, "<= %.2f", goal ? goal->ratio : 0.0);
  std::printf("  wall time (spawn->exit) %8.3f s, ratio to nominal %.1f s: %.4f%s\n", row.wallSeconds,
              kNominalSeconds, ratio, goalText(goal && ratio <= goal->ratio, what));
  std::snprintf(what, sizeof what, "min >= %.0f ms", kWriteTickMs);
  std::printf("  write frame gaps sent   min %.2f ms, max %.2f ms over all ports%s\n", row.sentMinGapMs,
              row.sentMaxGapMs, goalText(goal && row.sentMinGapMs >= goal->minGapMs, what));
  std::printf("  ... seen at the devices min %.2f ms, max %.2f ms (with the simulators' own wake-up delays)\n",
              row.minGapMs, row.maxGapMs);
  std::printf("  closing sync->request   min %.1f ms, max %.1f ms (nominal 1000 ms)\n", row.syncToRequestMinMs,
              row.syncToRequestMaxMs);
  std::printf("  spawn->first handshake  %.1f ms; handshakes spread over %.2f ms; last read request->exit %.1f ms\n",
              row.spawnToFirstMs, row.startSpreadMs, row.lastRequestToExitMs);
  std::printf("  CLI CPU time            %.1f ms (user %.1f, system %.1f), %.1f ms per device\n", cpu, row.cliUserMs,
              row.cliSystemMs, cpu / row.size);
  std::snprintf(what, sizeof what, "<= %.0f MB", goal ? goal->peakMB : 0.0);
  std::printf("  CLI peak memory (RSS)   %.1f MB%s\n", row.cliPeakMB, goalText(goal && row.cliPeakMB <= goal->peakMB, what));
  // Assumes runs back to back with no time for changing devices: 16 devices in 32.1 s make about
  // 1794 an hour.
  std::printf("  devices per hour        %.0f\n", row.size * 3600.0 / row.wallSeconds);
  if (row.recordLines >= 0)
    std::printf("  record (--log)          %d lines, %.0f bytes per device\n", row.recordLines, row.recordBytesPerDevice);
  if (row.simCpuMs >= 0)
    std::printf("  simulators' CPU time    %.1f ms in all, %.1f ms per device\n", row.simCpuMs, row.simCpuMs / row.size);
  else
    std::printf("  simulators' CPU time    not available\n");
}

}  // namespace

// Checks all arguments before the first gang starts, so a typing error does not cost minutes of
// running. Exit status: 0 when every run was valid, 1 when one failed, 2 for wrong usage.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<int> sizes;
  bool log = false;
  for (const QString& arg : QCoreApplication::arguments().mid(1)) {
    if (arg == u"--log"_s) {
      log = true;
      continue;
    }
    bool ok = false;
    const int size = arg.toInt(&ok);
    if (!ok || size < 1 || size > 64) {
      std::fprintf(stderr, "usage: zelbrix-cli-bench [--log] [GANG_SIZE...]   (default 1 4 8 16)\n");
      return 2;
    }
    sizes.push_back(size);
  }
  if (sizes.empty()) sizes = {1, 4, 8, 16};
  const QString cliPath = QStringLiteral(ZELBRIX_CLI_PATH);

  std::vector<Row> rows;
  for (int size : sizes) {
    rows.push_back(benchGang(size, cliPath, log));
    printRow(rows.back());
    std::printf("\n");
    // Redirected output is fully buffered; flushing shows each gang's figures as soon as it is
    // done.
    std::fflush(stdout);
  }

  std::printf("summary (gaps as sent, and the smallest as seen at the devices; goals: size 1 ratio <= 1.01,\n"
              "         size 16 ratio <= 1.02, min gap sent >= 200 ms, peak memory size 1 <= 25 MB, size 16 <= 40 MB)\n");
  std::printf("  size  run   wall s   ratio  min gap ms  max gap ms  at devices  CLI CPU ms  per dev  CLI RSS MB  dev/hour  sim CPU ms  goals\n");
  bool allOk = true;
  for (const Row& row : rows) {
    allOk = allOk && row.ok;
    const double cpu = row.cliUserMs + row.cliSystemMs;
    const std::optional<Goal> goal = goalFor(row.size);
    const char* goals = "-";
    if (goal) {
      // The same limits as in printRow, joined into one verdict: a single miss, or a failed run,
      // makes the whole row MISSED.
      const bool met = row.ok && row.wallSeconds / kNominalSeconds <= goal->ratio && row.sentMinGapMs >= goal->minGapMs &&
                       row.cliPeakMB <= goal->peakMB;
      goals = met ? "met" : "MISSED";
    }
    std::printf("  %4d  %-4s  %7.3f  %6.4f  %10.2f  %10.2f  %10.2f  %10.1f  %7.1f  %10.1f  %8.0f  %10.1f  %s\n", row.size,
                row.ok ? "ok" : "VOID", row.wallSeconds, row.wallSeconds / kNominalSeconds, row.sentMinGapMs,
                row.sentMaxGapMs, row.minGapMs, cpu, cpu / row.size, row.cliPeakMB, row.size * 3600.0 / row.wallSeconds, row.simCpuMs,
                goals);
  }
  return allOk ? 0 : 1;
}
