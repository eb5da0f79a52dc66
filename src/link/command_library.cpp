#include "command_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#include "equipment_try.h"
#include "library_paths.h"
#include "line_settings.h"
#include "library_reader.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

// The library's reports for people, in the installed translation: the
// window's language, English for the command line (which installs none).
struct LibraryShelfText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::LibraryText)
};
namespace {

const QString kFoldersKey = u"Library/Folders"_s;

QString expanded(const QString& given, const QDir& relativeTo) {
  QString path = given.trimmed();
  if (path == u"~"_s || path.startsWith(u"~/"_s)) path = QDir::homePath() + path.mid(1);
  return QDir::cleanPath(relativeTo.absoluteFilePath(path));
}

QString haystackOf(const LibraryEntry& entry) {
  const LibraryFamily& family = entry.family();
  QStringList words{family.maker, family.family, categoryName(family.category), entry.command->name, entry.command->id,
                    family.id};
  words << family.models << entry.command->models;
  for (const LibraryParameter& parameter : entry.command->parameters)
    for (const NamedValue& value : parameter.values) words << value.name;
  // One field a line, so that a word is never found across two of them.
  return words.join(u'\n').toLower();
}

}  // namespace

QString placeName(LibraryPlace place, Wording wording) {
  switch (place) {
    case LibraryPlace::Shipped: return worded(wording, "zelbrix::LibraryText", QT_TRANSLATE_NOOP("zelbrix::LibraryText", "shipped"));
    case LibraryPlace::Site: return worded(wording, "zelbrix::LibraryText", QT_TRANSLATE_NOOP("zelbrix::LibraryText", "site"));
    case LibraryPlace::Personal:
      return worded(wording, "zelbrix::LibraryText", QT_TRANSLATE_NOOP("zelbrix::LibraryText", "personal"));
  }
  return {};
}

QString LibraryProblem::message() const {
  if (line <= 0) return u"%1: %2"_s.arg(path, reason);
  return u"%1:%2:%3: %4"_s.arg(path).arg(line).arg(column).arg(reason);
}

QString LibraryEntry::id() const { return family().id + u'/' + command->id; }

QString LibraryEntry::title(const std::vector<int>& values) const {
  return family().title() + u" › "_s + command->nameWith(values);
}

const LibrarySource& LibraryEntry::source() const { return command->source ? *command->source : family().source; }

QString LibraryEntry::whereFrom() const {
  QString text = LibraryShelfText::tr("%1, %2, line %3").arg(placeName(file->place, Wording::Shown), QDir::toNativeSeparators(file->path)).arg(command->line);
  if (!replaces.isEmpty()) text += LibraryShelfText::tr(" (in place of %1)").arg(QDir::toNativeSeparators(replaces));
  return text;
}

// ---------------------------------------------------------------- places

CommandLibrary::CommandLibrary(std::vector<LibraryFolder> folders) : folders_(std::move(folders)) {}
CommandLibrary::~CommandLibrary() = default;

QString CommandLibrary::shippedFolder() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZELBRIX_LIBRARY_BESIDE_BIN));
  if (QFileInfo(beside).isDir()) return QDir::cleanPath(beside);
  // Run from a build tree, before any install: the sources' own files.
  const QString build = QStringLiteral(ZELBRIX_BUILD_ROOT);
  if (QDir::cleanPath(QCoreApplication::applicationDirPath()).startsWith(build + u'/'))
    return QStringLiteral(ZELBRIX_SOURCE_LIBRARY);
  return QDir::cleanPath(beside);
}

QString CommandLibrary::personalFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"zelbrix/library"_s);
}

std::vector<LibraryFolder> CommandLibrary::configuredFolders(QSettings& settings) {
  std::vector<LibraryFolder> folders{{LibraryPlace::Shipped, shippedFolder()}};
  // Relative folders are taken from the settings file's folder.
  const QDir settingsFolder = QFileInfo(settings.fileName()).absoluteDir();
  for (const QString& folder : settings.value(kFoldersKey).toStringList())
    if (!folder.trimmed().isEmpty()) folders.push_back({LibraryPlace::Site, expanded(folder, settingsFolder)});
  folders.push_back({LibraryPlace::Personal, personalFolder()});
  return folders;
}

// ---------------------------------------------------------------- loading

std::vector<CommandLibrary::Stamp> CommandLibrary::stamps() const {
  std::vector<Stamp> out;
  for (const LibraryFolder& folder : folders_) {
    const QFileInfo info(folder.path);
    out.push_back({folder.path, info.lastModified(), info.exists() ? info.size() : -1});
    if (!info.isDir()) continue;
    for (const QFileInfo& file : QDir(folder.path).entryInfoList({u"*.json"_s}, QDir::Files, QDir::Name))
      out.push_back({file.filePath(), file.lastModified(), file.size()});
  }
  return out;
}

