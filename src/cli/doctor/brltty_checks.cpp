// brltty: its udev rules take adapters built on common serial chips from
// their serial driver, for braille displays that use the same chips.
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <set>

#include "checks.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli::doctor {
namespace {

// USB serial chips that cheap adapters are built on.
struct Chip {
  const char16_t* usbId;
  const char16_t* name;
};
constexpr Chip kCommonChips[] = {
    {u"0403:6001", u"FTDI FT232R"},         {u"0403:6010", u"FTDI FT2232"},     {u"0403:6011", u"FTDI FT4232"},
    {u"0403:6014", u"FTDI FT232H"},         {u"0403:6015", u"FTDI FT-X"},       {u"10c4:ea60", u"Silicon Labs CP210x"},
    {u"10c4:ea70", u"Silicon Labs CP2105"}, {u"1a86:7523", u"WCH CH340"},       {u"1a86:5523", u"WCH CH341"},
    {u"1a86:55d4", u"WCH CH9102"},          {u"067b:2303", u"Prolific PL2303"}, {u"067b:23a3", u"Prolific PL2303GC"},
};

}  // namespace

Findings brlttyFindings(const Machine& machine) {
  QStringList ruleFiles;
  std::vector<RuleUsbId> claimed;
  for (const UdevRuleFile& rules : machine.udevRules) {
    if (!rules.name.contains(u"brltty"_s)) continue;
    ruleFiles << rules.path;
    for (const QString& line : rules.lines)
      if (const auto id = ruleUsbId(line)) claimed.push_back(*id);
  }
  bool installed = !ruleFiles.isEmpty();
  for (const QString& program : {u"/usr/bin/brltty"_s, u"/bin/brltty"_s, u"/usr/sbin/brltty"_s, u"/sbin/brltty"_s})
    installed = installed || machine.exists(program);
  if (!installed)
    return {
        finding(Verdict::Ok, u"brltty"_s, u"brltty"_s, QCoreApplication::translate("zelbrix-cli", "not installed"))};

  auto isClaimed = [&](const QString& usbId) {
    return std::any_of(claimed.begin(), claimed.end(), [&](const auto& rule) { return idMatches(rule, usbId); });
  };
  QStringList chips;
  for (const Chip& chip : kCommonChips)
    if (isClaimed(QString::fromUtf16(chip.usbId)))
      chips << u"%1 (%2)"_s.arg(QString::fromUtf16(chip.name), QString::fromUtf16(chip.usbId));
  if (chips.isEmpty()) {
    return {finding(Verdict::Ok, u"brltty"_s, u"brltty"_s,
                    ruleFiles.isEmpty()
                        ? QCoreApplication::translate("zelbrix-cli", "installed, but its udev rules are switched off")
                        : QCoreApplication::translate(
                              "zelbrix-cli", "installed; its udev rules claim none of the common USB serial chips"))};
  }
  const QString action = QCoreApplication::translate(
                             "zelbrix-cli",
                             "If no braille display is used here, remove it: sudo apt remove brltty; or switch its "
                             "rules off: sudo ln -s /dev/null /etc/udev/rules.d/%1. Then plug the adapters in again.")
                             .arg(QFileInfo(ruleFiles.first()).fileName());
  // An adapter it has taken has a USB device but no serial port.
  Findings found;
  std::set<QString> withPort;
  for (const UsbAdapter& adapter : machine.adapters) withPort.insert(adapter.usb.sysName);
  for (const UsbDevice& usb : machine.usbDevices) {
    const QString usbId = usb.vendorId + u':' + usb.productId;
    if (withPort.count(usb.sysName) || !isClaimed(usbId)) continue;
    Finding f = finding(
        Verdict::Problem, u"brltty"_s, u"brltty"_s,
        QCoreApplication::translate(
            "zelbrix-cli", "the USB device %1 (%2) in socket %3 has no serial port: brltty has most likely taken it")
            .arg(usbId, usb.product.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "no name") : usb.product,
                 usb.sysName),
        action);
    f.details[u"usb_id"_s] = usbId;
    found.push_back(f);
  }
  if (!found.empty()) return found;

  QStringList present;
  for (const UsbAdapter& adapter : machine.adapters)
    if (isClaimed(adapter.usbId())) present << adapter.kernelName;
  Finding f = finding(
      Verdict::Warning, u"brltty"_s, u"brltty"_s,
      QCoreApplication::translate("zelbrix-cli",
                                  "installed, and its udev rules claim %1 for braille displays: it takes such an "
                                  "adapter from its serial driver when it is plugged in")
              .arg(joinedNames(chips)) +
          (present.isEmpty() ? QString()
                             : QCoreApplication::translate("zelbrix-cli", " (present: %1)").arg(joinedNames(present))),
      action);
  f.details[u"rule_files"_s] = QJsonArray::fromStringList(ruleFiles);
  return {f};
}

}  // namespace zelbrix::cli::doctor
