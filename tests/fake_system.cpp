#include "fake_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zelbrix::test {
namespace {

const QString kHostController = u"/sys/devices/pci0000:00/0000:00:14.0"_s;

}  // namespace

FakeSystem::FakeSystem() {
  // A built-in UART: a tty that is no adapter.
  write(u"/sys/devices/platform/serial8250/tty/ttyS0/dev"_s, "4:64\n");
  link(u"/sys/class/tty/ttyS0"_s, u"../../devices/platform/serial8250/tty/ttyS0"_s);
  write(u"/dev/ttyS0"_s, {});
  QDir().mkpath(path(u"/proc"_s));
  QDir().mkpath(path(u"/run/lock"_s));
}

QString FakeSystem::path(const QString& systemPath) const { return dir_.path() + systemPath; }

void FakeSystem::write(const QString& systemPath, const QByteArray& content) {
  const QString host = path(systemPath);
  QDir().mkpath(QFileInfo(host).path());
  QFile file(host);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
    qFatal("cannot write a fake system's file");
}

void FakeSystem::link(const QString& systemPath, const QString& target) {
  const QString host = path(systemPath);
  QDir().mkpath(QFileInfo(host).path());
  QFile::remove(host);
  if (!QFile::link(target, host)) qFatal("cannot make a fake system's link");
}

QString FakeSystem::usbFolder(const QString& socket) const {
  return kHostController + u"/usb"_s + socket.section(u'-', 0, 0) + u'/' + socket;
}

QString FakeSystem::byIdName(const FakeAdapter& a) {
  QString name = u"usb-"_s + a.manufacturer + u'_' + a.product;
  if (!a.serial.isEmpty()) name += u'_' + a.serial;
  return u"/dev/serial/by-id/"_s + name.replace(u' ', u'_') + u"-if00-port0"_s;
}

QString FakeSystem::byPathName(const FakeAdapter& a) {
  return u"/dev/serial/by-path/pci-0000:00:14.0-usb-0:"_s + a.socket.section(u'-', 1) + u":1.0-port0"_s;
}

void FakeSystem::addAdapter(const FakeAdapter& a) {
  const QString usb = usbFolder(a.socket);
  write(usb + u"/idVendor"_s, a.vendorId.toUtf8() + '\n');
  write(usb + u"/idProduct"_s, a.productId.toUtf8() + '\n');
  if (!a.serial.isEmpty()) write(usb + u"/serial"_s, a.serial.toUtf8() + '\n');
  write(usb + u"/manufacturer"_s, a.manufacturer.toUtf8() + '\n');
  write(usb + u"/product"_s, a.product.toUtf8() + '\n');
  write(usb + u"/busnum"_s, a.socket.section(u'-', 0, 0).toUtf8() + '\n');
  write(usb + u"/devnum"_s, QByteArray::number(a.address) + '\n');
  const QString interface = usb + u'/' + a.socket + u":1.0"_s;
  write(interface + u"/bInterfaceNumber"_s, "00\n");
  // usb-serial ports (ttyUSB) have a port of their own below the
  // interface; cdc-acm ones (ttyACM) hang from the interface itself.
  const bool usbSerial = a.kernelName.startsWith(u"ttyUSB"_s);
  const QString port = usbSerial ? interface + u'/' + a.kernelName : interface;
  if (usbSerial) write(port + u"/port_number"_s, "0\n");
  const QString tty = port + u"/tty/"_s + a.kernelName;
  write(tty + u"/dev"_s, "188:0\n");
  link(tty + u"/device"_s, u"../.."_s);
  link(u"/sys/class/tty/"_s + a.kernelName, u"../.."_s + tty.mid(4));
  link(u"/sys/bus/usb/devices/"_s + a.socket, u"../../.."_s + usb.mid(4));

  const QString node = u"/dev/"_s + a.kernelName;
  if (a.nodeTarget.isEmpty())
    write(node, {});
  else
    link(node, a.nodeTarget);
  link(byIdName(a), u"../../"_s + a.kernelName);
  link(byPathName(a), u"../../"_s + a.kernelName);
}

void FakeSystem::addUsbDevice(const QString& socket, const QString& vendorId, const QString& productId) {
  const QString usb = usbFolder(socket);
  write(usb + u"/idVendor"_s, vendorId.toUtf8() + '\n');
  write(usb + u"/idProduct"_s, productId.toUtf8() + '\n');
  link(u"/sys/bus/usb/devices/"_s + socket, u"../../.."_s + usb.mid(4));
}

void FakeSystem::addProcess(int pid, const QString& name) { write(u"/proc/%1/comm"_s.arg(pid), name.toUtf8() + '\n'); }

}  // namespace zelbrix::test
