#include "record_commands.h"

#include "cli_common.h"
#include "console.h"
#include "production/record_report.h"

namespace zelbrix::cli {

int reportCommand(const QStringList& files, bool asJson) {
  RecordSummary summary;
  QString failedPath;
  QString error;
  if (!summarizeRecordFiles(files, summary, &failedPath, &error)) return fileError(failedPath, error);
  say(stdout, asJson ? json(recordSummaryJson(summary), QJsonDocument::Indented) : recordSummaryText(summary));
  return kExitOk;
}

}  // namespace zelbrix::cli
