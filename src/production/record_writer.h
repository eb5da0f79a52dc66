// The station's records, written from a thread of their own in the order the
// runs ended, so that a slow or hung record file (a network share that went
// away) never holds up the window, its tiles or Esc.
//
// A record that cannot be written waits (with those after it) and is tried
// again before each new record and every few seconds. While records wait
// they are also kept in a file of the application data folder
// (unwritten-records.jsonl, one record a line), where the next station
// finds and writes them if this one is closed first. Two stations open at
// once keep theirs in files of their own.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

#include "record_queue.h"

class QThread;
class QTimer;

namespace zelbrix {

class RecordWorker;

// Whether `path` lies on a network file system (NFS, SMB, ...), where
// appends from two machines can overwrite each other.
bool onNetworkFileSystem(const QString& path);

class RecordWriter final : public QObject {
  Q_OBJECT
 public:
  using NetworkCheck = std::function<bool(const QString& path)>;

  struct Options {
    // Empty: each record goes into the file of its own day (the day its run
    // ended), in `dailyFolder` (empty: the application data folder).
    QString file;
    QString dailyFolder;
    // False: written in the caller's thread, the outcome settled before
    // write() returns (a command line, which says at once what failed).
    bool threaded = true;
    // Records waiting are kept in a file of the application data folder, and
    // those an earlier station kept are taken up and written first.
    bool keepUnwritten = true;
    // How often records waiting are tried again.
    int retryMs = kRecordRetryMs;
    NetworkCheck onNetwork = &onNetworkFileSystem;
  };

  explicit RecordWriter(const Options& options, QObject* parent = nullptr);
  // A station's writer: `file` empty for the days' files.
  explicit RecordWriter(const QString& file, NetworkCheck onNetwork = &onNetworkFileSystem, QObject* parent = nullptr);
  // Returns once every record handed over has been written, or kept.
  ~RecordWriter() override;

  // Hands the record over; its id comes back in written().
  quint64 write(const QJsonObject& record);
  // Records still waiting go there too.
  void setFile(const QString& file);
  // Tries the records waiting again now.
  void retry();

  // Records handed over whose attempt has not come back yet.
  bool busy() const { return inFlight_ > 0; }
  int unwrittenCount() const { return unwrittenCount_; }
  bool isUnwritten(quint64 id) const { return unwritten_.count(id) > 0; }
  // Where and why the first record waiting could not be written (the why in
  // English, and as a cause).
  const QString& failedPath() const { return failedPath_; }
  QString failure() const { return failure_.english(); }
  const RecordWriteFailure& writeFailure() const { return failure_; }
  // The file unwritten records are kept in; empty while they are in memory only.
  const QString& keptIn() const { return keptIn_; }
  // The lines of the records waiting, first to last.
  const QList<QByteArray>& unwrittenLines() const { return unwrittenLines_; }

 signals:
  // Records went into these files (each named once) at the attempt that is
  // coming back; emitted just before attempted().
  void wroteInto(const QStringList& files);
  // An attempt has come back: the ids it wrote (maybe none); the counts
  // above are up to date.
  void attempted(const QList<quint64>& written);
  // The record file lies on a network file system and holds lines of other
  // hosts: two machines appending to it can overwrite each other's lines.
  void sharedWithOtherHosts(const QString& path, const QStringList& hosts);

 private:
  friend class RecordWorker;
  struct Outcome;
  // Runs on the writer's thread, then reports back here.
  void post(std::function<void(RecordWorker&)> work);
  void settle(const Outcome& outcome);

  QThread* thread_;
  RecordWorker* worker_;
  bool threaded_ = false;
  // Settled in the caller's thread before write() returns.
  bool direct_ = false;
  QTimer* retryTimer_;
  quint64 nextId_ = 1;
  int inFlight_ = 0;
  int unwrittenCount_ = 0;
  std::set<quint64> unwritten_;
  QString failedPath_;
  RecordWriteFailure failure_;
  QString keptIn_;
  QList<QByteArray> unwrittenLines_;
};

}  // namespace zelbrix
