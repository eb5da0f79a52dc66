#include "record_db.h"

#include <QDir>

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSqlDriver>
#include <QWaitCondition>

#include <thread>

#include <libpq-fe.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace zelbrix {

const QStringList kSslModes{u"disable"_s, u"allow"_s, u"prefer"_s, u"require"_s, u"verify-ca"_s, u"verify-full"_s};

namespace {

// The record's fields as the table holds them, in the table's order.
struct Column {
  const char16_t* name;
  const char16_t* type;
};
constexpr Column kColumns[] = {
    {u"record_id", u"uuid"},           {u"time", u"timestamptz"},          {u"host", u"text"},
    {u"slot", u"integer"},             {u"port", u"text"},                 {u"device", u"text"},
    {u"command", u"text"},             {u"image", u"text"},                {u"image_sha256", u"text"},
    {u"result", u"text"},              {u"seconds", u"double precision"},  {u"bytes_received", u"integer"},
    {u"differences", u"integer"},      {u"first_differences", u"jsonb"},   {u"message", u"text"},
    {u"frame_gap_ms", u"jsonb"},       {u"output", u"text"},               {u"program_version", u"text"},
    {u"extra", u"jsonb"},
};

QString columnNames() {
  QStringList names;
  for (const Column& c : kColumns) names << QString::fromUtf16(c.name);
  return names.join(u", "_s);
}

// The rows of a JSON array, in its order, typed as the table's columns.
QString insertStatement() {
  QStringList typed;
  for (const Column& c : kColumns) typed << QString::fromUtf16(c.name) + u' ' + QString::fromUtf16(c.type);
  const QString names = columnNames();
  return u"INSERT INTO production_records (%1) SELECT %1 FROM ROWS FROM (json_to_recordset(CAST(? AS json)) "
         u"AS (%2)) WITH ORDINALITY AS r(%1, n) ORDER BY n ON CONFLICT (record_id) DO NOTHING"_s.arg(names,
                                                                                                   typed.join(u", "_s));
}

const QStringList kSchema{
    u"CREATE TABLE production_records ("
    u"id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    u"record_id uuid NOT NULL UNIQUE, "
    u"time timestamptz NOT NULL, "
    u"host text NOT NULL, "
    u"slot integer, "
    u"port text NOT NULL, "
    u"device text, "
    u"command text, "
    u"image text NOT NULL, "
    u"image_sha256 text NOT NULL, "
    u"result text NOT NULL, "
    u"seconds double precision NOT NULL, "
    u"bytes_received integer, "
    u"differences integer, "
    u"first_differences jsonb, "
    u"message text, "
    u"frame_gap_ms jsonb, "
    u"output text, "
    u"program_version text, "
    u"extra jsonb, "
    u"received_at timestamptz NOT NULL DEFAULT now())"_s,
    u"COMMENT ON TABLE production_records IS 'One row per run that ended at a ZELBRIX station or zelbrix-cli; "
    u"extra holds fields the columns do not'"_s,
    u"CREATE INDEX production_records_time ON production_records (time)"_s,
    u"CREATE INDEX production_records_image_sha256 ON production_records (image_sha256)"_s,
    u"CREATE INDEX production_records_host_slot ON production_records (host, slot)"_s,
    u"CREATE TABLE production_records_schema (version integer NOT NULL)"_s,
    // A run's span in seconds since 1970, for the report's busy time: the
    // database merges the spans as the file report does.
    u"CREATE TYPE production_records_span AS RANGE (subtype = double precision, subtype_diff = float8mi)"_s,
};

// Whoever makes the schema holds this lock, so that two at once do not both
// find it missing.
constexpr int kSchemaLock = 0x5a454c42;

QString sqlError(const QSqlError& error) {
  QString text = error.databaseText().simplified();
  if (text.isEmpty()) text = error.driverText().simplified();
  return text.isEmpty() ? u"unknown database error"_s : text;
}

QAtomicInt connectionCount;

DatabaseFailure failureOf(DatabaseFailure::Kind kind, const QString& systemText = {}) {
  DatabaseFailure failure;
  failure.kind = kind;
  failure.systemText = systemText;
  return failure;
}

DatabaseFailure serverFailure(const QSqlError& error) {
  return failureOf(DatabaseFailure::Kind::Server, sqlError(error));
}

// A call cut from this side comes this long after the server's own
// statement timeout would have ended it.
constexpr int kCutAfterServerMs = 1000;

// A connection whose server goes away without a word (a switch or the
// machine switched off) is found out by TCP in seconds, not the system's
// quarter of an hour; libpq ignores these on a Unix socket.
const QStringList kTcpOptions{u"keepalives=1"_s, u"keepalives_idle=10"_s, u"keepalives_interval=5"_s,
                              u"keepalives_count=3"_s, u"tcp_user_timeout=20000"_s};

// Classes of SQLSTATE in which the server refuses what the rows hold (data
// exceptions, integrity constraints), not the statement or the moment.
bool refusesContent(const QSqlError& error) {
  const QString state = error.nativeErrorCode();
  return state.startsWith(u"22"_s) || state.startsWith(u"23"_s);
}

}  // namespace

