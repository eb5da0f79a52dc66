#include "device_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <csignal>
#include <map>

#include <unistd.h>

#include "cli_common.h"
#include "cli_ports.h"
#include "command_table.h"
#include "console.h"
#include "device_records.h"
#include "files/image_file.h"
#include "image/count_note.h"
#include "image/image_report.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"
#include "production/gang_run.h"
#include "run_display.h"
#include "signal_watch.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

QString stoppedBy(int signo) {
  return signo == SIGINT ? QCoreApplication::translate("zelbrix-cli", "stopped by Ctrl-C")
                         : QCoreApplication::translate("zelbrix-cli", "stopped by SIGTERM");
}

// Ports: every one resolved to its device, a run's request each.
std::optional<std::vector<PortRunRequest>> portRequests(const DeviceJob& job, int* status) {
  PortChoiceStore store;
  QString portError;
  const auto resolved = resolveGivenPorts(job.ports, store, &portError);
  if (!resolved) {
    *status = usageError(portError);
    return std::nullopt;
  }
  std::vector<PortRunRequest> requests;
  for (const ResolvedPort& port : *resolved) {
    PortRunRequest request;
    request.port = port.port;
    request.devicePath = port.devicePath;
    request.command = job.command;
    requests.push_back(request);
  }
  return requests;
}

// Outputs: where each port's flash goes, each checked before any port is touched.
std::optional<int> checkOutputs(const DeviceJob& job, const std::vector<PortRunRequest>& requests,
                                std::vector<QString>& outputs) {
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
  return std::nullopt;
}

// The image: programmed or compared on every port.
std::optional<int> loadImage(const DeviceJob& job, std::vector<PortRunRequest>& requests) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(job.file, image, &error)) return imageFileError(job.file, error);
  for (PortRunRequest& request : requests) request.image = image;
  return std::nullopt;
}

// A read's flash goes into its file, and the report takes its final form.
void finishReport(const DeviceJob& job, const QString& output, int stopSignal, PortRunReport& report) {
  if (report.command == RunCommand::Read && report.result == RunResult::Ok) {
    QString error;
    if (!job.force && QFileInfo::exists(output)) {
      report.result = RunResult::OutputFailed;
      report.message =
          QCoreApplication::translate("zelbrix-cli", "%1 appeared while the device was read; not replaced").arg(output);
    } else if (!writeImageFile(output, report.flash, &error, WriteMode::AtomicOnly)) {
      report.result = RunResult::OutputFailed;
      report.message = QCoreApplication::translate("zelbrix-cli", "%1 could not be written: %2").arg(output, error);
    } else {
      report.output = output;
    }
  }
  if (report.result == RunResult::Interrupted && report.message.isEmpty()) report.message = stoppedBy(stopSignal);
}

// Every port's run at once, each reported as it ends; the command ends only
// when every run has, whatever becomes of standard output, the terminal or
// a thread.
class DeviceRuns {
 public:
  DeviceRuns(const DeviceJob& job, const Engine& engine, std::vector<PortRunRequest> requests,
             std::vector<QString> outputs, DeviceRecords& records)
      : job_(job),
        requests_(std::move(requests)),
        outputs_(std::move(outputs)),
        records_(records),
        display_(job.json                     ? DisplayMode::Json
                 : isLiveTerminal(engine.out) ? DisplayMode::Terminal
                                              : DisplayMode::Plain,
                 requests_, engine.out, engine.err),
        gang_(
            engine.makePort ? engine.makePort : [] { return std::make_unique<QtSerialPort>(); }, engine.startThread),
        ended_(requests_.size(), false) {}

  // The exit status of the runs.
  int run();

 private:
  void portEnded(int index, PortRunReport report);
  // A second signal: what has not ended is reported as it stands, and the
  // process ends without waiting for the threads.
  [[noreturn]] void stopNow(int first);

  const DeviceJob& job_;
  std::vector<PortRunRequest> requests_;
  std::vector<QString> outputs_;
  DeviceRecords& records_;
  RunDisplay display_;
  GangRun gang_;
  std::vector<bool> ended_;
  int stopSignal_ = 0;
  bool anyFailed_ = false;
};

