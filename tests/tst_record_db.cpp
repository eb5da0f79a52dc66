// The plant's database of production records against a real PostgreSQL
// server (tests/pg_server.h): the URL, the schema, shipping record files once
// however often they are shipped, a station's runs while the server goes
// away and comes back, two shippers at once, and the report from files and
// from the database.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <csignal>

#include "fake_serial_port.h"
#include "link/port_choice.h"
#include "pg_server.h"
#include "production/production_record.h"
#include "production/production_station.h"
#include "production/record_db.h"
#include "production/record_pipeline.h"
#include "production/record_shipper.h"
#include "production/record_spool.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// A record as a station writes it, ended at `ended`, from `host`.
QJsonObject record(const QDateTime& ended, double seconds, RunResult result, int slot, const QString& host,
                   const QString& imageSha, const QString& image = u"/srv/lobby.232"_s) {
  PortRunReport report;
  report.port = u"COM%1"_s.arg(slot);
  report.devicePath = u"/dev/ttyUSB%1"_s.arg(slot);
  report.result = result;
  report.seconds = seconds;
  report.endedAt = ended;
  if (result != RunResult::Ok) report.message = u"the device did not answer the handshake"_s;
  QJsonObject json = recordJson(report, {slot, image, imageSha});
  json.insert(u"host"_s, host);
  return json;
}

QByteArray line(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; }

// `count` records a minute apart from `first`, appended to `path`.
QStringList appendRecords(const QString& path, int count, const QDateTime& first, const QString& host = u"bench-1"_s) {
  QStringList ids;
  for (int i = 0; i < count; ++i) {
    const QJsonObject r = record(first.addSecs(60 * i), 30 + i % 7, i % 9 ? RunResult::Ok : RunResult::NoResponse,
                                 1 + i % 16, host, u"a8db0a54bb51"_s);
    QString error;
    if (!appendRecord(path, r, &error)) qFatal("%s", qPrintable(error));
    ids << r.value(u"record_id"_s).toString();
  }
  return ids;
}

struct CliResult {
  int exitCode = -1;
  QString out;
  QString err;
};

CliResult runCli(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess cli;
  cli.setProcessEnvironment(environment);
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH), arguments);
  CliResult r;
  if (!cli.waitForFinished(60000)) {
    cli.kill();
    cli.waitForFinished();
    r.err = u"zelbrix-cli did not end within 60 s"_s;
    return r;
  }
  r.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  r.out = QString::fromUtf8(cli.readAllStandardOutput());
  r.err = QString::fromUtf8(cli.readAllStandardError());
  return r;
}

// The database's URL as the program shows it.
QString shownUrl(const QString& url) { return parseDatabaseUrl(url, nullptr)->text(); }

QString shown(const CliResult& r) { return u"exit %1\nstdout:\n%2\nstderr:\n%3"_s.arg(r.exitCode).arg(r.out, r.err); }

// Ports that cannot be opened: every run ends at once, with its record.
PortRun::PortFactory refusingPorts() {
  return [] {
    auto port = std::make_unique<FakeSerialPort>();
    port->failOpens(u"No such file or directory"_s);
    return port;
  };
}

// Records written and shipped as the station does, retried 50 ms apart:
// these tests are about what is retried, not how soon.
RecordPipeline::Options quickRetries() {
  RecordPipeline::Options options;
  options.writer.retryMs = 50;
  options.shipping.connectSeconds = 2;
  options.shipping.statementMs = 1000;
  options.shipping.firstRetryMs = 50;
  options.shipping.longestRetryMs = 200;
  options.shipping.pollMs = 200;
  return options;
}

// What a fault's row leaves to be checked.
struct Faulted {
  QString name;       // the database's, and the start of the row's files' names
  QStringList files;  // the record files
  int records = 0;    // records the runs made: each in the files once
  // The record_ids of those the database refused: set aside, not stored.
  QStringList refused;
};

enum class Fault {
  FullDisk, Midnight, WriteCutShort, FileReplaced,
  RowRefused, TableLocked, ConnectionStopped, StationServerStops,
};

QString recordIdIn(const QByteArray& line) {
  return QJsonDocument::fromJson(line).object().value(u"record_id"_s).toString();
}

}  // namespace

class RecordDbTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void urlIsReadAsPostgresClientsReadIt_data();
  void urlIsReadAsPostgresClientsReadIt();
  void urlThatCannotBeUsedIsRefused_data();
  void urlThatCannotBeUsedIsRefused();
  void initDbMakesTheSchemaOnceAndRefusesAnother();
  void passwordComesFromTheEnvironmentAndIsNeverShown_data();
  void passwordComesFromTheEnvironmentAndIsNeverShown();
  void shippedFilesAreStoredOnce();
  void killedBetweenInsertAndStateWriteShipsAgainStoredOnce();
  void stationRunsArriveOnceWhileTheServerComesAndGoes();
  void twoShippersToOneDatabaseAtOnce();
  void fileAndDatabaseReportsAgree_data();
  void fileAndDatabaseReportsAgree();
  void commandLineShipsBeforeItExits();
  void everyRecordOnceThroughAFileFault_data();
  void everyRecordOnceThroughAFileFault();
  void everyRecordOnceThroughADatabaseFault_data();
  void everyRecordOnceThroughADatabaseFault();

 private:
  // A new database with the schema; its URL.
  QString freshDatabase(const QString& name);
  int count(const QString& database, const QString& where = {});
  // The faults, each leaving its record files to checkEveryRecordOnce().
  void throughFault(Fault fault);
  void fullDisk(Faulted& f);
  void midnight(Faulted& f);
  void writeCutShort(Faulted& f);
  void fileReplaced(Faulted& f);
  void rowRefused(Faulted& f);
  void commandLineEndWhileTheDatabaseHangs(Faulted& f, bool stopped);
  void stationWhileTheDatabaseStops(Faulted& f);
  void checkEveryRecordOnce(const Faulted& f);

  std::unique_ptr<test::PgServer> server;
  QTemporaryDir dir;
};

void RecordDbTest::initTestCase() {
  server = std::make_unique<test::PgServer>();
  QVERIFY2(server->ok(), qPrintable(server->error()));
  qputenv("PGPASSWORD", server->password().toUtf8());
  qunsetenv("PGPASSFILE");
  // What stations keep, and the days' files, go into a folder of this test's own.
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(u"data-home"_s)));
}

QString RecordDbTest::freshDatabase(const QString& name) {
  QString error;
  if (!server->createDatabase(name, &error)) qFatal("%s", qPrintable(error));
  const QString url = server->url(name);
  RecordDatabase db(*parseDatabaseUrl(url, nullptr));
  bool created = false;
  if (!db.initSchema(&created, &error) || !created) qFatal("init: %s", qPrintable(error));
  return url;
}

int RecordDbTest::count(const QString& database, const QString& where) {
  QString error;
  const auto out = server->sql(database, u"SELECT count(*) FROM production_records "_s + where, &error);
  if (!out) qWarning("%s", qPrintable(error));
  return out ? out->toInt() : -1;
}