QString DatabaseUrl::text() const {
  QUrl url;
  url.setScheme(u"postgresql"_s);
  url.setUserName(user);
  if (!host.startsWith(u'/')) url.setHost(host);
  url.setPort(port);
  url.setPath(u'/' + database);
  QUrlQuery query;
  if (host.startsWith(u'/')) query.addQueryItem(u"host"_s, host);
  if (!sslmode.isEmpty()) query.addQueryItem(u"sslmode"_s, sslmode);
  url.setQuery(query);
  QString shown = url.toString(QUrl::FullyEncoded);
  // Without a user, a host or a port (libpq's defaults, or a socket's
  // folder given as host=) QUrl leaves the "//" out; the URL read back
  // needs it.
  if (!shown.startsWith(u"postgresql://"_s)) shown.replace(0, 11, u"postgresql://"_s);
  return shown;
}

QString UrlProblem::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::NotPostgresql: return u"the database must be given as postgresql://user@host:port/dbname"_s;
    case Kind::NotAUrl: return u"the database URL is not a valid URL"_s;
    case Kind::Password:
      return u"the database URL holds a password: take it out, and put the password in ~/.pgpass or "
             u"PGPASSWORD"_s;
    case Kind::NoDatabase: return u"the database URL names no database (postgresql://user@host:port/dbname)"_s;
    case Kind::Fragment: return u"the database URL has a fragment (#...)"_s;
    case Kind::SslMode: return u"sslmode must be one of %1, not '%2'"_s.arg(kSslModes.join(u", "_s), value);
    case Kind::HostNotSocket: return u"the URL's host= must be a socket's folder (starting with /)"_s;
    case Kind::UnknownParameter:
      return u"the database URL has an unknown parameter '%1' (known: sslmode, host)"_s.arg(value);
  }
  return {};
}

std::optional<DatabaseUrl> parseDatabaseUrl(const QString& text, QString* error, UrlProblem* problem) {
  auto refuse = [error, problem](UrlProblem::Kind kind, const QString& value = {}) -> std::optional<DatabaseUrl> {
    const UrlProblem why{kind, value};
    if (error) *error = why.english();
    if (problem) *problem = why;
    return std::nullopt;
  };
  const QString trimmed = text.trimmed();
  if (!trimmed.startsWith(u"postgresql://"_s) && !trimmed.startsWith(u"postgres://"_s))
    return refuse(UrlProblem::Kind::NotPostgresql);
  const QUrl url(trimmed, QUrl::StrictMode);
  // QUrl's own reason would repeat the URL, and with it a password.
  if (!url.isValid()) return refuse(UrlProblem::Kind::NotAUrl);
  if (!url.password().isEmpty() || url.userInfo().contains(u':')) return refuse(UrlProblem::Kind::Password);
  DatabaseUrl parsed;
  parsed.user = url.userName(QUrl::FullyDecoded);
  parsed.host = url.host(QUrl::FullyDecoded);
  parsed.port = url.port(-1);
  parsed.database = url.path(QUrl::FullyDecoded).mid(1);
  if (parsed.database.isEmpty() || parsed.database.contains(u'/'))
    return refuse(UrlProblem::Kind::NoDatabase);
  if (url.hasFragment()) return refuse(UrlProblem::Kind::Fragment);
  const QUrlQuery query(url);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (key == u"sslmode"_s) {
      if (!kSslModes.contains(value)) return refuse(UrlProblem::Kind::SslMode, value);
      parsed.sslmode = value;
    } else if (key == u"host"_s) {
      if (!value.startsWith(u'/')) return refuse(UrlProblem::Kind::HostNotSocket, value);
      parsed.host = value;
    } else {
      return refuse(UrlProblem::Kind::UnknownParameter, key);
    }
  }
  return parsed;
}

