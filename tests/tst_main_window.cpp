// The main window: its controls and start-up state, the two layout rules, key
// editing and the translation of the settings.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/tab_control.h"
#include "app/window_placement.h"
#include "image/key_cells.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

bool shown(const QWidget* w) { return !w->isHidden(); }

QStringList items(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

// The user picks an item with the keyboard, as with the mouse: the list's
// change handler runs.
void pick(QComboBox* list, int index) {
  while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > index) QTest::keyClick(list, Qt::Key_Up);
}

void fillImage(TForm1& w, std::uint8_t value) {
  w.flashImage.bytes().fill(value);
  w.refreshFromImage();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsHaveDesignedPlaces_data();
  void controlsHaveDesignedPlaces();
  void startUpState();
  void listsAndMenu();
  void cellGrid_data();
  void cellGrid();
  void keyboardTabOrder();

  void outputTypeRule();
  void twelveKeyRule();
  void relayTriggerBoxAppliesTwelveKeyRule();
  void speedButtonsUpStopDownDoNothing();

  void keySwitchStoresAndShows();
  void keyButtonOfShownKeyStoresAndRendersAgain();
  void keySwitchWithBadCount();
  void asciiModeRendersFromImage();
  void displaySwitchKeepsUnsavedEdits_data();
  void displaySwitchKeepsUnsavedEdits();
  void countOutsideByteRange_data();
  void countOutsideByteRange();
  void unknownCodesSurviveKeyVisits();
  void portListLockedDuringRuns_data();
  void portListLockedDuringRuns();
  void collectWritesShownKeyOnly();
  void collectReadsHiddenControls();

  void applyAllOnes();
  void applyAllZero();
  void applyShowsNoRateOnUnknownCodes();
  void savedAndAppliedSettingsRoundTrip();

  void windowPlacement_data();
  void windowPlacement();
  void windowOpensOnScreen();
};

void MainWindowTest::controlsHaveDesignedPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  const struct {
    const char16_t* name;
    const char16_t* parent;
    QRect geometry;
  } rows[] = {
      {u"Panel2", u"client", {53, 10, 76, 42}},        {u"BitBtn1", u"Panel2", {10, 8, 28, 28}},
      {u"BitBtn2", u"Panel2", {38, 8, 28, 28}},        {u"Panel3", u"client", {200, 10, 300, 42}},
      {u"Label1", u"Panel3", {8, 14, 49, 13}},         {u"ComboBox1", u"Panel3", {64, 12, 73, 19}},
      {u"Label18", u"Panel3", {142, 14, 142, 16}},     {u"Panel1", u"client", {10, 88, 178, 137}},
      {u"Button3", u"Panel1", {18, 20, 142, 32}},      {u"Button1", u"Panel1", {18, 52, 142, 32}},
      {u"GroupBox1", u"client", {10, 236, 178, 181}},  {u"Label17", u"client", {41, 416, 145, 17}},
      {u"Label20", u"client", {12, 442, 33, 16}},      {u"ProgressBar1", u"client", {48, 440, 142, 17}},
      {u"Label19", u"client", {200, 442, 25, 17}},     {u"Label21", u"client", {232, 442, 49, 17}},
      {u"SpeedButton1", u"GroupBox1", {8, 16, 32, 32}}, {u"SpeedButton8", u"GroupBox1", {88, 56, 33, 32}},
      {u"SpeedButton9", u"GroupBox1", {88, 96, 32, 32}}, {u"SpeedButtonD", u"GroupBox1", {91, 96, 32, 32}},
      {u"CheckBox3", u"GroupBox1", {16, 136, 121, 17}}, {u"CheckBox2", u"GroupBox1", {16, 152, 121, 17}},
      {u"GroupBox3", u"client", {200, 80, 473, 345}},  {u"ComboBox2", u"GroupBox3", {16, 30, 65, 19}},
      {u"ComboBox3", u"GroupBox3", {88, 30, 65, 19}},  {u"ComboBox4", u"GroupBox3", {168, 30, 57, 19}},
      {u"ComboBox5", u"GroupBox3", {232, 30, 41, 19}}, {u"ComboBox6", u"GroupBox3", {280, 30, 41, 19}},
      {u"CheckBox1", u"GroupBox3", {328, 32, 137, 17}}, {u"TabControl1", u"GroupBox3", {32, 63, 433, 265}},
      {u"Label15", u"TabControl1", {16, 39, 9, 17}},   {u"Label14", u"TabControl1", {25, 39, 11, 17}},
      {u"Label16", u"TabControl1", {40, 37, 73, 17}},  {u"Edit1", u"GroupBox3", {152, 98, 33, 21}},
      {u"Label22", u"TabControl1", {176, 40, 65, 13}}, {u"ComboBox7", u"TabControl1", {248, 35, 81, 19}},
      {u"Label7", u"GroupBox3", {16, 144, 17, 17}},    {u"Label13", u"GroupBox3", {16, 302, 17, 17}},
  };
  for (const auto& row : rows)
    QTest::newRow(qPrintable(QString::fromUtf16(row.name))) << QString::fromUtf16(row.name)
                                                            << QString::fromUtf16(row.parent) << row.geometry;
}

