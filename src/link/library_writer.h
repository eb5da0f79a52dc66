// Growing the command library from the editor: a key's command added to a
// family file of the personal or a site folder, and a command marked as
// tried on equipment. The file is edited where it stands (the rest of it
// stays as written) and replaced in one step, and only when it reads back
// with the change; anything else is refused with the reason.
#pragma once

#include <QString>
#include <QStringList>

#include "command_library.h"

namespace zelbrix {

// "NEC projectors" -> "nec-projectors": the ids a name gives.
QString librarySlug(const QString& name);

struct NewLibraryCommand {
  QString folder;
  QString maker;
  QString family;
  QStringList models;
  LibraryCategory category = LibraryCategory::Other;
  // The image's: a new file is made with them, an existing one must list them.
  LineSettings line;
  // The family's source in a new file; the command's own in an existing one.
  LibrarySource source;
  QString name;
  QString notes;
  CommandBytes bytes;
  // Kept as text with escapes ("text:PWR ON\r"), else as hexadecimal pairs.
  bool asText = false;
};

struct LibraryWrite {
  bool ok = false;
  QString path;
  // The command's id ("nec-projectors/power-on").
  QString id;
  QString error;
};

// Adds the command to FOLDER/<maker-family>.json, made when missing.
LibraryWrite addLibraryCommand(const NewLibraryCommand& command);

// Marks the entry tested: in its own file when that can be written (a
// site's or the personal folder's), else in a copy of the command in the
// personal folder, which then takes the entry's place.
LibraryWrite markLibraryTested(const LibraryEntry& entry, const TestedMark& mark, const QString& personalFolder);

}  // namespace zelbrix
