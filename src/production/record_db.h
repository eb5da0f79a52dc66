// The plant's PostgreSQL database of production records: where it is (a
// URL without a password), a connection to it, its schema and the inserts
// that store a record once however often it is shipped.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSqlDatabase;

namespace zelbrix {

// The schema this program writes and reads; a database of another version
// is refused.
inline constexpr int kRecordSchemaVersion = 1;

// postgresql://user@host:port/dbname?sslmode=MODE (also postgres://; host
// may be an IPv6 address in brackets; ?host=/folder for a Unix socket).
// The password is never part of it: libpq takes it from ~/.pgpass or
// PGPASSWORD, as other PostgreSQL clients do.
struct DatabaseUrl {
  QString user;      // empty: libpq's default (PGUSER, or the login name)
  QString host;      // a name, an address, or a socket's folder; empty: libpq's default
  int port = -1;     // -1: libpq's default (PGPORT, or 5432)
  QString database;
  QString sslmode;   // empty: libpq's default (prefer)

  // The URL as it may be shown and stored (it holds no password).
  QString text() const;
};

// Why a text is no database URL this program takes: the window words it,
// english() for the command line. It never repeats a password.
struct UrlProblem {
  enum class Kind {
    None,
    NotPostgresql,     // not postgresql://...
    NotAUrl,
    Password,          // it holds a password
    NoDatabase,        // it names no database
    Fragment,          // #...
    SslMode,           // sslmode=`value` is none of kSslModes
    HostNotSocket,     // host=`value` is no socket's folder
    UnknownParameter,  // `value`=...
  };
  Kind kind = Kind::None;
  QString value;
  QString english() const;
};

// The sslmode values a URL may give.
extern const QStringList kSslModes;

// Nothing, and the reason, for a URL that is not one, names no database,
// or holds a password (the reason never repeats the password).
std::optional<DatabaseUrl> parseDatabaseUrl(const QString& text, QString* error, UrlProblem* problem = nullptr);

// Why the database took nothing: the window words it in its language,
// english() for the command line and logs.
struct DatabaseFailure {
  enum class Kind {
    None,
    Server,        // the server's or libpq's own words, `systemText`
    Interrupted,   // given up: the program is ending
    NoAnswer,      // no answer within `seconds`
    NoDriver,      // Qt SQL's PostgreSQL driver is not installed
    OtherVersion,  // the records have schema `version`, not this program's
    ForeignTable,  // a production_records table this program did not make
    NoTable,       // no production records table yet
    File,          // the record file `path` or its state: `systemText`
  };
  Kind kind = Kind::None;
  QString url;  // the database as shown
  QString systemText;
  double seconds = 0;
  int version = 0;
  QString path;
  QString english() const;
  friend bool operator==(const DatabaseFailure&, const DatabaseFailure&) = default;
};

// One connection, used in the thread that made the object (Qt SQL's
// connections are per thread).
class RecordDatabase {
 public:
  // `connectSeconds`: how long making the connection may take (libpq waits
  // at least 2 s). `callTimeoutMs` > 0: a call in the database without a
  // timeout of its own is broken off from this side after that long (the
  // server may have stopped answering altogether).
  explicit RecordDatabase(const DatabaseUrl& url, int connectSeconds = 10, int callTimeoutMs = 0);
  ~RecordDatabase();
  RecordDatabase(const RecordDatabase&) = delete;
  RecordDatabase& operator=(const RecordDatabase&) = delete;

  const DatabaseUrl& url() const { return url_; }
  // Connects unless connected; false with the reason (the URL and the
  // server's or libpq's words).
  bool open(QString* error);
  void close();
  bool isOpen() const;
  QSqlDatabase connection() const;

  // Makes the table, its indexes and the schema version unless they are
  // there; `created` says which. Refused for a database of another version,
  // or with a production_records table this program did not make.
  bool initSchema(bool* created, QString* error);
  // Whether the database holds this program's schema; false with the
  // reason (how to make it, or both versions).
  bool checkSchema(QString* error);

  // Stores the rows (a JSON array of objects keyed by column, as
  // shipRowOf() makes them) in order, in one transaction; a record whose
  // record_id is stored already is left as it is. How many were new;
  // nothing (and the reason) when none was stored; `refused` then says
  // whether the server refused what a row holds (a text it cannot store, a
  // constraint), which trying again will not mend. `timeoutMs` > 0 bounds
  // the statement: the server's timeout, and a second later this side's.
  std::optional<int> insertRows(const QByteArray& rowsJson, int timeoutMs, QString* error, bool* refused = nullptr);

  // The reason of the connection's last failure, as shown.
  QString lastError() const;
  // Why the last call that failed did, as a cause.
  const DatabaseFailure& lastFailure() const { return failure_; }

  // Breaks off a statement under way, and every later one, from any
  // thread: the call blocked in the database returns at once with an error
  // (the server's transaction is rolled back). For a program's end, whose
  // deadline a stopped or unreachable server would never let its own timeout
  // keep.
  class Interrupter {
   public:
    virtual ~Interrupter() = default;
    virtual void interrupt() = 0;
  };
  std::shared_ptr<Interrupter> interrupter() const;

 private:
  struct Call;
  class SocketInterrupter;

  DatabaseUrl url_;
  int connectSeconds_;
  int callTimeoutMs_;
  QString name_;
  std::shared_ptr<SocketInterrupter> interrupter_;
  DatabaseFailure failure_;
  // Keeps `failure` and says it in `error`; false.
  bool failWith(DatabaseFailure failure, QString* error);
};

}  // namespace zelbrix
