#include "record_db_report.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QVariant>

#include <map>
#include <optional>
#include <thread>
#include <tuple>

#include "link/run_report.h"
#include "record_db.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

bool RecordFilter::takes(const RecordEntry& entry) const {
  const QDate day = entry.time.toLocalTime().date();
  return (!since || day >= *since) && (!until || day <= *until) && (host.isEmpty() || entry.host == host);
}

std::vector<RecordEntry> filterRecords(std::vector<RecordEntry> entries, const RecordFilter& filter) {
  std::erase_if(entries, [&](const RecordEntry& e) { return !filter.takes(e); });
  return entries;
}

namespace {

// The records a filter takes, as conditions on `table` and their values.
struct Where {
  QString sql;
  QVariantList values;
};

QString utcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

Where whereOf(const RecordFilter& filter, const QString& table) {
  Where where;
  QStringList conditions;
  if (filter.since) {
    conditions << u"%1.time >= CAST(? AS timestamptz)"_s.arg(table);
    where.values << utcText(filter.since->startOfDay());
  }
  if (filter.until) {
    conditions << u"%1.time < CAST(? AS timestamptz)"_s.arg(table);
    where.values << utcText(filter.until->addDays(1).startOfDay());
  }
  if (!filter.host.isEmpty()) {
    conditions << u"%1.host = CAST(? AS text)"_s.arg(table);
    where.values << filter.host;
  }
  if (!conditions.isEmpty()) where.sql = u" AND "_s + conditions.join(u" AND "_s);
  return where;
}

// This machine's time zone, by a name the database knows: days are local
// days, as in the file report.
QString timeZoneName() {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  return id.isEmpty() ? u"UTC"_s : QString::fromLatin1(id);
}

// Per day, image, host, slot, port, command and result (and whether it is
// the no-response of an empty fixture, by its message): the runs and their
// seconds, from which the groups' counts and slowest slots are summed.
const QString kSlotStatement = uR"(
SELECT (r.time AT TIME ZONE CAST(? AS text))::date, r.image_sha256, r.host, coalesce(r.slot, 0), r.port, r.result,
       r.result = CAST(? AS text) AND r.message IS NOT DISTINCT FROM CAST(? AS text), count(*), sum(r.seconds),
       coalesce(r.command, '')
FROM production_records r WHERE true%1
GROUP BY 1, 2, 3, 4, 5, 6, 7, 10)"_s;

// Per day and image, or per day and host: the busy time, the union of the
// devices' spans (programming runs; those stopped or never started are no
// devices) merged by the database and summed stretch by stretch in order,
// as the file report sums them; and the image path of the latest run that
// programmed or compared it (a read's only without one), and whether its
// edits were unsaved.
const QString kBusyStatement = uR"(
WITH r AS (
  SELECT (r.time AT TIME ZONE CAST(? AS text))::date AS day, r.%2 AS k, r.time,
         date_part('epoch', r.time) AS e, r.seconds,
         r.result NOT IN (CAST(? AS text), CAST(? AS text))
           AND r.command IS DISTINCT FROM CAST(? AS text) AND r.command IS DISTINCT FROM CAST(? AS text) AS device,
         r.command IS NOT DISTINCT FROM CAST(? AS text) AS read
  FROM production_records r WHERE true%1
), g AS (
  SELECT day, k, coalesce(max(time) FILTER (WHERE NOT read), max(time)) AS latest, bool_and(read) AS only_reads,
         (SELECT sum(upper(x) - lower(x))
          FROM unnest(range_agg(production_records_span(e - seconds, e, '[]')) FILTER (WHERE device)) x) AS busy
  FROM r GROUP BY day, k
)
SELECT day, k, busy, %3, %4 FROM g)"_s;

const QString kLatestOfImage = uR"((SELECT %2 FROM production_records l
  WHERE l.time = g.latest AND l.image_sha256 = g.k%1
    AND (g.only_reads OR l.command IS DISTINCT FROM CAST(? AS text)) ORDER BY l.id DESC LIMIT 1))"_s;
const QString kLatestUnsaved = uR"(coalesce(l.extra -> 'image_unsaved' = 'true'::jsonb, false))"_s;

bool run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error) {
  query.setForwardOnly(true);
  if (!query.prepare(statement)) {
    if (error) *error = query.lastError().databaseText().simplified();
    return false;
  }
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) {
    if (error) *error = query.lastError().databaseText().simplified();
    return false;
  }
  return true;
}

