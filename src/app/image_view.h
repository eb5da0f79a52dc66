// What the window shows of the document's image: the shared settings and the
// key editor over it. It collects what they hold into an image, sets them
// from the image, and takes and shows the states undo and redo work with.
#pragma once

#include "../files/edit_history.h"
#include "../image/flash_image.h"

namespace zelbrix {

class ImageDocument;
class KeyEditor;
class SettingsPanel;

class ImageView {
 public:
  ImageView(ImageDocument& document, SettingsPanel& settings, KeyEditor& keys)
      : document_(document), settings_(settings), keys_(keys) {}

  // 1 while the controls are being set from an image: the ASCII box's change
  // is then no switch of the user's.
  int LoadingImage = 0;

  // The settings and the shown key into `image`. A bad count throws after
  // the cells have been written.
  void collectInto(FlashImage& image) const;
  // The document's image as a save would write it, in a copy; throws as
  // collectInto does.
  FlashImage collected() const;
  // The same that never throws: with a count that cannot be stored, the
  // cells are in and the count stays the image's.
  FlashImage asShown() const;
  // Block 0 into the settings, the grid following the ASCII box.
  void applySettings();
  // The same with the ASCII box's change silenced.
  void refreshSettings();
  // The whole view from the image: settings, then the shown key.
  void refresh();

  // What undo and redo bring back, and showing it.
  EditorState capture() const;
  void show(const EditorState& state);

 private:
  ImageDocument& document_;
  SettingsPanel& settings_;
  KeyEditor& keys_;
};

}  // namespace zelbrix
