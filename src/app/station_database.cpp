#include "station_database.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include "../files/prompter.h"
#include "production/production_station.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

StationDatabasePanel::StationDatabasePanel(ProductionStation& station, Prompter& prompter, QWidget* parent)
    : QWidget(parent), station_(station), prompter_(prompter) {
  setObjectName(u"databasePanel"_s);
  databaseStatus = new QLabel(this);
  databaseStatus->setObjectName(u"databaseStatus"_s);
  databaseStatus->setWordWrap(true);
  databaseButton = new QPushButton(tr("資料庫..."), this);
  databaseButton->setObjectName(u"databaseButton"_s);
  databaseButton->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(databaseStatus, 1);
  layout->addWidget(databaseButton);
  connect(databaseButton, &QPushButton::clicked, this, [this] { guarded(prompter_, [this] { chooseDatabase(); }); });
  connect(&station_, &ProductionStation::databaseStatusChanged, this, &StationDatabasePanel::showStatus);
  showStatus();
}

void StationDatabasePanel::showStatus() {
  const QString url = station_.database();
  const RecordShipper::Status status = station_.databaseStatus();
  QString text;
  const QString& refused = station_.databaseRefused();
  if (url.isEmpty() && !refused.isEmpty())
    text = tr("資料庫: 設定檔中的網址不能使用 (%1)，記錄沒有送出").arg(refused);
  else if (url.isEmpty())
    text = tr("資料庫: 不使用");
  else if (!status.lastError.isEmpty())
    text = tr("資料庫: %n 筆記錄等待送出，最後的錯誤 %1", nullptr, status.waiting).arg(status.lastError);
  else if (status.waiting > 0)
    text = tr("資料庫: %n 筆記錄等待送出", nullptr, status.waiting);
  else if (status.setAside > 0)
    text = tr("資料庫: 其餘的記錄都已送到 %1").arg(url);
  else
    text = tr("資料庫: 記錄都已送到 %1").arg(url);
  // Lines the database will never get from this file are said as long as
  // it is shipped.
  if (!url.isEmpty() && status.setAside > 0)
    text += u'\n' + tr("資料庫: %n 行擱置，沒有送出 (不是記錄，或被資料庫拒絕)，第一行 %1", nullptr, status.setAside)
                        .arg(status.firstSetAside);
  databaseStatus->setText(text);
  const bool bad =
      !status.lastError.isEmpty() || (url.isEmpty() && !refused.isEmpty()) || (!url.isEmpty() && status.setAside > 0);
  databaseStatus->setStyleSheet(bad ? u"QLabel { color: #c62828; }"_s : QString());
}

void StationDatabasePanel::chooseDatabase() {
  QInputDialog dialog(this);
  dialog.setObjectName(u"databaseDialog"_s);
  dialog.setWindowTitle(tr("資料庫"));
  dialog.setLabelText(tr("記錄也送到工廠的 PostgreSQL 資料庫:\npostgresql://使用者@主機:port/資料庫 (空白: 不送)\n"
                         "密碼不放在這裡: 放在 ~/.pgpass 或 PGPASSWORD。"));
  dialog.setTextValue(station_.database());
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  QString error;
  if (!station_.setDatabase(dialog.textValue(), &error)) prompter_.warning(tr("資料庫無法使用。"), error);
}

}  // namespace zelbrix
