#include "station_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "../files/prompter.h"
#include "cause_words.h"
#include "station_counters.h"
#include "station_record_panel.h"
#include "station_slots_dialog.h"
#include "station_tile.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Tiles are drawn at most this often; progress comes far more often.
constexpr int kRedrawMs = 100;
// A close that waits longer than this says what for.
constexpr int kClosingNoteMs = 1000;

int columnsFor(int count) { return count <= 1 ? 1 : count <= 4 ? 2 : count <= 9 ? 3 : 4; }

}  // namespace

StationWindow::StationWindow(Prompter& prompter, PortChoiceStore& store, std::optional<StationEditorSide> editor,
                             PortRun::PortFactory makePort, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter), station_(store, std::move(makePort)), redraw_(new QTimer(this)) {
  setObjectName(u"StationWindow"_s);
  setWindowTitle(tr("ZELBRIX Production Station"));

  if (editor && editor->heldDevice) station_.setHeldDevice(editor->heldDevice);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(buildTop(std::move(editor)));
  warning = new QLabel(this);
  warning->setObjectName(u"warning"_s);
  warning->setWordWrap(true);
  warning->setStyleSheet(u"QLabel { background: #c62828; color: white; padding: 4px; font-weight: bold; }"_s);
  warning->hide();
  layout->addWidget(warning);
  closingNote = new QLabel(this);
  closingNote->setObjectName(u"closingNote"_s);
  closingNote->setStyleSheet(u"QLabel { background: #1a5fc8; color: white; padding: 4px; font-weight: bold; }"_s);
  closingNote->hide();
  layout->addWidget(closingNote);
  tileArea = new QScrollArea(this);
  tileArea->setObjectName(u"tileArea"_s);
  tileArea->setWidgetResizable(true);
  tileArea->setFrameShape(QFrame::NoFrame);
  tileArea->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(tileArea, 1);
  auto* keys = new QLabel(tr("Keys: 1–9, 0 start slot 1–10   Space / Enter start all idle slots   Esc stops all"), this);
  keys->setObjectName(u"keys"_s);
  layout->addWidget(keys);

  redraw_->setSingleShot(true);
  redraw_->setInterval(kRedrawMs);
  connect(redraw_, &QTimer::timeout, this, &StationWindow::drawDirtyTiles);

  connect(&station_, &ProductionStation::slotChanged, this, &StationWindow::slotChanged);
  connect(&station_, &ProductionStation::slotsReplaced, this, &StationWindow::buildTiles);
  connect(recordPanel, &StationRecordPanel::warningChanged, this, [this] { showWarning(notice_); });

  buildShortcuts();
  QStringList refused;
  for (const PortProblem& problem : station_.loadPorts()) refused << portProblemWords(problem);
  if (!refused.isEmpty())
    showWarning(tr("Some slots in the settings file cannot be used:\n%1").arg(refused.join(u'\n')));

  // Sixteen tiles fit a 1366×768 screen; a larger one gets a larger window.
  resize(1340, 700);
  if (const QScreen* on = screen()) {
    const QRect free = on->availableGeometry();
    resize(std::min(width(), free.width()), std::min(height(), free.height() - 30));
  }
}

StationWindow::~StationWindow() {
  // The station still ends its runs and writes their records as it goes;
  // nothing of this window hears of it any more.
  station_.disconnect();
}

QWidget* StationWindow::buildTop(std::optional<StationEditorSide> editor) {
  auto* top = new QWidget(this);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);

  imagePanel = new StationImagePanel(prompter_, station_, std::move(editor), top);
  row->addWidget(imagePanel, 3);

  auto* runBox = new QGroupBox(tr("Job"), top);
  runBox->setObjectName(u"runBox"_s);
  auto* run = new QVBoxLayout(runBox);
  programVerify = new QRadioButton(tr("Program and Verify"), runBox);
  programVerify->setObjectName(u"programVerify"_s);
  programVerify->setChecked(true);
  verifyOnly = new QRadioButton(tr("Verify Only"), runBox);
  verifyOnly->setObjectName(u"verifyOnly"_s);
  for (QRadioButton* r : {programVerify, verifyOnly}) r->setFocusPolicy(Qt::NoFocus);
  slotsButton = new QPushButton(tr("Slots..."), runBox);
  slotsButton->setObjectName(u"slotsButton"_s);
  // Space and Enter start slots, whatever has the focus.
  slotsButton->setFocusPolicy(Qt::NoFocus);
  run->addWidget(programVerify);
  run->addWidget(verifyOnly);
  run->addWidget(slotsButton);
  row->addWidget(runBox, 1);

  counters = new StationCounters(station_, top);
  row->addWidget(counters, 1);
  recordPanel = new StationRecordPanel(prompter_, station_, top);
  row->addWidget(recordPanel, 2);

  connect(slotsButton, &QPushButton::clicked, this, [this] { guarded(prompter_, [this] { editSlots(); }); });
  connect(programVerify, &QRadioButton::clicked, this, [this] { station_.setCommand(RunCommand::Program); });
  connect(verifyOnly, &QRadioButton::clicked, this, [this] { station_.setCommand(RunCommand::Verify); });
  return top;
}

void StationWindow::buildShortcuts() {
  auto shortcut = [this](const QKeySequence& keys, auto&& action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this, action] { guarded(prompter_, action); });
  };
  for (int i = 0; i < 10; ++i)
    shortcut(QKeySequence(Qt::Key_1 + (i == 9 ? -1 : i)), [this, i] { startSlot(i); });
  for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)})
    shortcut(QKeySequence(key), [this] { startIdleSlots(); });
  shortcut(QKeySequence(Qt::Key_Escape), [this] { stopAllSlots(); });
}

