// Many ports at once: one run per port, each in a thread of its own with its
// own event loop, timers and port, so that a slow or failing port never
// delays another's ticks. Runs are kept under an index (a port's place in a
// command line, a station's slot); a new run can start under an index whose
// run has ended while the others go on.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "link/port_run.h"

class QThread;

namespace zelbrix {

class GangRun final : public QObject {
  Q_OBJECT
 public:
  // Starts a port's thread; false when it could not be started.
  using ThreadStarter = std::function<bool(QThread&)>;
  static bool startThread(QThread& thread);

  explicit GangRun(PortRun::PortFactory makePort, QObject* parent = nullptr);
  GangRun(PortRun::PortFactory makePort, ThreadStarter startThread, QObject* parent = nullptr);
  // Interrupts what still runs and waits for every thread.
  ~GangRun() override;

  // Starts every run at once, under the indexes 0, 1, ...; each ends by
  // itself. A port whose thread cannot be started (the system's thread or
  // memory limit) is reported port-unavailable at once, and the others run.
  void start(const std::vector<PortRunRequest>& requests);
  // Starts one run under `index` without touching the others; false, and
  // nothing done, while the run under that index has not ended.
  bool startAt(int index, const PortRunRequest& request);
  // Asks the run under `index` (every run) still going to stop between two ticks.
  void interrupt(int index);
  void interruptAll();
  // Interrupts every run still going and returns once each has ended and
  // been reported by portFinished, without running the rest of the event
  // loop: for an owner that goes away and must still hear every end.
  void finishAll();

  bool running(int index) const;
  // No run is going.
  bool done() const { return remaining_ == 0; }
  // By index: the report of the last run that ended there.
  std::vector<std::optional<PortRunReport>> reports() const;

 signals:
  void progressed(int index, zelbrix::RunPhase phase, int done);
  void portFinished(int index, const zelbrix::PortRunReport& report);
  // Every run has ended and every thread has stopped.
  void allFinished();

 private:
  struct Port {
    QThread* thread = nullptr;  // while its run goes
    PortRun* run = nullptr;
    bool running = false;
    // Counts the runs started here: a signal a run sent before it ended
    // may still be on its way when the next one has started.
    int generation = 0;
    std::optional<PortRunReport> report;
  };

  // Makes the index's thread and run; launch() starts them.
  void prepare(int index, const PortRunRequest& request);
  void launch(int index, const PortRunRequest& request);
  void runFinished(int index, const PortRunReport& report);
  void joinAll();

  PortRun::PortFactory makePort_;
  ThreadStarter startThread_;
  std::vector<Port> ports_;
  // Threads whose run has ended, on their way out.
  std::set<QThread*> ending_;
  int remaining_ = 0;
};

}  // namespace zelbrix
