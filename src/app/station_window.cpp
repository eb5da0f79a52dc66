#include "station_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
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
#include <QUrl>
#include <QVBoxLayout>

#include "../files/image_file.h"
#include "production/production_record.h"
#include "../files/prompter.h"
#include "../image/image_report.h"
#include "station_database.h"
#include "station_slots_dialog.h"
#include "station_tile.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// Tiles are drawn at most this often; progress comes far more often.
constexpr int kRedrawMs = 100;
constexpr int kCounterClockMs = 10000;
// How long closing waits for the runs to stop between their ticks.
constexpr int kStopWaitMs = 5000;
constexpr int kShaShown = 12;

// The image in a line: output, bit rate and the keys that have commands.
QString imageSummaryText(const FlashImage& image) {
  const auto words = sharedSettingsWords(image);
  QStringList keys;
  for (int key = 0; key < kKeyCount; ++key)
    if (image.at(key, kSendCountOffset) > 0) keys << u"K%1"_s.arg(key + 1);
  const QString keyText = keys.isEmpty() ? StationWindow::tr("沒有按鍵有指令")
                                         : StationWindow::tr("有指令的按鍵: %1").arg(keys.join(u' '));
  return StationWindow::tr("%1, %2 bit/s; %3").arg(words[0].value, words[1].value, keyText);
}

int columnsFor(int count) {
  if (count <= 1) return 1;
  if (count <= 4) return 2;
  if (count <= 9) return 3;
  return 4;
}

}  // namespace

StationWindow::StationWindow(Prompter& prompter, PortChoiceStore& store, std::optional<StationEditorSide> editor,
                             PortRun::PortFactory makePort, QWidget* parent)
    : QWidget(parent, Qt::Window),
      prompter_(prompter),
      editor_(std::move(editor)),
      station_(store, std::move(makePort)),
      redraw_(new QTimer(this)),
      counterClock_(new QTimer(this)),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(u"StationWindow"_s);
  setWindowTitle(tr("ZELBRIX 生產燒錄站"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(buildTop());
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
  counterClock_->setInterval(kCounterClockMs);
  connect(counterClock_, &QTimer::timeout, this, &StationWindow::showCounters);
  counterClock_->start();

  if (editor_ && editor_->heldDevice) station_.setHeldDevice(editor_->heldDevice);
  connect(&station_, &ProductionStation::slotChanged, this, &StationWindow::slotChanged);
  connect(&station_, &ProductionStation::slotsReplaced, this, &StationWindow::buildTiles);
  connect(&station_, &ProductionStation::countersChanged, this, &StationWindow::showCounters);
  connect(&station_, &ProductionStation::recordFileChanged, this, &StationWindow::showRecordPath);
  connect(&station_, &ProductionStation::recordFailed, this, [this](int index, const QString& error) {
    recordWarning_ = tr("第 %1 座的生產記錄無法寫入: %2").arg(index + 1).arg(error);
    showWarning({});
  });
  connect(&station_, &ProductionStation::recordWritten, this, [this] {
    if (recordWarning_.isEmpty()) return;
    recordWarning_.clear();
    showWarning({});
  });
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
    if (!imageFromFile_ || path != station_.imagePath()) return;
    imageWarning_ = tr("燒錄檔在磁碟上已變更: 仍使用載入時的內容 (SHA-256 %1)，按「重新載入」改用新的內容。")
                        .arg(station_.imageSha256().left(kShaShown));
    imageNotice->setText(imageWarning_);
    imageNotice->show();
    // A file replaced by a save (a rename) is watched no more.
    watchImageFile();
  });

  buildShortcuts();
  const QString refused = station_.loadPorts();
  if (!refused.isEmpty()) showWarning(tr("設定檔中的燒錄座有些不能使用:\n%1").arg(refused));
  showImage();
  showCounters();
  showRecordPath();

  // Sixteen tiles fit a 1366×768 screen; a larger one gets a larger window.
  resize(1340, 700);
  if (const QScreen* on = screen()) {
    const QRect free = on->availableGeometry();
    resize(std::min(width(), free.width()), std::min(height(), free.height() - 30));
  }
}

StationWindow::~StationWindow() = default;

