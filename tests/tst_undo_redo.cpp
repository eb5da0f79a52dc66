// Undo and redo in the editor window, each kind of step through the controls
// as the user works them, the modified mark in the caption, and what the
// window shows along a technician's sequences of edits, files, runs and
// comparisons.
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
    for (int tick = 0; tick < 128; ++tick) w->Timer3Timer();
  }
};


// K3's byte 1 and byte 18 tell the images of the sequences apart.
FlashImage sequenceImage(std::uint8_t byte1, std::uint8_t byte18) {
  FlashImage image = test::typicalImage();
  image.setFlag(FlagAscii, false);
  image.setFlag(FlagInfrared, false);
  image.copySharedToKeyBlocks();
  image.at(2, kKeyDataOffset) = byte1;
  image.at(2, kKeyDataOffset + 17) = byte18;
  return image;
}

// A shown window over a simulated device holding D (D1, D0), showing K3;
// beside it the files A (A1, A0), B (B1, B0) and X (A1, 00). A script's
// lines are played as the user would work:
//   open F, drop F, compare F (Compare With File), save, save-as F,
//   type N HEX (into K3's byte N, then Enter), typing N HEX (no Enter),
//   relay-trigger, undo, redo, ctrl+z N (in byte N's cell),
//   program, read (the menu items), finish (the run's ticks to its end),
//   device F (the device now holds F), answer save|discard|cancel (to the
//   next question about unsaved changes), expect ... (checked on the spot).
struct Sequence {
  test::WindowFixture fx;
  sim::DeviceModel device;
  TForm1* w = nullptr;
  QHash<QString, FlashImage> files{{u"A.232"_s, sequenceImage(0xA1, 0xA0)},
                                   {u"B.232"_s, sequenceImage(0xB1, 0xB0)},
                                   {u"X.232"_s, sequenceImage(0xA1, 0x00)}};

  Sequence() {
    test::answerAs(fx.port, device);
    device.flash() = sequenceImage(0xD1, 0xD0);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
      test::writeAll(fx.path(file.key()), test::bytesOf(file.value()));
    w = &fx.open();
    w->show();
    if (!QTest::qWaitForWindowActive(w)) qFatal("the window does not become active");
    w->SpeedButtons[2]->click();
  }

  QLineEdit* cell(const QString& byte) const { return w->CellEdits[std::size_t(byte.toInt() - 1)]; }
  QString cellText(const QString& check) const { return check.section(u'=', 0, 0) + u'=' + cell(check.section(u'=', 0, 0))->text(); }

