#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "../files/design_font.h"
#include "../files/image_file.h"
#include "../files/prompter.h"
#include "../image/key_cells.h"
#include "../image/settings_codec.h"
#include "../link/device_protocol.h"
#include "../link/port_choice.h"
#include "../link/run_report.h"
#include "../link/serial_port.h"
#include "button_pictures.h"
#include "tab_control.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const QString kStartCaption = u"Tavrel ZELBRIX"_s;
const QString kCaptionPrefix = u"Tavrel - "_s;
const QString kPortReady = u"COM Port 準備燒錄"_s;
const QString kPortFailed = u"COM Port 無法開啟"_s;
const QString kOverwriteQuestion = u"檔案已經存在,您要覆蓋它嗎?"_s;
const QStringList kImageFilters{u"*.232 (*.232)"_s, u"*.IR (*.IR)"_s};

const QStringList kPortErrorLines{u"COM Port 無法開啟! 請確認:"_s, u" "_s, u" 1 . 通訊埠設定是否正確 "_s,
                                  u" 2 . 別的應用程式是否正在使用 COM Port "_s};
const QStringList kNoResponseLines{u"裝置沒有回應! 請確認:"_s, u" "_s, u" 1 . 通訊埠設定是否正確 "_s,
                                   u" 2 . RS232連結線接好沒 "_s, u" 3 . 電源是否有給電"_s};

// The key grid: 7 rows of 16 cells below the tab row.
constexpr int kCellsPerRow = 16;
constexpr int kCellPitch = 26;
constexpr int kCellLeft = 5;
constexpr int kCellTopBase = 50;
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 24;

// Left edge of the Up/Stop/Down column with and without the K7 to K9 column.
constexpr int kSpeedColumnTwelveKeys = 136;
constexpr int kSpeedColumnNineKeys = 91;

template <class W, class... Args>
W* make(QWidget* parent, const QString& name, QRect geometry, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  return widget;
}

// A label that sizes itself to its text.
QLabel* autoLabel(QWidget* parent, const QString& name, QPoint position, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(position);
  label->adjustSize();
  return label;
}

QFrame* panel(QWidget* parent, const QString& name, QRect geometry) {
  auto* frame = make<QFrame>(parent, name, geometry);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return frame;
}

QComboBox* pickList(QWidget* parent, const QString& name, QRect geometry) {
  auto* list = make<QComboBox>(parent, name, geometry);
  list->setEditable(false);
  return list;
}

QFileDialog* imageDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setAcceptMode(mode);
  // Open accepts a typed name that does not exist; Save asks about
  // overwriting itself, in the window's own confirmation.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setNameFilters(kImageFilters);
  return dialog;
}

}  // namespace

TForm1::TForm1(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* parent)
    : QMainWindow(parent), PortHandle(port), prompter_(prompter), store_(store), runs_(flashImage, port, *this) {
  buildWindow();
  buildMenu();
  buildTimers();
  wireHandlers();
  PortHandle.setLostHandler([this] { portLost(); });
  FormCreate();
  Form2 = new TForm2(prompter_, [this] { saveConfirmedOverwrite(); }, this);
  // "Save and leave" writes into the file the caption names, so it is
  // offered whenever there is one.
  Form3 = new TForm3([this] { return !ImagePath.isEmpty(); }, this);
}

TForm1::~TForm1() = default;

