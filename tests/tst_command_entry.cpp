// The key editor as technicians enter a command copied from an equipment
// manual: the command line (one field and Enter), paste across the cells,
// typing that moves on, the count note, and the checksum, each one undo step.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/cell_navigation.h"
#include "app/checksum_dialog.h"
#include "app/tab_control.h"
#include "image/command_text.h"
#include "image/key_cells.h"
#include "test_support.h"
#include "test_tables.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// Bytes written as hexadecimal digits, read by Qt rather than by the
// command line under test.
CommandBytes hex(const QString& digits) {
  const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
  return CommandBytes(bytes.begin(), bytes.end());
}

CommandBytes bytesOf(const QByteArray& bytes) { return CommandBytes(bytes.begin(), bytes.end()); }

// The cells as the grid shows bytes: two upper-case digits each; in the
// ASCII view the character itself, nothing for 00 and U+FFFD from 0x80 up.
QStringList cellsShowing(const QByteArray& bytes, bool ascii) {
  QStringList cells;
  for (const char c : bytes) {
    const auto b = std::uint8_t(c);
    if (!ascii)
      cells << QString::fromLatin1(QByteArray(1, c).toHex().toUpper());
    else
      cells << (b == 0 ? QString() : b >= 0x80 ? u"\uFFFD"_s : QString(QChar(char16_t(b))));
  }
  return cells;
}

// The window with key K3 shown, its cells and count holding something to
// overwrite, in the view asked for.
TForm1& openOnK3(test::WindowFixture& fx, bool ascii) {
  // The window must be active before keys are sent, or the focus that the tests follow is not set.
  // The image is filled before refreshFromImage() shows it, and the view is switched last. qFatal
  // is used because QVERIFY returns without a value and cannot stand in a function that returns a
  // reference.
  TForm1& w = fx.open();
  w.show();
  if (!QTest::qWaitForWindowActive(&w)) qFatal("the window did not become active");
  // 41 reads as "41" in the hexadecimal view and "A" in the ASCII view. As it is not 00, a cell
  // that a command should have cleared is noticed.
  for (int i = 0; i < kKeyDataLength; ++i) w.flashImage.at(2, kKeyDataOffset + i) = 0x41;
  w.flashImage.at(2, kSendCountOffset) = 112;
  w.refreshFromImage();
  w.SpeedButtons[2]->click();
  if (ascii) w.CheckBox1->click();
  return w;
}

// The shown key's 112 bytes and count as a save would write them.
CommandBytes sentData(TForm1& w, int key = 2) {
  // Held in a local so that both iterators below belong to the same image; with a call for each
  // they could point into two different ones.
  const FlashImage image = w.collectedImage();
  return CommandBytes(image.bytes().begin() + imageOffset(key, kKeyDataOffset),
                      image.bytes().begin() + imageOffset(key, kKeyDataOffset) + kKeyDataLength);
}

// Asks for the count in the image, which the tests compare apart from the text in Edit1.
int sentCount(TForm1& w, int key = 2) { return w.collectedImage().at(key, kSendCountOffset); }

// A command set through the line clears the cells behind it, so two bytes, 02 00, are expected as
// those two and 110 zeros.
CommandBytes padded(CommandBytes bytes) {
  bytes.resize(kKeyDataLength, 0);
  return bytes;
}

// One key as a keyboard gives it; é and © (keys of their own on some
// keyboards) carry their character, as Latin-1 keys do.
void typeKey(QWidget* widget, QChar c) {
  if (c.unicode() < 0x80)
    QTest::keyClicks(widget, QString(c));
  else
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Typed into the command line as a user does, then Enter; a tab, which the
// keyboard would take to the next control, pasted in.
void enter(TForm1& w, const QString& text) {
  QLineEdit* line = w.commandLine().CommandLine1;
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Backspace);
  for (const QChar c : text) {
    if (c == u'\t')
      line->insert(QString(c));
    else
      typeKey(line, c);
  }
  QTest::keyClick(line, Qt::Key_Return);
}

// Keys typed wherever the focus is, as it moves on.
void type(const QString& text) {
  for (const QChar c : text) typeKey(QApplication::focusWidget(), c);
}

