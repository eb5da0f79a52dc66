#include "edit_history.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QUndoCommand>

using namespace Qt::StringLiterals;

namespace zelbrix {

QString openStepLabel(const QString& path) { return u"open "_s + QFileInfo(path).fileName(); }

class EditHistory::Step final : public QUndoCommand {
 public:
  Step(EditHistory& history, const QString& label, const EditorState& before, const EditorState& after)
      : QUndoCommand(label), history_(history), before_(before), after_(after) {}

  void undo() override { history_.restore(before_, pathChanged()); }
  void redo() override {
    // Pushing runs redo once; the window shows `after` already.
    if (pushed_) history_.restore(after_, pathChanged());
    pushed_ = true;
  }

 private:
  bool pathChanged() const { return before_.filePath != after_.filePath; }

  EditHistory& history_;
  const EditorState before_;
  const EditorState after_;
  bool pushed_ = false;
};

EditHistory::EditHistory(QObject* parent) : QObject(parent) {
  stack_.setUndoLimit(kLimit);
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::changed);
  connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

EditHistory::~EditHistory() {
  // The stack clears itself when it is destroyed, and its signals would then
  // go out through this half-destroyed object.
  stack_.blockSignals(true);
  stack_.clear();
}

void EditHistory::record(const QString& label, const EditorState& before, const EditorState& after) {
  if (suspended_ || restoring_ || before == after) return;
  currentPath_ = after.filePath;
  stack_.push(new Step(*this, label, before, after));
}

bool EditHistory::canUndo() const { return !suspended_ && !restoring_ && stack_.canUndo(); }
bool EditHistory::canRedo() const { return !suspended_ && !restoring_ && stack_.canRedo(); }
QString EditHistory::undoLabel() const { return stack_.undoText(); }
QString EditHistory::redoLabel() const { return stack_.redoText(); }

void EditHistory::undo() {
  if (canUndo()) stack_.undo();
}

void EditHistory::redo() {
  if (canRedo()) stack_.redo();
}

void EditHistory::restore(const EditorState& state, bool pathChanged) {
  EditorState shown = state;
  if (!pathChanged) shown.filePath = currentPath_;
  currentPath_ = shown.filePath;
  // Whatever the window records while it shows the state is part of the
  // restore, not a step of its own.
  const QScopedValueRollback restoring(restoring_, true);
  emit restoreRequested(shown);
}

void EditHistory::markSaved(const QString& filePath) {
  currentPath_ = filePath;
  stack_.setClean();
}

bool EditHistory::isModified() const { return !stack_.isClean(); }

void EditHistory::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  emit changed();
}

namespace {

QString actionText(const QString& verb, const QString& label) {
  if (label.isEmpty()) return verb;
  // A file name such as "a&b.232" must not turn into a mnemonic.
  return verb + u": "_s + QString(label).replace(u'&', u"&&"_s);
}

}  // namespace

QAction* EditHistory::createAction(QObject* parent, const QString& verb, bool (EditHistory::*can)() const,
                                   QString (EditHistory::*label)() const, void (EditHistory::*act)()) {
  auto* action = new QAction(parent);
  auto update = [=, this] {
    const bool possible = (this->*can)();
    action->setText(actionText(verb, possible ? (this->*label)() : QString()));
    action->setEnabled(possible);
  };
  update();
  connect(this, &EditHistory::changed, action, update);
  connect(action, &QAction::triggered, this, act);
  return action;
}

QAction* EditHistory::createUndoAction(QObject* parent) {
  QAction* action = createAction(parent, u"Undo"_s, &EditHistory::canUndo, &EditHistory::undoLabel, &EditHistory::undo);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  return action;
}

QAction* EditHistory::createRedoAction(QObject* parent) {
  QAction* action = createAction(parent, u"Redo"_s, &EditHistory::canRedo, &EditHistory::redoLabel, &EditHistory::redo);
  action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  return action;
}

}  // namespace zelbrix
