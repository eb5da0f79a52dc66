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
    : QGroupBox(tr("Counts"), parent), station_(station), clock_(new QTimer(this)) {
  setObjectName(u"countBox"_s);
  auto label = [this](const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  auto* grid = new QGridLayout(this);
  okCount = label(u"okCount"_s);
  failedCount = label(u"failedCount"_s);
  noDeviceCount = label(u"noDeviceCount"_s);
  noDeviceCount->setToolTip(tr("Of the failed, those where no device answered the handshake: the fixture may be empty."));
  perHour = label(u"perHour"_s);
  stoppedCount = label(u"stoppedCount"_s);
  stoppedCount->setToolTip(tr("Runs stopped with Esc or by closing: not devices, and not counted per hour."));
  notStartedCount = label(u"notStartedCount"_s);
  notStartedCount->setToolTip(tr("Runs that did not start because the port could not be used: not devices, and not counted per hour."));
  resetCountersButton = new QPushButton(tr("Reset"), this);
  resetCountersButton->setObjectName(u"resetCountersButton"_s);
  // Space and Enter start slots, whatever has the focus.
  resetCountersButton->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(okCount, 0, 0);
  grid->addWidget(failedCount, 1, 0);
  grid->addWidget(noDeviceCount, 2, 0);
  grid->addWidget(perHour, 0, 1);
  grid->addWidget(stoppedCount, 1, 1);
  grid->addWidget(notStartedCount, 2, 1);
  grid->addWidget(resetCountersButton, 0, 2, 3, 1);

  connect(resetCountersButton, &QPushButton::clicked, &station_, &ProductionStation::resetCounters);
  connect(&station_, &ProductionStation::countersChanged, this, &StationCounters::showCounts);
  clock_->setInterval(kClockMs);
  connect(clock_, &QTimer::timeout, this, &StationCounters::showCounts);
  clock_->start();
  showCounts();
}

void StationCounters::showCounts() {
  const RunCounts& counts = station_.counts();
  okCount->setText(tr("OK: %1").arg(counts.ok));
  failedCount->setText(tr("Failed: %1").arg(counts.failed));
  noDeviceCount->setText(tr("No device answered: %1").arg(counts.noDeviceAnswered));
  perHour->setText(tr("Per hour: %1").arg(station_.devicesPerHour(), 0, 'f', 0));
  stoppedCount->setText(tr("Stopped: %1").arg(counts.stopped));
  notStartedCount->setText(tr("Not started: %1").arg(counts.notStarted));
}

}  // namespace zelbrix
