// The language of the window's texts. The designed language (Traditional
// Chinese mixed with English) is the default whatever the system's locale;
// English is chosen with --lang en or View › Language, kept in the settings
// file and used from the next start. The designed texts stand in the code as
// designed and every other text in English; each language has a translation
// (translations/zelbrix_zh_TW.ts, zelbrix_en.ts).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;
class QTranslator;

namespace zelbrix {

inline const QString kLanguageDesigned = QStringLiteral("zh_TW");
inline const QString kLanguageEnglish = QStringLiteral("en");

// The codes a user can choose, the designed language first.
QStringList languageCodes();
// The code a user typed ("en", "zh_TW"; "zh-TW" and any case are taken too);
// nothing for a language there is no choice of.
std::optional<QString> languageCode(const QString& typed);
// The stored choice; the designed language when none, or none known, is stored.
QString storedLanguage(QSettings& settings);
// False, with why in `error`, when the settings file could not be written.
bool storeLanguage(QSettings& settings, const QString& code, QString* error = nullptr);

// The language of this start: the command line's, else the stored choice.
QString startLanguage(const std::optional<QString>& commandLine, QSettings& settings);
// The language whose translation is installed now (the designed one when none is).
QString activeLanguage();

// The translation for a language, installed into the application for as long
// as this lives, with Qt's own for its dialogs where the system has it.
class LanguageTranslation {
 public:
  explicit LanguageTranslation(const QString& code);
  ~LanguageTranslation();
  LanguageTranslation(const LanguageTranslation&) = delete;
  LanguageTranslation& operator=(const LanguageTranslation&) = delete;

  // False when the translation could not be loaded (the texts then stay as
  // the code has them: the designed ones, the others in English).
  bool loaded() const { return translator_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<QTranslator> qtTranslator_;
  QString previous_;
};

}  // namespace zelbrix
