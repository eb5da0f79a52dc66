#include "record_writer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

#include "record_queue.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

bool onNetworkFileSystem(const QString& path) {
#ifdef Q_OS_LINUX
  struct statfs fs{};
  if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
  switch (std::uint32_t(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2 and 3
    case 0x564C:      // NCP
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x73757245:  // Coda
      return true;
    case 0x65735546: {
      // FUSE is local as often as not: network when it is sshfs or a share
      // the desktop mounted (GNOME's gvfs: smb://, sftp://).
      const QByteArray type = QStorageInfo(path).fileSystemType();
      return type.startsWith("fuse.sshfs") || type == "fuse.gvfsd-fuse" || type.contains("smb") ||
             type.contains("nfs");
    }
    default: return false;
  }
#else
  Q_UNUSED(path);
  return false;
#endif
}

struct RecordWriter::Outcome {
  QList<quint64> written;
  QStringList files;  // those written into
  QList<quint64> waiting;
  QList<QByteArray> waitingLines;
  QString failedPath;
  RecordWriteFailure failure;
  QString keptIn;
  QString sharedPath;
  QStringList otherHosts;
};

namespace {

// Files in which stations keep records they could not write; each station
// holds one under a lock while it is open.
constexpr int kKeepingFiles = 9;
// Ids of records taken up from a keeping file, apart from those handed over.
constexpr quint64 kKeptIds = quint64(1) << 62;

}  // namespace

class RecordWorker final : public QObject {
 public:
  explicit RecordWorker(const RecordWriter::Options& options)
      : queue(options.file, options.dailyFolder),
        onNetwork_(options.onNetwork),
        ownHost_(QSysInfo::machineHostName()) {}

  // Takes a keeping file no other open station holds, and its records.
  void takeUpKept() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    for (int n = 1; n <= kKeepingFiles; ++n) {
      const QString path =
          QDir(folder).filePath(n == 1 ? u"unwritten-records.jsonl"_s : u"unwritten-records-%1.jsonl"_s.arg(n));
      auto lock = std::make_unique<QLockFile>(path + u".lock"_s);
      // Held as long as its station is open, however long that is.
      lock->setStaleLockTime(0);
      if (!lock->tryLock(0)) continue;
      lock_ = std::move(lock);
      keepPath_ = path;
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
          const QByteArray line = file.readLine().trimmed();
          if (!line.isEmpty()) queue.addLine(nextKeptId_++, line);
        }
      }
      keptCount_ = queue.size();
      keptFront_ = queue.empty() ? 0 : queue.waiting().front().id;
      kept_ = !queue.empty();
      return;
    }
  }

  RecordWriter::Outcome attempt() {
    RecordWriter::Outcome outcome;
    std::map<quint64, QString> paths;
    for (const RecordQueue::Waiting& record : queue.waiting()) paths[record.id] = queue.pathFor(record);
    std::set<QString> written;
    for (quint64 id : queue.writeWaiting()) {
      outcome.written << id;
      written.insert(paths[id]);
    }
    keep();
    for (const QString& path : written) {
      outcome.files << path;
      checkSharing(path, outcome);
    }
    for (const RecordQueue::Waiting& record : queue.waiting()) {
      outcome.waiting << record.id;
      outcome.waitingLines << record.line;
    }
    outcome.failedPath = queue.failedPath();
    outcome.failure = queue.failure();
    outcome.keptIn = kept_ ? keepPath_ : QString();
    return outcome;
  }

  RecordQueue queue;

 private:
  // The keeping file holds what waits, and nothing once nothing does.
  void keep() {
    const quint64 front = queue.empty() ? 0 : queue.waiting().front().id;
    if (keepPath_.isEmpty() || (queue.size() == keptCount_ && front == keptFront_)) return;
    keptCount_ = queue.size();
    keptFront_ = front;
    if (queue.empty()) {
      QFile::remove(keepPath_);
      kept_ = false;
      return;
    }
    // Unbuffered: Qt 6.4's commit() does not see a write that failed only
    // when its buffer was flushed (a full disk), and renames an empty file
    // into place. Only a file written whole keeps the records.
    QSaveFile file(keepPath_);
    kept_ = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (const RecordQueue::Waiting& record : queue.waiting())
      kept_ = kept_ && file.write(record.line) == record.line.size();
    kept_ = kept_ && file.commit();
    if (!kept_) {
      file.cancelWriting();
      // Tried again at the next attempt. An older keeping file stays: it may
      // hold records written since, but none is lost with it.
      keptCount_ = -1;
    }
  }

  // Lines of other hosts in a file on a network file system; each file is
  // read once, then only what was added since.
  void checkSharing(const QString& path, RecordWriter::Outcome& outcome) {
    auto [at, fresh] = sharing_.try_emplace(path);
    Sharing& s = at->second;
    if (fresh) s.network = onNetwork_ && onNetwork_(path);
    if (!s.network) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    if (file.size() < s.scanned) s.scanned = 0;
    if (!file.seek(s.scanned)) return;
    const qsizetype before = s.others.size();
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      if (!line.endsWith('\n')) break;  // still being written
      s.scanned += line.size();
      const QString host = QJsonDocument::fromJson(line).object().value(u"host"_s).toString();
      if (!host.isEmpty() && host != ownHost_ && !s.others.contains(host)) s.others << host;
    }
    if (s.others.size() > before) {
      outcome.sharedPath = path;
      outcome.otherHosts = s.others;
    }
  }

  struct Sharing {
    bool network = false;
    qint64 scanned = 0;
    QStringList others;
  };

  RecordWriter::NetworkCheck onNetwork_;
  QString ownHost_;
  std::unique_ptr<QLockFile> lock_;
  QString keepPath_;
  bool kept_ = false;
  int keptCount_ = 0;
  quint64 keptFront_ = 0;
  quint64 nextKeptId_ = kKeptIds;
  std::map<QString, Sharing> sharing_;
};

