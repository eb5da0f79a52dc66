// udev rules as the doctor reads them: which files are in force, and the
// USB ids a rule line names (ModemManager is kept off adapters by id, and
// brltty claims chips by id).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zelbrix::cli::doctor {

// A rules file in force: a file in /etc hides one of the same name in /run
// or /lib, and a file that is empty or a link to /dev/null switches the
// rules of that name off.
struct UdevRuleFile {
  QString name;       // "85-brltty.rules"
  QString path;       // as the examined system names it
  QStringList lines;  // continuations joined, comments left out
};

// A vendor and a product id ("0403", "6001"); an empty product stands for
// every product of the vendor.
using RuleUsbId = std::pair<QString, QString>;

// The USB ids a rule line matches, in either of the forms udev rules name
// them.
std::optional<RuleUsbId> ruleUsbId(const QString& line);
bool idMatches(const RuleUsbId& rule, const QString& usbId);

}  // namespace zelbrix::cli::doctor
