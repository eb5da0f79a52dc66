// What `zelbrix-cli ports` prints: the port names and where they lead, the
// USB serial adapters with their stable names and USB identity, and the
// other serial devices.
#pragma once

#include <QString>

namespace zelbrix {

class AdapterDiscovery;
class PortChoiceStore;

namespace cli {

QString portsListing(const PortChoiceStore& store, const AdapterDiscovery& system);

}  // namespace cli
}  // namespace zelbrix
