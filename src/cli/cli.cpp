#include "cli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <unistd.h>

#include "cli_ports.h"
#include "cli_sheet.h"
#include "doctor.h"
#include "files/image_file.h"
#include "image/image_report.h"
#include "link/gang_run.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"
#include "link/usb_adapters.h"
#include "ports_listing.h"
#include "run_display.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

const QString kExitStatuses = u"Exit status:\n"
                              u"  0    every port succeeded (diff: the images are equal; doctor: no problem)\n"
                              u"  1    a device or port failed: not available, no answer, verification\n"
                              u"       failed, short answer, output not written (diff: the images differ;\n"
                              u"       doctor: a problem was found)\n"
                              u"  2    usage error, or an input or output file that cannot be used\n"
                              u"       (nothing was sent)\n"
                              u"  130  interrupted by Ctrl-C (143 by SIGTERM): every run stopped\n"_s;

const QString kCommands = u"Commands:\n"
                          u"  ports                        port names, devices, adapters' stable names\n"
                          u"  info IMAGE                   what an image holds\n"
                          u"  info IMAGE --pdf OUT.pdf     the printable sheet of an image, as PDF\n"
                          u"  diff IMAGE_A IMAGE_B         the bytes in which two images differ\n"
                          u"  program IMAGE --port PORT    program a device and verify it (about 32 s)\n"
                          u"  verify IMAGE --port PORT     compare a device's flash with an image (about 7 s)\n"
                          u"  read OUTPUT --port PORT      read a device's flash into a file (about 7 s)\n"
                          u"  doctor [--port PORT]         what on this machine stands in the way of a bench,\n"
                          u"                               each check ok, warning or problem, with what to do\n"
                          u"\n"
                          u"PORT is COM1 to COM18, led to a device as in the editor (the [Ports] section\n"
                          u"of ~/.config/Corvane/Lumiset.conf; COMn is /dev/ttyS(n-1) unless set there),\n"
                          u"or a device path. Several --port options, or --ports-from, run every port at\n"
                          u"once. With several ports, read's OUTPUT must hold {port}, e.g. dump-{port}.232.\n"
                          u"IMAGE is a regular file of exactly 2048 bytes.\n"_s;

