// An image as JSON, and back: `zelbrix-cli info --json` decodes an image into
// fields a person can review and edit (the settings in words, each key's
// command in the command line's forms), and carries every byte the decoded
// fields cannot say (unknown codes, reserved bytes, blocks 9 to 15) as
// hexadecimal, so that reading the object back gives the same 2048 bytes.
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

#include "command_text.h"
#include "flash_image.h"

namespace zelbrix {

// The decoded settings (output, baud, parity, data_bits, stop_bits,
// twelve_keys, relay_trigger, ascii), the nine keys (key, count, relay,
// data_hex, command; relay_code for a relay outside the list, reserved_hex
// for reserved bytes that are not zero), shared_disagreements (blocks 1 to 8
// against block 0), warnings (the count notes), and only where needed codes
// (shared bytes of block 0 the decoded fields do not give exactly) and
// blocks (those of 9 to 15 that are not all zero).
QJsonObject infoJson(const FlashImage& image);

// Why an object could not be read: the field ("keys[2].command", "baud") and
// the reason.
struct JsonFieldError {
  QString field;
  QString reason;
  QString message() const { return field.isEmpty() ? reason : field + QStringLiteral(": ") + reason; }
};

// A key's command given by reference, {"library": ID, "params": {NAME: VALUE}}:
// its bytes, or nothing with the reason. The command library answers it.
using CommandReference =
    std::function<std::optional<CommandBytes>(const QString& id, const QJsonObject& params, QString* error)>;

// Reads infoJson's object back into an image; fields that infoJson writes
// only where needed may be left out. Unknown fields are refused, so that a
// misspelt one is not silently ignored; warnings, the words beside a shared
// disagreement's offset and value, and a key's library (what info says its
// command is) are read over. A key's command given by reference needs
// `reference`; without one it is refused.
std::optional<FlashImage> imageFromJson(const QJsonObject& object, JsonFieldError* error,
                                        const CommandReference& reference = {});

}  // namespace zelbrix
