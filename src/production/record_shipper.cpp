#include "record_shipper.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace zelbrix {

namespace {
// After a deadline, how long a call broken off in the database may take to
// return before its thread is let go; at a program's end it comes out of
// the time promised.
constexpr int kBreakOffMs = 500;
std::atomic<int> threadsLeft{0};

// Held while a state file is read or replaced: a shipper that takes a file
// over from one being replaced reads what that one wrote last, and that
// one, once it knows it is replaced, writes nothing more. Never destroyed:
// a thread let go may still come by at the process's end.
QMutex& stateLock(const QString& path) {
  static auto* registry = new QMutex;
  static auto* locks = new std::map<QString, std::unique_ptr<QMutex>>;
  QMutexLocker lock(registry);
  std::unique_ptr<QMutex>& found = (*locks)[path];
  if (!found) found = std::make_unique<QMutex>();
  return *found;
}

// A record file or its state file that failed, with the system's words.
DatabaseFailure fileFailure(const QString& path, const QString& systemText) {
  DatabaseFailure failure;
  failure.kind = DatabaseFailure::Kind::File;
  failure.path = path;
  failure.systemText = systemText;
  return failure;
}

// The database's words without the URL in front, for a line set aside.
QString withoutUrl(const QString& error, const RecordDatabase& db) {
  const QString prefix = db.url().text() + u": "_s;
  return error.startsWith(prefix) ? error.mid(prefix.size()) : error;
}

}  // namespace

