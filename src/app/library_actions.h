// The editor's command library: read when first used, Edit › Insert from
// Library… (its window, made once and kept), Edit › Add to Library… and the
// name of the library command a key sends, for the line under the grid and
// the sheet.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../image/flash_image.h"
#include "../link/command_library.h"
#include "library_dialog.h"

class QSettings;
class QWidget;

namespace zelbrix {

class Prompter;
class TryWindow;

class LibraryActions final : public QObject {
  Q_OBJECT
 public:
  // What Add to Library… takes from the editor besides the dialog's side.
  struct EditorSide {
    LibraryEditorSide dialog;  // its `library` is filled in here
    // Makes a command line's entry not yet made; false when it cannot be read.
    std::function<bool()> commitEntry;
    // The image as a run would send it (may throw as CollectSettings does).
    std::function<FlashImage()> collectedImage;
    // The library changed under the line below the grid.
    std::function<void()> libraryChanged;
  };

  LibraryActions(Prompter& prompter, QSettings& settings, QWidget* dialogParent, EditorSide editor,
                 QObject* parent = nullptr);
  ~LibraryActions() override;

  // The shipped files, the site folders of the settings file and the
  // personal folder, read when first asked for.
  CommandLibrary& library();
  bool read() const { return library_ != nullptr; }
  // The library is read from these places from then on.
  void useFolders(std::vector<LibraryFolder> folders);

  // Insert from Library…: the window for the shown key.
  void open();
  LibraryDialog* dialog() const { return dialog_.get(); }
  // Add to Library…: the shown key's command into the personal or a site
  // library.
  void addShownKey();

  // "= NEC projectors › Power On" when the key sends a library command;
  // empty otherwise. A key that sends nothing leaves the library unread.
  QString keyNote(const FlashImage& image, int key);
  // The library's title of each key's command ("" where none), for a sheet;
  // nothing when no key sends anything.
  QStringList keyTitles(const FlashImage& image);

  // The shown key or the image changed.
  void followEditor();
  // The try window, once made, is watched for an expected reply.
  void watchTries(TryWindow* window);

 private:
  Prompter& prompter_;
  QSettings& settings_;
  QWidget* dialogParent_;
  EditorSide editor_;
  std::optional<std::vector<LibraryFolder>> folders_;
  std::unique_ptr<CommandLibrary> library_;
  // Destroyed before the library it shows.
  std::unique_ptr<LibraryDialog> dialog_;
  TryWindow* tryWindow_ = nullptr;
};

}  // namespace zelbrix
