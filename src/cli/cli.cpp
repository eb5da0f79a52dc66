#include "cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>

#include "cli_ports.h"
#include "cli_sheet.h"
#include "console.h"
#include "device_command.h"
#include "files/ports_file.h"
#include "link/port_names.h"
#include "image_commands.h"
#include "library_commands.h"
#include "record_commands.h"
#include "send_command.h"
#include "setup_commands.h"
#include "text_commands.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

const char* const kExitStatuses =
    QT_TRANSLATE_NOOP("zelbrix-cli",
                      "Exit status:\n"
                      "  0    every port succeeded (diff: the images are equal; doctor: no problem)\n"
                      "  1    a device or port failed: not available, no answer, verification\n"
                      "       failed, short answer, output not written (diff: the images differ;\n"
                      "       doctor: a problem was found)\n"
                      "       records, report --db: the database could not be reached or refused\n"
                      "  2    usage error, or an input or output file that cannot be used\n"
                      "       (nothing was sent)\n"
                      "  130  interrupted by Ctrl-C (143 by SIGTERM): every run stopped\n");

//: Command, option and file names, and the check words ok, warning and problem, are typed or read by
//: scripts: they stay as they are.
const char* const kCommands =
    QT_TRANSLATE_NOOP("zelbrix-cli",
                      "Commands:\n"
                      "  ports                        port names, devices, adapters' stable names\n"
                      "  info IMAGE                   what an image holds\n"
                      "  info IMAGE --pdf OUT.pdf     the printable sheet of an image, as PDF\n"
                      "  diff IMAGE_A IMAGE_B         the bytes in which two images differ\n"
                      "  build TEXT.json -o IMAGE     the image that info --json printed (edited or not),\n"
                      "                               byte for byte\n"
                      "  checksum --kind KIND [--from N] [--to N] BYTES...\n"
                      "                               a command with its checksum inserted after bytes\n"
                      "                               N to M (sum, xor, or, negsum: -sum mod 256)\n"
                      "  program IMAGE --port PORT    program a device and verify it (about 32 s)\n"
                      "  verify IMAGE --port PORT     compare a device's flash with an image (about 7 s)\n"
                      "  read OUTPUT --port PORT      read a device's flash into a file (about 7 s)\n"
                      "  report FILE...               what production records say: per day and image,\n"
                      "                               devices ok and failed, devices per hour, slowest slot\n"
                      "                               (and per host); --since DATE, --until DATE (YYYY-MM-DD)\n"
                      "                               and --host HOST pick records\n"
                      "  report --db URL              the same from the plant's PostgreSQL database\n"
                      "  records init-db --db URL     makes the database's table production_records\n"
                      "                               (run again, it changes nothing)\n"
                      "  records ship --db URL FILE...  ships record files to the database; a record\n"
                      "                               shipped again is stored once\n"
                      "  doctor [--port PORT]         what on this machine stands in the way of a bench,\n"
                      "                               each check ok, warning or problem, with what to do\n"
                      "  send IMAGE --key N --port PORT\n"
                      "                               send a key's command to the equipment at the image's\n"
                      "                               settings and print the reply (exit 1: none came)\n"
                      "  send --bytes FORM --port PORT  the same for bytes given as the key's command line\n"
                      "                               takes them (at 9600 bit/s, 8N1 unless set)\n"
                      "\n"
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

}  // namespace

int run(const QStringList& arguments) { return run(arguments, Engine{}); }