// The status line shows the text, cut short with "…" where it is too narrow.
bool statusShows(TForm1& w, const QString& text) {
  const QString shown = w.Label17->text();
  // A shortened text must be longer than 8 characters with its "…", so at least 8 characters of
  // the message are compared and a bare "…" does not pass.
  return shown == text || (shown.size() > 8 && shown.endsWith(u'…') && text.startsWith(shown.chopped(1)));
}

QString focusedName() {
  // The cells are named E0 to E111, so the name tells which cell has the focus.
  const QWidget* focused = QApplication::focusWidget();
  return focused ? focused->objectName() : u"(none)"_s;
}

// Reads what the cells show, which sentData() does not: that one reads the bytes collected from
// the window.
QStringList cellTexts(TForm1& w, int from, int count) {
  QStringList texts;
  for (int i = from; i < from + count; ++i) texts << w.CellEdits[std::size_t(i)]->text();
  return texts;
}

}  // namespace

class CommandEntryTest : public QObject {
  Q_OBJECT
 private slots:
  void newControlsFitBesideTheDesignedOnes();
  void commandLineEntersManualForms_data();
  void commandLineEntersManualForms();
  void commandLineRefuses_data();
  void commandLineRefuses();
  void pasteAcrossCells_data();
  void pasteAcrossCells();
  void typingMovesOn();
  void typingWithModifiersMovesOn_data();
  void typingWithModifiersMovesOn();
  void cellTooltipsNameTheByte();
  void countNote_data();
  void countNote();
  void appendChecksum_data();
  void appendChecksum();
  void checksumCancelledChangesNothing();
  void copyCommandInTheShownForm();
  void programmingNamesKeysWithDisagreeingCounts();
};

void CommandEntryTest::newControlsFitBesideTheDesignedOnes() {
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, false);
  const CommandLine& c = w.commandLine();
  QWidget* client = w.centralWidget();
  // Everything the designed window holds, in the client's coordinates.
  QList<QRect> designed;
  for (QWidget* child : client->findChildren<QWidget*>()) {
    const QString name = child->objectName();
    if (!child->isVisible() || name.isEmpty() || name.startsWith(u'E') || name.startsWith(u"qt_"_s)) continue;
    if (name.startsWith(u"Command"_s) || name.startsWith(u"Count"_s) || name == u"RunNote1"_s ||
        name == u"TryButton1"_s || name == u"LibraryButton1"_s)
      continue;
    if (child->parentWidget() != client && child->parentWidget() != w.GroupBox3 &&
        child->parentWidget() != w.TabControl1)
      continue;
    if (name == u"GroupBox3"_s || name == u"TabControl1"_s) continue;  // the new ones lie inside these frames
    designed << QRect(child->mapTo(client, QPoint(0, 0)), child->size());
  }
  QVERIFY(designed.size() > 30);
  for (QWidget* added : std::initializer_list<QWidget*>{c.CommandLabel1, c.CommandLine1, c.CountNote1, c.CountMark1,
                                                        c.RunNote1, c.TryButton1, c.LibraryButton1}) {
    const QRect place(added->mapTo(client, QPoint(0, 0)), added->size());
    QVERIFY2(client->rect().contains(place), qPrintable(added->objectName()));
    for (const QRect& other : designed)
      QVERIFY2(!place.intersects(other), qPrintable(added->objectName()));
  }
  // The grid ends above the note, the note above the group box's bottom.
  QVERIFY(w.TabControl1->geometry().bottom() < c.CountNote1->geometry().top());
  QVERIFY(c.CountNote1->geometry().bottom() < w.GroupBox3->height());
  QVERIFY(w.frameGeometry().width() <= 1366 && w.frameGeometry().height() <= 768);
}

void CommandEntryTest::commandLineEntersManualForms_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("shown");  // the line once entered
  for (const test::ManualFormRow& row : test::manualFormRows())
    QTest::newRow(row.name) << row.ascii << row.text << row.bytes << row.shown.value_or(row.printed);
}

