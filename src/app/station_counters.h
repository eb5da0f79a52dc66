// The station's counters since the window opened (or since they were reset):
// devices ok and failed (and of those failed, the ones where no device
// answered: an empty fixture), devices per hour over the last hour, and apart
// from the devices the runs stopped by the operator and those never started.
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
  QLabel* noDeviceCount;
  QLabel* perHour;
  QLabel* stoppedCount;
  QLabel* notStartedCount;
  QPushButton* resetCountersButton;

 private:
  ProductionStation& station_;
  QTimer* clock_;
};

}  // namespace zelbrix
