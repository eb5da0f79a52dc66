#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

#include "../files/design_font.h"
#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/equipment_try.h"
#include "../link/line_settings.h"
#include "../link/run_report.h"
#include "button_pictures.h"
#include "cause_words.h"
#include "designed_controls.h"
#include "station_window.h"
#include "tab_control.h"
#include "try_window.h"
#include "window_placement.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

TForm1::TForm1(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* parent)
    : QMainWindow(parent),
      prompter_(prompter),
      store_(store),
      client_(buildClient()),
      portBar_(prompter, store, port, client_, this),
      runPanel_(prompter, document_.image(), port,
                {[this] { CollectSettings(); }, [this] { view_.refreshSettings(); }, [this] { keys_.showShownKey(); },
                 // Typing in a cell when a read ends is kept as a step of its own.
                 [this] { edits_.changed(); }},
                client_, this),
      settings_(document_.image(), client_, this),
      keys_(document_.image(), settings_.GroupBox3, this),
      view_(document_, settings_, keys_),
      edits_(prompter, {[this] { return view_.capture(); }, [this](const EditorState& state) { view_.show(state); }},
             this),
      marks_(keys_, settings_.SpeedButtons, runPanel_.Label17, [this] { return view_.asShown(); }, this),
      sheets_(prompter, this, [this] { return sheetSource(); }, this),
      language_(prompter, store.settings(), this),
      commands_(prompter, keys_, client_,
                {[this] { edits_.changed(); }, [this](const QString& label) { edits_.changedAs(label); },
                 [this](const QString& text) {
                   // The status line is narrow; the note under the grid has the whole text. Its
                   // tooltip stays a comparison's.
                   Label17->setText(Label17->fontMetrics().elidedText(text, Qt::ElideRight, Label17->width()));
                 },
                 [this] { return library_.keyNote(view_.asShown(), ShownKey); }},
                this),
      library_(prompter, store.settings(), this,
               {{{},
                 [this] { return view_.asShown(); },
                 [this] { return ShownKey; },
                 [this](const CommandBytes& bytes, const QString& label, const std::optional<LineSettings>& line) {
                   return insertFromLibrary(bytes, label, line);
                 },
                 [this] {
                   openTryWindow();
                   return tryWindow_.get();
                 }},
                [this] { return commands_.commit(); },
                [this] { return collectedImage(); },
                [this] { commands_.refreshNote(); }},
               this),
      PortHandle(port) {
  buildFileButtons();
  edits_.watchLineEdit(keys_.Edit1);
  buildMenu();
  files_ = new FileActions(prompter_, store.settings(), document_, edits_,
                           {this, [this] { CollectSettings(); }, [this] { return collectedImage(); }}, RecentFiles1,
                           this);
  Form2 = files_->overwriteDialog();
  for (QObject* target : std::initializer_list<QObject*>{this, keys_.Edit1}) files_->watchDrops(target);
  wireHandlers();
  FormCreate();
  commands_.attachCells();
  edits_.watchLineEdit(commands_.CommandLine1);
  edits_.settle();
  // "Save and leave" writes into the file the caption names, so it is
  // offered whenever there is one.
  Form3 = new TForm3([this] { return document_.namesFile(); }, this);
}

TForm1::~TForm1() {
  // Its runs end (between ticks) while the editor it asks is still whole.
  station_.reset();
}

QWidget* TForm1::buildClient() {
  setObjectName(u"Form1"_s);
  setWindowTitle(FileActions::captionFor({}));
  resize(695, 511);
  move(244, 276);
  // Before any control is made: the labels that size themselves to their
  // text measure it in this font.
  setFont(designFont(11));
  setAcceptDrops(true);
  auto* client = new QWidget(this);
  client->setObjectName(u"client"_s);
  setCentralWidget(client);
  return client;
}

