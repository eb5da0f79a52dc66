#include "translation_files.h"

#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

std::unique_ptr<QTranslator> loaded(const QString& file, const QString& folder = {}) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder)) return nullptr;
  return translator;
}

}  // namespace

std::unique_ptr<QTranslator> builtInTranslation(const QString& code) {
  // Embedded by src/CMakeLists.txt, so it is there wherever the program is.
  return loaded(u":/i18n/zelbrix_%1.qm"_s.arg(code));
}

std::unique_ptr<QTranslator> qtTranslation(const QString& code) {
  if (code.startsWith(u"en"_s)) return nullptr;
  return loaded(u"qtbase_%1"_s.arg(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace zelbrix
