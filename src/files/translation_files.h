// The translations built into the programs (translations/*.ts, compiled by
// the build), and Qt's own for its dialogs, where the system has them.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace zelbrix {

// The program's texts in `code` ("zh_TW", "en"); nothing when there is no
// such translation.
std::unique_ptr<QTranslator> builtInTranslation(const QString& code);

// Qt's texts in `code` (dialog buttons, the file dialog, an edit's context
// menu), from Qt's translations folder; nothing when they are not installed
// (Debian's qt6-translations-l10n) or the language is Qt's own English.
std::unique_ptr<QTranslator> qtTranslation(const QString& code);

}  // namespace zelbrix
