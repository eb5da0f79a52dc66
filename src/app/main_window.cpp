#include "main_window.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "../files/design_font.h"
#include "../files/image_file.h"
#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/run_report.h"
#include "button_pictures.h"
#include "designed_controls.h"
#include "language.h"
#include "recent_menu.h"
#include "station_window.h"
#include "tab_control.h"
#include "try_window.h"
#include "window_placement.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// "[*]" is where the desktop shows the modified mark.
const QString kStartCaption = u"Tavrel ZELBRIX[*]"_s;
const QString kCaptionPrefix = u"Tavrel - "_s;
const char* const kOverwriteQuestion = QT_TRANSLATE_NOOP("zelbrix::TForm1", "檔案已經存在,您要覆蓋它嗎?");
// The file dialogs' filters, and the extension a name saved under each gets.
const QStringList kImageSuffixes{u"232"_s, u"IR"_s};
const QStringList kImageFilters{u"*.232 (*.232)"_s, u"*.IR (*.IR)"_s};

QString suffixOfFilter(const QString& filter) {
  for (const QString& suffix : kImageSuffixes)
    if (filter.startsWith(u"*."_s + suffix)) return suffix;
  return kImageSuffixes.constFirst();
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
    : QMainWindow(parent),
      prompter_(prompter),
      store_(store),
      client_(buildClient()),
      portBar_(prompter, store, port, client_, this),
      runPanel_(prompter, document_.image(), port,
                {[this] { CollectSettings(); }, [this] { refreshSettingsFromImage(); }, [this] { keys_.showShownKey(); }},
                client_, this),
      settings_(document_.image(), client_, this),
      keys_(document_.image(), settings_.GroupBox3, this),
      edits_(prompter, {[this] { return captureState(); }, [this](const EditorState& state) { showState(state); }},
             this),
      marks_(keys_, settings_.SpeedButtons, runPanel_.Label17, this),
      sheets_(prompter, this, [this] { return sheetSource(); }, this),
      PortHandle(port) {
  buildFileButtons();
  keys_.Edit1->installEventFilter(this);
  edits_.watchLineEdit(keys_.Edit1);
  buildMenu();
  recent_ = new RecentFilesMenu(prompter_, store.settings(), RecentFiles1, this);
  wireHandlers();
  FormCreate();
  edits_.settle();
  Form2 = new TForm2(prompter_, [this] { saveConfirmedOverwrite(); }, this);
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
  setWindowTitle(kStartCaption);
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

void TForm1::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(u"MainMenu1"_s);
  auto item = [](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
  };
  File1 = bar->addMenu(tr("&File"));
  File1->setObjectName(u"File1"_s);
  Open1 = item(File1, u"Open1"_s, tr("&Open"));
  RecentFiles1 = File1->addMenu(tr("Recent &Files"));
  RecentFiles1->setObjectName(u"RecentFiles1"_s);
  Save1 = item(File1, u"Save1"_s, tr("&Save"));
  Save1->setEnabled(false);
  Saveas1 = item(File1, u"Saveas1"_s, tr("S&ave as..."));
  File1->addSeparator();
  CompareFile1 = item(File1, u"CompareFile1"_s, tr("&Compare With File…"));
  File1->addSeparator();
  PrintSheet1 = item(File1, u"PrintSheet1"_s, tr("Print S&heet…"));
  ExportSheet1 = item(File1, u"ExportSheet1"_s, tr("&Export Sheet as PDF…"));
  File1->addSeparator()->setObjectName(u"N1"_s);
  Exit1 = item(File1, u"Exit1"_s, tr("E&xit"));

  EditMenu1 = bar->addMenu(tr("&Edit"));
  EditMenu1->setObjectName(u"EditMenu1"_s);
  Undo1 = edits_.undoAction();
  Redo1 = edits_.redoAction();
  EditMenu1->addActions({Undo1, Redo1});
  EditMenu1->addSeparator();
  ClearMarks1 = item(EditMenu1, u"ClearMarks1"_s, tr("Clear &Marks"));
  ClearMarks1->setEnabled(false);

  View1 = bar->addMenu(tr("&View"));
  View1->setObjectName(u"View1"_s);
  Language1 = View1->addMenu(tr("&Language"));
  Language1->setObjectName(u"Language1"_s);
  LanguageChinese1 = item(Language1, u"LanguageChinese1"_s, tr("繁體中文"));
  LanguageEnglish1 = item(Language1, u"LanguageEnglish1"_s, tr("English"));
  auto* languages = new QActionGroup(this);
  for (QAction* language : {LanguageChinese1, LanguageEnglish1}) {
    language->setCheckable(true);
    languages->addAction(language);
  }
  // The language the window shows now; a new choice is checked once stored.
  (activeLanguage() == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1)->setChecked(true);

  Programmer1 = bar->addMenu(tr("Programmer"));
  Programmer1->setObjectName(u"Programmer1"_s);
  Programming1 = item(Programmer1, u"Programming1"_s, tr("&Programming Flash"));
  Read1 = item(Programmer1, u"Read1"_s, tr("&Read From Flash"));
  Compare1 = item(Programmer1, u"Compare1"_s, tr("&Compare With Flash"));
  Programmer1->addSeparator();
  Station1 = item(Programmer1, u"Station1"_s, tr("Production &Station…"));
  TryKey1 = item(Programmer1, u"TryKey1"_s, tr("&Try Key on Equipment…"));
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
  connect(Compare1, &QAction::triggered, this, run(&TForm1::Compare1Click));
  connect(CompareFile1, &QAction::triggered, this, run(&TForm1::CompareFile1Click));
  connect(PrintSheet1, &QAction::triggered, this, [this] { guarded(prompter_, [this] { sheets_.print(); }); });
  connect(ExportSheet1, &QAction::triggered, this, [this] { guarded(prompter_, [this] { sheets_.exportPdf(); }); });
  connect(ClearMarks1, &QAction::triggered, &marks_, &CompareMarks::clear);
  connect(&marks_, &CompareMarks::changed, ClearMarks1, &QAction::setEnabled);
  connect(recent_, &RecentFilesMenu::chosen, this,
          [this](const QString& path) { guarded(prompter_, [&] { loadImageFile(path); }); });

  // The user's changes to the settings are undo steps, once their handlers
  // have run (connected after them, so run after them).
  for (QComboBox* list : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7})
    connect(list, &QComboBox::activated, &edits_, &EditActions::changed);
  // Clicks only: the boxes also change when the window is set from an image.
  connect(CheckBox2, &QCheckBox::clicked, &edits_, &EditActions::changed);
  connect(CheckBox3, &QCheckBox::clicked, &edits_, &EditActions::changed);
  connect(Edit1, &QLineEdit::editingFinished, &edits_, &EditActions::changed);
  connect(Station1, &QAction::triggered, this, run(&TForm1::openStation));
  connect(TryKey1, &QAction::triggered, this, run(&TForm1::openTryWindow));
  for (const auto& [action, code] : {std::pair{LanguageChinese1, kLanguageDesigned}, std::pair{LanguageEnglish1, kLanguageEnglish}})
    connect(action, &QAction::triggered, this, [this, code] { guarded(prompter_, [this, code] { chooseLanguage(code); }); });

  connect(&runPanel_, &RunPanel::activeChanged, this, &TForm1::lockForRun);
  connect(&runPanel_, &RunPanel::finished, this, &TForm1::runFinished);
  // The window shows an image only when one was loaded: a cancelled or failed
  // open keeps what the window holds, unsaved edits included.
  connect(&document_, &ImageDocument::imageReplaced, this, &TForm1::refreshFromImage);
  connect(&document_, &ImageDocument::pathChanged, this, [this](const QString& path) {
    setCaptionFor(path);
    // Undoing the first Open leaves no file to save into.
    Save1->setEnabled(!path.isEmpty());
  });
  connect(&document_, &ImageDocument::saved, this, [this](const QString& path) {
    edits_.markSaved();
    recent_->add(path);
  });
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
    cell->installEventFilter(this);
    edits_.watchLineEdit(cell);
    // A cell's text changed and then left is an undo step. (The parts as
    // receivers: a focused cell ends its edit also while the window is
    // destroyed, after them.)
    connect(cell, &QLineEdit::editingFinished, &edits_, &EditActions::changed);
    connect(cell, &QLineEdit::textEdited, &marks_, [this, i] { marks_.cellEdited(i); });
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
  chain << Edit1 << CheckBox1 << Button3 << Button1 << BitBtn1 << BitBtn2 << ComboBox1;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::ComboBox2Change() { settings_.ComboBox2Change(); }

void TForm1::CheckBox3Click() { settings_.CheckBox3Click(); }

void TForm1::BitBtn1Click() { Open1Click(); }

void TForm1::BitBtn2Click() {
  // Saves into the file the caption names, also after a Save As.
  if (document_.namesFile())
    Save1Click();
  else
    Saveas1Click();
}

void TForm1::Exit1Click() { close(); }

void TForm1::Programming1Click() { Button3Click(); }

void TForm1::Read1Click() { Button1Click(); }

void TForm1::Compare1Click() {
  checkFieldsBeforeRun();
  runPanel_.startComparing();
}

void TForm1::chooseLanguage(const QString& code) {
  QAction* chosen = code == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1;
  QString error;
  if (!storeLanguage(store_.settings(), code, &error)) {
    // The check stays where the stored choice is.
    (storedLanguage(store_.settings()) == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1)->setChecked(true);
    prompter_.warning(tr("The language could not be stored."), error);
    return;
  }
  chosen->setChecked(true);
  prompter_.inform(code == activeLanguage() ? tr("The window keeps this language at the next start.")
                                            : tr("The window shows the chosen language from the next start of zelbrix."));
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
  collectInto(document_.image());
}

void TForm1::collectInto(FlashImage& image) const {
  settings_.collectInto(image);
  keys_.storeInto(image, ShownKey);
}

void TForm1::ApplySettings() {
  settings_.apply();
  keys_.setDisplayMode(CheckBox1->isChecked());
}

void TForm1::refreshSettingsFromImage() {
  LoadingImage = 1;
  // Back to 0 even when the refresh throws: left at 1 it would silence the
  // ASCII box for good.
  const auto restore = qScopeGuard([this] { LoadingImage = 0; });
  ApplySettings();
}

void TForm1::refreshFromImage() {
  refreshSettingsFromImage();
  keys_.showShownKey();
}

// ---------------------------------------------------------------- undo and redo

EditorState TForm1::captureState() const {
  EditorState state;
  state.image = document_.image();
  state.shownKey = ShownKey;
  state.settings = settings_.settings();
  // How the grid shows the key, which the box follows only once the switch is done.
  state.settings.ascii = keys_.asciiDisplay();
  state.shownFields = keys_.fields();
  state.filePath = document_.path();
  return state;
}

void TForm1::showState(const EditorState& state) {
  document_.restorePath(state.filePath);
  {
    LoadingImage = 1;
    const auto restore = qScopeGuard([this] { LoadingImage = 0; });
    document_.image() = state.image;
    settings_.setSettings(state.settings);
    keys_.setDisplayMode(state.settings.ascii);
  }
  keys_.showFields(state.shownKey, state.shownFields);
  // The 12-key rule wrote block 0 from its box; the image is the state's.
  document_.image() = state.image;
}

// ---------------------------------------------------------------- port

void TForm1::LoadPara() {
  if (portBar_.LoadPara()) settings_.setSpeedColumnLeft(kSpeedColumnTwelveKeys);
}

bool TForm1::SavePara() { return portBar_.SavePara(); }

void TForm1::ComboBox1Change() { portBar_.ComboBox1Change(); }

// ---------------------------------------------------------------- transfer runs

void TForm1::checkFieldsBeforeRun() const {
  // On a copy: a field that cannot be stored stops the run before anything
  // is sent, and the image stays as it is until the device has answered and
  // the run collects.
  if (runPanel_.active()) return;
  FlashImage scratch = document_.image();
  collectInto(scratch);
}

void TForm1::Button3Click() {
  checkFieldsBeforeRun();
  runPanel_.startProgramming();
}
FlashImage TForm1::collectedImage() const {
  FlashImage image = document_.image();
  collectInto(image);
  return image;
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
  if (!tryWindow_) tryWindow_ = editorTryWindow(prompter_, store_, *this);
  tryWindow_->showForKey(ShownKey);
}

void TForm1::Timer1Timer() { runPanel_.writeTick(); }
void TForm1::Timer2Timer() { runPanel_.verifyTick(); }
void TForm1::Button1Click() { runPanel_.startReading(); }
void TForm1::Timer3Timer() { runPanel_.readTick(); }

void TForm1::lockForRun(bool active) {
  // Opening a file mid-run would replace the image being written or compared.
  Open1->setEnabled(!active);
  BitBtn1->setEnabled(!active);
  recent_->setLocked(active);
  // The status line is the run's.
  CompareFile1->setEnabled(!active);
  portBar_.setLocked(active);
  edits_.setRunActive(active);
  // A new run's result replaces the last one's marks.
  if (active) marks_.clear();
}

void TForm1::runFinished(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunOutcome::ReadDone: edits_.replaced(readStepLabel()); break;
    case RunOutcome::Compared: marks_.show(ComparisonMarks(outcome.differences)); break;
    case RunOutcome::VerifyFailed: marks_.show(ComparisonMarks(outcome.differences), verificationDetail(outcome)); break;
    default: break;
  }
}

