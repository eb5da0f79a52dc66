// Undo and redo in the editor window, each kind of step through the controls
// as the user works them, and the modified mark in the caption.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "app/tab_control.h"
#include "image/key_cells.h"
#include "link/device_protocol.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// The user picks an item in the list's popup: one choice, its change handler runs.
void pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// Typing replaces the field's text; Enter ends the edit, as leaving it does.
void type(QLineEdit* edit, const QString& text, bool finish = true) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
  if (finish) QTest::keyClick(edit, Qt::Key_Return);
}

// Everything undo must bring back, one line each, so that a failed
// comparison names what differs.
QStringList shown(const TForm1& w) {
  QStringList lines;
  lines << u"caption "_s + w.windowTitle() << u"file "_s + w.ImagePath;
  const QByteArray image = test::bytesOf(w.flashImage);
  for (int block = 0; block < kBlockCount; ++block)
    lines << u"block %1 "_s.arg(block) + QString::fromLatin1(image.mid(block * kBlockSize, kBlockSize).toHex());
  lines << u"key %1, tab %2, label %3"_s.arg(w.ShownKey).arg(w.TabControl1->TabIndex()).arg(w.Label14->text());
  for (const QComboBox* list : {w.ComboBox2, w.ComboBox3, w.ComboBox4, w.ComboBox5, w.ComboBox6, w.ComboBox7})
    lines << list->objectName() + u" "_s + QString::number(list->currentIndex());
  for (const QCheckBox* box : {w.CheckBox1, w.CheckBox2, w.CheckBox3})
    lines << box->objectName() + (box->isChecked() ? u" checked"_s : u" unchecked"_s);
  lines << u"UART settings shown %1, count shown %2, K7 shown %3"_s.arg(!w.ComboBox3->isHidden())
               .arg(!w.Edit1->isHidden())
               .arg(!w.SpeedButtons[6]->isHidden());
  lines << u"count "_s + w.Edit1->text();
  QStringList cells;
  for (const QLineEdit* cell : w.CellEdits) cells << cell->text();
  lines << u"cells "_s + cells.join(u'|');
  return lines;
}

// A window over a simulated device, showing K3 of an image opened from a file.
struct Editor {
  test::WindowFixture fx;
  sim::DeviceModel device;
  TForm1* w = nullptr;
  QString startFile = fx.path(u"start.232"_s);

  Editor() {
    test::answerAs(fx.port, device);
    FlashImage image = test::typicalImage();
    image.setFlag(FlagAscii, false);
    image.setFlag(FlagInfrared, false);
    image.copySharedToKeyBlocks();
    test::writeAll(startFile, test::bytesOf(image));
    w = &fx.open();
    fx.prompter.fileAnswers.push_back(startFile);
    w->Open1->trigger();
    w->SpeedButtons[2]->click();
  }

  void readFromDevice() {
    w->Read1->trigger();
    for (int tick = 0; tick < kAnswerTick; ++tick) w->Timer3Timer();
  }
};

}  // namespace

class UndoRedoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void eachKindOfStep_data();
  void eachKindOfStep();
  void historyOffDuringRuns();
  void modifiedMark();
  void undoKeysInACellTakeItsTypingFirst();
};

void UndoRedoTest::eachKindOfStep_data() {
  QTest::addColumn<QString>("step");
  QTest::addColumn<QString>("label");  // as the menu names it
  QTest::newRow("cell") << u"cell"_s << u"K3 byte 18"_s;
  QTest::newRow("cell left by a key switch") << u"cell, then K5"_s << u"K3 byte 18"_s;
  QTest::newRow("count") << u"count"_s << u"K3 count"_s;
  QTest::newRow("relay") << u"relay"_s << u"K3 relay"_s;
  QTest::newRow("bit rate list") << u"bit rate"_s << u"Bit / Sec"_s;
  QTest::newRow("output type list") << u"type"_s << u"TYPE"_s;
  QTest::newRow("12-key box") << u"12 keys"_s << u"12 keys"_s;
  QTest::newRow("relay trigger box") << u"relay trigger"_s << u"relay trigger"_s;
  QTest::newRow("hex/ASCII switch with typing") << u"ascii"_s << u"hex/ASCII display"_s;
  QTest::newRow("open") << u"open"_s << u"open other.IR"_s;
  QTest::newRow("drop") << u"drop"_s << u"open dropped.232"_s;
  QTest::newRow("read from device") << u"read"_s << u"read from device"_s;
}