void CommandEntryTest::commandLineEntersManualForms() {
  QFETCH(bool, ascii);
  QFETCH(QString, typed);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, ascii);
  const CommandBytes before = sentData(w);
  const CommandBytes expected = bytesOf(bytes);
  QLineEdit* line = w.commandLine().CommandLine1;
  QCOMPARE(line->accessibleName(), u"K3 指令"_s);

  enter(w, typed);
  // The bytes from cell 0, 00 after them, and the count follows.
  QCOMPARE(sentData(w), padded(expected));
  QCOMPARE(w.Edit1->text(), QString::number(expected.size()));
  QCOMPARE(sentCount(w), int(expected.size()));
  QCOMPARE(line->text(), shown);
  QCOMPARE(cellTexts(w, 0, int(bytes.size()) + 1), cellsShowing(bytes + '\0', ascii));

  // One step, named after the key's command.
  QCOMPARE(w.Undo1->text(), u"復原：K3 指令"_s);
  w.Undo1->trigger();
  QCOMPARE(sentData(w), before);
  QCOMPARE(w.Edit1->text(), u"112"_s);
  // K3 held 112 bytes 41 before.
  QCOMPARE(line->text(), ascii ? QString(112, u'A') : u"41 "_s.repeated(111) + u"41"_s);
  w.Redo1->trigger();
  QCOMPARE(sentData(w), padded(expected));
}

void CommandEntryTest::commandLineRefuses_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::newRow("not an escape") << true << u"PWR \\q"_s << u"第 5 個字元：\\q 不是跳脫字元"_s;
  QTest::newRow("not an escape, hex view") << false << u"\\q"_s << u"第 1 個字元：\\q 不是跳脫字元"_s;
  QTest::newRow("odd digit count") << false << u"02 000"_s
                                   << u"第 4 個字元：000 的十六進位數字是奇數個；一個 byte 要兩個"_s;
  QTest::newRow("not a digit") << false << u"02 00 0G"_s << u"第 8 個字元：G 不是十六進位數字（文字要寫成 \"PWR ON\\r\" 或 text:PWR ON\\r）"_s;
  QTest::newRow("too long") << true << QString(115, u'A') << u"115 個 byte；一個按鍵最多 112 個 byte"_s;
  // One byte is one byte: é and © are refused, never taken as UTF-8 or Latin-1.
  QTest::newRow("é typed, ASCII view") << true << u"café"_s
                                       << u"第 4 個字元：é 不是 ASCII 字元；請把它的 bytes 寫成 \\xHH"_s;
  QTest::newRow("© typed after text:, hex view")
      << false << u"text:© 2024"_s << u"第 6 個字元：© 不是 ASCII 字元；請把它的 bytes 寫成 \\xHH"_s;
  QTest::newRow("é typed among pairs, hex view")
      << false << u"A9 é"_s
      << u"第 4 個字元：é 不是十六進位數字（文字要寫成 \"PWR ON\\r\" 或 text:PWR ON\\r）"_s;
}

void CommandEntryTest::commandLineRefuses() {
  QFETCH(bool, ascii);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, ascii);
  const CommandBytes before = sentData(w);
  const QString undo = w.Undo1->text();
  QLineEdit* line = w.commandLine().CommandLine1;

  enter(w, typed);
  QCOMPARE(line->toolTip(), message);
  QVERIFY2(statusShows(w, message), qPrintable(w.Label17->text()));
  QCOMPARE(w.commandLine().CountNote1->toolTip(), message);
  QCOMPARE(line->text(), typed);  // left to be mended
  QCOMPARE(sentData(w), before);
  QCOMPARE(w.Edit1->text(), u"112"_s);
  QCOMPARE(w.Undo1->text(), undo);

  // Another key is not shown over an entry that cannot be made.
  w.SpeedButtons[0]->click();
  QCOMPARE(w.ShownKey, 2);
  QCOMPARE(line->text(), typed);
  // Escape gives the entry up.
  line->setFocus();
  QTest::keyClick(line, Qt::Key_Escape);
  QCOMPARE(line->text(), ascii ? QString(112, u'A') : u"41 "_s.repeated(111) + u"41"_s);
  QVERIFY(w.commandLine().CountNote1->toolTip() != message);
  w.SpeedButtons[0]->click();
  QCOMPARE(w.ShownKey, 0);
  QCOMPARE(sentData(w, 2), before);
}

