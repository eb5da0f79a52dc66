// The equipment a keypad drives (a projector, a display), as the simulator
// plays it: it answers commands from a small table, and only while the
// line is set up as its own serial port is, as real equipment would not
// understand bytes sent at another bit rate or framing.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/command_text.h"
#include "link/serial_port.h"

namespace zelbrix::sim {

struct ReplyEntry {
  CommandBytes command;
  CommandBytes reply;  // empty: the command is taken without an answer
};

// "PWR ON\r=:": the command, '=', the reply, each as text with escapes (or
// "hex:…" / "0x…" hexadecimal, as the editor's command line reads them in
// its ASCII view). The first '=' divides them; a '=' in the command is \x3D.
std::optional<ReplyEntry> parseReplyEntry(const QString& text, QString* error);

class EquipmentModel {
 public:
  // `framingSeen`: whether the line shows its user's parity and data bits.
  // A Linux pseudo-terminal does not (it is always set to 8 data bits
  // without parity, whatever its user asks for); only its bit rate and stop
  // bits are then compared.
  EquipmentModel(const LineSettings& settings, std::vector<ReplyEntry> table, bool framingSeen = true)
      : settings_(settings), table_(std::move(table)), framingSeen_(framingSeen) {}

  const LineSettings& settings() const { return settings_; }

  // Bytes from the line, with the line settings the port's user opened it
  // with. Once the bytes received since the last answer end with a table
  // entry's command, its reply.
  std::optional<CommandBytes> receive(std::span<const std::uint8_t> bytes, const LineSettings& line);
  // The line has gone quiet: bytes that matched no entry, and bytes framed
  // otherwise, are logged and dropped.
  void quiet();
  bool holdsBytes() const { return !received_.empty() || !noise_.empty(); }

  std::function<void(const std::string&)> log;

 private:
  void note(const std::string& line) const {
    if (log) log(line);
  }

  // Bytes sent at other settings, logged as one once the line goes quiet.
  void dropNoise();
  bool understood(const LineSettings& line) const;
  // The settings as far as they are compared.
  std::string words(const LineSettings& line) const;

  LineSettings settings_;
  std::vector<ReplyEntry> table_;
  CommandBytes received_;
  CommandBytes noise_;
  LineSettings noiseLine_;
  bool framingSeen_;
};

// "50 57 52 0D \"PWR\r\"": bytes in both of the command line's forms.
std::string bothForms(const CommandBytes& bytes);

}  // namespace zelbrix::sim
