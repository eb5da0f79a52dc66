// The station's counters: devices ok and failed since the window opened (or
// since they were reset) and devices per hour over the last hour.
#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;
class QTimer;

namespace zelbrix {

class ProductionStation;

class StationCounters final : public QGroupBox {
  Q_OBJECT
 public:
  StationCounters(ProductionStation& station, QWidget* parent = nullptr);

  // Shows the counts as they stand; devices per hour changes with the clock too.
  void showCounts();

  QLabel* okCount;
  QLabel* failedCount;
  QLabel* perHour;
  QPushButton* resetCountersButton;

 private:
  ProductionStation& station_;
  QTimer* clock_;
};

}  // namespace zelbrix