void say(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

int usageError(const QString& message) {
  say(stderr, u"zelbrix-cli: %1\nTry 'zelbrix-cli --help'.\n"_s.arg(message));
  return kExitUsage;
}

int fileError(const QString& path, const QString& reason) {
  say(stderr, u"zelbrix-cli: %1: %2\n"_s.arg(QDir::toNativeSeparators(path), reason));
  return kExitUsage;
}

QString json(const QJsonObject& object, QJsonDocument::JsonFormat format) {
  return QString::fromUtf8(QJsonDocument(object).toJson(format));
}

// ---------------------------------------------------------------- signals

int signalPipe[2] = {-1, -1};

void onSignal(int signo) {
  const char byte = char(signo);
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Ctrl-C and SIGTERM stop the runs between ticks instead of killing the
// process with ports half written; a second one ends the process at once.
class SignalWatch {
 public:
  explicit SignalWatch(std::function<void(int)> onFirst) : onFirst_(std::move(onFirst)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char byte = 0;
      while (::read(signalPipe[0], &byte, 1) == 1) {
        if (received_ != 0) ::_exit(128 + received_);
        received_ = byte;
        onFirst_(byte);
      }
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  ~SignalWatch() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  int received() const { return received_; }

 private:
  std::function<void(int)> onFirst_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int received_ = 0;
};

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
    if (device->isEmpty()) return usageError(u"%1 leads to no device"_s.arg(port));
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
  bool force = false;
  bool json = false;
};

int deviceCommand(const DeviceJob& job) {
  if (job.ports.isEmpty()) return usageError(u"%1 needs at least one --port"_s.arg(commandName(job.command)));

  // Every check comes before any port is touched.
  PortChoiceStore store;
  std::vector<PortRunRequest> requests;
  std::map<QString, QString> byDevice;
  for (const QString& given : job.ports) {
    QString error;
    const auto device = resolvePort(given, store, &error);
    if (!device) return usageError(error);
    if (device->isEmpty()) return usageError(u"%1 leads to no device"_s.arg(given));
    const QString key = deviceKey(*device);
    if (const auto seen = byDevice.find(key); seen != byDevice.end())
      return usageError(seen->second == given ? u"port %1 is given twice"_s.arg(given)
                                              : u"%1 and %2 are the same port (%3)"_s.arg(seen->second, given, *device));
    byDevice[key] = given;
    PortRunRequest request;
    request.port = given;
    request.devicePath = *device;
    request.command = job.command;
    requests.push_back(request);
  }

  std::vector<QString> outputs(requests.size());
  if (job.command == RunCommand::Read) {
    if (requests.size() > 1 && !job.file.contains(u"{port}"_s))
      return usageError(u"with several ports, OUTPUT must hold {port} (for example dump-{port}.232)"_s);
    std::map<QString, QString> seen;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const QString path = outputPathFor(job.file, requests[i].port);
      const QFileInfo info(path);
      if (info.exists() && !info.isFile()) return fileError(path, u"exists and is not a regular file"_s);
      if (info.exists() && !job.force) return fileError(path, u"exists; give --force to replace it"_s);
      if (!info.absoluteDir().exists()) return fileError(path, u"its folder does not exist"_s);
      const QString key = QDir::cleanPath(info.absoluteFilePath());
      if (seen.count(key)) return usageError(u"%1 and %2 would both read into %3"_s.arg(seen[key], requests[i].port, path));
      seen[key] = requests[i].port;
      outputs[i] = path;
    }
  } else {
    FlashImage image;
    QString error;
    if (!readWholeImageFile(job.file, image, &error)) return fileError(job.file, error);
    for (PortRunRequest& request : requests) request.image = image;
  }

  const DisplayMode mode = job.json ? DisplayMode::Json
                           : ::isatty(STDOUT_FILENO) ? DisplayMode::Terminal
                                                     : DisplayMode::Plain;
  RunDisplay display(mode, requests, stdout, stderr);
  GangRun gang([] { return std::make_unique<QtSerialPort>(); });
  SignalWatch watch([&](int) {
    display.interrupting();
    gang.interruptAll();
  });

  bool anyFailed = false;
  QObject::connect(&gang, &GangRun::progressed, &display, &RunDisplay::progressed);
  QObject::connect(&gang, &GangRun::portFinished, &display, [&](int index, const PortRunReport& ended) {
    PortRunReport report = ended;
    if (report.command == RunCommand::Read && report.result == RunResult::Ok) {
      const QString path = outputs[std::size_t(index)];
      QString error;
      if (!job.force && QFileInfo::exists(path)) {
        report.result = RunResult::OutputFailed;
        report.message = u"%1 appeared while the device was read; not replaced"_s.arg(path);
      } else if (!writeImageFile(path, report.flash, &error, WriteMode::AtomicOnly)) {
        report.result = RunResult::OutputFailed;
        report.message = u"%1 could not be written: %2"_s.arg(path, error);
      } else {
        report.output = path;
      }
    }
    if (report.result != RunResult::Ok) anyFailed = true;
    display.portFinished(index, report);
  });
  QObject::connect(&gang, &GangRun::allFinished, &display, [&] {
    display.allFinished();
    QCoreApplication::quit();
  });
  gang.start(requests);
  if (!gang.done()) QCoreApplication::exec();

  if (watch.received() != 0) return 128 + watch.received();
  return anyFailed ? kExitFailed : kExitOk;
}

}  // namespace