  void play(const QString& line) {
    const QStringList t = line.split(u' ');
    const QString& verb = t[0];
    const QString arg = t.value(1);
    if (verb == u"open"_s || verb == u"compare"_s || verb == u"save-as"_s) {
      fx.prompter.fileAnswers.push_back(fx.path(arg));
      (verb == u"open"_s ? w->Open1 : verb == u"compare"_s ? w->CompareFile1 : w->Saveas1)->trigger();
    } else if (verb == u"drop"_s) {
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(fx.path(arg))});
      QVERIFY(test::dragAndDrop(w->CellEdits[7], data));
      QCoreApplication::processEvents();
    } else if (verb == u"type"_s || verb == u"typing"_s) {
      cell(arg)->setFocus();
      type(cell(arg), t[2], verb == u"type"_s);
    } else if (verb == u"ctrl+z"_s) {
      QTest::keyClick(cell(arg), Qt::Key_Z, Qt::ControlModifier);
    } else if (verb == u"relay-trigger"_s) {
      w->CheckBox2->click();
    } else if (verb == u"save"_s) {
      w->Save1->trigger();
    } else if (verb == u"undo"_s) {
      w->Undo1->trigger();
    } else if (verb == u"redo"_s) {
      w->Redo1->trigger();
    } else if (verb == u"program"_s || verb == u"read"_s) {
      fx.port.clearWritten();
      (verb == u"program"_s ? w->Programming1 : w->Read1)->trigger();
    } else if (verb == u"finish"_s) {
      while (w->Timer1->isActive()) w->Timer1Timer();
      while (w->Timer2->isActive()) w->Timer2Timer();
      while (w->Timer3->isActive()) w->Timer3Timer();
      QVERIFY(!w->runs().active());
    } else if (verb == u"device"_s) {
      device.flash() = files.value(arg);
    } else if (verb == u"answer"_s) {
      fx.prompter.saveAnswers.push_back(arg == u"save"_s      ? SaveAnswer::Save
                                        : arg == u"discard"_s ? SaveAnswer::Discard
                                                              : SaveAnswer::Cancel);
    } else if (verb == u"expect"_s) {
      expect(t.mid(1));
    } else {
      QFAIL(qPrintable(u"unknown line: "_s + line));
    }
  }

  void expect(const QStringList& what) {
    const QString& kind = what[0];
    if (kind == u"modified"_s || kind == u"unmodified"_s) {
      QCOMPARE(w->isWindowModified(), kind == u"modified"_s);
    } else if (kind == u"cell"_s) {
      QCOMPARE(cellText(what[1]), what[1]);
    } else if (kind == u"file"_s) {
      QCOMPARE(w->ImagePath, fx.path(what[1]));
    } else if (kind == u"disk"_s) {  // disk F N=HEX: K3's byte N in file F
      const QByteArray bytes = test::readAll(fx.path(what[1]));
      const int byte = what[2].section(u'=', 0, 0).toInt();
      QCOMPARE(ByteToHex(std::uint8_t(bytes.at(imageOffset(2, kKeyDataOffset + byte - 1)))),
               what[2].section(u'=', 1));
    } else if (kind == u"marked"_s) {
      QVERIFY2(!cell(what[1])->toolTip().isEmpty(), qPrintable(what[1]));
    } else if (kind == u"unmarked"_s) {
      QCOMPARE(marks(), QStringList());
    } else if (kind == u"sent-nothing"_s) {
      QVERIFY(fx.port.written().empty());
      QVERIFY(!w->runs().active());
    } else if (kind == u"saves-locked"_s) {
      QVERIFY(!w->Save1->isEnabled() && !w->Saveas1->isEnabled() && !w->BitBtn2->isEnabled());
      // Reached another way, they wait too: no dialog, nothing written.
      const qsizetype dialogs = fx.prompter.shownFilters.size();
      const QByteArray onDisk = test::readAll(w->ImagePath);
      w->Saveas1Click();
      w->BitBtn2Click();
      w->Save1Click();
      QCOMPARE(fx.prompter.shownFilters.size(), dialogs);
      QCOMPARE(test::readAll(w->ImagePath), onDisk);
    } else if (kind == u"saves-free"_s) {
      QVERIFY(w->Save1->isEnabled() && w->Saveas1->isEnabled() && w->BitBtn2->isEnabled());
    } else {
      QFAIL(qPrintable(u"unknown check: "_s + what.join(u' ')));
    }
  }

  // The marks as the window shows them: K3's cells, then the keys' tabs.
  QStringList marks() const {
    QStringList shown;
    for (int i = 0; i < kKeyDataLength; ++i)
      if (const QString tip = w->CellEdits[std::size_t(i)]->toolTip(); !tip.isEmpty())
        shown << u"byte %1: "_s.arg(i + 1) + tip;
    for (int key = 0; key < kKeyCount; ++key)
      if (const QString tip = w->TabControl1->tabBar()->tabToolTip(key); !tip.isEmpty()) shown << tip;
    return shown;
  }
};
}  // namespace

class UndoRedoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void eachKindOfStep_data();
  void eachKindOfStep();
  void undoOffDuringRuns();
  void modifiedMark();
  void undoKeysInACellTakeItsTypingFirst();
  void sequences_data();
  void sequences();
};