void CommandEntryTest::pasteAcrossCells_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<int>("cell");
  QTest::addColumn<bool>("fromMenu");  // the context menu's Paste, else Ctrl+V
  QTest::addColumn<QByteArray>("bytes");  // empty when refused
  QTest::addColumn<QString>("refusal");
  const auto h = [](const char* digits) { return QByteArray::fromHex(digits); };
  QTest::newRow("spaced pairs") << false << u"02 00 00 00 00 02"_s << 0 << false << h("020000000002") << QString();
  QTest::newRow("run together, menu") << false << u"020000000002"_s << 20 << true << h("020000000002") << QString();
  QTest::newRow("0x and commas") << false << u"0x02,0x00,0x00"_s << 5 << false << h("020000") << QString();
  QTest::newRow("dollar") << false << u"$02 $00"_s << 0 << true << h("0200") << QString();
  QTest::newRow("h suffix") << false << u"02h 00h"_s << 0 << false << h("0200") << QString();
  QTest::newRow("Epson, with the manual's line break") << true << u"PWR ON\\r\n"_s << 0 << false
                                                       << QByteArray("PWR ON\r") << QString();
  QTest::newRow("single bytes, ASCII view") << true << u"\\xA9\\x17"_s << 3 << true << h("A917") << QString();
  QTest::newRow("7 bytes into the last 7 cells") << false << u"01 02 03 04 05 06 07"_s << 105 << false
                                                 << h("01020304050607") << QString();
  QTest::newRow("113 bytes into cell 0") << false << QString(u"41 "_s.repeated(113)) << 0 << false << QByteArray()
                                         << u"113 個 byte；一個按鍵最多 112 個 byte"_s;
  QTest::newRow("10 bytes into cell 105") << false << u"01 02 03 04 05 06 07 08 09 0A"_s << 105 << true << QByteArray()
                                          << u"要貼上 10 個 byte；從第 105 格起只放得下 7 個 byte"_s;
  QTest::newRow("not an escape") << false << u"\\q"_s << 0 << false << QByteArray()
                                 << u"第 1 個字元：\\q 不是跳脫字元"_s;
  QTest::newRow("odd digit count") << false << u"02 0"_s << 0 << false << QByteArray()
                                   << u"第 4 個字元：0 的十六進位數字是奇數個；一個 byte 要兩個"_s;
  // As copied from a manual set in a word processor: refused, not UTF-8.
  QTest::newRow("© pasted, ASCII view") << true << u"© 2024"_s << 0 << false << QByteArray()
                                        << u"第 1 個字元：© 不是 ASCII 字元；請把它的 bytes 寫成 \\xHH"_s;
  QTest::newRow("é pasted after text:, hex view") << false << u"text:café"_s << 0 << true << QByteArray()
                                                  << u"第 9 個字元：é 不是 ASCII 字元；請把它的 bytes 寫成 \\xHH"_s;
}

void CommandEntryTest::pasteAcrossCells() {
  QFETCH(bool, ascii);
  QFETCH(QString, clipboard);
  QFETCH(int, cell);
  QFETCH(bool, fromMenu);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, refusal);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, ascii);
  const CommandBytes before = sentData(w);
  const QString undo = w.Undo1->text();
  QGuiApplication::clipboard()->setText(clipboard);

  QLineEdit* target = w.CellEdits[std::size_t(cell)];
  target->setFocus();
  if (fromMenu) {
    const auto menu = w.commandLine().cells()->contextMenu(cell);
    QAction* paste = menu->findChild<QAction*>(u"edit-paste"_s);
    QVERIFY(paste && paste->isEnabled());
    paste->trigger();
  } else {
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
  }

  // The count is the user's: a paste changes cells only.
  QCOMPARE(w.Edit1->text(), u"112"_s);
  if (!refusal.isEmpty()) {
    QVERIFY2(statusShows(w, refusal), qPrintable(w.Label17->text()));
    QCOMPARE(w.commandLine().CountNote1->toolTip(), refusal);
    QCOMPARE(sentData(w), before);
    QCOMPARE(w.Undo1->text(), undo);
    return;
  }
  CommandBytes expected = before;
  std::ranges::copy(bytes, expected.begin() + cell);
  QCOMPARE(sentData(w), expected);
  QCOMPARE(cellTexts(w, cell, int(bytes.size())), cellsShowing(bytes, ascii));
  QCOMPARE(w.Undo1->text(), u"復原：K3 貼上"_s);
  w.Undo1->trigger();
  QCOMPARE(sentData(w), before);
}

