#include "edit_actions.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include "../files/prompter.h"

namespace zelbrix {

EditActions::EditActions(Prompter& prompter, Window window, QObject* parent)
    : QObject(parent), prompter_(prompter), window_(std::move(window)) {
  undo_ = history_.createUndoAction(this);
  undo_->setObjectName(QStringLiteral("Undo1"));
  redo_ = history_.createRedoAction(this);
  redo_->setObjectName(QStringLiteral("Redo1"));
  // Typing not yet recorded is the first thing undo takes back.
  connect(&history_, &EditHistory::aboutToStep, this, &EditActions::changed);
  connect(&history_, &EditHistory::restoreRequested, this, &EditActions::show);
  connect(&history_, &EditHistory::modifiedChanged, this, &EditActions::modifiedChanged);
}

void EditActions::show(const EditorState& state) {
  // Reached from a menu item or a shortcut: nothing may escape into Qt.
  guarded(prompter_, [&] { window_.show(state); });
  current_ = state;
  emit stepped();
}

void EditActions::settle() { current_ = window_.capture(); }

void EditActions::record(const QString& label, EditorState after) {
  history_.record(label, current_, after);
  current_ = std::move(after);
  forgetTyping();
  emit stepped();
}

void EditActions::changed() {
  EditorState after = window_.capture();
  const QString label = changeLabel(current_, after);
  if (!label.isEmpty()) record(label, std::move(after));
}

void EditActions::changedAs(const QString& label) {
  EditorState after = window_.capture();
  // Compared whole: in the ASCII view a byte no cell can show changes the
  // image alone.
  if (after == current_) return;
  history_.record(label, current_, after);
  current_ = std::move(after);
}

void EditActions::keySwitch(const std::function<void()>& switchKey) {
  const QString typed = changeLabel(current_, window_.capture());
  switchKey();
  if (typed.isEmpty())
    settle();
  else
    record(typed, window_.capture());
}

void EditActions::replaced(const QString& label) { record(label, window_.capture()); }

void EditActions::markSaved() {
  settle();
  history_.markSaved(current_.filePath);
}

void EditActions::markMatchesFile() { history_.markMatchesFile(); }

void EditActions::setRunActive(bool active) {
  if (active) changed();
  history_.setLocked(active);
}

void EditActions::forgetTyping() {
  for (QLineEdit* edit : std::as_const(edits_)) {
    if (edit == nullptr || !(edit->isUndoAvailable() || edit->isRedoAvailable())) continue;
    // Setting the text is the one way to empty a line edit's own undo; the
    // cursor and selection stay where the user left them, and nothing hears
    // of it as a change.
    const QSignalBlocker quiet(edit);
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectionLength();
    edit->setText(edit->text());
    if (selectionStart >= 0)
      edit->setSelection(selectionStart, selectionLength);
    else
      edit->setCursorPosition(cursor);
  }
}

void EditActions::watchLineEdit(QLineEdit* edit) {
  edit->installEventFilter(this);
  edits_.append(edit);
}

bool EditActions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  const QKeyCombination combination = key->keyCombination();
  auto isOneOf = [&](const QAction* action) {
    for (const QKeySequence& sequence : action->shortcuts())
      if (sequence.count() == 1 && sequence[0] == combination) return true;
    return false;
  };
  // A line edit claims these keys even with nothing of its own to undo.
  const bool passOn = edit != nullptr && ((isOneOf(undo_) && !edit->isUndoAvailable()) ||
                                          (isOneOf(redo_) && !edit->isRedoAvailable()));
  if (!passOn) return QObject::eventFilter(watched, event);
  event->ignore();
  return true;
}

}  // namespace zelbrix
