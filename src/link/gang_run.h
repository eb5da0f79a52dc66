// Many ports at once: one run per port, each in a thread of its own with its
// own event loop, timers and port, so that a slow or failing port never
// delays another's ticks.
#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "port_run.h"

class QThread;

namespace zelbrix {

class GangRun final : public QObject {
  Q_OBJECT
 public:
  explicit GangRun(PortRun::PortFactory makePort, QObject* parent = nullptr);
  // Interrupts what still runs and waits for every thread.
  ~GangRun() override;

  // Starts every run at once; each ends by itself.
  void start(const std::vector<PortRunRequest>& requests);
  // Asks every run still going to stop between two ticks.
  void interruptAll();

  bool done() const { return remaining_ == 0; }
  // In the order of the requests; filled as runs end.
  const std::vector<std::optional<PortRunReport>>& reports() const { return reports_; }

 signals:
  void progressed(int index, zelbrix::RunPhase phase, int done);
  void portFinished(int index, const zelbrix::PortRunReport& report);
  // Every run has ended and every thread has stopped.
  void allFinished();

 private:
  void runFinished(int index, const PortRunReport& report);
  void joinAll();

  PortRun::PortFactory makePort_;
  std::vector<QThread*> threads_;
  std::vector<PortRun*> runs_;
  std::vector<std::optional<PortRunReport>> reports_;
  int remaining_ = 0;
};

}  // namespace zelbrix