void CommandEntryTest::typingMovesOn() {
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, false);
  CellNavigation& cells = *w.commandLine().cells();

  cells.moveTo(0);
  type(u"50575220"_s);
  QCOMPARE(cellTexts(w, 0, 4), (QStringList{u"50"_s, u"57"_s, u"52"_s, u"20"_s}));
  QCOMPARE(focusedName(), u"E4"_s);
  QVERIFY(w.CellEdits[4]->hasSelectedText());
  // Overwriting where the cursor stands, and on past a full cell.
  w.CellEdits[10]->setFocus();
  w.CellEdits[10]->setCursorPosition(0);
  type(u"ab"_s);
  QCOMPARE(w.CellEdits[10]->text(), u"ab"_s);
  QCOMPARE(focusedName(), u"E11"_s);
  w.CellEdits[20]->setFocus();
  w.CellEdits[20]->setCursorPosition(2);
  type(u"7"_s);
  QCOMPARE(w.CellEdits[20]->text(), u"41"_s);
  QCOMPARE(focusedName(), u"E21"_s);
  QCOMPARE(w.CellEdits[21]->text(), u"7"_s);

  // Backspace empties the cell, then goes back one.
  cells.moveTo(4);
  QTest::keyClick(w.CellEdits[4], Qt::Key_Backspace);
  QCOMPARE(w.CellEdits[4]->text(), QString());
  QTest::keyClick(w.CellEdits[4], Qt::Key_Backspace);
  QCOMPARE(focusedName(), u"E3"_s);
  QVERIFY(w.CellEdits[3]->hasSelectedText());

  // The arrows through the 16 × 7 cells, Home and End along a row.
  const struct {
    Qt::Key key;
    const char16_t* to;
  } moves[] = {{Qt::Key_Down, u"E19"}, {Qt::Key_Up, u"E3"},   {Qt::Key_Right, u"E4"}, {Qt::Key_Left, u"E3"},
               {Qt::Key_End, u"E15"},  {Qt::Key_Home, u"E0"}, {Qt::Key_Up, u"E0"}};
  for (const auto& move : moves) {
    QTest::keyClick(QApplication::focusWidget(), move.key);
    QCOMPARE(focusedName(), QString::fromUtf16(move.to));
  }
  cells.moveTo(100);
  QTest::keyClick(w.CellEdits[100], Qt::Key_Home);
  QCOMPARE(focusedName(), u"E96"_s);
  QTest::keyClick(w.CellEdits[96], Qt::Key_End);
  QCOMPARE(focusedName(), u"E111"_s);
  QTest::keyClick(w.CellEdits[111], Qt::Key_Down);
  QCOMPARE(focusedName(), u"E111"_s);

  // The ASCII view moves on after each character; the count is left alone.
  w.CheckBox1->click();
  cells.moveTo(0);
  type(u"PWR ON"_s);
  QCOMPARE(cellTexts(w, 0, 6), (QStringList{u"P"_s, u"W"_s, u"R"_s, u" "_s, u"O"_s, u"N"_s}));
  QCOMPARE(focusedName(), u"E6"_s);
  QCOMPARE(w.Edit1->text(), u"112"_s);
  w.Undo1->trigger();  // each cell typed is a step of its own, as before
  QCOMPARE(w.CellEdits[5]->text(), u"A"_s);
  QCOMPARE(w.CellEdits[4]->text(), u"O"_s);
  // é and © have no byte of their own: the cells' bytes stay as they were,
  // never E9 or C3 A9.
  cells.moveTo(40);
  type(u"é©"_s);
  QCOMPARE(cellTexts(w, 40, 2), (QStringList{u"é"_s, u"©"_s}));
  const CommandBytes data = sentData(w);
  QCOMPARE(CommandBytes(data.begin() + 39, data.begin() + 43), hex(u"41 41 41 41"_s));
}