void CommandLibrary::loadFolder(const LibraryFolder& folder, std::vector<std::unique_ptr<LibraryFile>>& files) {
  const QFileInfo info(folder.path);
  QFileInfoList paths;
  if (info.isFile()) {
    paths << info;
  } else if (info.isDir()) {
    if (!info.isReadable() || !info.isExecutable()) {
      problems_.push_back({folder.path, 0, 0, LibraryShelfText::tr("the %1 library folder cannot be read").arg(placeName(folder.place, Wording::Shown))});
      return;
    }
    paths = QDir(folder.path).entryInfoList({u"*.json"_s}, QDir::Files, QDir::Name);
  } else {
    // No personal folder is made until something is added to it.
    if (folder.place != LibraryPlace::Personal)
      problems_.push_back({folder.path, 0, 0,
                           info.exists() ? LibraryShelfText::tr("is not a library folder or file")
                                         : LibraryShelfText::tr("the %1 library folder is missing").arg(placeName(folder.place, Wording::Shown))});
    return;
  }
  // Ids of this place: the same id twice in one place is a fault, not a choice.
  QHash<QString, std::pair<QString, int>> ids;
  for (const QFileInfo& path : paths) {
    QFile file(path.filePath());
    if (path.size() > kLibraryFileMax) {
      problems_.push_back({path.filePath(), 1, 1, LibraryShelfText::tr("%1 bytes: too large for a library file (at most %2)").arg(path.size()).arg(kLibraryFileMax)});
      continue;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      problems_.push_back({path.filePath(), 0, 0, LibraryShelfText::tr("cannot be read: ") + file.errorString()});
      continue;
    }
    // Its size is known to be small enough: read as it is.
    LibraryRead read = readLibraryText(file.readAll());
    for (const LibraryIssue& issue : read.issues)
      problems_.push_back({path.filePath(), issue.line, issue.column, issue.reason});
    if (!read.family) continue;
    bool clash = false;
    for (const LibraryCommand& command : read.family->commands) {
      const QString id = read.family->id + u'/' + command.id;
      if (const auto it = ids.constFind(id); it != ids.constEnd()) {
        problems_.push_back({path.filePath(), command.line, command.column,
                             LibraryShelfText::tr("%1 is also in %2 (line %3); ids are unique in a place").arg(id, it->first).arg(it->second)});
        clash = true;
      }
    }
    if (clash) continue;
    for (const LibraryCommand& command : read.family->commands)
      ids.insert(read.family->id + u'/' + command.id, {path.filePath(), command.line});
    files.push_back(std::make_unique<LibraryFile>(LibraryFile{path.filePath(), folder.place, std::move(*read.family)}));
  }
}

void CommandLibrary::load() {
  files_.clear();
  entries_.clear();
  haystacks_.clear();
  problems_.clear();
  loaded_ = stamps();
  everLoaded_ = true;
  // Ids are unique within each folder; across folders the later one wins.
  QHash<QString, std::size_t> byId;
  std::vector<LibraryEntry> entries;
  for (const LibraryFolder& folder : folders_) {
    std::vector<std::unique_ptr<LibraryFile>> files;
    loadFolder(folder, files);
    for (auto& file : files) {
      for (const LibraryCommand& command : file->family.commands) {
        LibraryEntry entry{file.get(), &command, {}};
        const QString id = entry.id();
        if (const auto it = byId.constFind(id); it != byId.constEnd()) {
          entry.replaces = entries[*it].file->path;
          entries[*it] = entry;
        } else {
          byId.insert(id, entries.size());
          entries.push_back(entry);
        }
      }
      files_.push_back(std::move(file));
    }
  }
  std::ranges::stable_sort(entries, [](const LibraryEntry& a, const LibraryEntry& b) {
    const int maker = QString::compare(a.family().maker, b.family().maker, Qt::CaseInsensitive);
    if (maker != 0) return maker < 0;
    return QString::compare(a.family().family, b.family().family, Qt::CaseInsensitive) < 0;
  });
  entries_ = std::move(entries);
  haystacks_.reserve(entries_.size());
  for (const LibraryEntry& entry : entries_) haystacks_.push_back(haystackOf(entry));
}

bool CommandLibrary::reloadIfChanged() {
  if (everLoaded_ && stamps() == loaded_) return false;
  load();
  return true;
}

// ---------------------------------------------------------------- looking up

std::vector<const LibraryEntry*> CommandLibrary::search(const QString& words) const {
  static const QRegularExpression blanks(u"\\s+"_s);
  const QStringList wanted = words.toLower().split(blanks, Qt::SkipEmptyParts);
  // A word is found where a word of a field begins: "on" finds "Power On",
  // not "Extron"; "vw100" finds "VPL-VW100".
  auto begins = [](const QString& haystack, const QString& word) {
    for (qsizetype at = haystack.indexOf(word); at >= 0; at = haystack.indexOf(word, at + 1))
      if (at == 0 || !haystack[at - 1].isLetterOrNumber()) return true;
    return false;
  };
  std::vector<const LibraryEntry*> found;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (std::ranges::all_of(wanted, [&](const QString& word) { return begins(haystacks_[i], word); }))
      found.push_back(&entries_[i]);
  return found;
}

const LibraryEntry* CommandLibrary::find(const QString& id) const {
  for (const LibraryEntry& entry : entries_)
    if (entry.id() == id) return &entry;
  return nullptr;
}

std::optional<LibraryMatch> CommandLibrary::match(std::span<const std::uint8_t> bytes, const LineSettings& line) const {
  if (bytes.empty()) return std::nullopt;
  for (const LibraryEntry& entry : entries_) {
    if (entry.command->length() != int(bytes.size())) continue;
    const auto& lines = entry.family().lines;
    if (std::ranges::find(lines, line) == lines.end()) continue;
    if (auto values = entry.command->valuesOf(bytes)) return LibraryMatch{&entry, std::move(*values)};
  }
  return std::nullopt;
}

std::optional<LibraryMatch> matchKey(const CommandLibrary& library, const FlashImage& image, int key) {
  if (image.flag(FlagInfrared)) return std::nullopt;
  const ImageLineSettings line = imageLineSettings(image);
  if (!line.bitRateKnown || !line.parityKnown) return std::nullopt;
  return library.match(keypadBytes(image, key), line.settings);
}

bool anyKeySends(const FlashImage& image) {
  for (int key = 0; key < kKeyCount; ++key)
    if (!keypadBytes(image, key).empty()) return true;
  return false;
}

}  // namespace zelbrix