// The connection's socket while a call is under way in it, and only then:
// outside a call libpq may have closed the socket and its number be another
// file's. A call with a deadline is cut at it by a thread of its own: a
// stopped server, or one gone without a word, would never let its own
// statement timeout end the call.
class RecordDatabase::SocketInterrupter final : public RecordDatabase::Interrupter {
 public:
  ~SocketInterrupter() override {
    {
      QMutexLocker lock(&mutex_);
      quit_ = true;
      changed_.wakeAll();
    }
    if (watch_.joinable()) watch_.join();
  }
  void interrupt() override {
    QMutexLocker lock(&mutex_);
    interrupted_ = true;
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
  }
  // An interrupt asked before the call began still counts.
  bool begin(int socket, QDeadlineTimer cutAt) {
    QMutexLocker lock(&mutex_);
    socket_ = socket;
    cut_ = false;
    cutAt_ = cutAt;
    if (!cutAt.isForever() && !watch_.joinable()) watch_ = std::thread([this] { watch(); });
    changed_.wakeAll();
    return !interrupted_;
  }
  void end() {
    QMutexLocker lock(&mutex_);
    socket_ = -1;
    cutAt_ = QDeadlineTimer(QDeadlineTimer::Forever);
    changed_.wakeAll();
  }
  bool interrupted() {
    QMutexLocker lock(&mutex_);
    return interrupted_;
  }
  // Whether the last call was cut at its deadline.
  bool cut() {
    QMutexLocker lock(&mutex_);
    return cut_;
  }

 private:
  void watch() {
    QMutexLocker lock(&mutex_);
    while (!quit_) {
      if (socket_ < 0 || cutAt_.isForever()) {
        changed_.wait(&mutex_);
      } else if (!cutAt_.hasExpired()) {
        changed_.wait(&mutex_, cutAt_);
      } else {
        ::shutdown(socket_, SHUT_RDWR);
        cut_ = true;
        cutAt_ = QDeadlineTimer(QDeadlineTimer::Forever);
      }
    }
  }

  QMutex mutex_;
  QWaitCondition changed_;
  int socket_ = -1;
  bool interrupted_ = false;
  bool cut_ = false;
  bool quit_ = false;
  QDeadlineTimer cutAt_{QDeadlineTimer::Forever};
  std::thread watch_;
};

