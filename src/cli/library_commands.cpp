#include "library_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "cli_common.h"
#include "command_table.h"
#include "console.h"
#include "link/command_library.h"
#include "link/line_settings.h"
#include "link/port_choice.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {


void sayProblems(const CommandLibrary& library) {
  for (const LibraryProblem& problem : library.problems())
    say(stderr, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1 (left out)\n").arg(problem.message()));
}

QJsonObject lineJson(const LineSettings& line) {
  return {{u"bit_rate"_s, line.bitRate},
          {u"parity"_s, parityName(line.parity)},
          {u"data_bits"_s, line.dataBits},
          {u"stop_bits"_s, line.stopBits}};
}

QJsonValue testedJson(const std::optional<TestedMark>& tested) {
  if (!tested) return QJsonValue();
  QJsonObject object;
  if (!tested->by.isEmpty()) object[u"by"_s] = tested->by;
  if (!tested->date.isEmpty()) object[u"date"_s] = tested->date;
  if (!tested->model.isEmpty()) object[u"model"_s] = tested->model;
  return object;
}

QJsonObject sourceJson(const LibrarySource& source) {
  QJsonObject object{{u"title"_s, source.title}};
  if (!source.section.isEmpty()) object[u"section"_s] = source.section;
  if (!source.url.isEmpty()) object[u"url"_s] = source.url;
  return object;
}

QJsonObject valuesJson(const LibraryCommand& command, const std::vector<int>& values) {
  QJsonObject params;
  for (std::size_t i = 0; i < command.parameters.size() && i < values.size(); ++i)
    params[command.parameters[i].name] = command.parameters[i].valueText(values[i]);
  return params;
}

QString testedWords(const std::optional<TestedMark>& tested) {
  return tested ? QCoreApplication::translate("zelbrix-cli", "tried %1").arg(tested->text()) : QCoreApplication::translate("zelbrix-cli", "never tried on equipment");
}

int search(const QStringList& words, bool asJson) {
  const auto library = loadedLibrary();
  const auto found = library->search(words.join(u' '));
  if (asJson) {
    for (const LibraryEntry* entry : found) {
      QJsonArray parameters;
      for (const LibraryParameter& parameter : entry->command->parameters)
        parameters.append(QJsonObject{{u"name"_s, parameter.name}, {u"values"_s, parameter.choices()}});
      say(stdout, json(QJsonObject{{u"id"_s, entry->id()},
                                   {u"maker"_s, entry->family().maker},
                                   {u"family"_s, entry->family().family},
                                   {u"name"_s, entry->command->name},
                                   {u"category"_s, categoryName(entry->family().category)},
                                   {u"models"_s, QJsonArray::fromStringList(entry->family().models + entry->command->models)},
                                   {u"parameters"_s, parameters},
                                   {u"tested"_s, testedJson(entry->command->tested)},
                                   {u"place"_s, placeName(entry->file->place)},
                                   {u"file"_s, QDir::toNativeSeparators(entry->file->path)}},
                       QJsonDocument::Compact) +
                      u'\n');
    }
  } else {
    qsizetype width = 0;
    for (const LibraryEntry* entry : found) width = std::max(width, entry->id().size());
    QString maker;
    QString text;
    for (const LibraryEntry* entry : found) {
      if (entry->family().maker != maker) {
        maker = entry->family().maker;
        text += maker + u'\n';
      }
      QString name = entry->family().family + u" › "_s + entry->command->name;
      for (const LibraryParameter& parameter : entry->command->parameters) name += u" {%1}"_s.arg(parameter.name);
      text += u"  %1  %2  (%3)\n"_s.arg(entry->id().leftJustified(width), name, placeName(entry->file->place));
    }
    say(stdout, text);
  }
  if (found.empty()) {
    say(stderr, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: no library command has every word of '%1'\n").arg(words.join(u' ')));
    return kExitFailed;
  }
  return kExitOk;
}

int show(const QString& id, const QStringList& params, bool asJson) {
  const auto library = loadedLibrary();
  const LibraryEntry* entry = library->find(id);
  if (!entry) return usageError(QCoreApplication::translate("zelbrix-cli", "%1 is no command of the library (library search finds them)").arg(id));
  const LibraryCommand& command = *entry->command;
  std::vector<int> values = command.firstValues();
  QSet<QString> given;
  for (const QString& param : params) {
    const qsizetype equals = param.indexOf(u'=');
    const QString name = param.left(equals);
    const auto it = std::ranges::find_if(command.parameters, [&](const LibraryParameter& p) { return p.name == name; });
    if (equals < 0 || it == command.parameters.end()) {
      QStringList names;
      for (const LibraryParameter& parameter : command.parameters) names << parameter.name;
      return usageError(names.isEmpty() ? QCoreApplication::translate("zelbrix-cli", "%1 takes no parameters").arg(id)
                                        : QCoreApplication::translate("zelbrix-cli", "--param takes NAME=VALUE, NAME one of %1").arg(names.join(u", "_s)));
    }
    const auto value = it->valueOf(param.mid(equals + 1));
    if (!value) return usageError(QCoreApplication::translate("zelbrix-cli", "%1 is not a value of %2 (%3)").arg(param.mid(equals + 1), name, it->choices()));
    values[std::size_t(it - command.parameters.begin())] = *value;
    given.insert(name);
  }
  QString error;
  const auto bytes = command.render(values, &error);
  if (!bytes) return usageError(error);
  const auto& family = entry->family();

  if (asJson) {
    QJsonArray lines;
    for (const LineSettings& line : family.lines) lines.append(lineJson(line));
    QJsonObject object{{u"id"_s, entry->id()},
                       {u"maker"_s, family.maker},
                       {u"family"_s, family.family},
                       {u"name"_s, command.name},
                       {u"title"_s, entry->title(values)},
                       {u"params"_s, valuesJson(command, values)},
                       {u"bytes_hex"_s, commandHex(*bytes)},
                       {u"text"_s, commandEscaped(*bytes)},
                       {u"count"_s, int(bytes->size())},
                       {u"checksum"_s, command.checksumWords(*bytes)},
                       {u"line"_s, lines},
                       {u"cable"_s, family.cable ? QJsonValue(cableName(*family.cable)) : QJsonValue()},
                       {u"reply_hex"_s, command.reply.empty() ? QJsonValue() : QJsonValue(commandHex(command.expectedReply(values)))},
                       {u"source"_s, sourceJson(entry->source())},
                       {u"tested"_s, testedJson(command.tested)},
                       {u"place"_s, placeName(entry->file->place)},
                       {u"file"_s, QDir::toNativeSeparators(entry->file->path)},
                       {u"notes"_s, (family.notes + u' ' + command.notes).trimmed()}};
    say(stdout, json(object, QJsonDocument::Indented));
    return kExitOk;
  }

  QStringList out{entry->id() + u": "_s + entry->title(values), QCoreApplication::translate("zelbrix-cli", "bytes:    ") + commandHex(*bytes),
                  QCoreApplication::translate("zelbrix-cli", "text:     \"%1\"").arg(commandEscaped(*bytes)), QCoreApplication::translate("zelbrix-cli", "count:    %1").arg(bytes->size())};
  if (command.checksum) out << command.checksumWords(*bytes);
  for (std::size_t i = 0; i < command.parameters.size(); ++i) {
    const LibraryParameter& parameter = command.parameters[i];
    out << QCoreApplication::translate("zelbrix-cli", "param:    %1 = %2 (%3)%4")
               .arg(parameter.name, parameter.valueText(values[i]), parameter.choices(),
                    given.contains(parameter.name) ? QString() : QCoreApplication::translate("zelbrix-cli", "; the first, as none was given"));
  }
  QStringList others;
  for (std::size_t i = 1; i < family.lines.size(); ++i) others << lineSettingsShort(family.lines[i]);
  out << QCoreApplication::translate("zelbrix-cli", "line:     %1%2").arg(lineSettingsWords(family.lines.front()),
                                   others.isEmpty() ? QString() : QCoreApplication::translate("zelbrix-cli", " (also %1)").arg(others.join(u", "_s)));
  if (family.cable) out << QCoreApplication::translate("zelbrix-cli", "cable:    %1").arg(cableName(*family.cable));
  if (!command.reply.empty()) out << QCoreApplication::translate("zelbrix-cli", "reply:    %1").arg(commandHex(command.expectedReply(values)));
  out << QCoreApplication::translate("zelbrix-cli", "source:   %1").arg(entry->source().text()) << QCoreApplication::translate("zelbrix-cli", "tested:   %1").arg(testedWords(command.tested))
      << QCoreApplication::translate("zelbrix-cli", "from:     %1").arg(entry->whereFrom());
  for (const QString& notes : {family.notes, command.notes})
    if (!notes.isEmpty()) out << QCoreApplication::translate("zelbrix-cli", "notes:    %1").arg(notes);
  say(stdout, out.join(u'\n') + u'\n');
  return kExitOk;
}

int check(const QStringList& paths) {
  std::vector<LibraryFolder> folders;
  for (const QString& path : paths) folders.push_back({LibraryPlace::Site, QDir::cleanPath(QDir::current().absoluteFilePath(path))});
  if (folders.empty()) {
    PortChoiceStore store;
    folders = CommandLibrary::configuredFolders(store.settings());
  }
  CommandLibrary library(folders);
  library.load();
  QSet<QString> faulty;
  QString text;
  for (const LibraryProblem& problem : library.problems()) {
    text += problem.message() + u'\n';
    faulty.insert(problem.path);
  }
  const int files = library.fileCount() + int(faulty.size());
  auto counted = [](qsizetype n, const char* one, const char* many) {
    return QCoreApplication::translate("zelbrix-cli", n == 1 ? one : many).arg(n);
  };
  if (library.problems().empty()) {
    text += QCoreApplication::translate("zelbrix-cli", "%1, %2: no problems\n")
                .arg(counted(files, "%1 file", "%1 files"), counted(qsizetype(library.entries().size()), "%1 command", "%1 commands"));
  } else {
    text += QCoreApplication::translate("zelbrix-cli", "%1 in %2 of %3\n")
                .arg(counted(qsizetype(library.problems().size()), "%1 problem", "%1 problems"))
                .arg(faulty.size())
                .arg(counted(files, "%1 file", "%1 files"));
  }
  say(stdout, text);
  return library.problems().empty() ? kExitOk : kExitFailed;
}

}  // namespace


std::unique_ptr<CommandLibrary> loadedLibrary() {
  PortChoiceStore store;
  auto library = std::make_unique<CommandLibrary>(CommandLibrary::configuredFolders(store.settings()));
  library->load();
  sayProblems(*library);
  return library;
}

int runLibrary(const Invocation& invocation) {
  QStringList args = invocation.arguments;
  const bool asJson = invocation.isSet(&Options::json);
  const bool params = invocation.isSet(&Options::param);
  const QString action = args.isEmpty() ? QString() : args.takeFirst();
  if (action == u"check"_s && asJson)
    return usageError(QCoreApplication::translate("zelbrix-cli", "--json is not used by library check"));
  if (action != u"show"_s && params)
    return usageError(QCoreApplication::translate("zelbrix-cli", "--param is used by library show only"));
  if (action == u"search"_s) {
    if (args.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "library search takes one or more WORDS"));
    return search(args, asJson);
  }
  if (action == u"show"_s) {
    if (args.size() != 1)
      return usageError(
          QCoreApplication::translate("zelbrix-cli", "library show takes one ID (maker-family/command)"));
    return show(args[0], invocation.parser.values(invocation.options.param), asJson);
  }
  if (action == u"check"_s) return check(args);
  return usageError(QCoreApplication::translate("zelbrix-cli", "library takes search, show or check"));
}

