#include "record_pipeline.h"

#include <QDate>
#include <QFileInfo>
#include <QStandardPaths>

#include "production_record.h"
#include "record_spool.h"

namespace zelbrix {
namespace {

// How often shippers that were replaced are looked at, to join their
// threads once they have ended (which takes no wait then).
constexpr int kReapMs = 200;

}  // namespace

RecordPipeline::RecordPipeline(const Options& options, QObject* parent)
    : QObject(parent),
      file_(options.writer.file),
      dailyFolder_(options.writer.dailyFolder),
      shipping_(options.shipping),
      writer_(options.writer) {
  connect(&writer_, &RecordWriter::wroteInto, this, &RecordPipeline::wroteInto);
  connect(&writer_, &RecordWriter::attempted, this, [this](const QList<quint64>& written) {
    emit attempted(written);
    if (database_) emit databaseStatusChanged();
  });
  connect(&writer_, &RecordWriter::sharedWithOtherHosts, this, &RecordPipeline::sharedWithOtherHosts);
  reaper_.setInterval(kReapMs);
  connect(&reaper_, &QTimer::timeout, this, &RecordPipeline::reap);
}

RecordPipeline::~RecordPipeline() {
  // Every thread is told at once, so that they end side by side.
  if (shipper_) shipper_->stopSoon();
  for (auto& retired : retired_) retired->stopSoon();
  shipper_.reset();
  retired_.clear();
}

quint64 RecordPipeline::add(const QJsonObject& record) { return writer_.write(record); }

void RecordPipeline::setFile(const QString& file) {
  file_ = file;
  writer_.setFile(file);
}

QString RecordPipeline::dailyFolder() const {
  return dailyFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dailyFolder_;
}

void RecordPipeline::setDatabase(const std::optional<DatabaseUrl>& url) {
  if (shipper_) {
    shipper_->stopSoon();
    retired_.push_back(std::move(shipper_));
    reaper_.start();
  }
  database_ = url;
  if (!url) return emit databaseStatusChanged();
  shipper_ = std::make_unique<RecordShipper>(*url, shipping_);
  connect(shipper_.get(), &RecordShipper::statusChanged, this, &RecordPipeline::databaseStatusChanged);
  // Days whose shipping began and did not end go first (a program closed
  // while the database was away), then the file records go into now.
  QStringList files = file_.isEmpty() ? unshippedRecordFiles(dailyFolder(), url->text()) : QStringList{};
  const QString now = file_.isEmpty() ? dailyRecordPath(QDate::currentDate(), dailyFolder_) : file_;
  if (!files.contains(now)) files << now;
  for (const QString& file : files)
    if (QFileInfo::exists(file)) shipper_->watch(file);
  emit databaseStatusChanged();
}

void RecordPipeline::wroteInto(const QStringList& files) {
  if (!shipper_) return;
  // A file is watched once; a day's first record (also one written after
  // midnight into the day before) makes it one of the shipper's.
  for (const QString& file : files) shipper_->watch(file);
}

RecordShipper::Status RecordPipeline::databaseStatus() const {
  if (!shipper_) return {};
  RecordShipper::Status status = shipper_->status();
  status.waiting += writer_.unwrittenCount();
  return status;
}

RecordShipper::Finish RecordPipeline::finish(int ms) {
  if (!shipper_) return {};
  return shipper_->finish(ms);
}

void RecordPipeline::reap() {
  std::erase_if(retired_, [](const std::unique_ptr<RecordShipper>& retired) { return retired->ended(); });
  if (retired_.empty()) reaper_.stop();
}

}  // namespace zelbrix