void MainWindowTest::controlsHaveDesignedPlaces() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  auto* control = w.findChild<QWidget*>(name);
  QVERIFY2(control, qPrintable(name));
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(control->geometry(), geometry);
}

void MainWindowTest::startUpState() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  QCOMPARE(w.windowTitle(), u"Tavrel ZELBRIX[*]"_s);
  QCOMPARE(w.ComboBox2->currentText(), u"RS232"_s);
  QCOMPARE(w.ComboBox3->currentText(), u"2400"_s);
  QCOMPARE(w.ComboBox4->currentText(), u"NON"_s);
  QCOMPARE(w.ComboBox5->currentText(), u"8"_s);
  QCOMPARE(w.ComboBox6->currentText(), u"1"_s);
  QCOMPARE(w.ComboBox7->currentText(), u"Non"_s);
  for (QWidget* uart : std::initializer_list<QWidget*>{w.ComboBox3, w.ComboBox4, w.ComboBox5, w.ComboBox6, w.CheckBox1,
                                                       w.Label3, w.Label4, w.Label5, w.Label6, w.Edit1, w.Label16})
    QVERIFY(shown(uart));
  QCOMPARE(w.TabControl1->TabIndex(), 0);
  QCOMPARE(w.Label14->text(), u"1"_s);
  QCOMPARE(w.Edit1->text(), u"0"_s);
  QVERIFY(!w.CheckBox1->isChecked() && !w.CheckBox2->isChecked() && !w.CheckBox3->isChecked());
  for (int i = 6; i < 9; ++i) QVERIFY(!shown(w.SpeedButtons[std::size_t(i)]));
  for (int i = 0; i < 6; ++i) QVERIFY(shown(w.SpeedButtons[std::size_t(i)]));
  for (QToolButton* b : {w.SpeedButtonU, w.SpeedButtonS, w.SpeedButtonD}) QCOMPARE(b->x(), 91);
  QVERIFY(!w.Save1->isEnabled());
  QCOMPARE(w.Label17->text(), u"   "_s);
  QCOMPARE(w.ProgressBar1->value(), 0);
  QCOMPARE(w.ProgressBar1->maximum(), 128);
  QCOMPARE(w.Label19->text(), u"0"_s);
  QCOMPARE(w.Label18->text(), u"COM Port 準備燒錄"_s);
  QCOMPARE(w.ShownKey, 0);

  FlashImage expected;
  expected[5] = 0x04;
  QCOMPARE(w.flashImage, expected);

  const std::pair<const char16_t*, int> timers[] = {{u"Timer1", 200}, {u"Timer2", 50}, {u"Timer3", 50}};
  for (const auto& [name, interval] : timers) {
    auto* timer = w.findChild<QTimer*>(QString::fromUtf16(name));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), interval);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer->isActive());
  }
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void MainWindowTest::listsAndMenu() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  QCOMPARE(items(w.ComboBox2), (QStringList{u"RS232"_s, u"IR"_s}));
  QCOMPARE(items(w.ComboBox3),
           (QStringList{u"2400"_s, u"4800"_s, u"9600"_s, u"19200"_s, u"38400"_s, u"57600"_s, u"115200"_s}));
  QCOMPARE(items(w.ComboBox4), (QStringList{u"NON"_s, u"EVEN"_s, u"ODD"_s}));
  QCOMPARE(items(w.ComboBox5), (QStringList{u"8"_s, u"7"_s}));
  QCOMPARE(items(w.ComboBox6), (QStringList{u"1"_s, u"2"_s}));
  QCOMPARE(items(w.ComboBox7),
           (QStringList{u"Non"_s, u"Up Relay"_s, u"Down Relay"_s, u"Open Relay"_s, u"Close Relay"_s}));
  QCOMPARE(w.ComboBox1->count(), 18);
  QCOMPARE(w.ComboBox1->itemText(8), u"COM9"_s);
  QCOMPARE(w.ComboBox1->itemText(17), u"COM18"_s);

  QCOMPARE(w.menuBar()->objectName(), u"MainMenu1"_s);
  // The designed items keep their captions and order; the new ones stand
  // around them, in Chinese, and the Edit menu comes after File.
  auto captions = [](const QWidget* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? u"-"_s : a->text());
    return texts;
  };
  QCOMPARE(captions(w.File1), (QStringList{u"&Open"_s, u"最近的檔案(&F)"_s, u"&Save"_s, u"S&ave as..."_s, u"-"_s,
                                           u"與檔案比對(&C)…"_s, u"-"_s, u"列印設定表(&H)…"_s,
                                           u"匯出設定表為 PDF(&E)…"_s, u"-"_s, u"E&xit"_s}));
  QCOMPARE(captions(w.menuBar()), (QStringList{u"&File"_s, u"編輯(&E)"_s, u"檢視(&V)"_s, u"Programmer"_s}));
  QCOMPARE(captions(w.View1), QStringList{u"語言(&L)"_s});
  QCOMPARE(captions(w.Language1), (QStringList{u"繁體中文"_s, u"English"_s}));
  QVERIFY(w.LanguageChinese1->isChecked());
  QCOMPARE(captions(w.EditMenu1), (QStringList{u"復原"_s, u"重做"_s, u"-"_s, u"清除標示(&M)"_s, u"-"_s,
                                               u"複製指令"_s, u"附加檢查碼…"_s, u"-"_s, u"從指令庫插入…"_s,
                                               u"加入指令庫…"_s}));
  QCOMPARE(captions(w.Programmer1),
           (QStringList{u"&Programming Flash"_s, u"&Read From Flash"_s, u"與 Flash 比對(&C)"_s, u"-"_s,
                        u"生產燒錄站(&S)…"_s, u"在設備上試送按鍵指令(&T)…"_s}));
  for (QAction* a : {w.Open1, w.Save1, w.Saveas1, w.Exit1, w.Programming1, w.Read1})
    QVERIFY(a->shortcut().isEmpty());
  QVERIFY(w.findChild<QAction*>(u"N1"_s)->isSeparator());
  QCOMPARE(w.Button3->text(), u"開'始燒錄"_s);
  QCOMPARE(w.Button1->text(), u"讀取 Flash 內容"_s);
  QCOMPARE(w.GroupBox3->title(), u"UART Setting"_s);
  QCOMPARE(w.CheckBox1->text(), u"以 ASCII 方式下達"_s);
  QCOMPARE(w.CheckBox2->text(), u"Relay 觸發式"_s);
  QCOMPARE(w.Label16->text(), u"傳送字數 :"_s);
  QCOMPARE(w.Label22->text(), u"連結Relay "_s);
}