void TForm1::buildWindow() {
  setObjectName(u"Form1"_s);
  setWindowTitle(kStartCaption);
  resize(695, 511);
  move(244, 276);
  setFont(designFont(11));
  setAcceptDrops(true);
  auto* client = new QWidget(this);
  client->setObjectName(u"client"_s);
  setCentralWidget(client);

  // Top row.
  Panel2 = panel(client, u"Panel2"_s, {53, 10, 76, 42});
  BitBtn1 = make<QPushButton>(Panel2, u"BitBtn1"_s, {10, 8, 28, 28});
  BitBtn1->setIcon(openFolderPicture());
  BitBtn1->setAccessibleName(u"Open"_s);
  BitBtn2 = make<QPushButton>(Panel2, u"BitBtn2"_s, {38, 8, 28, 28});
  BitBtn2->setIcon(floppyPicture());
  BitBtn2->setAccessibleName(u"Save"_s);
  for (QPushButton* button : {BitBtn1, BitBtn2}) button->setIconSize(kPictureSize);

  Panel3 = panel(client, u"Panel3"_s, {200, 10, 300, 42});
  Label1 = make<QLabel>(Panel3, u"Label1"_s, {8, 14, 49, 13}, u"Com Port"_s);
  ComboBox1 = pickList(Panel3, u"ComboBox1"_s, {64, 12, 73, 19});
  Label18 = make<QLabel>(Panel3, u"Label18"_s, {142, 14, 142, 16}, u"Label18"_s);

  // Left column and progress row.
  Panel1 = panel(client, u"Panel1"_s, {10, 88, 178, 137});
  Button3 = make<QPushButton>(Panel1, u"Button3"_s, {18, 20, 142, 32}, u"開'始燒錄"_s);
  Button1 = make<QPushButton>(Panel1, u"Button1"_s, {18, 52, 142, 32}, u"讀取 Flash 內容"_s);

  GroupBox1 = make<QGroupBox>(client, u"GroupBox1"_s, {10, 236, 178, 181});
  const std::array<QPoint, kKeyCount> keyPlaces{{{8, 16}, {8, 56}, {8, 96}, {48, 16}, {48, 56}, {48, 96},
                                                 {88, 16}, {88, 56}, {88, 96}}};
  for (int i = 0; i < kKeyCount; ++i) {
    const QString number = QString::number(i + 1);
    const int width = i == 7 ? 33 : 32;  // K8 was drawn one pixel wider
    auto* key = make<QToolButton>(GroupBox1, u"SpeedButton"_s + number, QRect(keyPlaces[std::size_t(i)], QSize(width, 32)));
    key->setText(u"K"_s + number);
    key->setFocusPolicy(Qt::NoFocus);
    SpeedButtons[std::size_t(i)] = key;
  }
  auto speedButton = [this](const QString& name, int top, const QString& caption) {
    auto* button = make<QToolButton>(GroupBox1, name, {kSpeedColumnTwelveKeys, top, 32, 32});
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  };
  SpeedButtonU = speedButton(u"SpeedButtonU"_s, 16, u"上"_s);
  SpeedButtonS = speedButton(u"SpeedButtonS"_s, 56, u"停"_s);
  SpeedButtonD = speedButton(u"SpeedButtonD"_s, 96, u"下"_s);
  CheckBox3 = make<QCheckBox>(GroupBox1, u"CheckBox3"_s, {16, 136, 121, 17}, u"With 12 Keys"_s);
  CheckBox2 = make<QCheckBox>(GroupBox1, u"CheckBox2"_s, {16, 152, 121, 17}, u"Relay 觸發式"_s);

  Label17 = make<QLabel>(client, u"Label17"_s, {41, 416, 145, 17}, u"   "_s);
  Label17->setAlignment(Qt::AlignCenter);
  Label20 = make<QLabel>(client, u"Label20"_s, {12, 442, 33, 16}, u"進度"_s);
  ProgressBar1 = make<QProgressBar>(client, u"ProgressBar1"_s, {48, 440, 142, 17});
  ProgressBar1->setRange(0, kProgressMax);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Label19 = make<QLabel>(client, u"Label19"_s, {200, 442, 25, 17}, u"0"_s);
  Label21 = make<QLabel>(client, u"Label21"_s, {232, 442, 49, 17}, u"BYTES"_s);

  // UART settings and the key grid.
  GroupBox3 = make<QGroupBox>(client, u"GroupBox3"_s, {200, 80, 473, 345}, u"UART Setting"_s);
  Label2 = autoLabel(GroupBox3, u"Label2"_s, {24, 14}, u"TYPE"_s);
  ComboBox2 = pickList(GroupBox3, u"ComboBox2"_s, {16, 30, 65, 19});
  Label3 = autoLabel(GroupBox3, u"Label3"_s, {88, 14}, u"Bit / Sec"_s);
  ComboBox3 = pickList(GroupBox3, u"ComboBox3"_s, {88, 30, 65, 19});
  Label4 = autoLabel(GroupBox3, u"Label4"_s, {168, 14}, u"Parity"_s);
  ComboBox4 = pickList(GroupBox3, u"ComboBox4"_s, {168, 30, 57, 19});
  Label5 = autoLabel(GroupBox3, u"Label5"_s, {232, 14}, u"Data bit"_s);
  ComboBox5 = pickList(GroupBox3, u"ComboBox5"_s, {232, 30, 41, 19});
  Label6 = autoLabel(GroupBox3, u"Label6"_s, {280, 14}, u"Stop bit"_s);
  ComboBox6 = pickList(GroupBox3, u"ComboBox6"_s, {280, 30, 41, 19});
  CheckBox1 = make<QCheckBox>(GroupBox3, u"CheckBox1"_s, {328, 32, 137, 17}, u"以 ASCII 方式下達"_s);

  QStringList tabs;
  for (int i = 1; i <= kKeyCount; ++i) tabs << u"K"_s + QString::number(i);
  TabControl1 = make<TabControl>(GroupBox3, u"TabControl1"_s, {32, 63, 433, 265}, tabs);
  Label15 = make<QLabel>(TabControl1, u"Label15"_s, {16, 39, 9, 17}, u"K"_s);
  Label14 = make<QLabel>(TabControl1, u"Label14"_s, {25, 39, 11, 17}, u"1"_s);
  Label16 = make<QLabel>(TabControl1, u"Label16"_s, {40, 37, 73, 17}, u"傳送字數 :"_s);
  Label16->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label16->setFont(designFont(13));
  Label22 = make<QLabel>(TabControl1, u"Label22"_s, {176, 40, 65, 13}, u"連結Relay "_s);
  Label22->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboBox7 = pickList(TabControl1, u"ComboBox7"_s, {248, 35, 81, 19});
  // The count lies over the tab control although it belongs to the group box.
  Edit1 = make<QLineEdit>(GroupBox3, u"Edit1"_s, {152, 98, 33, 21});
  Edit1->setText(u"0"_s);
  Edit1->raise();
  Edit1->installEventFilter(this);

  const std::array<int, 7> rowTops{144, 172, 198, 224, 250, 276, 302};
  for (int row = 0; row < int(rowTops.size()); ++row) {
    make<QLabel>(GroupBox3, u"Label%1"_s.arg(7 + row), {16, rowTops[std::size_t(row)], 17, 17},
                 QString::number(row * kCellsPerRow + 1));
  }

  OpenDialog1 = imageDialog(this, u"OpenDialog1"_s, QFileDialog::AcceptOpen);
  SaveDialog1 = imageDialog(this, u"SaveDialog1"_s, QFileDialog::AcceptSave);
}

