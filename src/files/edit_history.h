// Undo and redo for the editor: every step keeps the window's whole editable
// state before and after it (an image is 2 KB, so snapshots are cheap), and
// the history knows whether the state is the one last opened, saved or read.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "image/flash_image.h"
#include "image/key_cells.h"
#include "image/settings_codec.h"

class QAction;

namespace zelbrix {

// What undo and redo bring back.
struct EditorState {
  FlashImage image;
  int shownKey = 0;
  // The lists and check boxes as the window shows them; `ascii` is the
  // hex/ASCII switch.
  SharedSettings settings;
  // The shown key's cells, count and relay as shown, typing not yet stored
  // into the image included.
  KeyFields shownFields;
  // The file the caption names (empty for none). Only a step that changed it
  // (an Open) changes it back: an undone Open must not leave Save aimed at the
  // file that was opened, while undoing an edit after a Save As keeps the new name.
  QString filePath;
  friend bool operator==(const EditorState&, const EditorState&) = default;
};

// Step labels the menu shows after "Undo: " and "Redo: ".
// "read from device"
QString readStepLabel();
// "open lobby.232"
QString openStepLabel(const QString& path);
// The shown key's command changed as a whole, by the command line ("K3
// command"), a paste into the grid ("K3 paste") or an appended checksum
// ("K3 checksum"); `key` is 0 to 8.
enum class CommandStep { Entered, Pasted, Checksum };
QString commandStepLabel(int key, CommandStep step);
// The step from `before` to `after` when the user changed something the
// window shows, named after it: "Bit / Sec", "12 keys", "K3 byte 18",
// "K3 count", "K3 relay". Empty when nothing shown changed (only the image,
// or only which key is shown).
QString changeLabel(const EditorState& before, const EditorState& after);

class EditHistory : public QObject {
  Q_OBJECT
 public:
  // Steps kept; the oldest falls off beyond this.
  static constexpr int kLimit = 500;

  explicit EditHistory(QObject* parent = nullptr);
  ~EditHistory() override;

  // Records a step the window has made (it shows `after` already). Nothing is
  // recorded when nothing changed, while recording is suspended, or while
  // the window is showing a restored state. A step recorded after an undo
  // drops the steps that could have been redone.
  void record(const QString& label, const EditorState& before, const EditorState& after);

  // Nothing to undo or redo while suspended.
  bool canUndo() const;
  bool canRedo() const;
  QString undoLabel() const;
  QString redoLabel() const;
  // Emit restoreRequested with the state before (undo) or after (redo) the step.
  void undo();
  void redo();

  // The window now holds what was just opened, saved or read from the device,
  // under `filePath`. The history is kept.
  void markSaved(const QString& filePath);
  // True while the state differs from the one last marked saved; once that
  // step has fallen off the history, until the next save.
  bool isModified() const;

  // While a run is active or the window is being set up, no step is recorded
  // and undo and redo are unavailable. A read from the device is recorded
  // after its run has ended and recording has resumed.
  void setSuspended(bool suspended);
  bool isSuspended() const { return suspended_; }

  // Menu items that follow the history: "Undo: K3 byte 18" (just "Undo" when
  // there is nothing), enabled only when there is something to undo; Ctrl+Z.
  // Redo likewise, with Ctrl+Y and Ctrl+Shift+Z.
  QAction* createUndoAction(QObject* parent);
  QAction* createRedoAction(QObject* parent);

 signals:
  // Undo or redo is about to look at the history: the window records what it
  // shows and has not recorded yet (typing in a cell not yet left), so that
  // this is what gets undone first.
  void aboutToStep();
  // The window shows this state. Runs inside undo() and redo(): a handler
  // catches its own errors.
  void restoreRequested(const zelbrix::EditorState& state);
  void modifiedChanged(bool modified);
  // What can be undone or redone, or its label, may have changed.
  void changed();

 private:
  class Step;
  void restore(const EditorState& state, bool pathChanged);
  QAction* createAction(QObject* parent, const QString& verb, bool (EditHistory::*can)() const,
                        QString (EditHistory::*label)() const, void (EditHistory::*act)());

  QUndoStack stack_;
  bool suspended_ = false;
  bool restoring_ = false;
  QString currentPath_;
};

}  // namespace zelbrix
