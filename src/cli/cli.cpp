#include "cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <map>

#include <unistd.h>

#include "cli_ports.h"
#include "cli_sheet.h"
#include "console.h"
#include "doctor.h"
#include "files/image_file.h"
#include "files/ports_file.h"
#include "files/production_record.h"
#include "image/image_report.h"
#include "link/gang_run.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"
#include "link/usb_adapters.h"
#include "ports_listing.h"
#include "run_display.h"
#include "signal_watch.h"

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
                      "  program IMAGE --port PORT    program a device and verify it (about 32 s)\n"
                      "  verify IMAGE --port PORT     compare a device's flash with an image (about 7 s)\n"
                      "  read OUTPUT --port PORT      read a device's flash into a file (about 7 s)\n"
                      "  report FILE...               what production records say: per day and image,\n"
                      "                               devices ok and failed, devices per hour, slowest slot\n"
                      "  doctor [--port PORT]         what on this machine stands in the way of a bench,\n"
                      "                               each check ok, warning or problem, with what to do\n"
                      "\n"
                      "PORT is COM1 to COM18, led to a device as in the editor (the [Ports] section\n"
                      "of ~/.config/Corvane/Lumiset.conf; COMn is /dev/ttyS(n-1) unless set there),\n"
                      "or a device path. Several --port options, or --ports-from, run every port at\n"
                      "once. With several ports, read's OUTPUT must hold {port}, e.g. dump-{port}.232.\n"
                      "IMAGE is a regular file of exactly 2048 bytes. --log FILE appends one JSON\n"
                      "object per run that ends (the --json object with time, host, slot, image,\n"
                      "image_sha256 and program_version) to FILE, in one write per line.\n");

int usageError(const QString& message) {
  say(stderr, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1\nTry 'zelbrix-cli --help'.\n").arg(message));
  return kExitUsage;
}

int fileError(const QString& path, const QString& reason) {
  say(stderr, u"zelbrix-cli: %1: %2\n"_s.arg(QDir::toNativeSeparators(path), reason));
  return kExitUsage;
}

QString json(const QJsonObject& object, QJsonDocument::JsonFormat format) {
  return QString::fromUtf8(QJsonDocument(object).toJson(format));
}

// ---------------------------------------------------------------- image commands

int infoCommand(const QString& path, bool asJson) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) return fileError(path, error);
  say(stdout, asJson ? json(infoJson(image), QJsonDocument::Indented) : infoText(image));
  return kExitOk;
}

int diffCommand(const QString& pathA, const QString& pathB, bool asJson) {
  FlashImage a;
  FlashImage b;
  QString error;
  if (!readWholeImageFile(pathA, a, &error)) return fileError(pathA, error);
  if (!readWholeImageFile(pathB, b, &error)) return fileError(pathB, error);
  const auto differences = differingBytes(a, b);
  say(stdout, asJson ? json(diffJson(differences), QJsonDocument::Indented) : diffText(differences));
  return differences.empty() ? kExitOk : kExitFailed;
}

int reportCommand(const QStringList& files, bool asJson) {
  RecordSummary summary;
  QString failedPath;
  QString error;
  if (!summarizeRecordFiles(files, summary, &failedPath, &error)) return fileError(failedPath, error);
  say(stdout, asJson ? json(recordSummaryJson(summary), QJsonDocument::Indented) : recordSummaryText(summary));
  return kExitOk;
}

int portsCommand() {
  say(stdout, portsListing(PortChoiceStore(), AdapterDiscovery(systemRoot())));
  return kExitOk;
}

int doctorCommand(const QStringList& given, bool asJson) {
  PortChoiceStore store;
  DoctorSetup setup;
  setup.root = systemRoot();
  setup.store = &store;
  for (const QString& port : given) {
    QString error;
    const auto device = resolvePort(port, store, &error);
    if (!device) return usageError(error);
    if (device->isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "%1 leads to no device").arg(port));
    setup.ports.push_back({port, *device});
  }
  const auto findings = examine(setup);
  say(stdout, asJson ? findingsJsonLines(findings) : findingsText(findings));
  return anyProblem(findings) ? kExitFailed : kExitOk;
}

// ---------------------------------------------------------------- device commands

struct DeviceJob {
  RunCommand command;
  QString file;  // IMAGE, or OUTPUT (a pattern with several ports)
  QStringList ports;
  QString log;  // the production record to append to, if any
  bool force = false;
  bool json = false;
};

