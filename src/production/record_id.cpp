#include "record_id.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The namespace of ids derived from a line's bytes; fixed for good, since a
// different one would store an old line a second time.
const QUuid kLineNamespace(u"8f2d6c1e-5b3a-4e07-9a41-2c7d90b3e6f5"_s);

}  // namespace

QString newRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString recordIdOf(const QJsonObject& record, const QByteArray& line, QString* reason) {
  const QJsonValue given = record.value(u"record_id"_s);
  if (given.isUndefined()) return QUuid::createUuidV5(kLineNamespace, line.trimmed()).toString(QUuid::WithoutBraces);
  const QUuid id = QUuid::fromString(given.toString());
  if (!given.isString() || id.isNull()) {
    if (reason) *reason = u"\"record_id\" is not a UUID"_s;
    return {};
  }
  return id.toString(QUuid::WithoutBraces);
}

}  // namespace zelbrix
