// The station's slots edited: an ordered list of ports, added by name or
// path, removed, moved, or imported from a ports file.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace zelbrix {

class Prompter;

class StationSlotsDialog final : public QDialog {
  Q_OBJECT
 public:
  // `problem` says why a list of ports cannot be the slots; empty when it
  // can. `deviceOf` gives the device a port leads to (empty: none), whose
  // stable names each slot's tooltip shows.
  StationSlotsDialog(Prompter& prompter, const QStringList& ports,
                     std::function<QString(const QStringList&)> problem,
                     std::function<QString(const QString&)> deviceOf = {}, QWidget* parent = nullptr);

  QStringList ports() const;

  // Each refuses what cannot be a slot, saying why.
  void addPort();
  void importPorts();
  void removePort();
  void movePort(int by);
  void accept() override;

  QListWidget* slotList;
  QComboBox* portEdit;
  QPushButton* addButton;
  QPushButton* importButton;
  QPushButton* removeButton;
  QPushButton* upButton;
  QPushButton* downButton;
  QDialogButtonBox* buttons;

 private:
  // Appends the ports when the list takes them all.
  bool append(const QStringList& ports);
  // The tooltips of the slots and of the offered port names.
  void showDevices();

  Prompter& prompter_;
  std::function<QString(const QStringList&)> problem_;
  std::function<QString(const QString&)> deviceOf_;
};

}  // namespace zelbrix
