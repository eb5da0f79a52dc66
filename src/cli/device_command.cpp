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
#include "production/gang_run.h"
#include "production/production_record.h"
#include "production/record_queue.h"
#include "production/record_shipper.h"
#include "production/record_spool.h"
#include "run_display.h"
#include "signal_watch.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// The command line waits this long for the database before it exits.
constexpr int kShipAtExitMs = 5000;

// The production station's record of the day: its folder is named after the
// editor, whatever this program is called.
QString stationRecordPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath(u"zelbrix/"_s + QFileInfo(dailyRecordPath(QDate::currentDate())).fileName());
}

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
  // Records go to the file first; the shipper, in its own thread, takes them
  // from there to the database and never holds up a run.
  std::unique_ptr<RecordShipper> shipper;
  bool shipErrorSaid = false;
  if (database) {
    RecordShipper::Options options;
    options.connectSeconds = 2;  // libpq's least: the wait at the end stays short
    shipper = std::make_unique<RecordShipper>(*database, options);
    // What an earlier command left waiting in the station's folder goes first.
    if (job.log.isEmpty())
      for (const QString& left : unshippedRecordFiles(QFileInfo(log).absolutePath(), database->text()))
        shipper->watch(left);
    shipper->watch(log);
    QObject::connect(shipper.get(), &RecordShipper::statusChanged, shipper.get(),
                     [&](int waiting, const QString& lastError) {
                       if (shipErrorSaid || lastError.isEmpty()) return;
                       shipErrorSaid = true;
                       say(engine.err, u"zelbrix-cli: %1\n"_s.arg(RecordShipper::statusText({waiting, lastError, 0})));
                     });
  }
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

  // Records go in the order the runs ended; one that cannot be written
  // waits, with those after it, and is tried again before the next record,
  // every few seconds and at the end. What is still unwritten then is
  // printed on stderr, so that no record is lost.
  RecordQueue records(log);
  std::map<quint64, QString> failedRecords;  // by id: the port whose record failed once
  quint64 nextRecord = 0;
  QTimer retry;
  retry.setInterval(kRecordRetryMs);
  auto writeRecords = [&] {
    const auto written = records.writeWaiting();
    // The database gets them from the file, in the shipper's own thread.
    if (shipper && !written.empty()) shipper->wake();
    for (quint64 id : written) {
      const auto late = failedRecords.find(id);
      if (late == failedRecords.end()) continue;
      say(engine.err,
          QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 was written at a later attempt\n")
              .arg(QDir::toNativeSeparators(log), shown(late->second)));
      failedRecords.erase(late);
    }
    if (records.empty())
      retry.stop();
    else if (!retry.isActive())
      retry.start();
  };
  QObject::connect(&retry, &QTimer::timeout, writeRecords);
  auto sayUnwritten = [&] {
    if (records.empty()) return;
    const QString count =
        records.size() == 1
            ? QCoreApplication::translate("zelbrix-cli", "1 record could not be written")
            : QCoreApplication::translate("zelbrix-cli", "%1 records could not be written").arg(records.size());
    say(engine.err,
        QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: %2 (%3); here they are, one JSON line each:\n")
            .arg(QDir::toNativeSeparators(log), count, records.failure()));
    for (const RecordQueue::Waiting& record : records.waiting()) say(engine.err, QString::fromUtf8(record.line));
  };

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
    if (!log.isEmpty()) {
      RecordContext context;
      if (requests.size() > 1) context.slot = index + 1;
      if (job.command == RunCommand::Read) {
        if (!report.output.isEmpty()) context.image = QFileInfo(report.output).absoluteFilePath();
        if (report.bytesReceived == std::size_t(kImageSize)) context.imageSha256 = imageSha256(report.flash);
      } else {
        context.image = QFileInfo(job.file).absoluteFilePath();
        context.imageSha256 = imageSha;
      }
      const quint64 id = nextRecord++;
      records.add(id, recordJson(report, context));
      writeRecords();
      if (!records.empty() && records.waiting().back().id == id) {
        // The run's own result stands; only the exit status tells of the record.
        failedRecords[id] = report.port;
        say(engine.err,
            QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: %1: the record of %2 could not be written: %3\n")
                .arg(QDir::toNativeSeparators(log), shown(report.port), records.failure()));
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
            writeRecords();
            sayUnwritten();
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
  writeRecords();
  sayUnwritten();

  if (shipper) {
    const int left = shipper->finish(kShipAtExitMs);
    const RecordShipper::Status status = shipper->status();
    if (left > 0)
      say(engine.err, QCoreApplication::translate("zelbrix-cli",
                                                  "zelbrix-cli: database: %1 could not be shipped (%2); they stay in "
                                                  "%3 for the next ship\n")
                          .arg(left == 1 ? QCoreApplication::translate("zelbrix-cli", "1 record")
                                         : QCoreApplication::translate("zelbrix-cli", "%1 records").arg(left),
                               status.lastError.isEmpty()
                                   ? QCoreApplication::translate("zelbrix-cli", "no answer within 5 s")
                                   : status.lastError,
                               QDir::toNativeSeparators(log)));
    else if (shipErrorSaid)
      say(engine.err, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: database: every record shipped\n"));
  }

  if (watch.stopSignal() != 0) return 128 + watch.stopSignal();
  return anyFailed || !records.empty() ? kExitFailed : kExitOk;
}

}  // namespace zelbrix::cli