// Marks the span of a call in the database, for interrupt() and its
// deadline (`cutMs` > 0).
struct RecordDatabase::Call {
  Call(RecordDatabase& db, int cutMs) : interrupter(*db.interrupter_) {
    int socket = -1;
    const QVariant handle = db.connection().driver() ? db.connection().driver()->handle() : QVariant();
    // The driver's type name for it is the struct's (PGconn is a typedef of
    // struct pg_conn).
    if (handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
      if (PGconn* conn = *static_cast<PGconn* const*>(handle.constData())) socket = PQsocket(conn);
    allowed = interrupter.begin(socket, cutMs > 0 ? QDeadlineTimer(cutMs) : QDeadlineTimer(QDeadlineTimer::Forever));
  }
  ~Call() { interrupter.end(); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  // Why the call failed when it was broken off; nothing when it was not.
  std::optional<DatabaseFailure> brokenOff(int cutMs) const {
    if (interrupter.interrupted()) return failureOf(DatabaseFailure::Kind::Interrupted);
    if (interrupter.cut()) {
      DatabaseFailure failure = failureOf(DatabaseFailure::Kind::NoAnswer);
      failure.seconds = cutMs / 1000.0;
      return failure;
    }
    return std::nullopt;
  }
  SocketInterrupter& interrupter;
  bool allowed = true;
};

RecordDatabase::RecordDatabase(const DatabaseUrl& url, int connectSeconds, int callTimeoutMs)
    : url_(url),
      connectSeconds_(std::max(2, connectSeconds)),
      callTimeoutMs_(std::max(0, callTimeoutMs)),
      name_(u"zelbrix-records-%1"_s.arg(connectionCount.fetchAndAddRelaxed(1))),
      interrupter_(std::make_shared<SocketInterrupter>()) {
  QSqlDatabase::addDatabase(u"QPSQL"_s, name_);
}

RecordDatabase::~RecordDatabase() {
  {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase RecordDatabase::connection() const { return QSqlDatabase::database(name_, false); }

bool RecordDatabase::isOpen() const { return connection().isOpen(); }

void RecordDatabase::close() {
  QSqlDatabase db = connection();
  db.close();
}

QString RecordDatabase::lastError() const { return sqlError(connection().lastError()); }

std::shared_ptr<RecordDatabase::Interrupter> RecordDatabase::interrupter() const { return interrupter_; }

QString DatabaseFailure::english() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::Server: return u"%1: %2"_s.arg(url, systemText);
    case Kind::Interrupted: return u"%1: given up: the program is ending"_s.arg(url);
    case Kind::NoAnswer: return u"%1: no answer within %2 s"_s.arg(url).arg(seconds);
    case Kind::NoDriver:
      return u"the PostgreSQL driver of Qt SQL (QPSQL) is not installed; on Debian: apt install libqt6sql6-psql"_s;
    case Kind::OtherVersion:
      return u"%1: the database's records have schema version %2; this program uses version %3"_s.arg(url)
          .arg(version)
          .arg(kRecordSchemaVersion);
    case Kind::ForeignTable:
      return u"%1: it has a table production_records that this program did not make (no production_records_schema)"_s
          .arg(url);
    case Kind::NoTable:
      return u"%1: it has no production records table yet: make it with zelbrix-cli records init-db --db %1"_s.arg(url);
    case Kind::File: return u"%1: %2"_s.arg(QDir::toNativeSeparators(path), systemText);
  }
  return {};
}

bool RecordDatabase::failWith(DatabaseFailure failure, QString* error) {
  failure.url = url_.text();
  failure_ = std::move(failure);
  if (error) *error = failure_.english();
  return false;
}

bool RecordDatabase::open(QString* error) {
  QSqlDatabase db = connection();
  if (db.isOpen()) return true;
  if (interrupter_->interrupted()) return failWith(failureOf(DatabaseFailure::Kind::Interrupted), error);
  if (!db.isValid()) return failWith(failureOf(DatabaseFailure::Kind::NoDriver), error);
  db.setHostName(url_.host);
  db.setPort(url_.port);
  db.setDatabaseName(url_.database);
  db.setUserName(url_.user);
  // No password here: libpq reads ~/.pgpass or PGPASSWORD itself.
  QStringList options{u"connect_timeout=%1"_s.arg(connectSeconds_), u"application_name=zelbrix"_s};
  options << kTcpOptions;
  if (!url_.sslmode.isEmpty()) options << u"sslmode="_s + url_.sslmode;
  db.setConnectOptions(options.join(u';'));
  if (!db.open()) return failWith(serverFailure(db.lastError()), error);
  return true;
}

namespace {

// The stored schema version; 0 when there is none yet; nothing when it
// cannot be read.
std::optional<int> storedVersion(QSqlDatabase& db, bool* foreignTable, DatabaseFailure* error) {
  QSqlQuery query(db);
  if (!query.exec(u"SELECT to_regclass('production_records_schema') IS NOT NULL, "
                  u"to_regclass('production_records') IS NOT NULL"_s) ||
      !query.next()) {
    if (error) *error = serverFailure(query.lastError());
    return std::nullopt;
  }
  const bool versioned = query.value(0).toBool();
  if (foreignTable) *foreignTable = !versioned && query.value(1).toBool();
  if (!versioned) return 0;
  if (!query.exec(u"SELECT max(version) FROM production_records_schema"_s) || !query.next()) {
    if (error) *error = serverFailure(query.lastError());
    return std::nullopt;
  }
  return query.value(0).isNull() ? 0 : query.value(0).toInt();
}

DatabaseFailure otherVersion(int version) {
  DatabaseFailure failure = failureOf(DatabaseFailure::Kind::OtherVersion);
  failure.version = version;
  return failure;
}

}  // namespace

bool RecordDatabase::initSchema(bool* created, QString* error) {
  if (created) *created = false;
  if (!open(error)) return false;
  const Call call(*this, callTimeoutMs_);
  QSqlDatabase db = connection();
  auto fail = [&](const DatabaseFailure& why) {
    const auto broken = call.brokenOff(callTimeoutMs_);
    if (db.isOpen() && !broken) db.rollback();
    return failWith(broken.value_or(why), error);
  };
  if (!call.allowed) return fail(failureOf(DatabaseFailure::Kind::Interrupted));
  if (!db.transaction()) return fail(serverFailure(db.lastError()));
  QSqlQuery query(db);
  if (!query.exec(u"SELECT pg_advisory_xact_lock(%1)"_s.arg(kSchemaLock))) return fail(serverFailure(query.lastError()));
  bool foreign = false;
  DatabaseFailure reason;
  const auto version = storedVersion(db, &foreign, &reason);
  if (!version) return fail(reason);
  if (*version == kRecordSchemaVersion) {
    db.rollback();  // nothing was changed
    return true;
  }
  if (*version != 0) return fail(otherVersion(*version));
  if (foreign) return fail(failureOf(DatabaseFailure::Kind::ForeignTable));
  for (const QString& statement : kSchema)
    if (!query.exec(statement)) return fail(serverFailure(query.lastError()));
  if (!query.exec(u"INSERT INTO production_records_schema (version) VALUES (%1)"_s.arg(kRecordSchemaVersion)))
    return fail(serverFailure(query.lastError()));
  if (!db.commit()) return fail(serverFailure(db.lastError()));
  if (created) *created = true;
  return true;
}

bool RecordDatabase::checkSchema(QString* error) {
  if (!open(error)) return false;
  const Call call(*this, callTimeoutMs_);
  if (!call.allowed) return failWith(failureOf(DatabaseFailure::Kind::Interrupted), error);
  QSqlDatabase db = connection();
  bool foreign = false;
  DatabaseFailure reason;
  const auto version = storedVersion(db, &foreign, &reason);
  if (version && *version == kRecordSchemaVersion) return true;
  if (const auto broken = call.brokenOff(callTimeoutMs_))
    reason = *broken;
  else if (version && *version != 0)
    reason = otherVersion(*version);
  else if (version)
    reason = failureOf(DatabaseFailure::Kind::NoTable);
  return failWith(reason, error);
}

std::optional<int> RecordDatabase::insertRows(const QByteArray& rowsJson, int timeoutMs, QString* error,
                                              bool* refused) {
  if (refused) *refused = false;
  if (!open(error)) return std::nullopt;
  const int cutMs = timeoutMs > 0 ? timeoutMs + kCutAfterServerMs : callTimeoutMs_;
  const Call call(*this, cutMs);
  QSqlDatabase db = connection();
  auto fail = [&](const QSqlError& why) -> std::optional<int> {
    const auto broken = call.brokenOff(cutMs);
    if (db.isOpen() && !broken) db.rollback();
    if (refused) *refused = !broken && refusesContent(why);
    failWith(broken.value_or(serverFailure(why)), error);
    return std::nullopt;
  };
  if (!call.allowed) {
    failWith(failureOf(DatabaseFailure::Kind::Interrupted), error);
    return std::nullopt;
  }
  if (!db.transaction()) return fail(db.lastError());
  QSqlQuery query(db);
  if (timeoutMs > 0 && !query.exec(u"SET LOCAL statement_timeout = %1"_s.arg(timeoutMs)))
    return fail(query.lastError());
  static const QString statement = insertStatement();
  if (!query.prepare(statement)) return fail(query.lastError());
  query.addBindValue(QString::fromUtf8(rowsJson));
  if (!query.exec()) return fail(query.lastError());
  const int inserted = query.numRowsAffected();
  if (!db.commit()) return fail(db.lastError());
  return inserted;
}

}  // namespace zelbrix
