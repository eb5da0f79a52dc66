#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli.h"
#include "cli_sheet.h"
#include "production/record_shipper.h"

int main(int argc, char** argv) {
  std::unique_ptr<QTemporaryDir> runtimeFolder;  // outlives the application object
  std::unique_ptr<QCoreApplication> app;
  if (zelbrix::cli::needsGuiApplication(argc, argv)) {
    runtimeFolder = zelbrix::cli::useOffscreenPlatform();
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("zelbrix-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZELBRIX_VERSION));
  const int status = zelbrix::cli::run(QCoreApplication::arguments());
  // A database call that could not be broken off still runs in its thread:
  // the libraries under it are not torn down.
  if (zelbrix::RecordShipper::threadsLeftRunning() > 0) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
