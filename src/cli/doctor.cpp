// The doctor: the machine is read once, then its checks run from the tables
// below, in the order their findings are reported.
#include "doctor.h"

#include <algorithm>
#include <iterator>

#include <unistd.h>

#include "doctor/checks.h"
#include "doctor/machine.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

using doctor::CheckedPort;
using doctor::Findings;
using doctor::Machine;

struct PortCheck {
  Findings (*run)(const Machine& machine, const CheckedPort& port);
  enum When {
    Always,
    // A device that is not there has no owner and no lock.
    DevicePresent,
    // Only a port this user may open and no other program holds is opened.
    NothingInTheWay,
  } when;
};

// Each port in turn, through every check of a port.
constexpr PortCheck kPortChecks[] = {
    {doctor::deviceFindings, PortCheck::Always},
    {doctor::permissionFindings, PortCheck::DevicePresent},
    {doctor::lockFindings, PortCheck::DevicePresent},
    {doctor::openFindings, PortCheck::NothingInTheWay},
};

// Then the machine as a whole.
constexpr Findings (*kMachineChecks[])(const Machine& machine) = {
    doctor::modemManagerFindings,
    doctor::brlttyFindings,
    doctor::adapterFindings,
    doctor::portsEntryFindings,
};

void append(Findings& to, Findings&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

std::vector<Finding> examine(const DoctorSetup& setup) {
  const Machine machine(setup);
  Findings findings;
  for (const CheckedPort& port : machine.ports) {
    Findings ofPort;
    for (const PortCheck& check : kPortChecks) {
      if (check.when == PortCheck::DevicePresent && !port.present) continue;
      if (check.when == PortCheck::NothingInTheWay && anyProblem(ofPort)) continue;
      append(ofPort, check.run(machine, port));
    }
    append(findings, std::move(ofPort));
  }
  for (const auto check : kMachineChecks) append(findings, check(machine));
  return findings;
}

bool anyProblem(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.verdict == Verdict::Problem; });
}

Credentials Credentials::ofProcess() {
  Credentials who;
  who.uid = ::geteuid();
  who.gid = ::getegid();
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    who.groups.resize(std::size_t(count));
    const int got = ::getgroups(count, who.groups.data());
    who.groups.resize(std::size_t(std::max(got, 0)));
  }
  return who;
}

QString openAndClose(const QString& hostPath) {
  QtSerialPort port;
  if (!port.open(hostPath)) return port.failureReason().replace(u"\n"_s, u". "_s);
  port.ClosePort();
  return {};
}

}  // namespace zelbrix::cli
