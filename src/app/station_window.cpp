#include "station_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "../files/prompter.h"
#include "station_counters.h"
#include "station_record_panel.h"
#include "station_slots_dialog.h"
#include "station_tile.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Tiles are drawn at most this often; progress comes far more often.
constexpr int kRedrawMs = 100;
// How long closing waits for the runs to stop between their ticks.
constexpr int kStopWaitMs = 5000;

int columnsFor(int count) {
  if (count <= 1) return 1;
  if (count <= 4) return 2;
  if (count <= 9) return 3;
  return 4;
}

}  // namespace

StationWindow::StationWindow(Prompter& prompter, PortChoiceStore& store, std::optional<StationEditorSide> editor,
                             PortRun::PortFactory makePort, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter), station_(store, std::move(makePort)), redraw_(new QTimer(this)) {
  setObjectName(u"StationWindow"_s);
  setWindowTitle(tr("ZELBRIX 生產燒錄站"));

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
  tileArea = new QScrollArea(this);
  tileArea->setObjectName(u"tileArea"_s);
  tileArea->setWidgetResizable(true);
  tileArea->setFrameShape(QFrame::NoFrame);
  tileArea->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(tileArea, 1);
  auto* keys = new QLabel(tr("鍵盤: 1–9, 0 開始第 1–10 座   空白鍵 / Enter 開始所有待機的座   Esc 停止全部"), this);
  keys->setObjectName(u"keys"_s);
  layout->addWidget(keys);

  redraw_->setSingleShot(true);
  redraw_->setInterval(kRedrawMs);
  connect(redraw_, &QTimer::timeout, this, &StationWindow::drawDirtyTiles);

  connect(&station_, &ProductionStation::slotChanged, this, &StationWindow::slotChanged);
  connect(&station_, &ProductionStation::slotsReplaced, this, &StationWindow::buildTiles);
  connect(&station_, &ProductionStation::recordFailed, this, [this](int index, const QString& error) {
    recordWarning_ = tr("第 %1 座的生產記錄無法寫入: %2").arg(index + 1).arg(error);
    showWarning({});
  });
  connect(&station_, &ProductionStation::recordWritten, this, [this] {
    if (recordWarning_.isEmpty()) return;
    recordWarning_.clear();
    showWarning({});
  });

  buildShortcuts();
  const QString refused = station_.loadPorts();
  if (!refused.isEmpty()) showWarning(tr("設定檔中的燒錄座有些不能使用:\n%1").arg(refused));

  // Sixteen tiles fit a 1366×768 screen; a larger one gets a larger window.
  resize(1340, 700);
  if (const QScreen* on = screen()) {
    const QRect free = on->availableGeometry();
    resize(std::min(width(), free.width()), std::min(height(), free.height() - 30));
  }
}

StationWindow::~StationWindow() = default;

QWidget* StationWindow::buildTop(std::optional<StationEditorSide> editor) {
  auto* top = new QWidget(this);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);

  imagePanel = new StationImagePanel(prompter_, station_, std::move(editor), top);
  row->addWidget(imagePanel, 3);

  auto* runBox = new QGroupBox(tr("工作"), top);
  runBox->setObjectName(u"runBox"_s);
  auto* run = new QVBoxLayout(runBox);
  programVerify = new QRadioButton(tr("燒錄並檢驗"), runBox);
  programVerify->setObjectName(u"programVerify"_s);
  programVerify->setChecked(true);
  verifyOnly = new QRadioButton(tr("只檢驗"), runBox);
  verifyOnly->setObjectName(u"verifyOnly"_s);
  for (QRadioButton* r : {programVerify, verifyOnly}) r->setFocusPolicy(Qt::NoFocus);
  slotsButton = new QPushButton(tr("燒錄座..."), runBox);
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
    auto* none = new QLabel(tr("還沒有燒錄座: 按「燒錄座...」加入 port。"), tileGrid_);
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
    prompter_.warning(tr("燒錄座執行中時不能變更燒錄座。"));
    return;
  }
  StationSlotsDialog dialog(
      prompter_, station_.ports(), [this](const QStringList& ports) { return station_.portsProblem(ports); },
      [this](const QString& port) { return station_.devicePathOf(port); }, this);
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  QString error;
  if (!station_.setPorts(dialog.ports(), &error)) prompter_.warning(tr("燒錄座無法變更。"), error);
}

void StationWindow::startSlot(int index) {
  if (index >= station_.slotCount()) return;
  if (!station_.hasImage()) {
    showWarning(tr("尚未載入燒錄檔: 先開啟燒錄檔。"));
    return;
  }
  station_.start(index);  // a running slot ignores it
}

void StationWindow::startIdleSlots() {
  if (!station_.hasImage()) {
    showWarning(tr("尚未載入燒錄檔: 先開啟燒錄檔。"));
    return;
  }
  station_.startIdle();
}

void StationWindow::stopAllSlots() {
  const int running = station_.runningCount();
  if (running == 0) return;
  if (!prompter_.ask(tr("停止所有執行中的燒錄座 (%1 座)?").arg(running),
                     tr("燒錄中的裝置會只燒錄了一部分，要重新燒錄。")))
    return;
  station_.stopAll();
}

void StationWindow::stopAndWait() {
  if (!station_.anyRunning()) return;
  QEventLoop loop;
  connect(&station_, &ProductionStation::allStopped, &loop, &QEventLoop::quit);
  QTimer::singleShot(kStopWaitMs, &loop, &QEventLoop::quit);
  station_.stopAll();
  loop.exec();
}

void StationWindow::closeEvent(QCloseEvent* event) {
  bool leave = true;
  guarded(prompter_, [&] {
    const int running = station_.runningCount();
    if (running == 0) return;
    leave = prompter_.ask(tr("有 %1 座正在執行。停止它們並關閉生產燒錄站?").arg(running),
                          tr("燒錄中的裝置會只燒錄了一部分，要重新燒錄。"));
    if (leave) stopAndWait();
  });
  if (leave)
    event->accept();
  else
    event->ignore();
}

void StationWindow::showWarning(const QString& text) {
  QStringList lines;
  if (!recordWarning_.isEmpty()) lines << recordWarning_;
  if (!text.isEmpty()) lines << text;
  warning->setText(lines.join(u'\n'));
  warning->setVisible(!lines.isEmpty());
}

}  // namespace zelbrix
