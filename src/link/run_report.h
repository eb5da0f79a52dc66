// How a run ended in English words, for files, records and the command line
// (the window words the causes itself).
#pragma once

#include <QJsonObject>
#include <QString>

#include "port_run.h"
#include "transfer_runs.h"

namespace zelbrix {

// How many of the first differences a report lists.
inline constexpr int kListedDifferences = 8;

// A failed verification in words: a short answer, how many bytes differ and
// the first of them with offset, expected and found byte and where they lie.
QString verificationDetail(const RunOutcome& outcome);
// The same on one line, for a line of its own on stderr: "1 byte differs:
// offset 288 (K3 command byte 17): expected 0x12, found 0x00", the first
// differences separated by "; " and then how many more there are.
QString verificationLine(std::size_t bytesReceived, const std::vector<ByteDifference>& differences);

// One line for a run that ended without a usable answer ("no answer to the
// handshake", "write frame 5 was not acknowledged", ...); empty otherwise.
QString failureSummary(const RunOutcome& outcome);

// A run's cause in English, as a report's message gives it: one line for
// the port (its failure's lines joined with ". "), the device's answers,
// where it vanished; the lines of a failed verification.
QString runCauseText(const RunCause& cause);

// One port's report as a JSON object: port, device, command, result,
// seconds, bytes_received, differences, first_differences and message (and
// output for a read, frame_gap_ms for programming).
QJsonObject reportJson(const PortRunReport& report);

// Nominal seconds still to go for a run in `phase` with `done` steps of 128.
double secondsLeft(RunCommand command, RunPhase phase, int done);

}  // namespace zelbrix
