// The document's file work, below the window: Open, Save, Save As, the
// floppy button, Compare With File, the recent files, files dropped on the
// window or named from outside, and the file dialogs. It asks the user
// through the prompter and tells the window what to show by its signals.
// Before an image the window holds with unsaved changes is replaced, the
// user is asked whether to save them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "../image/flash_image.h"

class QDropEvent;
class QFileDialog;
class QMenu;
class QSettings;
class QWidget;

namespace zelbrix {

class EditActions;
class ImageDocument;
class Prompter;
class RecentFilesMenu;
class TForm2;

class FileActions : public QObject {
  Q_OBJECT
 public:
  // What the file work needs from the window around it.
  struct Window {
    // The dialogs' owner.
    QWidget* widget = nullptr;
    // The window's settings and shown key into the document's image, typing
    // not yet recorded made a step first; may throw.
    std::function<void()> collectSettings;
    // The window's image as a save would write it, in a copy; may throw.
    std::function<FlashImage()> collectedImage;
  };

  // The recent files live in `settings` and show in `recentMenu`.
  FileActions(Prompter& prompter, QSettings& settings, ImageDocument& document, EditActions& edits, Window window,
              QMenu* recentMenu, QObject* parent = nullptr);

  // The caption for a window whose document is the file `path` (none when empty).
  static QString captionFor(const QString& path);

  // File › Open and the folder button.
  void open();
  // A file named on the command line or dropped on the window: opened as
  // Open opens a chosen file. Refused while locked, as Open is. The file
  // given at start-up is where editing starts, no step to undo.
  void openFromOutside(const QString& path, bool asStep = true);
  // File › Compare With File…, and the comparison with a named file.
  void compare();
  void compareWith(const QString& path);
  // Writes into the file the caption names; false (the user told) when it failed.
  bool save();
  void saveAs();
  // The floppy button: into the file the caption names, also after a Save
  // As; with none, Save As.
  void saveOrSaveAs();
  // The write that the overwrite confirmation agreed to.
  void saveConfirmedOverwrite();

  // Something is about to replace the window's image (`question` says what).
  // With unsaved changes the user is asked whether to save them first: true
  // when the replacing may go ahead (saved, or the changes discarded); false
  // when the user cancelled or the save did not happen.
  bool maybeSave(const QString& question);
  // A read from the device replaced the image: the window holds what its
  // file holds only when the two are byte for byte the same.
  void imageRead();

  // While a run is active nothing is opened or compared with a file; while
  // a read or a comparison is active nothing is saved either, for its answer
  // would change the image under a save dialog.
  void setLocked(bool locked, bool savesLocked = false);
  // File drags over `target` go to the window: a dropped file is opened.
  void watchDrops(QObject* target);

  // The confirmation before Save As replaces a file.
  TForm2* overwriteDialog() const { return overwrite_; }

 signals:
  // The window's caption, "[*]" where the modified mark goes.
  void captionChanged(const QString& caption);
  // What File › Save (a file is named, nothing locks it) and Save As may do now.
  void savingChanged(bool save, bool saveAs);
  // A file was opened: the window's image is a new one.
  void opened();
  // Compare With File: `found` is the file's image, to compare the window's with.
  void compared(const zelbrix::FlashImage& found, const QString& detail);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openFile(const QString& path, bool asStep = true);
  void tellSaving();
  // The write's failure is told here; false then.
  bool saved(bool written, const QString& path, const QString& error);
  // Takes a file drag; false when it is no file drag.
  bool takeFileDrag(QDropEvent* event);

  QFileDialog& openDialog();
  QFileDialog& saveDialog();
  QFileDialog& compareDialog();

  Prompter& prompter_;
  ImageDocument& document_;
  EditActions& edits_;
  Window window_;
  RecentFilesMenu* recent_;
  TForm2* overwrite_;
  bool locked_ = false;
  bool savesLocked_ = false;

  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;
  QFileDialog* CompareDialog1 = nullptr;
  // Where the next Open starts, once a file came from outside.
  QString openFolder_;
};

}  // namespace zelbrix
