/*
 * Looks a device path up through a temporary AdapterDiscovery on each call and joins what it finds
 * into text, keeping nothing between calls.
 */
#include "device_words.h"

#include <QCoreApplication>
#include <QStringList>

#include "../link/usb_adapters.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

QString deviceWords(const QString& devicePath) {
  if (devicePath.isEmpty()) return {};
  QStringList lines{devicePath};
  const StableNames names = AdapterDiscovery(systemRoot()).stableNamesOf(devicePath);
  // A path that is already the node would only repeat the first line.
  if (!names.device.isEmpty() && names.device != devicePath)
    lines << QCoreApplication::translate("zelbrix::PortBar", "leads to %1").arg(names.device);
  for (const QString& name : names.byPath) lines << u"by-path: "_s + name;
  for (const QString& name : names.byId) lines << u"by-id: "_s + name;
  // With no names found, this is the path alone, without a trailing line break.
  return lines.join(u'\n');
}

}  // namespace zelbrix
