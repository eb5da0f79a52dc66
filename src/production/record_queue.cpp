#include "record_queue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include "production_record.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QDate dayOf(const QJsonObject& record) {
  const QDateTime ended = QDateTime::fromString(record.value(u"time"_s).toString(), Qt::ISODateWithMs);
  return (ended.isValid() ? ended.toLocalTime() : QDateTime::currentDateTime()).date();
}

}  // namespace

QString RecordQueue::pathFor(const Waiting& record) const {
  return file_.isEmpty() ? dailyRecordPath(record.day, dailyFolder_) : file_;
}

void RecordQueue::add(quint64 id, const QJsonObject& record) {
  waiting_.push_back({id, QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n', dayOf(record)});
}

bool RecordQueue::addLine(quint64 id, const QByteArray& line) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  add(id, document.object());
  return true;
}

std::vector<quint64> RecordQueue::writeWaiting() {
  std::vector<quint64> written;
  failedPath_.clear();
  failure_ = {};
  while (!waiting_.empty()) {
    const Waiting& next = waiting_.front();
    const QString path = pathFor(next);
    // The day's file lives in a folder that may not exist yet.
    if (file_.isEmpty()) QDir().mkpath(QFileInfo(path).absolutePath());
    if (!appendRecordLine(path, next.line, nullptr, &failure_)) {
      failedPath_ = path;
      break;
    }
    written.push_back(next.id);
    waiting_.pop_front();
  }
  return written;
}

}  // namespace zelbrix
