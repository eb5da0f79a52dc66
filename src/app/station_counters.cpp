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
  noDeviceCount = label(u"noDeviceCount"_s);
  noDeviceCount->setToolTip(tr("失敗之中，交握時沒有裝置回應的: 治具上可能沒有裝置。"));
  perHour = label(u"perHour"_s);
  stoppedCount = label(u"stoppedCount"_s);
  stoppedCount->setToolTip(tr("用 Esc 或關閉停止的執行: 不算裝置，也不算進每小時。"));
  notStartedCount = label(u"notStartedCount"_s);
  notStartedCount->setToolTip(tr("port 無法使用而沒有開始的執行: 不算裝置，也不算進每小時。"));
  resetCountersButton = new QPushButton(tr("歸零"), this);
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
  okCount->setText(tr("成功: %1").arg(counts.ok));
  failedCount->setText(tr("失敗: %1").arg(counts.failed));
  noDeviceCount->setText(tr("無裝置回應: %1").arg(counts.noDeviceAnswered));
  perHour->setText(tr("每小時: %1 台").arg(station_.devicesPerHour(), 0, 'f', 0));
  stoppedCount->setText(tr("已停止: %1").arg(counts.stopped));
  notStartedCount->setText(tr("未開始: %1").arg(counts.notStarted));
}

}  // namespace zelbrix
