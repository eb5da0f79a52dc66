// One slot of the production station on the screen: its number, port and
// device, the phase, a progress bar, the seconds left, and a large state
// that says in colour and in words how the slot stands.
#pragma once

#include <QFrame>

#include "production/production_station.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zelbrix {

// How a slot stands, as its accessible name says it: "idle", "running", or
// the command line's result word of its last run.
QString slotStateWord(const ProductionStation::Slot& slot);

class SlotTile final : public QFrame {
  Q_OBJECT
 public:
  SlotTile(int index, QWidget* parent = nullptr);

  // Draws the slot as it stands now.
  void draw(const ProductionStation::Slot& slot);

  QLabel* number;
  QLabel* port;
  QLabel* device;
  QLabel* state;
  QLabel* phase;
  QLabel* secondsLeft;
  QProgressBar* progress;
  QLabel* reason;
  QPushButton* startButton;

 signals:
  // The tile's button, or a click on the tile while it is not running.
  void startRequested(int index);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Port and device cut in their middle to the tile's width, whole in the tooltip.
  void fitNames();

  int index_;
  bool running_ = false;
  QString portText_;
  QString deviceText_;
};

}  // namespace zelbrix
