#include "record_report.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "files/image_file.h"
#include "link/run_report.h"
#include "record_id.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

RunTally tallyOf(RunResult result, const QString& message) {
  switch (result) {
    case RunResult::Ok: return RunTally::Ok;
    case RunResult::Interrupted: return RunTally::Stopped;
    case RunResult::PortUnavailable: return RunTally::NotStarted;
    case RunResult::NoResponse:
      // An empty fixture: nothing answered the first question.
      return message == failureSummary(RunOutcome(RunOutcome::HandshakeUnanswered)) ? RunTally::NoDeviceAnswered
                                                                                     : RunTally::Failed;
    case RunResult::VerifyFailed:
    case RunResult::OutputFailed: return RunTally::Failed;
  }
  return RunTally::Failed;
}

RunTally tallyOf(const QString& result, const QString& message) {
  for (RunResult r : {RunResult::Ok, RunResult::PortUnavailable, RunResult::NoResponse, RunResult::VerifyFailed,
                      RunResult::Interrupted, RunResult::OutputFailed})
    if (resultName(r) == result) return tallyOf(r, message);
  // A result this version does not know of is no success.
  return RunTally::Failed;
}

RunKind runKindOf(const QString& command) {
  if (command == commandName(RunCommand::Verify)) return RunKind::Verification;
  if (command == commandName(RunCommand::Read)) return RunKind::Read;
  return RunKind::Programming;
}

bool RunCounts::add(RunTally tally, int runs) {
  switch (tally) {
    case RunTally::Ok: ok += runs; return true;
    case RunTally::NoDeviceAnswered: noDeviceAnswered += runs; [[fallthrough]];
    case RunTally::Failed: failed += runs; return true;
    case RunTally::Stopped: stopped += runs; return false;
    case RunTally::NotStarted: notStarted += runs; return false;
  }
  return false;
}

std::optional<RecordEntry> parseRecordLine(const QByteArray& line, QString* reason) {
  auto refuse = [reason](const QString& why) -> std::optional<RecordEntry> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
  if (parseError.error != QJsonParseError::NoError) return refuse(u"not JSON: "_s + parseError.errorString());
  if (!document.isObject()) return refuse(u"not a JSON object"_s);
  const QJsonObject o = document.object();
  RecordEntry entry;
  const QJsonValue time = o.value(u"time"_s);
  entry.time = QDateTime::fromString(time.toString(), Qt::ISODateWithMs);
  if (!time.isString() || !entry.time.isValid()) return refuse(u"no valid \"time\""_s);
  const QJsonValue seconds = o.value(u"seconds"_s);
  if (!seconds.isDouble() || !std::isfinite(seconds.toDouble()) || seconds.toDouble() < 0)
    return refuse(u"no valid \"seconds\""_s);
  entry.seconds = seconds.toDouble();
  entry.command = o.value(u"command"_s).toString();
  entry.result = o.value(u"result"_s).toString();
  if (entry.result.isEmpty()) return refuse(u"no \"result\""_s);
  entry.port = o.value(u"port"_s).toString();
  if (entry.port.isEmpty()) return refuse(u"no \"port\""_s);
  const QJsonValue slot = o.value(u"slot"_s);
  if (!slot.isUndefined() && (!slot.isDouble() || slot.toDouble() < 1 || slot.toDouble() != std::floor(slot.toDouble())))
    return refuse(u"\"slot\" is not a slot number"_s);
  entry.slot = slot.toInt();
  entry.host = o.value(u"host"_s).toString();
  entry.message = o.value(u"message"_s).toString();
  entry.image = o.value(u"image"_s).toString();
  entry.imageSha256 = o.value(u"image_sha256"_s).toString();
  entry.imageUnsaved = o.value(u"image_unsaved"_s).toBool();
  entry.recordId = recordIdOf(o, line, nullptr);
  return entry;
}

