#include "command_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#include "cli_common.h"
#include "device_command.h"
#include "files/ports_file.h"
#include "image_commands.h"
#include "library_commands.h"
#include "link/port_names.h"
#include "record_commands.h"
#include "send_command.h"
#include "setup_commands.h"
#include "text_commands.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

using O = Options;

// Where a form's description begins, and how wide a form may be to stand
// beside it.
constexpr qsizetype kDescriptionColumn = 31;

//: Command, option and file names, and the check words ok, warning and problem, are typed or read by
//: scripts: they stay as they are. A command's forms are not translated, their descriptions are.
const std::vector<Command> kCommands{
    {u"ports"_s,
     {{"ports", QT_TRANSLATE_NOOP("zelbrix-cli", "port names, devices, adapters' stable names")}},
     {},
     runPorts},
    {u"info"_s,
     {{"info IMAGE", QT_TRANSLATE_NOOP("zelbrix-cli", "what an image holds")},
      {"info IMAGE --pdf OUT.pdf", QT_TRANSLATE_NOOP("zelbrix-cli", "the printable sheet of an image, as PDF")}},
     {&O::json, &O::pdf},
     runInfo},
    {u"diff"_s,
     {{"diff IMAGE_A IMAGE_B", QT_TRANSLATE_NOOP("zelbrix-cli", "the bytes in which two images differ")}},
     {&O::json},
     runDiff},
    {u"build"_s,
     {{"build TEXT.json -o IMAGE",
       QT_TRANSLATE_NOOP("zelbrix-cli", "the image that info --json printed (edited or not),\nbyte for byte")}},
     {&O::output},
     runBuild},
    {u"checksum"_s,
     {{"checksum --kind KIND [--from N] [--to N] BYTES...",
       QT_TRANSLATE_NOOP(
           "zelbrix-cli",
           "a command with its checksum inserted after bytes\nN to M (sum, xor, or, negsum: -sum mod 256)")}},
     {&O::kind, &O::from, &O::to},
     runChecksum},
    {u"program"_s,
     {{"program IMAGE --port PORT", QT_TRANSLATE_NOOP("zelbrix-cli", "program a device and verify it (about 32 s)")}},
     {&O::port, &O::portsFrom, &O::json, &O::log, &O::recordDb},
     runDevice},
    {u"verify"_s,
     {{"verify IMAGE --port PORT",
       QT_TRANSLATE_NOOP("zelbrix-cli", "compare a device's flash with an image (about 7 s)")}},
     {&O::port, &O::portsFrom, &O::json, &O::log, &O::recordDb},
     runDevice},
    {u"read"_s,
     {{"read OUTPUT --port PORT", QT_TRANSLATE_NOOP("zelbrix-cli", "read a device's flash into a file (about 7 s)")}},
     {&O::port, &O::portsFrom, &O::force, &O::json, &O::log, &O::recordDb},
     runDevice},
    {u"report"_s,
     {{"report FILE...",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "what production records say: per day and image,\ndevices programmed ok and failed, devices "
                         "per hour, slowest\nslot, verifications and reads apart (and per host);\n--since DATE, "
                         "--until DATE (YYYY-MM-DD) and --host HOST\npick records")},
      {"report --db URL", QT_TRANSLATE_NOOP("zelbrix-cli", "the same from the plant's PostgreSQL database")}},
     {&O::json, &O::db, &O::since, &O::until, &O::host},
     runReport},
    {u"records"_s,
     {{"records init-db --db URL",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "makes the database's table production_records\n(run again, it changes nothing)")},
      {"records ship --db URL FILE...",
       QT_TRANSLATE_NOOP("zelbrix-cli", "ships record files to the database; a record\nshipped again is stored once")}},
     {&O::db},
     runRecords},
    {u"doctor"_s,
     {{"doctor [--port PORT] [--ports-from FILE]",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "what on this machine stands in the way of a bench,\neach check ok, warning or problem, with "
                         "what to do")}},
     {&O::port, &O::portsFrom, &O::json},
     runDoctor},
    {u"send"_s,
     {{"send IMAGE --key N --port PORT",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "send a key's command to the equipment at the image's\nsettings and print the reply (exit 1: "
                         "none came)")},
      {"send --bytes FORM --port PORT",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "the same for bytes given as the key's command line\ntakes them (at 9600 bit/s, 8N1 unless "
                         "set)")}},
     {&O::port, &O::portsFrom, &O::json, &O::key, &O::bytes, &O::waitMs, &O::baud, &O::parity, &O::data, &O::stop,
      &O::noReplyOk},
     runSend},
    {u"library"_s,
     {{"library search WORDS...",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "commands of the command library each word is found in\n(maker, family, model, category or "
                         "command)")},
      {"library show ID [--param NAME=VALUE]...",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "a library command's bytes for those values, its\nchecksum, line settings, source and tested "
                         "mark;\nID is the family's id and the command's:\nnec-projector/power-on")},
      {"library check [FILE|FOLDER]...",
       QT_TRANSLATE_NOOP("zelbrix-cli",
                         "checks library files (every library folder when none\nis given): FILE:LINE:COLUMN: reason, "
                         "exit 1")}},
     {&O::json, &O::param},
     runLibrary},
    {u"help"_s,
     {{"help [COMMAND]", QT_TRANSLATE_NOOP("zelbrix-cli", "this help, or a command's: its forms and options")}},
     {},
     runHelp},
};

