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
#include "cause_words.h"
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
    : QGroupBox(tr("Production Record"), parent), prompter_(prompter), station_(station), dayClock_(new QTimer(this)) {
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
  recordFileButton = button(u"recordFileButton"_s, tr("Change Record File..."));
  recordFolderButton = button(u"recordFolderButton"_s, tr("Open Folder"));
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
    lines << tr("%n records not written: %1", nullptr, unwritten)
                 .arg(unwrittenWords(station_.unwrittenPath(), station_.unwrittenFailure()));
    const int seconds = kRecordRetryMs / 1000;
    lines << (station_.unwrittenKeptIn().isEmpty()
                  ? tr("Tried again every %1 s; for now they are only in memory.").arg(seconds)
                  : tr("Tried again every %1 s; until then they are kept in %2.")
                        .arg(seconds)
                        .arg(QDir::toNativeSeparators(station_.unwrittenKeptIn())));
  }
  // Said as long as records go into that file.
  if (!sharedPath_.isEmpty() && sharedPath_ == station_.recordPathNow())
    lines << tr("The record file %1 is on a network file system and also holds records of other computers (%2): "
                "two computers appending to one file on a network can overwrite each other's records. Give each "
                "station a record file of its own (zelbrix-cli report reads many files together).")
                 .arg(QDir::toNativeSeparators(sharedPath_), otherHosts_.join(u", "_s));
  return lines.join(u'\n');
}

void StationRecordPanel::showRecordPath() {
  recordPath->setText(QDir::toNativeSeparators(station_.recordPathNow()));
  recordPath->setToolTip(station_.recordFile().isEmpty() ? tr("One file per day") : QString());
}

void StationRecordPanel::chooseRecordFile() {
  QFileDialog dialog(this, tr("Production Record File"));
  dialog.setObjectName(u"recordDialog"_s);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Records are added to the file, never written over it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters({tr("Production records (*.jsonl)"), tr("All files (*)")});
  dialog.setDirectory(QFileInfo(station_.recordPathNow()).absolutePath());
  const auto path = prompter_.chooseFile(dialog);
  if (!path) return;
  StationRefusal refusal;
  if (!station_.setRecordFile(*path, &refusal))
    prompter_.warning(tr("The production record file cannot be used."), stationRefusalWords(refusal));
}

void StationRecordPanel::openRecordFolder() {
  const QString folder = QFileInfo(station_.recordPathNow()).absolutePath();
  QDir().mkpath(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace zelbrix
