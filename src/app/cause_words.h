// The causes the floors below hand up (a port that cannot be opened, a run's
// end, a try's failure, a slot or record file refused), worded in the
// window's language. The floors' own English words of them are for files,
// records and the command line.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "../link/equipment_try.h"
#include "../link/port_choice.h"
#include "../link/port_names.h"
#include "../link/port_run.h"
#include "../link/transfer_runs.h"
#include "../production/production_station.h"

namespace zelbrix {

// The context of these texts in the translations.
class CauseWords {
  Q_DECLARE_TR_FUNCTIONS(zelbrix::CauseWords)
};

// The system's words, then on a line of its own what to do.
QString openFailureWords(const PortOpenFailure& failure);
QString entryProblemWords(const EntryProblem& problem);
QString storeFailureWords(const StoreFailure& failure);
QString portProblemWords(const PortProblem& problem);
// A device's answers that end a run: none, a wrong one, a short one; or the
// lines of a verification that failed.
QString outcomeWords(const RunOutcome& outcome);
// One line for a port's run, the lines of a failed verification.
QString runCauseWords(const RunCause& cause);
QString tryCauseWords(const TryCause& cause);
QString recordWriteWords(const RecordWriteFailure& failure);
// "FILE: why", for records not written yet.
QString unwrittenWords(const QString& path, const RecordWriteFailure& failure);
QString urlProblemWords(const UrlProblem& problem);
QString databaseFailureWords(const DatabaseFailure& failure);
QString stationRefusalWords(const StationRefusal& refusal);
// "9600 bit/s, 8 data bits, no parity, 1 stop bit"
QString lineSettingsShown(const LineSettings& settings);

}  // namespace zelbrix
