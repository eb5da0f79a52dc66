// Undo and redo of the editor's steps, the modified mark and the menu items,
// without a window: the tests play the window's part.
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "files/edit_history.h"
#include "image/key_cells.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

Q_DECLARE_METATYPE(zelbrix::EditorState)

namespace {

// K1 shown in hexadecimal from a patterned image, in a file.
EditorState startState() {
  EditorState s;
  s.image = test::patternImage();
  s.shownKey = 0;
  s.settings.baud = 2;
  s.shownFields = renderKey(s.image, 0, false);
  s.filePath = u"/site/lobby.232"_s;
  return s;
}

// A window that shows what the history hands back.
struct Window {
  EditHistory history;
  EditorState shown = startState();
  int restores = 0;

  Window() {
    QObject::connect(&history, &EditHistory::restoreRequested, &history, [this](const EditorState& state) {
      shown = state;
      ++restores;
    });
  }
  // A step as the window makes it: it shows the new state, then records.
  void step(const QString& label, const EditorState& after) {
    const EditorState before = shown;
    shown = after;
    history.record(label, before, after);
  }
  // An edit of one cell's text.
  void typeCell(int cell, const QString& text) {
    EditorState after = shown;
    after.shownFields.cells[std::size_t(cell)] = text;
    step(cellName(after.shownKey, cell), after);
  }
};

}  // namespace

class EditHistoryTest : public QObject {
  Q_OBJECT
 private slots:
  void eachKindOfStep_data();
  void eachKindOfStep();
  void fileNameFollowsItsOpen();
  void modifiedThroughEditSaveAndUndo();
  void fiveHundredStepsKept_data();
  void fiveHundredStepsKept();
  void lockedRecordsButDoesNotUndo();
  void unchangedRecordsNothing();
  void restoringRecordsNothing();
  void menuActions();
};

void EditHistoryTest::eachKindOfStep_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<EditorState>("after");
  const EditorState start = startState();

  EditorState cell = start;
  cell.shownFields.cells[17] = u"5a"_s;
  QTest::newRow("cell") << u"K1 byte 18"_s << cell;

  EditorState list = start;
  list.settings.baud = 6;
  QTest::newRow("list choice") << u"Bit / Sec"_s << list;

  EditorState count = start;
  count.shownFields.count = u"abc"_s;  // kept as typed, even when it is not a number
  QTest::newRow("count") << u"count"_s << count;

  EditorState relay = start;
  relay.shownFields.relay = -1;
  QTest::newRow("relay") << u"relay"_s << relay;

  EditorState twelveKeys = start;
  twelveKeys.settings.twelveKeys = true;
  twelveKeys.image.setFlag(FlagNineKeys, false);  // the box writes block 0 at once
  QTest::newRow("12-key box") << u"12 keys"_s << twelveKeys;

  EditorState ascii = start;
  ascii.settings.ascii = true;
  ascii.shownFields = renderKey(start.image, 0, true);
  QTest::newRow("hex/ASCII switch") << u"ASCII"_s << ascii;

  EditorState key = start;
  key.shownKey = 4;
  key.shownFields = renderKey(start.image, 4, false);
  QTest::newRow("key switch with a stored cell") << u"K1 byte 1"_s << key;

  EditorState opened;
  opened.image = test::patternImage(99);
  opened.settings.baud = 4;
  opened.shownFields = renderKey(opened.image, 0, false);
  opened.filePath = u"/site/lift.IR"_s;
  QTest::newRow("open") << openStepLabel(u"/site/lift.IR"_s) << opened;

  EditorState read = start;
  read.image = test::patternImage(42);
  read.shownFields = renderKey(read.image, 0, false);
  QTest::newRow("read from device") << readStepLabel() << read;
}

void EditHistoryTest::eachKindOfStep() {
  QFETCH(QString, label);
  QFETCH(EditorState, after);
  Window w;
  w.typeCell(0, u"11"_s);  // an earlier step, which stays where it is
  const EditorState before = w.shown;
  w.step(label, after);

  QVERIFY(w.history.canUndo());
  QVERIFY(!w.history.canRedo());
  QCOMPARE(w.history.undoLabel(), label);

  w.history.undo();
  QCOMPARE(w.restores, 1);
  QVERIFY(w.shown == before);
  QCOMPARE(w.history.undoLabel(), u"K1 byte 1"_s);
  QCOMPARE(w.history.redoLabel(), label);

  w.history.redo();
  QCOMPARE(w.restores, 2);
  QVERIFY(w.shown == after);
  QVERIFY(!w.history.canRedo());
  QCOMPARE(w.history.undoLabel(), label);
}