void MainWindowTest::cellGrid_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QPoint>("place");
  QTest::newRow("E0") << 0 << QPoint(5, 76);
  QTest::newRow("E15") << 15 << QPoint(395, 76);
  QTest::newRow("E16") << 16 << QPoint(5, 102);
  QTest::newRow("E111") << 111 << QPoint(395, 232);
}

void MainWindowTest::cellGrid() {
  QFETCH(int, index);
  QFETCH(QPoint, place);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  auto* cell = w.TabControl1->findChild<QLineEdit*>(u"E"_s + QString::number(index));
  QVERIFY(cell);
  QCOMPARE(cell, w.CellEdits[std::size_t(index)]);
  QCOMPARE(cell->geometry(), QRect(place, QSize(22, 24)));
  QCOMPARE(cell->text(), u"00"_s);
  QCOMPARE(cell->maxLength(), 32767);  // no limit of its own
}

void MainWindowTest::keyboardTabOrder() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));

  QStringList designed{u"CheckBox3"_s, u"CheckBox2"_s, u"ComboBox2"_s, u"ComboBox3"_s, u"ComboBox4"_s,
                       u"ComboBox5"_s, u"ComboBox6"_s, u"TabControl1"_s, u"ComboBox7"_s};
  for (int i = 0; i < kKeyDataLength; ++i) designed << u"E"_s + QString::number(i);
  designed << u"Edit1"_s << u"CheckBox1"_s << u"Button3"_s << u"Button1"_s << u"BitBtn1"_s << u"BitBtn2"_s
           << u"ComboBox1"_s;
  // The command line and its library and try buttons come after the
  // designed controls, before the round begins again.
  designed << u"CommandLine1"_s << u"LibraryButton1"_s << u"TryButton1"_s;
  // The tab row takes the focus for the tab control.
  auto focused = [&w] {
    QWidget* f = QApplication::focusWidget();
    if (f == w.TabControl1->tabBar()) return u"TabControl1"_s;
    return f ? f->objectName() : u"(none)"_s;
  };
  auto walk = [&](Qt::KeyboardModifiers modifiers) {
    QStringList seen;
    for (int step = 0; step < 2 * designed.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      seen << focused();
    }
    return seen;
  };

  w.CheckBox3->setFocus();
  QCOMPARE(focused(), u"CheckBox3"_s);
  QStringList forward = designed.mid(1) + designed + designed.first(1);
  QCOMPARE(walk(Qt::NoModifier), forward);

  QStringList backward = forward;
  std::reverse(backward.begin(), backward.end());
  backward = backward.mid(1) << designed.first();
  QCOMPARE(walk(Qt::ShiftModifier), backward);
  QCOMPARE(w.SpeedButtons[0]->focusPolicy(), Qt::NoFocus);
}