using GroupKey = std::pair<QDate, QString>;
using SlotKey = std::tuple<QString, int, QString>;  // host, slot, port
struct SlotFigures {
  int okRuns = 0;
  double seconds = 0;
};

// A group's figures as the file report finds them, from the slot rows.
struct Sums {
  RecordGroup group;
  int devices = 0;
  std::map<SlotKey, SlotFigures> okBySlot;
};

void add(std::map<GroupKey, Sums>& groups, const GroupKey& key, const SlotKey& slot, const QString& command,
         const QString& result, const QString& message, int runs, double seconds) {
  Sums& sums = groups[key];
  const RunTally tally = tallyOf(result, message);
  if (const RunKind kind = runKindOf(command); kind != RunKind::Programming) {
    RecordGroup::OtherRuns& other = kind == RunKind::Read ? sums.group.reads : sums.group.verifications;
    if (other.counts.add(tally, runs) && tally != RunTally::Ok) other.failedByResult[result] += runs;
    return;
  }
  if (!sums.group.counts.add(tally, runs)) return;
  sums.devices += runs;
  if (tally == RunTally::Ok) {
    SlotFigures& figures = sums.okBySlot[slot];
    figures.okRuns += runs;
    figures.seconds += seconds;
  } else {
    sums.group.failedByResult[result] += runs;
  }
}

std::vector<RecordGroup> finished(std::map<GroupKey, Sums>& groups, bool byHost) {
  std::vector<RecordGroup> made;
  for (auto& [key, sums] : groups) {
    RecordGroup& g = sums.group;
    g.day = key.first;
    (byHost ? g.host : g.imageSha256) = key.second;
    if (g.busySeconds > 0) g.devicesPerHour = double(sums.devices) * 3600.0 / g.busySeconds;
    // The first of the slowest in the order of (host, slot, port), as in the file report.
    for (const auto& [slot, figures] : sums.okBySlot) {
      const double mean = figures.seconds / figures.okRuns;
      if (!g.slowest || mean > g.slowest->meanSeconds)
        g.slowest = RecordGroup::Slot{std::get<0>(slot), std::get<1>(slot), std::get<2>(slot), figures.okRuns, mean};
    }
    made.push_back(std::move(g));
  }
  return made;
}

// Opens a read-only transaction that sees `snapshot` (empty: its own),
// with memory for a month's sorts.
bool beginReading(QSqlDatabase& connection, const QString& snapshot, QString* error) {
  QSqlQuery setup(connection);
  const bool begun = connection.transaction() &&
                     setup.exec(u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s) &&
                     (snapshot.isEmpty() || setup.exec(u"SET TRANSACTION SNAPSHOT '%1'"_s.arg(snapshot))) &&
                     setup.exec(u"SET LOCAL work_mem = '256MB'"_s) && setup.exec(u"SET LOCAL jit = off"_s);
  if (!begun && error) {
    *error = setup.lastError().isValid() ? setup.lastError().databaseText().simplified()
                                         : connection.lastError().databaseText().simplified();
  }
  return begun;
}

// A statement's rows, fetched on a connection of its own in a thread of its
// own, in the transaction snapshot of the report.
struct Fetch {
  std::vector<QVariantList> rows;
  QString error;
  std::thread thread;

  Fetch(const DatabaseUrl& url, const QString& snapshot, QString statement, QVariantList values) {
    thread = std::thread([this, url, snapshot, statement = std::move(statement), values = std::move(values)] {
      RecordDatabase db(url);
      if (!db.open(nullptr)) {
        error = db.lastError();
        return;
      }
      QSqlDatabase connection = db.connection();
      QSqlQuery query(connection);
      if (!beginReading(connection, snapshot, &error) || !run(query, statement, values, &error)) return;
      const int columns = query.record().count();
      while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i) row << query.value(i);
        rows.push_back(std::move(row));
      }
      if (query.lastError().isValid()) error = query.lastError().databaseText().simplified();
      connection.commit();
    });
  }
  ~Fetch() {
    if (thread.joinable()) thread.join();
  }
};

