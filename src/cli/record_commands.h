// The commands that read production records.
#pragma once

#include <QStringList>

namespace zelbrix::cli {

int reportCommand(const QStringList& files, bool asJson);

}  // namespace zelbrix::cli
