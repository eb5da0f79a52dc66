// The production station: a window of its own in which an operator seats a
// device in a slot's fixture, presses one key and reads green or red. One
// tile per slot; above them the image panel, the command, the counters and
// the record panel, each a widget of its own. The runs, counters and record
// are ProductionStation's; this window shows them and takes the operator's
// keys.
#pragma once

#include <QWidget>

#include <optional>
#include <set>
#include <vector>

#include "production/production_station.h"
#include "station_image_panel.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class SlotTile;
class StationCounters;
class StationRecordPanel;

class StationWindow final : public QWidget {
  Q_OBJECT
 public:
  StationWindow(Prompter& prompter, PortChoiceStore& store, std::optional<StationEditorSide> editor = std::nullopt,
                PortRun::PortFactory makePort = {}, QWidget* parent = nullptr);
  ~StationWindow() override;

  ProductionStation& station() { return station_; }
  SlotTile* tile(int index) const { return tiles_.at(std::size_t(index)); }

  // The operator's commands. Each tells the operator when it cannot be done.
  // Loads an image file; false when it could not be used.
  bool openImage(const QString& path);
  void editSlots();
  void startSlot(int index);
  void startIdleSlots();
  // Asks first; then every run stops between two ticks.
  void stopAllSlots();
  // Closing, as the window's close and the editor's leaving ask it: asks
  // about runs going (and then stops them) and about records not written;
  // returns once every run has ended and its record was written or kept,
  // with a note in the window while that takes long. No run starts while
  // it waits. False when the operator chose to stay.
  bool readyToClose();

  StationImagePanel* imagePanel;
  QRadioButton* programVerify;
  QRadioButton* verifyOnly;
  QPushButton* slotsButton;
  StationCounters* counters;
  StationRecordPanel* recordPanel;
  QLabel* warning;
  // What a close waits for, while it waits longer than a moment.
  QLabel* closingNote;
  QScrollArea* tileArea;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildTop(std::optional<StationEditorSide> editor);
  void buildShortcuts();
  // One tile per slot, as many columns as fit a bench of sixteen on a small screen.
  void buildTiles();
  void slotChanged(int index);
  void drawDirtyTiles();
  // The records' warning (the record panel's) above `text`, which stays
  // until another text replaces it.
  void showWarning(const QString& text);
  // Every run stopped and ended, and its record written or kept.
  void stopAndWait();

  Prompter& prompter_;
  ProductionStation station_;
  std::vector<SlotTile*> tiles_;
  QWidget* tileGrid_ = nullptr;
  std::set<int> dirty_;
  QTimer* redraw_;
  bool closingNow_ = false;
  QString notice_;
};

}  // namespace zelbrix
