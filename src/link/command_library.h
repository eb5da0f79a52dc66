// The command library as a technician meets it: the files shipped with the
// program, then the site's folders named in the settings file ([Library]
// Folders=), then the personal folder in the user's data folder. A command
// of a later place takes the place of one with the same id in an earlier
// place; every entry knows its place and file. A file that cannot be read
// is left out whole and named with its line and column; a folder that is
// missing or unreadable is named and the others load.
#pragma once

#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "../image/flash_image.h"
#include "../image/wording.h"
#include "library_command.h"

namespace zelbrix {

enum class LibraryPlace { Shipped, Site, Personal };
// "shipped", "site", "personal": the words of the command line's JSON, or
// as the window shows them.
QString placeName(LibraryPlace place, Wording wording = Wording::English);

struct LibraryFolder {
  LibraryPlace place = LibraryPlace::Site;
  // A folder of *.json files, or one file (as library check takes them).
  QString path;
};

// FILE:LINE:COLUMN: reason, or FOLDER: reason for a place as a whole.
struct LibraryProblem {
  QString path;
  int line = 0;
  int column = 0;
  QString reason;
  QString message() const;
};

struct LibraryFile {
  QString path;
  LibraryPlace place = LibraryPlace::Site;
  LibraryFamily family;
};

struct LibraryEntry {
  const LibraryFile* file = nullptr;
  const LibraryCommand* command = nullptr;
  // The file whose command of the same id this one takes the place of.
  QString replaces;

  const LibraryFamily& family() const { return file->family; }
  // "nec-projector/power-on"
  QString id() const;
  // "NEC projectors › Input HDMI1"
  QString title(const std::vector<int>& values) const;
  // The command's own source, else its family's.
  const LibrarySource& source() const;
  // "shipped, /usr/share/zelbrix/library/nec-projector.json, line 12"
  QString whereFrom() const;
};

struct LibraryMatch {
  const LibraryEntry* entry = nullptr;
  std::vector<int> values;
  QString title() const { return entry->title(values); }
};

class CommandLibrary {
 public:
  explicit CommandLibrary(std::vector<LibraryFolder> folders);
  ~CommandLibrary();
  CommandLibrary(const CommandLibrary&) = delete;
  CommandLibrary& operator=(const CommandLibrary&) = delete;

  // The shipped folder, the folders of `settings`' [Library] Folders= in
  // order, and the personal folder.
  static std::vector<LibraryFolder> configuredFolders(QSettings& settings);
  // Installed with the program (PREFIX/share/zelbrix/library beside its
  // bin folder); in a build tree, the source tree's data/library.
  static QString shippedFolder();
  // zelbrix/library in the user's data folder (~/.local/share).
  static QString personalFolder();

  // Reads every place again.
  void load();
  // Reads every place again when a file or folder changed since the last
  // load (or none was made); true when it did.
  bool reloadIfChanged();

  const std::vector<LibraryFolder>& folders() const { return folders_; }
  const std::vector<LibraryProblem>& problems() const { return problems_; }
  // Sorted by maker, family and the order in the file.
  const std::vector<LibraryEntry>& entries() const { return entries_; }
  int fileCount() const { return int(files_.size()); }

  // The entries every word of `words` is found in, without regard to case,
  // as the beginning of a word of the maker, family, a model, the category,
  // the command's name or id, or one of its named values.
  std::vector<const LibraryEntry*> search(const QString& words) const;
  const LibraryEntry* find(const QString& id) const;
  // The command these bytes are, for values of its parameters, at line
  // settings its family lists; nothing when none is.
  std::optional<LibraryMatch> match(std::span<const std::uint8_t> bytes, const LineSettings& line) const;

 private:
  struct Stamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::vector<Stamp> stamps() const;
  void loadFolder(const LibraryFolder& folder, std::vector<std::unique_ptr<LibraryFile>>& files);

  std::vector<LibraryFolder> folders_;
  std::vector<std::unique_ptr<LibraryFile>> files_;
  std::vector<LibraryEntry> entries_;
  // Lower-case words each entry is found by, index for index.
  std::vector<QString> haystacks_;
  std::vector<LibraryProblem> problems_;
  std::vector<Stamp> loaded_;
  bool everLoaded_ = false;
};

// What key `key` (0 to 8) of the image sends, when it is a library command
// at the image's line settings (an image whose output is infrared, or whose
// settings codes are none of the lists', sends none).
std::optional<LibraryMatch> matchKey(const CommandLibrary& library, const FlashImage& image, int key);
// Whether any key sends a command: the library need not be read otherwise.
bool anyKeySends(const FlashImage& image);

}  // namespace zelbrix