void UndoRedoTest::eachKindOfStep_data() {
  QTest::addColumn<QString>("step");
  QTest::addColumn<QString>("label");  // as the menu names it
  QTest::newRow("cell") << u"cell"_s << u"K3 第 18 個 byte"_s;
  QTest::newRow("cell left by a key switch") << u"cell, then K5"_s << u"K3 第 18 個 byte"_s;
  QTest::newRow("count") << u"count"_s << u"K3 傳送字數"_s;
  QTest::newRow("relay") << u"relay"_s << u"K3 連結 Relay"_s;
  QTest::newRow("bit rate list") << u"bit rate"_s << u"Bit / Sec"_s;
  QTest::newRow("output type list") << u"type"_s << u"TYPE"_s;
  QTest::newRow("12-key box") << u"12 keys"_s << u"12 鍵"_s;
  QTest::newRow("relay trigger box") << u"relay trigger"_s << u"Relay 觸發式"_s;
  QTest::newRow("hex/ASCII switch with typing") << u"ascii"_s << u"十六進位/ASCII 顯示"_s;
  QTest::newRow("open") << u"open"_s << u"開啟 other.IR"_s;
  QTest::newRow("drop") << u"drop"_s << u"開啟 dropped.232"_s;
  QTest::newRow("read from device") << u"read"_s << u"從裝置讀取"_s;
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
    e.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);  // the earlier step is not saved
    test::writeAll(e.fx.path(u"other.IR"_s), test::bytesOf(other));
    e.fx.prompter.fileAnswers.push_back(e.fx.path(u"other.IR"_s));
    w.Open1->trigger();
  } else if (step == u"drop"_s) {
    e.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
    test::writeAll(e.fx.path(u"dropped.232"_s), test::bytesOf(other));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(e.fx.path(u"dropped.232"_s))});
    QVERIFY(test::dragAndDrop(w.CellEdits[7], data));
    QTRY_COMPARE(w.ImagePath, e.fx.path(u"dropped.232"_s));
  } else if (step == u"read"_s) {
    e.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
    e.device.flash() = other;
    e.readFromDevice();
    QCOMPARE(w.flashImage, other);
  }
  const QStringList after = shown(w);
  QVERIFY(after != before);
  QCOMPARE(w.Undo1->text(), u"復原："_s + label);
  QVERIFY(w.Undo1->isEnabled());
  QVERIFY(!w.Redo1->isEnabled());

  w.Undo1->trigger();
  QCOMPARE(shown(w), before);
  QCOMPARE(w.Redo1->text(), u"重做："_s + label);
  QCOMPARE(w.Undo1->text(), u"復原：K3 第 1 個 byte"_s);

  w.Redo1->trigger();
  QCOMPARE(shown(w), after);
  QVERIFY(!w.Redo1->isEnabled());
  QVERIFY(e.fx.prompter.errors.isEmpty());
  QVERIFY(e.fx.prompter.warnings.isEmpty());
  QCOMPARE(e.fx.prompter.unexpectedDialogs, 0);
}

void UndoRedoTest::undoOffDuringRuns() {
  Editor e;
  TForm1& w = *e.w;
  type(w.CellEdits[0], u"11"_s);
  w.Button3->click();
  QVERIFY(w.runs().active());
  QVERIFY(!w.Undo1->isEnabled());
  QCOMPARE(w.Undo1->text(), u"復原"_s);
  // The user edits meanwhile: steps as at any other time, which the run's
  // own writes to the window do not disturb.
  type(w.CellEdits[5], u"22"_s);
  w.CheckBox2->click();
  QVERIFY(!w.Undo1->isEnabled());
  while (w.Timer1->isActive()) w.Timer1Timer();
  for (int tick = 0; tick < 128; ++tick) w.Timer2Timer();
  QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);

  QVERIFY(w.Undo1->isEnabled());
  QCOMPARE(w.Undo1->text(), u"復原：Relay 觸發式"_s);
  w.Undo1->trigger();
  QCOMPARE(w.Undo1->text(), u"復原：K3 第 6 個 byte"_s);
  w.Undo1->trigger();
  QCOMPARE(w.CellEdits[5]->text(), u"00"_s);  // K3 of the typical image is empty
  QCOMPARE(w.Undo1->text(), u"復原：K3 第 1 個 byte"_s);
  w.Undo1->trigger();
  QCOMPARE(w.CellEdits[0]->text(), u"00"_s);
  QCOMPARE(w.Undo1->text(), u"復原：開啟 start.232"_s);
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

  // A read over unsaved work asks first; the device's image is not what the
  // file holds.
  type(w.CellEdits[1], u"33"_s);
  e.fx.prompter.saveAnswers.push_back(SaveAnswer::Discard);
  e.readFromDevice();
  QCOMPARE(e.fx.prompter.saveQuestions.size(), 1);
  QVERIFY(w.isWindowModified());
  w.Undo1->trigger();
  QVERIFY(w.isWindowModified());
  QCOMPARE(w.CellEdits[1]->text(), u"33"_s);
  w.Undo1->trigger();  // back to what was saved
  QVERIFY(!w.isWindowModified());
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
  QCOMPARE(w.Redo1->text(), u"重做：K3 傳送字數"_s);
  QTest::keyClick(cell, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w.Edit1->text(), u"9"_s);
}

