#include "record_shipper.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <vector>

#include "record_spool.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

namespace {
// After a deadline, how long a call broken off in the database may take to
// return before its thread is let go.
constexpr int kBreakOffMs = 500;
// How long a shipper being destroyed lets a batch under way end by itself.
constexpr int kStopMs = 1000;
std::atomic<int> threadsLeft{0};
}  // namespace

// What the shipper and its thread share: the thread may outlive a shipper
// that gave up waiting for it, and then publishes and writes nothing.
struct ShipperLink {
  QMutex mutex;
  QWaitCondition changed;
  RecordShipper* owner = nullptr;
  ShipWorker* worker = nullptr;  // while the thread's event loop may run
  std::shared_ptr<RecordDatabase::Interrupter> interrupter;
  bool started = false;
  bool ended = false;
  bool cancelled = false;
};

class ShipWorker final : public QObject {
 public:
  ShipWorker(std::shared_ptr<ShipperLink> link, const DatabaseUrl& url, const RecordShipper::Options& options,
             QEventLoop& loop)
      : link_(std::move(link)), url_(url), options_(options), loop_(loop), retry_(this), poll_(this) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { ship(); });
    connect(&poll_, &QTimer::timeout, this, [this] { wake(); });
  }

  // In the thread, once it runs.
  void begin() {
    db_ = std::make_unique<RecordDatabase>(url_, options_.connectSeconds);
    {
      QMutexLocker lock(&link_->mutex);
      link_->interrupter = db_->interrupter();
    }
    poll_.start(options_.pollMs);
  }

  void stop() { quitThread(); }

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
      if (!cancelled() && !writeShipState(file, spool.state, &error)) stateError_ = error;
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
    // A shipper that let go of this thread may have a successor on the same
    // file by now: its state is the one kept.
    if (cancelled()) return quitThread();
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
    loop_.quit();
  }

  bool cancelled() const {
    QMutexLocker lock(&link_->mutex);
    return link_->cancelled;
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
  QEventLoop& loop_;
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
  thread_ = std::thread([link = link_, url = database_, options = options_] {
    {
      // The worker and its connection are made, used and ended here.
      QEventLoop loop;
      ShipWorker worker(link, url, options, loop);
      {
        QMutexLocker lock(&link->mutex);
        link->worker = &worker;
        link->started = true;
        link->changed.wakeAll();
      }
      worker.begin();
      loop.exec();
      QMutexLocker lock(&link->mutex);
      link->worker = nullptr;
    }
    QMutexLocker lock(&link->mutex);
    link->ended = true;
    link->changed.wakeAll();
  });
  // Until then nothing could be handed to the worker.
  QMutexLocker lock(&link_->mutex);
  while (!link_->started) link_->changed.wait(&link_->mutex);
}

template <typename Call>
void RecordShipper::post(Call call) {
  QMutexLocker lock(&link_->mutex);
  if (ShipWorker* w = link_->worker) QMetaObject::invokeMethod(w, [w, call] { call(*w); }, Qt::QueuedConnection);
}

RecordShipper::~RecordShipper() {
  post([](ShipWorker& w) { w.stop(); });
  endThread(QDeadlineTimer(kStopMs));
}

void RecordShipper::endThread(QDeadlineTimer deadline) {
  if (!thread_.joinable()) return;
  QMutexLocker lock(&link_->mutex);
  auto ended = [&](QDeadlineTimer until) {
    while (!link_->ended)
      if (!link_->changed.wait(&link_->mutex, until)) break;
    return link_->ended;
  };
  if (!ended(deadline)) {
    if (link_->interrupter) link_->interrupter->interrupt();
    ended(QDeadlineTimer(kBreakOffMs));
  }
  link_->owner = nullptr;
  link_->cancelled = true;
  const bool done = link_->ended;
  lock.unlock();
  if (done) {
    thread_.join();
  } else {
    // Stuck where it cannot be broken off (a connection being made): it
    // ends on its own, unheard.
    thread_.detach();
    ++threadsLeft;
  }
}

int RecordShipper::threadsLeftRunning() { return threadsLeft.load(); }

void RecordShipper::watch(const QString& recordFile) {
  post([recordFile](ShipWorker& w) { w.addFile(recordFile); });
}

void RecordShipper::wake() {
  post([](ShipWorker& w) { w.wake(); });
}

int RecordShipper::finish(int ms) {
  // The worker ends its thread itself by the deadline, unless a call into
  // the database holds it past it: that call is then broken off.
  const QDeadlineTimer deadline(ms);
  post([deadline](ShipWorker& w) { w.finishBy(deadline); });
  endThread(deadline);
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
