#include "setup_commands.h"

#include <QCoreApplication>

#include "cli_common.h"
#include "cli_ports.h"
#include "command_table.h"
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

int doctorCommand(const GivenPorts& given, bool asJson) {
  PortChoiceStore store;
  DoctorSetup setup;
  setup.root = systemRoot();
  setup.store = &store;
  for (qsizetype i = 0; i < given.size(); ++i) {
    const QString& port = given.ports[i];
    QString error;
    const auto device = resolvePort(port, store, &error);
    if (!device) return usageError(given.refusal(i, error));
    if (device->isEmpty())
      return usageError(
          given.refusal(i, QCoreApplication::translate("zelbrix-cli", "%1 leads to no device").arg(port)));
    setup.ports.push_back({port, *device});
  }
  const auto findings = examine(setup);
  say(stdout, asJson ? findingsJsonLines(findings) : findingsText(findings));
  return anyProblem(findings) ? kExitFailed : kExitOk;
}

int runPorts(const Invocation& in) {
  if (auto bad = in.expect(0, QCoreApplication::translate("zelbrix-cli", "no arguments"))) return *bad;
  return portsCommand();
}

int runDoctor(const Invocation& in) {
  int status = kExitOk;
  const auto ports = in.givenPorts(&status);
  if (!ports) return status;
  if (auto bad = in.expect(0, QCoreApplication::translate("zelbrix-cli", "no arguments"))) return *bad;
  return doctorCommand(*ports, in.isSet(&Options::json));
}

}  // namespace zelbrix::cli
