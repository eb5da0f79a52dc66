#include "port_bar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/serial_port.h"
#include "cause_words.h"
#include "designed_controls.h"
#include "device_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const char* const kPortErrorLines[] = {QT_TRANSLATE_NOOP("zelbrix::PortBar", "COM Port 無法開啟! 請確認:"),
                                       " ",
                                       QT_TRANSLATE_NOOP("zelbrix::PortBar", " 1 . 通訊埠設定是否正確 "),
                                       QT_TRANSLATE_NOOP("zelbrix::PortBar", " 2 . 別的應用程式是否正在使用 COM Port ")};

// "COM1=/tmp/x in FILE stands under [ports], not [Ports]: it is not read,
// and COM1 leads to /dev/ttyS0"
QString misplacedWords(const PortChoiceStore::MisplacedEntry& entry, const QString& file, const QString& leadsTo) {
  const QString where = entry.section.isEmpty() ? PortBar::tr("stands outside [Ports]")
                        : entry.section == u"Ports"_s
                            ? PortBar::tr("stands under [Ports] as %1, not %2").arg(entry.key, entry.portName)
                            : PortBar::tr("stands under [%1], not [Ports]").arg(entry.section);
  return PortBar::tr("%1=%2 in %3 %4: it is not read, and %5 leads to %6.")
      .arg(entry.key, entry.value, file, where, entry.portName,
           leadsTo.isEmpty() ? PortBar::tr("no device") : leadsTo);
}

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
    const QString tip = !target.problem.isEmpty()     ? entryProblemWords(target.entry)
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
  StoreFailure error;
  StoreFailure damage;
  if (!store_.saveIndex(ComboBox1->currentIndex(), &error, &damage)) {
    prompter_.warning(tr("The port choice could not be stored."), storeFailureWords(error));
    return false;
  }
  if (damage.kind != StoreFailure::Kind::None)
    prompter_.warning(tr("The port choice was stored, but the settings file had to be rewritten."),
                      storeFailureWords(damage));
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
  Label18->setToolTip(!target.problem.isEmpty() ? entryProblemWords(target.entry)
                      : path.isEmpty()          ? PortName
                                                : u"%1 → %2"_s.arg(PortName, deviceWords(path)));
  Label18->setText(shownStatus(opened ? kPortReady : kPortFailed));
  sayMisplacedEntries();
  if (!opened) ShowPortError(path, entryProblemWords(target.entry));
}

void PortBar::sayMisplacedEntries() {
  const auto misplaced = store_.misplacedPortEntries();
  if (misplaced.empty()) return;
  QStringList notes{Label18->toolTip()};
  for (const PortChoiceStore::MisplacedEntry& entry : misplaced)
    notes << misplacedWords(entry, store_.location(), store_.devicePath(entry.portName));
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
                              : tr("%1 leads to the device %2.\n%3")
                                    .arg(PortName, devicePath, openFailureWords(port_.openFailure()));
  QStringList lines;
  for (const char* line : kPortErrorLines) lines << tr(line);
  prompter_.warning(lines.join(u'\n'), details);
}

}  // namespace zelbrix
