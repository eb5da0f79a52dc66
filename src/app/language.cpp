#include "language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const QString kLanguageKey = u"View/Language"_s;
QString active = kLanguageDesigned;

std::unique_ptr<QTranslator> installed(const QString& file, const QString& folder = {}) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator;
}

}  // namespace

QStringList languageCodes() { return {kLanguageDesigned, kLanguageEnglish}; }

std::optional<QString> languageCode(const QString& typed) {
  QString code = typed.trimmed();
  code.replace(u'-', u'_');
  for (const QString& known : languageCodes())
    if (code.compare(known, Qt::CaseInsensitive) == 0) return known;
  return std::nullopt;
}

QString storedLanguage(QSettings& settings) {
  // A hand-edited value that names no language is no choice.
  return languageCode(settings.value(kLanguageKey).toString()).value_or(kLanguageDesigned);
}

bool storeLanguage(QSettings& settings, const QString& code, QString* error) {
  if (!settings.isWritable()) {
    if (error) *error = QCoreApplication::translate("zelbrix::Language", "%1 cannot be written").arg(settings.fileName());
    return false;
  }
  settings.setValue(kLanguageKey, code);
  settings.sync();
  // As for the port choice: a file that could not be read whole is rewritten
  // by the sync all the same.
  if (settings.status() == QSettings::AccessError) {
    if (error)
      *error = QCoreApplication::translate("zelbrix::Language", "%1 could not be written").arg(settings.fileName());
    return false;
  }
  return true;
}

QString startLanguage(const std::optional<QString>& commandLine, QSettings& settings) {
  return commandLine ? *commandLine : storedLanguage(settings);
}

QString activeLanguage() { return active; }

LanguageTranslation::LanguageTranslation(const QString& code) : previous_(active) {
  // Built into the program (see src/CMakeLists.txt), so it is always there.
  translator_ = installed(u":/i18n/zelbrix_%1.qm"_s.arg(code));
  if (!translator_) return;
  active = code;
  // Qt's own texts (dialog buttons, the file dialog, an edit's menu), where
  // Debian's qt6-translations-l10n has them; without them Qt's dialogs keep
  // their English, a loss of looks only. Qt's own language is English.
  if (code != kLanguageEnglish)
    qtTranslator_ = installed(u"qtbase_%1"_s.arg(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

LanguageTranslation::~LanguageTranslation() {
  if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
  if (!translator_) return;
  QCoreApplication::removeTranslator(translator_.get());
  active = previous_;
}

}  // namespace zelbrix
