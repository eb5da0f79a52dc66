#include "cli_sheet.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstring>

#include "files/image_file.h"
#include "files/image_sheet.h"
#include "library_commands.h"
#include "link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

bool needsGuiApplication(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;  // the rest are file names
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0) return true;
  }
  return false;
}

std::unique_ptr<QTemporaryDir> useOffscreenPlatform() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return nullptr;
  auto runtime = std::make_unique<QTemporaryDir>();
  if (!runtime->isValid()) return nullptr;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
  return runtime;
}

bool writeImageSheet(const QString& imagePath, const QString& pdfPath, QString* failedPath, QString* reason) {
  auto fail = [&](const QString& path, const QString& why) {
    *failedPath = path;
    *reason = why;
    return false;
  };
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return fail(pdfPath,
                QCoreApplication::translate("zelbrix-cli", "the sheet needs a GUI application to lay out its text"));

  FlashImage image;
  QString error;
  if (!readWholeImageFile(imagePath, image, &error)) return fail(imagePath, error);
  const QFileInfo out(pdfPath);
  if (out.exists() && out.canonicalFilePath() == QFileInfo(imagePath).canonicalFilePath())
    return fail(pdfPath, QCoreApplication::translate("zelbrix-cli", "is the image itself; the sheet would replace it"));

  // The library is read only when a key sends something.
  const QStringList names = anyKeySends(image) ? keyLibraryNames(*loadedLibrary(), image).titles : QStringList();
  const auto sheet = makeSheet({image, imagePath, QDateTime::currentDateTime(), names});
  if (!writeSheetPdf(*sheet, pdfPath, &error)) return fail(pdfPath, error);
  return true;
}

}  // namespace zelbrix::cli