void StationWindow::buildTiles() {
  delete tileGrid_;
  tiles_.clear();
  dirty_.clear();
  tileGrid_ = new QWidget;
  tileGrid_->setObjectName(u"tiles"_s);
  auto* grid = new QGridLayout(tileGrid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(6);
  const int columns = columnsFor(station_.slotCount());
  for (int i = 0; i < station_.slotCount(); ++i) {
    auto* tile = new SlotTile(i, tileGrid_);
    connect(tile, &SlotTile::startRequested, this, [this](int index) {
      guarded(prompter_, [&] { startSlot(index); });
    });
    grid->addWidget(tile, i / columns, i % columns);
    tile->draw(station_.slot(i));
    tiles_.push_back(tile);
  }
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
  if (station_.slotCount() == 0) {
    auto* none = new QLabel(tr("No slots yet: press “Slots...” to add ports."), tileGrid_);
    none->setObjectName(u"noSlots"_s);
    none->setAlignment(Qt::AlignCenter);
    grid->addWidget(none, 0, 0);
  }
  tileArea->setWidget(tileGrid_);
}

void StationWindow::slotChanged(int index) {
  dirty_.insert(index);
  if (!redraw_->isActive()) redraw_->start();
}

void StationWindow::drawDirtyTiles() {
  for (int index : dirty_)
    if (index < int(tiles_.size())) tiles_[std::size_t(index)]->draw(station_.slot(index));
  dirty_.clear();
}

bool StationWindow::openImage(const QString& path) { return imagePanel->openImage(path); }

// ---------------------------------------------------------------- slots and runs

void StationWindow::editSlots() {
  if (station_.anyRunning()) {
    prompter_.warning(tr("The slots cannot be changed while slots are running."));
    return;
  }
  StationSlotsDialog dialog(
      prompter_, station_.ports(),
      [this](const QStringList& ports) { return portProblemWords(station_.portsProblem(ports)); },
      [this](const QString& port) { return station_.devicePathOf(port); }, this);
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  StationRefusal refusal;
  if (!station_.setPorts(dialog.ports(), &refusal))
    prompter_.warning(tr("The slots could not be changed."), stationRefusalWords(refusal));
}

void StationWindow::startSlot(int index) {
  if (index >= station_.slotCount()) return;
  if (!station_.hasImage()) {
    showWarning(tr("No image file loaded: open an image file first."));
    return;
  }
  station_.start(index);  // a running slot ignores it
}

void StationWindow::startIdleSlots() {
  if (!station_.hasImage()) {
    showWarning(tr("No image file loaded: open an image file first."));
    return;
  }
  station_.startIdle();
}

void StationWindow::stopAllSlots() {
  const int running = station_.runningCount();
  if (running == 0 || station_.closing()) return;  // closing stops them anyway
  if (!prompter_.ask(tr("Stop all running slots (%n)?", nullptr, running),
                     tr("Devices being programmed are left half-programmed and must be programmed again.")))
    return;
  station_.stopAll();
}

void StationWindow::stopAndWait() {
  station_.stopAll();
  auto settled = [this] { return !station_.anyRunning() && !station_.recordsBusy(); };
  if (settled()) return;
  QEventLoop loop;
  QElapsedTimer waited;
  waited.start();
  QTimer look;
  connect(&look, &QTimer::timeout, &loop, [&] {
    if (settled()) {
      loop.quit();
    } else if (waited.elapsed() >= kClosingNoteMs) {
      const int running = station_.runningCount();
      closingNote->setText(running > 0 ? tr("Closing: waiting for %n slots to stop and their records to be written...", nullptr, running)
                                       : tr("Closing: waiting for the records to be written to %1 ...")
                                             .arg(QDir::toNativeSeparators(station_.recordPathNow())));
      closingNote->show();
    }
  });
  look.start(50);
  loop.exec();
  closingNote->hide();
}

bool StationWindow::readyToClose() {
  // A close already waiting decides; this one goes nowhere.
  if (closingNow_) return false;
  const int running = station_.runningCount();
  if (running > 0 && !prompter_.ask(tr("%n slots are running. Stop them and close the production station?", nullptr, running),
                                    tr("Devices being programmed are left half-programmed and must be programmed again.")))
    return false;
  closingNow_ = true;
  station_.setClosing(true);
  // Whatever comes of the questions, runs can start again once it is decided.
  const auto decided = qScopeGuard([this] {
    station_.setClosing(false);
    closingNow_ = false;
  });
  stopAndWait();
  bool leave = true;
  if (const int unwritten = station_.unwrittenCount(); unwritten > 0) {
    const QString kept = station_.unwrittenKeptIn();
    leave = prompter_.ask(
        tr("%n records not written. Close the production station anyway?", nullptr, unwritten),
        unwrittenWords(station_.unwrittenPath(), station_.unwrittenFailure()) + u"\n"_s +
            (kept.isEmpty() ? tr("They are only in memory: once the station is closed they are lost.")
                            : tr("They are kept in %1 and written to the record file when the production station is opened next.")
                                  .arg(QDir::toNativeSeparators(kept))));
  }
  return leave;
}

void StationWindow::closeEvent(QCloseEvent* event) {
  bool leave = false;
  guarded(prompter_, [&] { leave = readyToClose(); });
  leave ? event->accept() : event->ignore();
}

void StationWindow::showWarning(const QString& text) {
  notice_ = text;
  QStringList lines;
  if (const QString records = recordPanel->warningText(); !records.isEmpty()) lines << records;
  if (!text.isEmpty()) lines << text;
  warning->setText(lines.join(u'\n'));
  warning->setVisible(!lines.isEmpty());
}

}  // namespace zelbrix
