#include "record_shipper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "record_spool.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

// What the shipper and its thread share: the thread may outlive a shipper
// that gave up waiting for it, and then publishes nothing.
struct ShipperLink {
  QMutex mutex;
  RecordShipper* owner = nullptr;
};

class ShipWorker final : public QObject {
 public:
  ShipWorker(std::shared_ptr<ShipperLink> link, const DatabaseUrl& url, const RecordShipper::Options& options)
      : link_(std::move(link)), url_(url), options_(options), retry_(this), poll_(this) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { ship(); });
    connect(&poll_, &QTimer::timeout, this, [this] { wake(); });
  }

  // In the thread, once it runs.
  void begin() {
    db_ = std::make_unique<RecordDatabase>(url_, options_.connectSeconds);
    poll_.start(options_.pollMs);
  }

  void addFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    for (const Spool& s : spools_)
      if (s.path == file) return wake();
    Spool spool;
    spool.path = file;
    spool.state = readShipState(file, url_.text());
    spool.counted = spool.state.offset;
    // Written at once, so that a program ending before the database comes
    // back leaves a trace for the next one to find.
    if (!QFileInfo::exists(shipStatePath(file))) {
      QString error;
      if (!writeShipState(file, spool.state, &error)) stateError_ = error;
    }
    spools_.push_back(std::move(spool));
    wake();
  }

  void wake() {
    recount();
    if (!retry_.isActive()) shipSoon();
  }

  void finishBy(QDeadlineTimer deadline) {
    finishing_ = true;
    deadline_ = deadline;
    retry_.stop();
    recount();
    ship();
  }

 private:
  struct Spool {
    QString path;
    ShipState state;
    // Whole lines from the state's offset up to here are counted in
    // `waiting`; only they are shipped, so that the count stays exact.
    qint64 counted = 0;
    int waiting = 0;
  };

  void shipSoon() {
    if (shipQueued_) return;
    shipQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          shipQueued_ = false;
          ship();
        },
        Qt::QueuedConnection);
  }

  int waiting() const {
    int total = 0;
    for (const Spool& s : spools_) total += s.waiting;
    return total;
  }

  // Counts the whole lines appended since the last count; a file that got
  // shorter was replaced and is shipped from its start.
  void recount() {
    for (Spool& s : spools_) {
      const qint64 size = QFileInfo(s.path).size();
      if (size < s.state.offset || size < s.counted) {
        s.state.offset = 0;
        s.state.lines = 0;
        s.counted = 0;
        s.waiting = 0;
      }
      if (size <= s.counted) continue;
      QFile file(s.path);
      if (!file.open(QIODevice::ReadOnly) || !file.seek(s.counted)) continue;
      qint64 left = size - s.counted;
      while (left > 0) {
        const QByteArray chunk = file.read(std::min<qint64>(left, 1 << 20));
        if (chunk.isEmpty()) break;
        s.waiting += int(chunk.count('\n'));
        s.counted += chunk.size();
        left -= chunk.size();
      }
    }
    publish();
  }

  // Ships one batch, and queues the next while there is more.
  void ship() {
    if (stopIfFinished()) return;
    Spool* spool = nullptr;
    for (Spool& s : spools_)
      if (s.waiting > 0) {
        spool = &s;
        break;
      }
    if (!spool) {
      retryMs_ = 0;
      return publish();
    }
    QString error;
    if (!db_->isOpen()) {
      if (finishing_ && deadline_.remainingTime() < options_.connectSeconds * 1000) return quitThread();
      if (!db_->open(&error) || !db_->checkSchema(&error)) return failed(error);
    }
    SpoolBatch batch;
    if (!readSpoolBatch(spool->path, spool->state.offset, spool->state.lines, options_.batchRecords, false, batch,
                        &error, spool->counted))
      return failed(u"%1: %2"_s.arg(spool->path, error));
    if (batch.records > 0) {
      int timeout = options_.statementMs;
      if (finishing_) timeout = int(std::clamp<qint64>(deadline_.remainingTime(), 1, timeout));
      if (!db_->insertRows(batch.rows, timeout, &error)) return failed(error);
    }
    // Killed here, the lines are shipped again next time and the database
    // keeps them once.
    spool->state.offset = batch.end;
    spool->state.lines += batch.lines;
    spool->waiting -= batch.lines;
    skipped_ += int(batch.invalid.size());
    stateError_.clear();
    if (!writeShipState(spool->path, spool->state, &error)) stateError_ = error;
    lastError_.clear();
    retryMs_ = 0;
    if (batch.lines == 0) spool->waiting = 0;  // the file changed under the count: counted again as it grows
    publish();
    shipSoon();
  }

  void failed(const QString& error) {
    db_->close();
    lastError_ = error;
    publish();
    retryMs_ = retryMs_ == 0 ? options_.firstRetryMs : std::min(retryMs_ * 2, options_.longestRetryMs);
    int pause = retryMs_;
    if (finishing_) {
      // Another attempt only while one can still end in time.
      const qint64 left = deadline_.remainingTime();
      if (left < options_.connectSeconds * 1000) return quitThread();
      pause = int(std::min<qint64>(std::min(pause, 500), left - options_.connectSeconds * 1000));
    }
    retry_.start(pause);
  }

  bool stopIfFinished() {
    if (!finishing_) return false;
    recount();
    if (waiting() > 0 && !deadline_.hasExpired()) return false;
    quitThread();
    return true;
  }

  void quitThread() {
    retry_.stop();
    poll_.stop();
    db_.reset();
    thread()->quit();
  }

  void publish() {
    RecordShipper::Status status;
    status.waiting = waiting();
    status.lastError = lastError_.isEmpty() ? stateError_ : lastError_;
    status.skipped = skipped_;
    QMutexLocker lock(&link_->mutex);
    if (link_->owner) link_->owner->publish(status);
  }

  std::shared_ptr<ShipperLink> link_;
  DatabaseUrl url_;
  RecordShipper::Options options_;
  std::unique_ptr<RecordDatabase> db_;
  std::vector<Spool> spools_;
  QTimer retry_;
  QTimer poll_;
  int retryMs_ = 0;
  bool shipQueued_ = false;
  bool finishing_ = false;
  QDeadlineTimer deadline_;
  QString lastError_;
  QString stateError_;
  int skipped_ = 0;
};