QWidget* StationWindow::buildTop() {
  auto* top = new QWidget(this);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  auto button = [](QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Space and Enter start slots, whatever has the focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto label = [](QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
  };

  imageBox = new QGroupBox(tr("燒錄檔"), top);
  imageBox->setObjectName(u"imageBox"_s);
  auto* image = new QGridLayout(imageBox);
  imageName = label(imageBox, u"imageName"_s);
  QFont bold = imageName->font();
  bold.setBold(true);
  imageName->setFont(bold);
  imageSha = label(imageBox, u"imageSha"_s);
  imageSummary = label(imageBox, u"imageSummary"_s);
  imageNotice = label(imageBox, u"imageNotice"_s);
  imageNotice->setWordWrap(true);
  imageNotice->setStyleSheet(u"QLabel { color: #b45309; font-weight: bold; }"_s);
  imageNotice->hide();
  openImageButton = button(imageBox, u"openImageButton"_s, tr("開啟..."));
  editorImageButton = button(imageBox, u"editorImageButton"_s, tr("使用編輯器的檔案"));
  editorImageButton->setVisible(editor_.has_value());
  reloadImageButton = button(imageBox, u"reloadImageButton"_s, tr("重新載入"));
  image->addWidget(imageName, 0, 0);
  image->addWidget(imageSha, 0, 1);
  image->addWidget(imageSummary, 1, 0, 1, 2);
  image->addWidget(imageNotice, 2, 0, 1, 2);
  auto* imageButtons = new QVBoxLayout;
  imageButtons->addWidget(openImageButton);
  imageButtons->addWidget(editorImageButton);
  imageButtons->addWidget(reloadImageButton);
  image->addLayout(imageButtons, 0, 2, 3, 1);
  image->setColumnStretch(1, 1);
  row->addWidget(imageBox, 3);

  auto* runBox = new QGroupBox(tr("工作"), top);
  runBox->setObjectName(u"runBox"_s);
  auto* run = new QVBoxLayout(runBox);
  programVerify = new QRadioButton(tr("燒錄並檢驗"), runBox);
  programVerify->setObjectName(u"programVerify"_s);
  programVerify->setChecked(true);
  verifyOnly = new QRadioButton(tr("只檢驗"), runBox);
  verifyOnly->setObjectName(u"verifyOnly"_s);
  for (QRadioButton* r : {programVerify, verifyOnly}) r->setFocusPolicy(Qt::NoFocus);
  slotsButton = button(runBox, u"slotsButton"_s, tr("燒錄座..."));
  run->addWidget(programVerify);
  run->addWidget(verifyOnly);
  run->addWidget(slotsButton);
  row->addWidget(runBox, 1);

  auto* countBox = new QGroupBox(tr("計數"), top);
  countBox->setObjectName(u"countBox"_s);
  auto* counts = new QGridLayout(countBox);
  okCount = label(countBox, u"okCount"_s);
  failedCount = label(countBox, u"failedCount"_s);
  perHour = label(countBox, u"perHour"_s);
  resetCountersButton = button(countBox, u"resetCountersButton"_s, tr("歸零"));
  counts->addWidget(okCount, 0, 0);
  counts->addWidget(failedCount, 1, 0);
  counts->addWidget(perHour, 2, 0);
  counts->addWidget(resetCountersButton, 0, 1, 3, 1);
  row->addWidget(countBox, 1);

  auto* recordBox = new QGroupBox(tr("生產記錄"), top);
  recordBox->setObjectName(u"recordBox"_s);
  auto* record = new QVBoxLayout(recordBox);
  recordPath = label(recordBox, u"recordPath"_s);
  recordPath->setWordWrap(true);
  recordFileButton = button(recordBox, u"recordFileButton"_s, tr("變更記錄檔..."));
  recordFolderButton = button(recordBox, u"recordFolderButton"_s, tr("開啟資料夾"));
  record->addWidget(recordPath);
  auto* recordButtons = new QHBoxLayout;
  recordButtons->addWidget(recordFileButton);
  recordButtons->addWidget(recordFolderButton);
  record->addLayout(recordButtons);
  record->addWidget(new StationDatabasePanel(station_, prompter_, recordBox));
  row->addWidget(recordBox, 2);

  // Every command behind the error edge.
  auto guardedCall = [this](void (StationWindow::*command)()) {
    return [this, command] { guarded(prompter_, [this, command] { (this->*command)(); }); };
  };
  connect(openImageButton, &QPushButton::clicked, this, guardedCall(&StationWindow::chooseImage));
  connect(editorImageButton, &QPushButton::clicked, this, guardedCall(&StationWindow::useEditorImage));
  connect(reloadImageButton, &QPushButton::clicked, this, guardedCall(&StationWindow::reloadImage));
  connect(slotsButton, &QPushButton::clicked, this, guardedCall(&StationWindow::editSlots));
  connect(recordFileButton, &QPushButton::clicked, this, guardedCall(&StationWindow::chooseRecordFile));
  connect(recordFolderButton, &QPushButton::clicked, this, guardedCall(&StationWindow::openRecordFolder));
  connect(resetCountersButton, &QPushButton::clicked, &station_, &ProductionStation::resetCounters);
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

// ---------------------------------------------------------------- the image

void StationWindow::showImage() {
  if (!station_.hasImage()) {
    imageName->setText(tr("(尚未載入燒錄檔)"));
    imageSha->clear();
    imageSha->setToolTip({});
    imageSummary->clear();
  } else {
    const QString path = station_.imagePath();
    QString name = path.isEmpty() ? tr("(編輯器中未存檔的內容)") : QFileInfo(path).fileName();
    if (!imageFromFile_) name += tr(" (編輯器)");
    imageName->setText(name);
    imageName->setToolTip(QDir::toNativeSeparators(path));
    imageSha->setText(u"SHA-256 %1"_s.arg(station_.imageSha256().left(kShaShown)));
    imageSha->setToolTip(station_.imageSha256());
    imageSummary->setText(imageSummaryText(station_.image()));
  }
  imageNotice->hide();
  imageWarning_.clear();
  reloadImageButton->setEnabled(imageFromFile_);
}

void StationWindow::watchImageFile() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  const QString path = station_.imagePath();
  if (imageFromFile_ && QFileInfo::exists(path)) watcher_->addPath(path);
}

bool StationWindow::openImage(const QString& path) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) {
    prompter_.warning(tr("燒錄檔無法開啟。"), u"%1\n%2"_s.arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  imageFromFile_ = true;
  station_.setImage(image, path);
  showImage();
  watchImageFile();
  return true;
}

void StationWindow::chooseImage() {
  QFileDialog dialog(this, tr("開啟燒錄檔"));
  dialog.setObjectName(u"imageDialog"_s);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({u"*.232 (*.232)"_s, u"*.IR (*.IR)"_s, tr("所有檔案 (*)")});
  if (station_.hasImage() && !station_.imagePath().isEmpty())
    dialog.setDirectory(QFileInfo(station_.imagePath()).absolutePath());
  if (const auto path = prompter_.chooseFile(dialog)) openImage(*path);
}

void StationWindow::useEditorImage() {
  if (!editor_) return;
  // Collected first: a field the editor cannot store stops here, with its box.
  const FlashImage image = editor_->collectedImage();
  imageFromFile_ = false;
  station_.setImage(image, editor_->imagePath ? editor_->imagePath() : QString());
  showImage();
  watchImageFile();
}

void StationWindow::reloadImage() {
  if (imageFromFile_ && !station_.imagePath().isEmpty()) openImage(station_.imagePath());
}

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

// ---------------------------------------------------------------- counters and record

void StationWindow::showCounters() {
  okCount->setText(tr("成功: %1").arg(station_.okCount()));
  failedCount->setText(tr("失敗: %1").arg(station_.failedCount()));
  perHour->setText(tr("每小時: %1 台").arg(station_.devicesPerHour(), 0, 'f', 0));
}

void StationWindow::showRecordPath() {
  const QString path = station_.recordPathNow();
  recordPath->setText(QDir::toNativeSeparators(path));
  recordPath->setToolTip(station_.recordFile().isEmpty() ? tr("每天一個檔案") : QString());
}

void StationWindow::chooseRecordFile() {
  QFileDialog dialog(this, tr("生產記錄檔"));
  dialog.setObjectName(u"recordDialog"_s);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Records are added to the file, never written over it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({tr("生產記錄 (*.jsonl)"), tr("所有檔案 (*)")});
  dialog.setDirectory(QFileInfo(station_.recordPathNow()).absolutePath());
  const auto path = prompter_.chooseFile(dialog);
  if (!path) return;
  QString error;
  if (!station_.setRecordFile(*path, &error)) prompter_.warning(tr("生產記錄檔無法使用。"), error);
}

void StationWindow::openRecordFolder() {
  const QString folder = QFileInfo(station_.recordPathNow()).absolutePath();
  QDir().mkpath(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void StationWindow::showWarning(const QString& text) {
  QStringList lines;
  if (!recordWarning_.isEmpty()) lines << recordWarning_;
  if (!text.isEmpty()) lines << text;
  warning->setText(lines.join(u'\n'));
  warning->setVisible(!lines.isEmpty());
}

}  // namespace zelbrix
