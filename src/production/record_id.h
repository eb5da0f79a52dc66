// A record's identity: the UUID that lets the same record be shipped to the
// plant's database any number of times and stored there once.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zelbrix {

// A new random UUID (version 4), lower case, without braces.
QString newRecordId();

// The record's `record_id` when it has one. Lines written before records
// carried one get a UUID derived from the line's bytes (version 5), so that
// the same line always gets the same id. Nothing (and the reason) when the
// record's own `record_id` is not a UUID.
QString recordIdOf(const QJsonObject& record, const QByteArray& line, QString* reason);

}  // namespace zelbrix