void TForm1::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(u"MainMenu1"_s);
  auto item = [](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
  };
  File1 = bar->addMenu(u"&File"_s);
  File1->setObjectName(u"File1"_s);
  Open1 = item(File1, u"Open1"_s, u"&Open"_s);
  Save1 = item(File1, u"Save1"_s, u"&Save"_s);
  Save1->setEnabled(false);
  Saveas1 = item(File1, u"Saveas1"_s, u"S&ave as..."_s);
  File1->addSeparator()->setObjectName(u"N1"_s);
  Exit1 = item(File1, u"Exit1"_s, u"E&xit"_s);
  Programmer1 = bar->addMenu(u"Programmer"_s);
  Programmer1->setObjectName(u"Programmer1"_s);
  Programming1 = item(Programmer1, u"Programming1"_s, u"&Programming Flash"_s);
  Read1 = item(Programmer1, u"Read1"_s, u"&Read From Flash"_s);
}

void TForm1::buildTimers() {
  auto timer = [this](const QString& name) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    return t;
  };
  Timer1 = timer(u"Timer1"_s);
  Timer2 = timer(u"Timer2"_s);
  Timer3 = timer(u"Timer3"_s);
  runTimers_ = std::make_unique<RunTimers>(Timer1, Timer2, Timer3, [this](RunTimer which) {
    guarded(prompter_, [this, which] {
      switch (which) {
        case RunTimer::Write: Timer1Timer(); break;
        case RunTimer::Verify: Timer2Timer(); break;
        case RunTimer::Read: Timer3Timer(); break;
      }
    });
  });
}

