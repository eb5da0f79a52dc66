// Shared test fixtures: a prompter that answers for the user, a main window
// over an in-memory port, a pseudo-terminal pair and the simulator process.
#pragma once

#include <QtWidgets>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/language.h"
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
  // Each file dialog's title and name filters as it was shown, one a line.
  QStringList fileDialogs;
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

  // Everything shown so far (boxes, their details, file dialogs), each as
  // "prompter <what>: <text>".
  QStringList shownTexts() const;
};

// Every text of `root` and of what lies in it that a user can read or hear:
// titles, texts, tooltips, placeholders, items, accessible names. Each as
// "<window> <class> <objectName> <what>: <text>".
QStringList visibleTexts(QWidget* root);

// The window's language as the editor starts it without a choice: the
// designed one, its translation installed for as long as this lives.
struct DesignedLanguage {
  LanguageTranslation translation{kLanguageDesigned};
};

// A main window over an in-memory port, with its settings in a temporary
// file, in `language` as the editor starts in it (none: the test installs
// the translation itself).
struct WindowFixture {
  std::unique_ptr<LanguageTranslation> language;
  QTemporaryDir dir;
  TestPrompter prompter;
  FakeSerialPort port;
  std::unique_ptr<PortChoiceStore> store;
  std::unique_ptr<TForm1> window;

  // Also points the adapters' stable names at an empty system of its own, so
  // that nothing of this machine shows in the window.
  explicit WindowFixture(const std::optional<QString>& language = kLanguageDesigned);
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
  // The device end itself (non-blocking), for a thread that plays the device
  // with timing of its own.
  int deviceEnd() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  QString devicePath_;
};

// A device path that does not exist, of this test process alone: Qt locks
// a port by its name before it opens it, so two tests at once opening the
// same missing name can see each other's lock instead of the missing device.
QString missingDevice();

// The file may grow by only `bytes` more, as on a disk about to be full:
// the process's file size limit, for every file (and thread) alike, until
// freed() or the end.
class DiskAlmostFull {
 public:
  DiskAlmostFull(const QString& path, qint64 bytes);
  ~DiskAlmostFull() { freed(); }
  DiskAlmostFull(const DiskAlmostFull&) = delete;
  DiskAlmostFull& operator=(const DiskAlmostFull&) = delete;
  void freed();

 private:
  rlimit before_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool freed_ = false;
};

// A file system of `kib` KiB (a tmpfs) mounted on a folder of its own, and
// unmounted when it goes, whatever became of the test. Mounting needs root
// (as CI runs the tests); error() says why it is not mounted.
class SmallDisk {
 public:
  explicit SmallDisk(int kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const QString& error() const { return error_; }
  QString path() const { return folder_.path(); }
  // Fills it to the last byte with a file of its own; emptied() removes it.
  void fill();
  void emptied();

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
  QString error_;
};

// A tool's standard output; empty (with the reason as a warning) when it
// fails or is missing.
QString runTool(const QString& program, const QStringList& arguments);

// A program run as a user runs it: its exit status (-1 when it crashed or
// did not end within `timeoutMs`) and what it printed.
struct ProgramRun {
  int exitCode = -1;
  QString out;
  QString err;
  QString failureText() const;  // all of it, for a failed check's message
};
// `environment` changes this process's: a name with an empty value is removed.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::map<QString, QString>& environment = {}, const QString& workingDir = {},
                      int timeoutMs = 30000);

// What has been written to a stream that is a file (a tmpfile()).
QString readAllOf(std::FILE* file);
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
