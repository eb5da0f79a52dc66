// The station's image panel: which image the slots program or compare, its
// SHA-256 and what it holds, where it came from (a file or the editor), and
// the commands that load it. Notices a loaded file changing on disk, and
// says when the editor's copy is not what its file holds.
#pragma once

#include <QGroupBox>

#include <functional>
#include <optional>

#include "image/flash_image.h"

class QFileSystemWatcher;
class QLabel;
class QPushButton;

namespace zelbrix {

class ProductionStation;
class Prompter;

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

class StationImagePanel final : public QGroupBox {
  Q_OBJECT
 public:
  StationImagePanel(Prompter& prompter, ProductionStation& station, std::optional<StationEditorSide> editor,
                    QWidget* parent = nullptr);

  // Loads an image file; false (the operator told why) when it could not be used.
  bool openImage(const QString& path);
  void chooseImage();
  void useEditorImage();
  void reloadImage();

  QLabel* imageName;
  QLabel* imageSha;
  QLabel* imageSummary;
  QLabel* imageNotice;
  // For the editor's image: whether it differs from its file, and that later
  // edits stay in the editor.
  QLabel* editorNote;
  QPushButton* openImageButton;
  QPushButton* editorImageButton;
  QPushButton* reloadImageButton;

 private:
  void showImage();
  // Watches the image's file for changes on disk.
  void watchImageFile();
  void fileChanged(const QString& path);

  Prompter& prompter_;
  ProductionStation& station_;
  std::optional<StationEditorSide> editor_;
  QFileSystemWatcher* watcher_;
  // Where the image came from: a file the station loaded (and may reload),
  // or the editor.
  bool imageFromFile_ = false;
};

}  // namespace zelbrix