void TForm1::wireHandlers() {
  // Every handler runs behind the error edge.
  auto run = [this](void (TForm1::*handler)()) {
    return [this, handler] { guarded(prompter_, [this, handler] { (this->*handler)(); }); };
  };

  // Picks run the change handlers; selecting from code does not.
  connect(ComboBox1, &QComboBox::activated, this, run(&TForm1::ComboBox1Change));
  connect(ComboBox2, &QComboBox::activated, this, run(&TForm1::ComboBox2Change));
  connect(TabControl1, &TabControl::changed, this, run(&TForm1::TabControl1Change));
  // A check box runs its handler on every change of state, from code too.
  connect(CheckBox1, &QCheckBox::toggled, this, run(&TForm1::CheckBox1Click));
  connect(CheckBox2, &QCheckBox::toggled, this, run(&TForm1::CheckBox3Click));
  connect(CheckBox3, &QCheckBox::toggled, this, run(&TForm1::CheckBox3Click));

  const std::array<void (TForm1::*)(), kKeyCount> keyHandlers{
      &TForm1::SpeedButton1Click, &TForm1::SpeedButton2Click, &TForm1::SpeedButton3Click,
      &TForm1::SpeedButton4Click, &TForm1::SpeedButton5Click, &TForm1::SpeedButton6Click,
      &TForm1::SpeedButton7Click, &TForm1::SpeedButton8Click, &TForm1::SpeedButton9Click};
  for (std::size_t i = 0; i < keyHandlers.size(); ++i)
    connect(SpeedButtons[i], &QToolButton::clicked, this, run(keyHandlers[i]));

  connect(BitBtn1, &QPushButton::clicked, this, run(&TForm1::BitBtn1Click));
  connect(BitBtn2, &QPushButton::clicked, this, run(&TForm1::BitBtn2Click));
  connect(Button3, &QPushButton::clicked, this, run(&TForm1::Button3Click));
  connect(Button1, &QPushButton::clicked, this, run(&TForm1::Button1Click));
  connect(Open1, &QAction::triggered, this, run(&TForm1::Open1Click));
  connect(Save1, &QAction::triggered, this, run(&TForm1::Save1Click));
  connect(Saveas1, &QAction::triggered, this, run(&TForm1::Saveas1Click));
  connect(Exit1, &QAction::triggered, this, run(&TForm1::Exit1Click));
  connect(Programming1, &QAction::triggered, this, run(&TForm1::Programming1Click));
  connect(Read1, &QAction::triggered, this, run(&TForm1::Read1Click));
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate() {
  FillPortList();
  LoadPara();
  ComboBox1Change();

  for (const char16_t* text : kTypeTexts) ComboBox2->addItem(QString::fromUtf16(text));
  for (const BaudCode& code : kBaudTable) ComboBox3->addItem(QString::fromUtf16(code.text));
  for (const char16_t* text : kParityTexts) ComboBox4->addItem(QString::fromUtf16(text));
  ComboBox5->addItems({u"8"_s, u"7"_s});
  ComboBox6->addItems({u"1"_s, u"2"_s});
  for (const char16_t* text : kRelayTexts) ComboBox7->addItem(QString::fromUtf16(text));

  createCells();
  setTabOrder();
  nameControls();

  for (QComboBox* list : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7})
    list->setCurrentIndex(0);
  CheckBox3Click();
}