struct Keystroke {
  Qt::Key key;
  QString text;
  Qt::KeyboardModifiers modifiers;
};
Q_DECLARE_METATYPE(QList<Keystroke>)

// As a real keyboard sends them: capitals come with Shift, or with Caps Lock
// (no modifier), and the keypad's digits with the keypad's modifier.
void CommandEntryTest::typingWithModifiersMovesOn_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QList<Keystroke>>("keys");
  QTest::addColumn<QStringList>("cells");  // E0 on
  QTest::addColumn<QString>("focused");
  auto shifted = [](const QString& letters, Qt::KeyboardModifiers modifiers) {
    QList<Keystroke> keys;
    for (const QChar c : letters) keys << Keystroke{Qt::Key(c.toUpper().unicode()), QString(c), modifiers};
    return keys;
  };
  QTest::newRow("hex with Shift") << false << shifted(u"ABCD"_s, Qt::ShiftModifier)
                                  << QStringList{u"AB"_s, u"CD"_s} << u"E2"_s;
  QTest::newRow("hex with Caps Lock") << false << shifted(u"ABCD"_s, Qt::NoModifier)
                                      << QStringList{u"AB"_s, u"CD"_s} << u"E2"_s;
  QTest::newRow("keypad digits") << false << shifted(u"0D0A"_s, Qt::KeypadModifier)
                                 << QStringList{u"0D"_s, u"0A"_s} << u"E2"_s;
  QTest::newRow("ASCII with Shift") << true << shifted(u"PWR"_s, Qt::ShiftModifier)
                                    << QStringList{u"P"_s, u"W"_s, u"R"_s} << u"E3"_s;
  QTest::newRow("ASCII, a sign with Shift") << true << shifted(u"?"_s, Qt::ShiftModifier) << QStringList{u"?"_s}
                                            << u"E1"_s;
  // Shift with an arrow selects within the cell, as the line edit does.
  QTest::newRow("Shift and an arrow stay in the cell")
      << false << QList<Keystroke>{{Qt::Key_Right, QString(), Qt::ShiftModifier}} << QStringList{u"41"_s} << u"E0"_s;
  // Ctrl+A is the line edit's own, not an A typed.
  QTest::newRow("Ctrl and a letter type nothing")
      << false << QList<Keystroke>{{Qt::Key_A, u"\x01"_s, Qt::ControlModifier}} << QStringList{u"41"_s} << u"E0"_s;
}

void CommandEntryTest::typingWithModifiersMovesOn() {
  QFETCH(bool, ascii);
  QFETCH(QList<Keystroke>, keys);
  QFETCH(QStringList, cells);
  QFETCH(QString, focused);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, ascii);
  w.commandLine().cells()->moveTo(0);
  for (const Keystroke& k : keys)
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.key, k.text, k.modifiers);
  QCOMPARE(cellTexts(w, 0, int(cells.size())), cells);
  QCOMPARE(focusedName(), focused);
}

void CommandEntryTest::cellTooltipsNameTheByte() {
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, true);
  enter(w, u"PWR ON\\r\\xA9"_s);
  const CellNavigation& cells = *w.commandLine().cells();
  QCOMPARE(cells.tipFor(6), u"第 6 格：0D（13）CR"_s);
  QCOMPARE(cells.tipFor(0), u"第 0 格：50（80）'P'"_s);
  QCOMPARE(cells.tipFor(7), u"第 7 格：A9（169）0xA9"_s);  // the cell shows no character for it
  QCOMPARE(cells.tipFor(8), u"第 8 格：00（0）NUL"_s);
  // The tip follows typing not yet stored.
  w.CheckBox1->click();
  w.CellEdits[8]->setText(u"1B"_s);
  QCOMPARE(cells.tipFor(8), u"第 8 格：1B（27）ESC"_s);
}

