// One transfer run — the editor's (TransferRuns under a window-like host) or
// a command line's or station's (PortRun) — driven over the clocked port by
// the product's own run timers on the simulated clock (sim_timers.h), and
// the checks that every run must pass whatever the device did. A program
// that runs runs installs SimEventDispatcher before its application object.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "clocked_port.h"
#include "image/flash_image.h"
#include "link/port_run.h"
#include "link/transfer_runs.h"

namespace zelbrix::fuzz {

enum class RunKind { EditorProgram, EditorCompare, EditorRead, PortProgram, PortVerify, PortRead };
inline constexpr int kRunKinds = 6;
QString runKindName(RunKind kind);
bool isPortRun(RunKind kind);

// The device at the far end of the line.
class LineDevice {
 public:
  virtual ~LineDevice() = default;
  // A byte from the run, handed over at `at`; replies go out through line.send().
  virtual void received(std::uint8_t byte, double at, ClockedPort& line) = 0;
  // What its flash holds now, when that is known.
  virtual std::optional<FlashImage> flash() const = 0;
};

struct RunPlan {
  RunKind kind = RunKind::EditorProgram;
  // What is programmed or compared with; the editor's image.
  FlashImage image;
  std::optional<double> unplugAt;
  // The port cannot be opened (the editor's was not open when the run began).
  bool openFails = false;
  // Stopped from outside (Esc, Ctrl-C) before this tick of the run, counted from 1.
  std::optional<int> stopBeforeTick;
  // How late tick n (counted from 1 over the whole run) comes, in ms: its
  // timer fires that much after it fell due.
  std::function<double(int tick)> tickLateness;
  // How long the thread is held up between tick n's timer firing (when the
  // run's timers re-arm it) and the tick's work, in ms. Only the run's own
  // re-arming as its frame goes out keeps frames a tick apart then.
  std::function<double(int tick)> tickHoldup;
  // Nothing goes wrong: the run must succeed.
  bool faultless = false;
};

struct RunRecord {
  RunPlan plan;
  std::vector<LineEvent> trace;
  int endings = 0;
  std::optional<RunOutcome> outcome;     // editor runs
  std::optional<PortRunReport> report;   // PortRun
  FlashImage imageAfter;                 // the editor's image when it was over
  bool stopRequested = false;
  bool lost = false;
  bool portOpenBefore = false;
  bool portOpenAfter = false;
  int opens = 0;
  int ticks = 0;
  // Timers still running long after the end.
  bool timersLeftRunning = false;
  std::optional<FlashImage> deviceFlash;
  double endedAtMs = 0;
};

RunRecord runOnce(const RunPlan& plan, LineDevice& device);

struct Verdict {
  // Every invariant the record breaks, in words; empty when it holds them all.
  QStringList broken;
  // Among them, a success told that the line or the device does not show.
  bool falseSuccess = false;
};
Verdict checkRun(const RunRecord& record);

// The result in words with its cause ("no acknowledgement of write frame 12"),
// and as one word for counting ("no-acknowledgement", "ok", "verify-failed").
QString resultText(const RunRecord& record);
QString resultWord(const RunRecord& record);
// The run told of success (programmed and verified, read, compared equal).
bool succeeded(const RunRecord& record);

}  // namespace zelbrix::fuzz
