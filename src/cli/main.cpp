#include <QCoreApplication>

#include "cli.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("zelbrix-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZELBRIX_VERSION));
  return zelbrix::cli::run(QCoreApplication::arguments());
}
