// ModemManager and udev: ModemManager probes every serial adapter it is not
// told to leave alone, and its probes reach the device.
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

#include "checks.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {

Findings modemManagerFindings(const Machine& machine) {
  const bool running = std::any_of(machine.processes.begin(), machine.processes.end(),
                                   [](const auto& process) { return process.second == u"ModemManager"_s; });
  if (!running)
    return {finding(Verdict::Ok, u"modemmanager"_s, u"ModemManager"_s,
                    QCoreApplication::translate("zelbrix-cli", "not running"))};
  // Only rules that name the adapters' ids count: a rule with other
  // conditions may well match something else.
  std::vector<RuleUsbId> ignored;
  static const QRegularExpression ignore(u"ID_MM_DEVICE_IGNORE\\}\\s*=\\s*\"1\""_s);
  for (const UdevRuleFile& rules : machine.udevRules) {
    for (const QString& line : rules.lines) {
      if (!line.contains(ignore)) continue;
      if (const auto id = ruleUsbId(line)) ignored.push_back(*id);
    }
  }
  QStringList unguarded;
  for (const UsbAdapter& adapter : machine.adapters) {
    const bool covered =
        std::any_of(ignored.begin(), ignored.end(), [&](const auto& rule) { return idMatches(rule, adapter.usbId()); });
    if (!covered && !unguarded.contains(adapter.usbId())) unguarded << adapter.usbId();
  }
  const QString stop = QCoreApplication::translate(
      "zelbrix-cli", "or, if this machine uses no modem, stop it: sudo systemctl disable --now ModemManager");
  if (machine.adapters.empty()) {
    return {
        finding(Verdict::Warning, u"modemmanager"_s, u"ModemManager"_s,
                QCoreApplication::translate(
                    "zelbrix-cli",
                    "running: it may open serial adapters and send them its own probes when they are plugged in"),
                QCoreApplication::translate(
                    "zelbrix-cli",
                    "Run this check again with the bench's adapters plugged in for the rule that keeps it off them, ") +
                    stop + u'.')};
  }
  if (unguarded.isEmpty()) {
    return {finding(Verdict::Ok, u"modemmanager"_s, u"ModemManager"_s,
                    QCoreApplication::translate(
                        "zelbrix-cli", "running, and told by a udev rule to leave the adapters present alone"))};
  }
  Finding f = finding(Verdict::Warning, u"modemmanager"_s, u"ModemManager"_s,
                      QCoreApplication::translate(
                          "zelbrix-cli",
                          "running, and nothing tells it to leave adapters with USB id %1 alone: it may open them and "
                          "send them its own probes when they are plugged in")
                          .arg(joinedNames(unguarded)),
                      QCoreApplication::translate(
                          "zelbrix-cli",
                          "Put this in /etc/udev/rules.d/99-zelbrix-bench.rules, run sudo udevadm control --reload "
                          "and plug the adapters in again (") +
                          stop + u"):\n"_s + modemManagerRule(unguarded));
  f.details[u"usb_ids"_s] = QJsonArray::fromStringList(unguarded);
  f.details[u"rule"_s] = modemManagerRule(unguarded);
  return {f};
}

QString modemManagerRule(const QStringList& usbIds) {
  QStringList lines;
  for (const QString& id : usbIds)
    lines << u"ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""_s.arg(
        id.section(u':', 0, 0), id.section(u':', 1, 1));
  return lines.join(u'\n');
}

}  // namespace zelbrix::cli::doctor
