#include "setup_commands.h"

#include <QCoreApplication>

#include "cli_common.h"
#include "cli_ports.h"
#include "console.h"
#include "doctor.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/usb_adapters.h"
#include "ports_listing.h"

namespace zelbrix::cli {

int portsCommand() {
  say(stdout, portsListing(PortChoiceStore(), AdapterDiscovery(systemRoot())));
  return kExitOk;
}

int doctorCommand(const QStringList& given, bool asJson) {
  PortChoiceStore store;
  DoctorSetup setup;
  setup.root = systemRoot();
  setup.store = &store;
  for (const QString& port : given) {
    QString error;
    const auto device = resolvePort(port, store, &error);
    if (!device) return usageError(error);
    if (device->isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "%1 leads to no device").arg(port));
    setup.ports.push_back({port, *device});
  }
  const auto findings = examine(setup);
  say(stdout, asJson ? findingsJsonLines(findings) : findingsText(findings));
  return anyProblem(findings) ? kExitFailed : kExitOk;
}

}  // namespace zelbrix::cli
