// What the user sees of device runs: progress lines on a terminal, plain
// lines in a log, or one JSON object per port; then the results.
#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <vector>

#include "link/port_run.h"

namespace zelbrix::cli {

enum class DisplayMode { Terminal, Plain, Json };

// The result line ("COM1 (/dev/ttyUSB0): ok, programmed and verified in 32.3 s").
QString resultLine(const PortRunReport& report);
// The summary table of several ports with the total ("14 of 16 ok").
QString summaryTable(const std::vector<PortRunReport>& reports);

class RunDisplay final : public QObject {
  Q_OBJECT
 public:
  RunDisplay(DisplayMode mode, std::vector<PortRunRequest> requests, std::FILE* out, std::FILE* err);

  // The runs have been started: the live lines are drawn from now on. (What
  // starting printed, such as the system's word on a thread it refused,
  // stays above them.)
  void begin();

  void progressed(int index, RunPhase phase, int done);
  // `report` may differ from what the run reported (a failed output file).
  void portFinished(int index, const PortRunReport& report);
  // Every port has ended: the last lines and the summary.
  void allFinished();
  void interrupting();
  // The terminal's size may have changed: the live lines are drawn anew.
  void resized();

 private:
  struct Line {
    RunPhase phase = RunPhase::Starting;
    int done = 0;
    std::optional<PortRunReport> report;
  };

  void redraw();
  // A port's live line, never wider than `columns` - 1 (0: as wide as it is).
  QString progressText(std::size_t index, int columns) const;
  // One line for all ports, when the terminal has fewer rows than ports.
  QString overallText(int columns) const;

  DisplayMode mode_;
  std::vector<PortRunRequest> requests_;
  std::vector<Line> lines_;
  // Width of the name column for ports given by name (their device follows).
  qsizetype nameWidth_ = 0;
  std::FILE* out_;
  std::FILE* err_;
  QTimer redrawTimer_;
  // Lines the last redraw left on the terminal, where the next one begins.
  int drawnLines_ = 0;
  bool dirty_ = false;
  bool finished_ = false;
  // Failures in words, held back on a terminal until the live lines are done.
  QStringList heldErrors_;
};

}  // namespace zelbrix::cli