const char* const kExitStatuses =
    QT_TRANSLATE_NOOP("zelbrix-cli",
                      "Exit status:\n"
                      "  0    every port succeeded (diff: the images are equal; doctor: no problem;\n"
                      "       send: a reply came)\n"
                      "  1    a device or port failed: not available, no answer, verification\n"
                      "       failed, short answer, output not written; or a record could not be\n"
                      "       written (diff: the images differ; doctor: a problem was found;\n"
                      "       send: no reply came, unless --no-reply-ok, or the port could not be used)\n"
                      "       records, report --db: the database could not be reached or refused;\n"
                      "       library search: no command found; library check: a file has a fault\n"
                      "  2    usage error, or an input or output file that cannot be used\n"
                      "       (nothing was sent)\n"
                      "  130  interrupted by Ctrl-C (143 by SIGTERM): every run stopped\n");

QString formLines(const Command::Form& form) {
  const QString synopsis = QString::fromLatin1(form.synopsis);
  const QStringList description = QCoreApplication::translate("zelbrix-cli", form.description).split(u'\n');
  const QString indent(kDescriptionColumn, u' ');
  QString text = u"  "_s + synopsis;
  const qsizetype width = kDescriptionColumn - 2;
  // A form too wide to stand beside its description has it on the lines below.
  if (synopsis.size() <= width - 2)
    text = text.leftJustified(kDescriptionColumn) + description.first() + u'\n';
  else if (synopsis.size() <= width)
    text += u"  "_s + description.first() + u'\n';
  else
    text += u'\n' + indent + description.first() + u'\n';
  for (qsizetype i = 1; i < description.size(); ++i) text += indent + description[i] + u'\n';
  return text;
}

// Optimal string alignment distance: a swap of two letters counts as one slip.
qsizetype slips(const QString& a, const QString& b) {
  std::vector<std::vector<qsizetype>> d(std::size_t(a.size() + 1), std::vector<qsizetype>(std::size_t(b.size() + 1)));
  for (qsizetype i = 0; i <= a.size(); ++i) d[std::size_t(i)][0] = i;
  for (qsizetype j = 0; j <= b.size(); ++j) d[0][std::size_t(j)] = j;
  for (qsizetype i = 1; i <= a.size(); ++i) {
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const auto ui = std::size_t(i);
      const auto uj = std::size_t(j);
      const qsizetype cost = a[i - 1].toLower() == b[j - 1].toLower() ? 0 : 1;
      d[ui][uj] = std::min({d[ui - 1][uj] + 1, d[ui][uj - 1] + 1, d[ui - 1][uj - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1].toLower() == b[j - 2].toLower() && a[i - 2].toLower() == b[j - 1].toLower())
        d[ui][uj] = std::min(d[ui][uj], d[ui - 2][uj - 2] + 1);
    }
  }
  return d[std::size_t(a.size())][std::size_t(b.size())];
}

}  // namespace

