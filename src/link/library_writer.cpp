#include "library_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include "library_reader.h"
#include "line_settings.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

// The library's reports for people, in the installed translation: the
// window's language, English for the command line (which installs none).
struct LibraryWriterText {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::LibraryText)
};
namespace {

// A value as JSON text, escaped as Qt writes it.
QString jsonText(const QJsonValue& value) {
  const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString lineJson(const LineSettings& line) {
  return u"{\"bit_rate\": %1, \"parity\": %2, \"data_bits\": %3, \"stop_bits\": %4}"_s.arg(line.bitRate)
      .arg(jsonText(parityName(line.parity)))
      .arg(line.dataBits)
      .arg(line.stopBits);
}

// {"a": "x", "b": "y"} of the parts that are not empty.
QString objectJson(const std::vector<std::pair<QString, QString>>& parts) {
  QStringList members;
  for (const auto& [name, value] : parts)
    if (!value.isEmpty()) members << jsonText(name) + u": "_s + jsonText(value);
  return u"{"_s + members.join(u", "_s) + u"}"_s;
}

QString sourceJson(const LibrarySource& source) {
  return objectJson({{u"title"_s, source.title}, {u"section"_s, source.section}, {u"url"_s, source.url}});
}

QString testedJson(const TestedMark& mark) {
  return objectJson({{u"by"_s, mark.by}, {u"date"_s, mark.date}, {u"model"_s, mark.model}});
}

QString listJson(const QStringList& texts) {
  QStringList items;
  for (const QString& text : texts) items << jsonText(text);
  return u"["_s + items.join(u", "_s) + u"]"_s;
}

// A new file: the family's fields in the order a person reads them, then
// its commands (JSON texts of command objects).
QByteArray familyFile(const LibraryFamily& family, const QStringList& commands) {
  QStringList members{u"\"format\": 1"_s, u"\"id\": "_s + jsonText(family.id), u"\"maker\": "_s + jsonText(family.maker),
                      u"\"family\": "_s + jsonText(family.family)};
  if (!family.models.isEmpty()) members << u"\"models\": "_s + listJson(family.models);
  members << u"\"category\": "_s + jsonText(categoryName(family.category));
  if (family.lines.size() == 1) {
    members << u"\"line\": "_s + lineJson(family.lines.front());
  } else {
    QStringList lines;
    for (const LineSettings& line : family.lines) lines << u"    "_s + lineJson(line);
    members << u"\"line\": [\n"_s + lines.join(u",\n"_s) + u"\n  ]"_s;
  }
  if (family.cable) members << u"\"cable\": "_s + jsonText(cableName(*family.cable));
  members << u"\"source\": "_s + sourceJson(family.source);
  if (!family.notes.isEmpty()) members << u"\"notes\": "_s + jsonText(family.notes);
  members << u"\"commands\": [\n    "_s + commands.join(u",\n    "_s) + u"\n  ]"_s;
  return (u"{\n  "_s + members.join(u",\n  "_s) + u"\n}\n"_s).toUtf8();
}

// The text a key's command is kept in: braces would read as parameters.
QString templateOf(const CommandBytes& bytes, bool asText) {
  if (!asText) return commandHex(bytes);
  QString text = commandEscaped(bytes);
  text.replace(u'{', u"\\x7B"_s).replace(u'}', u"\\x7D"_s);
  return u"text:"_s + text;
}

LibraryWrite refused(LibraryWrite write, const QString& why) {
  write.ok = false;
  write.error = why;
  return write;
}

QString firstIssue(const QString& path, const QByteArray& text) {
  const LibraryRead read = readLibraryText(text);
  if (read.issues.empty()) return {};
  const LibraryIssue& issue = read.issues.front();
  return u"%1:%2:%3: %4"_s.arg(QDir::toNativeSeparators(path)).arg(issue.line).arg(issue.column).arg(issue.reason);
}

// Writes `text` into `path` in one step once it reads as a library file
// that `holds` what was meant.
LibraryWrite saved(LibraryWrite write, const QByteArray& text, const std::function<bool(const LibraryFamily&)>& holds) {
  const LibraryRead read = readLibraryText(text);
  if (!read.family) return refused(write, LibraryWriterText::tr("the file would not load: ") + firstIssue(write.path, text));
  if (!holds(*read.family)) return refused(write, LibraryWriterText::tr("the file would not hold the command as meant"));
  if (!QDir().mkpath(QFileInfo(write.path).absolutePath()))
    return refused(write, LibraryWriterText::tr("%1 cannot be made").arg(QDir::toNativeSeparators(QFileInfo(write.path).absolutePath())));
  QSaveFile file(write.path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    return refused(write, LibraryWriterText::tr("%1 cannot be written: %2").arg(QDir::toNativeSeparators(write.path), file.errorString()));
  write.ok = true;
  return write;
}

std::optional<QByteArray> readText(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = LibraryWriterText::tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
  }
  return file.read(kLibraryFileMax + 1);
}

// `text` with `command` (a command object's JSON) after its last command.
QByteArray withCommand(const QByteArray& text, const LibraryTextLayout& layout, const QString& command) {
  QByteArray out = text;
  out.insert(layout.commands.back().close + 1, (u",\n    "_s + command).toUtf8());
  return out;
}

const LibraryCommand* commandNamed(const LibraryFamily& family, const QString& id) {
  for (const LibraryCommand& command : family.commands)
    if (command.id == id) return &command;
  return nullptr;
}

QString settingsWords(const std::vector<LineSettings>& lines) {
  QStringList words;
  for (const LineSettings& line : lines) words << lineSettingsShort(line);
  return words.join(u", "_s);
}

}  // namespace

QString librarySlug(const QString& name) {
  static const QRegularExpression others(u"[^a-z0-9]+"_s);
  QString slug = name.normalized(QString::NormalizationForm_KD).toLower();
  slug.replace(others, u"-"_s);
  while (slug.startsWith(u'-')) slug.remove(0, 1);
  while (slug.endsWith(u'-')) slug.chop(1);
  return slug.left(64);
}

LibraryWrite addLibraryCommand(const NewLibraryCommand& command) {
  LibraryWrite write;
  if (command.bytes.empty()) return refused(write, LibraryWriterText::tr("there is no command to add"));
  const QString familyId = librarySlug(command.maker + u' ' + command.family);
  const QString commandId = librarySlug(command.name);
  if (command.maker.trimmed().isEmpty() || command.family.trimmed().isEmpty() || familyId.isEmpty())
    return refused(write, LibraryWriterText::tr("the maker and the family need a name with letters or digits"));
  if (commandId.isEmpty()) return refused(write, LibraryWriterText::tr("the command needs a name with letters or digits"));
  write.path = QDir(command.folder).filePath(familyId + u".json"_s);
  write.id = familyId + u'/' + commandId;

  QStringList members{u"\"id\": "_s + jsonText(commandId), u"\"name\": "_s + jsonText(command.name.trimmed()),
                      u"\"bytes\": "_s + jsonText(templateOf(command.bytes, command.asText))};
  const bool exists = QFileInfo::exists(write.path);
  if (exists && !command.source.title.isEmpty()) members << u"\"source\": "_s + sourceJson(command.source);
  if (!command.notes.trimmed().isEmpty()) members << u"\"notes\": "_s + jsonText(command.notes.trimmed());
  members << u"\"tested\": null"_s;
  const QString commandJson = u"{\n      "_s + members.join(u",\n      "_s) + u"\n    }"_s;
  auto holds = [&](const LibraryFamily& family) {
    const LibraryCommand* added = commandNamed(family, commandId);
    return added && added->render({}) == command.bytes;
  };

  if (!exists) {
    if (command.source.title.trimmed().isEmpty()) return refused(write, LibraryWriterText::tr("a new family needs its source (the maker's document)"));
    LibraryFamily family;
    family.id = familyId;
    family.maker = command.maker.trimmed();
    family.family = command.family.trimmed();
    family.models = command.models;
    family.category = command.category;
    family.lines = {command.line};
    family.source = command.source;
    return saved(write, familyFile(family, {commandJson}), holds);
  }

  QString error;
  const auto text = readText(write.path, &error);
  if (!text) return refused(write, error);
  const auto layout = libraryTextLayout(*text);
  const LibraryRead read = readLibraryText(*text);
  if (!layout || !read.family) return refused(write, firstIssue(write.path, *text) + LibraryWriterText::tr("; mend the file first"));
  if (std::ranges::find(read.family->lines, command.line) == read.family->lines.end())
    return refused(write, LibraryWriterText::tr("%1 is at %2; the image is at %3: name another family, or add these settings to the file")
                              .arg(QDir::toNativeSeparators(write.path), settingsWords(read.family->lines),
                                   lineSettingsShort(command.line)));
  if (commandNamed(*read.family, commandId))
    return refused(write, LibraryWriterText::tr("%1 already has %2: give the command another name").arg(QDir::toNativeSeparators(write.path), commandId));
  return saved(write, withCommand(*text, *layout, commandJson), holds);
}

LibraryWrite markLibraryTested(const LibraryEntry& entry, const TestedMark& mark, const QString& personalFolder) {
  LibraryWrite write;
  write.id = entry.id();
  write.path = entry.file->path;
  QString error;
  const auto text = readText(entry.file->path, &error);
  if (!text) return refused(write, error);
  const auto layout = libraryTextLayout(*text);
  const LibraryRead read = readLibraryText(*text);
  const auto& commands = entry.family().commands;
  const auto index = std::size_t(entry.command - commands.data());
  // The file as it is now must still be the one loaded.
  if (!layout || !read.family || index >= layout->commands.size() || !commandNamed(*read.family, entry.command->id) ||
      read.family->commands[index].id != entry.command->id)
    return refused(write, LibraryWriterText::tr("%1 has changed since it was loaded; try again").arg(QDir::toNativeSeparators(entry.file->path)));

  // The command's object with its mark, whatever it held before.
  const LibraryTextLayout::Command& place = layout->commands[index];
  QByteArray object = text->mid(place.open, place.close - place.open + 1);
  const QByteArray marked = testedJson(mark).toUtf8();
  if (place.testedBegin >= 0) {
    object.replace(place.testedBegin - place.open, place.testedEnd - place.testedBegin, marked);
  } else {
    qsizetype last = object.size() - 2;
    while (last > 0 && QByteArrayView(" \t\r\n").contains(object[last])) --last;
    object.insert(last + 1, ",\n      \"tested\": " + marked);
  }
  auto holds = [&](const LibraryFamily& family) {
    const LibraryCommand* command = commandNamed(family, entry.command->id);
    return command && command->tested && command->tested->by == mark.by && command->tested->date == mark.date &&
           command->tested->model == mark.model;
  };

  const QFileInfo file(entry.file->path);
  if (entry.file->place != LibraryPlace::Shipped && file.isWritable() && QFileInfo(file.absolutePath()).isWritable()) {
    QByteArray edited = *text;
    edited.replace(place.open, place.close - place.open + 1, object);
    return saved(write, edited, holds);
  }

  // A file that cannot be written keeps its command; the personal folder
  // gets a copy of it with the mark, which takes its place.
  write.path = QDir(personalFolder).filePath(entry.family().id + u".json"_s);
  if (!QFileInfo::exists(write.path)) {
    LibraryFamily family = entry.family();
    return saved(write, familyFile(family, {QString::fromUtf8(object)}), holds);
  }
  const auto personal = readText(write.path, &error);
  if (!personal) return refused(write, error);
  const auto personalLayout = libraryTextLayout(*personal);
  const LibraryRead personalRead = readLibraryText(*personal);
  if (!personalLayout || !personalRead.family) return refused(write, firstIssue(write.path, *personal) + LibraryWriterText::tr("; mend the file first"));
  if (personalRead.family->lines != entry.family().lines)
    return refused(write, LibraryWriterText::tr("%1 is at %2, %3 at %4: the copy would change the command's line settings").arg(
                              QDir::toNativeSeparators(write.path), settingsWords(personalRead.family->lines),
                              QDir::toNativeSeparators(entry.file->path), settingsWords(entry.family().lines)));
  if (commandNamed(*personalRead.family, entry.command->id))
    return refused(write, LibraryWriterText::tr("%1 cannot be written").arg(QDir::toNativeSeparators(write.path)));
  return saved(write, withCommand(*personal, *personalLayout, QString::fromUtf8(object)), holds);
}

}  // namespace zelbrix
