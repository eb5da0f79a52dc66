#include "recent_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// For the window, in its language.
struct RecentFilesText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::RecentFilesText)
};

const QString kArray = u"RecentFiles"_s;
const QString kPathKey = u"path"_s;

// One spelling per file, so that "a/../b.232" and "b.232" count once.
QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

RecentFiles::RecentFiles(QSettings& settings) : settings_(settings) {}

QStringList RecentFiles::paths() const {
  QStringList paths;
  const int size = settings_.beginReadArray(kArray);
  for (int i = 0; i < size && paths.size() < kMaxEntries; ++i) {
    settings_.setArrayIndex(i);
    // A hand-edited file may hold blanks, relative paths or the same file twice.
    const QString path = settings_.value(kPathKey).toString();
    if (path.isEmpty()) continue;
    const QString clean = absolute(path);
    if (!paths.contains(clean)) paths << clean;
  }
  settings_.endArray();
  return paths;
}

std::vector<RecentFiles::Entry> RecentFiles::entries() const {
  std::vector<Entry> entries;
  for (const QString& path : paths()) entries.push_back({path, QFileInfo(path).isFile()});
  return entries;
}

bool RecentFiles::add(const QString& path, QString* error) {
  const QString clean = absolute(path);
  QStringList list = paths();
  list.removeAll(clean);
  list.prepend(clean);
  return store(list.mid(0, kMaxEntries), error);
}

bool RecentFiles::store(const QStringList& paths, QString* error) {
  if (!settings_.isWritable()) {
    if (error) *error = RecentFilesText::tr("%1 cannot be written").arg(settings_.fileName());
    return false;
  }
  // The whole array is rewritten so that no entry of a longer old list stays behind.
  settings_.remove(kArray);
  settings_.beginWriteArray(kArray, int(paths.size()));
  for (int i = 0; i < paths.size(); ++i) {
    settings_.setArrayIndex(i);
    settings_.setValue(kPathKey, paths[i]);
  }
  settings_.endArray();
  settings_.sync();
  // The status keeps the first error met: a file that could not be read
  // whole (FormatError) is rewritten by the sync all the same.
  if (settings_.status() == QSettings::AccessError) {
    if (error) *error = RecentFilesText::tr("%1 could not be written").arg(settings_.fileName());
    return false;
  }
  return true;
}

}  // namespace zelbrix
