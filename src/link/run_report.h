// Words for how a run ended, shared by the editor and the command line.
#pragma once

#include <QString>

#include "transfer_runs.h"

namespace zelbrix {

// How many of the first differences a report lists.
inline constexpr int kListedDifferences = 8;

// A failed verification in words: a short answer, how many bytes differ and
// the first of them with offset, expected and found byte and where they lie.
QString verificationDetail(const RunOutcome& outcome);

// One line for a run that ended without a usable answer ("no answer to the
// handshake", "write frame 5 was not acknowledged", ...); empty otherwise.
QString failureSummary(const RunOutcome& outcome);

}  // namespace zelbrix
