#include "edit_history.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QUndoCommand>

using namespace Qt::StringLiterals;

namespace zelbrix {

namespace {

// The texts are marked where they stand, for lupdate, and translated here.
QString translated(const char* text) { return QCoreApplication::translate("zelbrix::EditHistory", text); }

}  // namespace

QString readStepLabel() { return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "read from device")); }

QString openStepLabel(const QString& path) {
  return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "open %1")).arg(QFileInfo(path).fileName());
}

QString commandStepLabel(int key, CommandStep step) {
  const QString name = u"K%1 "_s.arg(key + 1);
  switch (step) {
    case CommandStep::Entered: return name + translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "command"));
    case CommandStep::Pasted: return name + translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "paste"));
    case CommandStep::Checksum: return name + translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "checksum"));
  }
  return name;
}

namespace {

// The settings by the captions of their controls.
QString settingLabel(const SharedSettings& a, const SharedSettings& b) {
  if (a.type != b.type) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "TYPE"));
  if (a.baud != b.baud) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Bit / Sec"));
  if (a.parity != b.parity) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Parity"));
  if (a.dataBits != b.dataBits) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Data bit"));
  if (a.stopBits != b.stopBits) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Stop bit"));
  if (a.ascii != b.ascii) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "hex/ASCII display"));
  if (a.twelveKeys != b.twelveKeys) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "12 keys"));
  if (a.relayTrigger != b.relayTrigger) return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "relay trigger"));
  return {};
}

}  // namespace

QString changeLabel(const EditorState& before, const EditorState& after) {
  if (QString setting = settingLabel(before.settings, after.settings); !setting.isEmpty()) return setting;
  // Another key shown is no change of its own; the fields then show another key.
  if (before.shownKey != after.shownKey) return {};
  const KeyFields& a = before.shownFields;
  const KeyFields& b = after.shownFields;
  for (int i = 0; i < kKeyDataLength; ++i)
    if (a.cells[std::size_t(i)] != b.cells[std::size_t(i)]) return cellName(after.shownKey, i);
  const QString key = u"K%1 "_s.arg(after.shownKey + 1);
  if (a.count != b.count) return key + translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "count"));
  if (a.relay != b.relay) return key + translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "relay"));
  return {};
}

class EditHistory::Step final : public QUndoCommand {
 public:
  Step(EditHistory& history, const QString& label, const EditorState& before, const EditorState& after, Position from,
       Position to)
      : QUndoCommand(label), history_(history), before_(before), after_(after), from_(from), to_(to) {}

  void undo() override { history_.restore(before_, from_); }
  void redo() override {
    // Pushing runs redo once; the window shows `after` already.
    if (pushed_) history_.restore(after_, to_);
    pushed_ = true;
  }

 private:
  EditHistory& history_;
  const EditorState before_;
  const EditorState after_;
  const Position from_;
  const Position to_;
  bool pushed_ = false;
};

EditHistory::EditHistory(QObject* parent) : QObject(parent) {
  stack_.setUndoLimit(kLimit);
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::changed);
}

EditHistory::~EditHistory() {
  // The stack clears itself when it is destroyed, and its signals would then
  // go out through this half-destroyed object.
  stack_.blockSignals(true);
  stack_.clear();
}

void EditHistory::record(const QString& label, const EditorState& before, const EditorState& after) {
  if (restoring_ || before == after) return;
  // The window names the file it shows; the name starts with the first step.
  files_[at_.file] = before.filePath;
  Position to{++lastState_, at_.file};
  if (after.filePath != before.filePath) {
    files_.append(after.filePath);
    to.file = int(files_.size()) - 1;
  }
  const Position from = at_;
  at_ = to;
  stack_.push(new Step(*this, label, before, after, from, to));
  updateModified();
}

bool EditHistory::canUndo() const { return !locked_ && !restoring_ && stack_.canUndo(); }
bool EditHistory::canRedo() const { return !locked_ && !restoring_ && stack_.canRedo(); }
QString EditHistory::undoLabel() const { return stack_.undoText(); }
QString EditHistory::redoLabel() const { return stack_.redoText(); }

void EditHistory::undo() {
  emit aboutToStep();
  if (canUndo()) stack_.undo();
}

void EditHistory::redo() {
  emit aboutToStep();
  if (canRedo()) stack_.redo();
}

void EditHistory::restore(const EditorState& state, Position position) {
  at_ = position;
  EditorState shown = state;
  // The name the state's file has now, which a Save As may have changed.
  shown.filePath = filePath();
  {
    // Whatever the window records while it shows the state is part of the
    // restore, not a step of its own.
    const QScopedValueRollback restoring(restoring_, true);
    emit restoreRequested(shown);
  }
  updateModified();
}

QString EditHistory::filePath() const { return files_.at(at_.file); }

void EditHistory::markSaved(const QString& filePath) {
  // What the file held before is gone from it.
  saved_.removeIf([&](const auto& entry) { return entry.value() == filePath; });
  files_[at_.file] = filePath;
  saved_.insert(at_.state, filePath);
  updateModified();
}

void EditHistory::markMatchesFile() {
  saved_.insert(at_.state, filePath());
  updateModified();
}

void EditHistory::updateModified() {
  const auto found = saved_.constFind(at_.state);
  const bool modified = found == saved_.cend() || *found != filePath();
  if (modified == modified_) return;
  modified_ = modified;
  emit modifiedChanged(modified_);
}

void EditHistory::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  emit changed();
}

namespace {

QString actionText(const QString& verb, const QString& label) {
  if (label.isEmpty()) return verb;
  // A file name such as "a&b.232" must not turn into a mnemonic.
  return translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "%1: %2")).arg(verb, QString(label).replace(u'&', u"&&"_s));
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
  QAction* action = createAction(parent, translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Undo")),
                                 &EditHistory::canUndo, &EditHistory::undoLabel, &EditHistory::undo);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  return action;
}

QAction* EditHistory::createRedoAction(QObject* parent) {
  QAction* action = createAction(parent, translated(QT_TRANSLATE_NOOP("zelbrix::EditHistory", "Redo")),
                                 &EditHistory::canRedo, &EditHistory::redoLabel, &EditHistory::redo);
  action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  return action;
}

}  // namespace zelbrix
