// Everything that waits for the user: file dialogs, modal windows and message
// boxes. The window asks through this interface so that tests can answer.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

class QDialog;
class QFileDialog;
class QPrinter;

namespace zelbrix {

// The answers to the question before unsaved changes would be replaced.
enum class SaveAnswer { Save, Discard, Cancel };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // The chosen path, or nothing when the dialog was cancelled.
  virtual std::optional<QString> chooseFile(QFileDialog& dialog) = 0;
  // Shows the dialog modally and returns once it has closed.
  virtual void runModal(QDialog& dialog) = 0;
  // The warning beep, then a "Warning" box with one OK button and no owner.
  virtual void warning(const QString& text, const QString& details = {}) = 0;
  // A box that tells something and asks nothing: no beep, one OK button.
  virtual void inform(const QString& text) = 0;
  // The standard box for an error that ended a command.
  virtual void error(const QString& message) = 0;
  // The warning beep, then a "Warning" box asking Yes or No, No the default;
  // true for Yes.
  virtual bool ask(const QString& text, const QString& details = {}) = 0;
  // The print dialog on `printer`; true when the user chose to print.
  virtual bool setUpPrinter(QPrinter& printer) = 0;
  // A "Warning" box with the standard Save, Discard and Cancel buttons,
  // Save the default and Escape Cancel.
  virtual SaveAnswer askToSave(const QString& text) = 0;
};

class QtPrompter final : public Prompter {
 public:
  std::optional<QString> chooseFile(QFileDialog& dialog) override;
  void runModal(QDialog& dialog) override;
  void warning(const QString& text, const QString& details) override;
  void inform(const QString& text) override;
  void error(const QString& message) override;
  bool ask(const QString& text, const QString& details) override;
  bool setUpPrinter(QPrinter& printer) override;
  SaveAnswer askToSave(const QString& text) override;
};

// The edge of every event handler: an error raised inside ends the handler
// and is shown in the standard error box; it never reaches the event loop.
template <class F>
bool guarded(Prompter& prompter, F&& handler) {
  try {
    std::forward<F>(handler)();
    return true;
  } catch (const std::exception& e) {
    prompter.error(QString::fromUtf8(e.what()));
  } catch (...) {
    prompter.error(QCoreApplication::translate("zelbrix::Prompter", "Unknown error."));
  }
  return false;
}

}  // namespace zelbrix
