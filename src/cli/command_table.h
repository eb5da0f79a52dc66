// zelbrix-cli as a table of commands, as git's builtins and cargo's
// subcommands are laid out: each entry has its name, its forms and help
// lines, the options it takes and the one function that runs it. The top
// level only finds the entry and hands over; --help, `help COMMAND` and the
// suggestions for a misspelt command or option come from the table.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "cli.h"
#include "cli_options.h"
#include "cli_ports.h"

namespace zelbrix::cli {

struct Command;

// One command line as the entry's function gets it: the options, parsed
// (only those the entry takes can be set), and the arguments after the
// command's name.
struct Invocation {
  const Command& command;
  const QCommandLineParser& parser;
  const Options& options;
  QStringList arguments;
  const Engine& engine;

  bool isSet(OptionOf option) const { return parser.isSet(options.*option); }
  QString value(OptionOf option) const { return parser.value(options.*option); }
  // A usage error unless there are exactly `count` arguments ("info takes
  // one IMAGE"); a port among them is said to go with -p.
  std::optional<int> expect(qsizetype count, const QString& what) const;
  // Every --port and every --ports-from file's port, in the order given;
  // nothing (and `*status` set) when a ports file cannot be used.
  std::optional<GivenPorts> givenPorts(int* status) const;
};

struct Command {
  // One way of calling it, as the help lists it.
  struct Form {
    const char* synopsis;     // "info IMAGE --pdf OUT.pdf"
    const char* description;  // lines after the first begin with '\n'
  };
  QString name;
  std::vector<Form> forms;
  std::vector<OptionOf> options;  // beside --help and --version
  int (*run)(const Invocation&);
};

// Every command, in the order --help lists them.
const std::vector<Command>& commandTable();
const Command* findCommand(const QString& name);

// --help's list of commands, and one command's help (`help COMMAND`).
QString commandsHelp();
QString commandHelp(const Command& command, const Options& options);
// The exit statuses, as --help ends with them.
QString exitStatusHelp();
// "ports, info, ... or help".
QString commandNames(const QString& lastJoin);

// The name nearest to `given` when it is near enough to be a slip
// (letters swapped, one too many or too few); empty otherwise.
QString nearestName(const QString& given, const QStringList& names);

// `help [COMMAND]` (in cli.cpp, beside --help).
int runHelp(const Invocation& invocation);

// A text as a user would give a port: a list name or a device path.
bool looksLikePort(const QString& text);

}  // namespace zelbrix::cli
