// Adapter names: /dev/ttyUSBn follows the order adapters were plugged in,
// so a bench names its adapters by the stable names udev gives them.
#include <QJsonArray>

#include <map>
#include <set>

#include "checks.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {
namespace {

Finding adapterFinding(const UsbAdapter& adapter) {
  QStringList about{u"USB %1 %2"_s.arg(adapter.usbId(), adapter.description()),
                    adapter.serialNumber().isEmpty()
                        ? QCoreApplication::translate("zelbrix-cli", "no serial number")
                        : QCoreApplication::translate("zelbrix-cli", "serial number %1").arg(adapter.serialNumber())};
  for (const QString& name : adapter.byPath) about << name;
  for (const QString& name : adapter.byId) about << name;
  Finding f = finding(Verdict::Ok, u"adapter"_s, adapter.device, about.join(u", "_s));
  if (adapter.byPath.isEmpty()) {
    f.verdict = Verdict::Warning;
    f.message += QCoreApplication::translate("zelbrix-cli", "; it has no /dev/serial/by-path name");
    f.action = QCoreApplication::translate("zelbrix-cli", "These names come from udev: check that systemd-udevd runs.");
  }
  f.details = {{u"device"_s, adapter.device},
               {u"vendor_id"_s, adapter.vendorId()},
               {u"product_id"_s, adapter.productId()},
               {u"serial"_s, adapter.serialNumber()},
               {u"description"_s, adapter.description()},
               {u"usb_socket"_s, adapter.usb.sysName},
               {u"by_id"_s, QJsonArray::fromStringList(adapter.byId)},
               {u"by_path"_s, QJsonArray::fromStringList(adapter.byPath)}};
  return f;
}

// udev builds the by-id name from the USB identity: adapters without a
// serial number, or with the same one, cannot be told apart by it.
Findings sharedByIdFindings(const std::vector<UsbAdapter>& adapters) {
  Findings found;
  const QString useByPath =
      QCoreApplication::translate("zelbrix-cli",
                                  "Use their /dev/serial/by-path names, which stand for the USB socket (see the ports "
                                  "file below).");
  // Ports by the identity udev names them from, in the system's order;
  // several ports of one adapter are told apart by their interface.
  std::map<QString, std::pair<std::set<QString>, QStringList>> byIdentity;  // -> (USB sockets, ports)
  std::pair<std::set<QString>, QStringList> withoutSerial;
  for (const UsbAdapter& adapter : adapters) {
    auto& group = adapter.serialNumber().isEmpty()
                      ? withoutSerial
                      : byIdentity[QStringList{adapter.usbId(), adapter.usb.manufacturer, adapter.usb.product,
                                               adapter.serialNumber(), adapter.interfaceNumber, adapter.portNumber}
                                       .join(u'\x1f')];
    group.first.insert(adapter.usb.sysName);
    group.second << adapter.kernelName;
  }
  const QString subject = QCoreApplication::translate("zelbrix-cli", "USB serial adapters");
  if (withoutSerial.first.size() >= 2) {
    found.push_back(
        finding(Verdict::Warning, u"adapters"_s, subject,
                QCoreApplication::translate(
                    "zelbrix-cli", "%1 have no serial number, so their /dev/serial/by-id names cannot tell them apart")
                    .arg(joinedNames(withoutSerial.second)),
                useByPath));
  }
  for (const auto& [identity, group] : byIdentity) {
    if (group.first.size() < 2) continue;
    found.push_back(finding(Verdict::Warning, u"adapters"_s, subject,
                            QCoreApplication::translate(
                                "zelbrix-cli",
                                "%1 have the same serial number and so the same /dev/serial/by-id name, which leads "
                                "to one of them only")
                                .arg(joinedNames(group.second)),
                            useByPath));
  }
  return found;
}

// A ports file that keeps each USB socket in its place in the list.
Finding portsFileFinding(const std::vector<UsbAdapter>& adapters) {
  QStringList lines;
  for (const UsbAdapter& adapter : inPlugOrder(adapters)) {
    const QString name = !adapter.byPath.isEmpty() ? adapter.byPath.first() : adapter.device;
    QString about = adapter.kernelName + u", "_s + adapter.description();
    if (!adapter.serialNumber().isEmpty())
      about += QCoreApplication::translate("zelbrix-cli", ", serial number ") + adapter.serialNumber();
    if (adapter.byPath.isEmpty()) about += QCoreApplication::translate("zelbrix-cli", ", no stable name");
    lines << u"%1  # %2"_s.arg(name, about);
  }
  Finding f = finding(
      Verdict::Ok, u"ports-file"_s, QCoreApplication::translate("zelbrix-cli", "ports file"),
      QCoreApplication::translate(
          "zelbrix-cli", "a ports file for this bench, with by-path names in the order the adapters were plugged in"),
      QCoreApplication::translate("zelbrix-cli",
                                  "Save these lines as bench.ports and give --ports-from bench.ports: each USB socket "
                                  "then keeps its place in the list:\n") +
          lines.join(u'\n'));
  f.details[u"lines"_s] = QJsonArray::fromStringList(lines);
  return f;
}

}  // namespace

Findings adapterFindings(const Machine& machine) {
  if (machine.adapters.empty()) {
    return {finding(Verdict::Ok, u"adapters"_s, QCoreApplication::translate("zelbrix-cli", "USB serial adapters"),
                    QCoreApplication::translate("zelbrix-cli", "none plugged in"))};
  }
  Findings found;
  for (const UsbAdapter& adapter : machine.adapters) found.push_back(adapterFinding(adapter));
  for (Finding& f : sharedByIdFindings(machine.adapters)) found.push_back(std::move(f));
  found.push_back(portsFileFinding(machine.adapters));
  return found;
}

}  // namespace zelbrix::cli::doctor
