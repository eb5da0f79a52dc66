// The try window: a key's command sent from the PC to the equipment the
// keypad will drive, at the image's output settings (or others chosen for
// the try), out of a port the user picks, with the reply shown in the
// command line's two forms. Each try opens the port and closes it again, so
// that a terminal program can use it in between.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "../image/flash_image.h"
#include "../link/equipment_try.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class TForm1;
class TryList;
class TrySettingsBox;

// What the try window takes from the editor.
struct TryEditorSide {
  // The image as a run would send it (settings and shown key collected into
  // a copy); may throw as collecting does.
  std::function<FlashImage()> image;
  // The device the editor holds open for programming; empty when none.
  std::function<QString()> heldDevice;
  // Writes the settings into the editor's settings as one undo step; the
  // reason when that cannot be done now.
  std::function<QString(const LineSettings&)> useSettings;
};

class TryWindow final : public QDialog {
  Q_OBJECT
 public:
  // `port` is the window's own, opened for each try; a serial port when null.
  TryWindow(Prompter& prompter, PortChoiceStore& store, TryEditorSide editor, std::unique_ptr<SerialPort> port = {},
            QWidget* parent = nullptr);
  ~TryWindow() override;

  // Shows the window for key `key` (0 to 8) with the image's settings.
  void showForKey(int key);
  // The key shown in the editor changed: the window follows, unless a walk
  // through the keys is under way.
  void followKey(int key);

  // The user's commands. Each ends with its outcome in the window.
  void send();
  // Starts the walk through K1 to K9, or stops it after the try under way.
  void sendAllKeys();
  void useSettingsInImage();
  void takeImageSettings();
  void copyList();

  bool trying() const { return attempt_.active(); }
  bool walking() const { return walking_; }
  const std::vector<TryReport>& reports() const { return reports_; }

  QComboBox* portList;
  QComboBox* keyList;
  QLabel* infraredNote;
  TrySettingsBox* settingsBox;
  QSpinBox* waitSpin;
  QSpinBox* pauseSpin;
  QPushButton* sendButton;
  QPushButton* sendAllButton;
  QLabel* sentLabel;
  QLabel* resultLabel;
  QLineEdit* replyHex;
  QLineEdit* replyText;
  TryList* tryList;
  QPushButton* copyButton;
  // Drives the listening of a try under way.
  QTimer* listenTimer;
  // The pause between two keys of a walk; the port is closed meanwhile.
  QTimer* pauseTimer;

 signals:
  void tryEnded(const zelbrix::TryReport& report);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void buildControls();
  void fillPortList();
  void showInfraredNote(const FlashImage& image);
  // Starts a try of key `key`; false when none could start (nothing to
  // send), which the window has said.
  bool startTry(int key);
  void listenTick();
  void finishTry();
  void showReport(const TryReport& report);
  void walkOn();
  // The next key of the walk that has something to send.
  std::optional<int> nextWalkKey() const;
  void endWalk();
  void setBusy(bool busy);

  Prompter& prompter_;
  PortChoiceStore& store_;
  TryEditorSide editor_;
  std::unique_ptr<SerialPort> port_;
  EquipmentTry attempt_;
  std::vector<TryReport> reports_;
  bool walking_ = false;
  int walkKey_ = 0;
};

// A try window over the editor: its image, its programming port, its
// settings for "use these in the image", following its shown key.
std::unique_ptr<TryWindow> editorTryWindow(Prompter& prompter, PortChoiceStore& store, TForm1& editor,
                                           std::unique_ptr<SerialPort> port = {});

}  // namespace zelbrix
