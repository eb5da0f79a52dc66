#include "station_slots_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "../files/ports_file.h"
#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/port_names.h"
#include "device_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

StationSlotsDialog::StationSlotsDialog(Prompter& prompter, const QStringList& ports,
                                       std::function<QString(const QStringList&)> problem,
                                       std::function<QString(const QString&)> deviceOf, QWidget* parent)
    : QDialog(parent), prompter_(prompter), problem_(std::move(problem)), deviceOf_(std::move(deviceOf)) {
  setObjectName(u"StationSlotsDialog"_s);
  setWindowTitle(tr("Slots"));
  slotList = new QListWidget(this);
  slotList->setObjectName(u"slotList"_s);
  slotList->addItems(ports);
  auto* listLabel = new QLabel(tr("Slots (in order: slot 1, 2, 3...):"), this);
  listLabel->setBuddy(slotList);

  portEdit = new QComboBox(this);
  portEdit->setObjectName(u"portEdit"_s);
  portEdit->setEditable(true);
  portEdit->addItems(portListItems());
  portEdit->setCurrentIndex(-1);
  portEdit->lineEdit()->setPlaceholderText(tr("COM1 or /dev/serial/by-path/..."));
  auto* portLabel = new QLabel(tr("Port:"), this);
  portLabel->setBuddy(portEdit);

  auto button = [this](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  addButton = button(u"addButton"_s, tr("Add"));
  importButton = button(u"importButton"_s, tr("Import..."));
  removeButton = button(u"removeButton"_s, tr("Remove"));
  upButton = button(u"upButton"_s, tr("Move Up"));
  downButton = button(u"downButton"_s, tr("Move Down"));
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(portLabel, 0, 0);
  grid->addWidget(portEdit, 0, 1);
  grid->addWidget(addButton, 0, 2);
  grid->addWidget(listLabel, 1, 0, 1, 2);
  grid->addWidget(slotList, 2, 0, 4, 2);
  grid->addWidget(importButton, 1, 2);
  grid->addWidget(removeButton, 2, 2);
  grid->addWidget(upButton, 3, 2);
  grid->addWidget(downButton, 4, 2);
  grid->addWidget(buttons, 6, 0, 1, 3);
  resize(560, 420);

  connect(addButton, &QPushButton::clicked, this, &StationSlotsDialog::addPort);
  connect(importButton, &QPushButton::clicked, this, &StationSlotsDialog::importPorts);
  connect(removeButton, &QPushButton::clicked, this, &StationSlotsDialog::removePort);
  connect(upButton, &QPushButton::clicked, this, [this] { movePort(-1); });
  connect(downButton, &QPushButton::clicked, this, [this] { movePort(1); });
  connect(buttons, &QDialogButtonBox::accepted, this, &StationSlotsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &StationSlotsDialog::reject);
  showDevices();
}

void StationSlotsDialog::showDevices() {
  if (!deviceOf_) return;
  for (int i = 0; i < slotList->count(); ++i) {
    QListWidgetItem* item = slotList->item(i);
    item->setToolTip(deviceWords(deviceOf_(item->text())));
  }
  for (int i = 0; i < portEdit->count(); ++i)
    portEdit->setItemData(i, deviceWords(deviceOf_(portEdit->itemText(i))), Qt::ToolTipRole);
}

QStringList StationSlotsDialog::ports() const {
  QStringList ports;
  for (int i = 0; i < slotList->count(); ++i) ports << slotList->item(i)->text();
  return ports;
}

bool StationSlotsDialog::append(const QStringList& added) {
  QStringList ports;
  for (const QString& port : added) ports << portAsGiven(port);
  const QString problem = problem_(this->ports() + ports);
  if (!problem.isEmpty()) {
    prompter_.warning(tr("This port cannot be a slot."), problem);
    return false;
  }
  slotList->addItems(ports);
  showDevices();
  slotList->setCurrentRow(slotList->count() - 1);
  return true;
}

void StationSlotsDialog::addPort() {
  const QString port = portEdit->currentText().trimmed();
  if (port.isEmpty()) return;
  if (append({port})) portEdit->setCurrentIndex(-1);
}

void StationSlotsDialog::importPorts() {
  QFileDialog dialog(this, tr("Import Ports File"));
  dialog.setObjectName(u"importDialog"_s);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({tr("Ports files (*.ports *.txt)"), tr("All files (*)")});
  const auto path = prompter_.chooseFile(dialog);
  if (!path) return;
  QString error;
  const auto ports = readPortsFile(*path, &error);
  if (!ports) {
    prompter_.warning(tr("The ports file could not be read."), u"%1: %2"_s.arg(QDir::toNativeSeparators(*path), error));
    return;
  }
  append(*ports);
}

void StationSlotsDialog::removePort() { delete slotList->takeItem(slotList->currentRow()); }

void StationSlotsDialog::movePort(int by) {
  const int row = slotList->currentRow();
  const int to = row + by;
  if (row < 0 || to < 0 || to >= slotList->count()) return;
  slotList->insertItem(to, slotList->takeItem(row));
  slotList->setCurrentRow(to);
}

void StationSlotsDialog::accept() {
  const QString problem = problem_(ports());
  if (!problem.isEmpty()) {
    prompter_.warning(tr("The slots cannot be used."), problem);
    return;
  }
  QDialog::accept();
}

}  // namespace zelbrix