void TForm1::buildFileButtons() {
  Panel2 = panel(client_, u"Panel2"_s, {53, 10, 76, 42});
  BitBtn1 = make<QPushButton>(Panel2, u"BitBtn1"_s, {10, 8, 28, 28});
  BitBtn1->setIcon(openFolderPicture());
  BitBtn1->setAccessibleName(tr("Open"));
  BitBtn2 = make<QPushButton>(Panel2, u"BitBtn2"_s, {38, 8, 28, 28});
  BitBtn2->setIcon(floppyPicture());
  BitBtn2->setAccessibleName(tr("Save"));
  for (QPushButton* button : {BitBtn1, BitBtn2}) button->setIconSize(kPictureSize);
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

  const std::pair<QPushButton*, void (TForm1::*)()> buttonHandlers[]{{BitBtn1, &TForm1::BitBtn1Click},
      {BitBtn2, &TForm1::BitBtn2Click}, {Button3, &TForm1::Button3Click}, {Button1, &TForm1::Button1Click}};
  for (const auto& [button, handler] : buttonHandlers) connect(button, &QPushButton::clicked, this, run(handler));
  const std::pair<QAction*, void (TForm1::*)()> actionHandlers[]{{Open1, &TForm1::Open1Click},
      {Save1, &TForm1::Save1Click}, {Saveas1, &TForm1::Saveas1Click}, {CompareFile1, &TForm1::CompareFile1Click},
      {Exit1, &TForm1::Exit1Click}, {Programming1, &TForm1::Programming1Click}, {Read1, &TForm1::Read1Click},
      {Compare1, &TForm1::Compare1Click}, {Station1, &TForm1::openStation},
      {TryKey1, &TForm1::openTryWindow}, {InsertFromLibrary1, &TForm1::openLibrary},
      {AddToLibrary1, &TForm1::addToLibrary}};
  connect(commands_.TryButton1, &QPushButton::clicked, this, run(&TForm1::openTryWindow));
  connect(commands_.LibraryButton1, &QPushButton::clicked, this, run(&TForm1::openLibrary));
  for (const auto& [action, handler] : actionHandlers) connect(action, &QAction::triggered, this, run(handler));
  connect(PrintSheet1, &QAction::triggered, this, [this] { guarded(prompter_, [this] { sheets_.print(); }); });
  connect(ExportSheet1, &QAction::triggered, this, [this] { guarded(prompter_, [this] { sheets_.exportPdf(); }); });
  connect(ClearMarks1, &QAction::triggered, &marks_, &CompareMarks::clear);
  connect(CopyCommand1, &QAction::triggered, this, [this] { guarded(prompter_, [this] { commands_.copyCommand(); }); });
  connect(AppendChecksum1, &QAction::triggered, this,
          [this] { guarded(prompter_, [this] { commands_.appendChecksum(); }); });
  connect(&marks_, &CompareMarks::changed, ClearMarks1, &QAction::setEnabled);

  // The user's changes to the settings are undo steps, once their handlers
  // have run (connected after them, so run after them).
  for (QComboBox* list : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7})
    connect(list, &QComboBox::activated, &edits_, &EditActions::changed);
  // What the library says the shown command is depends on the line settings too.
  for (QComboBox* list : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6})
    connect(list, &QComboBox::activated, this, [this] { guarded(prompter_, [this] { commands_.refreshNote(); }); });
  auto followLibrary = [this] { guarded(prompter_, [this] { library_.followEditor(); }); };
  connect(&keys_, &KeyEditor::keyShown, this, followLibrary);
  connect(&edits_, &EditActions::stepped, this, followLibrary);
  // Clicks only: the boxes also change when the window is set from an image.
  connect(CheckBox2, &QCheckBox::clicked, &edits_, &EditActions::changed);
  connect(CheckBox3, &QCheckBox::clicked, &edits_, &EditActions::changed);
  connect(Edit1, &QLineEdit::editingFinished, &edits_, &EditActions::changed);

  connect(&runPanel_, &RunPanel::activeChanged, this, &TForm1::lockForRun);
  connect(&runPanel_, &RunPanel::finished, this, &TForm1::runFinished);
  // The window shows an image only when one was loaded: a cancelled or failed
  // open keeps what the window holds, unsaved edits included.
  connect(&document_, &ImageDocument::imageReplaced, this, &TForm1::refreshFromImage);
  connect(files_, &FileActions::captionChanged, this, &QWidget::setWindowTitle);
  connect(files_, &FileActions::savingChanged, this, [this](bool save, bool saveAs) {
    Save1->setEnabled(save);
    Saveas1->setEnabled(saveAs);
    BitBtn2->setEnabled(saveAs);
  });
  connect(files_, &FileActions::opened, &marks_, &CompareMarks::clear);
  connect(files_, &FileActions::compared, this,
          [this](const FlashImage& found, const QString& detail) { marks_.show({found}, detail); });
  // The marks follow the image through every step, undo and redo.
  connect(&edits_, &EditActions::stepped, &marks_, &CompareMarks::follow);
  connect(&edits_, &EditActions::modifiedChanged, this, &QWidget::setWindowModified);
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate() {
  portBar_.FillPortList();
  LoadPara();
  ComboBox1Change();

  settings_.fillLists();
  keys_.fillRelayList();
  keys_.createCells();
  for (int i = 0; i < kKeyDataLength; ++i) {
    QLineEdit* cell = CellEdits[std::size_t(i)];
    files_->watchDrops(cell);
    edits_.watchLineEdit(cell);
    // A cell's text changed and then left is an undo step. (The parts as
    // receivers: a focused cell ends its edit also while the window is
    // destroyed, after them.)
    connect(cell, &QLineEdit::editingFinished, &edits_, &EditActions::changed);
    connect(cell, &QLineEdit::textEdited, &marks_, &CompareMarks::follow);
  }
  setTabOrder();

  settings_.selectFirstItems();
  ComboBox7->setCurrentIndex(0);
  CheckBox3Click();
}

