/*
 * Turns the window's image into a printable document and sends it to a printer or into a PDF file.
 * Both commands ask source_ afresh on each run, and an exception from it passes on to their
 * caller. Dialogs and warnings go through the Prompter, and a cancelled dialog ends the command
 * quietly.
 */
#include "sheet_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>

#include "../files/image_file.h"
#include "../files/prompter.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

SheetActions::SheetActions(Prompter& prompter, QWidget* dialogParent, std::function<SheetSource()> source,
                           QObject* parent)
    : QObject(parent), prompter_(prompter), dialogParent_(dialogParent), source_(std::move(source)) {}

void SheetActions::print() {
  // Made first: a field that cannot be stored stops here, before any dialog.
  const std::unique_ptr<QTextDocument> sheet = makeSheet(source_());
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(sheet->metaInformation(QTextDocument::DocumentTitle));
  if (!prompter_.setUpPrinter(printer)) return;
  sheet->print(&printer);
  // QTextDocument::print() returns nothing, so a failure can be seen only in the printer's state.
  if (printer.printerState() == QPrinter::Error) prompter_.warning(tr("The sheet could not be printed."));
}

// Made when first used, as the image file dialogs are.
QFileDialog& SheetActions::pdfDialog() {
  if (pdfDialog_ == nullptr) {
    // Belongs to dialogParent_ and is kept for later exports.
    pdfDialog_ = new QFileDialog(dialogParent_);
    pdfDialog_->setObjectName(u"SheetDialog1"_s);
    pdfDialog_->setAcceptMode(QFileDialog::AcceptSave);
    pdfDialog_->setNameFilter(tr("PDF files (*.pdf)"));
    pdfDialog_->setDefaultSuffix(u"pdf"_s);
  }
  return *pdfDialog_;
}

void SheetActions::exportPdf() {
  const SheetSource source = source_();
  const std::unique_ptr<QTextDocument> sheet = makeSheet(source);
  QFileDialog& dialog = pdfDialog();
  // Offered beside the image and named after it.
  if (!source.filePath.isEmpty()) {
    // completeBaseName() drops only the last suffix: "hall.v2.232" is offered as "hall.v2.pdf". An
    // image without a file leaves the dialog as it stands.
    const QFileInfo image(source.filePath);
    dialog.setDirectory(image.absolutePath());
    dialog.selectFile(image.completeBaseName() + u".pdf"_s);
  }
  const auto chosen = prompter_.chooseFile(dialog);
  if (!chosen) return;
  const QString path = withDefaultSuffix(*chosen, u"pdf"_s);
  QString error;
  if (!writeSheetPdf(*sheet, path, &error))
    prompter_.warning(tr("The sheet could not be written to\n%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
}

}  // namespace zelbrix
