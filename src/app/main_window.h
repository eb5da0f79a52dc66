// The main window: puts the parts together (document and its file work, key
// editor, settings, port bar, run panel), builds the menus and takes leaving.
// The designed handlers are its entry points; each hands the work to the
// part that owns it.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "../files/exit_dialog.h"
#include "../files/image_document.h"
#include "../files/overwrite_dialog.h"
#include "command_line_edit.h"
#include "compare_marks.h"
#include "edit_actions.h"
#include "file_actions.h"
#include "image_view.h"
#include "key_editor.h"
#include "language_menu.h"
#include "library_actions.h"
#include "port_bar.h"
#include "run_panel.h"
#include "settings_panel.h"
#include "sheet_actions.h"

class QAction;
class QMenu;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class SerialPort;
class StationWindow;
class TryWindow;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and runs its start-up (which opens the saved port).
  TForm1(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* parent = nullptr);
  ~TForm1() override;

  // The parts, for what works with the editor from outside it (its image,
  // its port, whether a run is going).
  ImageDocument& document() { return document_; }
  KeyEditor& keyEditor() { return keys_; }
  SettingsPanel& settingsPanel() { return settings_; }
  PortBar& portBar() { return portBar_; }
  RunPanel& runPanel() { return runPanel_; }
  EditActions& editActions() { return edits_; }
  CompareMarks& compareMarks() { return marks_; }
  FileActions& fileActions() { return *files_; }
  CommandLine& commandLine() { return commands_; }
  // The image as a run would send it: the window's settings and shown key
  // collected into a copy (the editor's own image stays as it is). Throws
  // as CollectSettings does.
  FlashImage collectedImage() const { return view_.collected(); }
  // The image as the window shows it, for a sheet, with the library's names
  // of its keys' commands; throws as a collect does.
  SheetSource sheetSource();
  // The production station, opened from the Programmer menu; null until then.
  StationWindow* station() const { return station_.get(); }
  void openStation();
  // Programmer › Try Key on Equipment…: the try window for the shown key;
  // null until first opened.
  void openTryWindow();
  TryWindow* tryWindow() const { return tryWindow_.get(); }
  // The command library, read when first used.
  LibraryActions& libraryActions() { return library_; }
  CommandLibrary& library() { return library_.library(); }
  void useLibraryFolders(std::vector<LibraryFolder> folders) { library_.useFolders(std::move(folders)); }
  // Edit › Insert from Library… and the button beside the command line:
  // the library's window for the shown key; null until first opened.
  void openLibrary() { library_.open(); }
  LibraryDialog* libraryDialog() const { return library_.dialog(); }
  bool libraryRead() const { return library_.read(); }
  // Edit › Add to Library….
  void addToLibrary() { library_.addShownKey(); }

 private:
  Prompter& prompter_;
  PortChoiceStore& store_;
  std::unique_ptr<StationWindow> station_;
  ImageDocument document_;
  QWidget* client_;
  PortBar portBar_;
  RunPanel runPanel_;
  SettingsPanel settings_;
  KeyEditor keys_;
  ImageView view_;
  EditActions edits_;
  CompareMarks marks_;
  SheetActions sheets_;
  LanguageMenu language_;
  CommandLine commands_;
  // Made once the menu it fills is built.
  FileActions* files_ = nullptr;
  // Destroyed before the parts it asks.
  std::unique_ptr<TryWindow> tryWindow_;
  // Destroyed before the try window it watches.
  LibraryActions library_;

 public:
  // Start-up and layout rules.
  void FormCreate();
  void ComboBox2Change() { settings_.ComboBox2Change(); }
  void CheckBox3Click() { settings_.CheckBox3Click(); }
  void SpeedButton1Click() { selectKey(1); }
  void SpeedButton2Click() { selectKey(2); }
  void SpeedButton3Click() { selectKey(3); }
  void SpeedButton4Click() { selectKey(4); }
  void SpeedButton5Click() { selectKey(5); }
  void SpeedButton6Click() { selectKey(6); }
  void SpeedButton7Click() { selectKey(7); }
  void SpeedButton8Click() { selectKey(8); }
  void SpeedButton9Click() { selectKey(9); }
  void BitBtn1Click() { Open1Click(); }
  // The floppy: into the file the caption names, else Save As.
  void BitBtn2Click() { files_->saveOrSaveAs(); }
  void Exit1Click() { close(); }
  void Programming1Click() { Button3Click(); }
  void Read1Click() { Button1Click(); }
  // Programmer › Compare With Flash: the read run, compared with the window's image.
  void Compare1Click();

  // Key editing.
  void TabControl1Change();
  void CheckBox1Click();

  // Settings translation: the settings and the shown key into the image,
  // and the settings from it.
  void CollectSettings();
  void ApplySettings() { view_.applySettings(); }
  // The whole window from the image: settings (grid silenced), then the shown key.
  void refreshFromImage() { view_.refresh(); }

  // Port.
  void LoadPara();
  // False when the choice could not be stored; the user has been told.
  bool SavePara() { return portBar_.SavePara(); }
  void ComboBox1Change() { portBar_.ComboBox1Change(); }

  // Transfer runs.
  void Button3Click();
  void Timer1Timer();
  void Timer2Timer();
  // Read From Flash: over unsaved changes the user is first asked whether to
  // save them; Cancel sends nothing.
  void Button1Click();
  void Timer3Timer();
  const TransferRuns& runs() const { return runPanel_.runs(); }
  TransferRuns& runs() { return runPanel_.runs(); }

  // Image files and leaving. Save, Save As and the floppy button wait while a
  // read or a comparison is active.
  void Open1Click() { files_->open(); }
  // A file named on the command line or dropped on the window: opened as
  // Open opens a chosen file. Refused while a run is active, as Open is.
  // The file given at start-up is where editing starts, no step to undo.
  void openFromOutside(const QString& path, bool asStep = true) { files_->openFromOutside(path, asStep); }
  // File › Compare With File…: the window's image against another image file.
  void CompareFile1Click() { files_->compare(); }
  void compareWithFile(const QString& path) { files_->compareWith(path); }
  void Save1Click() { files_->save(); }
  void Saveas1Click() { files_->saveAs(); }
  // The write that the overwrite confirmation agreed to.
  void saveConfirmedOverwrite() { files_->saveConfirmedOverwrite(); }
  // True when the window may close. During a run the user is first asked
  // whether to stop it; the exit question follows once it has stopped.
  bool FormClose();

  // The state and controls by their designed names, each held by its part.
  FlashImage& flashImage = document_.image();
  const int& ShownKey = keys_.ShownKey;
  const int& LoadingImage = view_.LoadingImage;
  const QString& ImagePath = document_.path();
  const int& FileOpened = document_.fileOpened();
  const QString& PortName = portBar_.PortName;
  SerialPort& PortHandle;

  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;

  QFrame* Panel2;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QFrame* const& Panel3 = portBar_.Panel3;
  QLabel* const& Label1 = portBar_.Label1;
  QComboBox* const& ComboBox1 = portBar_.ComboBox1;
  QLabel* const& Label18 = portBar_.Label18;
  QFrame* const& Panel1 = runPanel_.Panel1;
  QPushButton* const& Button3 = runPanel_.Button3;
  QPushButton* const& Button1 = runPanel_.Button1;
  QLabel* const& Label17 = runPanel_.Label17;
  QLabel* const& Label20 = runPanel_.Label20;
  QProgressBar* const& ProgressBar1 = runPanel_.ProgressBar1;
  QLabel* const& Label19 = runPanel_.Label19;
  QLabel* const& Label21 = runPanel_.Label21;
  QTimer* const& Timer1 = runPanel_.Timer1;
  QTimer* const& Timer2 = runPanel_.Timer2;
  QTimer* const& Timer3 = runPanel_.Timer3;
  QGroupBox* const& GroupBox1 = settings_.GroupBox1;
  const std::array<QToolButton*, kKeyCount>& SpeedButtons = settings_.SpeedButtons;
  QToolButton* const& SpeedButtonU = settings_.SpeedButtonU;
  QToolButton* const& SpeedButtonS = settings_.SpeedButtonS;
  QToolButton* const& SpeedButtonD = settings_.SpeedButtonD;
  QCheckBox* const& CheckBox3 = settings_.CheckBox3;
  QCheckBox* const& CheckBox2 = settings_.CheckBox2;
  QGroupBox* const& GroupBox3 = settings_.GroupBox3;
  QLabel* const& Label2 = settings_.Label2;
  QComboBox* const& ComboBox2 = settings_.ComboBox2;
  QLabel* const& Label3 = settings_.Label3;
  QComboBox* const& ComboBox3 = settings_.ComboBox3;
  QLabel* const& Label4 = settings_.Label4;
  QComboBox* const& ComboBox4 = settings_.ComboBox4;
  QLabel* const& Label5 = settings_.Label5;
  QComboBox* const& ComboBox5 = settings_.ComboBox5;
  QLabel* const& Label6 = settings_.Label6;
  QComboBox* const& ComboBox6 = settings_.ComboBox6;
  QCheckBox* const& CheckBox1 = settings_.CheckBox1;
  TabControl* const& TabControl1 = keys_.TabControl1;
  QLabel* const& Label15 = keys_.Label15;
  QLabel* const& Label14 = keys_.Label14;
  QLabel* const& Label16 = keys_.Label16;
  QLineEdit* const& Edit1 = keys_.Edit1;
  QLabel* const& Label22 = keys_.Label22;
  QComboBox* const& ComboBox7 = keys_.ComboBox7;
  const std::array<QLineEdit*, kKeyDataLength>& CellEdits = keys_.CellEdits;
  QMenu* File1;
  QAction* Open1;
  QMenu* RecentFiles1;
  QAction* Save1;
  QAction* Saveas1;
  QAction* CompareFile1;
  QAction* PrintSheet1;
  QAction* ExportSheet1;
  QAction* Exit1;
  QMenu* EditMenu1;
  QAction* Undo1;
  QAction* Redo1;
  QAction* ClearMarks1;
  QAction* CopyCommand1;
  QAction* AppendChecksum1;
  QAction* InsertFromLibrary1;
  QAction* AddToLibrary1;
  QMenu* View1;
  QMenu* const& Language1 = language_.Language1;
  QAction* const& LanguageChinese1 = language_.LanguageChinese1;
  QAction* const& LanguageEnglish1 = language_.LanguageEnglish1;
  QMenu* Programmer1;
  QAction* Programming1;
  QAction* Read1;
  QAction* Compare1;
  QAction* Station1;
  QAction* TryKey1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildClient();
  void buildFileButtons();
  void buildMenu();
  void setTabOrder();
  void wireHandlers();
  // The fields as a run would collect them, before its handshake: throws
  // when one cannot be stored, with nothing sent.
  void checkFieldsBeforeRun() const;
  // What may not change under a run is locked while one is active.
  void lockForRun(bool active);
  // Key n (1 to 9) as its key button chooses it.
  void selectKey(int number);
  // The end of a run: a read is a step, a comparison or failed verification
  // is shown in the grid.
  void runFinished(const RunOutcome& outcome);
  // The library dialog's insert: the bytes and the count, and the line
  // settings when given, as one step; the reason when it cannot be done now.
  QString insertFromLibrary(const CommandBytes& bytes, const QString& label, const std::optional<LineSettings>& line);

  bool placed_ = false;
};

}  // namespace zelbrix
