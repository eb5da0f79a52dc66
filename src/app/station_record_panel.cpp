#include "station_record_panel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "../files/prompter.h"
#include "production/production_station.h"
#include "production/record_queue.h"
#include "station_database.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The day's file is looked at this often, so that the path shown turns to
// the new day's soon after midnight.
constexpr int kDayClockMs = 10000;

}  // namespace

StationRecordPanel::StationRecordPanel(Prompter& prompter, ProductionStation& station, QWidget* parent)
    : QGroupBox(tr("生產記錄"), parent), prompter_(prompter), station_(station), dayClock_(new QTimer(this)) {
  setObjectName(u"recordBox"_s);
  auto button = [this](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Space and Enter start slots, whatever has the focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto* column = new QVBoxLayout(this);
  recordPath = new QLabel(this);
  recordPath->setObjectName(u"recordPath"_s);
  recordPath->setWordWrap(true);
  recordFileButton = button(u"recordFileButton"_s, tr("變更記錄檔..."));
  recordFolderButton = button(u"recordFolderButton"_s, tr("開啟資料夾"));
  column->addWidget(recordPath);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(recordFileButton);
  buttons->addWidget(recordFolderButton);
  column->addLayout(buttons);
  database = new StationDatabasePanel(station_, prompter_, this);
  column->addWidget(database);

  connect(recordFileButton, &QPushButton::clicked, this,
          [this] { guarded(prompter_, [this] { chooseRecordFile(); }); });
  connect(recordFolderButton, &QPushButton::clicked, this,
          [this] { guarded(prompter_, [this] { openRecordFolder(); }); });
  connect(&station_, &ProductionStation::recordFileChanged, this, [this] {
    showRecordPath();
    emit warningChanged();
  });
  connect(&station_, &ProductionStation::recordsChanged, this, &StationRecordPanel::warningChanged);
  connect(&station_, &ProductionStation::recordFileShared, this, [this](const QString& path, const QStringList& hosts) {
    sharedPath_ = path;
    otherHosts_ = hosts;
    emit warningChanged();
  });
  dayClock_->setInterval(kDayClockMs);
  connect(dayClock_, &QTimer::timeout, this, &StationRecordPanel::showRecordPath);
  dayClock_->start();
  showRecordPath();
}

QString StationRecordPanel::warningText() const {
  QStringList lines;
  if (const int unwritten = station_.unwrittenCount(); unwritten > 0) {
    lines << tr("%n 筆記錄未寫入", nullptr, unwritten) + u": "_s + station_.unwrittenReason();
    const int seconds = kRecordRetryMs / 1000;
    lines << (station_.unwrittenKeptIn().isEmpty()
                  ? tr("每 %1 秒再試一次; 它們現在只在記憶體中。").arg(seconds)
                  : tr("每 %1 秒再試一次; 寫入之前保存在 %2。")
                        .arg(seconds)
                        .arg(QDir::toNativeSeparators(station_.unwrittenKeptIn())));
  }
  // Said as long as records go into that file.
  if (!sharedPath_.isEmpty() && sharedPath_ == station_.recordPathNow())
    lines << tr("記錄檔 %1 在網路檔案系統上，其中也有其他電腦 (%2) 的記錄: 兩台電腦附加到網路上的同一個檔案時可能互相覆蓋記錄。"
                "每個燒錄站請用自己的記錄檔 (zelbrix-cli report 可以一起讀多個檔案)。")
                 .arg(QDir::toNativeSeparators(sharedPath_), otherHosts_.join(u", "_s));
  return lines.join(u'\n');
}

void StationRecordPanel::showRecordPath() {
  recordPath->setText(QDir::toNativeSeparators(station_.recordPathNow()));
  recordPath->setToolTip(station_.recordFile().isEmpty() ? tr("每天一個檔案") : QString());
}

void StationRecordPanel::chooseRecordFile() {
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

void StationRecordPanel::openRecordFolder() {
  const QString folder = QFileInfo(station_.recordPathNow()).absolutePath();
  QDir().mkpath(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace zelbrix
