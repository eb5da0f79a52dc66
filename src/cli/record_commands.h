// The commands that read production records, and those of the plant's
// database: making its schema and shipping record files to it.
#pragma once

#include <QString>
#include <QStringList>

#include "production/record_db_report.h"

namespace zelbrix::cli {

struct Invocation;

// `report FILE…` or, with `database` given, `report --db URL`.
int reportCommand(const QStringList& files, const QString& database, const RecordFilter& filter, bool asJson);
// `records init-db --db URL`.
int initDatabaseCommand(const QString& database);
// `records ship --db URL FILE…`.
int shipCommand(const QString& database, const QStringList& files);

// Their entries in the table of commands.
int runReport(const Invocation& invocation);
int runRecords(const Invocation& invocation);

}  // namespace zelbrix::cli
