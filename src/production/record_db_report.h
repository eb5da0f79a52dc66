// The production report over the plant's database: the same summary as
// `report` gives over record files, computed by the database.
#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "record_report.h"

namespace zelbrix {

class RecordDatabase;

// Which records a report takes: days in local time, both ends included.
struct RecordFilter {
  std::optional<QDate> since;
  std::optional<QDate> until;
  QString host;  // empty: every host

  bool takes(const RecordEntry& entry) const;
};

// `entries` without those the filter leaves out.
std::vector<RecordEntry> filterRecords(std::vector<RecordEntry> entries, const RecordFilter& filter);

// The summary of the database's records (days in this machine's time zone);
// false with the reason.
bool summarizeDatabase(RecordDatabase& db, const RecordFilter& filter, RecordSummary& summary, QString* error);

}  // namespace zelbrix