void EditHistoryTest::fileNameFollowsItsOpen() {
  Window w;
  w.history.markSaved(w.shown.filePath);
  EditorState opened = w.shown;
  opened.image = test::patternImage(5);
  opened.filePath = u"/site/lift.IR"_s;
  w.step(openStepLabel(opened.filePath), opened);
  w.history.markSaved(opened.filePath);
  w.typeCell(3, u"FF"_s);
  // Save As: the caption now names another file; no step.
  w.shown.filePath = u"/site/lift-2.IR"_s;
  w.history.markSaved(w.shown.filePath);

  w.history.undo();  // the cell: the file stays the one saved as
  QCOMPARE(w.shown.filePath, u"/site/lift-2.IR"_s);
  QCOMPARE(w.shown.image, opened.image);
  w.history.undo();  // the Open: the file before it, so Save cannot overwrite lift.IR with the old image
  QCOMPARE(w.shown.filePath, u"/site/lobby.232"_s);
  QCOMPARE(w.shown.image, test::patternImage());
  QVERIFY(!w.history.isModified());  // lobby.232 holds it
  // Forward again: the states opened from lift.IR were saved as lift-2.IR
  // since, and keep that name; lift-2.IR holds the last one only.
  w.history.redo();
  QCOMPARE(w.shown.filePath, u"/site/lift-2.IR"_s);
  QVERIFY(w.history.isModified());
  w.history.redo();
  QCOMPARE(w.shown.filePath, u"/site/lift-2.IR"_s);
  QVERIFY(!w.history.isModified());
  QCOMPARE(w.history.filePath(), u"/site/lift-2.IR"_s);
}

void EditHistoryTest::modifiedThroughEditSaveAndUndo() {
  Window w;
  QSignalSpy marks(&w.history, &EditHistory::modifiedChanged);
  QVERIFY(!w.history.isModified());

  w.typeCell(0, u"01"_s);
  QVERIFY(w.history.isModified());
  w.history.markSaved(w.shown.filePath);  // Save
  QVERIFY(!w.history.isModified());
  QVERIFY(w.history.canUndo());           // the history outlives the save

  w.typeCell(1, u"02"_s);
  QVERIFY(w.history.isModified());
  w.history.undo();  // back to what was saved
  QVERIFY(!w.history.isModified());
  w.history.undo();  // before the save
  QVERIFY(w.history.isModified());
  w.history.redo();
  QVERIFY(!w.history.isModified());
  QCOMPARE(marks.size(), 6);
  QCOMPARE(marks.last().at(0).toBool(), false);

  // A new step after undoing past the save: the saved state is out of reach.
  w.history.undo();
  w.typeCell(2, u"03"_s);
  QVERIFY(w.history.isModified());
  w.history.undo();
  QVERIFY(w.history.isModified());
}

void EditHistoryTest::fiveHundredStepsKept_data() {
  QTest::addColumn<int>("savedAfter");  // steps made before the save
  QTest::addColumn<bool>("modifiedAtOldest");
  QTest::newRow("saved before the step that fell off") << 0 << true;
  QTest::newRow("saved after it") << 1 << false;
}

void EditHistoryTest::fiveHundredStepsKept() {
  QFETCH(int, savedAfter);
  QFETCH(bool, modifiedAtOldest);
  constexpr int kKept = 500;
  Window w;
  std::vector<EditorState> states{w.shown};
  for (int i = 0; i <= kKept; ++i) {
    if (i == savedAfter) w.history.markSaved(w.shown.filePath);
    EditorState after = w.shown;
    after.image[i] ^= 0xFF;
    w.step(u"step %1"_s.arg(i), after);
    states.push_back(after);
  }
  for (int i = kKept; i >= 1; --i) {
    QVERIFY2(w.history.canUndo(), qPrintable(u"step %1"_s.arg(i)));
    QCOMPARE(w.history.undoLabel(), u"step %1"_s.arg(i));
    w.history.undo();
    QVERIFY(w.shown == states[std::size_t(i)]);
  }
  // The very first step fell off: the 500th-oldest was the last to undo.
  QVERIFY(!w.history.canUndo());
  QCOMPARE(w.history.isModified(), modifiedAtOldest);
  w.history.undo();
  QCOMPARE(w.restores, kKept);
}