void TForm1::createCells() {
  int row = 0;
  int column = 0;
  for (int i = 0; i < kKeyDataLength; ++i) {
    auto* cell = new QLineEdit(TabControl1);
    CellEdits[std::size_t(i)] = cell;
    cell->setText(u"00"_s);
    cell->resize(kCellWidth, kCellHeight);
    if (i % kCellsPerRow == 0) {
      column = 0;
      ++row;
    } else {
      ++column;
    }
    cell->move(column * kCellPitch + kCellLeft, row * kCellPitch + kCellTopBase);
    cell->setObjectName(u"E"_s + QString::number(i));
    cell->installEventFilter(this);
  }
}

// What a screen reader says for each control that shows no text of its own:
// the text of the label beside it. Linux readers take a list's label from the
// buddy relation (a list's own name there is its current item), the others
// from the accessible name.
void TForm1::nameControls() {
  auto captionOf = [](const QLabel* label) {
    QString text = label->text().trimmed();
    if (text.endsWith(u':')) text.chop(1);
    return text.trimmed();
  };
  const std::pair<QWidget*, QLabel*> labelled[] = {
      {ComboBox1, Label1}, {ComboBox2, Label2}, {ComboBox3, Label3},     {ComboBox4, Label4},
      {ComboBox5, Label5}, {ComboBox6, Label6}, {ComboBox7, Label22},    {Edit1, Label16},
      {ProgressBar1, Label20}};
  for (const auto& [control, label] : labelled) {
    control->setAccessibleName(captionOf(label));
    label->setBuddy(control);
  }
  TabControl1->tabBar()->setAccessibleName(u"Keys"_s);
  nameCells(ShownKey);
}

// The cells are named after the key they show, with bytes counted from 1
// as the row labels count them.
void TForm1::nameCells(int key) {
  const QString prefix = u"K%1 byte "_s.arg(key + 1);
  for (int i = 0; i < kKeyDataLength; ++i) CellEdits[std::size_t(i)]->setAccessibleName(prefix + QString::number(i + 1));
}

void TForm1::setTabOrder() {
  QList<QWidget*> chain{CheckBox3, CheckBox2, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6,
                        TabControl1->tabBar(), ComboBox7};
  for (QLineEdit* cell : CellEdits) chain << cell;
  chain << Edit1 << CheckBox1 << Button3 << Button1 << BitBtn1 << BitBtn2 << ComboBox1;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::ComboBox2Change() {
  const int type = ComboBox2->currentIndex();
  if (type != kTypeRs232 && type != kTypeInfrared) return;
  const bool visible = type == kTypeRs232;
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBox3, ComboBox4, ComboBox5, ComboBox6, CheckBox1, Label3,
                                                    Label4, Label5, Label6})
    w->setVisible(visible);
}

void TForm1::setSpeedColumnLeft(int left) {
  for (QToolButton* button : {SpeedButtonU, SpeedButtonS, SpeedButtonD}) button->move(left, button->y());
}

void TForm1::CheckBox3Click() {
  const bool twelveKeys = CheckBox3->isChecked();
  for (int i = 6; i < kKeyCount; ++i) SpeedButtons[std::size_t(i)]->setVisible(twelveKeys);
  setSpeedColumnLeft(twelveKeys ? kSpeedColumnTwelveKeys : kSpeedColumnNineKeys);
  flashImage.setFlag(FlagNineKeys, !twelveKeys);
}

void TForm1::selectKey(int number) {
  TabControl1->setTabIndex(number - 1);
  TabControl1Change();
}

void TForm1::BitBtn1Click() { Open1Click(); }

void TForm1::BitBtn2Click() {
  if (FileOpened == 1)
    Save1Click();
  else
    Saveas1Click();
}