void MainWindowTest::outputTypeRule() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  const std::initializer_list<QWidget*> uart{w.ComboBox3, w.ComboBox4, w.ComboBox5, w.ComboBox6, w.CheckBox1,
                                             w.Label3,    w.Label4,    w.Label5,    w.Label6};
  // Selecting from code runs no change handler.
  w.ComboBox2->setCurrentIndex(1);
  for (QWidget* c : uart) QVERIFY(shown(c));
  w.ComboBox2->setCurrentIndex(0);

  pick(w.ComboBox2, 1);
  for (QWidget* c : uart) QVERIFY2(!shown(c), qPrintable(c->objectName()));
  for (QWidget* c : std::initializer_list<QWidget*>{w.Label2, w.ComboBox2, w.TabControl1, w.Edit1, w.CellEdits[0]})
    QVERIFY(shown(c));
  pick(w.ComboBox2, 0);
  for (QWidget* c : uart) QVERIFY(shown(c));
}

void MainWindowTest::twelveKeyRule() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.at(0, kModeFlagsOffset) |= 0xC0;
  const FlashImage before = w.flashImage;
  w.CheckBox3->click();
  for (int i = 6; i < 9; ++i) QVERIFY(shown(w.SpeedButtons[std::size_t(i)]));
  for (QToolButton* b : {w.SpeedButtonU, w.SpeedButtonS, w.SpeedButtonD}) QCOMPARE(b->x(), 136);
  QCOMPARE(w.flashImage.at(0, kModeFlagsOffset), std::uint8_t(0xC0));
  w.CheckBox3->click();
  for (int i = 6; i < 9; ++i) QVERIFY(!shown(w.SpeedButtons[std::size_t(i)]));
  for (QToolButton* b : {w.SpeedButtonU, w.SpeedButtonS, w.SpeedButtonD}) QCOMPARE(b->x(), 91);
  QCOMPARE(w.flashImage, before);
  // The tabs stay whatever the option.
  QCOMPARE(w.TabControl1->tabBar()->count(), 9);
  QVERIFY(w.TabControl1->tabBar()->isTabEnabled(8));
}

void MainWindowTest::relayTriggerBoxAppliesTwelveKeyRule() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.setFlag(FlagNineKeys, false);  // disagrees with the unchecked 12-key box
  w.CheckBox2->click();
  QVERIFY(w.flashImage.flag(FlagNineKeys));
  QVERIFY(!shown(w.SpeedButtons[6]));
  QCOMPARE(w.SpeedButtonU->x(), 91);
  QVERIFY(!w.flashImage.flag(FlagRelayTrigger));  // only collecting writes this one
}

void MainWindowTest::speedButtonsUpStopDownDoNothing() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.CellEdits[0]->setText(u"AA"_s);
  const FlashImage before = w.flashImage;
  for (QToolButton* b : {w.SpeedButtonU, w.SpeedButtonS, w.SpeedButtonD}) b->click();
  QCOMPARE(w.flashImage, before);
  QCOMPARE(w.CellEdits[0]->text(), u"AA"_s);
  QVERIFY(fx.prompter.errors.isEmpty());
}