QString stoppedBy(int signo) {
  return signo == SIGINT ? QCoreApplication::translate("zelbrix-cli", "stopped by Ctrl-C")
                         : QCoreApplication::translate("zelbrix-cli", "stopped by SIGTERM");
}

int deviceCommand(const DeviceJob& job, const Engine& engine) {
  if (job.ports.isEmpty())
    return usageError(
        QCoreApplication::translate("zelbrix-cli", "%1 needs at least one --port").arg(commandName(job.command)));

  // Every check comes before any port is touched.
  PortChoiceStore store;
  QString portError;
  const auto resolved = resolvePorts(job.ports, store, &portError);
  if (!resolved) return usageError(portError);
  std::vector<PortRunRequest> requests;
  for (const ResolvedPort& port : *resolved) {
    PortRunRequest request;
    request.port = port.port;
    request.devicePath = port.devicePath;
    request.command = job.command;
    requests.push_back(request);
  }

  std::vector<QString> outputs(requests.size());
  if (job.command == RunCommand::Read) {
    if (requests.size() > 1 && !job.file.contains(u"{port}"_s))
      return usageError(QCoreApplication::translate(
          "zelbrix-cli", "with several ports, OUTPUT must hold {port} (for example dump-{port}.232)"));
    std::map<QString, QString> seen;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const QString path = outputPathFor(job.file, requests[i].port);
      const QFileInfo info(path);
      if (info.exists() && !info.isFile())
        return fileError(path, QCoreApplication::translate("zelbrix-cli", "exists and is not a regular file"));
      if (info.exists() && !job.force)
        return fileError(path, QCoreApplication::translate("zelbrix-cli", "exists; give --force to replace it"));
      if (!info.absoluteDir().exists())
        return fileError(path, QCoreApplication::translate("zelbrix-cli", "its folder does not exist"));
      // The flash goes into a new file beside OUTPUT, renamed over it once
      // complete: the folder must take one, which only trying tells for sure.
      QTemporaryFile probe(info.absolutePath() + u"/.zelbrix-cli-XXXXXX"_s);
      if (!probe.open())
        return fileError(
            path,
            QCoreApplication::translate("zelbrix-cli", "its folder cannot be written: %1").arg(probe.errorString()));
      const QString key = QDir::cleanPath(info.absoluteFilePath());
      if (seen.count(key))
        return usageError(QCoreApplication::translate("zelbrix-cli", "%1 and %2 would both read into %3")
                              .arg(seen[key], requests[i].port, path));
      seen[key] = requests[i].port;
      outputs[i] = path;
    }
  } else {
    FlashImage image;
    QString error;
    if (!readWholeImageFile(job.file, image, &error)) return fileError(job.file, error);
    for (PortRunRequest& request : requests) request.image = image;
  }
  QString imageSha;
  if (job.command != RunCommand::Read) imageSha = imageSha256(requests.front().image);
  if (!job.log.isEmpty()) {
    QString error;
    if (!recordFileUsable(job.log, &error))
      return fileError(job.log, QCoreApplication::translate("zelbrix-cli", "the record cannot be written: ") + error);
  }

  // From here on every port is reported and the command ends only when every
  // run has: whatever becomes of standard output, the terminal or a thread.
  const DisplayMode mode = job.json                  ? DisplayMode::Json
                           : isLiveTerminal(engine.out) ? DisplayMode::Terminal
                                                        : DisplayMode::Plain;
  RunDisplay display(mode, requests, engine.out, engine.err);
  GangRun gang(engine.makePort ? engine.makePort : [] { return std::make_unique<QtSerialPort>(); },
               engine.startThread);
  int stopSignal = 0;
  bool anyFailed = false;
  bool recordFailed = false;
  std::vector<bool> ended(requests.size(), false);

  // Where a port's run ends for good: the flash read goes into its file and
  // the report takes its final form. Every record of the runs starts here.
  auto portEnded = [&](int index, PortRunReport report) {
    const auto i = std::size_t(index);
    if (ended[i]) return;
    ended[i] = true;
    if (report.command == RunCommand::Read && report.result == RunResult::Ok) {
      const QString path = outputs[i];
      QString error;
      if (!job.force && QFileInfo::exists(path)) {
        report.result = RunResult::OutputFailed;
        report.message =
            QCoreApplication::translate("zelbrix-cli", "%1 appeared while the device was read; not replaced").arg(path);
      } else if (!writeImageFile(path, report.flash, &error, WriteMode::AtomicOnly)) {
        report.result = RunResult::OutputFailed;
        report.message = QCoreApplication::translate("zelbrix-cli", "%1 could not be written: %2").arg(path, error);
      } else {
        report.output = path;
      }
    }
    if (report.result == RunResult::Interrupted && report.message.isEmpty()) report.message = stoppedBy(stopSignal);
    if (report.result != RunResult::Ok) anyFailed = true;
    display.portFinished(index, report);
    if (!job.log.isEmpty()) {
      RecordContext context;
      if (requests.size() > 1) context.slot = index + 1;
      if (job.command == RunCommand::Read) {
        if (!report.output.isEmpty()) context.image = QFileInfo(report.output).absoluteFilePath();
        if (report.bytesReceived == std::size_t(kImageSize)) context.imageSha256 = imageSha256(report.flash);
      } else {
        context.image = QFileInfo(job.file).absoluteFilePath();
        context.imageSha256 = imageSha;
      }
      QString error;
      if (!appendRecord(job.log, recordJson(report, context), &error)) {
        // The run's own result stands; only the exit status tells of the record.
        recordFailed = true;
        say(engine.err,
            QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 could not be written: %3\n")
                .arg(QDir::toNativeSeparators(job.log), shown(report.port), error));
      }
    }
  };

  SignalWatch watch({
      .stop =
          [&](int signo) {
            stopSignal = signo;
            display.interrupting();
            gang.interruptAll();
          },
      .stopNow =
          [&](int first) {
            // No waiting for the threads: what has not ended is reported as
            // it stands, and the process ends.
            for (std::size_t i = 0; i < requests.size(); ++i) {
              if (ended[i]) continue;
              PortRunReport report = PortRun::reportFor(requests[i]);
              report.message = QCoreApplication::translate(
                  "zelbrix-cli", "ended at once by a second signal; the device may be half written");
              portEnded(int(i), report);
            }
            display.allFinished();
            ::_exit(128 + first);
          },
      .hangUp = [] { giveUpTerminals(); },
      .resized = [&] { display.resized(); },
  });

  QObject::connect(&gang, &GangRun::progressed, &display, &RunDisplay::progressed);
  QObject::connect(&gang, &GangRun::portFinished, &display, portEnded);
  QObject::connect(&gang, &GangRun::allFinished, &display, [&] {
    display.allFinished();
    QCoreApplication::quit();
  });
  gang.start(requests);
  display.begin();
  if (!gang.done()) QCoreApplication::exec();

  if (watch.stopSignal() != 0) return 128 + watch.stopSignal();
  return anyFailed || recordFailed ? kExitFailed : kExitOk;
}

}  // namespace