int run(const QStringList& arguments, const Engine& engine) {
  // A reader that goes away (| head) must not kill runs under way: a write
  // to a closed pipe fails instead, and say() gives the stream up.
  std::signal(SIGPIPE, SIG_IGN);
  if (arguments.size() > 1 && arguments[1] == u"library"_s) return libraryCommand(arguments.mid(2));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QCoreApplication::translate("zelbrix-cli",
                                  "Programs, verifies and reads ZELBRIX keypad controllers; decodes and "
                                  "compares their image files."));
  const QCommandLineOption help({u"h"_s, u"help"_s}, QCoreApplication::translate("zelbrix-cli", "Shows this help."));
  const QCommandLineOption version({u"v"_s, u"version"_s},
                                   QCoreApplication::translate("zelbrix-cli", "Shows the version."));
  const QCommandLineOption port(
      {u"p"_s, u"port"_s}, QCoreApplication::translate("zelbrix-cli", "A port to run on (may be given several times)."),
      u"PORT"_s);
  const QCommandLineOption portsFrom(
      u"ports-from"_s,
      QCoreApplication::translate("zelbrix-cli", "Ports to run on, one per line ('#' starts a comment)."), u"FILE"_s);
  const QCommandLineOption force(u"force"_s,
                                 QCoreApplication::translate("zelbrix-cli", "read: replace an existing OUTPUT."));
  const QCommandLineOption asJson(
      u"json"_s, QCoreApplication::translate("zelbrix-cli",
                                             "Prints JSON: one object per port as its run ends (doctor: per check)."));
  const QCommandLineOption pdf(
      u"pdf"_s, QCoreApplication::translate("zelbrix-cli", "info: writes the image's printable sheet into FILE (PDF)."),
      u"FILE"_s);
  const QCommandLineOption log(
      u"log"_s,
      QCoreApplication::translate("zelbrix-cli",
                                  "program, verify, read: appends a record of every run as it ends to FILE "
                                  "(one JSON object per line)."),
      u"FILE"_s);
  const QCommandLineOption output({u"o"_s, u"output"_s},
                                  QCoreApplication::translate("zelbrix-cli", "build: the image file to write."),
                                  u"IMAGE"_s);
  const QCommandLineOption kind(
      u"kind"_s, QCoreApplication::translate("zelbrix-cli", "checksum: sum, xor, or or negsum."), u"KIND"_s);
  const QCommandLineOption from(
      u"from"_s, QCoreApplication::translate("zelbrix-cli", "checksum: the first byte it covers, from 1."), u"N"_s);
  const QCommandLineOption to(
      u"to"_s,
      QCoreApplication::translate("zelbrix-cli",
                                  "checksum: the last byte it covers (default: the last but a final CR)."),
      u"N"_s);
  const QCommandLineOption recordDb(
      u"record-db"_s,
      QCoreApplication::translate("zelbrix-cli",
                                  "program, verify, read: ships every record to this PostgreSQL database too."),
      u"URL"_s);
  const QCommandLineOption db(
      u"db"_s, QCoreApplication::translate("zelbrix-cli", "report, records: the plant's PostgreSQL database."),
      u"URL"_s);
  const QCommandLineOption since(
      u"since"_s, QCoreApplication::translate("zelbrix-cli", "report: records from this day on (YYYY-MM-DD)."),
      u"DATE"_s);
  const QCommandLineOption until(
      u"until"_s, QCoreApplication::translate("zelbrix-cli", "report: records up to this day (YYYY-MM-DD)."),
      u"DATE"_s);
  const QCommandLineOption host(u"host"_s,
                                QCoreApplication::translate("zelbrix-cli", "report: only this host's records."),
                                u"HOST"_s);
  parser.addOptions({help, version, port, portsFrom, force, asJson, pdf, log, output, kind, from, to, recordDb, db,
                     since, until, host});
  const SendOptions sendOptions;
  parser.addOptions(sendOptions.all());
  parser.addPositionalArgument(
      u"command"_s,
      QCoreApplication::translate("zelbrix-cli",
                                  "ports, info, diff, build, checksum, program, verify, read, report, records, doctor or send."));
  parser.addPositionalArgument(u"arguments"_s,
                               QCoreApplication::translate("zelbrix-cli", "The command's files (checksum: its BYTES)."),
                               u"[arguments...]"_s);

  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    // Qt's usage line names the program as it was started, with its path.
    QString text = parser.helpText();
    const QString started = u"Usage: "_s + QCoreApplication::arguments().value(0);
    if (text.startsWith(started)) text.replace(0, started.size(), u"Usage: zelbrix-cli"_s);
    say(stdout, text + u"\n"_s + QCoreApplication::translate("zelbrix-cli", kCommands) + u"\n"_s + libraryCommandsHelp() + u"\n"_s +
                    QCoreApplication::translate("zelbrix-cli", kExitStatuses));
    return kExitOk;
  }
  if (parser.isSet(version)) {
    say(stdout, u"zelbrix-cli %1\n"_s.arg(QCoreApplication::applicationVersion()));
    return kExitOk;
  }

  QStringList args = parser.positionalArguments();
  if (args.isEmpty()) return usageError(QCoreApplication::translate("zelbrix-cli", "no command given"));
  const QString command = args.takeFirst();
  // Every --port and every --ports-from file, in the order given.
  QStringList ports;
  {
    const QStringList given = parser.values(port);
    const QStringList files = parser.values(portsFrom);
    qsizetype nextPort = 0;
    qsizetype nextFile = 0;
    for (const QString& name : parser.optionNames()) {
      if (port.names().contains(name) && nextPort < given.size()) {
        ports << portAsGiven(given[nextPort++]);
      } else if (portsFrom.names().contains(name) && nextFile < files.size()) {
        const QString& file = files[nextFile++];
        QString error;
        const auto listed = readPortsFile(file, &error);
        if (!listed) return fileError(file, error);
        for (const QString& listedPort : *listed) ports << portAsGiven(listedPort);
      }
    }
  }
  auto expect = [&](qsizetype count, const QString& what) -> std::optional<int> {
    if (args.size() != count)
      return usageError(QCoreApplication::translate("zelbrix-cli", "%1 takes %2").arg(command, what));
    return std::nullopt;
  };
  auto refuse = [&](const QCommandLineOption& option) -> std::optional<int> {
    if (parser.isSet(option))
      return usageError(QCoreApplication::translate("zelbrix-cli", "--%1 is not used by %2")
                            .arg(option.names().constLast(), command));
    return std::nullopt;
  };
  const bool deviceCommandGiven = command == u"program"_s || command == u"verify"_s || command == u"read"_s;
  if (!deviceCommandGiven && command != u"doctor"_s && command != u"send"_s) {
    for (const auto& option : {port, portsFrom})
      if (auto refused = refuse(option)) return *refused;
  }
  if (command != u"read"_s)
    if (auto refused = refuse(force)) return *refused;
  if (command != u"info"_s)
    if (auto refused = refuse(pdf)) return *refused;
  if (!deviceCommandGiven)
    for (const auto& option : {log, recordDb})
      if (auto refused = refuse(option)) return *refused;
  if (command != u"report"_s)
    for (const auto& option : {since, until, host})
      if (auto refused = refuse(option)) return *refused;
  if (command != u"report"_s && command != u"records"_s)
    if (auto refused = refuse(db)) return *refused;
  if (command != u"build"_s)
    if (auto refused = refuse(output)) return *refused;
  if (command != u"checksum"_s)
    for (const auto& option : {kind, from, to})
      if (auto refused = refuse(option)) return *refused;
  if (command == u"build"_s || command == u"checksum"_s)
    if (auto refused = refuse(asJson)) return *refused;
  if (const QString given = sendOptions.firstGiven(parser); !given.isEmpty() && command != u"send"_s)
    return usageError(QCoreApplication::translate("zelbrix-cli", "%1 is not used by %2").arg(given, command));

  if (command == u"send"_s) return sendCommand(parser, sendOptions, args, ports, parser.isSet(asJson), engine);

  if (command == u"ports"_s) {
    if (auto bad = expect(0, QCoreApplication::translate("zelbrix-cli", "no arguments"))) return *bad;
    if (auto refused = refuse(asJson)) return *refused;
    return portsCommand();
  }
  if (command == u"doctor"_s) {
    if (auto bad = expect(0, QCoreApplication::translate("zelbrix-cli", "no arguments"))) return *bad;
    return doctorCommand(ports, parser.isSet(asJson));
  }
  if (command == u"info"_s) {
    if (auto bad = expect(1, QCoreApplication::translate("zelbrix-cli", "one IMAGE"))) return *bad;
    if (parser.isSet(pdf)) {
      if (parser.isSet(asJson))
        return usageError(QCoreApplication::translate("zelbrix-cli", "--json is not used with --pdf"));
      QString failedPath;
      QString reason;
      if (!writeImageSheet(args[0], parser.value(pdf), &failedPath, &reason)) return fileError(failedPath, reason);
      return kExitOk;
    }
    return infoCommand(args[0], parser.isSet(asJson));
  }
  if (command == u"diff"_s) {
    if (auto bad = expect(2, QCoreApplication::translate("zelbrix-cli", "two images, IMAGE_A and IMAGE_B")))
      return *bad;
    return diffCommand(args[0], args[1], parser.isSet(asJson));
  }
  if (command == u"build"_s) {
    if (auto bad = expect(1, QCoreApplication::translate("zelbrix-cli", "one TEXT.json"))) return *bad;
    if (!parser.isSet(output) || parser.value(output).isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "build needs -o IMAGE"));
    return buildCommand(args[0], parser.value(output));
  }
  if (command == u"checksum"_s) {
    if (args.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "checksum takes the command's BYTES"));
    if (!parser.isSet(kind)) return usageError(QCoreApplication::translate("zelbrix-cli", "checksum needs --kind"));
    ChecksumJob job;
    job.kind = parser.value(kind);
    if (parser.isSet(from)) job.from = parser.value(from);
    if (parser.isSet(to)) job.to = parser.value(to);
    job.bytes = args;
    return checksumCommand(job);
  }
  if (deviceCommandGiven) {
    if (auto bad = expect(1, command == u"read"_s ? QCoreApplication::translate("zelbrix-cli", "one OUTPUT")
                                                  : QCoreApplication::translate("zelbrix-cli", "one IMAGE")))
      return *bad;
    DeviceJob job;
    job.command = command == u"program"_s ? RunCommand::Program
                  : command == u"verify"_s ? RunCommand::Verify
                                           : RunCommand::Read;
    job.file = args[0];
    job.ports = ports;
    job.force = parser.isSet(force);
    job.json = parser.isSet(asJson);
    job.log = parser.value(log);
    if (parser.isSet(log) && job.log.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "--log needs a file name"));
    job.recordDb = parser.value(recordDb);
    if (parser.isSet(recordDb) && job.recordDb.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "--record-db needs a database URL"));
    return deviceCommand(job, engine);
  }
  if (command == u"report"_s) {
    if (args.isEmpty() && !parser.isSet(db))
      return usageError(QCoreApplication::translate("zelbrix-cli", "report takes one or more record files, or --db URL"));
    if (!args.isEmpty() && parser.isSet(db))
      return usageError(QCoreApplication::translate("zelbrix-cli", "report takes record files or --db URL, not both"));
    RecordFilter filter;
    for (const auto* option : {&since, &until}) {
      if (!parser.isSet(*option)) continue;
      const QDate day = QDate::fromString(parser.value(*option), Qt::ISODate);
      if (!day.isValid())
        return usageError(QCoreApplication::translate("zelbrix-cli", "--%1 takes a day as YYYY-MM-DD, not '%2'")
                              .arg(option->names().constFirst(), parser.value(*option)));
      (option == &since ? filter.since : filter.until) = day;
    }
    filter.host = parser.value(host);
    return reportCommand(args, parser.value(db), filter, parser.isSet(asJson));
  }
  if (command == u"records"_s) {
    if (auto refused = refuse(asJson)) return *refused;
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    if (action != u"init-db"_s && action != u"ship"_s)
      return usageError(QCoreApplication::translate("zelbrix-cli", "records takes init-db or ship"));
    if (!parser.isSet(db))
      return usageError(QCoreApplication::translate("zelbrix-cli", "records %1 needs --db URL").arg(action));
    if (action == u"init-db"_s) {
      if (!args.isEmpty())
        return usageError(QCoreApplication::translate("zelbrix-cli", "records init-db takes no files"));
      return initDatabaseCommand(parser.value(db));
    }
    if (args.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "records ship takes one or more record files"));
    return shipCommand(parser.value(db), args);
  }
  return usageError(QCoreApplication::translate("zelbrix-cli", "unknown command '%1'").arg(command));
}

}  // namespace zelbrix::cli
