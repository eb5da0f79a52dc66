#include "language_menu.h"

#include <QActionGroup>
#include <QMenu>

#include "../files/prompter.h"
#include "language.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

LanguageMenu::LanguageMenu(Prompter& prompter, QSettings& settings, QWidget* parent)
    : QObject(parent), prompter_(prompter), settings_(settings) {
  Language1 = new QMenu(tr("&Language"), parent);
  Language1->setObjectName(u"Language1"_s);
  LanguageChinese1 = Language1->addAction(tr("Chinese (Traditional)"));
  LanguageChinese1->setObjectName(u"LanguageChinese1"_s);
  LanguageEnglish1 = Language1->addAction(tr("English"));
  LanguageEnglish1->setObjectName(u"LanguageEnglish1"_s);
  auto* languages = new QActionGroup(this);
  for (const auto& entry :
       {std::pair{LanguageChinese1, kLanguageDesigned}, std::pair{LanguageEnglish1, kLanguageEnglish}}) {
    // Named copies: clang 14 cannot capture a structured binding.
    QAction* const action = entry.first;
    const QString code = entry.second;
    action->setCheckable(true);
    languages->addAction(action);
    connect(action, &QAction::triggered, this, [this, code] { guarded(prompter_, [this, code] { choose(code); }); });
  }
  // The language the window shows now; a new choice is checked once stored.
  (activeLanguage() == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1)->setChecked(true);
}

void LanguageMenu::choose(const QString& code) {
  QAction* chosen = code == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1;
  QString error;
  if (!storeLanguage(settings_, code, &error)) {
    // The check stays where the stored choice is.
    (storedLanguage(settings_) == kLanguageEnglish ? LanguageEnglish1 : LanguageChinese1)->setChecked(true);
    prompter_.warning(tr("The language could not be stored."), error);
    return;
  }
  chosen->setChecked(true);
  prompter_.inform(code == activeLanguage() ? tr("The window keeps this language at the next start.")
                                            : tr("The window shows the chosen language from the next start of zelbrix."));
}

}  // namespace zelbrix
