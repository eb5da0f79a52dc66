#include "device_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <csignal>
#include <map>

#include <unistd.h>

#include "cli_common.h"
#include "cli_ports.h"
#include "console.h"
#include "files/image_file.h"
#include "image/count_note.h"
#include "image/image_report.h"
#include "link/port_choice.h"
#include "link/port_names.h"
#include "link/qt_serial_port.h"
#include "production/command_line_records.h"
#include "production/gang_run.h"
#include "production/production_record.h"
#include "run_display.h"
#include "signal_watch.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// The production station's record of the day.
QString stationRecordPath() { return dailyRecordPath(QDate::currentDate(), CommandLineRecords::stationFolder()); }

QString stoppedBy(int signo) {
  return signo == SIGINT ? QCoreApplication::translate("zelbrix-cli", "stopped by Ctrl-C")
                         : QCoreApplication::translate("zelbrix-cli", "stopped by SIGTERM");
}

}  // namespace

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
  std::optional<DatabaseUrl> database;
  QString log = job.log;
  if (!job.recordDb.isEmpty()) {
    QString error;
    database = parseDatabaseUrl(job.recordDb, &error);
    if (!database) return usageError(error);
    if (log.isEmpty()) {
      log = stationRecordPath();
      QDir().mkpath(QFileInfo(log).absolutePath());
    }
  }
  if (!log.isEmpty()) {
    QString error;
    if (!recordFileUsable(log, &error))
      return fileError(log, QCoreApplication::translate("zelbrix-cli", "the record cannot be written: ") + error);
  }
  // Records go to the file first, and from there to the database (in a
  // thread of their own, never holding up a run).
  std::unique_ptr<CommandLineRecords> records;
  if (!log.isEmpty())
    records = std::make_unique<CommandLineRecords>(job.log, database,
                                                   [&](const QString& text) { say(engine.err, text); });
  // Leftover bytes past a count can be intended: said, and the runs go on.
  if (job.command == RunCommand::Program)
    for (const QString& warning : countWarnings(requests.front().image))
      say(engine.err, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: warning: %1\n").arg(warning));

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
    if (records) {
      RecordContext context;
      if (requests.size() > 1) context.slot = index + 1;
      if (job.command == RunCommand::Read) {
        if (!report.output.isEmpty()) context.image = QFileInfo(report.output).absoluteFilePath();
        if (report.bytesReceived == std::size_t(kImageSize)) context.imageSha256 = imageSha256(report.flash);
      } else {
        context.image = QFileInfo(job.file).absoluteFilePath();
        context.imageSha256 = imageSha;
      }
      records->add(recordJson(report, context), shown(report.port));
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
            if (records) records->sayUnwritten();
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
  const bool recordsWritten = !records || records->finish();

  if (watch.stopSignal() != 0) return 128 + watch.stopSignal();
  return anyFailed || !recordsWritten ? kExitFailed : kExitOk;
}

}  // namespace zelbrix::cli