void UndoRedoTest::sequences_data() {
  QTest::addColumn<QStringList>("script");
  // What the window shows at the end: K3's byte N as "N=HEX", the relay
  // trigger box as "relay-trigger=on|off".
  QTest::addColumn<QStringList>("shows");
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QString>("file");      // ImagePath's file name; empty for none
  QTest::addColumn<QStringList>("marks");  // as Sequence::marks() lists them
  const QStringList none;
  const QStringList byte18AgainstX{u"byte 18: 應為 0xA0，實為 0x00"_s, u"K3：1 個 byte 不同"_s};

  QTest::newRow("edits during a programming run are steps")
      << QStringList{u"open A.232"_s, u"save"_s, u"program"_s, u"type 6 22"_s, u"relay-trigger"_s,
                     u"expect cell 6=22"_s, u"finish"_s, u"expect modified"_s, u"undo"_s, u"expect cell 6=22"_s,
                     u"undo"_s, u"expect cell 6=00"_s, u"expect unmodified"_s, u"redo"_s}
      << QStringList{u"6=22"_s, u"relay-trigger=off"_s} << true << u"A.232"_s << none;
  QTest::newRow("Save As kept when undo and redo pass its Open")
      << QStringList{u"open A.232"_s, u"type 1 11"_s,   u"save-as C.232"_s, u"undo"_s,
                     u"undo"_s,       u"redo"_s,        u"expect file C.232"_s, u"expect modified"_s,
                     u"redo"_s,       u"expect unmodified"_s, u"save"_s, u"expect disk A.232 1=A1"_s,
                     u"expect disk C.232 1=11"_s}
      << QStringList{u"1=11"_s} << false << u"C.232"_s << none;
  QTest::newRow("Save As after undoing an Open")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer discard"_s, u"open B.232"_s, u"undo"_s,
                     u"save-as C.232"_s, u"redo"_s, u"expect file B.232"_s, u"expect unmodified"_s, u"undo"_s}
      << QStringList{u"1=11"_s} << false << u"C.232"_s << none;
  QTest::newRow("read over unsaved work, discarded")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer discard"_s, u"read"_s, u"finish"_s,
                     u"expect cell 1=D1"_s, u"expect modified"_s, u"undo"_s, u"expect cell 1=11"_s,
                     u"expect modified"_s, u"undo"_s}
      << QStringList{u"1=A1"_s, u"18=A0"_s} << false << u"A.232"_s << none;
  QTest::newRow("read over unsaved work, cancelled")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer cancel"_s, u"read"_s, u"expect sent-nothing"_s}
      << QStringList{u"1=11"_s} << true << u"A.232"_s << none;
  QTest::newRow("read over unsaved work, saved first")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer save"_s, u"read"_s, u"finish"_s,
                     u"expect disk A.232 1=11"_s, u"expect cell 1=D1"_s, u"expect modified"_s, u"undo"_s}
      << QStringList{u"1=11"_s} << false << u"A.232"_s << none;
  QTest::newRow("read of what the file holds")
      << QStringList{u"open A.232"_s, u"device A.232"_s, u"read"_s, u"finish"_s}
      << QStringList{u"1=A1"_s, u"18=A0"_s} << false << u"A.232"_s << none;
  QTest::newRow("Open over unsaved work, undone")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer discard"_s, u"open B.232"_s,
                     u"expect unmodified"_s, u"undo"_s, u"expect cell 1=11"_s, u"expect modified"_s, u"undo"_s}
      << QStringList{u"1=A1"_s} << false << u"A.232"_s << none;
  QTest::newRow("drop over unsaved work, cancelled")
      << QStringList{u"open A.232"_s, u"type 1 11"_s, u"answer cancel"_s, u"drop B.232"_s}
      << QStringList{u"1=11"_s, u"18=A0"_s} << true << u"A.232"_s << none;
  QTest::newRow("marks follow the undo of typing")
      << QStringList{u"open A.232"_s, u"type 18 5A"_s, u"compare X.232"_s, u"expect marked 18"_s, u"undo"_s}
      << QStringList{u"18=A0"_s} << false << u"A.232"_s << byte18AgainstX;
  QTest::newRow("marks follow the undo of an Open")
      << QStringList{u"open A.232"_s, u"open B.232"_s, u"compare X.232"_s, u"expect marked 1"_s, u"undo"_s}
      << QStringList{u"1=A1"_s, u"18=A0"_s} << false << u"A.232"_s << byte18AgainstX;
  QTest::newRow("marks follow typing into a marked cell and its undo")
      << QStringList{u"open A.232"_s, u"compare X.232"_s, u"expect marked 18"_s, u"type 18 00"_s,
                     u"expect unmarked"_s, u"undo"_s}
      << QStringList{u"18=A0"_s} << false << u"A.232"_s << byte18AgainstX;
  QTest::newRow("second Ctrl+Z in a cell")
      << QStringList{u"open A.232"_s, u"type 6 22"_s, u"type 1 11"_s, u"ctrl+z 1"_s, u"expect cell 1=A1"_s,
                     u"expect cell 6=22"_s, u"ctrl+z 1"_s}
      << QStringList{u"1=A1"_s, u"6=00"_s} << false << u"A.232"_s << none;
  QTest::newRow("saves wait for a read")
      << QStringList{u"open A.232"_s, u"read"_s, u"expect saves-locked"_s, u"finish"_s, u"expect saves-free"_s,
                     u"expect disk A.232 1=A1"_s}
      << QStringList{u"1=D1"_s} << true << u"A.232"_s << none;
  QTest::newRow("typing in a cell when a read ends")
      << QStringList{u"open A.232"_s, u"read"_s, u"typing 1 77"_s, u"finish"_s, u"expect cell 1=D1"_s, u"undo"_s}
      << QStringList{u"1=77"_s} << true << u"A.232"_s << none;
}

