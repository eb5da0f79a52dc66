// The editor's undo and redo: the window says when the user has changed
// something or when the image was replaced; this keeps what the window showed
// before each step and hands a state back for the window to show on undo and
// redo. It also says whether the window holds what its file holds.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

#include "../files/edit_history.h"

class QAction;
class QLineEdit;

namespace zelbrix {

class Prompter;

class EditActions : public QObject {
  Q_OBJECT
 public:
  struct Window {
    // What the window shows now.
    std::function<EditorState()> capture;
    // Shows a state (undo and redo); may throw.
    std::function<void(const EditorState&)> show;
  };

  EditActions(Prompter& prompter, Window window, QObject* parent = nullptr);

  // What the window shows now is where the next step starts from, with no
  // step of its own (start-up, another key shown, a save).
  void settle();
  // The user may have changed something the window shows: a step named after
  // what changed; nothing when nothing shown changed.
  void changed();
  // The user changed what the window shows in one action that names itself
  // (the command line, a paste, a checksum): one step with this label;
  // nothing when nothing shown changed.
  void changedAs(const QString& label);
  // Another key is shown by `switchKey`, which may throw: a step when it
  // stored typing not yet recorded (named after it, and undone back to the
  // key it was typed in), else none.
  void keySwitch(const std::function<void()>& switchKey);
  // The image was replaced as a whole (an Open, a drop, a read from the
  // device): a step with this label.
  void replaced(const QString& label);
  // The window holds what was just opened from its file or written to it.
  void markSaved();
  // The window holds what its file holds, which was not touched (a read
  // that brought the file's bytes).
  void markMatchesFile();

  // While a run is active undo and redo are unavailable; the user's changes
  // are still steps.
  void setRunActive(bool active);
  // Ctrl+Z and Ctrl+Y in `edit` undo and redo its own typing first, as a line
  // edit does; when it has none, they reach the history. Once its typing is
  // part of a step, its own undo is forgotten.
  void watchLineEdit(QLineEdit* edit);

  bool isModified() const { return history_.isModified(); }
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

 signals:
  void modifiedChanged(bool modified);
  // What the window shows changed by a step, an undo or a redo.
  void stepped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(const EditorState& state);
  // `after` is what the window shows now, after a step with this label.
  void record(const QString& label, EditorState after);
  // The line edits' own undo, whose typing is now in the history.
  void forgetTyping();

  Prompter& prompter_;
  Window window_;
  EditHistory history_;
  // What the window showed after the last step, restore or settle.
  EditorState current_;
  QAction* undo_;
  QAction* redo_;
  QList<QPointer<QLineEdit>> edits_;
};

}  // namespace zelbrix
