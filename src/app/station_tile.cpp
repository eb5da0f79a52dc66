#include "station_tile.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include "../link/port_choice.h"
#include "../link/run_report.h"
#include "../link/transfer_runs.h"
#include "cause_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

struct Look {
  QString word;  // on the tile
  QColor colour;
};

const QColor kIdle(0x75, 0x75, 0x75);
const QColor kRunning(0x1a, 0x5f, 0xc8);
const QColor kOk(0x1e, 0x7e, 0x34);
const QColor kFailed(0xc6, 0x28, 0x28);

QString phaseText(const ProductionStation::Slot& slot) {
  if (slot.running) {
    switch (slot.phase) {
      case RunPhase::Starting: return SlotTile::tr("Connecting...");
      case RunPhase::Writing: return shownStatus(kStatusProgramming);
      case RunPhase::Verifying: return shownStatus(kStatusVerifying);
      case RunPhase::Reading: return shownStatus(kStatusReading);
    }
  }
  if (!slot.last) return {};
  switch (slot.last->result) {
    case RunResult::Ok: return shownStatus(kStatusVerifyOk);
    case RunResult::VerifyFailed: return shownStatus(kStatusVerifyFailed);
    case RunResult::NoResponse: return shownStatus(kStatusNoResponse);
    case RunResult::PortUnavailable: return shownStatus(kPortFailed);
    case RunResult::Interrupted: return SlotTile::tr("Stopped");
    case RunResult::OutputFailed: return shownStatus(kStatusReadDone);
  }
  return {};
}

}  // namespace

QString slotStateWord(const ProductionStation::Slot& slot) {
  if (slot.running) return u"running"_s;
  if (slot.last) return resultName(slot.last->result);
  return u"idle"_s;
}

SlotTile::SlotTile(int index, QWidget* parent) : QFrame(parent), index_(index) {
  setObjectName(u"slotTile%1"_s.arg(index + 1));
  setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  setAutoFillBackground(true);
  // Keys belong to the station, not to a tile or its button.
  setFocusPolicy(Qt::NoFocus);

  auto label = [this](const QString& name, int pixelSize, bool bold) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
  };
  number = label(u"number"_s, 26, true);
  number->setText(QString::number(index + 1));
  number->setMinimumWidth(40);
  number->setAlignment(Qt::AlignCenter);
  port = label(u"port"_s, 14, true);
  device = label(u"device"_s, 11, false);
  state = label(u"state"_s, 20, true);
  state->setAlignment(Qt::AlignCenter);
  state->setMinimumWidth(96);
  state->setAutoFillBackground(true);
  phase = label(u"phase"_s, 13, false);
  secondsLeft = label(u"secondsLeft"_s, 13, false);
  secondsLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  progress = new QProgressBar(this);
  progress->setObjectName(u"progress"_s);
  progress->setRange(0, kProgressMax);
  progress->setTextVisible(false);
  progress->setMaximumHeight(12);
  reason = label(u"reason"_s, 11, false);
  reason->setWordWrap(true);
  // Long paths and messages never widen a tile: the grid decides its size.
  for (QLabel* l : {port, device, reason, phase, secondsLeft})
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  startButton = new QPushButton(tr("Start"), this);
  startButton->setObjectName(u"startButton"_s);
  startButton->setFocusPolicy(Qt::NoFocus);
  connect(startButton, &QPushButton::clicked, this, [this] { emit startRequested(index_); });

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setSpacing(2);
  grid->addWidget(number, 0, 0, 2, 1);
  grid->addWidget(port, 0, 1);
  grid->addWidget(state, 0, 2, 2, 1);
  grid->addWidget(device, 1, 1);
  grid->addWidget(phase, 2, 0, 1, 2);
  grid->addWidget(secondsLeft, 2, 2);
  grid->addWidget(progress, 3, 0, 1, 3);
  grid->addWidget(reason, 4, 0, 1, 2);
  grid->addWidget(startButton, 4, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
}

void SlotTile::draw(const ProductionStation::Slot& slot) {
  running_ = slot.running;
  const QString word = slotStateWord(slot);
  Look look{tr("Idle"), kIdle};
  if (slot.running)
    look = {tr("Running"), kRunning};
  else if (slot.last && slot.last->result == RunResult::Ok)
    look = {tr("OK"), kOk};
  else if (slot.last)
    look = {slot.last->result == RunResult::Interrupted ? tr("Stopped") : tr("Failed"), kFailed};

  const QString deviceText = slot.port == slot.devicePath ? QString() : slot.devicePath;
  if (slot.port != portText_ || deviceText != deviceText_) {
    portText_ = slot.port;
    deviceText_ = deviceText;
    fitNames();
  }
  state->setText(look.word);
  QPalette statePalette = state->palette();
  statePalette.setColor(QPalette::Window, look.colour);
  statePalette.setColor(QPalette::WindowText, Qt::white);
  state->setPalette(statePalette);
  QPalette tilePalette = palette();
  tilePalette.setColor(QPalette::Window, look.colour.lighter(slot.running || slot.last ? 185 : 200));
  setPalette(tilePalette);

  phase->setText(phaseText(slot));
  progress->setValue(slot.running ? slot.done : slot.last && slot.last->result == RunResult::Ok ? kProgressMax : 0);
  if (slot.running)
    secondsLeft->setText(tr("%1 s left").arg(std::ceil(zelbrix::secondsLeft(slot.command, slot.phase, slot.done)), 0, 'f', 0));
  else if (slot.last)
    secondsLeft->setText(tr("%1 s").arg(slot.last->seconds, 0, 'f', 1));
  else
    secondsLeft->clear();

  QStringList why;
  if (slot.last && slot.last->cause.kind != RunCause::Kind::None) why << runCauseWords(slot.last->cause);
  if (slot.recordFailure.kind != RecordWriteFailure::Kind::None)
    why << tr("Record not written: %1").arg(unwrittenWords(slot.recordFailedPath, slot.recordFailure));
  const QString details = why.join(u'\n');
  // The first lines on the tile, all of them in the tooltip.
  reason->setText(details.section(u'\n', 0, 1));
  reason->setToolTip(details);
  startButton->setEnabled(!slot.running);

  setAccessibleName(tr("Slot %1 %2: %3").arg(index_ + 1).arg(slot.port, word));
  QStringList description{slot.devicePath};
  if (!phase->text().trimmed().isEmpty()) description << phase->text().trimmed();
  if (slot.running) description << u"%1/%2, %3"_s.arg(slot.done).arg(kProgressMax).arg(secondsLeft->text());
  if (!details.isEmpty()) description << details;
  setAccessibleDescription(description.join(u"; "_s));
}

void SlotTile::fitNames() {
  port->setText(port->fontMetrics().elidedText(portText_, Qt::ElideMiddle, std::max(0, port->width())));
  port->setToolTip(portText_);
  device->setText(device->fontMetrics().elidedText(deviceText_, Qt::ElideMiddle, std::max(0, device->width())));
  device->setToolTip(deviceText_);
}

void SlotTile::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  fitNames();
}

void SlotTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !running_ && rect().contains(event->position().toPoint()))
    emit startRequested(index_);
  QFrame::mouseReleaseEvent(event);
}

}  // namespace zelbrix