RecordWriter::RecordWriter(const Options& options, QObject* parent)
    : QObject(parent),
      thread_(new QThread(this)),
      worker_(new RecordWorker(options)),
      retryTimer_(new QTimer(this)) {
  thread_->setObjectName(u"records"_s);
  if (options.threaded) {
    worker_->moveToThread(thread_);
    thread_->start();
  }
  // Without a thread of its own (the system's limit reached) it writes from
  // the caller's: slower to answer, but no record lost.
  threaded_ = thread_->isRunning();
  direct_ = !options.threaded;
  retryTimer_->setInterval(options.retryMs);
  connect(retryTimer_, &QTimer::timeout, this, [this] {
    if (!busy()) retry();
  });
  if (options.keepUnwritten) post([](RecordWorker& worker) { worker.takeUpKept(); });
}

RecordWriter::RecordWriter(const QString& file, NetworkCheck onNetwork, QObject* parent)
    : RecordWriter(
          [&] {
            Options options;
            options.file = file;
            options.onNetwork = std::move(onNetwork);
            return options;
          }(),
          parent) {}

RecordWriter::~RecordWriter() {
  // Runs after every request posted before it: each record handed over has
  // been written or kept when it returns.
  if (threaded_) {
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->attempt(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
  } else {
    worker_->attempt();
  }
  delete worker_;
}

quint64 RecordWriter::write(const QJsonObject& record) {
  const quint64 id = nextId_++;
  post([id, record](RecordWorker& worker) { worker.queue.add(id, record); });
  return id;
}

void RecordWriter::setFile(const QString& file) {
  post([file](RecordWorker& worker) { worker.queue.setFile(file); });
}

void RecordWriter::retry() {
  post([](RecordWorker&) {});
}

void RecordWriter::post(std::function<void(RecordWorker&)> work) {
  ++inFlight_;
  if (!threaded_) {
    work(*worker_);
    const Outcome outcome = worker_->attempt();
    if (direct_)
      settle(outcome);
    else
      QMetaObject::invokeMethod(this, [this, outcome] { settle(outcome); }, Qt::QueuedConnection);
    return;
  }
  QMetaObject::invokeMethod(
      worker_,
      [this, worker = worker_, work = std::move(work)] {
        work(*worker);
        const Outcome outcome = worker->attempt();
        QMetaObject::invokeMethod(this, [this, outcome] { settle(outcome); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void RecordWriter::settle(const Outcome& outcome) {
  --inFlight_;
  unwritten_ = std::set<quint64>(outcome.waiting.begin(), outcome.waiting.end());
  unwrittenCount_ = int(outcome.waiting.size());
  failedPath_ = outcome.failedPath;
  failure_ = outcome.failure;
  keptIn_ = outcome.keptIn;
  unwrittenLines_ = outcome.waitingLines;
  if (unwrittenCount_ == 0)
    retryTimer_->stop();
  else if (!retryTimer_->isActive())
    retryTimer_->start();
  if (!outcome.files.isEmpty()) emit wroteInto(outcome.files);
  emit attempted(outcome.written);
  if (!outcome.sharedPath.isEmpty()) emit sharedWithOtherHosts(outcome.sharedPath, outcome.otherHosts);
}

}  // namespace zelbrix