void DeviceRuns::portEnded(int index, PortRunReport report) {
  const auto i = std::size_t(index);
  if (ended_[i]) return;
  ended_[i] = true;
  finishReport(job_, outputs_[i], stopSignal_, report);
  if (report.result != RunResult::Ok) anyFailed_ = true;
  display_.portFinished(index, report);
  records_.add(index, report);
}

void DeviceRuns::stopNow(int first) {
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    if (ended_[i]) continue;
    PortRunReport report = PortRun::reportFor(requests_[i]);
    report.message =
        QCoreApplication::translate("zelbrix-cli", "ended at once by a second signal; the device may be half written");
    portEnded(int(i), report);
  }
  display_.allFinished();
  records_.sayUnwritten();
  ::_exit(128 + first);
}

int DeviceRuns::run() {
  SignalWatch watch({
      .stop =
          [this](int signo) {
            stopSignal_ = signo;
            display_.interrupting();
            gang_.interruptAll();
          },
      .stopNow = [this](int first) { stopNow(first); },
      .hangUp = [] { giveUpTerminals(); },
      .resized = [this] { display_.resized(); },
  });
  QObject::connect(&gang_, &GangRun::progressed, &display_, &RunDisplay::progressed);
  QObject::connect(&gang_, &GangRun::portFinished, &display_,
                   [this](int index, const PortRunReport& report) { portEnded(index, report); });
  QObject::connect(&gang_, &GangRun::allFinished, &display_, [this] {
    display_.allFinished();
    QCoreApplication::quit();
  });
  gang_.start(requests_);
  display_.begin();
  if (!gang_.done()) QCoreApplication::exec();
  records_.finish();
  if (watch.stopSignal() != 0) return 128 + watch.stopSignal();
  return anyFailed_ || !records_.allWritten() ? kExitFailed : kExitOk;
}

}  // namespace

int deviceCommand(const DeviceJob& job, const Engine& engine) {
  if (job.ports.isEmpty())
    return usageError(
        QCoreApplication::translate("zelbrix-cli", "%1 needs at least one --port").arg(commandName(job.command)));
  // Every check comes before any port is touched.
  int status = kExitOk;
  auto requests = portRequests(job, &status);
  if (!requests) return status;
  std::vector<QString> outputs(requests->size());
  if (auto bad = job.command == RunCommand::Read ? checkOutputs(job, *requests, outputs) : loadImage(job, *requests))
    return *bad;
  DeviceRecords records(job, engine, job.command == RunCommand::Read ? QString() : imageSha256(requests->front().image),
                        requests->size());
  if (auto bad = records.prepare()) return *bad;
  // Leftover bytes past a count can be intended: said, and the runs go on.
  if (job.command == RunCommand::Program)
    for (const QString& warning : countWarnings(requests->front().image))
      say(engine.err, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: warning: %1\n").arg(warning));
  DeviceRuns runs(job, engine, std::move(*requests), std::move(outputs), records);
  return runs.run();
}

int runDevice(const Invocation& in) {
  DeviceJob job;
  job.command = in.command.name == u"program"_s  ? RunCommand::Program
                : in.command.name == u"verify"_s ? RunCommand::Verify
                                                 : RunCommand::Read;
  int status = kExitOk;
  auto ports = in.givenPorts(&status);
  if (!ports) return status;
  if (auto bad =
          in.expect(1, job.command == RunCommand::Read ? QCoreApplication::translate("zelbrix-cli", "one OUTPUT")
                                                       : QCoreApplication::translate("zelbrix-cli", "one IMAGE")))
    return *bad;
  job.file = in.arguments[0];
  job.ports = std::move(*ports);
  job.force = in.isSet(&Options::force);
  job.json = in.isSet(&Options::json);
  job.log = in.value(&Options::log);
  if (in.isSet(&Options::log) && job.log.isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "--log needs a file name"));
  job.recordDb = in.value(&Options::recordDb);
  if (in.isSet(&Options::recordDb) && job.recordDb.isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "--record-db needs a database URL"));
  return deviceCommand(job, in.engine);
}

}  // namespace zelbrix::cli