int run(const QStringList& arguments) { return run(arguments, Engine{}); }

int run(const QStringList& arguments, const Engine& engine) {
  // A reader that goes away (| head) must not kill runs under way: a write
  // to a closed pipe fails instead, and say() gives the stream up.
  std::signal(SIGPIPE, SIG_IGN);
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
  parser.addOptions({help, version, port, portsFrom, force, asJson, pdf, log});
  parser.addPositionalArgument(
      u"command"_s,
      QCoreApplication::translate("zelbrix-cli", "ports, info, diff, program, verify, read, report or doctor."));
  parser.addPositionalArgument(u"arguments"_s, QCoreApplication::translate("zelbrix-cli", "The command's files."),
                               u"[arguments...]"_s);

  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    // Qt's usage line names the program as it was started, with its path.
    QString text = parser.helpText();
    const QString started = u"Usage: "_s + QCoreApplication::arguments().value(0);
    if (text.startsWith(started)) text.replace(0, started.size(), u"Usage: zelbrix-cli"_s);
    say(stdout, text + u"\n"_s + QCoreApplication::translate("zelbrix-cli", kCommands) + u"\n"_s +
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
  if (!deviceCommandGiven && command != u"doctor"_s) {
    for (const auto& option : {port, portsFrom})
      if (auto refused = refuse(option)) return *refused;
  }
  if (command != u"read"_s)
    if (auto refused = refuse(force)) return *refused;
  if (command != u"info"_s)
    if (auto refused = refuse(pdf)) return *refused;
  if (!deviceCommandGiven)
    if (auto refused = refuse(log)) return *refused;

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
    return deviceCommand(job, engine);
  }
  if (command == u"report"_s) {
    if (args.isEmpty())
      return usageError(QCoreApplication::translate("zelbrix-cli", "report takes one or more record files"));
    return reportCommand(args, parser.isSet(asJson));
  }
  return usageError(QCoreApplication::translate("zelbrix-cli", "unknown command '%1'").arg(command));
}

}  // namespace zelbrix::cli
