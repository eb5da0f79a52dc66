// A machine of a test's own in a temporary folder: the sysfs entries of USB
// serial adapters, their device nodes and the /dev/serial links udev makes,
// processes, lock files, user and group databases and udev rules.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zelbrix::test {

struct FakeAdapter {
  QString kernelName = QStringLiteral("ttyUSB0");
  QString socket = QStringLiteral("1-1");  // the USB device's sysfs name
  QString vendorId = QStringLiteral("0403");
  QString productId = QStringLiteral("6001");
  QString serial;  // none
  QString manufacturer = QStringLiteral("FTDI");
  QString product = QStringLiteral("FT232R USB UART");
  int address = 2;
  // The device node links here (a pseudo-terminal, /dev/null); empty: the
  // node is a plain file.
  QString nodeTarget;
};

class FakeSystem {
 public:
  FakeSystem();
  QString root() const { return dir_.path(); }
  // A path of the fake system as a path on this machine.
  QString path(const QString& systemPath) const;

  // The adapter's sysfs entries, its node and the by-id and by-path links
  // udev would make (an adapter added later takes a by-id name over, as
  // udev's last event does).
  void addAdapter(const FakeAdapter& adapter);
  // The by-id and by-path names the adapter gets.
  static QString byIdName(const FakeAdapter& adapter);
  static QString byPathName(const FakeAdapter& adapter);
  // A USB device with no serial port.
  void addUsbDevice(const QString& socket, const QString& vendorId, const QString& productId);
  void addProcess(int pid, const QString& name);
  void write(const QString& systemPath, const QByteArray& content);
  void link(const QString& systemPath, const QString& target);

 private:
  QString usbFolder(const QString& socket) const;
  QTemporaryDir dir_;
};

}  // namespace zelbrix::test
