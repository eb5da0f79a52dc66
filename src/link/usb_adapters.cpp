/*
 * Lists USB serial ports and USB devices by reading sysfs below a root folder, and pairs each port
 * with the /dev/serial links that lead to its node. Paths come in two forms: system paths, as the
 * examined system names them, and host paths, with the root put in front. Files are opened by host
 * path, while device names and links are handed out as system paths. Nothing is cached, so each
 * call gives a fresh snapshot, and a missing attribute becomes an empty string or 0, not an error.
 */
#include "usb_adapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// A sysfs attribute, trimmed; empty when missing.
QString attribute(const QString& folder, const QString& name) {
  QFile file(folder + u'/' + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(4096)).trimmed();
}

// "ttyUSB10" sorts after "ttyUSB9".
bool kernelNameLess(const QString& a, const QString& b) {
  // The lazy first group leaves all trailing digits to the second: "ttyUSB10" splits into "ttyUSB"
  // and 10, which is then compared as a number with 9. A name without digits counts as 0.
  static const QRegularExpression split(u"^(.*?)([0-9]*)$"_s);
  const auto ma = split.match(a);
  const auto mb = split.match(b);
  if (ma.captured(1) != mb.captured(1)) return ma.captured(1) < mb.captured(1);
  return ma.captured(2).toLongLong() < mb.captured(2).toLongLong();
}

UsbDevice readUsbDevice(const QString& folder) {
  UsbDevice usb;
  usb.sysName = QFileInfo(folder).fileName();
  usb.vendorId = attribute(folder, u"idVendor"_s).toLower();
  usb.productId = attribute(folder, u"idProduct"_s).toLower();
  usb.serialNumber = attribute(folder, u"serial"_s);
  usb.manufacturer = attribute(folder, u"manufacturer"_s);
  usb.product = attribute(folder, u"product"_s);
  usb.bus = attribute(folder, u"busnum"_s).toInt();
  usb.address = attribute(folder, u"devnum"_s).toInt();
  return usb;
}

bool isUsbDevice(const QString& folder) {
  return QFileInfo::exists(folder + u"/idVendor"_s) && QFileInfo::exists(folder + u"/idProduct"_s);
}

// Every link in one of the /dev/serial folders that leads to `target` (a
// host path, links followed).
QStringList linksTo(const AdapterDiscovery& system, const QString& folder, const QString& target) {
  QStringList links;
  // A dangling link has an empty canonical path too, so an empty target would match every broken
  // link in the folder.
  if (target.isEmpty()) return links;
  const QDir dir(system.hostPath(folder));
  // QDir counts a link to a device node as a system entry, so without QDir::System these links
  // would not be listed.
  for (const QFileInfo& link : dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    if (link.canonicalFilePath() == target) links << system.systemPath(link.absoluteFilePath());
  }
  return links;
}

}  // namespace

QString UsbAdapter::description() const {
  QStringList parts;
  for (const QString& part : {usb.manufacturer, usb.product})
    if (!part.isEmpty()) parts << part;
  return parts.isEmpty() ? usbId() : parts.join(u' ');
}

AdapterDiscovery::AdapterDiscovery(const QString& root) { root_ = QDir::cleanPath(QDir(root).absolutePath()); }

QString AdapterDiscovery::hostPath(const QString& systemPath) const {
  // Made absolute before the root goes in front: below "/tmp/t", "/dev/ttyUSB0" becomes
  // "/tmp/t/dev/ttyUSB0". Links are not followed here.
  const QString absolute = QDir::cleanPath(QFileInfo(systemPath).absoluteFilePath());
  if (root_ == u"/"_s) return absolute;
  return root_ + absolute;
}

QString AdapterDiscovery::systemPath(const QString& hostPath) const {
  if (root_ == u"/"_s) return hostPath;
  if (hostPath == root_) return u"/"_s;
  // The added slash keeps "/tmp/tree2/dev" from passing as a path below "/tmp/tree". Cutting off
  // the root's length leaves the leading slash in place.
  if (hostPath.startsWith(root_ + u'/')) return hostPath.mid(root_.size());
  return hostPath;
}

