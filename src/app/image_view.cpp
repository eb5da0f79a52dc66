#include "image_view.h"

#include <QCheckBox>
#include <QScopeGuard>

#include "../files/image_document.h"
#include "key_editor.h"
#include "settings_panel.h"

namespace zelbrix {

void ImageView::collectInto(FlashImage& image) const {
  settings_.collectInto(image);
  keys_.storeInto(image, keys_.ShownKey);
}

FlashImage ImageView::collected() const {
  FlashImage image = document_.image();
  collectInto(image);
  return image;
}

FlashImage ImageView::asShown() const {
  FlashImage image = document_.image();
  try {
    collectInto(image);
  } catch (const std::exception&) {
    // The count's own message comes when the user stores it.
  }
  return image;
}

void ImageView::applySettings() {
  settings_.apply();
  keys_.setDisplayMode(settings_.CheckBox1->isChecked());
}

void ImageView::refreshSettings() {
  LoadingImage = 1;
  // Back to 0 even when the refresh throws: left at 1 it would silence the
  // ASCII box for good.
  const auto restore = qScopeGuard([this] { LoadingImage = 0; });
  applySettings();
}

void ImageView::refresh() {
  refreshSettings();
  keys_.showShownKey();
}

EditorState ImageView::capture() const {
  EditorState state;
  state.image = document_.image();
  state.shownKey = keys_.ShownKey;
  state.settings = settings_.settings();
  // How the grid shows the key, which the box follows only once the switch is done.
  state.settings.ascii = keys_.asciiDisplay();
  state.shownFields = keys_.fields();
  state.filePath = document_.path();
  return state;
}

void ImageView::show(const EditorState& state) {
  document_.restorePath(state.filePath);
  {
    LoadingImage = 1;
    const auto restore = qScopeGuard([this] { LoadingImage = 0; });
    document_.image() = state.image;
    settings_.setSettings(state.settings);
    keys_.setDisplayMode(state.settings.ascii);
  }
  keys_.showFields(state.shownKey, state.shownFields);
  // The 12-key rule wrote block 0 from its box; the image is the state's.
  document_.image() = state.image;
}

}  // namespace zelbrix