void TForm1::Exit1Click() { close(); }

void TForm1::Programming1Click() { Button3Click(); }

void TForm1::Read1Click() { Button1Click(); }

// ---------------------------------------------------------------- key editing

void TForm1::ShowKey(int key) {
  const KeyFields fields = renderKey(flashImage, key, CheckBox1->isChecked());
  for (int i = 0; i < kKeyDataLength; ++i) CellEdits[std::size_t(i)]->setText(fields.cells[std::size_t(i)]);
  Edit1->setText(fields.count);
  ComboBox7->setCurrentIndex(fields.relay);
  nameCells(key);
}

void TForm1::StoreKey(int key) {
  KeyFields fields;
  for (int i = 0; i < kKeyDataLength; ++i) fields.cells[std::size_t(i)] = CellEdits[std::size_t(i)]->text();
  fields.count = Edit1->text();
  fields.relay = ComboBox7->currentIndex();
  storeKey(flashImage, key, fields, CheckBox1->isChecked());
}

void TForm1::TabControl1Change() {
  StoreKey(ShownKey);
  ShownKey = TabControl1->TabIndex();
  ShowKey(ShownKey);
  Label14->setText(QString::number(ShownKey + 1));
}

void TForm1::setCountControlsVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{Label16, Label15, Label14, Edit1}) w->setVisible(visible);
}

void TForm1::CheckBox1Click() {
  if (LoadingImage == 1) return;
  setCountControlsVisible(!CheckBox1->isChecked());
  ShowKey(ShownKey);
}

// ---------------------------------------------------------------- settings

void TForm1::CollectSettings() {
  SharedSettings settings;
  settings.type = ComboBox2->currentIndex();
  settings.baud = ComboBox3->currentIndex();
  settings.parity = ComboBox4->currentIndex();
  settings.dataBits = ComboBox5->currentIndex();
  settings.stopBits = ComboBox6->currentIndex();
  settings.ascii = CheckBox1->isChecked();
  settings.twelveKeys = CheckBox3->isChecked();
  settings.relayTrigger = CheckBox2->isChecked();
  collectSharedSettings(flashImage, settings);
  StoreKey(ShownKey);
}

void TForm1::ApplySettings() {
  if (const auto baud = baudIndexFor(flashImage.at(0, kBaudReloadOffset), flashImage.at(0, kPconOffset)))
    ComboBox3->setCurrentIndex(*baud);
  ComboBox4->setCurrentIndex(takeParityIndex(flashImage));
  ComboBox5->setCurrentIndex(flashImage.flag(FlagSevenBits) ? kDataBits7 : kDataBits8);
  CheckBox3->setChecked(!flashImage.flag(FlagNineKeys));
  CheckBox2->setChecked(flashImage.flag(FlagRelayTrigger));
  ComboBox6->setCurrentIndex(flashImage.flag(FlagTwoStopBits) ? kStopBits2 : kStopBits1);
  const bool ascii = flashImage.flag(FlagAscii);
  CheckBox1->setChecked(ascii);
  setCountControlsVisible(!ascii);
  ComboBox2->setCurrentIndex(flashImage.flag(FlagInfrared) ? kTypeInfrared : kTypeRs232);
  ComboBox2Change();
  CheckBox3Click();
}

// ---------------------------------------------------------------- port

void TForm1::FillPortList() {
  const QStringList names = portListItems();
  for (const QString& name : names) {
    const QString path = store_.devicePath(name);
    ComboBox1->addItem(name);
    ComboBox1->setItemData(ComboBox1->count() - 1, path, Qt::ToolTipRole);
  }
}

void TForm1::LoadPara() {
  if (const auto index = store_.loadIndex()) {
    ComboBox1->setCurrentIndex(*index >= 0 && *index < ComboBox1->count() ? *index : -1);
    setSpeedColumnLeft(kSpeedColumnTwelveKeys);
    return;
  }
  ComboBox1->setCurrentIndex(0);
  SavePara();
}

