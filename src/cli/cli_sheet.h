// `info IMAGE --pdf OUT.pdf`: the editor's printable sheet, written without a display.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zelbrix::cli {

// True when the arguments ask for the sheet. Its layout needs fonts, and so a
// QGuiApplication; main() asks before any application object exists and
// gives the other commands the lighter QCoreApplication.
bool needsGuiApplication(int argc, const char* const* argv);

// Run before the QGuiApplication is made: the offscreen platform needs no
// display, whatever QT_QPA_PLATFORM says. Where the session gives no
// runtime folder (cron, ssh, CI), Qt would warn and make one of its own
// under /tmp that stays; it gets a private one instead, removed with the
// object returned (keep it until the application object is gone).
std::unique_ptr<QTemporaryDir> useOffscreenPlatform();

// Writes the sheet of the image at imagePath into pdfPath. On failure
// returns false with the file concerned and the reason.
bool writeImageSheet(const QString& imagePath, const QString& pdfPath, QString* failedPath, QString* reason);

}  // namespace zelbrix::cli
