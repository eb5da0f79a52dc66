// Shared test fixtures: a prompter that answers for the user, a main window
// over an in-memory port, a pseudo-terminal pair and the simulator process.
#pragma once

#include <QtWidgets>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/main_window.h"
#include "files/prompter.h"
#include "fake_serial_port.h"
#include "link/port_choice.h"
#include "sim_device.h"
#include "test_paths.h"

namespace zelbrix::test {

class TestPrompter final : public Prompter {
 public:
  // Answers of the next file dialogs, first to last; nothing means Cancel.
  std::deque<std::optional<QString>> fileAnswers;
  // The name filter selected in each file dialog when it was shown.
  QStringList shownFilters;
  // Name filters the user picks in the next file dialogs, first to last;
  // none left keeps the one preselected.
  std::deque<QString> filterChoices;
  // Acts on a modal window once it is shown (clicks a button, presses Escape...).
  std::function<void(QDialog&)> onModal;
  QStringList warnings;
  QStringList warningDetails;
  QStringList informations;
  QStringList errors;
  // Answers to the next Yes/No questions, first to last; none left is an
  // unexpected dialog, answered No.
  std::deque<bool> answers;
  // Runs when a question is asked, before it is answered: the event loop
  // of a real box goes on meanwhile.
  std::function<void()> whileAsking;
  QStringList questions;
  QStringList questionDetails;
  // Answers to the next questions before unsaved changes are replaced, first
  // to last; none left is an unexpected dialog, answered Cancel.
  std::deque<SaveAnswer> saveAnswers;
  QStringList saveQuestions;
  // Sets up the printer as the print dialog would; nothing counts as an
  // unexpected dialog, answered Cancel.
  std::function<bool(QPrinter&)> onPrint;
  int unexpectedDialogs = 0;

  std::optional<QString> chooseFile(QFileDialog& dialog) override;
  void runModal(QDialog& dialog) override;
  void warning(const QString& text, const QString& details) override;
  void inform(const QString& text) override;
  void error(const QString& message) override;
  bool ask(const QString& text, const QString& details) override;
  bool setUpPrinter(QPrinter& printer) override;
  SaveAnswer askToSave(const QString& text) override;
};

// A main window over an in-memory port, with its settings in a temporary file.
struct WindowFixture {
  QTemporaryDir dir;
  TestPrompter prompter;
  FakeSerialPort port;
  std::unique_ptr<PortChoiceStore> store;
  std::unique_ptr<TForm1> window;

  // Also points the adapters' stable names at an empty system of its own, so
  // that nothing of this machine shows in the window.
  WindowFixture();
  QString settingsPath() const { return dir.filePath(QStringLiteral("settings.ini")); }
  // Builds the window; settings and port can be prepared before.
  TForm1& open();
  QString path(const QString& name) const { return dir.filePath(name); }
};

// A drag over `target` and, when it is taken, the drop; true when taken.
bool dragAndDrop(QWidget* target, const QMimeData& data);

// The in-memory port answers at once as `device` does.
void answerAs(FakeSerialPort& port, sim::DeviceModel& device);

// An image whose every byte differs from its neighbours, so that shifted or
// misplaced bytes show.
FlashImage patternImage(std::uint8_t seed = 7);
// 38400 bit/s, even parity, 7 data bits, 2 stop bits, IR output, ASCII key
// data, with the two unused mode bits set; shared bytes copied to every key
// block. K1 sends "Hello" (a sixth byte follows that is not sent), K5 sends
// the bytes either side of the printable range, K9 sends all 112 zero bytes
// and has a relay outside the list.
FlashImage typicalImage();
QByteArray bytesOf(const FlashImage& image);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// A pseudo-terminal: the tests' end plays the device, devicePath() is what
// the editor opens.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  QString devicePath() const { return devicePath_; }
  void send(std::span<const std::uint8_t> bytes);
  // Everything the editor has written so far.
  std::vector<std::uint8_t> receive(int waitMs = 100);
  // The device end goes away, as when an adapter is pulled out.
  void hangUp();
  // The size a program on the terminal end finds there.
  void setSize(int columns, int rows);

 private:
  int master_ = -1;
  int slave_ = -1;
  QString devicePath_;
};

// A device path that does not exist, of this test process alone: Qt locks
// a port by its name before it opens it, so two tests at once opening the
// same missing name can see each other's lock instead of the missing device.
QString missingDevice();

// zelbrix-cli as a user runs it, in `folder`, with the environment's
// variables and these besides (a settings or data folder of the test's own).
struct CliRun {
  int exitCode = -1;  // -1 when it crashed or did not end within a minute
  QString out;
  QString err;
  // "exit 2", then what it printed: for a failed check's message.
  QString failure() const;
};
CliRun runCli(const QStringList& arguments, const QString& folder, const QList<std::pair<QString, QString>>& variables);

// A tool's standard output; empty (with the reason as a warning) when it
// fails or is missing.
QString runTool(const QString& program, const QStringList& arguments);
// The text without white space (a table cell's text may wrap anywhere in a
// PDF) and with ligatures such as "ﬁ" as their letters.
QString bare(const QString& text);
// Page `page` of a PDF as pdftotext (poppler-utils) reads it, bare.
QString pdfText(const QString& path, int page = 1);

// CPU time (user and system) this process has used so far, in milliseconds.
double processCpuMs();

// zelbrix-sim in a process of its own.
class SimProcess {
 public:
  explicit SimProcess(const QStringList& arguments);
  ~SimProcess();
  bool started() const { return !devicePath_.isEmpty(); }
  QString devicePath() const { return devicePath_; }
  // What it has printed so far (device line and frame log).
  QString output();
  void stop();

 private:
  QProcess process_;
  QString devicePath_;
  QString output_;
};

}  // namespace zelbrix::test
