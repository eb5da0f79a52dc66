// The station's line about the plant's database: where records are shipped,
// how many wait and why, and the button that sets the database.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zelbrix {

class ProductionStation;
class Prompter;

class StationDatabasePanel final : public QWidget {
  Q_OBJECT
 public:
  StationDatabasePanel(ProductionStation& station, Prompter& prompter, QWidget* parent = nullptr);

  // Asks for the database's URL (empty: none).
  void chooseDatabase();

  QLabel* databaseStatus;
  QPushButton* databaseButton;

 private:
  void showStatus();

  ProductionStation& station_;
  Prompter& prompter_;
};

}  // namespace zelbrix