void TForm1::setTabOrder() {
  QList<QWidget*> chain{CheckBox3, CheckBox2, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6,
                        TabControl1->tabBar(), ComboBox7};
  for (QLineEdit* cell : CellEdits) chain << cell;
  chain << Edit1 << CheckBox1 << Button3 << Button1 << BitBtn1 << BitBtn2 << ComboBox1 << commands_.CommandLine1
        << commands_.LibraryButton1 << commands_.TryButton1;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::Compare1Click() {
  checkFieldsBeforeRun();
  runPanel_.startComparing();
}

// ---------------------------------------------------------------- key editing and settings

void TForm1::TabControl1Change() {
  edits_.keySwitch([this] { keys_.TabControl1Change(); });
}

void TForm1::selectKey(int number) {
  edits_.keySwitch([this, number] { keys_.selectKey(number); });
}

void TForm1::CheckBox1Click() {
  if (LoadingImage == 1) return;
  // A refused switch (the shown key could not be stored) puts the box back.
  auto back = qScopeGuard([this] {
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(keys_.asciiDisplay());
  });
  keys_.switchDisplay(CheckBox1->isChecked());
  back.dismiss();
  // One step with the typing it stored.
  edits_.changed();
}

void TForm1::CollectSettings() {
  // Typing not yet recorded becomes a step before it reaches a file or a device.
  edits_.changed();
  view_.collectInto(document_.image());
}

// ---------------------------------------------------------------- port

void TForm1::LoadPara() {
  if (portBar_.LoadPara()) settings_.setSpeedColumnLeft(kSpeedColumnTwelveKeys);
}

// ---------------------------------------------------------------- transfer runs

void TForm1::checkFieldsBeforeRun() const {
  // On a copy: a field that cannot be stored stops the run before anything
  // is sent, and the image stays as it is until the device has answered and
  // the run collects.
  if (!runPanel_.active()) view_.collected();
}

void TForm1::Button3Click() {
  checkFieldsBeforeRun();
  if (!runPanel_.active()) commands_.showRunWarnings(collectedImage());
  runPanel_.startProgramming();
}
void TForm1::openStation() {
  if (!station_) {
    station_ = std::make_unique<StationWindow>(
        prompter_, store_,
        StationEditorSide{[this] { return collectedImage(); }, [this] { return document_.path(); },
                          [this] { return portBar_.heldDevice(); }});
  }
  station_->show();
  station_->raise();
  station_->activateWindow();
}

void TForm1::openTryWindow() {
  if (!tryWindow_) {
    tryWindow_ = editorTryWindow(prompter_, store_, *this);
    library_.watchTries(tryWindow_.get());
  }
  tryWindow_->showForKey(ShownKey);
}

// ---------------------------------------------------------------- command library

QString TForm1::insertFromLibrary(const CommandBytes& bytes, const QString& label,
                                  const std::optional<LineSettings>& line) {
  if (runPanel_.active()) return tr("A run is active; the command cannot be inserted now.");
  commands_.insert(bytes, label, [&] {
    if (line) settings_.setSettings(withLineSettings(settings_.settings(), *line));
  });
  return {};
}

void TForm1::Timer1Timer() { runPanel_.writeTick(); }
void TForm1::Timer2Timer() { runPanel_.verifyTick(); }
void TForm1::Button1Click() {
  // Asked before the handshake: Cancel sends nothing.
  if (!runPanel_.active() && files_->maybeSave(tr("The image in the window has changes that are not saved.\n"
                                                  "Do you want to save them before the device's image replaces it?")))
    runPanel_.startReading();
}
void TForm1::Timer3Timer() { runPanel_.readTick(); }

void TForm1::lockForRun(bool active) {
  // Opening a file mid-run would replace the image being written or compared.
  Open1->setEnabled(!active);
  BitBtn1->setEnabled(!active);
  files_->setLocked(active, active && runPanel_.reading());
  // The status line is the run's.
  CompareFile1->setEnabled(!active);
  portBar_.setLocked(active);
  edits_.setRunActive(active);
  // A new run's result replaces the last one's marks.
  if (active) marks_.clear();
}

void TForm1::runFinished(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunOutcome::ReadDone:
      edits_.replaced(readStepLabel());
      files_->imageRead();
      break;
    case RunOutcome::Compared: marks_.show({outcome.flash}); break;
    case RunOutcome::VerifyFailed:
      marks_.show({outcome.flash, int(outcome.bytesReceived), false}, outcomeWords(outcome));
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- sheets

SheetSource TForm1::sheetSource() {
  SheetSource source{document_.image(), document_.path(), QDateTime::currentDateTime(), {}};
  view_.collectInto(source.image);
  source.libraryNames = library_.keyTitles(source.image);
  return source;
}

// ---------------------------------------------------------------- leaving

bool TForm1::FormClose() {
  if (runPanel_.active()) {
    // Asked instead of the exit question, which follows once the run has
    // stopped and the port is closed.
    if (!prompter_.ask(runPanel_.leavingQuestion())) return false;
    runPanel_.stop();
    portBar_.closePort();
  }
  // The station opened from here goes with the editor, shown or not: it asks
  // as its own close does, and every run it has is recorded first.
  if (station_ && !station_->readyToClose()) return false;
  prompter_.runModal(*Form3);
  switch (Form3->ExitChoice) {
    case ExitSaveAndLeave: {
      SavePara();
      // The file the caption names and Save writes to.
      return files_->save();
    }
    case ExitLeave:
      SavePara();
      return true;
    default:
      return false;
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // The designed place can lie partly off a small screen (the bottom of a
  // laptop's): the window is kept on the screen it opens on.
  if (const QScreen* on = screen()) move(placeWithin(frameGeometry(), on->availableGeometry()).topLeft());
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