int run(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(u"Programs, verifies and reads ZELBRIX keypad controllers; decodes and "
                                   u"compares their image files."_s);
  const QCommandLineOption help({u"h"_s, u"help"_s}, u"Shows this help."_s);
  const QCommandLineOption version({u"v"_s, u"version"_s}, u"Shows the version."_s);
  const QCommandLineOption port({u"p"_s, u"port"_s}, u"A port to run on (may be given several times)."_s,
                                u"PORT"_s);
  const QCommandLineOption portsFrom(u"ports-from"_s, u"Ports to run on, one per line ('#' starts a comment)."_s,
                                     u"FILE"_s);
  const QCommandLineOption force(u"force"_s, u"read: replace an existing OUTPUT."_s);
  const QCommandLineOption asJson(u"json"_s,
                                  u"Prints JSON: one object per port as its run ends (doctor: per check)."_s);
  const QCommandLineOption pdf(u"pdf"_s, u"info: writes the image's printable sheet into FILE (PDF)."_s, u"FILE"_s);
  parser.addOptions({help, version, port, portsFrom, force, asJson, pdf});
  parser.addPositionalArgument(u"command"_s, u"ports, info, diff, program, verify, read or doctor."_s);
  parser.addPositionalArgument(u"arguments"_s, u"The command's files."_s, u"[arguments...]"_s);

  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    say(stdout, parser.helpText() + u"\n"_s + kCommands + u"\n"_s + kExitStatuses);
    return kExitOk;
  }
  if (parser.isSet(version)) {
    say(stdout, u"zelbrix-cli %1\n"_s.arg(QCoreApplication::applicationVersion()));
    return kExitOk;
  }

  QStringList args = parser.positionalArguments();
  if (args.isEmpty()) return usageError(u"no command given"_s);
  const QString command = args.takeFirst();
  QStringList ports = parser.values(port);
  if (parser.isSet(portsFrom)) {
    QString error;
    const auto listed = readPortsFile(parser.value(portsFrom), &error);
    if (!listed) return fileError(parser.value(portsFrom), error);
    ports += *listed;
  }
  auto expect = [&](qsizetype count, const QString& what) -> std::optional<int> {
    if (args.size() != count) return usageError(u"%1 takes %2"_s.arg(command, what));
    return std::nullopt;
  };
  auto refuse = [&](const QCommandLineOption& option) -> std::optional<int> {
    if (parser.isSet(option)) return usageError(u"--%1 is not used by %2"_s.arg(option.names().constLast(), command));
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

  if (command == u"ports"_s) {
    if (auto bad = expect(0, u"no arguments"_s)) return *bad;
    if (auto refused = refuse(asJson)) return *refused;
    return portsCommand();
  }
  if (command == u"doctor"_s) {
    if (auto bad = expect(0, u"no arguments"_s)) return *bad;
    return doctorCommand(ports, parser.isSet(asJson));
  }
  if (command == u"info"_s) {
    if (auto bad = expect(1, u"one IMAGE"_s)) return *bad;
    if (parser.isSet(pdf)) {
      if (parser.isSet(asJson)) return usageError(u"--json is not used with --pdf"_s);
      QString failedPath;
      QString reason;
      if (!writeImageSheet(args[0], parser.value(pdf), &failedPath, &reason)) return fileError(failedPath, reason);
      return kExitOk;
    }
    return infoCommand(args[0], parser.isSet(asJson));
  }
  if (command == u"diff"_s) {
    if (auto bad = expect(2, u"two images, IMAGE_A and IMAGE_B"_s)) return *bad;
    return diffCommand(args[0], args[1], parser.isSet(asJson));
  }
  if (deviceCommandGiven) {
    if (auto bad = expect(1, command == u"read"_s ? u"one OUTPUT"_s : u"one IMAGE"_s)) return *bad;
    DeviceJob job;
    job.command = command == u"program"_s ? RunCommand::Program
                  : command == u"verify"_s ? RunCommand::Verify
                                           : RunCommand::Read;
    job.file = args[0];
    job.ports = ports;
    job.force = parser.isSet(force);
    job.json = parser.isSet(asJson);
    return deviceCommand(job);
  }
  return usageError(u"unknown command '%1'"_s.arg(command));
}

}  // namespace zelbrix::cli