QString AdapterDiscovery::deviceKey(const QString& systemPath) const {
  const QString host = hostPath(systemPath);
  const QString canonical = QFileInfo(host).canonicalFilePath();
  // A device that is not there has no canonical path. Its key is then the path itself, so a link
  // and a node match only while both exist.
  return canonical.isEmpty() ? host : canonical;
}

std::vector<UsbAdapter> AdapterDiscovery::adapters() const {
  std::vector<UsbAdapter> found;
  // Taken in canonical form because the tty folders below are canonical as well, and the two are
  // compared as text.
  const QString devices = QFileInfo(hostPath(u"/sys/devices"_s)).canonicalFilePath();
  if (devices.isEmpty()) return found;
  const QDir ttys(hostPath(u"/sys/class/tty"_s));
  for (const QFileInfo& entry : ttys.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    // A tty belongs to an adapter when a USB device lies above it; its
    // interface (with bInterfaceNumber) lies in between.
    QString folder = entry.canonicalFilePath();
    QString interfaceFolder;
    auto inDevices = [&](const QString& f) { return f.startsWith(devices + u'/'); };
    // Climbs to the nearest USB device: from ".../1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0" up to "1-1",
    // noting "1-1:1.0" on the way. A tty with no USB device above it ends at the devices folder
    // itself, fails the prefix test and is skipped.
    while (inDevices(folder) && !isUsbDevice(folder)) {
      if (QFileInfo::exists(folder + u"/bInterfaceNumber"_s)) interfaceFolder = folder;
      folder = QFileInfo(folder).path();
    }
    if (!inDevices(folder)) continue;

    UsbAdapter adapter;
    adapter.kernelName = entry.fileName();
    adapter.device = u"/dev/"_s + adapter.kernelName;
    adapter.usb = readUsbDevice(folder);
    if (!interfaceFolder.isEmpty()) adapter.interfaceNumber = attribute(interfaceFolder, u"bInterfaceNumber"_s);
    // usb-serial ports (ttyUSB) say which port of the adapter they are.
    adapter.portNumber = attribute(entry.canonicalFilePath() + u"/device"_s, u"port_number"_s);
    // Empty when /dev has no such node; the adapter is still listed, only without links.
    const QString node = QFileInfo(hostPath(adapter.device)).canonicalFilePath();
    adapter.byId = linksTo(*this, u"/dev/serial/by-id"_s, node);
    adapter.byPath = linksTo(*this, u"/dev/serial/by-path"_s, node);
    found.push_back(adapter);
  }
  std::sort(found.begin(), found.end(),
            [](const UsbAdapter& a, const UsbAdapter& b) { return kernelNameLess(a.kernelName, b.kernelName); });
  return found;
}

std::vector<UsbDevice> AdapterDiscovery::usbDevices() const {
  std::vector<UsbDevice> found;
  const QDir bus(hostPath(u"/sys/bus/usb/devices"_s));
  for (const QFileInfo& entry : bus.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString folder = entry.canonicalFilePath();
    // This folder also holds interfaces such as "1-1:1.0", which have no idVendor and are left
    // out.
    if (!folder.isEmpty() && isUsbDevice(folder)) found.push_back(readUsbDevice(folder));
  }
  return found;
}

StableNames AdapterDiscovery::stableNamesOf(const QString& path) const {
  StableNames names;
  const QString target = QFileInfo(hostPath(path)).canonicalFilePath();
  if (target.isEmpty()) return names;
  names.device = systemPath(target);
  names.byId = linksTo(*this, u"/dev/serial/by-id"_s, target);
  names.byPath = linksTo(*this, u"/dev/serial/by-path"_s, target);
  return names;
}

QString systemRoot() {
  const QString root = qEnvironmentVariable("ZELBRIX_SYSROOT");
  return root.isEmpty() ? QStringLiteral("/") : root;
}

std::vector<UsbAdapter> inPlugOrder(std::vector<UsbAdapter> adapters) {
  // The ports of one adapter share bus and address, so the sort must be stable to keep them in the
  // order given, such as ttyUSB0 before ttyUSB1.
  std::stable_sort(adapters.begin(), adapters.end(), [](const UsbAdapter& a, const UsbAdapter& b) {
    return std::pair(a.usb.bus, a.usb.address) < std::pair(b.usb.bus, b.usb.address);
  });
  return adapters;
}

}  // namespace zelbrix