void MainWindowTest::keySwitchStoresAndShows() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.at(1, kKeyDataOffset) = 0x3C;
  w.flashImage.at(1, kSendCountOffset) = 200;
  w.flashImage.at(1, kRelayLinkOffset) = 4;
  w.CellEdits[0]->setText(u"a5"_s);
  w.Edit1->setText(u"12"_s);
  pick(w.ComboBox7, 2);
  w.TabControl1->tabBar()->setCurrentIndex(1);  // the user picks tab K2
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset), std::uint8_t(0xA5));
  QCOMPARE(w.flashImage.at(0, kSendCountOffset), std::uint8_t(12));
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(2));
  QCOMPARE(w.ShownKey, 1);
  QCOMPARE(w.Label14->text(), u"2"_s);
  QCOMPARE(w.CellEdits[0]->text(), u"3C"_s);
  QCOMPARE(w.Edit1->text(), u"200"_s);
  QCOMPARE(w.ComboBox7->currentText(), u"Close Relay"_s);
  // Selecting a tab from code alone switches nothing.
  w.TabControl1->setTabIndex(5);
  QCOMPARE(w.ShownKey, 1);
  // The key buttons select the tab and switch.
  w.SpeedButtons[8]->click();
  QCOMPARE(w.TabControl1->TabIndex(), 8);
  QCOMPARE(w.ShownKey, 8);
  QCOMPARE(w.Label14->text(), u"9"_s);
  for (int block = 1; block < kKeyCount; ++block)
    for (int offset : kSharedOffsets) QCOMPARE(w.flashImage.at(block, offset), w.flashImage.at(0, offset));
}

void MainWindowTest::keyButtonOfShownKeyStoresAndRendersAgain() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.SpeedButtons[2]->click();
  w.CellEdits[5]->setText(u"5a"_s);
  w.Edit1->setText(u"007"_s);
  w.SpeedButtons[2]->click();
  QCOMPARE(w.CellEdits[5]->text(), u"5A"_s);
  QCOMPARE(w.Edit1->text(), u"7"_s);
  QCOMPARE(w.flashImage.at(2, kKeyDataOffset + 5), std::uint8_t(0x5A));
  QCOMPARE(w.flashImage.at(2, kSendCountOffset), std::uint8_t(7));
}

void MainWindowTest::keySwitchWithBadCount() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.at(1, kKeyDataOffset) = 0x77;
  w.CellEdits[0]->setText(u"11"_s);
  w.Edit1->setText(u"abc"_s);
  pick(w.ComboBox7, 3);
  w.TabControl1->tabBar()->setCurrentIndex(1);
  QCOMPARE(fx.prompter.errors, QStringList{u"'abc' is not a valid integer value."_s});
  QCOMPARE(w.TabControl1->TabIndex(), 0);  // the tab row stays with the key shown
  QCOMPARE(w.ShownKey, 0);
  QCOMPARE(w.Label14->text(), u"1"_s);
  QCOMPARE(w.CellEdits[0]->text(), u"11"_s);
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset), std::uint8_t(0x11));  // cells were stored
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(0));   // relay was not

  w.Edit1->setText(u"3"_s);
  w.TabControl1->tabBar()->setCurrentIndex(1);  // the same tab, chosen again
  QCOMPARE(fx.prompter.errors.size(), 1);
  QCOMPARE(w.ShownKey, 1);
  QCOMPARE(w.Label14->text(), u"2"_s);
  QCOMPARE(w.CellEdits[0]->text(), u"77"_s);
  QCOMPARE(w.flashImage.at(0, kSendCountOffset), std::uint8_t(3));
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(3));
}

void MainWindowTest::asciiModeRendersFromImage() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.at(0, kKeyDataOffset) = 0x41;
  w.flashImage.at(0, kKeyDataOffset + 1) = 0x01;
  w.flashImage.at(0, kKeyDataOffset + 2) = 0xB0;
  w.refreshFromImage();
  w.CheckBox1->click();
  QCOMPARE(w.CellEdits[0]->text(), u"A"_s);
  QCOMPARE(w.CellEdits[1]->text(), QString(QChar(1)));
  QCOMPARE(w.CellEdits[2]->text(), QString(QChar(kNonAsciiStandIn)));
  QCOMPARE(w.CellEdits[3]->text(), QString());
  for (QWidget* c : std::initializer_list<QWidget*>{w.Label16, w.Label15, w.Label14, w.Edit1}) QVERIFY(!shown(c));
  w.CellEdits[3]->setText(u"Hello"_s);
  w.SpeedButtons[0]->click();
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset + 2), std::uint8_t(0xB0));
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset + 3), std::uint8_t('H'));
  QCOMPARE(w.flashImage.at(0, kKeyDataOffset + 1), std::uint8_t(0x01));
  w.CheckBox1->click();
  for (QWidget* c : std::initializer_list<QWidget*>{w.Label16, w.Label15, w.Label14, w.Edit1}) QVERIFY(shown(c));
  QCOMPARE(w.CellEdits[2]->text(), u"B0"_s);
}

