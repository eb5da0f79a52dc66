/*
 * Answers commands from a table, provided the line settings match the equipment's own. receive()
 * sorts incoming bytes into two buffers, one for understood bytes and one for noise, and looks for
 * a command at the end of the first. The caller reports a pause through quiet(), which logs and
 * empties both.
 */
#include "sim_equipment.h"

#include <algorithm>

#include "link/line_settings.h"

using namespace Qt::StringLiterals;

namespace zelbrix::sim {

std::optional<ReplyEntry> parseReplyEntry(const QString& text, QString* error) {
  auto fail = [&](const QString& why) -> std::optional<ReplyEntry> {
    if (error) *error = u"--reply '%1': %2"_s.arg(text, why);
    return std::nullopt;
  };
  const qsizetype split = text.indexOf(u'=');
  if (split < 0) return fail(u"needs COMMAND=REPLY"_s);
  const CommandParse command = parseCommand(text.left(split), CommandView::Ascii);
  if (!command.ok()) return fail(u"the command, "_s + command.error->message());
  if (command.bytes.empty()) return fail(u"the command is empty"_s);
  // Later '=' signs belong to the reply: "A=B=C" gives command A and reply B=C.
  const CommandParse reply = parseCommand(text.mid(split + 1), CommandView::Ascii);
  if (!reply.ok()) return fail(u"the reply, "_s + reply.error->message());
  return ReplyEntry{command.bytes, reply.bytes};
}

std::string bothForms(const CommandBytes& bytes) {
  return (commandHex(bytes) + u" \""_s + commandEscaped(bytes) + u'"').toStdString();
}

std::optional<CommandBytes> EquipmentModel::receive(std::span<const std::uint8_t> bytes, const LineSettings& line) {
  if (bytes.empty()) return std::nullopt;
  if (!understood(line)) {
    // Framed another way, the bytes reach the equipment as noise.
    if (!received_.empty() || noiseLine_ != line) quiet();
    noise_.insert(noise_.end(), bytes.begin(), bytes.end());
    noiseLine_ = line;
    return std::nullopt;
  }
  dropNoise();
  received_.insert(received_.end(), bytes.begin(), bytes.end());
  for (const ReplyEntry& entry : table_) {
    // Without this check the subtraction below would point before the start of the buffer.
    if (entry.command.size() > received_.size()) continue;
    // Only the end has to match, so stray bytes before a command do no harm. The first match wins:
    // an entry "ON" placed before "PWR ON" would take both.
    if (!std::equal(entry.command.begin(), entry.command.end(), received_.end() - std::ptrdiff_t(entry.command.size())))
      continue;
    note("received " + bothForms(received_) + " -> " + (entry.reply.empty() ? "no answer" : bothForms(entry.reply)));
    received_.clear();
    // An empty reply is still a value, so the caller can tell a command taken without an answer
    // from no match.
    return entry.reply;
  }
  return std::nullopt;
}

void EquipmentModel::quiet() {
  dropNoise();
  if (received_.empty()) return;
  note("received " + bothForms(received_) + ": no reply entry matches");
  received_.clear();
}

void EquipmentModel::dropNoise() {
  if (noise_.empty()) return;
  note("received " + bothForms(noise_) + " at " + words(noiseLine_) + "; the equipment runs at " + words(settings_) +
       ": not understood, nothing answered");
  noise_.clear();
}

bool EquipmentModel::understood(const LineSettings& line) const {
  if (framingSeen_) return line == settings_;
  return line.bitRate == settings_.bitRate && line.stopBits == settings_.stopBits;
}

std::string EquipmentModel::words(const LineSettings& line) const {
  // Names just the settings that understood() compares, so the log never blames parity or data
  // bits that cannot be seen.
  if (framingSeen_) return lineSettingsWords(line).toStdString();
  return std::to_string(line.bitRate) + " bit/s, " + std::to_string(line.stopBits) +
         (line.stopBits == 1 ? " stop bit" : " stop bits");
}

}  // namespace zelbrix::sim
