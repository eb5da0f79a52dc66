// The randomized fault campaign: thousands of runs against faulty devices,
// each checked against the invariants of a run. A failure prints its seed and
// faults; --replay SEED runs that one again and shows its line.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "faulty_device.h"
#include "link/device_protocol.h"
#include "sim_timers.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::fuzz;

namespace {

std::uint64_t runSeed(std::uint64_t base, std::uint64_t index) {
  // splitmix64: neighbouring runs get unrelated seeds.
  std::uint64_t z = base * 0x9E3779B97F4A7C15ull + index + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void print(const QString& text) { std::fputs(qPrintable(text + u'\n'), stdout); }

QString faultList(const FaultyRun& run) {
  QStringList faults;
  for (const Fault& f : run.faults) faults << faultText(f, run.plan.kind);
  return faults.isEmpty() ? u"no faults"_s : faults.join(u"; "_s);
}

QString bytesText(const std::vector<std::uint8_t>& bytes) {
  QString text;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) text += u" %1"_s.arg(bytes[i], 2, 16, QChar(u'0')).toUpper();
  if (bytes.size() > 8) text += u" …"_s;
  return text;
}

// The line as the run saw it, one event a line.
void printTrace(const RunRecord& record) {
  int frameBytes = 0;
  QString tick = u"start"_s;
  for (const LineEvent& e : record.trace) {
    const QString at = u"%1 ms"_s.arg(e.at, 10, 'f', 2);
    switch (e.kind) {
      case LineEvent::Tick:
        tick = u"%1 tick %2"_s.arg(e.timer == RunTimer::Write ? u"write"_s
                                   : e.timer == RunTimer::Verify ? u"verify"_s
                                                                 : u"read"_s)
                   .arg(e.tick);
        break;
      case LineEvent::Write:
        if (frameBytes++ % kFrameLength == 0) print(u"%1  %2 frame  (%3)"_s.arg(at, QChar(char16_t(e.byte)), tick));
        break;
      case LineEvent::Read:
        print(u"%1  read %2 → %3 bytes:%4 (until %5 ms)"_s.arg(at)
                  .arg(e.asked)
                  .arg(e.got.size())
                  .arg(bytesText(e.got))
                  .arg(e.until, 0, 'f', 2));
        break;
      case LineEvent::Purge: print(u"%1  purge"_s.arg(at)); break;
      case LineEvent::Open: print(u"%1  open"_s.arg(at)); break;
      case LineEvent::Close: print(u"%1  close"_s.arg(at)); break;
      case LineEvent::Lost: print(u"%1  device lost"_s.arg(at)); break;
      case LineEvent::Ended: print(u"%1  run ended"_s.arg(at)); break;
    }
  }
}

struct Figures {
  std::uint64_t runs = 0;
  std::uint64_t faults = 0;
  std::uint64_t failures = 0;
  std::uint64_t falseSuccesses = 0;
  std::uint64_t successes = 0;
  double slowestMs = 0;
  std::uint64_t slowestSeed = 0;
  double totalMs = 0;
  std::map<QString, std::uint64_t> results;
};

// Runs one seed; true when every invariant held.
bool runSeeded(std::uint64_t seed, Figures& figures, bool verbose) {
  const FaultyRun run = makeFaultyRun(seed);
  FaultyDevice device(run);
  const auto began = std::chrono::steady_clock::now();
  const RunRecord record = runOnce(run.plan, device);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  const Verdict verdict = checkRun(record);
  const QStringList& broken = verdict.broken;

  ++figures.runs;
  figures.faults += run.faults.size();
  figures.totalMs += ms;
  if (ms > figures.slowestMs) {
    figures.slowestMs = ms;
    figures.slowestSeed = seed;
  }
  const bool success = succeeded(record);
  if (success) ++figures.successes;
  ++figures.results[(isPortRun(run.plan.kind) ? u"port "_s : u"editor "_s) + resultWord(record)];
  if (!broken.isEmpty()) {
    ++figures.failures;
    if (verdict.falseSuccess) ++figures.falseSuccesses;
  }
  if (verbose || !broken.isEmpty()) {
    print(u"%1 seed %2: %3; %4 -> %5"_s.arg(broken.isEmpty() ? u"run"_s : u"FAILED"_s)
              .arg(seed)
              .arg(runKindName(run.plan.kind), faultList(run), resultText(record)));
    for (const QString& b : broken) print(u"  broken: "_s + b);
  }
  if (verbose) printTrace(record);
  if (!broken.isEmpty() && !verbose) print(u"  replay: scripts/fuzz --replay %1"_s.arg(seed));
  return broken.isEmpty();
}

int usage() {
  std::fputs("usage: fault_campaign [--runs N] [--seconds S] [--seed SEED] | --replay SEED\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SimEventDispatcher::install();
  QCoreApplication app(argc, argv);
  std::uint64_t runs = 2000;
  double seconds = 0;
  std::uint64_t base = 1;
  std::optional<std::uint64_t> replay;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    try {
      if (arg == "--runs") runs = std::stoull(value);
      else if (arg == "--seconds") seconds = std::stod(value);
      else if (arg == "--seed") base = std::stoull(value);
      else if (arg == "--replay") replay = std::stoull(value);
      else return usage();
    } catch (const std::exception&) {
      return usage();
    }
  }
  Figures figures;
  if (replay) return runSeeded(*replay, figures, true) ? 0 : 1;

  // With a time given, runs go on until it is up (and at least `runs` of them).
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
  for (std::uint64_t i = 0; i < runs || (seconds > 0 && elapsed() < seconds); ++i)
    runSeeded(runSeed(base, i), figures, false);

  QStringList results;
  for (const auto& [word, count] : figures.results) results << u"%1 %2"_s.arg(word).arg(count);
  print(u"campaign: %1 runs (seed %2), %3 faults injected, %4 invariant failures, %5 false successes"_s
            .arg(figures.runs)
            .arg(base)
            .arg(figures.faults)
            .arg(figures.failures)
            .arg(figures.falseSuccesses));
  print(u"  results: %1"_s.arg(results.join(u", "_s)));
  print(u"  slowest run handled in %1 ms (seed %2), %3 ms per run on average, %4 s in all"_s
            .arg(figures.slowestMs, 0, 'f', 2)
            .arg(figures.slowestSeed)
            .arg(figures.runs ? figures.totalMs / double(figures.runs) : 0.0, 0, 'f', 2)
            .arg(elapsed(), 0, 'f', 1));
  return figures.failures == 0 ? 0 : 1;
}