void RecordDbTest::urlIsReadAsPostgresClientsReadIt_data() {
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<QString>("database");
  QTest::addColumn<QString>("sslmode");
  QTest::addColumn<QString>("shown");
  QTest::newRow("every part") << u"postgresql://station@db.plant:5433/records?sslmode=verify-full"_s << u"station"_s
                              << u"db.plant"_s << 5433 << u"records"_s << u"verify-full"_s
                              << u"postgresql://station@db.plant:5433/records?sslmode=verify-full"_s;
  QTest::newRow("postgres://, libpq's defaults") << u"  postgres://db.plant/records "_s << QString() << u"db.plant"_s
                                                 << -1 << u"records"_s << QString()
                                                 << u"postgresql://db.plant/records"_s;
  QTest::newRow("IPv6 address") << u"postgresql://op@[fd00::5]:5432/records"_s << u"op"_s << u"fd00::5"_s << 5432
                                << u"records"_s << QString() << u"postgresql://op@[fd00::5]:5432/records"_s;
  QTest::newRow("a socket's folder") << u"postgresql://op@/records?host=/run/postgresql"_s << u"op"_s
                                     << u"/run/postgresql"_s << -1 << u"records"_s << QString()
                                     << u"postgresql://op@/records?host=/run/postgresql"_s;
  QTest::newRow("a socket's folder, no user") << u"postgresql:///records?host=/run/postgresql"_s << QString()
                                              << u"/run/postgresql"_s << -1 << u"records"_s << QString()
                                              << u"postgresql:///records?host=/run/postgresql"_s;
  // host= wins over a host before it, as with libpq.
  QTest::newRow("a host, then a socket's folder")
      << u"postgresql://db.plant/records?host=/run/postgresql"_s << QString() << u"/run/postgresql"_s << -1
      << u"records"_s << QString() << u"postgresql:///records?host=/run/postgresql"_s;
}

void RecordDbTest::urlIsReadAsPostgresClientsReadIt() {
  QFETCH(QString, given);
  QString error;
  const auto url = parseDatabaseUrl(given, &error);
  QVERIFY2(url, qPrintable(error));
  QTEST(url->user, "user");
  QTEST(url->host, "host");
  QTEST(url->port, "port");
  QTEST(url->database, "database");
  QTEST(url->sslmode, "sslmode");
  QTEST(url->text(), "shown");
  // What is shown reads back as the same place.
  const auto again = parseDatabaseUrl(url->text(), &error);
  QVERIFY(again);
  QCOMPARE(again->text(), url->text());
}

void RecordDbTest::urlThatCannotBeUsedIsRefused_data() {
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("words");
  QTest::newRow("a password") << u"postgresql://station:Hunter2secret@db.plant/records"_s
                              << u"holds a password: take it out, and put the password in ~/.pgpass or PGPASSWORD"_s;
  QTest::newRow("an empty password") << u"postgresql://station:@db.plant/records"_s << u"holds a password"_s;
  QTest::newRow("no database") << u"postgresql://station@db.plant"_s << u"names no database"_s;
  QTest::newRow("not a URL") << u"db.plant:5432/records"_s << u"must be given as postgresql://"_s;
  QTest::newRow("sslmode unknown") << u"postgresql://db.plant/records?sslmode=yes"_s
                                   << u"sslmode must be one of disable, allow, prefer, require"_s;
  QTest::newRow("another parameter") << u"postgresql://db.plant/records?options=-c%20x"_s
                                     << u"unknown parameter 'options'"_s;
  QTest::newRow("host= that is no folder") << u"postgresql://db.plant/records?host=other"_s
                                           << u"must be a socket's folder"_s;
}

void RecordDbTest::urlThatCannotBeUsedIsRefused() {
  QFETCH(QString, given);
  QFETCH(QString, words);
  QString error;
  QVERIFY(!parseDatabaseUrl(given, &error));
  QVERIFY2(error.contains(words), qPrintable(error));
  QVERIFY2(!error.contains(u"Hunter2"_s), qPrintable(error));
  // The command line refuses it before anything is done.
  const CliResult r = runCli({u"records"_s, u"init-db"_s, u"--db"_s, given});
  QCOMPARE(r.exitCode, 2);
  QVERIFY2(r.err.contains(words) && !r.err.contains(u"Hunter2"_s), qPrintable(shown(r)));
}

void RecordDbTest::initDbMakesTheSchemaOnceAndRefusesAnother() {
  QString error;
  QVERIFY2(server->createDatabase(u"schema"_s, &error), qPrintable(error));
  const QString url = server->url(u"schema"_s);
  const CliResult first = runCli({u"records"_s, u"init-db"_s, u"--db"_s, url});
  QCOMPARE(first.exitCode, 0);
  QCOMPARE(first.out, shownUrl(url) + u": made production_records (schema version 1)\n"_s);
  const auto tables = [&] {
    return server->sql(u"schema"_s,
                       u"SELECT string_agg(c.relname || ':' || c.relkind::text, ',' ORDER BY c.relname) FROM pg_class c "
                       u"JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public'"_s)
        .value_or(QString());
  };
  const QString made = tables();
  QVERIFY2(made.contains(u"production_records:r"_s) && made.contains(u"production_records_time:i"_s) &&
               made.contains(u"production_records_image_sha256:i"_s) &&
               made.contains(u"production_records_host_slot:i"_s) && made.contains(u"production_records_schema:r"_s),
           qPrintable(made));

  const CliResult second = runCli({u"records"_s, u"init-db"_s, u"--db"_s, url});
  QCOMPARE(second.exitCode, 0);
  QVERIFY2(second.out.contains(u"production_records is there at schema version 1; nothing changed"_s),
           qPrintable(shown(second)));
  QCOMPARE(tables(), made);
  QCOMPARE(server->sql(u"schema"_s, u"SELECT count(*) FROM production_records_schema"_s).value_or(QString()), u"1"_s);

  // A database of another version is refused by every command, both named.
  QVERIFY(server->sql(u"schema"_s, u"UPDATE production_records_schema SET version = 2"_s));
  const QString records = dir.filePath(u"schema.jsonl"_s);
  appendRecords(records, 2, QDateTime::currentDateTimeUtc());
  for (const QStringList& command : {QStringList{u"records"_s, u"init-db"_s, u"--db"_s, url},
                                     QStringList{u"records"_s, u"ship"_s, u"--db"_s, url, records},
                                     QStringList{u"report"_s, u"--db"_s, url}}) {
    const CliResult refused = runCli(command);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(u"schema version 2; this program uses version 1"_s), qPrintable(shown(refused)));
  }
  QCOMPARE(count(u"schema"_s), 0);

  // A table of that name that this program did not make is left alone.
  QVERIFY(server->createDatabase(u"foreign"_s, &error));
  QVERIFY(server->sql(u"foreign"_s, u"CREATE TABLE production_records (id int)"_s));
  const CliResult foreign = runCli({u"records"_s, u"init-db"_s, u"--db"_s, server->url(u"foreign"_s)});
  QCOMPARE(foreign.exitCode, 1);
  QVERIFY2(foreign.err.contains(u"this program did not make"_s), qPrintable(shown(foreign)));
}

