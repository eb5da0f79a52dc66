#include "recent_menu.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include "../files/prompter.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

RecentFilesMenu::RecentFilesMenu(Prompter& prompter, QSettings& settings, QMenu* menu, QObject* parent)
    : QObject(parent), prompter_(prompter), recent_(settings), menu_(menu) {
  // Built again whenever it opens: a file may have gone or come back meanwhile.
  connect(menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
  rebuild();
}

void RecentFilesMenu::add(const QString& path) {
  QString error;
  if (!recent_.add(path, &error) && !storeFailureTold_) {
    // Told once: the file itself was opened or saved.
    storeFailureTold_ = true;
    prompter_.warning(tr("The list of recent files could not be stored."), error);
  }
  rebuild();
}

void RecentFilesMenu::setLocked(bool locked) {
  locked_ = locked;
  rebuild();
}

void RecentFilesMenu::rebuild() {
  menu_->clear();
  const auto entries = recent_.entries();
  int number = 0;
  for (const RecentFiles::Entry& entry : entries) {
    ++number;
    // A file name such as "a&b.232" must not turn into a mnemonic.
    const QString shown = QDir::toNativeSeparators(entry.path).replace(u'&', u"&&"_s);
    QAction* action = menu_->addAction(u"&%1 %2"_s.arg(number).arg(shown));
    action->setEnabled(entry.available);
    if (!entry.available) action->setToolTip(tr("This file is not there now."));
    connect(action, &QAction::triggered, this, [this, path = entry.path] { emit chosen(path); });
  }
  menu_->menuAction()->setEnabled(!locked_ && !entries.empty());
}

}  // namespace zelbrix