void UndoRedoTest::sequences() {
  QFETCH(QStringList, script);
  QFETCH(QStringList, shows);
  QFETCH(bool, modified);
  QFETCH(QString, file);
  QFETCH(QStringList, marks);
  Sequence s;
  for (const QString& line : script) {
    s.play(line);
    if (QTest::currentTestFailed()) {
      qInfo("at: %s", qPrintable(line));
      return;
    }
  }

  QStringList shown;
  for (const QString& check : shows)
    shown << (check.startsWith(u"relay-trigger"_s) ? (s.w->CheckBox2->isChecked() ? u"relay-trigger=on"_s
                                                                                  : u"relay-trigger=off"_s)
                                                   : s.cellText(check));
  QCOMPARE(shown, shows);
  QCOMPARE(s.w->isWindowModified(), modified);
  QCOMPARE(s.w->ImagePath, file.isEmpty() ? QString() : s.fx.path(file));
  QCOMPARE(s.w->windowTitle(), file.isEmpty() ? u"Tavrel ZELBRIX[*]"_s : u"Tavrel - %1[*]"_s.arg(file));
  QCOMPARE(s.marks(), marks);
  QCOMPARE(s.w->ClearMarks1->isEnabled(), !marks.isEmpty());
  QCOMPARE(s.fx.prompter.unexpectedDialogs, 0);
  QVERIFY(s.fx.prompter.saveAnswers.empty());
  QVERIFY(s.fx.prompter.warnings.isEmpty() && s.fx.prompter.errors.isEmpty());
}

QTEST_MAIN(UndoRedoTest)
#include "tst_undo_redo.moc"
