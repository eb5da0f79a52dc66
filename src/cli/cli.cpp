#include "cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <csignal>

#include "cli_common.h"
#include "command_table.h"
#include "console.h"
#include "link/port_names.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// What the list of commands does not say of their arguments.
const char* const kCommandNotes =
    QT_TRANSLATE_NOOP("zelbrix-cli",
                      "PORT is COM1 to COM18, led to a device as in the editor (the [Ports] section\n"
                      "of ~/.config/Corvane/Lumiset.conf; COMn is /dev/ttyS(n-1) unless set there),\n"
                      "or a device path. Several --port options, or --ports-from, run every port at\n"
                      "once. With several ports, read's OUTPUT must hold {port}, e.g. dump-{port}.232.\n"
                      "BYTES, and the commands in build's JSON, are written as in the editor's\n"
                      "command line: hexadecimal pairs (02 00, 0x02, $02, 02h) or text with escapes\n"
                      "(text:PWR ON\\r; \\r \\n \\t \\0 \\\\ \\xHH).\n"
                      "IMAGE is a regular file of exactly 2048 bytes. --log FILE appends one JSON\n"
                      "object per run that ends (the --json object with time, host, slot, image,\n"
                      "image_sha256 and program_version) to FILE, in one write per line.\n"
                      "--record-db URL also ships every record to the plant's PostgreSQL database\n"
                      "(postgresql://user@host:port/dbname[?sslmode=MODE]) from FILE, or without --log\n"
                      "from the day's file of the production station; before it exits zelbrix-cli\n"
                      "waits at most 5 s for the database, and what it could not ship stays in the\n"
                      "file for the next time. The password never goes in the URL: it comes from\n"
                      "~/.pgpass or PGPASSWORD.\n");

// --help: Qt's list of the options, then the table's of the commands.
QString fullHelp(const QCommandLineParser& parser) {
  // Qt's usage line names the program as it was started, with its path.
  QString text = parser.helpText();
  const QString started = u"Usage: "_s + QCoreApplication::arguments().value(0);
  if (text.startsWith(started)) text.replace(0, started.size(), u"Usage: zelbrix-cli"_s);
  return text + u"\n"_s + commandsHelp() + u"\n"_s + QCoreApplication::translate("zelbrix-cli", kCommandNotes) +
         u"\n"_s + exitStatusHelp();
}

void describe(QCommandLineParser& parser, const Options& options) {
  parser.setApplicationDescription(
      QCoreApplication::translate("zelbrix-cli",
                                  "Programs, verifies and reads ZELBRIX keypad controllers; decodes and "
                                  "compares their image files."));
  parser.addOptions(options.all());
  parser.addPositionalArgument(u"command"_s, QCoreApplication::translate("zelbrix-cli", "%1.")
                                                 .arg(commandNames(QCoreApplication::translate("zelbrix-cli", "or"))));
  parser.addPositionalArgument(u"arguments"_s,
                               QCoreApplication::translate("zelbrix-cli", "The command's files (checksum: its BYTES)."),
                               u"[arguments...]"_s);
}

// Qt's refusal of the command line, with the option that was meant where
// one is near enough.
int parseError(const QCommandLineParser& parser, const Options& options) {
  const QStringList unknown = parser.unknownOptionNames();
  if (unknown.isEmpty()) return usageError(parser.errorText());
  const QString& name = unknown.constFirst();
  const QString given = (name.size() == 1 ? u"-"_s : u"--"_s) + name;
  QStringList known;
  for (const QCommandLineOption& option : options.all())
    if (option.names().constLast().size() > 1) known << option.names().constLast();
  const QString meant = name.size() > 1 ? nearestName(name, known) : QString();
  return usageError(meant.isEmpty()
                        ? QCoreApplication::translate("zelbrix-cli", "unknown option %1").arg(shown(given))
                        : QCoreApplication::translate("zelbrix-cli", "unknown option %1 (did you mean --%2?)")
                              .arg(shown(given), meant));
}

int unknownCommand(const QString& name) {
  QStringList names;
  for (const Command& command : commandTable()) names << command.name;
  const QString meant = nearestName(name, names);
  const QString list = commandNames(QCoreApplication::translate("zelbrix-cli", "and"));
  return usageError(
      meant.isEmpty()
          ? QCoreApplication::translate("zelbrix-cli", "unknown command '%1'; the commands are %2")
                .arg(shown(name), list)
          : QCoreApplication::translate("zelbrix-cli", "unknown command '%1' (did you mean %2?); the commands are %3")
                .arg(shown(name), meant, list));
}

// An option the command does not take, the first in --help's order.
std::optional<int> refuseOthers(const Command& command, const QCommandLineParser& parser, const Options& options) {
  for (const QCommandLineOption& option : options.all()) {
    if (!parser.isSet(option) || option.names() == options.help.names() || option.names() == options.version.names())
      continue;
    const bool taken = std::any_of(command.options.begin(), command.options.end(),
                                   [&](OptionOf own) { return (options.*own).names() == option.names(); });
    if (!taken)
      return usageError(
          QCoreApplication::translate("zelbrix-cli", "%1 is not used by %2").arg(optionText(option), command.name));
  }
  return std::nullopt;
}

}  // namespace

int runHelp(const Invocation& in) {
  if (in.arguments.size() > 1)
    return usageError(QCoreApplication::translate("zelbrix-cli", "help takes one COMMAND, or none"));
  if (in.arguments.isEmpty()) {
    say(stdout, fullHelp(in.parser));
    return kExitOk;
  }
  const Command* command = findCommand(in.arguments.constFirst());
  if (!command) return unknownCommand(in.arguments.constFirst());
  say(stdout, commandHelp(*command, in.options) + u"\n"_s + exitStatusHelp());
  return kExitOk;
}

int run(const QStringList& arguments) { return run(arguments, Engine{}); }

int run(const QStringList& arguments, const Engine& engine) {
  // A reader that goes away (| head) must not kill runs under way: a write
  // to a closed pipe fails instead, and say() gives the stream up.
  std::signal(SIGPIPE, SIG_IGN);
  const Options options;
  QCommandLineParser parser;
  describe(parser, options);
  if (!parser.parse(arguments)) return parseError(parser, options);

  QStringList args = parser.positionalArguments();
  // --help after a command is that command's help, whatever else is given.
  if (parser.isSet(options.help))
    return runHelp(Invocation{*findCommand(u"help"_s), parser, options, args.mid(0, 1), engine});
  if (parser.isSet(options.version)) {
    say(stdout, u"zelbrix-cli %1\n"_s.arg(QCoreApplication::applicationVersion()));
    return kExitOk;
  }
  if (args.isEmpty()) return usageError(QCoreApplication::translate("zelbrix-cli", "no command given"));
  const QString name = args.takeFirst();
  const Command* command = findCommand(name);
  if (!command) return unknownCommand(name);
  if (auto refused = refuseOthers(*command, parser, options)) return *refused;
  return command->run(Invocation{*command, parser, options, args, engine});
}

}  // namespace zelbrix::cli
