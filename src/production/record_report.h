// Production records read back and summed up, as `zelbrix-cli report` shows
// them; and how a run counts, which the station's counters share.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include "link/port_run.h"

namespace zelbrix {

// How a run counts. Only Ok and Failed runs are devices (and count into
// devices per hour): a run stopped by the operator (interrupted) or one that
// never reached a device (port-unavailable) says nothing of a device.
// NoDeviceAnswered is a failure too, but the one an empty fixture gives (no
// answer to the handshake), named apart so that it can be told from a
// device that failed.
enum class RunTally { Ok, Failed, NoDeviceAnswered, Stopped, NotStarted };

RunTally tallyOf(RunResult result, const QString& message);
// From a record's result word and message.
RunTally tallyOf(const QString& result, const QString& message);

// Runs counted as the station's counters and `report` count them.
struct RunCounts {
  int ok = 0;
  int failed = 0;  // devices that failed, those no device answered in included
  int noDeviceAnswered = 0;
  int stopped = 0;     // interrupted
  int notStarted = 0;  // port-unavailable
  // Counts `runs` such runs in; whether they were devices (ok or failed).
  bool add(RunTally tally, int runs = 1);
  int devices() const { return ok + failed; }
};

// What a run did. Devices are the programming runs; verifications and
// reads are counted apart. A record that names no command (or one this
// version does not know) was a programming run.
enum class RunKind { Programming, Verification, Read };
RunKind runKindOf(const QString& command);

// A run's figures as a record gives them.
struct RecordEntry {
  QDateTime time;  // when it ended, UTC
  double seconds = 0;
  QString command;
  QString result;
  QString message;
  QString host;
  int slot = 0;  // 0: none
  QString port;
  QString image;
  QString imageSha256;
  // The image was the editor's copy with edits not saved to `image`.
  bool imageUnsaved = false;
  // As the database knows it (see recordIdOf); empty when it is no UUID.
  QString recordId;
};

struct InvalidRecordLine {
  QString file;
  int line = 0;
  QString reason;
};

// Records of one day (local time) and one image, or one host.
struct RecordGroup {
  QDate day;
  QString imageSha256;
  QString image;  // the last path seen for it (a read's output only without another)
  QString host;   // a host's group (its image fields are empty)
  bool imageUnsaved = false;  // ... and whether that record said the edits were not saved
  RunCounts counts;  // devices: the programming runs
  std::map<QString, int> failedByResult;  // devices that failed, by result word
  // Verifications and reads of the group's image, counted as runs are.
  struct OtherRuns {
    RunCounts counts;
    std::map<QString, int> failedByResult;
    bool any() const { return counts.devices() + counts.stopped + counts.notStarted > 0; }
  };
  OtherRuns verifications;
  OtherRuns reads;
  // Time in which at least one device's run was going.
  double busySeconds = 0;
  // Devices that ended, ok or failed, per busy hour.
  double devicesPerHour = 0;
  // The slot whose ok runs took longest on average; none without an ok run.
  struct Slot {
    QString host;
    int slot = 0;
    QString port;
    int okRuns = 0;
    double meanSeconds = 0;
  };
  std::optional<Slot> slowest;
};

struct RecordSummary {
  int records = 0;
  std::vector<RecordGroup> groups;  // by day, then image
  // By day, then host; only when the records come from more than one host.
  std::vector<RecordGroup> hosts;
  std::vector<InvalidRecordLine> invalid;
};

// One line of a record file; nothing (and the reason) when it is no record.
std::optional<RecordEntry> parseRecordLine(const QByteArray& line, QString* reason);
RecordSummary summarizeRecords(const std::vector<RecordEntry>& entries);
// Every record of the files, in order, each record_id once (as the
// database stores it); false, with the file and the reason, when one cannot
// be read at all. Lines that are no records go to `invalid`.
bool readRecordFiles(const QStringList& paths, std::vector<RecordEntry>& entries,
                     std::vector<InvalidRecordLine>& invalid, QString* failedPath, QString* error);
// Reads every file; false, with the file and the reason, when one cannot be
// read at all. Lines that are no records are counted in `summary.invalid`.
bool summarizeRecordFiles(const QStringList& paths, RecordSummary& summary, QString* failedPath, QString* error);

QString recordSummaryText(const RecordSummary& summary);
QJsonObject recordSummaryJson(const RecordSummary& summary);

}  // namespace zelbrix