void EditHistoryTest::lockedRecordsButDoesNotUndo() {
  Window w;
  w.typeCell(0, u"01"_s);
  QSignalSpy changed(&w.history, &EditHistory::changed);

  w.history.setLocked(true);  // a run starts
  QCOMPARE(changed.size(), 1);
  QVERIFY(!w.history.canUndo());
  w.typeCell(1, u"02"_s);  // the user edits meanwhile
  QVERIFY(w.history.isModified());
  w.history.undo();
  QCOMPARE(w.restores, 0);

  w.history.setLocked(false);
  QCOMPARE(w.history.undoLabel(), u"K1 byte 2"_s);
  w.history.undo();
  QCOMPARE(w.shown.shownFields.cells[1], startState().shownFields.cells[1]);
  QCOMPARE(w.shown.shownFields.cells[0], u"01"_s);
  w.history.redo();
  QCOMPARE(w.shown.shownFields.cells[1], u"02"_s);
}

void EditHistoryTest::unchangedRecordsNothing() {
  Window w;
  w.typeCell(0, u"01"_s);
  w.history.record(u"nothing"_s, w.shown, w.shown);  // a cell left unchanged
  QCOMPARE(w.history.undoLabel(), u"K1 byte 1"_s);
  w.history.undo();
  QVERIFY(!w.history.canUndo());
}

void EditHistoryTest::restoringRecordsNothing() {
  Window w;
  // The window's change handlers record as they would for the user, also
  // while it shows a restored state.
  QObject::connect(&w.history, &EditHistory::restoreRequested, &w.history, [&w](const EditorState& state) {
    w.history.record(u"echo"_s, startState(), state);
  });
  w.typeCell(0, u"01"_s);
  w.typeCell(1, u"02"_s);
  w.history.undo();
  QCOMPARE(w.history.undoLabel(), u"K1 byte 1"_s);
  QCOMPARE(w.history.redoLabel(), u"K1 byte 2"_s);
  w.history.redo();
  QCOMPARE(w.history.undoLabel(), u"K1 byte 2"_s);
  QVERIFY(!w.history.canRedo());
}

void EditHistoryTest::menuActions() {
  Window w;
  QObject owner;
  QAction* undo = w.history.createUndoAction(&owner);
  QAction* redo = w.history.createRedoAction(&owner);
  QCOMPARE(undo->shortcuts(), QList<QKeySequence>{QKeySequence(u"Ctrl+Z"_s)});
  QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s)}));
  QCOMPARE(undo->text(), u"Undo"_s);
  QVERIFY(!undo->isEnabled());
  QVERIFY(!redo->isEnabled());

  w.typeCell(17, u"12"_s);
  w.shown.shownKey = 2;
  w.typeCell(17, u"34"_s);
  QCOMPARE(undo->text(), u"Undo: K3 byte 18"_s);
  QVERIFY(undo->isEnabled());
  undo->trigger();
  QCOMPARE(w.restores, 1);
  QCOMPARE(undo->text(), u"Undo: K1 byte 18"_s);
  QCOMPARE(redo->text(), u"Redo: K3 byte 18"_s);
  QVERIFY(redo->isEnabled());
  redo->trigger();
  QCOMPARE(w.restores, 2);
  QCOMPARE(redo->text(), u"Redo"_s);
  QVERIFY(!redo->isEnabled());

  // An ampersand in a file name is shown, not taken for a mnemonic.
  EditorState opened = w.shown;
  opened.filePath = u"/site/a&b.232"_s;
  w.step(openStepLabel(opened.filePath), opened);
  QCOMPARE(undo->text(), u"Undo: open a&&b.232"_s);

  w.history.setLocked(true);
  QVERIFY(!undo->isEnabled());
  QCOMPARE(undo->text(), u"Undo"_s);
  w.history.setLocked(false);
  QVERIFY(undo->isEnabled());
  QCOMPARE(undo->text(), u"Undo: open a&&b.232"_s);
}

QTEST_MAIN(EditHistoryTest)
#include "tst_edit_history.moc"
