// The station's record panel: the file every run's record goes into now,
// and the commands that change it and open its folder.
#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace zelbrix {

class ProductionStation;
class Prompter;

class StationRecordPanel final : public QGroupBox {
  Q_OBJECT
 public:
  StationRecordPanel(Prompter& prompter, ProductionStation& station, QWidget* parent = nullptr);

  void chooseRecordFile();
  void openRecordFolder();
  void showRecordPath();

  QLabel* recordPath;
  QPushButton* recordFileButton;
  QPushButton* recordFolderButton;

 private:
  Prompter& prompter_;
  ProductionStation& station_;
};

}  // namespace zelbrix