void RecordDbTest::passwordComesFromTheEnvironmentAndIsNeverShown_data() {
  QTest::addColumn<bool>("fromPgpass");
  QTest::addColumn<bool>("right");
  QTest::newRow("PGPASSWORD, wrong") << false << false;
  QTest::newRow("~/.pgpass, wrong") << true << false;
  QTest::newRow("~/.pgpass, right") << true << true;
}

void RecordDbTest::passwordComesFromTheEnvironmentAndIsNeverShown() {
  QFETCH(bool, fromPgpass);
  QFETCH(bool, right);
  static const QString url = freshDatabase(u"credentials"_s);
  const QString password = right ? server->password() : u"Wrong-Pa55word-7c1e"_s;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(u"PGPASSWORD"_s);
  if (fromPgpass) {
    // As ~/.pgpass, in a home of its own: host:port:database:user:password.
    const QString home = dir.filePath(u"home-%1"_s.arg(QLatin1StringView(QTest::currentDataTag())).replace(u' ', u'_'));
    QVERIFY(QDir().mkpath(home));
    const QString pgpass = home + u"/.pgpass"_s;
    test::writeAll(pgpass, u"%1:5432:credentials:zelbrix:%2\n"_s.arg(server->socketFolder(), password).toUtf8());
    QVERIFY(QFile::setPermissions(pgpass, QFile::ReadOwner | QFile::WriteOwner));
    environment.insert(u"HOME"_s, home);
  } else {
    environment.insert(u"PGPASSWORD"_s, password);
  }
  const QString records = dir.filePath(u"credentials.jsonl"_s);
  QFile::remove(records);
  appendRecords(records, 3, QDateTime::currentDateTimeUtc());
  const CliResult r = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, records}, environment);
  QVERIFY2(!(r.out + r.err).contains(password), qPrintable(shown(r)));
  if (right) {
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(count(u"credentials"_s), 3);
  } else {
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(shownUrl(url) + u": "_s) && r.err.contains(u"password authentication failed for user \"zelbrix\""_s),
             qPrintable(shown(r)));
  }
}

void RecordDbTest::shippedFilesAreStoredOnce() {
  const QString url = freshDatabase(u"ship"_s);
  const QString path = dir.filePath(u"ship.jsonl"_s);
  const QDateTime start = QDateTime::fromString(u"2025-03-04T08:00:00.000Z"_s, Qt::ISODateWithMs);
  const QStringList ids = appendRecords(path, 40, start);
  // Every record is written with a new UUID of its own.
  QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 40);
  for (const QString& id : ids) QVERIFY2(!QUuid::fromString(id).isNull(), qPrintable(id));
  QByteArray more;
  // Lines from before records carried an id, a command line's record with no
  // slot, a field of a later program, and lines that are no records.
  QJsonObject old = record(start.addSecs(7200), 31.5, RunResult::VerifyFailed, 2, u"bench-1"_s, u"ab"_s);
  old.remove(u"record_id"_s);
  more += line(old);
  old.insert(u"seconds"_s, 32.25);
  more += line(old);
  QJsonObject cli = record(start.addSecs(7300), 7.125, RunResult::Ok, 1, u"bench-1"_s, u"ab"_s);
  cli.remove(u"slot"_s);
  cli.insert(u"image_unsaved"_s, true);
  more += line(cli);
  more += "{\"time\": \"2025-03-04T10:00:00\n";
  QJsonObject badId = record(start.addSecs(7400), 30, RunResult::Ok, 3, u"bench-1"_s, u"ab"_s);
  badId.insert(u"record_id"_s, u"not-a-uuid"_s);
  more += line(badId);
  QFile file(path);
  QVERIFY(file.open(QIODevice::Append) && file.write(more) == more.size());
  file.close();

  const CliResult first = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, path});
  QCOMPARE(first.exitCode, 0);
  QVERIFY2(first.out.startsWith(path + u": 43 records shipped (43 new, 0 stored already)\n"_s) &&
               first.out.contains(u"2 lines are not valid records and were left out:"_s) &&
               first.out.contains(path + u":44: not JSON"_s) &&
               first.out.contains(path + u":45: \"record_id\" is not a UUID"_s),
           qPrintable(shown(first)));
  const CliResult again = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, path});
  QCOMPARE(again.exitCode, 0);
  QVERIFY2(again.out.startsWith(path + u": 43 records shipped (0 new, 43 stored already)\n"_s), qPrintable(shown(again)));
  QCOMPARE(count(u"ship"_s), 43);
  QCOMPARE(count(u"ship"_s, u"WHERE record_id = '%1'"_s.arg(ids[17])), 1);
  // The two old lines differ, so they are two records with ids of their own.
  QCOMPARE(count(u"ship"_s, u"WHERE result = 'verify-failed' AND image_sha256 = 'ab'"_s), 2);
  QCOMPARE(server->sql(u"ship"_s, u"SELECT coalesce(slot::text, 'none') || '|' || seconds || '|' || (extra->>'image_unsaved') "
                                  u"FROM production_records WHERE extra IS NOT NULL"_s)
               .value_or(QString()),
           u"none|7.125|true"_s);
  QCOMPARE(server->sql(u"ship"_s, u"SELECT time FROM production_records WHERE record_id = '%1'"_s.arg(ids[1]))
               .value_or(QString()),
           u"2025-03-04 08:01:00+00"_s);
}

void RecordDbTest::killedBetweenInsertAndStateWriteShipsAgainStoredOnce() {
  const QString url = freshDatabase(u"killed"_s);
  const auto database = *parseDatabaseUrl(url, nullptr);
  const QString path = dir.filePath(u"killed.jsonl"_s);
  appendRecords(path, 2500, QDateTime::currentDateTimeUtc().addDays(-3));
  RecordShipper::Options options;
  options.batchRecords = 1000;
  {
    RecordShipper shipper(database, options);
    shipper.watch(path);
    QCOMPARE(shipper.finish(60000).waiting, 0);
  }
  QCOMPARE(count(u"killed"_s), 2500);
  const ShipState shipped = readShipState(path, database.text());
  QCOMPARE(shipped.offset, QFileInfo(path).size());
  QCOMPARE(shipped.lines, 2500);

  // A kill after the last two batches were stored but before their state
  // was written leaves the state of the first batch.
  ShipState before;
  before.database = database.text();
  before.lines = 1000;
  before.offset = test::readAll(path).indexOf('\n', 0) + 1;
  for (int i = 1; i < 1000; ++i) before.offset = test::readAll(path).indexOf('\n', before.offset) + 1;
  before.file = *fileIdentity(path, before.offset);
  QVERIFY(writeShipState(path, before, nullptr));
  RecordShipper restarted(database, options);
  QSignalSpy status(&restarted, &RecordShipper::statusChanged);
  restarted.watch(path);
  QVERIFY(status.wait(10000));
  QCOMPARE(status.first().at(0).toInt(), 1500);  // shipped again
  QCOMPARE(restarted.finish(60000).waiting, 0);
  QCOMPARE(count(u"killed"_s), 2500);
  QCOMPARE(readShipState(path, database.text()).offset, QFileInfo(path).size());

  // A command killed at any moment of its shipping: shipped again, stored once.
  const QString big = dir.filePath(u"killed-big.jsonl"_s);
  appendRecords(big, 20000, QDateTime::currentDateTimeUtc().addDays(-2));
  QProcess cli;
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"records"_s, u"ship"_s, u"--db"_s, url, big});
  QTRY_VERIFY_WITH_TIMEOUT(count(u"killed"_s) > 2500, 60000);
  ::kill(pid_t(cli.processId()), SIGKILL);
  QVERIFY(cli.waitForFinished());
  const int stored = count(u"killed"_s) - 2500;
  QVERIFY2(stored < 20000, "the command ended before it was killed: try a larger file");
  const CliResult r = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, big});
  QCOMPARE(r.exitCode, 0);
  QVERIFY2(r.out.contains(u"20000 records shipped (%1 new, %2 stored already)"_s.arg(20000 - stored).arg(stored)),
           qPrintable(shown(r)));
  QCOMPARE(count(u"killed"_s), 22500);
}

