// Print Sheet… and Export Sheet as PDF…: the printable sheet of the window's
// image, on a printer chosen in the print dialog or into a PDF file.
#pragma once

#include <QObject>

#include <functional>

#include "../files/image_sheet.h"

class QFileDialog;
class QWidget;

namespace zelbrix {

class Prompter;

class SheetActions : public QObject {
  Q_OBJECT
 public:
  // `source` gives what the sheet shows: the image as the window shows it,
  // its file and the date; it may throw (a count that cannot be stored).
  SheetActions(Prompter& prompter, QWidget* dialogParent, std::function<SheetSource()> source,
               QObject* parent = nullptr);

  void print();
  void exportPdf();

 private:
  QFileDialog& pdfDialog();

  Prompter& prompter_;
  QWidget* dialogParent_;
  std::function<SheetSource()> source_;
  QFileDialog* pdfDialog_ = nullptr;
};

}  // namespace zelbrix
