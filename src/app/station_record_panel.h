// The station's record panel: the file every run's record goes into now
// (the day's file changes at midnight), and the commands that change it and
// open its folder. It also words what the station must say about its
// records: those not written yet, and a record file shared over a network
// with another host.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;

namespace zelbrix {

class ProductionStation;
class Prompter;
class StationDatabasePanel;

class StationRecordPanel final : public QGroupBox {
  Q_OBJECT
 public:
  StationRecordPanel(Prompter& prompter, ProductionStation& station, QWidget* parent = nullptr);

  void chooseRecordFile();
  void openRecordFolder();
  void showRecordPath();
  // What the station's warning line says of the records; empty when all is well.
  QString warningText() const;

  QLabel* recordPath;
  QPushButton* recordFileButton;
  QPushButton* recordFolderButton;
  // Where records are shipped besides the file.
  StationDatabasePanel* database;

 signals:
  void warningChanged();

 private:
  Prompter& prompter_;
  ProductionStation& station_;
  QTimer* dayClock_;
  // A record file on a network file system with other hosts' lines in it.
  QString sharedPath_;
  QStringList otherHosts_;
};

}  // namespace zelbrix