void RecordDbTest::stationRunsArriveOnceWhileTheServerComesAndGoes() {
  const QString url = freshDatabase(u"shift"_s);
  PortChoiceStore store(dir.filePath(u"shift.ini"_s));
  // A URL edited into the settings file with its password ships nothing; the
  // station says why, without the password.
  store.settings().setValue(u"Station/Database"_s, u"postgresql://zelbrix:Hunter2@/shift"_s);
  {
    const ProductionStation refused(store, refusingPorts());
    QVERIFY(refused.database().isEmpty());
    QCOMPARE(refused.databaseRefused().kind, UrlProblem::Kind::Password);
    QVERIFY(!refused.databaseRefused().english().contains(u"Hunter2"_s));
  }
  const QString path = dir.filePath(u"shift.jsonl"_s);
  auto station = std::make_unique<ProductionStation>(store, refusingPorts(), quickRetries());
  QString error;
  StationRefusal refusal;
  QVERIFY2(station->setPorts({dir.filePath(u"slot-1"_s), dir.filePath(u"slot-2"_s), dir.filePath(u"slot-3"_s)},
                             &refusal) &&
               station->setRecordFile(path, &refusal),
           qPrintable(refusal.english()));
  station->setImage(test::patternImage(5), dir.filePath(u"shift.232"_s));
  QVERIFY(!station->setDatabase(u"postgresql://zelbrix:Hunter2@/shift"_s, &refusal));
  QCOMPARE(refusal.url.kind, UrlProblem::Kind::Password);
  QVERIFY(!refusal.english().contains(u"Hunter2"_s));
  QVERIFY2(station->setDatabase(url, &refusal), qPrintable(refusal.english()));
  QCOMPARE(store.stationDatabase(), shownUrl(url));
  QCOMPARE(station->databaseRefused().kind, UrlProblem::Kind::None);
  auto round = [&] {
    QCOMPARE(station->startIdle(), 3);
    QTRY_VERIFY(!station->anyRunning());
  };
  round();
  QTRY_COMPARE_WITH_TIMEOUT(count(u"shift"_s), 3, 20000);

  QVERIFY2(server->stop(&error), qPrintable(error));
  const auto restart = qScopeGuard([this] {
    if (!server->running()) server->start(nullptr);
  });
  // Production goes on: runs start and end, their records are written.
  for (int i = 0; i < 4; ++i) round();
  QCOMPARE(test::readAll(path).count('\n'), 15);
  QTRY_VERIFY_WITH_TIMEOUT(station->databaseStatus().waiting == 12 && !station->databaseStatus().lastError.isEmpty(),
                           20000);
  const RecordShipper::Status away = station->databaseStatus();
  QVERIFY2(away.lastError.startsWith(shownUrl(url) + u": "_s), qPrintable(away.lastError));
  QVERIFY(!away.lastError.contains(server->password()));
  QCOMPARE(RecordShipper::statusText(away), u"database: 12 records waiting, last error "_s + away.lastError);

  // Closed and opened again while the server is away: the station goes on
  // from where the state file says.
  station = std::make_unique<ProductionStation>(store, refusingPorts(), quickRetries());
  QVERIFY(station->loadPorts().empty());
  station->setImage(test::patternImage(5), dir.filePath(u"shift.232"_s));
  QCOMPARE(station->database(), shownUrl(url));
  round();
  QVERIFY2(server->start(&error), qPrintable(error));
  round();
  QTRY_VERIFY_WITH_TIMEOUT(station->databaseStatus().waiting == 0 && station->databaseStatus().lastError.isEmpty(),
                           30000);
  QCOMPARE(RecordShipper::statusText(station->databaseStatus()), QString());
  // Each once, in the order they were written.
  QStringList ids;
  for (const QByteArray& line : test::readAll(path).split('\n'))
    if (!line.isEmpty()) ids << QJsonDocument::fromJson(line).object().value(u"record_id"_s).toString();
  QCOMPARE(ids.size(), 21);
  QCOMPARE(server->sql(u"shift"_s, u"SELECT string_agg(record_id::text, ',' ORDER BY id) FROM production_records"_s)
               .value_or(QString()),
           ids.join(u','));
}

void RecordDbTest::twoShippersToOneDatabaseAtOnce() {
  const QString url = freshDatabase(u"two"_s);
  const auto database = *parseDatabaseUrl(url, nullptr);
  const QString a = dir.filePath(u"station-a.jsonl"_s);
  const QString b = dir.filePath(u"station-b.jsonl"_s);
  QStringList idsA = appendRecords(a, 3000, QDateTime::currentDateTimeUtc().addDays(-1), u"station-a"_s);
  QStringList idsB = appendRecords(b, 3000, QDateTime::currentDateTimeUtc().addDays(-1), u"station-b"_s);
  RecordShipper::Options options;
  options.batchRecords = 200;
  RecordShipper shipperA(database, options);
  RecordShipper shipperB(database, options);
  shipperA.watch(a);
  shipperB.watch(b);
  // Both stations go on producing while they ship.
  for (int i = 0; i < 20; ++i) {
    idsA += appendRecords(a, 1, QDateTime::currentDateTimeUtc(), u"station-a"_s);
    idsB += appendRecords(b, 1, QDateTime::currentDateTimeUtc(), u"station-b"_s);
    shipperA.wake();
    shipperB.wake();
    QTest::qWait(10);
  }
  QTRY_VERIFY_WITH_TIMEOUT(shipperA.status().waiting == 0 && shipperB.status().waiting == 0, 60000);
  QCOMPARE(count(u"two"_s), 6040);
  for (const auto& [host, ids] : {std::pair{u"station-a"_s, idsA}, std::pair{u"station-b"_s, idsB}})
    QCOMPARE(server->sql(u"two"_s, u"SELECT string_agg(record_id::text, ',' ORDER BY id) FROM production_records "
                                   u"WHERE host = '%1'"_s.arg(host))
                 .value_or(QString()),
             ids.join(u','));
}