// ---------------------------------------------------------------- files

void TForm1::setCaptionFor(const QString& path) {
  setWindowTitle(path.isEmpty() ? kStartCaption : kCaptionPrefix + QFileInfo(path).fileName() + u"[*]"_s);
}

bool TForm1::saved(bool written, const QString& path, const QString& error) {
  if (written) return true;
  prompter_.warning(tr("The image could not be saved to\n%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
  return false;
}

void TForm1::loadImageFile(const QString& path, bool asStep) {
  // Typing not yet recorded stays one undo away.
  edits_.changed();
  QString error;
  if (!document_.open(path, &error)) {
    prompter_.warning(tr("The image could not be opened from\n%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
    return;
  }
  marks_.clear();
  if (asStep)
    edits_.replaced(openStepLabel(path));
  else
    edits_.markSaved();
  recent_->add(path);
}

// The file dialogs are made when first used: each reads its folder (icons,
// file types, a watch) as it is made, which start-up need not wait for.
QFileDialog& TForm1::openDialog() {
  if (OpenDialog1 == nullptr) {
    OpenDialog1 = imageDialog(this, u"OpenDialog1"_s, QFileDialog::AcceptOpen);
    if (!openFolder_.isEmpty()) OpenDialog1->setDirectory(openFolder_);
  }
  return *OpenDialog1;
}

QFileDialog& TForm1::saveDialog() {
  if (SaveDialog1 == nullptr) SaveDialog1 = imageDialog(this, u"SaveDialog1"_s, QFileDialog::AcceptSave);
  return *SaveDialog1;
}

void TForm1::Open1Click() {
  QFileDialog& dialog = openDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  if (const auto path = prompter_.chooseFile(dialog)) loadImageFile(*path);
}

void TForm1::openFromOutside(const QString& path, bool asStep) {
  if (runPanel_.active()) return;
  loadImageFile(path, asStep);
  // The next Open starts beside the file, as after choosing it there.
  openFolder_ = QFileInfo(path).absolutePath();
  if (OpenDialog1 != nullptr) OpenDialog1->setDirectory(openFolder_);
}

QFileDialog& TForm1::compareDialog() {
  if (CompareDialog1 == nullptr) {
    CompareDialog1 = imageDialog(this, u"CompareDialog1"_s, QFileDialog::AcceptOpen);
    CompareDialog1->setFileMode(QFileDialog::ExistingFile);
  }
  return *CompareDialog1;
}

void TForm1::CompareFile1Click() {
  QFileDialog& dialog = compareDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  if (const auto path = prompter_.chooseFile(dialog)) compareWithFile(*path);
}

void TForm1::compareWithFile(const QString& path) {
  if (runPanel_.active()) return;
  // The window's image as a save would write it.
  FlashImage expected = document_.image();
  collectInto(expected);
  FlashImage found;
  QString error;
  if (!readWholeImageFile(path, found, &error)) {
    prompter_.warning(tr("The image to compare with could not be opened from\n%1\n\n%2")
                          .arg(QDir::toNativeSeparators(path), error));
    return;
  }
  ComparisonMarks marks = ComparisonMarks::compare(expected, found);
  runPanel_.showStatus(marks.statusText());
  marks_.show(std::move(marks), tr("Compared with %1: expected is the window's image, found the file's.")
                                    .arg(QDir::toNativeSeparators(path)));
}

SheetSource TForm1::sheetSource() const {
  SheetSource source{document_.image(), document_.path(), QDateTime::currentDateTime()};
  collectInto(source.image);
  return source;
}

void TForm1::Save1Click() {
  CollectSettings();
  QString error;
  saved(document_.save(&error), ImagePath, error);
}

void TForm1::Saveas1Click() {
  QFileDialog& dialog = saveDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  const auto chosen = prompter_.chooseFile(dialog);
  if (!chosen) return;
  const QString path = withDefaultSuffix(*chosen, suffixOfFilter(dialog.selectedNameFilter()));
  if (document_.needsOverwriteConfirmation(path)) {
    Form2->Label1->setText(QFileInfo(path).fileName());
    Form2->Label2->setText(tr(kOverwriteQuestion));
    prompter_.runModal(*Form2);
    return;
  }
  CollectSettings();
  QString error;
  saved(document_.saveAs(path, &error), path, error);
}

void TForm1::saveConfirmedOverwrite() {
  CollectSettings();
  QString error;
  const bool written = document_.saveConfirmedOverwrite(&error);
  saved(written, document_.overwriteTarget(), error);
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
  prompter_.runModal(*Form3);
  switch (Form3->ExitChoice) {
    case ExitSaveAndLeave: {
      SavePara();
      CollectSettings();
      // The file the caption names and Save writes to.
      QString error;
      return saved(document_.save(&error), ImagePath, error);
    }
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
  if (!path || runPanel_.active()) {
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