void CommandEntryTest::countNote_data() {
  QTest::addColumn<bool>("ascii");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("count");  // typed after the command; empty: as the command line set it
  QTest::addColumn<QString>("note");
  QTest::addColumn<bool>("marked");  // the mark beside the count
  const QString epson = u"text:PWR ON\\r"_s;
  QTest::newRow("one short") << false << epson << u"6"_s << u"K3 只送出 7 個 byte 中的 6 個 byte：最後一個 0D 被截掉"_s
                             << true;
  QTest::newRow("three short") << false << epson << u"4"_s
                               << u"K3 只送出 7 個 byte 中的 4 個 byte：最後 3 個 4F 4E 0D 被截掉"_s << true;
  QTest::newRow("two long") << false << epson << u"9"_s << u"K3 送出 9 個 byte；第 8–9 個 byte 是 00"_s << true;
  QTest::newRow("one long") << false << epson << u"8"_s << u"K3 送出 8 個 byte；第 8 個 byte 是 00"_s << true;
  QTest::newRow("count set by the line") << false << epson << QString() << QString() << false;
  QTest::newRow("count zero") << false << epson << u"0"_s << u"K3 的 7 個 byte 都不送出：傳送字數是 0"_s
                              << true;
  QTest::newRow("ASCII, no line end") << true << u"PWR ON"_s << QString()
                                      << u"K3 不是以 \\r 或 \\n 結尾，大部分的設備要等到它們才動作"_s << false;
  QTest::newRow("ASCII, CR at the end") << true << u"PWR ON\\r"_s << QString() << QString() << false;
}

void CommandEntryTest::countNote() {
  QFETCH(bool, ascii);
  QFETCH(QString, command);
  QFETCH(QString, count);
  QFETCH(QString, note);
  QFETCH(bool, marked);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, ascii);
  enter(w, command);
  // Typed after enter(), because entering a command sets the count itself and would overwrite this
  // one.
  if (!count.isEmpty()) {
    w.Edit1->setFocus();
    w.Edit1->selectAll();
    QTest::keyClicks(w.Edit1, count);
  }
  const CommandLine& c = w.commandLine();
  // The tooltip holds the note in full, so it is compared exactly and the visible text only as far
  // as it fits.
  QCOMPARE(c.CountNote1->toolTip(), note);
  // Shown whole, or cut short where the space under the grid ends.
  const QString shown = c.CountNote1->text();
  QVERIFY2(shown == note || (shown.endsWith(u'…') && note.startsWith(shown.chopped(1))), qPrintable(shown));
  QCOMPARE(c.CountMark1->isVisible(), marked);
  if (marked) QCOMPARE(c.CountMark1->toolTip(), note);
  // Typing past the command in a cell moves the note on at once.
  if (!ascii && count == u"6"_s) {
    // With cell 6 set to 00 the command ends at the N, six bytes, which is what the count says, so
    // the note goes although the count was not touched.
    w.CellEdits[6]->setText(u"00"_s);
    QCOMPARE(c.CountNote1->toolTip(), QString());
  }
}

void CommandEntryTest::appendChecksum_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("kind");  // the list's item: sum, XOR, OR, negated sum
  QTest::addColumn<int>("from");  // 0: the range as offered
  QTest::addColumn<int>("to");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("said");
  const QStringList listed{u"sum"_s, u"xor"_s, u"or"_s, u"negsum"_s};
  for (const test::ChecksumRow& row : test::checksumRows())
    QTest::newRow(row.name) << row.command << int(listed.indexOf(row.kind)) << row.from << row.to << row.result
                            << row.saidShown;
}

