/*
 * Stands between the transfer runs and the window. Start calls and timer ticks go into the runs,
 * and the runs answer through the host functions, which change the buttons, status line, progress
 * bar and timers or call back into the editor. The beginning and end of a run leave here as
 * signals, so the panel needs no knowledge of who listens.
 */
#include "run_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "../files/prompter.h"
#include "../link/device_protocol.h"
#include "designed_controls.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The context has to be the full class name, since tr in ShowNoResponse looks the lines up under
// it.
const char* const kNoResponseLines[] = {QT_TRANSLATE_NOOP("zelbrix::RunPanel", "裝置沒有回應! 請確認:"), " ",
                                        QT_TRANSLATE_NOOP("zelbrix::RunPanel", " 1 . 通訊埠設定是否正確 "),
                                        QT_TRANSLATE_NOOP("zelbrix::RunPanel", " 2 . RS232連結線接好沒 "),
                                        QT_TRANSLATE_NOOP("zelbrix::RunPanel", " 3 . 電源是否有給電")};

}  // namespace

// The runs receive this object as their host before its controls and timers exist, so no host call
// may come until the constructor body is done.
RunPanel::RunPanel(Prompter& prompter, FlashImage& image, SerialPort& port, RunEditorSide editor, QWidget* client,
                   QObject* parent)
    : QObject(parent), prompter_(prompter), editor_(std::move(editor)), runs_(image, port, *this) {
  Panel1 = panel(client, u"Panel1"_s, {10, 88, 178, 137});
  Button3 = make<QPushButton>(Panel1, u"Button3"_s, {18, 20, 142, 32}, tr("開'始燒錄"));
  Button1 = make<QPushButton>(Panel1, u"Button1"_s, {18, 52, 142, 32}, tr("讀取 Flash 內容"));

  Label17 = make<QLabel>(client, u"Label17"_s, {41, 416, 145, 17}, u"   "_s);
  Label17->setAlignment(Qt::AlignCenter);
  Label20 = make<QLabel>(client, u"Label20"_s, {12, 442, 33, 16}, tr("進度"));
  ProgressBar1 = make<QProgressBar>(client, u"ProgressBar1"_s, {48, 440, 142, 17});
  ProgressBar1->setRange(0, kProgressMax);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Label19 = make<QLabel>(client, u"Label19"_s, {200, 442, 25, 17}, u"0"_s);
  Label21 = make<QLabel>(client, u"Label21"_s, {232, 442, 49, 17}, tr("BYTES"));
  nameAfterLabel(ProgressBar1, Label20);

  // The timers are children of the panel and go with its QObject base, after the members.
  // RunTimers, which works with them, is therefore destroyed before they are.
  auto timer = [this](const QString& name) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    return t;
  };
  Timer1 = timer(u"Timer1"_s);
  Timer2 = timer(u"Timer2"_s);
  Timer3 = timer(u"Timer3"_s);
  // One callback serves all three timers and picks the tick by the timer that fired.
  runTimers_ = std::make_unique<RunTimers>(Timer1, Timer2, Timer3, [this](RunTimer which) {
    guarded(prompter_, [this, which] {
      switch (which) {
        case RunTimer::Write: writeTick(); break;
        case RunTimer::Verify: verifyTick(); break;
        case RunTimer::Read: readTick(); break;
      }
    });
  });
}

RunPanel::~RunPanel() = default;

// The only calls into the runs.
void RunPanel::startProgramming() { runs_.startProgramming(); }
void RunPanel::startReading() { runs_.startRead(); }
void RunPanel::startComparing() { runs_.startCompare(); }
void RunPanel::writeTick() { runs_.writeTick(); }
void RunPanel::verifyTick() { runs_.verifyTick(); }
void RunPanel::readTick() { runs_.readTick(); }
void RunPanel::stop() { runs_.stop(); }

// Meant for an active run: the last branch takes whatever the others did not match, so with no run
// going it would still speak of programming. The comparison is tested first because it runs on the
// read timer too and would otherwise be described as a plain read.
QString RunPanel::leavingQuestion() const {
  QString what;
  if (runs_.comparing())
    what = tr("A comparison with the device is going: leaving stops it, and its result is not shown.");
  else if (runTimers_->isActive(RunTimer::Read))
    what = tr("A read run is going: leaving stops it, and the editor does not get the device's flash.");
  else if (runTimers_->isActive(RunTimer::Verify))
    what = tr("A programming run is verifying the device: leaving stops it, and whether the device holds the image "
              "stays unknown.");
  else
    what = tr("A programming run is going: leaving stops it, and the device will be left half-programmed.");
  return what + u"\n\n"_s + tr("Stop the run and leave?");
}

void RunPanel::ShowNoResponse() {
  QStringList lines;
  for (const char* line : kNoResponseLines) lines << tr(line);
  prompter_.warning(lines.join(u'\n'));
}

void RunPanel::startRunTimer(RunTimer timer) { runTimers_->start(timer); }

void RunPanel::stopRunTimer(RunTimer timer) { runTimers_->stop(timer); }

void RunPanel::rearmRunTimer(RunTimer timer) { runTimers_->rearm(timer); }

void RunPanel::setProgramButtonEnabled(bool enabled) { Button3->setEnabled(enabled); }

void RunPanel::setReadButtonEnabled(bool enabled) { Button1->setEnabled(enabled); }

void RunPanel::setStatus(const QString& text) {
  Label17->setText(shownStatus(text));
  // A tooltip belongs to the text it was set with, so new text drops it.
  Label17->setToolTip(QString());
}

void RunPanel::runEnded(const RunOutcome& outcome) {
  // Only a stopped run gets its text here, and before the signal, so a listener may still replace
  // it.
  if (outcome.end == RunOutcome::Stopped) setStatus(tr("Run stopped"));
  emit finished(outcome);
}

void RunPanel::stepProgress() {
  // The bar also serves as the frame counter: going from 3 to 4 shows 4 times kFrameDataLength
  // bytes. At kProgressMax further steps change neither the bar nor the count.
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, kProgressMax));
  Label19->setText(QString::number(ProgressBar1->value() * kFrameDataLength));
}

void RunPanel::resetProgress() { ProgressBar1->setValue(0); }

// Blocks the calling thread, so no timer of that thread fires and nothing is repainted meanwhile.
// The value must not be negative, as the cast would turn it into a huge wait.
void RunPanel::pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void RunPanel::runActiveChanged(bool active) { emit activeChanged(active); }

}  // namespace zelbrix