void MainWindowTest::displaySwitchKeepsUnsavedEdits_data() {
  QTest::addColumn<bool>("fromAscii");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shownAfter");
  QTest::newRow("hex to ASCII") << false << u"41"_s << u"A"_s;
  QTest::newRow("ASCII to hex") << true << u"z"_s << u"7A"_s;
}

void MainWindowTest::displaySwitchKeepsUnsavedEdits() {
  QFETCH(bool, fromAscii);
  QFETCH(QString, typed);
  QFETCH(QString, shownAfter);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.SpeedButtons[2]->click();
  w.flashImage.setFlag(FlagAscii, fromAscii);
  w.refreshFromImage();
  w.CellEdits[5]->setText(typed);
  if (!fromAscii) w.Edit1->setText(u"9"_s);  // the count shows in hexadecimal mode only
  w.CheckBox1->click();
  QCOMPARE(w.CheckBox1->isChecked(), !fromAscii);
  QCOMPARE(w.CellEdits[5]->text(), shownAfter);
  QCOMPARE(w.flashImage.at(2, kKeyDataOffset + 5), std::uint8_t(typed == u"z"_s ? 'z' : 0x41));
  if (!fromAscii) QCOMPARE(w.flashImage.at(2, kSendCountOffset), std::uint8_t(9));
  QVERIFY(fx.prompter.errors.isEmpty());
}

void MainWindowTest::countOutsideByteRange_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("stored");
  QTest::newRow("-1") << u"-1"_s << false;
  QTest::newRow("256") << u"256"_s << false;
  QTest::newRow("300") << u"300"_s << false;
  QTest::newRow("0") << u"0"_s << true;
  QTest::newRow("112") << u"112"_s << true;
  QTest::newRow("255") << u"255"_s << true;
}

void MainWindowTest::countOutsideByteRange() {
  QFETCH(QString, count);
  QFETCH(bool, stored);
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.flashImage.at(0, kSendCountOffset) = 7;
  w.refreshFromImage();
  w.Edit1->setText(count);
  w.SpeedButtons[1]->click();
  if (stored) {
    QVERIFY(fx.prompter.errors.isEmpty());
    QCOMPARE(w.ShownKey, 1);
    QCOMPARE(int(w.flashImage.at(0, kSendCountOffset)), count.toInt());
    return;
  }
  const QString message = u"'%1' is out of range: the count must lie between 0 and 255."_s.arg(count);
  QCOMPARE(fx.prompter.errors, QStringList{message});
  QCOMPARE(w.ShownKey, 0);
  QCOMPARE(w.TabControl1->TabIndex(), 0);
  QCOMPARE(w.flashImage.at(0, kSendCountOffset), std::uint8_t(7));

  // The display switch and a save stop there too.
  w.CheckBox1->click();
  QVERIFY(!w.CheckBox1->isChecked());
  QCOMPARE(w.Edit1->text(), count);
  const QString path = fx.path(u"refused.232"_s);
  fx.prompter.fileAnswers.push_back(path);
  w.Saveas1->trigger();
  QVERIFY(!QFileInfo::exists(path));
  QCOMPARE(fx.prompter.errors, (QStringList{message, message, message}));
}

void MainWindowTest::unknownCodesSurviveKeyVisits() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 2);
  w.flashImage.at(0, kBaudReloadOffset) = 254;  // no rate of the list has 254 without double rate
  w.flashImage.at(0, kRelayLinkOffset) = 7;
  w.flashImage.at(1, kRelayLinkOffset) = 7;
  w.refreshFromImage();
  QCOMPARE(w.ComboBox7->currentIndex(), -1);
  QCOMPARE(w.ComboBox3->currentIndex(), -1);
  w.SpeedButtons[1]->click();
  w.SpeedButtons[0]->click();
  w.CollectSettings();
  for (int block = 0; block < kKeyCount; ++block) {
    QCOMPARE(w.flashImage.at(block, kBaudReloadOffset), std::uint8_t(254));
    QCOMPARE(w.flashImage.at(block, kPconOffset), std::uint8_t(0));
  }
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(7));
  QCOMPARE(w.flashImage.at(1, kRelayLinkOffset), std::uint8_t(7));

  // An item the user picks is written.
  pick(w.ComboBox3, 1);
  pick(w.ComboBox7, 3);
  w.CollectSettings();
  QCOMPARE(w.flashImage.at(0, kBaudReloadOffset), std::uint8_t(244));
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(3));
}

