#include "language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include "../files/translation_files.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const QString kLanguageKey = u"View/Language"_s;
QString active = kLanguageDesigned;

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
  translator_ = builtInTranslation(code);
  if (translator_ && !QCoreApplication::installTranslator(translator_.get())) translator_.reset();
  if (!translator_) return;
  active = code;
  // Without Qt's own, its dialogs keep their English buttons: a loss of looks only.
  qtTranslator_ = qtTranslation(code);
  if (qtTranslator_) QCoreApplication::installTranslator(qtTranslator_.get());
}

LanguageTranslation::~LanguageTranslation() {
  if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
  if (!translator_) return;
  QCoreApplication::removeTranslator(translator_.get());
  active = previous_;
}

}  // namespace zelbrix
