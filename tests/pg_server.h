// A PostgreSQL server of its own, for the tests and benchmarks of the plant's
// database: Debian's postgresql package (initdb and pg_ctl from
// /usr/lib/postgresql/N/bin), a cluster in a temporary folder, listening only
// on a Unix socket in that folder, stopped and removed at the end.
//
// initdb and postgres refuse to run as root, and the tests run as root in CI
// (a clean container started by .ci/run, then scripts/test). Run as root, the
// server therefore runs as the user nobody (util-linux's runuser), who is
// given the folder; the folder is made under QDir::tempPath(), which nobody
// must be able to reach (/tmp is). As any other user it runs as that user.
// Clients log in as kUser with the password from PGPASSWORD (password
// authentication is on, as on a plant's server).
#pragma once

#include <QString>

class QProcess;
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace zelbrix::test {

class PgServer {
 public:
  static constexpr const char* kUser = "zelbrix";

  // Makes the cluster and starts it; ok() says whether that worked, error()
  // why not. `durable`: fsync as a real server does (benchmarks); tests run
  // without it.
  explicit PgServer(bool durable = false);
  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  bool ok() const { return error_.isEmpty(); }
  bool running() const { return running_; }
  const QString& error() const { return error_; }
  // kUser's password.
  const QString& password() const { return password_; }
  QString socketFolder() const { return dir_.path(); }
  // postgresql://zelbrix@/DATABASE?host=FOLDER
  QString url(const QString& database) const;

  bool start(QString* error);
  // A fast shutdown: sessions are ended, as when the server's machine goes down.
  bool stop(QString* error);
  bool createDatabase(const QString& name, QString* error);
  // Starts psql on DATABASE in `session`, reading statements from its
  // standard input (a session that holds locks while the test goes on).
  void startSession(QProcess& session, const QString& database) const;
  // Runs SQL with psql; its output without headers, fields split by '|'.
  std::optional<QString> sql(const QString& database, const QString& statement, QString* error = nullptr) const;

 private:
  QStringList psqlArguments(const QString& database) const;
  bool runAsServer(const QString& tool, const QStringList& arguments, QString* error) const;

  QTemporaryDir dir_;
  QString bin_;
  QString password_;
  bool durable_;
  bool running_ = false;
  QString error_;
};

}  // namespace zelbrix::test