ShipStep shipLines(RecordDatabase& db, const QString& path, qint64 offset, int linesBefore, int maxRecords,
                   bool takeUnended, qint64 limit, int timeoutMs) {
  ShipStep step;
  step.end = offset;
  auto read = [&](qint64 from, int before, int records, qint64 until, SpoolBatch& batch) {
    QString error;
    if (readSpoolBatch(path, from, before, records, takeUnended, batch, &error, until)) return true;
    step.error = error;
    step.fileFailed = true;
    return false;
  };
  auto dealtWith = [&](const SpoolBatch& batch) {
    step.end = batch.end;
    step.lines += batch.lines;
    step.invalid.insert(step.invalid.end(), batch.invalid.begin(), batch.invalid.end());
  };
  SpoolBatch batch;
  if (!read(offset, linesBefore, maxRecords, limit, batch)) return step;
  if (batch.records == 0) {
    dealtWith(batch);
    return step;
  }
  QString error;
  bool refused = false;
  if (const auto inserted = db.insertRows(batch.rows, timeoutMs, &error, &refused)) {
    step.records = batch.records;
    step.inserted = *inserted;
    dealtWith(batch);
    return step;
  }
  if (!refused) {
    step.error = error;
    step.failure = db.lastFailure();
    return step;
  }
  // One row spoils its batch: row by row, the others are stored.
  while (step.end < batch.end) {
    SpoolBatch one;
    if (!read(step.end, linesBefore + step.lines, 1, batch.end, one)) return step;
    if (one.lines == 0) break;
    if (one.records == 1) {
      const auto inserted = db.insertRows(one.rows, timeoutMs, &error, &refused);
      if (!inserted && !refused) {
        step.error = error;
        step.failure = db.lastFailure();
        return step;
      }
      if (inserted) {
        ++step.records;
        step.inserted += *inserted;
      } else {
        // The record is the last line read: a batch ends with its last record.
        step.refused.push_back(
            {linesBefore + step.lines + one.lines, u"refused by the database: "_s + withoutUrl(error, db)});
      }
    }
    dealtWith(one);
  }
  return step;
}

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
  bool interrupted = false;  // asked before the worker had its connection
  // How far each file is confirmed, as the worker last knew it.
  std::map<QString, qint64> offsets;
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
    // A statement's own timeout is given with each insert; anything else
    // that hangs is broken off after as long.
    db_ = std::make_unique<RecordDatabase>(url_, options_.connectSeconds, options_.statementMs);
    {
      QMutexLocker lock(&link_->mutex);
      link_->interrupter = db_->interrupter();
      if (link_->interrupted) link_->interrupter->interrupt();
    }
    poll_.start(options_.pollMs);
  }

  void stop() { quitThread(); }

  void addFile(const QString& file) {
    for (const Spool& s : spools_)
      if (s.path == file) return wake();
    Spool spool;
    spool.path = file;
    {
      QMutexLocker lock(&stateLock(file));
      spool.state = readShipState(file, url_.text());
      // Written at once, so that a program ending before the database comes
      // back leaves a trace for the next one to find.
      if (!QFileInfo::exists(shipStatePath(file)) && !cancelled()) {
        spool.state.file = fileIdentity(file, 0).value_or(FileIdentity{});
        QString error;
        if (!writeShipState(file, spool.state, &error)) stateFailure_ = fileFailure(shipStatePath(file), error);
      }
    }
    spool.counted = spool.state.offset;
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

  // Counts the whole lines appended since the last count. A file that is
  // not the one shipped so far (replaced, rewritten, moved away) is shipped
  // from its start: the database keeps what it has once.
  void recount() {
    for (Spool& s : spools_) {
      const auto now = fileIdentity(s.path, s.state.offset);
      if (!now || *now != s.state.file) {
        s.state = ShipState{};
        s.state.database = url_.text();
        s.state.file = fileIdentity(s.path, 0).value_or(FileIdentity{});
        s.counted = 0;
        s.waiting = 0;
      }
      const qint64 size = QFileInfo(s.path).size();
      // A line written in part was taken back: counted again from the offset.
      if (size < s.counted) {
        s.counted = s.state.offset;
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
      if (!db_->open(&error) || !db_->checkSchema(&error)) return failed(db_->lastFailure());
    }
    int timeout = options_.statementMs;
    if (finishing_) timeout = int(std::clamp<qint64>(deadline_.remainingTime(), 1, timeout));
    const ShipStep step = shipLines(*db_, spool->path, spool->state.offset, spool->state.lines, options_.batchRecords,
                                    false, spool->counted, timeout);
    if (step.end > spool->state.offset) {
      // Killed here, the lines are shipped again next time and the database
      // keeps them once.
      spool->state.offset = step.end;
      spool->state.lines += step.lines;
      spool->waiting = std::max(0, spool->waiting - step.lines);
      std::vector<SpoolBatch::Invalid> setAside = step.invalid;
      setAside.insert(setAside.end(), step.refused.begin(), step.refused.end());
      std::sort(setAside.begin(), setAside.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
      spool->state.setAsideCount += int(setAside.size());
      for (const SpoolBatch::Invalid& aside : setAside)
        if (int(spool->state.setAside.size()) < kSetAsideNamed) spool->state.setAside.push_back(aside);
      if (!writeState(*spool)) return quitThread();
    } else if (step.error.isEmpty()) {
      spool->waiting = 0;  // the file changed under the count: counted again as it grows
    }
    if (!step.error.isEmpty()) return failed(step.fileFailed ? fileFailure(spool->path, step.error) : step.failure);
    lastFailure_ = {};
    retryMs_ = 0;
    publish();
    shipSoon();
  }

  // False once this worker's shipper has let go of it: a successor may be
  // shipping the same file by now, and its state is the one kept.
  bool writeState(Spool& spool) {
    QMutexLocker lock(&stateLock(spool.path));
    if (cancelled()) return false;
    spool.state.file = fileIdentity(spool.path, spool.state.offset).value_or(FileIdentity{});
    QString error;
    if (writeShipState(spool.path, spool.state, &error))
      stateFailure_ = {};
    else
      stateFailure_ = fileFailure(shipStatePath(spool.path), error);
    return true;
  }

  void failed(const DatabaseFailure& failure) {
    db_->close();
    lastFailure_ = failure;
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
    status.lastFailure = lastFailure_.kind == DatabaseFailure::Kind::None ? stateFailure_ : lastFailure_;
    status.lastError = status.lastFailure.english();
    for (const Spool& s : spools_) {
      status.setAside += s.state.setAsideCount;
      if (status.firstSetAside.isEmpty() && !s.state.setAside.empty())
        status.firstSetAside = u"%1:%2: %3"_s.arg(QDir::toNativeSeparators(s.path))
                                   .arg(s.state.setAside.front().line)
                                   .arg(s.state.setAside.front().reason);
    }
    QMutexLocker lock(&link_->mutex);
    for (const Spool& s : spools_) link_->offsets[s.path] = s.state.offset;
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
  DatabaseFailure lastFailure_;
  DatabaseFailure stateFailure_;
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
  stopSoon();
  endThread(QDeadlineTimer(0), QDeadlineTimer(kBreakOffMs));
}

void RecordShipper::stopSoon() {
  post([](ShipWorker& w) { w.stop(); });
  QMutexLocker lock(&link_->mutex);
  link_->owner = nullptr;
  link_->cancelled = true;
  link_->interrupted = true;
  if (link_->interrupter) link_->interrupter->interrupt();
}

bool RecordShipper::ended() const {
  QMutexLocker lock(&link_->mutex);
  return link_->ended;
}

bool RecordShipper::endThread(QDeadlineTimer interruptAt, QDeadlineTimer letGoAt) {
  if (!thread_.joinable()) return true;
  QMutexLocker lock(&link_->mutex);
  auto ended = [&](QDeadlineTimer until) {
    while (!link_->ended)
      if (!link_->changed.wait(&link_->mutex, until)) break;
    return link_->ended;
  };
  const bool inTime = ended(interruptAt);
  if (!inTime) {
    link_->interrupted = true;
    if (link_->interrupter) link_->interrupter->interrupt();
    ended(letGoAt);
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
  return inTime;
}

int RecordShipper::threadsLeftRunning() { return threadsLeft.load(); }

void RecordShipper::watch(const QString& recordFile) {
  const QString file = QFileInfo(recordFile).absoluteFilePath();
  if (!watched_.contains(file)) watched_ << file;
  post([file](ShipWorker& w) { w.addFile(file); });
}

void RecordShipper::wake() {
  post([](ShipWorker& w) { w.wake(); });
}

RecordShipper::Finish RecordShipper::finish(int ms) {
  // The worker ends its thread itself in time for a call broken off at its
  // deadline to return before `ms` are over.
  const QDeadlineTimer end(ms);
  const QDeadlineTimer worker(std::max(0, ms - kBreakOffMs));
  post([worker](ShipWorker& w) { w.finishBy(worker); });
  endThread(worker, end);
  // Counted in the files, from what the worker had confirmed: whatever it
  // was doing when it was stopped, and whatever it had not heard of yet.
  std::map<QString, qint64> offsets;
  {
    QMutexLocker lock(&link_->mutex);
    offsets = link_->offsets;
  }
  Finish left;
  for (const QString& file : watched_) {
    const auto known = offsets.find(file);
    const qint64 offset = known != offsets.end() ? known->second : readShipState(file, database_.text()).offset;
    const int lines = wholeLinesFrom(file, offset).value_or(0);
    if (lines == 0) continue;
    left.waiting += lines;
    left.files << file;
  }
  left.timedOut = left.waiting > 0 && worker.hasExpired();
  return left;
}

RecordShipper::Status RecordShipper::status() const {
  QMutexLocker lock(&mutex_);
  return status_;
}

void RecordShipper::publish(const Status& status) {
  {
    QMutexLocker lock(&mutex_);
    if (status_ == status) return;
    status_ = status;
  }
  emit statusChanged(status.waiting, status.lastError);
}

QString RecordShipper::statusText(const Status& status) {
  QStringList parts;
  if (status.waiting > 0 || !status.lastError.isEmpty()) {
    QString text =
        status.waiting == 1 ? u"database: 1 record waiting"_s : u"database: %1 records waiting"_s.arg(status.waiting);
    if (!status.lastError.isEmpty()) text += u", last error "_s + status.lastError;
    parts << text;
  }
  if (status.setAside > 0)
    parts << (status.setAside == 1
                  ? u"database: 1 line set aside (%1)"_s.arg(status.firstSetAside)
                  : u"database: %1 lines set aside (the first %2)"_s.arg(status.setAside).arg(status.firstSetAside));
  return parts.join(u"; "_s);
}

}  // namespace zelbrix