CommandReference libraryReference(const CommandLibrary& library) {
  return [&library](const QString& id, const QJsonObject& params, QString* error) -> std::optional<CommandBytes> {
    auto fail = [&](const QString& why) -> std::optional<CommandBytes> {
      *error = why;
      return std::nullopt;
    };
    const LibraryEntry* entry = library.find(id);
    if (!entry) return fail(QCoreApplication::translate("zelbrix-cli", "%1 is no command of the library").arg(id));
    const LibraryCommand& command = *entry->command;
    for (auto it = params.begin(); it != params.end(); ++it)
      if (std::ranges::none_of(command.parameters, [&](const LibraryParameter& p) { return p.name == it.key(); }))
        return fail(QCoreApplication::translate("zelbrix-cli", "params.%1 is no parameter of %2").arg(it.key(), id));
    std::vector<int> values;
    for (const LibraryParameter& parameter : command.parameters) {
      if (!params.contains(parameter.name))
        return fail(QCoreApplication::translate("zelbrix-cli", "params.%1 is missing (%2)").arg(parameter.name, parameter.choices()));
      const QJsonValue given = params.value(parameter.name);
      std::optional<int> value;
      if (given.isString()) value = parameter.valueOf(given.toString());
      if (given.isDouble() && given.toDouble() == std::floor(given.toDouble()) && parameter.accepts(int(given.toDouble())))
        value = int(given.toDouble());
      if (!value) return fail(QCoreApplication::translate("zelbrix-cli", "params.%1 must be one of %2").arg(parameter.name, parameter.choices()));
      values.push_back(*value);
    }
    QString why;
    const auto bytes = command.render(values, &why);
    if (!bytes) return fail(why);
    return bytes;
  };
}

KeyLibraryNames keyLibraryNames(const CommandLibrary& library, const FlashImage& image) {
  KeyLibraryNames names;
  for (int key = 0; key < kKeyCount; ++key) {
    const auto match = matchKey(library, image, key);
    if (!match) {
      names.objects.emplace_back();
      names.lines << QString();
      names.titles << QString();
      continue;
    }
    names.objects.push_back({{u"id"_s, match->entry->id()},
                             {u"name"_s, match->title()},
                             {u"params"_s, valuesJson(*match->entry->command, match->values)},
                             {u"place"_s, placeName(match->entry->file->place)},
                             {u"file"_s, QDir::toNativeSeparators(match->entry->file->path)}});
    names.lines << u"= %1 (%2)"_s.arg(match->title(), match->entry->id());
    names.titles << match->title();
  }
  return names;
}

}  // namespace zelbrix::cli