void RecordDbTest::fileAndDatabaseReportsAgree_data() {
  QTest::addColumn<QStringList>("filter");
  QTest::newRow("everything") << QStringList{};
  QTest::newRow("from a day on") << QStringList{u"--since"_s, u"2025-03-05"_s};
  QTest::newRow("up to a day") << QStringList{u"--until"_s, u"2025-03-04"_s};
  QTest::newRow("one day, one host")
      << QStringList{u"--since"_s, u"2025-03-05"_s, u"--until"_s, u"2025-03-05"_s, u"--host"_s, u"bench-2"_s};
  QTest::newRow("a host with no records") << QStringList{u"--host"_s, u"bench-9"_s};
}

void RecordDbTest::fileAndDatabaseReportsAgree() {
  QFETCH(QStringList, filter);
  static QString url;
  const QString path = dir.filePath(u"report.jsonl"_s);
  if (url.isEmpty()) {
    url = freshDatabase(u"report"_s);
    // Four local days in Berlin (UTC+1), two images, two hosts, every
    // result, runs that overlap and runs alone, a record with no slot; paths
    // with a quote and a backslash. Seconds in 64ths: the database sums a
    // slot's runs in an order of its own, and these sum exactly in any order.
    const QDateTime start = QDateTime::fromString(u"2025-03-04T20:30:00.000Z"_s, Qt::ISODateWithMs);
    const RunResult results[] = {RunResult::Ok,          RunResult::Ok, RunResult::NoResponse, RunResult::Ok,
                                 RunResult::VerifyFailed, RunResult::Ok, RunResult::PortUnavailable,
                                 RunResult::Interrupted};
    QByteArray lines;
    for (int i = 0; i < 400; ++i) {
      const QDateTime ended = start.addMSecs(qint64(i) * 517'123 % (3 * 86'400'000) + (i % 5) * 1'250);
      const QString host = i % 3 ? u"bench-1"_s : u"bench-2"_s;
      const QString sha = i % 4 ? u"a8db0a54bb51"_s : u"77c0ffee0001"_s;
      QJsonObject r = record(ended, 28.5 + (i * 37 % 900) / 64.0, results[i % 8], 1 + i % 6, host, sha,
                             i % 7 ? u"/srv/it's \\lobby.232"_s : u"/srv/lobby-v2.232"_s);
      if (i % 50 == 0) r.remove(u"slot"_s);
      // Verifications and reads among the runs: counted apart from the devices.
      if (i % 11 == 3) r.insert(u"command"_s, u"verify"_s);
      if (i % 11 == 7) {
        r.insert(u"command"_s, u"read"_s);
        r.insert(u"image"_s, u"/srv/dump-%1.232"_s.arg(i));
      }
      lines += line(r);
    }
    test::writeAll(path, lines);
    const CliResult shipped = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, path});
    QVERIFY2(shipped.exitCode == 0, qPrintable(shown(shipped)));
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"TZ"_s, u"Europe/Berlin"_s);
  for (const QStringList& format : {QStringList{}, QStringList{u"--json"_s}}) {
    const CliResult fromFile = runCli(QStringList{u"report"_s} + filter + format + QStringList{path}, environment);
    const CliResult fromDb = runCli(QStringList{u"report"_s, u"--db"_s, url} + filter + format, environment);
    QCOMPARE(fromFile.exitCode, 0);
    QCOMPARE(fromDb.exitCode, 0);
    QCOMPARE(fromDb.out, fromFile.out);
  }
  const CliResult text = runCli(QStringList{u"report"_s, u"--db"_s, url} + filter, environment);
  const QLatin1StringView tag(QTest::currentDataTag());
  if (tag == "everything"_L1)
    QVERIFY2(text.out.contains(u"2025-03-05  image 77c0ffee0001"_s) && text.out.contains(u"Per host:"_s) &&
                 text.out.contains(u"2025-03-06  host bench-2"_s) && text.out.contains(u"no device answered 2"_s) &&
                 text.out.contains(u"stopped 2, not started 2"_s) && text.out.contains(u"  verifications: ok "_s) &&
                 text.out.contains(u"  reads: ok "_s),
             qPrintable(text.out));
  if (tag == "a host with no records"_L1) QCOMPARE(text.out, u"No records.\n"_s);
}

void RecordDbTest::commandLineShipsBeforeItExits() {
  const QString url = freshDatabase(u"cli"_s);
  const QString image = dir.filePath(u"cli.232"_s);
  test::writeAll(image, test::bytesOf(test::patternImage(3)));
  const QString log = dir.filePath(u"cli.jsonl"_s);
  // A port that leads nowhere: the run ends at once, and its record with it.
  const QStringList verify{u"verify"_s, image, u"-p"_s, dir.filePath(u"no-such-port"_s), u"--record-db"_s, url};
  const CliResult shipped = runCli(verify + QStringList{u"--log"_s, log});
  // With what it printed: a sanitizer's report when it ended abnormally.
  QVERIFY2(shipped.exitCode == 1, qPrintable(shown(shipped)));
  QVERIFY2(!shipped.err.contains(u"database"_s), qPrintable(shown(shipped)));
  QCOMPARE(count(u"cli"_s, u"WHERE result = 'port-unavailable'"_s), 1);

  QString error;
  QVERIFY2(server->stop(&error), qPrintable(error));
  const auto restart = qScopeGuard([this] {
    if (!server->running()) server->start(nullptr);
  });
  const CliResult away = runCli(verify + QStringList{u"--log"_s, log});
  QVERIFY2(server->start(&error), qPrintable(error));
  QVERIFY2(away.exitCode == 1, qPrintable(shown(away)));  // the runs' own status
  QVERIFY2(away.err.contains(u"zelbrix-cli: database: 1 record could not be shipped ("_s + shownUrl(url)) &&
               away.err.contains(u"they stay in %1 for the next ship"_s.arg(log)),
           qPrintable(shown(away)));
  QCOMPARE(test::readAll(log).count('\n'), 2);

  // Without --log the station's file of the day is the spool, and what an
  // earlier command left waiting there goes too.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString data = dir.filePath(u"data"_s);
  environment.insert(u"XDG_DATA_HOME"_s, data);
  const QString folder = data + u"/zelbrix"_s;
  QVERIFY(QDir().mkpath(folder));
  const QString earlier = folder + u"/production-2025-03-04.jsonl"_s;
  QVERIFY(QFile::copy(log, earlier));
  QVERIFY(writeShipState(earlier, readShipState(earlier, shownUrl(url)), nullptr));
  const CliResult daily = runCli(verify, environment);
  QVERIFY2(daily.exitCode == 1, qPrintable(shown(daily)));
  QVERIFY2(!daily.err.contains(u"database"_s), qPrintable(shown(daily)));
  const QString today = folder + u"/production-%1.jsonl"_s.arg(QDate::currentDate().toString(Qt::ISODate));
  QCOMPARE(test::readAll(today).count('\n'), 1);
  QCOMPARE(count(u"cli"_s), 3);
  QCOMPARE(readShipState(earlier, shownUrl(url)).offset, QFileInfo(earlier).size());
  QCOMPARE(readShipState(today, shownUrl(url)).offset, QFileInfo(today).size());
}

