/*
 * Puts messages and questions to the user through modal Qt dialogs: each call blocks in exec()
 * until the box is closed, and those that ask for something turn the result into a plain value.
 * Warnings and yes/no or save questions beep first.
 */
#include "prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// A free function has no tr() of its own, so the translation context is spelled out.
QString warningTitle() { return QCoreApplication::translate("zelbrix::QtPrompter", "Warning"); }

}  // namespace

// Cancelling gives nullopt. The list is tested because constFirst() must not be called on an empty
// one; of several chosen files only the first is returned.
std::optional<QString> QtPrompter::chooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void QtPrompter::runModal(QDialog& dialog) { dialog.exec(); }

void QtPrompter::warning(const QString& text, const QString& details) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, warningTitle(), text, QMessageBox::Ok);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

void QtPrompter::inform(const QString& text) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok);
  box.exec();
}

void QtPrompter::error(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok);
  box.exec();
}

bool QtPrompter::ask(const QString& text, const QString& details) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, warningTitle(), text, QMessageBox::Yes | QMessageBox::No);
  // Enter and Escape both answer No at first, so that agreeing takes a deliberate choice.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (!details.isEmpty()) box.setDetailedText(details);
  return box.exec() == QMessageBox::Yes;
}

SaveAnswer QtPrompter::askToSave(const QString& text) {
  QApplication::beep();
  QMessageBox box(QMessageBox::Warning, warningTitle(), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
  }
}

// The dialog works on the caller's printer, which carries the user's choices once this returns
// true.
bool QtPrompter::setUpPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelbrix
