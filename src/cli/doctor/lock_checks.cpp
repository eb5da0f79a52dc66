// Locks: another program that holds a port makes a run fail in ways that
// look like a dead device.
#include "checks.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {

Findings lockFindings(const Machine& machine, const CheckedPort& port) {
  Findings found;
  for (const LockFile& lock : port.locks) {
    Finding f = finding(Verdict::Warning, u"lock"_s, port.subject, {});
    f.details = portDetails(port);
    f.details[u"lock_file"_s] = lock.path;
    if (!lock.pid) {
      f.message = QCoreApplication::translate("zelbrix-cli", "the lock file %1 names no process that can be read")
                      .arg(lock.path);
      f.action = QCoreApplication::translate("zelbrix-cli", "See which program made it: ls -l %1").arg(lock.path);
    } else if (const auto process = machine.processes.find(*lock.pid); process != machine.processes.end()) {
      f.verdict = Verdict::Problem;
      f.message = QCoreApplication::translate("zelbrix-cli", "process %1 (%2) holds it: lock file %3")
                      .arg(*lock.pid)
                      .arg(process->second.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "name unknown")
                                                     : process->second,
                           lock.path);
      f.action =
          QCoreApplication::translate("zelbrix-cli", "Close that program, or wait for its run to end, and try again.");
      f.details[u"pid"_s] = *lock.pid;
      f.details[u"process"_s] = process->second;
    } else {
      f.message = QCoreApplication::translate("zelbrix-cli",
                                              "the lock file %1 is left over from process %2, which no longer runs")
                      .arg(lock.path)
                      .arg(*lock.pid);
      f.action = QCoreApplication::translate(
                     "zelbrix-cli", "This program removes it by itself; for other programs remove it: sudo rm %1")
                     .arg(lock.path);
      f.details[u"pid"_s] = *lock.pid;
    }
    found.push_back(f);
  }
  if (found.empty()) {
    Finding f = finding(Verdict::Ok, u"lock"_s, port.subject,
                        QCoreApplication::translate("zelbrix-cli", "no other program has locked it"));
    f.details = portDetails(port);
    found.push_back(f);
  }
  return found;
}

}  // namespace zelbrix::cli::doctor
