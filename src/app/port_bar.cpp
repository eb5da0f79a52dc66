#include "port_bar.h"

#include <QComboBox>
#include <QLabel>

#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/serial_port.h"
#include "designed_controls.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const QStringList kPortErrorLines{u"COM Port 無法開啟! 請確認:"_s, u" "_s, u" 1 . 通訊埠設定是否正確 "_s,
                                  u" 2 . 別的應用程式是否正在使用 COM Port "_s};

}  // namespace

PortBar::PortBar(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* client, QObject* parent)
    : QObject(parent), prompter_(prompter), store_(store), port_(port) {
  Panel3 = panel(client, u"Panel3"_s, {200, 10, 300, 42});
  Label1 = make<QLabel>(Panel3, u"Label1"_s, {8, 14, 49, 13}, u"Com Port"_s);
  ComboBox1 = pickList(Panel3, u"ComboBox1"_s, {64, 12, 73, 19});
  Label18 = make<QLabel>(Panel3, u"Label18"_s, {142, 14, 142, 16}, u"Label18"_s);
  nameAfterLabel(ComboBox1, Label1);
  port_.setLostHandler([this] { portLost(); });
}

// The port may outlive the window.
PortBar::~PortBar() { port_.setLostHandler({}); }

void PortBar::FillPortList() {
  const QStringList names = portListItems();
  for (const QString& name : names) {
    const PortChoiceStore::Target target = store_.target(name);
    ComboBox1->addItem(name);
    ComboBox1->setItemData(ComboBox1->count() - 1, target.problem.isEmpty() ? target.devicePath : target.problem,
                           Qt::ToolTipRole);
  }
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
    prompter_.warning(u"The port choice could not be stored."_s, error);
    return false;
  }
  if (!damage.isEmpty()) prompter_.warning(u"The port choice was stored, but the settings file had to be rewritten."_s, damage);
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
                                                : u"%1 → %2"_s.arg(PortName, path));
  if (opened) {
    Label18->setText(kPortReady);
    return;
  }
  Label18->setText(kPortFailed);
  ShowPortError(path, target.problem);
}

void PortBar::portLost() {
  // No box and no beep: nobody asked for anything. A run under way finds the
  // port gone at its next exchange and reports the device as not answering.
  Label18->setText(kPortFailed);
}

QString PortBar::heldDevice() const { return port_.isOpen() ? openedDevice_ : QString(); }

void PortBar::closePort() {
  port_.ClosePort();
  Label18->setText(kPortFailed);
  Label18->setToolTip(u"%1 was closed; pick it in the list to open it again."_s.arg(PortName));
}

void PortBar::setLocked(bool locked) { ComboBox1->setEnabled(!locked); }

void PortBar::ShowPortError(const QString& devicePath, const QString& entryProblem) {
  const QString details =
      !entryProblem.isEmpty() ? u"%1 leads to no device: %2."_s.arg(PortName, entryProblem)
      : devicePath.isEmpty()  ? u"%1 leads to no device: no port is selected in the list."_s.arg(PortName)
                              : u"%1 leads to the device %2.\n%3"_s.arg(PortName, devicePath, port_.failureReason());
  prompter_.warning(kPortErrorLines.join(u'\n'), details);
}

}  // namespace zelbrix
