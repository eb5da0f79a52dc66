#include "station_counters.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "production/production_station.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr int kClockMs = 10000;

}  // namespace

StationCounters::StationCounters(ProductionStation& station, QWidget* parent)
    : QGroupBox(tr("計數"), parent), station_(station), clock_(new QTimer(this)) {
  setObjectName(u"countBox"_s);
  auto label = [this](const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  auto* grid = new QGridLayout(this);
  okCount = label(u"okCount"_s);
  failedCount = label(u"failedCount"_s);
  perHour = label(u"perHour"_s);
  resetCountersButton = new QPushButton(tr("歸零"), this);
  resetCountersButton->setObjectName(u"resetCountersButton"_s);
  // Space and Enter start slots, whatever has the focus.
  resetCountersButton->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(okCount, 0, 0);
  grid->addWidget(failedCount, 1, 0);
  grid->addWidget(perHour, 2, 0);
  grid->addWidget(resetCountersButton, 0, 1, 3, 1);

  connect(resetCountersButton, &QPushButton::clicked, &station_, &ProductionStation::resetCounters);
  connect(&station_, &ProductionStation::countersChanged, this, &StationCounters::showCounts);
  clock_->setInterval(kClockMs);
  connect(clock_, &QTimer::timeout, this, &StationCounters::showCounts);
  clock_->start();
  showCounts();
}

void StationCounters::showCounts() {
  okCount->setText(tr("成功: %1").arg(station_.okCount()));
  failedCount->setText(tr("失敗: %1").arg(station_.failedCount()));
  perHour->setText(tr("每小時: %1 台").arg(station_.devicesPerHour(), 0, 'f', 0));
}

}  // namespace zelbrix
