// zelbrix-cli doctor: what on this machine stands between the program and
// the devices of a bench (permissions, other programs holding a port,
// services that grab serial adapters, port names that move, the settings
// file), each found in words with what to do about it. It reads the system
// through a root folder so that tests can give it a tree of their own, and
// it never writes to a port.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

namespace zelbrix {

class PortChoiceStore;

namespace cli {

enum class Verdict { Ok, Warning, Problem };

// "ok", "warning", "problem": never translated, scripts match them.
QString verdictWord(Verdict verdict);

struct Finding {
  Verdict verdict = Verdict::Ok;
  // What was checked, a fixed word: device, permission, lock, open,
  // modemmanager, brltty, adapter, adapters, ports-file, settings.
  QString check;
  QString subject;  // the port, service, adapter or file it is about
  QString message;  // what was found
  // What to do; lines after the first are to be pasted (a rule, a file).
  QString action;
  QJsonObject details;  // further fields for --json
};

// Who asks: the identity the doctor judges permissions for.
struct Credentials {
  uid_t uid = 0;
  gid_t gid = 0;              // the effective group
  std::vector<gid_t> groups;  // the supplementary groups of this login
  static Credentials ofProcess();
};

// A port the user named: the name as given and the path it leads to.
struct PortToCheck {
  QString given;
  QString path;
};

struct DoctorSetup {
  QString root = QStringLiteral("/");
  Credentials credentials = Credentials::ofProcess();
  // The settings file whose [Ports] section leads the port names.
  const PortChoiceStore* store = nullptr;
  // The ports to check; empty: every [Ports] entry and every USB serial
  // adapter present.
  std::vector<PortToCheck> ports;
  // Opens the device (a path on this machine) at 19200 8N1 and closes it
  // again; returns why it failed, or nothing.
  std::function<QString(const QString& hostPath)> tryOpen;
};

// Opens with the program's own port layer; sends nothing.
QString openAndClose(const QString& hostPath);

std::vector<Finding> examine(const DoctorSetup& setup);

bool anyProblem(const std::vector<Finding>& findings);
// One line per finding, the lines to paste below it, then the count.
QString findingsText(const std::vector<Finding>& findings);
// One JSON object per finding, one per line.
QString findingsJsonLines(const std::vector<Finding>& findings);
QJsonObject findingJson(const Finding& finding);

}  // namespace cli
}  // namespace zelbrix
