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

  StationImagePanel* imagePanel;
  QRadioButton* programVerify;
  QRadioButton* verifyOnly;
  QPushButton* slotsButton;
  StationCounters* counters;
  StationRecordPanel* recordPanel;
  QLabel* warning;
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
  void showWarning(const QString& text);
  // Every run stopped and ended (its record written), or the wait given up.
  void stopAndWait();

  Prompter& prompter_;
  ProductionStation station_;
  std::vector<SlotTile*> tiles_;
  QWidget* tileGrid_ = nullptr;
  std::set<int> dirty_;
  QTimer* redraw_;
  QString recordWarning_;
};

}  // namespace zelbrix
