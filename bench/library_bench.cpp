// The command library at a large site: 10,000 commands in 500 generated
// files. It prints the time from Insert from Library (the library not yet
// read) until the window shows its first results, and the same for the next
// opening; each keystroke's results while a search is typed (laid out as
// the window paints them); and zelbrix-cli library check of the folder. It
// is not a test.
//
//   zelbrix-library-bench [KEYSTROKE-ROUNDS]   (default 5)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/library_dialog.h"
#include "app/main_window.h"
#include "bench_prompter.h"
#include "bench_usage.h"
#include "files/prompter.h"
#include "link/port_choice.h"
#include "link/qt_serial_port.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;
using namespace zelbrix::bench;

namespace {

constexpr int kFiles = 500;
constexpr int kCommandsPerFile = 20;
constexpr double kOpenGoalMs = 150;
constexpr double kKeystrokeGoalMs = 16;
constexpr double kCheckGoalMs = 1000;


// 50 makers of 10 families, 20 commands each: literal frames, frames with a
// summed checksum, text with an ASCII decimal parameter, named inputs.
void generate(const QString& folder) {
  const QStringList verbs{u"Power On"_s, u"Power Off"_s, u"Input"_s, u"Volume"_s, u"Mute On"_s,
                          u"Mute Off"_s, u"Freeze"_s, u"Blank"_s, u"Preset"_s, u"Zoom"_s};
  const QStringList categories{u"projector"_s, u"display"_s, u"switcher"_s, u"amplifier"_s, u"camera"_s};
  for (int f = 0; f < kFiles; ++f) {
    const int maker = f / 10;
    QStringList commands;
    for (int c = 0; c < kCommandsPerFile; ++c) {
      const QString id = u"command-%1"_s.arg(c);
      const QString name = u"%1 %2"_s.arg(verbs[c % verbs.size()]).arg(c / verbs.size() + 1);
      QString command;
      switch (c % 4) {
        case 0:
          command = uR"({"id": "%1", "name": "%2", "bytes": "02 %3 00 00 00", "checksum": {"kind": "sum"}, "tested": null})"_s
                        .arg(id, name)
                        .arg(c, 2, 16, QChar(u'0'));
          break;
        case 1:
          command = uR"({"id": "%1", "name": "%2", "bytes": "\"CMD%3 {level}\\r\"", "parameters": [{"name": "level", "encoding": "decimal", "width": 3, "min": 0, "max": 100}]})"_s
                        .arg(id, name)
                        .arg(c);
          break;
        case 2:
          command = uR"({"id": "%1", "name": "%2", "bytes": "AA %3 {id} 01 {input}", "checksum": {"kind": "sum", "from": 2}, "parameters": [{"name": "id", "encoding": "byte", "min": 0, "max": 255}, {"name": "input", "encoding": "byte", "values": [{"name": "HDMI1", "value": "0x21"}, {"name": "HDMI2", "value": "0x23"}, {"name": "PC", "value": "0x14"}]}]})"_s
                        .arg(id, name)
                        .arg(c, 2, 16, QChar(u'0'));
          break;
        default:
          command = uR"({"id": "%1", "name": "%2", "bytes": "text:*cmd%3=on#\\r", "reply": "text:*CMD%3=ON#"})"_s.arg(id, name).arg(c);
      }
      commands << u"    "_s + command;
    }
    const QString text =
        uR"({
  "format": 1,
  "id": "maker%1-family%2",
  "maker": "Maker%1",
  "family": "family %2",
  "models": ["M%1-%2A", "M%1-%2B"],
  "category": "%3",
  "line": {"bit_rate": 9600, "parity": "none", "data_bits": 8, "stop_bits": 1},
  "source": {"title": "Maker%1 family %2 RS-232 guide", "url": "https://example.com/%1/%2"},
  "commands": [
%4
  ]
}
)"_s.arg(maker, 2, 10, QChar(u'0'))
            .arg(f % 10, 3, 10, QChar(u'0'))
            .arg(categories[f % categories.size()], commands.join(u",\n"_s));
    QFile file(QDir(folder).filePath(u"maker%1-family%2.json"_s.arg(maker, 2, 10, QChar(u'0')).arg(f, 3, 10, QChar(u'0'))));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) std::printf("could not write %s\n", qPrintable(file.fileName()));
  }
}

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
  QTemporaryDir dir;
  const QString site = dir.filePath(u"site"_s);
  QDir().mkpath(site);
  generate(site);

  SilentPrompter prompter;
  PortChoiceStore store(dir.filePath(u"settings.ini"_s));
  QtSerialPort port;
  TForm1 window(prompter, store, port);
  window.useLibraryFolders({{LibraryPlace::Site, site}, {LibraryPlace::Personal, dir.filePath(u"personal"_s)}});
  window.show();
  QApplication::processEvents();

  // Opened, its first results laid out and painted.
  QElapsedTimer timer;
  timer.start();
  window.openLibrary();
  LibraryDialog& dialog = *window.libraryDialog();
  dialog.resultsView->viewport()->repaint();
  QApplication::processEvents();
  const double firstOpenMs = msSince(timer);
  const std::size_t commands = window.library().entries().size();
  dialog.close();
  timer.start();
  window.openLibrary();
  dialog.resultsView->viewport()->repaint();
  QApplication::processEvents();
  const double againMs = msSince(timer);

  // Typed a character at a time, as a technician types; each result is the
  // search, the model reset, the tree laid out and painted.
  const QString typed = u"maker07 family 005 volume"_s;
  std::vector<double> keystrokes;
  for (int round = 0; round < rounds; ++round) {
    dialog.searchEdit->clear();
    QApplication::processEvents();
    for (qsizetype i = 1; i <= typed.size(); ++i) {
      timer.start();
      dialog.searchEdit->setText(typed.left(i));
      dialog.resultsView->viewport()->repaint();
      QApplication::processEvents();
      keystrokes.push_back(msSince(timer));
    }
  }
  // The first keystroke of an empty field shows all ten thousand.
  const double worst = *std::ranges::max_element(keystrokes);

  std::vector<double> checks;
  QString checkOutput;
  for (int i = 0; i < 3; ++i) {
    QProcess check;
    timer.start();
    check.start(QStringLiteral(ZELBRIX_CLI_PATH), {u"library"_s, u"check"_s, site});
    if (!check.waitForFinished(60000)) {
      std::printf("library check did not finish\n");
      return 1;
    }
    checks.push_back(msSince(timer));
    checkOutput = QString::fromUtf8(check.readAllStandardOutput()).trimmed();
    if (check.exitCode() != 0) {
      std::printf("library check failed: %s\n", qPrintable(checkOutput));
      return 1;
    }
  }

  std::printf("command library of %zu commands in %d generated files (%s)\n", commands, kFiles, qPrintable(checkOutput));
  std::printf("  Insert from Library, first use (reads the library)  %7.1f ms  [goal <= %.0f: %s]\n", firstOpenMs,
              kOpenGoalMs, verdict(firstOpenMs <= kOpenGoalMs));
  std::printf("  Insert from Library, again (files looked at)        %7.1f ms  [goal <= %.0f: %s]\n", againMs, kOpenGoalMs,
              verdict(againMs <= kOpenGoalMs));
  std::printf("  results per keystroke, %zu keystrokes: median %.1f ms, slowest %.1f ms  [goal <= %.0f: %s]\n",
              keystrokes.size(), median(keystrokes), worst, kKeystrokeGoalMs, verdict(worst <= kKeystrokeGoalMs));
  std::printf("  zelbrix-cli library check of the folder, median of 3  %7.1f ms  [goal <= %.0f: %s]\n", median(checks),
              kCheckGoalMs, verdict(median(checks) <= kCheckGoalMs));
  std::printf("  peak memory of this process: %.1f MiB\n", peakMiB(usageNow()));
  return 0;
}