RecordShipper::RecordShipper(const DatabaseUrl& database, QObject* parent)
    : RecordShipper(database, Options{}, parent) {}

RecordShipper::RecordShipper(const DatabaseUrl& database, const Options& options, QObject* parent)
    : QObject(parent), database_(database), options_(options), link_(std::make_shared<ShipperLink>()) {
  link_->owner = this;
  thread_ = new QThread;
  thread_->setObjectName(u"record shipper"_s);
  worker_ = new ShipWorker(link_, database_, options_);
  worker_->moveToThread(thread_);
  // The worker and its connection end in the thread they lived in.
  connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->begin(); }, Qt::QueuedConnection);
}

RecordShipper::~RecordShipper() {
  if (thread_) thread_->quit();
  endThread(QDeadlineTimer((options_.connectSeconds + 1) * 1000 + options_.statementMs));
}

void RecordShipper::endThread(QDeadlineTimer deadline) {
  if (!thread_) return;
  if (thread_->wait(deadline)) {
    delete thread_;
  } else {
    // Stuck in a call to the database: it ends on its own, unheard.
    QMutexLocker lock(&link_->mutex);
    link_->owner = nullptr;
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
  }
  thread_ = nullptr;
  worker_ = nullptr;
}

void RecordShipper::watch(const QString& recordFile) {
  if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_, recordFile] { w->addFile(recordFile); });
}

void RecordShipper::wake() {
  if (worker_) QMetaObject::invokeMethod(worker_, [w = worker_] { w->wake(); });
}

int RecordShipper::finish(int ms) {
  if (worker_) {
    const QDeadlineTimer deadline(ms);
    QMetaObject::invokeMethod(worker_, [w = worker_, deadline] { w->finishBy(deadline); });
    // The worker ends the thread itself; its last attempt may begin just
    // before the deadline.
    if (!thread_->wait(QDeadlineTimer(ms + (options_.connectSeconds + 1) * 1000))) thread_->quit();
    endThread(QDeadlineTimer(500));
  }
  return status().waiting;
}

RecordShipper::Status RecordShipper::status() const {
  QMutexLocker lock(&mutex_);
  return status_;
}

void RecordShipper::publish(const Status& status) {
  {
    QMutexLocker lock(&mutex_);
    if (status_.waiting == status.waiting && status_.lastError == status.lastError &&
        status_.skipped == status.skipped)
      return;
    status_ = status;
  }
  emit statusChanged(status.waiting, status.lastError);
}

QString RecordShipper::statusText(const Status& status) {
  if (status.waiting == 0 && status.lastError.isEmpty()) return {};
  QString text = status.waiting == 1 ? u"database: 1 record waiting"_s
                                     : u"database: %1 records waiting"_s.arg(status.waiting);
  if (!status.lastError.isEmpty()) text += u", last error "_s + status.lastError;
  return text;
}

}  // namespace zelbrix
