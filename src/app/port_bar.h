// The port bar: the list of port names, the port status, opening the chosen
// port (and telling the user when that fails), a port found gone, and the
// stored port choice.
#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QWidget;

namespace zelbrix {

class PortChoiceStore;
class Prompter;
class SerialPort;

class PortBar : public QObject {
  Q_OBJECT
 public:
  // Builds Panel3 in `client`. The port's lost handler is set here.
  PortBar(Prompter& prompter, PortChoiceStore& store, SerialPort& port, QWidget* client, QObject* parent = nullptr);
  ~PortBar() override;

  void FillPortList();
  // Selects the stored choice; true when one was read (else COM1 is selected
  // and stored).
  bool LoadPara();
  // False when the choice could not be stored. The user is told that, and
  // also when the choice went into a damaged file that had to be rewritten.
  bool SavePara();
  // The chosen port: the open one is closed, the chosen one opened.
  void ComboBox1Change();
  void OpenPort();
  // `entryProblem`: why the name's settings entry could not be used.
  void ShowPortError(const QString& devicePath, const QString& entryProblem = {});
  // The open port was found gone.
  void portLost();
  // Entries meant for [Ports] that are not read, in the port line's tooltip
  // (and, the first time, in the line itself).
  void sayMisplacedEntries();
  // Closes the port on the way out; picking it in the list opens it again.
  void closePort();
  // No other port may be chosen while a run uses this one.
  void setLocked(bool locked);
  // Each name's tooltip: the device it leads to and that device's stable
  // names. Set when the list is filled and again whenever it opens, as
  // adapters come and go.
  void updatePortTips();
  // The device the editor holds open; empty when it holds none.
  QString heldDevice() const;

  QString PortName;

  QFrame* Panel3;
  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label18;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Prompter& prompter_;
  PortChoiceStore& store_;
  SerialPort& port_;
  QString openedDevice_;
  // Entries of the settings file that look like a port's but are not read
  // are said in the port line once; its tooltip keeps them.
  bool misplacedSaid_ = false;
};

}  // namespace zelbrix