namespace {

// The time in which at least one of the runs was going.
double busySeconds(const std::vector<const RecordEntry*>& entries) {
  std::vector<std::pair<double, double>> spans;
  for (const RecordEntry* e : entries) {
    const double end = double(e->time.toMSecsSinceEpoch()) / 1000.0;
    spans.emplace_back(end - e->seconds, end);
  }
  std::sort(spans.begin(), spans.end());
  double busy = 0;
  double from = 0;
  double to = -1e300;
  for (const auto& [start, end] : spans) {
    if (start > to) {
      if (to > from) busy += to - from;
      from = start;
      to = end;
    } else {
      to = std::max(to, end);
    }
  }
  if (to > from) busy += to - from;
  return busy;
}

}  // namespace

namespace {

// The groups per day and image, or per day and host.
std::vector<RecordGroup> groupsOf(const std::vector<RecordEntry>& entries, bool byHost) {
  std::vector<RecordGroup> groups;
  std::map<std::pair<QDate, QString>, std::vector<const RecordEntry*>> byGroup;
  for (const RecordEntry& e : entries)
    byGroup[{e.time.toLocalTime().date(), byHost ? e.host : e.imageSha256}].push_back(&e);
  for (const auto& [key, group] : byGroup) {
    RecordGroup g;
    g.day = key.first;
    (byHost ? g.host : g.imageSha256) = key.second;
    std::map<std::tuple<QString, int, QString>, std::pair<int, double>> okBySlot;
    std::vector<const RecordEntry*> devices;
    QDateTime latest;
    bool latestWasRead = true;
    for (const RecordEntry* e : group) {
      const RunKind kind = runKindOf(e->command);
      // The image is named by the file programmed or compared; a read's
      // output only where nothing else names it.
      const bool read = kind == RunKind::Read;
      if (!byHost && (!latest.isValid() || (latestWasRead && !read) || (read == latestWasRead && e->time >= latest))) {
        latest = e->time;
        latestWasRead = read;
        g.image = e->image;
        g.imageUnsaved = e->imageUnsaved;
      }
      const RunTally tally = tallyOf(e->result, e->message);
      if (kind != RunKind::Programming) {
        RecordGroup::OtherRuns& other = kind == RunKind::Read ? g.reads : g.verifications;
        if (other.counts.add(tally) && tally != RunTally::Ok) ++other.failedByResult[e->result];
        continue;
      }
      if (!g.counts.add(tally)) continue;
      devices.push_back(e);
      if (tally == RunTally::Ok) {
        auto& [runs, seconds] = okBySlot[{e->host, e->slot, e->port}];
        ++runs;
        seconds += e->seconds;
      } else {
        ++g.failedByResult[e->result];
      }
    }
    // Runs that stopped or never started are no devices: neither their count
    // nor their time goes into devices per hour.
    g.busySeconds = busySeconds(devices);
    if (g.busySeconds > 0) g.devicesPerHour = double(devices.size()) * 3600.0 / g.busySeconds;
    for (const auto& [slot, figures] : okBySlot) {
      const double mean = figures.second / figures.first;
      if (!g.slowest || mean > g.slowest->meanSeconds)
        g.slowest = RecordGroup::Slot{std::get<0>(slot), std::get<1>(slot), std::get<2>(slot), figures.first, mean};
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

}  // namespace

RecordSummary summarizeRecords(const std::vector<RecordEntry>& entries) {
  RecordSummary summary;
  summary.records = int(entries.size());
  summary.groups = groupsOf(entries, false);
  const bool severalHosts = std::any_of(entries.begin(), entries.end(),
                                        [&](const RecordEntry& e) { return e.host != entries.front().host; });
  if (severalHosts) summary.hosts = groupsOf(entries, true);
  return summary;
}

bool readRecordFiles(const QStringList& paths, std::vector<RecordEntry>& entries,
                     std::vector<InvalidRecordLine>& invalid, QString* failedPath, QString* error) {
  // A record written again after a write that seemed to fail counts once.
  std::set<QString> seen;
  for (const QString& path : paths) {
    QFile file;
    qint64 size = 0;
    if (!openRegularFile(path, file, &size, error)) {
      if (failedPath) *failedPath = path;
      return false;
    }
    int number = 0;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine().trimmed();
      ++number;
      if (line.isEmpty()) continue;
      QString reason;
      if (auto entry = parseRecordLine(line, &reason)) {
        if (entry->recordId.isEmpty() || seen.insert(entry->recordId).second) entries.push_back(std::move(*entry));
      } else
        invalid.push_back({path, number, reason});
    }
    if (file.error() != QFileDevice::NoError) {
      if (failedPath) *failedPath = path;
      if (error) *error = file.errorString();
      return false;
    }
  }
  return true;
}

bool summarizeRecordFiles(const QStringList& paths, RecordSummary& summary, QString* failedPath, QString* error) {
  std::vector<RecordEntry> entries;
  std::vector<InvalidRecordLine> invalid;
  if (!readRecordFiles(paths, entries, invalid, failedPath, error)) return false;
  summary = summarizeRecords(entries);
  summary.invalid = std::move(invalid);
  return true;
}

namespace {

QString slotText(const RecordGroup::Slot& slot) {
  QString text = slot.slot > 0 ? u"slot %1 %2"_s.arg(slot.slot).arg(slot.port) : slot.port;
  if (!slot.host.isEmpty()) text += u" on "_s + slot.host;
  return text;
}

QString durationText(double seconds) {
  if (seconds < 60) return u"%1 s"_s.arg(seconds, 0, 'f', 1);
  if (seconds < 3600) return u"%1 min"_s.arg(seconds / 60, 0, 'f', 1);
  return u"%1 h"_s.arg(seconds / 3600, 0, 'f', 2);
}

QString imageText(const RecordGroup& g) {
  const QString sha = g.imageSha256.isEmpty() ? u"(no image)"_s : g.imageSha256.left(12);
  QStringList where;
  if (!g.image.isEmpty()) where << QDir::toNativeSeparators(g.image);
  if (g.imageUnsaved) where << u"unsaved edits"_s;
  return where.isEmpty() ? sha : u"%1 (%2)"_s.arg(sha, where.join(u", "_s));
}

// "failed 3 (no device answered 1, no-response 1, verify-failed 1)"
QString failedText(const RunCounts& counts, const std::map<QString, int>& failedByResult) {
  QStringList byResult;
  if (counts.noDeviceAnswered > 0) byResult << u"no device answered %1"_s.arg(counts.noDeviceAnswered);
  for (const auto& [result, count] : failedByResult) {
    const int shown = result == resultName(RunResult::NoResponse) ? count - counts.noDeviceAnswered : count;
    if (shown > 0) byResult << u"%1 %2"_s.arg(result).arg(shown);
  }
  return u"failed %1"_s.arg(counts.failed) + (byResult.isEmpty() ? QString() : u" ("_s + byResult.join(u", "_s) + u")"_s);
}

// "ok 412, failed 8 (...); stopped 3, not started 1"
QString countsText(const RunCounts& counts, const std::map<QString, int>& failedByResult) {
  return u"ok %1, %2; stopped %3, not started %4"_s.arg(counts.ok)
      .arg(failedText(counts, failedByResult))
      .arg(counts.stopped)
      .arg(counts.notStarted);
}

// A group's figures, under its heading: its devices (unless it has only
// verifications or reads), then its verifications and reads.
QStringList groupLines(const RecordGroup& g) {
  QStringList lines;
  const bool programmed = g.counts.devices() + g.counts.stopped + g.counts.notStarted > 0;
  if (programmed || (!g.verifications.any() && !g.reads.any())) {
    lines << u"  "_s + countsText(g.counts, g.failedByResult);
    lines << u"  %1 devices per hour while busy (busy %2)"_s.arg(g.devicesPerHour, 0, 'f', 1)
                 .arg(durationText(g.busySeconds));
    if (g.slowest)
      lines << u"  slowest slot: %1, %2 s per ok device (%3 ok)"_s.arg(slotText(*g.slowest))
                   .arg(g.slowest->meanSeconds, 0, 'f', 2)
                   .arg(g.slowest->okRuns);
  }
  if (g.verifications.any())
    lines << u"  verifications: "_s + countsText(g.verifications.counts, g.verifications.failedByResult);
  if (g.reads.any()) lines << u"  reads: "_s + countsText(g.reads.counts, g.reads.failedByResult);
  return lines;
}

QJsonObject countsJson(const RunCounts& counts, const std::map<QString, int>& failedByResult) {
  QJsonObject failed;
  for (const auto& [result, count] : failedByResult) failed.insert(result, count);
  return {{u"ok"_s, counts.ok},
          {u"failed"_s, counts.failed},
          {u"failed_by_result"_s, failed},
          {u"no_device_answered"_s, counts.noDeviceAnswered},
          {u"stopped"_s, counts.stopped},
          {u"not_started"_s, counts.notStarted}};
}

QJsonObject groupJson(const RecordGroup& g) {
  QJsonObject group = countsJson(g.counts, g.failedByResult);
  group.insert(u"day"_s, g.day.toString(Qt::ISODate));
  group.insert(u"busy_seconds"_s, std::round(g.busySeconds * 1000) / 1000);
  group.insert(u"devices_per_hour"_s, std::round(g.devicesPerHour * 10) / 10);
  group.insert(u"verifications"_s, countsJson(g.verifications.counts, g.verifications.failedByResult));
  group.insert(u"reads"_s, countsJson(g.reads.counts, g.reads.failedByResult));
  if (g.slowest) {
    QJsonObject slot{{u"port"_s, g.slowest->port},
                     {u"host"_s, g.slowest->host},
                     {u"ok"_s, g.slowest->okRuns},
                     {u"mean_seconds"_s, std::round(g.slowest->meanSeconds * 1000) / 1000}};
    if (g.slowest->slot > 0) slot.insert(u"slot"_s, g.slowest->slot);
    group.insert(u"slowest_slot"_s, slot);
  } else {
    group.insert(u"slowest_slot"_s, QJsonValue());
  }
  return group;
}

}  // namespace

QString recordSummaryText(const RecordSummary& summary) {
  QStringList lines;
  for (const RecordGroup& g : summary.groups)
    lines << u"%1  image %2"_s.arg(g.day.toString(Qt::ISODate), imageText(g)) << groupLines(g);
  if (summary.groups.empty()) lines << u"No records."_s;
  if (!summary.hosts.empty()) {
    lines << u"Per host:"_s;
    for (const RecordGroup& g : summary.hosts)
      lines << u"%1  host %2"_s.arg(g.day.toString(Qt::ISODate), g.host.isEmpty() ? u"(none)"_s : g.host)
            << groupLines(g);
  }
  if (!summary.invalid.empty()) {
    lines << (summary.invalid.size() == 1 ? u"1 line is not a valid record:"_s
                                          : u"%1 lines are not valid records:"_s.arg(summary.invalid.size()));
    for (const InvalidRecordLine& bad : summary.invalid)
      lines << u"  %1:%2: %3"_s.arg(QDir::toNativeSeparators(bad.file)).arg(bad.line).arg(bad.reason);
  }
  return lines.join(u'\n') + u'\n';
}

QJsonObject recordSummaryJson(const RecordSummary& summary) {
  QJsonArray groups;
  for (const RecordGroup& g : summary.groups) {
    QJsonObject group = groupJson(g);
    group.insert(u"image"_s, g.image);
    group.insert(u"image_sha256"_s, g.imageSha256);
    group.insert(u"image_unsaved"_s, g.imageUnsaved);
    groups.append(group);
  }
  QJsonArray hosts;
  for (const RecordGroup& g : summary.hosts) {
    QJsonObject group = groupJson(g);
    group.insert(u"host"_s, g.host);
    hosts.append(group);
  }
  QJsonArray invalid;
  for (const InvalidRecordLine& bad : summary.invalid)
    invalid.append(QJsonObject{{u"file"_s, bad.file}, {u"line"_s, bad.line}, {u"reason"_s, bad.reason}});
  return QJsonObject{{u"records"_s, summary.records},
                     {u"groups"_s, groups},
                     {u"hosts"_s, hosts},
                     {u"invalid_lines"_s, int(summary.invalid.size())},
                     {u"invalid"_s, invalid}};
}

}  // namespace zelbrix