void CommandEntryTest::appendChecksum() {
  QFETCH(QString, command);
  QFETCH(int, kind);
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(QString, result);
  QFETCH(QString, said);
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, false);
  enter(w, command);
  const CommandBytes before = sentData(w);

  QString shown;
  fx.prompter.onModal = [&](QDialog& d) {
    auto& dialog = dynamic_cast<ChecksumDialog&>(d);
    // As the user picks: the list by keyboard, the range typed.
    while (dialog.kindList->currentIndex() < kind) QTest::keyClick(dialog.kindList, Qt::Key_Down);
    if (from) {
      dialog.fromBox->setValue(from);
      dialog.toBox->setValue(to);
    }
    shown = dialog.preview->text();
    dialog.buttons->button(QDialogButtonBox::Ok)->click();
  };
  w.AppendChecksum1->trigger();
  // What is written was shown first.
  QCOMPARE(shown, result + u'\n' + said);
  QCOMPARE(sentData(w), padded(hex(result)));
  QCOMPARE(w.Edit1->text(), QString::number(hex(result).size()));
  QVERIFY2(statusShows(w, said), qPrintable(w.Label17->text()));
  QCOMPARE(w.Undo1->text(), u"復原：K3 檢查碼"_s);
  w.Undo1->trigger();
  QCOMPARE(sentData(w), before);
}

void CommandEntryTest::checksumCancelledChangesNothing() {
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, false);
  enter(w, u"02 00 00 00 00"_s);
  const CommandBytes before = sentData(w);
  bool okEnabled = true;
  fx.prompter.onModal = [&](QDialog& d) {
    auto& dialog = dynamic_cast<ChecksumDialog&>(d);
    dialog.fromBox->setValue(4);
    dialog.toBox->setValue(2);  // backwards: nothing to write
    okEnabled = dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled();
    dialog.reject();
  };
  w.AppendChecksum1->trigger();
  QVERIFY(!okEnabled);
  QCOMPARE(sentData(w), before);
  QCOMPARE(w.Undo1->text(), u"復原：K3 指令"_s);
}

void CommandEntryTest::copyCommandInTheShownForm() {
  test::WindowFixture fx;
  TForm1& w = openOnK3(fx, true);
  enter(w, u"PWR ON\\r"_s);
  w.CopyCommand1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), u"PWR ON\\r"_s);
  // Back to the hexadecimal view. The copied text follows the view although the bytes are
  // unchanged.
  w.CheckBox1->click();
  w.CopyCommand1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), u"50 57 52 20 4F 4E 0D"_s);
  // Pasted back on another key, it is the same command.
  w.SpeedButtons[4]->click();
  QTest::keyClick(w.CellEdits[0], Qt::Key_V, Qt::ControlModifier);
  // openOnK3() fills only K3 with 41, so on K5 the cells behind the pasted seven are still 00 and
  // the padded command matches.
  QCOMPARE(sentData(w, 4), padded(hex(u"50 57 52 20 4F 4E 0D"_s)));
}

void CommandEntryTest::programmingNamesKeysWithDisagreeingCounts() {
  test::WindowFixture fx;
  sim::DeviceModel device;
  test::answerAs(fx.port, device);
  TForm1& w = openOnK3(fx, false);
  enter(w, u"text:PWR ON\\r"_s);
  w.Edit1->setText(u"6"_s);
  w.SpeedButtons[4]->click();
  enter(w, u"01 02"_s);
  w.Edit1->setText(u"4"_s);
  w.SpeedButtons[0]->click();
  enter(w, u"01 02"_s);

  fx.prompter.answers.clear();
  w.Button3->click();
  QVERIFY(w.runPanel().active());
  const QLabel* note = w.commandLine().RunNote1;
  QVERIFY2(note->text().endsWith(u"K3, K5"_s), qPrintable(note->text()));
  QCOMPARE(note->toolTip(),
           u"K3 只送出 7 個 byte 中的 6 個 byte：最後一個 0D 被截掉\nK5 送出 4 個 byte；第 3–4 個 byte 是 00"_s);
  QCOMPARE(fx.prompter.questions, QStringList());  // no question: the run goes on
  w.runPanel().stop();
}

// Makes a QApplication, which the window and its widgets need, so this test takes a display or a
// platform plugin that stands in for one.
QTEST_MAIN(CommandEntryTest)
#include "tst_command_entry.moc"
