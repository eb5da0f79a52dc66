// File › Recent Files: the image files last opened or saved, most recent
// first; a file that is not there now is shown disabled.
#pragma once

#include <QObject>

#include "../files/recent_files.h"

class QMenu;
class QSettings;

namespace zelbrix {

class Prompter;

class RecentFilesMenu : public QObject {
  Q_OBJECT
 public:
  // The list lives in `settings`, which must outlive this object.
  RecentFilesMenu(Prompter& prompter, QSettings& settings, QMenu* menu, QObject* parent = nullptr);

  // The file was opened or saved: it goes first.
  void add(const QString& path);
  // No file is opened from the list while a run is active, as with Open.
  void setLocked(bool locked);

  QMenu* menu() const { return menu_; }

 signals:
  void chosen(const QString& path);

 private:
  void rebuild();

  Prompter& prompter_;
  RecentFiles recent_;
  QMenu* menu_;
  bool locked_ = false;
  bool storeFailureTold_ = false;
};

}  // namespace zelbrix
