// zelbrix-cli library: searching the command library, showing one of its
// commands as bytes for given parameter values, and checking library files
// before a site shares them; and what the other commands take from the
// library (build's references, info's names of the keys' commands).
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "image/flash_image.h"
#include "image/image_json.h"

namespace zelbrix {
class CommandLibrary;
}

namespace zelbrix::cli {

struct Invocation;

// library search WORDS... [--json], library show ID [--param NAME=VALUE...]
// [--json], library check [FILE|FOLDER...].
int runLibrary(const Invocation& invocation);

// The library as this user has it (shipped, the settings file's site
// folders, personal), loaded; files that cannot be read are said on stderr.
std::unique_ptr<CommandLibrary> loadedLibrary();

// build's reading of {"library": ID, "params": {...}} over `library`.
CommandReference libraryReference(const CommandLibrary& library);

// What the library says each key's command is, for info: per key (0 to 8)
// the JSON object (id, name, params, place, file) or an empty one, and the
// text line ("= NEC projectors › Power On (nec-projector/power-on)") or
// an empty one.
struct KeyLibraryNames {
  std::vector<QJsonObject> objects;
  QStringList lines;
  // For the sheet: "NEC projectors › Power On".
  QStringList titles;
};
KeyLibraryNames keyLibraryNames(const CommandLibrary& library, const FlashImage& image);

}  // namespace zelbrix::cli
