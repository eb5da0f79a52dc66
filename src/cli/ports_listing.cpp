#include "ports_listing.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <map>
#include <set>

#include "link/port_choice.h"
#include "link/usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

QString portsListing(const PortChoiceStore& store, const AdapterDiscovery& system) {
  QString text = QCoreApplication::translate("zelbrix-cli", "Port names (settings: %1):\n").arg(store.location());
  std::map<QString, QString> nameOfDevice;
  QStringList freeNames;
  for (const QString& name : portListItems()) {
    const PortChoiceStore::Target target = store.target(name);
    const QString& path = target.devicePath;
    const bool present = !path.isEmpty() && QFileInfo::exists(system.hostPath(path));
    if (!target.problem.isEmpty())
      text +=
          QCoreApplication::translate("zelbrix-cli", "  %1  refused: %2\n").arg(name.leftJustified(5), target.problem);
    else
      text += u"  %1  %2  %3\n"_s.arg(name.leftJustified(5), path.leftJustified(28),
                                      present ? QCoreApplication::translate("zelbrix-cli", "present")
                                              : QCoreApplication::translate("zelbrix-cli", "missing"));
    if (present)
      nameOfDevice[system.deviceKey(path)] = name;
    else
      freeNames << name;
  }

  // An adapter gets the name that leads to it, or a free one offered with
  // its by-path name: that one stays with the USB socket, whatever the
  // order the adapters are plugged in.
  auto reachedAs = [&](const QString& device, const QString& stableName) {
    const auto named = nameOfDevice.find(system.deviceKey(device));
    if (named != nameOfDevice.end())
      return QCoreApplication::translate("zelbrix-cli", "      reached as %1\n").arg(named->second);
    if (!freeNames.isEmpty()) return u"      [Ports] %1=%2\n"_s.arg(freeNames.takeFirst(), stableName);
    return QString();
  };

  const auto adapters = system.adapters();
  std::set<QString> listed;
  text += QCoreApplication::translate("zelbrix-cli", "\nUSB serial adapters:\n");
  if (adapters.empty()) text += QCoreApplication::translate("zelbrix-cli", "  none found\n");
  for (const UsbAdapter& adapter : adapters) {
    listed.insert(system.deviceKey(adapter.device));
    text += u"  %1  %2, USB %3, %4\n"_s.arg(
        adapter.device, adapter.description(), adapter.usbId(),
        adapter.serialNumber().isEmpty()
            ? QCoreApplication::translate("zelbrix-cli", "no serial number")
            : QCoreApplication::translate("zelbrix-cli", "serial number ") + adapter.serialNumber());
    for (const QString& name : adapter.byPath) text += u"      by-path  %1\n"_s.arg(name);
    for (const QString& name : adapter.byId) text += u"      by-id    %1\n"_s.arg(name);
    if (adapter.byPath.isEmpty() && adapter.byId.isEmpty())
      text += QCoreApplication::translate("zelbrix-cli", "      no stable names (is udev running?)\n");
    text += reachedAs(adapter.device, adapter.byPath.value(0, adapter.byId.value(0, adapter.device)));
  }

  // Qt looks at the real system only; a test's tree has no others.
  if (system.root() != u"/"_s) return text;
  text += QCoreApplication::translate("zelbrix-cli", "\nOther serial devices:\n");
  bool any = false;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    if (listed.count(system.deviceKey(info.systemLocation()))) continue;
    any = true;
    QStringList about;
    for (const QString& part : {info.description(), info.manufacturer(), info.serialNumber()})
      if (!part.isEmpty()) about << part;
    text += u"  %1%2\n"_s.arg(info.systemLocation(), about.isEmpty() ? QString() : u"  "_s + about.join(u", "_s));
    const StableNames names = system.stableNamesOf(info.systemLocation());
    text += reachedAs(info.systemLocation(), names.byPath.value(0, names.byId.value(0, info.systemLocation())));
  }
  if (!any) text += QCoreApplication::translate("zelbrix-cli", "  none found\n");
  return text;
}

}  // namespace zelbrix::cli
