// What `zelbrix-cli ports` prints: the port names and where they lead, the
// USB serial adapters with their stable names and USB identity, and the
// other serial devices.
#pragma once

#include <QString>

namespace zelbrix {

class AdapterDiscovery;
class PortChoiceStore;

namespace cli {

// The folder the command line reads /sys, /dev, /proc and /etc through:
// ZELBRIX_SYSROOT when set (for tests, which build a system of their own
// there), else "/".
QString systemRoot();

QString portsListing(const PortChoiceStore& store, const AdapterDiscovery& system);

}  // namespace cli
}  // namespace zelbrix
