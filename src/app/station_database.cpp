#include "station_database.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include "../files/prompter.h"
#include "cause_words.h"
#include "production/production_station.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

StationDatabasePanel::StationDatabasePanel(ProductionStation& station, Prompter& prompter, QWidget* parent)
    : QWidget(parent), station_(station), prompter_(prompter) {
  setObjectName(u"databasePanel"_s);
  databaseStatus = new QLabel(this);
  databaseStatus->setObjectName(u"databaseStatus"_s);
  databaseStatus->setWordWrap(true);
  databaseButton = new QPushButton(tr("Database..."), this);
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
  const QString refused = urlProblemWords(station_.databaseRefused());
  if (url.isEmpty() && !refused.isEmpty())
    text = tr("database: the URL in the settings file cannot be used (%1); records are not shipped").arg(refused);
  else if (url.isEmpty())
    text = tr("database: none");
  else if (status.lastFailure.kind != DatabaseFailure::Kind::None)
    text = tr("database: %n records waiting, last error %1", nullptr, status.waiting)
               .arg(databaseFailureWords(status.lastFailure));
  else if (status.waiting > 0)
    text = tr("database: %n records waiting", nullptr, status.waiting);
  else if (status.setAside > 0)
    text = tr("database: every other record shipped to %1").arg(url);
  else
    text = tr("database: every record shipped to %1").arg(url);
  // Lines the database will never get from this file are said as long as
  // it is shipped.
  if (!url.isEmpty() && status.setAside > 0)
    text += u'\n' + tr("database: %n lines set aside, not shipped (no records, or refused by the database); the first: %1", nullptr, status.setAside)
                        .arg(status.firstSetAside);
  databaseStatus->setText(text);
  const bool bad =
      status.lastFailure.kind != DatabaseFailure::Kind::None || (url.isEmpty() && !refused.isEmpty()) ||
      (!url.isEmpty() && status.setAside > 0);
  databaseStatus->setStyleSheet(bad ? u"QLabel { color: #c62828; }"_s : QString());
}

void StationDatabasePanel::chooseDatabase() {
  QInputDialog dialog(this);
  dialog.setObjectName(u"databaseDialog"_s);
  dialog.setWindowTitle(tr("Database"));
  dialog.setLabelText(tr("Records are shipped to the plant's PostgreSQL database as well:\n"
                         "postgresql://user@host:port/database (empty: none)\n"
                         "The password does not go here: put it in ~/.pgpass or PGPASSWORD."));
  dialog.setTextValue(station_.database());
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  StationRefusal refusal;
  if (!station_.setDatabase(dialog.textValue(), &refusal))
    prompter_.warning(tr("The database cannot be used."), stationRefusalWords(refusal));
}

}  // namespace zelbrix