void RecordDbTest::checkEveryRecordOnce(const Faulted& f) {
  // In the files: every record once, nothing that is no record.
  QStringList ids;
  QByteArray shippable;
  const QString copies = dir.filePath(f.name + u"-as-stored"_s);
  QVERIFY(QDir().mkpath(copies));
  QStringList copied;
  for (const QString& file : f.files) {
    QByteArray kept;
    for (const QByteArray& line : test::readAll(file).split('\n')) {
      if (line.isEmpty()) continue;
      const QString id = recordIdIn(line);
      QVERIFY2(!id.isEmpty(), qPrintable(file + u": "_s + QString::fromUtf8(line)));
      ids << id;
      if (!f.refused.contains(id)) kept += line + '\n';
    }
    copied << copies + u'/' + QFileInfo(file).fileName();
    test::writeAll(copied.last(), kept);
  }
  QCOMPARE(ids.size(), f.records);
  QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), f.records);
  for (const QString& id : f.refused) QVERIFY2(ids.contains(id), qPrintable(id));
  // In the database: each once, but those it refused.
  QStringList stored;
  for (const QString& id : ids)
    if (!f.refused.contains(id)) stored << id;
  stored.sort();
  QCOMPARE(server->sql(f.name, u"SELECT coalesce(string_agg(record_id::text, ',' ORDER BY record_id::text), '') "
                               u"FROM production_records"_s)
               .value_or(u"(no answer)"_s),
           stored.join(u','));
  // The reports say the same of what the database holds.
  for (const QStringList& format : {QStringList{}, QStringList{u"--json"_s}}) {
    const CliResult fromFiles = runCli(QStringList{u"report"_s} + format + copied);
    const CliResult fromDb = runCli(QStringList{u"report"_s, u"--db"_s, server->url(f.name)} + format);
    QVERIFY2(fromFiles.exitCode == 0, qPrintable(shown(fromFiles)));
    QVERIFY2(fromDb.exitCode == 0, qPrintable(shown(fromDb)));
    QCOMPARE(fromDb.out, fromFiles.out);
  }
}

void RecordDbTest::everyRecordOnceThroughAFileFault_data() {
  QTest::addColumn<int>("fault");
  QTest::newRow("a full disk keeps nothing") << int(Fault::FullDisk);
  QTest::newRow("a day's file first written after midnight") << int(Fault::Midnight);
  QTest::newRow("a write cut short before its newline") << int(Fault::WriteCutShort);
  QTest::newRow("a file shipped, then replaced") << int(Fault::FileReplaced);
}

void RecordDbTest::everyRecordOnceThroughAFileFault() {
  QFETCH(int, fault);
  throughFault(Fault(fault));
}

void RecordDbTest::everyRecordOnceThroughADatabaseFault_data() {
  QTest::addColumn<int>("fault");
  QTest::newRow("a record the server refuses") << int(Fault::RowRefused);
  QTest::newRow("the command line's end, the table locked") << int(Fault::TableLocked);
  QTest::newRow("the command line's end, its connection stopped") << int(Fault::ConnectionStopped);
  QTest::newRow("the station's server stops answering") << int(Fault::StationServerStops);
}

void RecordDbTest::everyRecordOnceThroughADatabaseFault() {
  QFETCH(int, fault);
  throughFault(Fault(fault));
}

void RecordDbTest::throughFault(Fault fault) {
  Faulted f;
  switch (fault) {
    case Fault::FullDisk: fullDisk(f); break;
    case Fault::Midnight: midnight(f); break;
    case Fault::WriteCutShort: writeCutShort(f); break;
    case Fault::FileReplaced: fileReplaced(f); break;
    case Fault::RowRefused: rowRefused(f); break;
    case Fault::TableLocked: commandLineEndWhileTheDatabaseHangs(f, false); break;
    case Fault::ConnectionStopped: commandLineEndWhileTheDatabaseHangs(f, true); break;
    case Fault::StationServerStops: stationWhileTheDatabaseStops(f); break;
  }
  // Skipped (or failed) before it made a record.
  if (QTest::currentTestFailed() || f.records == 0) return;
  checkEveryRecordOnce(f);
}

void RecordDbTest::fullDisk(Faulted& f) {
  // The station's folder (its days' files, the file it keeps records in) on
  // a disk of 16 KiB.
  test::SmallDisk disk(16);
  if (!disk.mounted()) QSKIP(qPrintable(disk.error()));
  const QByteArray home = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
  const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", home); });
  f.name = u"full_disk"_s;
  const QString url = freshDatabase(f.name);
  PortChoiceStore store(dir.filePath(f.name + u".ini"_s));
  auto station = std::make_unique<ProductionStation>(store, refusingPorts(), quickRetries());
  StationRefusal refusal;
  QVERIFY2(station->setPorts({test::missingDevice()}, &refusal) && station->setDatabase(url, &refusal),
           qPrintable(refusal.english()));
  station->setImage(test::patternImage(6), dir.filePath(u"full.232"_s));
  QTRY_VERIFY(!station->recordsBusy());
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QVERIFY2(folder.startsWith(disk.path()), qPrintable(folder));

  disk.fill();
  QCOMPARE(station->startIdle(), 1);
  QTRY_VERIFY(!station->anyRunning() && !station->recordsBusy());
  // Nothing written and nothing kept, and that is what the station says.
  QCOMPARE(station->unwrittenCount(), 1);
  QCOMPARE(station->unwrittenFailure().systemText, u"No space left on device"_s);
  QCOMPARE(station->unwrittenKeptIn(), QString());
  QVERIFY(!QFileInfo::exists(folder + u"/unwritten-records.jsonl"_s));
  // The database is still to get it.
  QCOMPARE(station->databaseStatus().waiting, 1);

  disk.emptied();
  QTRY_COMPARE(station->unwrittenCount(), 0);
  QCOMPARE(station->startIdle(), 1);
  QTRY_VERIFY_WITH_TIMEOUT(!station->anyRunning() && station->databaseStatus() == RecordShipper::Status{}, 10000);
  station.reset();
  f.records = 2;
  // Before the disk goes: the records are checked from a copy.
  for (const QString& name : QDir(folder).entryList({u"production-*.jsonl"_s}, QDir::Files)) {
    const QString copy = dir.filePath(f.name + u"-"_s + name);
    QFile::remove(copy);
    QVERIFY(QFile::copy(folder + u'/' + name, copy));
    f.files << copy;
  }
}

