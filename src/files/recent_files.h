// The image files last opened or saved, most recent first, kept in the
// editor's settings file beside the port choice.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QSettings;

namespace zelbrix {

class RecentFiles {
 public:
  static constexpr int kMaxEntries = 8;

  struct Entry {
    QString path;
    bool available;  // a regular file there now; the menu shows the others disabled
  };

  // The settings stay the caller's and must outlive this object.
  explicit RecentFiles(QSettings& settings);

  // Absolute paths, most recent first, at most kMaxEntries, no two alike.
  QStringList paths() const;
  std::vector<Entry> entries() const;

  // Puts the file first (moving it up when it is already listed) and drops
  // the oldest beyond kMaxEntries. False, with the reason, when the settings
  // file could not be written.
  bool add(const QString& path, QString* error = nullptr);

 private:
  bool store(const QStringList& paths, QString* error);

  QSettings& settings_;
};

}  // namespace zelbrix
