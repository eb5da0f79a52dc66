// The production station: a window of its own in which an operator seats a
// device in a slot's fixture, presses one key and reads green or red. One
// tile per slot; the image, the command, counters and the record above.
// The runs, counters and record are ProductionStation's; this window shows
// them and takes the operator's keys.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "production/production_station.h"

class QFileSystemWatcher;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class SlotTile;

// What the station takes from the editor when it is opened from there.
struct StationEditorSide {
  // The editor's image as a run would send it (its settings collected into
  // a copy); may throw as collecting does.
  std::function<FlashImage()> collectedImage;
  // The file the editor's image belongs to; empty when none.
  std::function<QString()> imagePath;
  // The device the editor holds open; empty when none.
  std::function<QString()> heldDevice;
};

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
  void chooseImage();
  void useEditorImage();
  void reloadImage();
  void editSlots();
  void chooseRecordFile();
  void openRecordFolder();
  void startSlot(int index);
  void startIdleSlots();
  // Asks first; then every run stops between two ticks.
  void stopAllSlots();

  QGroupBox* imageBox;
  QLabel* imageName;
  QLabel* imageSha;
  QLabel* imageSummary;
  QLabel* imageNotice;
  QPushButton* openImageButton;
  QPushButton* editorImageButton;
  QPushButton* reloadImageButton;
  QRadioButton* programVerify;
  QRadioButton* verifyOnly;
  QPushButton* slotsButton;
  QLabel* okCount;
  QLabel* failedCount;
  QLabel* perHour;
  QPushButton* resetCountersButton;
  QLabel* recordPath;
  QPushButton* recordFileButton;
  QPushButton* recordFolderButton;
  QLabel* warning;
  QScrollArea* tileArea;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildTop();
  void buildShortcuts();
  // One tile per slot, as many columns as fit a bench of sixteen on a small screen.
  void buildTiles();
  void slotChanged(int index);
  void drawDirtyTiles();
  void showImage();
  void showCounters();
  void showRecordPath();
  void showWarning(const QString& text);
  // Watches the image's file for changes on disk.
  void watchImageFile();
  // Every run stopped and ended (its record written), or the wait given up.
  void stopAndWait();

  Prompter& prompter_;
  std::optional<StationEditorSide> editor_;
  ProductionStation station_;
  std::vector<SlotTile*> tiles_;
  QWidget* tileGrid_ = nullptr;
  std::set<int> dirty_;
  QTimer* redraw_;
  QTimer* counterClock_;
  QFileSystemWatcher* watcher_;
  // Where the image came from: a file the station loaded (and may reload),
  // or the editor.
  bool imageFromFile_ = false;
  QString recordWarning_;
  QString imageWarning_;
};

}  // namespace zelbrix
