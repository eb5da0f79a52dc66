// Production record files as `report` reads them, any bytes: every line
// that holds anything is a record or is listed as not one (with its number
// and why), never both, never skipped; a record_id counts once; the summary
// adds up to the records and its figures are numbers.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <set>

#include "fuzz_support.h"
#include "production/record_report.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::scratchFile(bytes, ".jsonl");
  RecordSummary summary;
  QString failedPath;
  QString error;
  const bool read = summarizeRecordFiles({path}, summary, &failedPath, &error);
  QFile::remove(path);
  FUZZ_CHECK(read);

  // Each line on its own: a record, or not one with a reason.
  QList<QByteArray> lines = bytes.split('\n');
  if (bytes.endsWith('\n')) lines.removeLast();
  int records = 0;
  std::set<int> notRecords;
  std::set<QString> ids;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    QString reason;
    if (const auto entry = parseRecordLine(line, &reason)) {
      if (entry->recordId.isEmpty() || ids.insert(entry->recordId).second) ++records;
      FUZZ_CHECK(entry->time.isValid() && std::isfinite(entry->seconds) && entry->seconds >= 0);
      FUZZ_CHECK(!entry->result.isEmpty() && !entry->port.isEmpty() && entry->slot >= 0);
    } else {
      FUZZ_CHECK(!reason.isEmpty());
      notRecords.insert(int(i) + 1);
    }
  }
  FUZZ_CHECK(summary.records == records);
  std::set<int> listed;
  for (const InvalidRecordLine& bad : summary.invalid) {
    FUZZ_CHECK(bad.file == path && !bad.reason.isEmpty());
    FUZZ_CHECK(listed.insert(bad.line).second);
  }
  FUZZ_CHECK(listed == notRecords);

  int counted = 0;
  for (const RecordGroup& g : summary.groups) {
    counted += g.counts.ok + g.counts.failed + g.counts.stopped + g.counts.notStarted;
    FUZZ_CHECK(g.counts.noDeviceAnswered <= g.counts.failed);
    FUZZ_CHECK(std::isfinite(g.busySeconds) && g.busySeconds >= 0);
    FUZZ_CHECK(std::isfinite(g.devicesPerHour) && g.devicesPerHour >= 0);
    if (g.slowest) FUZZ_CHECK(std::isfinite(g.slowest->meanSeconds) && g.slowest->okRuns > 0);
  }
  FUZZ_CHECK(counted == records);

  const QString text = recordSummaryText(summary);
  for (const InvalidRecordLine& bad : summary.invalid) FUZZ_CHECK(text.contains(u":%1: "_s.arg(bad.line)));
  const QJsonObject json = recordSummaryJson(summary);
  FUZZ_CHECK(json.value(u"records"_s).toInt() == records);
  FUZZ_CHECK(json.value(u"invalid_lines"_s).toInt() == int(summary.invalid.size()));
  FUZZ_CHECK(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object() == json);
  return 0;
}