// The busy times come from connections of their own, so that a server with
// more than one core sorts both groupings and counts the slots at once.
bool summarize(RecordDatabase& db, const RecordFilter& filter, RecordSummary& summary, QString* error) {
  QSqlDatabase connection = db.connection();
  QSqlQuery query(connection);
  if (!run(query, u"SELECT pg_export_snapshot()"_s, {}, error) || !query.next()) return false;
  const QString snapshot = query.value(0).toString();
  const QString zone = timeZoneName();
  const Where where = whereOf(filter, u"r"_s);
  const Where latest = whereOf(filter, u"l"_s);
  const QString verify = commandName(RunCommand::Verify);
  const QString read = commandName(RunCommand::Read);
  const QVariantList busyValues{zone, resultName(RunResult::Interrupted), resultName(RunResult::PortUnavailable),
                                verify, read, read};
  Fetch imageBusy(db.url(), snapshot,
                  kBusyStatement.arg(where.sql, u"image_sha256"_s, kLatestOfImage.arg(latest.sql, u"l.image"_s),
                                     kLatestOfImage.arg(latest.sql, kLatestUnsaved)),
                  busyValues + where.values + latest.values + QVariantList{read} + latest.values + QVariantList{read});
  // A report of one host has no per-host part.
  std::optional<Fetch> hostBusy;
  if (filter.host.isEmpty())
    hostBusy.emplace(db.url(), snapshot, kBusyStatement.arg(where.sql, u"host"_s, u"NULL"_s, u"NULL"_s),
                     busyValues + where.values);

  const QString emptyFixture = failureSummary(RunOutcome(RunOutcome::HandshakeUnanswered));
  if (!run(query, kSlotStatement.arg(where.sql),
           QVariantList{zone, resultName(RunResult::NoResponse), emptyFixture} + where.values, error))
    return false;
  std::map<GroupKey, Sums> byImage;
  std::map<GroupKey, Sums> byHost;
  while (query.next()) {
    const QDate day = query.value(0).toDate();
    const QString host = query.value(2).toString();
    const SlotKey slot{host, query.value(3).toInt(), query.value(4).toString()};
    const QString result = query.value(5).toString();
    const QString message = query.value(6).toBool() ? emptyFixture : QString();
    const int runs = query.value(7).toInt();
    const double seconds = query.value(8).toDouble();
    const QString command = query.value(9).toString();
    add(byImage, {day, query.value(1).toString()}, slot, command, result, message, runs, seconds);
    add(byHost, {day, host}, slot, command, result, message, runs, seconds);
  }
  if (query.lastError().isValid()) {
    if (error) *error = query.lastError().databaseText().simplified();
    return false;
  }
  // Per host only when the records come from more than one.
  const bool severalHosts = std::any_of(byHost.begin(), byHost.end(),
                                        [&](const auto& g) { return g.first.second != byHost.begin()->first.second; });
  if (!severalHosts) byHost.clear();

  auto take = [&](Fetch& fetch, std::map<GroupKey, Sums>& groups, bool images) {
    fetch.thread.join();
    if (!fetch.error.isEmpty()) {
      if (error) *error = fetch.error;
      return false;
    }
    for (const QVariantList& row : fetch.rows) {
      const auto found = groups.find({row[0].toDate(), row[1].toString()});
      if (found == groups.end()) continue;
      found->second.group.busySeconds = row[2].toDouble();
      if (images) {
        found->second.group.image = row[3].toString();
        found->second.group.imageUnsaved = row[4].toBool();
      }
    }
    return true;
  };
  if (!take(imageBusy, byImage, true) || (hostBusy && !take(*hostBusy, byHost, false))) return false;
  summary = RecordSummary{};
  summary.groups = finished(byImage, false);
  summary.hosts = finished(byHost, true);
  for (const RecordGroup& g : summary.groups)
    for (const RunCounts* counts : {&g.counts, &g.verifications.counts, &g.reads.counts})
      summary.records += counts->ok + counts->failed + counts->stopped + counts->notStarted;
  return true;
}

}  // namespace

bool summarizeDatabase(RecordDatabase& db, const RecordFilter& filter, RecordSummary& summary, QString* error) {
  if (!db.checkSchema(error)) return false;
  QSqlDatabase connection = db.connection();
  QString reason;
  // One snapshot for every figure, shared with the other connections.
  const bool done = beginReading(connection, {}, &reason) && summarize(db, filter, summary, &reason);
  if (connection.isOpen()) connection.rollback();
  if (!done && error) *error = u"%1: %2"_s.arg(db.url().text(), reason);
  return done;
}

}  // namespace zelbrix