void UndoRedoTest::eachKindOfStep() {
  QFETCH(QString, step);
  QFETCH(QString, label);
  Editor e;
  TForm1& w = *e.w;
  type(w.CellEdits[0], u"11"_s);  // an earlier step, which stays
  const QStringList before = shown(w);

  FlashImage other = test::patternImage(77);
  other[kParityIndexOffset] = kParityOdd;  // a window shows it as it is
  if (step == u"cell"_s) {
    type(w.CellEdits[17], u"5A"_s);
  } else if (step == u"cell, then K5"_s) {
    type(w.CellEdits[17], u"5A"_s, false);
    w.SpeedButtons[4]->click();
  } else if (step == u"count"_s) {
    type(w.Edit1, u"42"_s);
  } else if (step == u"relay"_s) {
    pick(w.ComboBox7, 3);
  } else if (step == u"bit rate"_s) {
    pick(w.ComboBox3, 6);
  } else if (step == u"type"_s) {
    pick(w.ComboBox2, 1);
  } else if (step == u"12 keys"_s) {
    w.CheckBox3->click();
  } else if (step == u"relay trigger"_s) {
    w.CheckBox2->click();
  } else if (step == u"ascii"_s) {
    type(w.CellEdits[2], u"41"_s, false);  // typed, then the switch stores it
    w.CheckBox1->click();
  } else if (step == u"open"_s) {
    test::writeAll(e.fx.path(u"other.IR"_s), test::bytesOf(other));
    e.fx.prompter.fileAnswers.push_back(e.fx.path(u"other.IR"_s));
    w.Open1->trigger();
  } else if (step == u"drop"_s) {
    test::writeAll(e.fx.path(u"dropped.232"_s), test::bytesOf(other));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(e.fx.path(u"dropped.232"_s))});
    QVERIFY(test::dragAndDrop(w.CellEdits[7], data));
    QTRY_COMPARE(w.ImagePath, e.fx.path(u"dropped.232"_s));
  } else if (step == u"read"_s) {
    e.device.flash() = other;
    e.readFromDevice();
    QCOMPARE(w.flashImage, other);
  }
  const QStringList after = shown(w);
  QVERIFY(after != before);
  QCOMPARE(w.Undo1->text(), u"Undo: "_s + label);
  QVERIFY(w.Undo1->isEnabled());
  QVERIFY(!w.Redo1->isEnabled());

  w.Undo1->trigger();
  QCOMPARE(shown(w), before);
  QCOMPARE(w.Redo1->text(), u"Redo: "_s + label);
  QCOMPARE(w.Undo1->text(), u"Undo: K3 byte 1"_s);

  w.Redo1->trigger();
  QCOMPARE(shown(w), after);
  QVERIFY(!w.Redo1->isEnabled());
  QVERIFY(e.fx.prompter.errors.isEmpty());
  QVERIFY(e.fx.prompter.warnings.isEmpty());
}

void UndoRedoTest::historyOffDuringRuns() {
  Editor e;
  TForm1& w = *e.w;
  type(w.CellEdits[0], u"11"_s);
  w.Button3->click();
  QVERIFY(w.runs().active());
  QVERIFY(!w.Undo1->isEnabled());
  QCOMPARE(w.Undo1->text(), u"Undo"_s);
  // The user edits meanwhile; the run's own writes to the window come too.
  type(w.CellEdits[5], u"22"_s);
  w.CheckBox2->click();
  while (w.Timer1->isActive()) w.Timer1Timer();
  for (int tick = 0; tick < kAnswerTick; ++tick) w.Timer2Timer();
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);

  QVERIFY(w.Undo1->isEnabled());
  QCOMPARE(w.Undo1->text(), u"Undo: K3 byte 1"_s);
  w.Undo1->trigger();
  QCOMPARE(w.CellEdits[0]->text(), ByteToHex(test::typicalImage().at(2, kKeyDataOffset)));
  QCOMPARE(w.Undo1->text(), u"Undo: open start.232"_s);
}

void UndoRedoTest::modifiedMark() {
  Editor e;
  TForm1& w = *e.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.windowTitle(), u"Tavrel - start.232[*]"_s);
  QVERIFY(!w.isWindowModified());
  QCOMPARE(w.windowHandle()->title(), u"Tavrel - start.232"_s);

  type(w.CellEdits[0], u"11"_s);
  QVERIFY(w.isWindowModified());
  QCOMPARE(w.windowHandle()->title(), u"Tavrel - start.232*"_s);
  w.Save1->trigger();
  QVERIFY(!w.isWindowModified());
  QVERIFY(w.Undo1->isEnabled());  // saving keeps the history

  type(w.CellEdits[1], u"22"_s);
  QVERIFY(w.isWindowModified());
  w.Undo1->trigger();  // back to what was saved
  QVERIFY(!w.isWindowModified());
  w.Undo1->trigger();  // before the save
  QVERIFY(w.isWindowModified());
  w.Redo1->trigger();
  QVERIFY(!w.isWindowModified());

  // A read from the device is what the window then holds.
  type(w.CellEdits[1], u"33"_s);
  e.readFromDevice();
  QVERIFY(!w.isWindowModified());
  w.Undo1->trigger();
  QVERIFY(w.isWindowModified());
  QCOMPARE(w.CellEdits[1]->text(), u"33"_s);
}

void UndoRedoTest::undoKeysInACellTakeItsTypingFirst() {
  Editor e;
  TForm1& w = *e.w;
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  type(w.Edit1, u"9"_s);
  QLineEdit* cell = w.CellEdits[4];
  const QString stored = cell->text();
  cell->setFocus();
  // One digit: after two the cursor moves on, which ends this cell's edit.
  type(cell, u"A"_s, false);
  QCOMPARE(cell->text(), u"A"_s);

  QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(cell->text(), stored);     // the cell's own typing
  QCOMPARE(w.Edit1->text(), u"9"_s);  // the history untouched
  QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w.Edit1->text(), QString::number(test::typicalImage().at(2, kSendCountOffset)));
  QCOMPARE(w.Redo1->text(), u"Redo: K3 count"_s);
  QTest::keyClick(cell, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w.Edit1->text(), u"9"_s);
}

QTEST_MAIN(UndoRedoTest)
#include "tst_undo_redo.moc"
