// View › Language: the languages the window can show, the one it shows now
// checked. A choice is stored for the next start, and the user told so.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSettings;
class QWidget;

namespace zelbrix {

class Prompter;

class LanguageMenu : public QObject {
  Q_OBJECT
 public:
  // The choice lives in `settings`, which must outlive this object.
  LanguageMenu(Prompter& prompter, QSettings& settings, QWidget* parent);

  // Stores `code` as the language of the next start.
  void choose(const QString& code);

  QMenu* Language1;
  QAction* LanguageChinese1;
  QAction* LanguageEnglish1;

 private:
  Prompter& prompter_;
  QSettings& settings_;
};

}  // namespace zelbrix