void MainWindowTest::portListLockedDuringRuns_data() {
  QTest::addColumn<QString>("run");
  QTest::newRow("programming") << u"programming"_s;
  QTest::newRow("verification") << u"verification"_s;
  QTest::newRow("read") << u"read"_s;
}

void MainWindowTest::portListLockedDuringRuns() {
  QFETCH(QString, run);
  test::WindowFixture fx;
  sim::DeviceModel device;
  test::answerAs(fx.port, device);
  TForm1& w = fx.open();
  if (run == u"read"_s) {
    w.Button1->click();
  } else {
    w.Button3->click();
    if (run == u"verification"_s)
      while (!w.Timer2->isActive()) w.Timer1Timer();
  }
  QVERIFY(w.runs().active());
  QVERIFY(!w.ComboBox1->isEnabled());
  // A pick cannot reach it: the run keeps its port.
  QTest::keyClick(w.ComboBox1, Qt::Key_Down);
  QCOMPARE(w.PortName, u"COM1"_s);
  QCOMPARE(fx.port.openedPaths().size(), 1u);

  if (run == u"read"_s) {
    for (int tick = 0; tick < 128; ++tick) w.Timer3Timer();
    QCOMPARE(w.Label17->text(), u"讀取完畢..."_s);
  } else {
    while (w.Timer1->isActive()) w.Timer1Timer();
    for (int tick = 0; tick < 128; ++tick) w.Timer2Timer();
    QCOMPARE(w.Label17->text(), u"檢驗內容成功 "_s);
  }
  QVERIFY(!w.runs().active());
  QVERIFY(w.ComboBox1->isEnabled());
  QVERIFY(fx.prompter.warnings.isEmpty());
}

void MainWindowTest::collectWritesShownKeyOnly() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  w.SpeedButtons[4]->click();
  w.flashImage.at(0, kRelayLinkOffset) = 3;
  pick(w.ComboBox7, 2);
  w.flashImage.at(0, kModeFlagsOffset) |= 0xC0;
  w.CollectSettings();
  QCOMPARE(w.flashImage.at(0, kRelayLinkOffset), std::uint8_t(3));
  QCOMPARE(w.flashImage.at(4, kRelayLinkOffset), std::uint8_t(2));
  for (int block = 0; block < kKeyCount; ++block) QCOMPARE(w.flashImage.at(block, kModeFlagsOffset) & 0xC0, 0xC0);
}

void MainWindowTest::collectReadsHiddenControls() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 4);
  pick(w.ComboBox4, 1);
  pick(w.ComboBox2, 1);
  QVERIFY(!shown(w.ComboBox3));
  w.CollectSettings();
  QCOMPARE(w.flashImage.at(8, kBaudReloadOffset), std::uint8_t(253));
  QCOMPARE(w.flashImage.at(8, kPconOffset), kPconDoubleRate);
  QCOMPARE(w.flashImage.at(8, kSconOffset), kScon9Bit);
  QVERIFY(w.flashImage.flag(FlagInfrared));
}

void MainWindowTest::applyAllOnes() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 2);
  fillImage(w, 0xFF);
  QCOMPARE(w.ComboBox3->currentIndex(), -1);  // no rate has the codes 255/0xFF
  QCOMPARE(w.ComboBox4->currentText(), u"NON"_s);
  QCOMPARE(w.flashImage.at(0, kParityIndexOffset), std::uint8_t(0));
  QCOMPARE(w.flashImage.at(1, kParityIndexOffset), std::uint8_t(0xFF));
  QCOMPARE(w.ComboBox5->currentText(), u"7"_s);
  QVERIFY(!w.CheckBox3->isChecked());
  QVERIFY(w.CheckBox2->isChecked());
  QCOMPARE(w.ComboBox6->currentText(), u"2"_s);
  QVERIFY(w.CheckBox1->isChecked());
  for (QWidget* c : std::initializer_list<QWidget*>{w.Label16, w.Label15, w.Label14, w.Edit1}) QVERIFY(!shown(c));
  QCOMPARE(w.ComboBox2->currentText(), u"IR"_s);
  QVERIFY(!shown(w.ComboBox3));
  QVERIFY(!shown(w.CheckBox1));
  QVERIFY(!shown(w.SpeedButtons[7]));
  QCOMPARE(w.CellEdits[0]->text(), QString(QChar(kNonAsciiStandIn)));
  QCOMPARE(w.ComboBox7->currentIndex(), -1);
  QCOMPARE(w.flashImage.at(0, kModeFlagsOffset), std::uint8_t(0xFF));
}

