// A command of the command library: one maker's protocol family (its line
// settings, cable and source) and its commands, each a template in the
// command line's forms with typed parameters and a checksum declared as a
// rule. Bytes are always made from the template, the parameter values and
// the rule; no checksum is ever stored. Every parameter has a fixed width,
// so a command has one length whatever its values, and bytes can be read
// back into the values that make them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "../image/command_text.h"
#include "serial_port.h"

namespace zelbrix {

enum class LibraryCategory { Projector, Display, Switcher, Amplifier, Camera, Other };
// "projector", "display", "switcher", "amplifier", "camera", "other"
QString categoryName(LibraryCategory category);
std::optional<LibraryCategory> categoryNamed(const QString& name);

enum class LibraryCable { Straight, NullModem };
// "straight", "null-modem"
QString cableName(LibraryCable cable);
std::optional<LibraryCable> cableNamed(const QString& name);

// How a parameter's value becomes bytes: the byte itself, or ASCII digits
// of a fixed width (decimal, upper- or lower-case hexadecimal).
enum class ParameterEncoding { Byte, Decimal, Hex, HexLower };
// "byte", "decimal", "hex", "hex-lower"
QString encodingName(ParameterEncoding encoding);
std::optional<ParameterEncoding> encodingNamed(const QString& name);

struct NamedValue {
  QString name;
  int value = 0;
};

struct LibraryParameter {
  QString name;
  ParameterEncoding encoding = ParameterEncoding::Byte;
  // Characters the value takes (1 for a byte).
  int width = 1;
  // Decimal only: the digits first, then spaces up to the width ("5   "),
  // instead of zeros before them ("0005").
  bool alignLeft = false;
  // The values it takes: these named ones, or else every number from min to max.
  std::vector<NamedValue> values;
  int min = 0;
  int max = 255;

  bool accepts(int value) const;
  // The values in order: the named ones, or min to max.
  int firstValue() const;
  // The name of a named value, else the number in decimal.
  QString valueText(int value) const;
  // A named value by its name (case-insensitive), or a number in decimal or
  // with 0x; nothing when it is none of the values.
  std::optional<int> valueOf(const QString& text) const;
  // "HDMI1, HDMI2, Video" or "0–100".
  QString choices() const;
  // The largest value the encoding can carry.
  int encodingMax() const;
  CommandBytes encode(int value) const;
  // The value these width() bytes carry, when they are exactly its encoding.
  std::optional<int> decode(std::span<const std::uint8_t> bytes) const;
};

struct LibraryChecksum {
  ChecksumKind kind = ChecksumKind::Sum;
  // The bytes it covers, counted from 1 in the command without it; the last
  // is the byte before where it goes unless given.
  int from = 1;
  std::optional<int> to;
  // Where it goes: before the last N bytes of the command (0: at the end).
  int beforeLast = 0;
};

// A piece of a template: literal bytes, or the place of a parameter.
struct TemplatePiece {
  CommandBytes literal;
  int parameter = -1;
};

struct TemplateError {
  // 1-based position in the template as written.
  int position = 0;
  QString reason;
  QString message() const;
};

// Reads a template in the command line's forms ("02 00 {input}",
// "\"POWR{power}   \\r\"", "text:*pow=on#\\r"), where {name} stands for the
// parameter `parameterIndex` gives for name (-1 for none). Nothing when it
// cannot be read, with where and why.
std::optional<std::vector<TemplatePiece>> compileTemplate(const QString& text,
                                                          const std::function<int(const QString&)>& parameterIndex,
                                                          TemplateError* error);

struct LibrarySource {
  QString title;
  QString section;
  QString url;
  // "title, section, url" with the parts there are.
  QString text() const;
};

// Who tried the command on which equipment, and when (YYYY-MM-DD).
struct TestedMark {
  QString by;
  QString date;
  QString model;
  // "by J. Chen on 2026-03-02 with NP-P474W"
  QString text() const;
};

struct LibraryCommand {
  QString id;
  // Where it is written in its file (1-based).
  int line = 0;
  int column = 0;
  QString name;
  // The template as written in the file.
  QString bytesText;
  std::vector<TemplatePiece> pieces;
  std::vector<LibraryParameter> parameters;
  std::optional<LibraryChecksum> checksum;
  // The expected reply (or its beginning), a template over the same
  // parameters; empty when the maker gives none.
  QString replyText;
  std::vector<TemplatePiece> reply;
  QString notes;
  QStringList models;
  std::optional<LibrarySource> source;
  std::optional<TestedMark> tested;

  // Bytes the command takes with its checksum, for every value.
  int length() const;
  // The first value of each parameter.
  std::vector<int> firstValues() const;
  // The command for these values (one a parameter); nothing, with the
  // reason, when a value is not one of its parameter's or the command would
  // not fit a key.
  std::optional<CommandBytes> render(const std::vector<int>& values, QString* error = nullptr) const;
  // The expected reply for these values; empty when none is given.
  CommandBytes expectedReply(const std::vector<int>& values) const;
  // The values that make exactly these bytes; nothing when none do.
  std::optional<std::vector<int>> valuesOf(std::span<const std::uint8_t> bytes) const;
  // "Input HDMI1": the name, then each parameter's value.
  QString nameWith(const std::vector<int>& values) const;
  // The checksum these bytes carry in words, "checksum: A9 (sum of bytes 1–7)"; empty without one.
  QString checksumWords(const CommandBytes& rendered) const;
};

// Line settings as the makers list them: RS-232's usual rates and frames.
bool isLibraryBitRate(int bitRate);

struct LibraryFamily {
  QString id;
  QString maker;
  QString family;
  QStringList models;
  LibraryCategory category = LibraryCategory::Other;
  // The maker's settings first, then the alternatives it lists.
  std::vector<LineSettings> lines;
  std::optional<LibraryCable> cable;
  LibrarySource source;
  QString notes;
  std::vector<LibraryCommand> commands;

  // "NEC projectors"
  QString title() const { return maker + u' ' + family; }
};

// "8N1"-style short words: "38400 8N1", "38400 8E1".
QString lineSettingsShort(const LineSettings& line);

}  // namespace zelbrix
