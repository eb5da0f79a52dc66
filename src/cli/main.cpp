#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include "cli.h"
#include "cli_sheet.h"

int main(int argc, char** argv) {
  std::unique_ptr<QCoreApplication> app;
  if (zelbrix::cli::needsGuiApplication(argc, argv)) {
    zelbrix::cli::useOffscreenPlatform();
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("zelbrix-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZELBRIX_VERSION));
  return zelbrix::cli::run(QCoreApplication::arguments());
}