void MainWindowTest::applyAllZero() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 5);
  fillImage(w, 0xFF);
  fillImage(w, 0x00);
  QCOMPARE(w.ComboBox3->currentIndex(), -1);
  QCOMPARE(w.ComboBox4->currentText(), u"NON"_s);
  QCOMPARE(w.ComboBox5->currentText(), u"8"_s);
  // Checking the 12-key box ran its rule: K7 to K9 appear, the column moves.
  QVERIFY(w.CheckBox3->isChecked());
  QVERIFY(shown(w.SpeedButtons[7]));
  QCOMPARE(w.SpeedButtonS->x(), 136);
  QVERIFY(!w.CheckBox2->isChecked());
  QCOMPARE(w.ComboBox6->currentText(), u"1"_s);
  QVERIFY(!w.CheckBox1->isChecked());
  QVERIFY(shown(w.Edit1));
  QCOMPARE(w.ComboBox2->currentText(), u"RS232"_s);
  QVERIFY(shown(w.ComboBox3));
  QCOMPARE(w.CellEdits[0]->text(), u"00"_s);
  QCOMPARE(w.flashImage, FlashImage());
}

void MainWindowTest::applyShowsNoRateOnUnknownCodes() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 6);
  w.flashImage.at(0, kBaudReloadOffset) = 254;
  w.flashImage.at(0, kPconOffset) = 0;
  w.ApplySettings();
  QCOMPARE(w.ComboBox3->currentIndex(), -1);
  w.flashImage.at(0, kBaudReloadOffset) = 253;
  w.flashImage.at(0, kPconOffset) = 0x80;
  w.ApplySettings();
  QCOMPARE(w.ComboBox3->currentText(), u"38400"_s);
}

void MainWindowTest::savedAndAppliedSettingsRoundTrip() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  pick(w.ComboBox3, 3);
  pick(w.ComboBox4, 2);
  pick(w.ComboBox5, 1);
  pick(w.ComboBox6, 1);
  w.CheckBox2->click();
  w.CheckBox3->click();
  w.CollectSettings();
  const FlashImage collected = w.flashImage;

  test::WindowFixture other;
  TForm1& v = other.open();
  v.flashImage = collected;
  v.refreshFromImage();
  QCOMPARE(v.ComboBox3->currentText(), u"19200"_s);
  QCOMPARE(v.ComboBox4->currentText(), u"ODD"_s);
  QCOMPARE(v.ComboBox5->currentText(), u"7"_s);
  QCOMPARE(v.ComboBox6->currentText(), u"2"_s);
  QVERIFY(v.CheckBox2->isChecked());
  QVERIFY(v.CheckBox3->isChecked());
  QCOMPARE(v.flashImage, collected);
}

void MainWindowTest::windowPlacement_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QPoint>("placed");
  // The designed frame: left 244, top 276, 695 x 511.
  QTest::newRow("fits") << QRect(0, 0, 1920, 1080) << QPoint(244, 276);
  QTest::newRow("cut at the bottom") << QRect(0, 0, 1366, 740) << QPoint(244, 229);
  QTest::newRow("cut at the right") << QRect(0, 0, 900, 1000) << QPoint(205, 276);
  QTest::newRow("area below a top panel") << QRect(0, 300, 1366, 768) << QPoint(244, 300);
  QTest::newRow("area smaller than the window") << QRect(10, 20, 640, 480) << QPoint(10, 20);
}

void MainWindowTest::windowPlacement() {
  QFETCH(QRect, area);
  QFETCH(QPoint, placed);
  const QRect designed(244, 276, 695, 511);
  QCOMPARE(placeWithin(designed, area), QRect(placed, designed.size()));
}

void MainWindowTest::windowOpensOnScreen() {
  test::WindowFixture fx;
  TForm1& w = fx.open();
  QCOMPARE(w.pos(), QPoint(244, 276));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // The frame as the platform draws it, at the designed place.
  const QRect designed(QPoint(244, 276), w.frameGeometry().size());
  const QRect area = w.screen()->availableGeometry();
  QVERIFY2(!area.contains(designed), qPrintable(u"the test needs a screen too small for the designed place: %1x%2"_s
                                                    .arg(area.width()).arg(area.height())));
  QCOMPARE(w.frameGeometry().topLeft(), placeWithin(designed, area).topLeft());
  QVERIFY(area.contains(w.frameGeometry()));
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