void RecordDbTest::midnight(Faulted& f) {
  f.name = u"midnight"_s;
  // Not made yet: the database is away until the station has closed.
  const QString url = server->url(f.name);
  const QString folder = dir.filePath(f.name);
  // The station's folder cannot be written: a file where it should be.
  test::writeAll(folder, "");
  const QDate today = QDate::currentDate();
  const QDateTime lastMinute = QDateTime(today.addDays(-1), QTime(23, 59, 25));
  const QDateTime firstMinute = QDateTime(today, QTime(0, 0, 5));
  RecordPipeline::Options options = quickRetries();
  options.writer.dailyFolder = folder;
  {
    RecordPipeline records(options);
    records.setDatabase(parseDatabaseUrl(url, nullptr));
    for (const QDateTime& ended : {lastMinute, lastMinute, firstMinute, firstMinute})
      records.add(record(ended, 30, RunResult::Ok, 1, u"bench-1"_s, u"ab"_s));
    QTRY_VERIFY(!records.writer().busy());
    QCOMPARE(records.writer().unwrittenCount(), 4);
    QCOMPARE(records.databaseStatus().waiting, 4);
    // After midnight the folder can be written: each record goes into the
    // file of its day, and each file is shipped.
    QVERIFY(QFile::remove(folder) && QDir().mkpath(folder));
    QTRY_COMPARE(records.writer().unwrittenCount(), 0);
    QTRY_VERIFY(!records.databaseStatus().lastError.isEmpty());
    QCOMPARE(records.databaseStatus().waiting, 4);
  }
  f.files = {dailyRecordPath(today.addDays(-1), folder), dailyRecordPath(today, folder)};
  for (const QString& file : f.files) QCOMPARE(test::readAll(file).count('\n'), 2);
  // Opened again once the database is there: both days go.
  QString error;
  QVERIFY2(server->createDatabase(f.name, &error), qPrintable(error));
  bool created = false;
  QVERIFY2(RecordDatabase(*parseDatabaseUrl(url, nullptr)).initSchema(&created, &error), qPrintable(error));
  RecordPipeline again(options);
  again.setDatabase(parseDatabaseUrl(url, nullptr));
  QTRY_VERIFY_WITH_TIMEOUT(again.databaseStatus() == RecordShipper::Status{} && count(f.name) == 4, 10000);
  f.records = 4;
}

void RecordDbTest::writeCutShort(Faulted& f) {
  f.name = u"cut_short"_s;
  const QString url = freshDatabase(f.name);
  const QString path = dir.filePath(f.name + u".jsonl"_s);
  RecordPipeline::Options options = quickRetries();
  options.writer.file = path;
  RecordPipeline records(options);
  records.setDatabase(parseDatabaseUrl(url, nullptr));
  const QDateTime ended = QDateTime::currentDateTimeUtc();
  records.add(record(ended, 30, RunResult::Ok, 1, u"bench-1"_s, u"ab"_s));
  QTRY_VERIFY(!records.writer().busy());
  const qint64 before = QFileInfo(path).size();
  const QJsonObject next = record(ended.addSecs(40), 30, RunResult::Ok, 2, u"bench-1"_s, u"ab"_s);
  {
    // All of the record fits but its newline.
    test::DiskAlmostFull disk(path, line(next).size() - 1);
    records.add(next);
    QTRY_VERIFY(!records.writer().busy());
    QCOMPARE(records.writer().unwrittenCount(), 1);
    QVERIFY2(records.writer().failure().contains(u"were written (is the disk full?)"_s),
             qPrintable(records.writer().failure()));
    // What went in is taken back.
    QCOMPARE(QFileInfo(path).size(), before);
  }
  QTRY_COMPARE(records.writer().unwrittenCount(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(records.databaseStatus() == RecordShipper::Status{} && count(f.name) == 2, 10000);
  f.files = {path};
  f.records = 2;
}

void RecordDbTest::fileReplaced(Faulted& f) {
  f.name = u"replaced"_s;
  const auto database = *parseDatabaseUrl(freshDatabase(f.name), nullptr);
  const QString path = dir.filePath(f.name + u".jsonl"_s);
  auto ship = [&] {
    RecordShipper shipper(database, quickRetries().shipping);
    shipper.watch(path);
    return shipper.finish(20000).waiting;
  };
  const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-1);
  appendRecords(path, 3, first);
  QCOMPARE(ship(), 0);
  // Moved away, and a longer one written under its name.
  const QString moved = dir.filePath(f.name + u"-moved.jsonl"_s);
  QVERIFY(QFile::rename(path, moved));
  appendRecords(path, 5, first.addSecs(3600));
  QCOMPARE(ship(), 0);
  QCOMPARE(count(f.name), 8);
  // Kept aside, then written over in place, longer again: the same file
  // (its inode), other bytes.
  const QString kept = dir.filePath(f.name + u"-kept.jsonl"_s);
  QVERIFY(QFile::copy(path, kept));
  QByteArray lines;
  for (int i = 0; i < 7; ++i)
    lines += line(record(first.addSecs(7200 + 60 * i), 30, RunResult::Ok, 1 + i, u"bench-1"_s, u"cd"_s));
  test::writeAll(path, lines);
  QCOMPARE(ship(), 0);
  f.files = {moved, kept, path};
  f.records = 15;
}

void RecordDbTest::rowRefused(Faulted& f) {
  f.name = u"refused"_s;
  const QString url = freshDatabase(f.name);
  const QString path = dir.filePath(f.name + u".jsonl"_s);
  const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-1);
  for (int i = 0; i < 5; ++i) {
    QJsonObject r = record(first.addSecs(60 * i), 30, RunResult::NoResponse, 1 + i, u"bench-1"_s, u"ab"_s);
    // A text PostgreSQL cannot store (its text holds no NUL).
    if (i == 2) {
      r.insert(u"message"_s, u"the device answered "_s + QChar(0) + u" and stopped"_s);
      f.refused << r.value(u"record_id"_s).toString();
    }
    QVERIFY(appendRecord(path, r, nullptr));
  }
  {
    RecordShipper shipper(*parseDatabaseUrl(url, nullptr), quickRetries().shipping);
    shipper.watch(path);
    QCOMPARE(shipper.finish(20000).waiting, 0);
    const RecordShipper::Status status = shipper.status();
    QCOMPARE(status.setAside, 1);
    QVERIFY2(status.firstSetAside.startsWith(path + u":3: refused by the database: "_s),
             qPrintable(status.firstSetAside));
    QVERIFY2(RecordShipper::statusText(status).startsWith(u"database: 1 line set aside ("_s + path + u":3: "_s),
             qPrintable(RecordShipper::statusText(status)));
  }
  // Set aside for good: a station opened again still says so.
  QCOMPARE(readShipState(path, shownUrl(url)).setAsideCount, 1);
  // records ship stores the others, names the one refused, and fails.
  const CliResult shipped = runCli({u"records"_s, u"ship"_s, u"--db"_s, url, path});
  QVERIFY2(shipped.exitCode == 1 &&
               shipped.out.startsWith(path + u": 4 records shipped (0 new, 4 stored already)\n"_s) &&
               shipped.out.contains(u"  1 record was refused by the database and set aside:\n    "_s + path +
                                    u":3: refused by the database: "_s),
           qPrintable(shown(shipped)));
  f.files = {path};
  f.records = 5;
}

