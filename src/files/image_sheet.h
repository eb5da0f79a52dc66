// The printable sheet of an image, filed with a site's documents: file name
// and date, the image's SHA-256, the shared settings in words and every key's
// count, relay and command. Laid out once; the editor prints it and the
// command line writes it as PDF.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

#include "image/flash_image.h"

class QTextDocument;

namespace zelbrix {

struct SheetSource {
  FlashImage image;
  QString filePath;  // empty for an image that is in no file
  QDateTime date;    // when the sheet is made
  // What the command library says each key's command is (K1 to K9, empty
  // where it says nothing): "NEC projectors › Power On".
  QStringList libraryNames;
};

// Needs a QGuiApplication (fonts). One A4 page, two when the commands are
// long (also when many key blocks' shared settings disagree with block 0);
// never more than three.
std::unique_ptr<QTextDocument> makeSheet(const SheetSource& source);

// Writes the sheet as an A4 PDF: the file is replaced only once the PDF is
// complete. False, with the reason, when it could not be written.
bool writeSheetPdf(const QTextDocument& sheet, const QString& path, QString* error);

}  // namespace zelbrix
