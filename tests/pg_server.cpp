#include "pg_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zelbrix::test {
namespace {

constexpr int kPort = 5432;  // only names the socket file in the folder

// The newest server of the postgresql package.
QString serverBin() {
  const QDir versions(u"/usr/lib/postgresql"_s);
  QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  for (auto it = found.crbegin(); it != found.crend(); ++it) {
    const QString bin = versions.filePath(*it + u"/bin"_s);
    if (QFile::exists(bin + u"/initdb"_s) && QFile::exists(bin + u"/pg_ctl"_s)) return bin;
  }
  return {};
}

bool asRoot() { return ::geteuid() == 0; }

}  // namespace

PgServer::PgServer(bool durable)
    : dir_(QDir::tempPath() + u"/zelbrix-pg-XXXXXX"_s),
      bin_(serverBin()),
      password_(u"pw-"_s + QUuid::createUuid().toString(QUuid::Id128)),
      durable_(durable) {
  if (bin_.isEmpty()) {
    error_ = u"no PostgreSQL server: install Debian's postgresql package (scripts/setup.sh does)"_s;
    return;
  }
  if (!dir_.isValid()) {
    error_ = u"no temporary folder: "_s + dir_.errorString();
    return;
  }
  const QString passwordFile = dir_.filePath(u"password"_s);
  {
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(password_.toUtf8() + '\n') <= 0) {
      error_ = u"the password file cannot be written"_s;
      return;
    }
  }
  if (asRoot()) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
      error_ = u"running as root, the server needs the user nobody, and there is none"_s;
      return;
    }
    const QByteArray path = QFile::encodeName(dir_.path());
    if (::chown(path.constData(), nobody->pw_uid, nobody->pw_gid) != 0 ||
        ::chown(QFile::encodeName(passwordFile).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
      error_ = u"the folder cannot be given to nobody"_s;
      return;
    }
  }
  QString reason;
  if (!runAsServer(u"initdb"_s,
                   {u"-D"_s, dir_.filePath(u"data"_s), u"-U"_s, QString::fromLatin1(kUser), u"--pwfile"_s, passwordFile,
                    u"-A"_s, u"scram-sha-256"_s, u"-E"_s, u"UTF8"_s, u"--locale=C"_s, u"--no-sync"_s},
                   &reason)) {
    error_ = u"initdb failed: "_s + reason;
    return;
  }
  QFile::remove(passwordFile);
  if (!start(&reason)) error_ = u"the server did not start: "_s + reason;
}

PgServer::~PgServer() {
  if (running_) stop(nullptr);
}

QString PgServer::url(const QString& database) const {
  return u"postgresql://%1@/%2?host=%3"_s.arg(QString::fromLatin1(kUser), database, socketFolder());
}

bool PgServer::runAsServer(const QString& tool, const QStringList& arguments, QString* error) const {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  const QString program = bin_ + u'/' + tool;
  if (asRoot())
    process.start(u"runuser"_s, QStringList{u"-u"_s, u"nobody"_s, u"--"_s, program} + arguments);
  else
    process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (error) *error = process.errorString() + u": "_s + QString::fromLocal8Bit(process.readAll());
    return false;
  }
  return true;
}

bool PgServer::start(QString* error) {
  QStringList options{u"-k"_s, socketFolder(), u"-p"_s, QString::number(kPort), u"-c"_s, u"listen_addresses="_s,
                      u"-c"_s, u"max_connections=40"_s, u"-c"_s, u"shared_buffers=64MB"_s};
  if (!durable_) options << u"-c"_s << u"fsync=off"_s << u"-c"_s << u"synchronous_commit=off"_s;
  running_ = runAsServer(u"pg_ctl"_s,
                         {u"-D"_s, dir_.filePath(u"data"_s), u"-l"_s, dir_.filePath(u"server.log"_s), u"-w"_s,
                          u"-t"_s, u"60"_s, u"-o"_s, options.join(u' '), u"start"_s},
                         error);
  return running_;
}

bool PgServer::stop(QString* error) {
  running_ = false;
  return runAsServer(u"pg_ctl"_s, {u"-D"_s, dir_.filePath(u"data"_s), u"-m"_s, u"fast"_s, u"-w"_s, u"stop"_s}, error);
}

bool PgServer::createDatabase(const QString& name, QString* error) {
  return sql(u"postgres"_s, u"CREATE DATABASE \"%1\""_s.arg(name), error).has_value();
}

QStringList PgServer::psqlArguments(const QString& database) const {
  return {u"-X"_s, u"-A"_s, u"-t"_s, u"-q"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s, socketFolder(), u"-p"_s,
          QString::number(kPort), u"-U"_s, QString::fromLatin1(kUser), u"-d"_s, database};
}

void PgServer::startSession(QProcess& session, const QString& database) const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"PGPASSWORD"_s, password_);
  environment.remove(u"PGPASSFILE"_s);
  session.setProcessEnvironment(environment);
  session.start(bin_ + u"/psql"_s, psqlArguments(database));
}

std::optional<QString> PgServer::sql(const QString& database, const QString& statement, QString* error) const {
  QProcess psql;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"PGPASSWORD"_s, password_);
  environment.remove(u"PGPASSFILE"_s);
  psql.setProcessEnvironment(environment);
  psql.start(bin_ + u"/psql"_s, psqlArguments(database) + QStringList{u"-c"_s, statement});
  if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
    if (error) *error = psql.errorString() + u": "_s + QString::fromLocal8Bit(psql.readAllStandardError());
    return std::nullopt;
  }
  return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}

}  // namespace zelbrix::test
