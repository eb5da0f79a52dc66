// Ships record files to the plant's database from a thread of its own:
// lines are appended to the local file first, exactly as without a
// database, and the shipper then inserts those not yet confirmed, in
// batches and in order, remembering how far it got in a state file beside
// each record file. A database that is away, refuses or is slow never holds
// up a run: the shipper retries with a growing pause and says how many
// records wait, and why. A record the database refuses for what it holds
// is set aside, and the records after it go on.
#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>
#include <vector>

#include "record_db.h"
#include "record_spool.h"

namespace zelbrix {

class ShipWorker;
struct ShipperLink;

// What came of shipping lines of a record file from an offset: the lines
// dealt with (stored, found stored already, or set aside) and, when it
// stopped short, why.
struct ShipStep {
  qint64 end = 0;  // the offset after the lines dealt with
  int lines = 0;
  int records = 0;   // records the database holds now
  int inserted = 0;  // ... of which this step stored
  // Lines left out: lines that are no records, and records the database
  // refused for what they hold.
  std::vector<SpoolBatch::Invalid> invalid;
  std::vector<SpoolBatch::Invalid> refused;
  // Empty: every line up to `end` was dealt with, as asked. Else why not,
  // and whether the file (rather than the database) failed; the database's
  // failure also as a cause.
  QString error;
  bool fileFailed = false;
  DatabaseFailure failure;
};

// Ships up to `maxRecords` records from `offset` (line `linesBefore` + 1)
// up to `limit` (-1: the end; see readSpoolBatch). A batch the database
// refuses for what it holds is tried again row by row: the rows it takes
// are stored, the ones it refuses set aside. `timeoutMs` bounds each
// statement.
ShipStep shipLines(RecordDatabase& db, const QString& path, qint64 offset, int linesBefore, int maxRecords,
                   bool takeUnended, qint64 limit, int timeoutMs);

class RecordShipper final : public QObject {
  Q_OBJECT
 public:
  struct Options {
    int batchRecords = 2000;
    // How long a connection may take; the command line takes the least,
    // so that it never waits long at its end.
    int connectSeconds = 5;
    // A statement taking longer is given up (by the server, and a second
    // later from this side) and retried.
    int statementMs = 15000;
    // The pause before the first retry, doubled after every failure up to
    // the longest.
    int firstRetryMs = 1000;
    int longestRetryMs = 60000;
    // How often the files are looked at for lines that another program
    // appended.
    int pollMs = 5000;
  };

  struct Status {
    int waiting = 0;    // whole lines not yet confirmed by the database
    QString lastError;  // empty while shipping works
    DatabaseFailure lastFailure;  // the same as a cause
    // Lines shipping left out (no records, or records the database refused
    // for what they hold), and the first of them: "FILE:LINE: reason".
    int setAside = 0;
    QString firstSetAside;
    bool operator==(const Status&) const = default;
  };

  // What a program about to end leaves.
  struct Finish {
    int waiting = 0;    // whole lines not confirmed, counted in the files
    QStringList files;  // the files that hold them
    // The database did not answer before the deadline (rather than
    // refusing, or nothing being left).
    bool timedOut = false;
  };

  explicit RecordShipper(const DatabaseUrl& database, QObject* parent = nullptr);
  RecordShipper(const DatabaseUrl& database, const Options& options, QObject* parent = nullptr);
  // Stops shipping and the thread: a batch under way is broken off (it is
  // shipped again next time); waits at most half a second.
  ~RecordShipper() override;
  RecordShipper(const RecordShipper&) = delete;
  RecordShipper& operator=(const RecordShipper&) = delete;

  const DatabaseUrl& database() const { return database_; }
  // Ships this record file too, from where its state file says (from the
  // start without one); a file watched already is not added again.
  void watch(const QString& recordFile);
  // Lines were appended: ship them now, unless the shipper is pausing
  // before a retry.
  void wake();
  // Ships until nothing waits or `ms` have passed, then stops. For a program
  // about to end: the thread has ended when this returns, unless a call into
  // the database could not be broken off (see threadsLeftRunning()).
  Finish finish(int ms);
  // Stops without waiting (a shipper replaced): a call under way is broken
  // off, and from now on nothing is published or written to a state file.
  void stopSoon();
  // Whether the thread has ended (after stopSoon(), soon).
  bool ended() const;

  // Shipper threads that were let go while stuck in the database (a
  // connection being made cannot be broken off): the process must then end
  // without tearing down the libraries under them (std::_Exit).
  static int threadsLeftRunning();

  Status status() const;
  // "database: 37 records waiting, last error …; 1 line set aside (…)"
  // (empty when nothing waits, nothing failed and nothing was set aside).
  static QString statusText(const Status& status);

 signals:
  // Emitted from the shipper's thread whenever the status changes.
  void statusChanged(int waiting, const QString& lastError);

 private:
  friend class ShipWorker;
  void publish(const Status& status);
  // Hands `call` to the worker in its thread, while it runs.
  template <typename Call>
  void post(Call call);
  // Waits for the thread to end until `interruptAt`, then breaks off the
  // call in the database and waits until `letGoAt`; a thread that still
  // does not end is left to end on its own, cut off from this object and
  // writing no state. Whether the thread ended by `interruptAt`.
  bool endThread(QDeadlineTimer interruptAt, QDeadlineTimer letGoAt);

  DatabaseUrl database_;
  Options options_;
  // A thread of our own rather than a QThread: joining it waits until the
  // thread's own storage is released too (libpq's TLS state among it).
  std::thread thread_;
  std::shared_ptr<ShipperLink> link_;
  // The files handed to watch(), for the count at the end.
  QStringList watched_;
  mutable QMutex mutex_;
  Status status_;
};

}  // namespace zelbrix
