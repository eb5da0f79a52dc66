#include "station_record_panel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "../files/prompter.h"
#include "production/production_station.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

StationRecordPanel::StationRecordPanel(Prompter& prompter, ProductionStation& station, QWidget* parent)
    : QGroupBox(tr("生產記錄"), parent), prompter_(prompter), station_(station) {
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

  connect(recordFileButton, &QPushButton::clicked, this, [this] { guarded(prompter_, [this] { chooseRecordFile(); }); });
  connect(recordFolderButton, &QPushButton::clicked, this, [this] { guarded(prompter_, [this] { openRecordFolder(); }); });
  connect(&station_, &ProductionStation::recordFileChanged, this, &StationRecordPanel::showRecordPath);
  showRecordPath();
}

void StationRecordPanel::showRecordPath() {
  const QString path = station_.recordPathNow();
  recordPath->setText(QDir::toNativeSeparators(path));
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