bool TForm1::SavePara() {
  QString error;
  if (store_.saveIndex(ComboBox1->currentIndex(), &error)) return true;
  prompter_.warning(u"The port choice could not be stored."_s, error);
  return false;
}

void TForm1::ComboBox1Change() {
  const int n = ComboBox1->currentIndex() + 1;
  PortHandle.ClosePort();
  PortName = portNameFor(n - 1);
  OpenPort();
}

void TForm1::OpenPort() {
  const QString path = store_.devicePath(PortName);
  const bool opened = !path.isEmpty() && PortHandle.open(path);
  Label18->setToolTip(path.isEmpty() ? PortName : u"%1 → %2"_s.arg(PortName, path));
  if (opened) {
    Label18->setText(kPortReady);
    return;
  }
  Label18->setText(kPortFailed);
  ShowPortError(path);
}

void TForm1::portLost() {
  // No box and no beep: nobody asked for anything. A run under way finds the
  // port gone at its next exchange and reports the device as not answering.
  Label18->setText(kPortFailed);
}

void TForm1::ShowPortError(const QString& devicePath) {
  const QString details =
      devicePath.isEmpty()
          ? u"%1 leads to no device: no port is selected in the list."_s.arg(PortName)
          : u"%1 leads to the device %2.\n%3"_s.arg(PortName, devicePath, PortHandle.failureReason());
  prompter_.warning(kPortErrorLines.join(u'\n'), details);
}

// ---------------------------------------------------------------- transfer runs

void TForm1::Button3Click() { runs_.startProgramming(); }
void TForm1::Timer1Timer() { runs_.writeTick(); }
void TForm1::Timer2Timer() { runs_.verifyTick(); }
void TForm1::Button1Click() { runs_.startRead(); }
void TForm1::Timer3Timer() { runs_.readTick(); }

void TForm1::ShowNoResponse() { prompter_.warning(kNoResponseLines.join(u'\n')); }

void TForm1::startRunTimer(RunTimer timer) { runTimers_->start(timer); }

void TForm1::stopRunTimer(RunTimer timer) { runTimers_->stop(timer); }

void TForm1::rearmRunTimer(RunTimer timer) { runTimers_->rearm(timer); }

void TForm1::setProgramButtonEnabled(bool enabled) { Button3->setEnabled(enabled); }

void TForm1::setReadButtonEnabled(bool enabled) { Button1->setEnabled(enabled); }

void TForm1::setStatus(const QString& text) {
  Label17->setText(text);
  Label17->setToolTip(QString());
}

void TForm1::runEnded(const RunOutcome& outcome) {
  if (outcome.end != RunOutcome::VerifyFailed) return;
  // The status text stays as it is; the detail is one hover away.
  Label17->setToolTip(verificationDetail(outcome));
}

void TForm1::stepProgress() {
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, kProgressMax));
  Label19->setText(QString::number(ProgressBar1->value() * kFrameDataLength));
}

void TForm1::resetProgress() { ProgressBar1->setValue(0); }

void TForm1::pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void TForm1::applySettingsFromImage() {
  LoadingImage = 1;
  // Back to 0 even when the refresh throws: left at 1 it would silence the
  // ASCII box for good.
  const auto restore = qScopeGuard([this] { LoadingImage = 0; });
  ApplySettings();
}

void TForm1::refreshFromImage() {
  applySettingsFromImage();
  ShowKey(ShownKey);
}

void TForm1::runActiveChanged(bool active) {
  // Opening a file mid-run would replace the image being written or compared.
  Open1->setEnabled(!active);
  BitBtn1->setEnabled(!active);
}

// ---------------------------------------------------------------- files

void TForm1::setCaptionFor(const QString& path) { setWindowTitle(kCaptionPrefix + QFileInfo(path).fileName()); }

