// Undo and redo for the editor: every step keeps the window's whole editable
// state before and after it (an image is 2 KB, so snapshots are cheap), and
// the history knows which file each state belongs to and whether that file
// holds it.
#pragma once

#include <QHash>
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
  // The file the caption names (empty for none). The history keeps it per
  // Open: undo and redo bring back the name of the file the state belongs to
  // now, a Save As since included, so that Save never aims at a file that
  // holds another image.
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
  // recorded when nothing changed, or while the window is showing a restored
  // state. A step recorded after an undo drops the steps that could have
  // been redone. A step that changes the file path (an Open) starts the
  // states of another file.
  void record(const QString& label, const EditorState& before, const EditorState& after);

  // Nothing to undo or redo while locked.
  bool canUndo() const;
  bool canRedo() const;
  QString undoLabel() const;
  QString redoLabel() const;
  // Emit restoreRequested with the state before (undo) or after (redo) the step.
  void undo();
  void redo();

  // The file `filePath` now holds the state shown: it was just opened from it
  // or written to it. Under another name than the state's (Save As) the
  // states of this file take that name. Other states that the file held
  // before no longer match it. The history is kept.
  void markSaved(const QString& filePath);
  // The state shown equals what its file holds, without the file having been
  // touched (a read from the device that brought exactly the file's bytes).
  void markMatchesFile();
  // The file the state shown belongs to (empty for none).
  QString filePath() const;
  // True unless the state shown is one its file holds: after every step
  // since, and after undo or redo to a state the file does not hold.
  bool isModified() const { return modified_; }

  // While a run is active undo and redo are unavailable; the user's steps
  // are still recorded.
  void setLocked(bool locked);
  bool isLocked() const { return locked_; }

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
  // Where the history stands: a state, and the file it belongs to (an index
  // into files_).
  struct Position {
    int state = 0;
    int file = 0;
  };
  void restore(const EditorState& state, Position position);
  void updateModified();
  QAction* createAction(QObject* parent, const QString& verb, bool (EditHistory::*can)() const,
                        QString (EditHistory::*label)() const, void (EditHistory::*act)());

  QUndoStack stack_;
  bool locked_ = false;
  bool restoring_ = false;
  bool modified_ = false;
  Position at_;
  int lastState_ = 0;
  // The name of each file the states belong to, by Open: the first is the
  // file at start-up (none until one is opened or saved).
  QStringList files_{QString()};
  // The states that a file holds, each with that file's name.
  QHash<int, QString> saved_{{0, QString()}};
};

}  // namespace zelbrix
