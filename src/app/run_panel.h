// The run panel: the two start buttons, the status line, the progress bar
// with its byte count, and the three run timers. It hosts the editor's
// programming and read runs and says when one begins and ends.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "../link/run_timers.h"
#include "../link/transfer_runs.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace zelbrix {

class Prompter;
class SerialPort;

// What a run needs from the editor around it.
struct RunEditorSide {
  // The window's settings and shown key into the image; may throw.
  std::function<void()> collectSettings;
  // The window's settings from the image, the grid silenced meanwhile.
  std::function<void()> applySettingsFromImage;
  std::function<void()> showShownKey;
  // A read's answer is about to replace the image.
  std::function<void()> imageAboutToBeReplaced;
};

class RunPanel : public QObject, private RunHost {
  Q_OBJECT
 public:
  // Builds Panel1 and the progress row in `client`.
  RunPanel(Prompter& prompter, FlashImage& image, SerialPort& port, RunEditorSide editor, QWidget* client,
           QObject* parent = nullptr);
  ~RunPanel() override;

  // The commands and ticks of the runs.
  void startProgramming();
  void startReading();
  // A read whose answer is compared with the window's image (Timer3 ticks it).
  void startComparing();
  void writeTick();
  void verifyTick();
  void readTick();

  bool active() const { return runs_.active(); }
  // A read or a comparison is active.
  bool reading() const { return runs_.reading(); }
  // Ends the active run between two ticks; nothing more is sent.
  void stop();
  // What leaving now would do to the active run, asked as a question.
  QString leavingQuestion() const;
  const TransferRuns& runs() const { return runs_; }
  TransferRuns& runs() { return runs_; }
  // A result shown in the status line outside a run (a comparison with a file).
  void showStatus(const QString& text) { setStatus(text); }

  QFrame* Panel1;
  QPushButton* Button3;
  QPushButton* Button1;
  QLabel* Label17;
  QLabel* Label20;
  QProgressBar* ProgressBar1;
  QLabel* Label19;
  QLabel* Label21;
  QTimer* Timer1;
  QTimer* Timer2;
  QTimer* Timer3;

 signals:
  // A run has begun (true) or ended (false): what may not change under a
  // run is locked by this alone.
  void activeChanged(bool active);
  // A run has ended, after its last change to the window; on the failure
  // paths before the box.
  void finished(const zelbrix::RunOutcome& outcome);

 private:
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
  void collectSettings() override { editor_.collectSettings(); }
  void applySettingsFromImage() override { editor_.applySettingsFromImage(); }
  void showShownKey() override { editor_.showShownKey(); }
  void imageAboutToBeReplaced() override { editor_.imageAboutToBeReplaced(); }
  void ShowNoResponse() override;
  void runActiveChanged(bool active) override;
  void runEnded(const RunOutcome& outcome) override;

  Prompter& prompter_;
  RunEditorSide editor_;
  TransferRuns runs_;
  std::unique_ptr<RunTimers> runTimers_;
};

}  // namespace zelbrix
