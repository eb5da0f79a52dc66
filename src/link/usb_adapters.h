// USB serial adapters as the system sees them: their device nodes, the
// stable names udev gives them under /dev/serial, and their USB identity.
// Everything is read from sysfs and /dev below a root folder ("/" on a real
// system) so that a test can point it at a tree of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zelbrix {

// A device on the USB bus (an adapter, a hub, anything).
struct UsbDevice {
  QString sysName;   // sysfs name, the socket it is plugged into: "1-1.2"
  QString vendorId;  // four lower-case hexadecimal digits: "0403"
  QString productId;
  QString serialNumber;  // empty when the device has none
  QString manufacturer;
  QString product;
  int bus = 0;
  // Numbers handed out one by one as devices are plugged in on a bus.
  int address = 0;
};

// One serial port of a USB adapter (an adapter with two ports is two).
struct UsbAdapter {
  QString device;      // "/dev/ttyUSB0"
  QString kernelName;  // "ttyUSB0"
  QStringList byId;    // "/dev/serial/by-id/..." links that lead to it
  QStringList byPath;  // "/dev/serial/by-path/..." links that lead to it
  UsbDevice usb;
  // Which port of the adapter it is; with usb, what udev builds the by-id
  // name from.
  QString interfaceNumber;
  QString portNumber;

  // "0403:6001"
  QString usbId() const { return vendorId() + u':' + productId(); }
  QString vendorId() const { return usb.vendorId; }
  QString productId() const { return usb.productId; }
  QString serialNumber() const { return usb.serialNumber; }
  // The manufacturer's and product's names, or the USB id.
  QString description() const;
};

// Where a path leads and the stable names of that device.
struct StableNames {
  QString device;  // the device node it leads to; empty when it leads nowhere
  QStringList byId;
  QStringList byPath;
};

class AdapterDiscovery {
 public:
  explicit AdapterDiscovery(const QString& root = QStringLiteral("/"));

  QString root() const { return root_; }
  // A path of the examined system as a path on this machine.
  QString hostPath(const QString& systemPath) const;
  // And back; a path outside the root (a link out of a test's tree) stays.
  QString systemPath(const QString& hostPath) const;
  // What two paths have in common when they lead to the same device.
  QString deviceKey(const QString& systemPath) const;

  // Every serial port of a USB adapter, in the order the system numbered
  // them (ttyACM0, ttyACM1, ttyUSB0, ttyUSB1, ...).
  std::vector<UsbAdapter> adapters() const;
  // Every device on the USB bus.
  std::vector<UsbDevice> usbDevices() const;
  // The stable names of the device a path leads to: any path a user gives,
  // a plain /dev/ttyUSBn, a /dev/serial link, or a link elsewhere.
  StableNames stableNamesOf(const QString& path) const;

 private:
  QString root_;
};

// The folder the system is read through (/sys, /dev, /proc and /etc):
// ZELBRIX_SYSROOT when set (for tests, which build a system of their own
// there), else "/".
QString systemRoot();

// Adapters in the order they were plugged in, as far as the system tells:
// by bus, then by the address each bus hands out in turn.
std::vector<UsbAdapter> inPlugOrder(std::vector<UsbAdapter> adapters);

}  // namespace zelbrix
