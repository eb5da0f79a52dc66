// The main window: the device's settings and the nine keys' data, the port
// choice, and the commands that open, save, program and read images.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

#include "../files/exit_dialog.h"
#include "../files/overwrite_dialog.h"
#include "../image/flash_image.h"
#include "../link/run_timers.h"
#include "../link/transfer_runs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class SerialPort;
class TabControl;

class TForm1 : public QMainWindow, private RunHost {
  Q_OBJECT
 public:
  // Builds the window and runs its start-up (which opens the saved port).
  TForm1(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up and layout rules.
  void FormCreate();
  void ComboBox2Change();
  void CheckBox3Click();
  void SpeedButton1Click() { selectKey(1); }
  void SpeedButton2Click() { selectKey(2); }
  void SpeedButton3Click() { selectKey(3); }
  void SpeedButton4Click() { selectKey(4); }
  void SpeedButton5Click() { selectKey(5); }
  void SpeedButton6Click() { selectKey(6); }
  void SpeedButton7Click() { selectKey(7); }
  void SpeedButton8Click() { selectKey(8); }
  void SpeedButton9Click() { selectKey(9); }
  void BitBtn1Click();
  void BitBtn2Click();
  void Exit1Click();
  void Programming1Click();
  void Read1Click();

  // Key editing.
  void ShowKey(int key);
  void StoreKey(int key);
  void TabControl1Change();
  void CheckBox1Click();

  // Settings translation.
  void CollectSettings();
  void ApplySettings();
  // The whole window from the image: settings (grid silenced), then the shown key.
  void refreshFromImage();

  // Port.
  void FillPortList();
  void LoadPara();
  // False when the choice could not be stored; the user has been told.
  bool SavePara();
  void ComboBox1Change();
  void OpenPort();
  void ShowPortError(const QString& devicePath);
  // The open port was found gone.
  void portLost();

  // Transfer runs.
  void Button3Click();
  void Timer1Timer();
  void Timer2Timer();
  void Button1Click();
  void Timer3Timer();
  void ShowNoResponse() override;
  const TransferRuns& runs() const { return runs_; }
  TransferRuns& runs() { return runs_; }

  // Image files and leaving.
  void Open1Click();
  // A file named on the command line or dropped on the window: opened as
  // Open opens a chosen file. Refused while a run is active, as Open is.
  void openFromOutside(const QString& path);
  void Save1Click();
  void Saveas1Click();
  // The write that the overwrite confirmation agreed to.
  void saveConfirmedOverwrite();
  // True when the window may close.
  bool FormClose();

  FlashImage flashImage;
  int ShownKey = 0;
  int LoadingImage = 0;
  QString ImagePath;
  int FileOpened = 0;
  QString PortName;
  SerialPort& PortHandle;

  TForm2* Form2 = nullptr;
  TForm3* Form3 = nullptr;

  // Controls, named as designed.
  QFrame* Panel1;
  QFrame* Panel2;
  QFrame* Panel3;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label18;
  QPushButton* Button3;
  QPushButton* Button1;
  QGroupBox* GroupBox1;
  std::array<QToolButton*, kKeyCount> SpeedButtons;  // SpeedButton1 to SpeedButton9
  QToolButton* SpeedButtonU;
  QToolButton* SpeedButtonS;
  QToolButton* SpeedButtonD;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox2;
  QLabel* Label17;
  QLabel* Label20;
  QProgressBar* ProgressBar1;
  QLabel* Label19;
  QLabel* Label21;
  QGroupBox* GroupBox3;
  QLabel* Label2;
  QComboBox* ComboBox2;
  QLabel* Label3;
  QComboBox* ComboBox3;
  QLabel* Label4;
  QComboBox* ComboBox4;
  QLabel* Label5;
  QComboBox* ComboBox5;
  QLabel* Label6;
  QComboBox* ComboBox6;
  QCheckBox* CheckBox1;
  TabControl* TabControl1;
  QLabel* Label15;
  QLabel* Label14;
  QLabel* Label16;
  QLineEdit* Edit1;
  QLabel* Label22;
  QComboBox* ComboBox7;
  std::array<QLineEdit*, kKeyDataLength> CellEdits{};
  QTimer* Timer1;
  QTimer* Timer2;
  QTimer* Timer3;
  QFileDialog* OpenDialog1;
  QFileDialog* SaveDialog1;
  QMenu* File1;
  QAction* Open1;
  QAction* Save1;
  QAction* Saveas1;
  QAction* Exit1;
  QMenu* Programmer1;
  QAction* Programming1;
  QAction* Read1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  void buildMenu();
  void buildTimers();
  void createCells();
  void setTabOrder();
  void wireHandlers();
  void selectKey(int number);
  void setCountControlsVisible(bool visible);
  void setSpeedColumnLeft(int left);
  void setCaptionFor(const QString& path);
  bool writeImageTo(const QString& path);
  void loadImageFile(const QString& path);
  void nameControls();
  void nameCells(int key);
  // Takes a file drag wherever it is over the window; false when it is no file drag.
  bool handleFileDrag(QDropEvent* event);

  // RunHost
  void startRunTimer(RunTimer timer) override;
  void stopRunTimer(RunTimer timer) override;
  void rearmRunTimer(RunTimer timer) override;
  void setProgramButtonEnabled(bool enabled) override;
  void setReadButtonEnabled(bool enabled) override;
  void setStatus(const QString& text) override;
  void stepProgress() override;
  void resetProgress() override;
  void pause(int ms) override;
  void collectSettings() override { CollectSettings(); }
  void applySettingsFromImage() override;
  void showShownKey() override { ShowKey(ShownKey); }
  void runActiveChanged(bool active) override;
  void runEnded(const RunOutcome& outcome) override;

  Prompter& prompter_;
  PortChoiceStore& store_;
  TransferRuns runs_;
  std::unique_ptr<RunTimers> runTimers_;
  QString saveAsPath_;  // the path last chosen in the Save As dialog
};

}  // namespace zelbrix
