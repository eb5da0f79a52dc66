// Many ports at once: one run per port, each in a thread of its own with its
// own event loop, timers and port, so that a slow or failing port never
// delays another's ticks.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "port_run.h"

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

  // Starts every run at once; each ends by itself. A port whose thread
  // cannot be started (the system's thread or memory limit) is reported
  // port-unavailable at once, and the others run.
  void start(const std::vector<PortRunRequest>& requests);
  // Asks every run still going to stop between two ticks.
  void interruptAll();

  bool done() const { return remaining_ == 0; }
  // In the order of the requests; filled as runs end.
  std::vector<std::optional<PortRunReport>> reports() const;

 signals:
  void progressed(int index, zelbrix::RunPhase phase, int done);
  void portFinished(int index, const zelbrix::PortRunReport& report);
  // Every run has ended and every thread has stopped.
  void allFinished();

 private:
  struct Port {
    QThread* thread = nullptr;  // null once joined, or when it never started
    PortRun* run = nullptr;
    std::optional<PortRunReport> report;
  };

  void runFinished(int index, const PortRunReport& report);
  void joinAll();

  PortRun::PortFactory makePort_;
  ThreadStarter startThread_;
  std::vector<Port> ports_;
  int remaining_ = 0;
};

}  // namespace zelbrix