void RecordDbTest::commandLineEndWhileTheDatabaseHangs(Faulted& f, bool stopped) {
  f.name = stopped ? u"hang_stopped"_s : u"hang_locked"_s;
  const QString url = freshDatabase(f.name);
  const QString image = dir.filePath(f.name + u".232"_s);
  test::writeAll(image, test::bytesOf(test::patternImage(4)));
  const QString log = dir.filePath(f.name + u".jsonl"_s);

  // A session of its own holds the table.
  QProcess holder;
  server->startSession(holder, f.name);
  QVERIFY(holder.waitForStarted());
  const auto release = qScopeGuard([&] {
    if (holder.state() == QProcess::NotRunning) return;
    holder.write("ROLLBACK;\n");
    holder.closeWriteChannel();
    if (!holder.waitForFinished(10000)) holder.kill();
  });
  holder.write("BEGIN;\nLOCK TABLE production_records IN ACCESS EXCLUSIVE MODE;\n");
  QTRY_COMPARE_WITH_TIMEOUT(server->sql(f.name, u"SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                                u"WHERE c.relname = 'production_records' AND l.granted "
                                                u"AND l.mode = 'AccessExclusiveLock'"_s),
                            std::optional<QString>(u"1"_s), 10000);

  // Two ports: two records, and both are said to be left.
  QProcess cli;
  cli.start(QStringLiteral(ZELBRIX_CLI_PATH),
            {u"verify"_s, image, u"-p"_s, dir.filePath(u"no-such-port-1"_s), u"-p"_s, dir.filePath(u"no-such-port-2"_s),
             u"--record-db"_s, url, u"--log"_s, log});
  QVERIFY(cli.waitForStarted());
  // The command's insert, waiting for the table.
  QString backend;
  QTRY_VERIFY_WITH_TIMEOUT(
      !(backend = server->sql(f.name, u"SELECT pid FROM pg_stat_activity WHERE application_name = 'zelbrix' "
                                      u"AND wait_event_type = 'Lock'"_s)
                      .value_or(QString()))
           .isEmpty(),
      10000);
  const pid_t pid = pid_t(backend.toInt());
  QVERIFY(pid > 0);
  if (stopped) QCOMPARE(::kill(pid, SIGSTOP), 0);
  const auto resume = qScopeGuard([&] {
    if (stopped) ::kill(pid, SIGCONT);
  });

  const bool ended = cli.waitForFinished(30000);
  if (!ended) {
    cli.kill();
    cli.waitForFinished();
  }
  CliResult r;
  r.exitCode = ended && cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  r.out = QString::fromUtf8(cli.readAllStandardOutput());
  r.err = QString::fromUtf8(cli.readAllStandardError());
  QVERIFY2(ended, qPrintable(shown(r)));
  QVERIFY2(r.exitCode == 1, qPrintable(shown(r)));  // the runs' own
  QVERIFY2(r.err.contains(u"zelbrix-cli: database: 2 records could not be shipped (no answer within 5 s); they stay "
                          u"in %1 for the next ship\n"_s.arg(log)),
           qPrintable(shown(r)));
  QCOMPARE(test::readAll(log).count('\n'), 2);

  // Once the server answers again, the next command ships them with its own.
  if (stopped) QCOMPARE(::kill(pid, SIGCONT), 0);
  holder.write("ROLLBACK;\n");
  holder.closeWriteChannel();
  QVERIFY(holder.waitForFinished(10000));
  const CliResult next = runCli({u"verify"_s, image, u"-p"_s, dir.filePath(u"no-such-port-1"_s), u"--record-db"_s,
                                 url, u"--log"_s, log});
  QVERIFY2(next.exitCode == 1 && !next.err.contains(u"database"_s), qPrintable(shown(next)));
  f.files = {log};
  f.records = 3;
}

void RecordDbTest::stationWhileTheDatabaseStops(Faulted& f) {
  f.name = u"station_stops"_s;
  const QString url = freshDatabase(f.name);
  const QString path = dir.filePath(f.name + u".jsonl"_s);
  PortChoiceStore store(dir.filePath(f.name + u".ini"_s));
  ProductionStation station(store, refusingPorts(), quickRetries());
  StationRefusal refusal;
  QVERIFY2(station.setPorts({test::missingDevice()}, &refusal) && station.setRecordFile(path, &refusal) &&
               station.setDatabase(url, &refusal),
           qPrintable(refusal.english()));
  station.setImage(test::patternImage(8), dir.filePath(u"stops.232"_s));
  // Every status the database line was given.
  QList<RecordShipper::Status> said;
  connect(&station, &ProductionStation::databaseStatusChanged, this, [&] { said << station.databaseStatus(); });
  auto run = [&] {
    QCOMPARE(station.startIdle(), 1);
    QTRY_VERIFY(!station.anyRunning() && !station.recordsBusy());
  };
  // The station's connection, once it has shipped through it.
  QList<pid_t> stopped;
  const auto resume = qScopeGuard([&] {
    for (pid_t pid : stopped) ::kill(pid, SIGCONT);
  });
  auto stopItsBackend = [&] {
    QString pids;
    QTRY_VERIFY(!(pids = server->sql(f.name, u"SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE "
                                             u"application_name = 'zelbrix' AND datname = '%1'"_s.arg(f.name))
                             .value_or(QString()))
                     .isEmpty());
    for (const QString& pid : pids.split(u','))
      if (const pid_t id = pid_t(pid.toInt()); !stopped.contains(id) && ::kill(id, SIGSTOP) == 0) stopped << id;
  };
  run();
  QTRY_COMPARE(count(f.name), 1);

  // It stops answering: said within the statement's time, not never.
  stopItsBackend();
  said.clear();
  run();
  QTRY_VERIFY_WITH_TIMEOUT(std::any_of(said.begin(), said.end(),
                                       [](const RecordShipper::Status& s) {
                                         return s.waiting == 1 && s.lastError.contains(u"no answer within 2 s"_s);
                                       }),
                           10000);
  // Shipped on a connection of its own, the stopped one left.
  QTRY_VERIFY_WITH_TIMEOUT(station.databaseStatus() == RecordShipper::Status{} && count(f.name) == 2, 10000);

  // The same database set again while a call hangs: the shipper stuck is
  // let go of, and the new one ships.
  stopItsBackend();
  run();
  QVERIFY2(station.setDatabase(url, &refusal), qPrintable(refusal.english()));
  QTRY_VERIFY_WITH_TIMEOUT(station.databaseStatus() == RecordShipper::Status{} && count(f.name) == 3, 10000);
  f.files = {path};
  f.records = 3;
}

QTEST_GUILESS_MAIN(RecordDbTest)
#include "tst_record_db.moc"