bool TForm1::writeImageTo(const QString& path) {
  QString error;
  if (writeImageFile(path, flashImage, &error)) return true;
  prompter_.warning(u"The image could not be saved to\n%1\n\n%2"_s.arg(QDir::toNativeSeparators(path), error));
  return false;
}

void TForm1::loadImageFile(const QString& path) {
  QString error;
  if (readImageFile(path, flashImage, &error)) {
    setCaptionFor(path);
    ImagePath = path;
    FileOpened = 1;
    Save1->setEnabled(true);
  } else {
    prompter_.warning(u"The image could not be opened from\n%1\n\n%2"_s.arg(QDir::toNativeSeparators(path), error));
  }
}

void TForm1::Open1Click() {
  OpenDialog1->selectNameFilter(kImageFilters.constFirst());
  if (const auto path = prompter_.chooseFile(*OpenDialog1)) loadImageFile(*path);
  refreshFromImage();
}

void TForm1::openFromOutside(const QString& path) {
  if (runs_.active()) return;
  loadImageFile(path);
  refreshFromImage();
  // The next Open starts beside the file, as after choosing it there.
  OpenDialog1->setDirectory(QFileInfo(path).absolutePath());
}

void TForm1::Save1Click() {
  CollectSettings();
  writeImageTo(ImagePath);
}

void TForm1::Saveas1Click() {
  SaveDialog1->selectNameFilter(kImageFilters.constFirst());
  const auto path = prompter_.chooseFile(*SaveDialog1);
  if (!path) return;
  saveAsPath_ = *path;
  // A file that exists counts as existing even when it cannot be read, so
  // that it is never replaced without the question.
  const QFileInfo target(*path);
  if (target.exists() && !target.isDir()) {
    Form2->Label1->setText(target.fileName());
    Form2->Label2->setText(kOverwriteQuestion);
    prompter_.runModal(*Form2);
    return;
  }
  CollectSettings();
  if (!writeImageTo(*path)) return;
  ImagePath = *path;
  setCaptionFor(*path);
  Save1->setEnabled(true);
}

void TForm1::saveConfirmedOverwrite() {
  CollectSettings();
  if (!writeImageTo(saveAsPath_)) return;
  ImagePath = saveAsPath_;
  setCaptionFor(ImagePath);
  Save1->setEnabled(true);
}

// ---------------------------------------------------------------- leaving

bool TForm1::FormClose() {
  prompter_.runModal(*Form3);
  switch (Form3->ExitChoice) {
    case ExitSaveAndLeave:
      SavePara();
      CollectSettings();
      // The file the caption names and Save writes to.
      return writeImageTo(ImagePath);
    case ExitLeave:
      SavePara();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- dropped files

namespace {

// The one local file a drag carries; nothing for several files, or for
// anything that is not a local file.
std::optional<QString> draggedFile(const QList<QUrl>& urls) {
  if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return std::nullopt;
  return urls.constFirst().toLocalFile();
}

}  // namespace

bool TForm1::handleFileDrag(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data == nullptr || !data->hasUrls()) return false;
  const std::optional<QString> path = draggedFile(data->urls());
  // Not while a run sends or compares the image, as Open is not.
  if (!path || runs_.active()) {
    event->ignore();
    return true;
  }
  event->acceptProposedAction();
  if (event->type() == QEvent::Drop) {
    // After the drop has ended, so that the file manager is not held by a
    // warning box.
    QTimer::singleShot(0, this, [this, file = *path] {
      guarded(prompter_, [&] { openFromOutside(file); });
    });
  }
  return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!handleFileDrag(event)) event->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!handleFileDrag(event)) event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
  if (!handleFileDrag(event)) event->ignore();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The edits would paste a dropped file's URL as text; files go to the window.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      if (handleFileDrag(static_cast<QDropEvent*>(event))) return true;
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool leave = false;
  guarded(prompter_, [&] { leave = FormClose(); });
  if (leave)
    event->accept();
  else
    event->ignore();
}

}  // namespace zelbrix