const std::vector<Command>& commandTable() { return kCommands; }

const Command* findCommand(const QString& name) {
  const auto found = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return c.name == name; });
  return found == kCommands.end() ? nullptr : &*found;
}

QString commandsHelp() {
  QString text = QCoreApplication::translate("zelbrix-cli", "Commands:") + u'\n';
  for (const Command& command : kCommands)
    for (const Command::Form& form : command.forms) text += formLines(form);
  return text;
}

QString commandHelp(const Command& command, const Options& options) {
  QStringList usage;
  for (const Command::Form& form : command.forms) usage << u"zelbrix-cli "_s + QString::fromLatin1(form.synopsis);
  QString text = QCoreApplication::translate("zelbrix-cli", "Usage: %1\n").arg(usage.join(u"\n       "_s));
  text += u'\n';
  for (const Command::Form& form : command.forms) text += formLines(form);
  // Qt lays the options out as for --help, these only.
  QCommandLineParser parser;
  parser.addOption(options.help);
  for (OptionOf option : command.options) parser.addOption(options.*option);
  const QString laidOut = parser.helpText();
  const qsizetype from = laidOut.indexOf(u"\n\n"_s);
  if (from >= 0) text += laidOut.mid(from + 1);
  return text;
}

QString exitStatusHelp() { return QCoreApplication::translate("zelbrix-cli", kExitStatuses); }

QString commandNames(const QString& lastJoin) {
  QStringList names;
  for (const Command& command : kCommands) names << command.name;
  const QString last = names.takeLast();
  return names.join(u", "_s) + u' ' + lastJoin + u' ' + last;
}

QString nearestName(const QString& given, const QStringList& names) {
  QString best;
  qsizetype bestSlips = 0;
  for (const QString& name : names) {
    const qsizetype n = slips(given, name);
    if (best.isEmpty() || n < bestSlips) {
      best = name;
      bestSlips = n;
    }
  }
  // One slip in a short word, about one in three in a longer one.
  return bestSlips <= std::max<qsizetype>(1, given.size() / 3) ? best : QString();
}

bool looksLikePort(const QString& text) {
  static const QRegularExpression listName(u"^COM[0-9]+$"_s, QRegularExpression::CaseInsensitiveOption);
  const QString port = text.trimmed();
  return listName.match(port).hasMatch() || port.startsWith(u"/dev/"_s);
}

std::optional<int> Invocation::expect(qsizetype count, const QString& what) const {
  if (arguments.size() == count) return std::nullopt;
  const bool takesPorts =
      std::find(command.options.begin(), command.options.end(), &Options::port) != command.options.end();
  if (takesPorts)
    for (const QString& argument : arguments)
      if (looksLikePort(argument))
        return usageError(QCoreApplication::translate("zelbrix-cli", "ports are given with -p: -p %1")
                              .arg(shown(argument.trimmed())));
  return usageError(QCoreApplication::translate("zelbrix-cli", "%1 takes %2").arg(command.name, what));
}

std::optional<GivenPorts> Invocation::givenPorts(int* status) const {
  const QStringList given = parser.values(options.port);
  const QStringList files = parser.values(options.portsFrom);
  GivenPorts ports;
  qsizetype nextPort = 0;
  qsizetype nextFile = 0;
  for (const QString& name : parser.optionNames()) {
    if (options.port.names().contains(name) && nextPort < given.size()) {
      ports.add(portAsGiven(given[nextPort++]));
    } else if (options.portsFrom.names().contains(name) && nextFile < files.size()) {
      const QString& file = files[nextFile++];
      QString error;
      const auto listed = readPortsFileLines(file, &error);
      if (!listed) {
        *status = fileError(file, error);
        return std::nullopt;
      }
      for (const ListedPort& listedPort : *listed)
        ports.add(portAsGiven(listedPort.port), u"%1:%2"_s.arg(QDir::toNativeSeparators(file)).arg(listedPort.line));
    }
  }
  return ports;
}

}  // namespace zelbrix::cli
