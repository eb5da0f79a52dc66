#include "port_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/serial_port.h"
#include "designed_controls.h"
#include "device_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const char* const kPortErrorLines[] = {QT_TRANSLATE_NOOP("zelbrix::PortBar", "COM Port 無法開啟! 請確認:"),
                                       " ",
                                       QT_TRANSLATE_NOOP("zelbrix::PortBar", " 1 . 通訊埠設定是否正確 "),
                                       QT_TRANSLATE_NOOP("zelbrix::PortBar", " 2 . 別的應用程式是否正在使用 COM Port ")};

}  // namespace

PortBar::PortBar(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* client, QObject* parent)
    : QObject(parent), prompter_(prompter), store_(store), port_(port) {
  Panel3 = panel(client, u"Panel3"_s, {200, 10, 300, 42});
  Label1 = make<QLabel>(Panel3, u"Label1"_s, {8, 14, 49, 13}, tr("Com Port"));
  ComboBox1 = pickList(Panel3, u"ComboBox1"_s, {64, 12, 73, 19});
  Label18 = make<QLabel>(Panel3, u"Label18"_s, {142, 14, 142, 16}, u"Label18"_s);
  nameAfterLabel(ComboBox1, Label1);
  ComboBox1->view()->installEventFilter(this);
  port_.setLostHandler([this] { portLost(); });
}

// The port may outlive the window.
PortBar::~PortBar() { port_.setLostHandler({}); }

void PortBar::FillPortList() {
  ComboBox1->addItems(portListItems());
  updatePortTips();
}

void PortBar::updatePortTips() {
  for (int i = 0; i < ComboBox1->count(); ++i) {
    const PortChoiceStore::Target target = store_.target(ComboBox1->itemText(i));
    const QString tip = !target.problem.isEmpty()     ? target.problem
                        : target.devicePath.isEmpty() ? QString()
                                                      : deviceWords(target.devicePath);
    ComboBox1->setItemData(i, tip, Qt::ToolTipRole);
  }
}

bool PortBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComboBox1->view() && event->type() == QEvent::Show) updatePortTips();
  return QObject::eventFilter(watched, event);
}

bool PortBar::LoadPara() {
  if (const auto index = store_.loadIndex()) {
    ComboBox1->setCurrentIndex(*index >= 0 && *index < ComboBox1->count() ? *index : -1);
    return true;
  }
  ComboBox1->setCurrentIndex(0);
  SavePara();
  return false;
}

bool PortBar::SavePara() {
  QString error;
  QString damage;
  if (!store_.saveIndex(ComboBox1->currentIndex(), &error, &damage)) {
    prompter_.warning(tr("The port choice could not be stored."), error);
    return false;
  }
  if (!damage.isEmpty()) prompter_.warning(tr("The port choice was stored, but the settings file had to be rewritten."), damage);
  return true;
}

void PortBar::ComboBox1Change() {
  const int n = ComboBox1->currentIndex() + 1;
  port_.ClosePort();
  PortName = portNameFor(n - 1);
  OpenPort();
}

void PortBar::OpenPort() {
  const PortChoiceStore::Target target = store_.target(PortName);
  const QString& path = target.devicePath;
  const bool opened = !path.isEmpty() && port_.open(path);
  openedDevice_ = opened ? path : QString();
  Label18->setToolTip(!target.problem.isEmpty() ? target.problem
                      : path.isEmpty()          ? PortName
                                                : u"%1 → %2"_s.arg(PortName, deviceWords(path)));
  Label18->setText(shownStatus(opened ? kPortReady : kPortFailed));
  sayMisplacedEntries();
  if (!opened) ShowPortError(path, target.problem);
}

void PortBar::sayMisplacedEntries() {
  const auto misplaced = store_.misplacedPortEntries();
  if (misplaced.empty()) return;
  QStringList notes{Label18->toolTip()};
  for (const PortChoiceStore::MisplacedEntry& entry : misplaced) notes << store_.misplacedText(entry) + u'.';
  notes << tr("Port entries go under [Ports], written so: section and port names are case-sensitive.");
  Label18->setToolTip(notes.join(u'\n'));
  if (misplacedSaid_) return;
  misplacedSaid_ = true;
  const QString note = tr("%1: entry not read").arg(misplaced.front().portName);
  Label18->setText(Label18->fontMetrics().elidedText(note, Qt::ElideRight, Label18->width()));
}

void PortBar::portLost() {
  // No box and no beep: nobody asked for anything. A run under way finds the
  // port gone at its next exchange and reports the device as not answering.
  Label18->setText(shownStatus(kPortFailed));
}

QString PortBar::heldDevice() const { return port_.isOpen() ? openedDevice_ : QString(); }

void PortBar::closePort() {
  port_.ClosePort();
  Label18->setText(shownStatus(kPortFailed));
  Label18->setToolTip(tr("%1 was closed; pick it in the list to open it again.").arg(PortName));
}

void PortBar::setLocked(bool locked) { ComboBox1->setEnabled(!locked); }

void PortBar::ShowPortError(const QString& devicePath, const QString& entryProblem) {
  const QString details =
      !entryProblem.isEmpty() ? tr("%1 leads to no device: %2.").arg(PortName, entryProblem)
      : devicePath.isEmpty()  ? tr("%1 leads to no device: no port is selected in the list.").arg(PortName)
                              : tr("%1 leads to the device %2.\n%3").arg(PortName, devicePath, port_.failureReason());
  QStringList lines;
  for (const char* line : kPortErrorLines) lines << tr(line);
  prompter_.warning(lines.join(u'\n'), details);
}

}  // namespace zelbrix
