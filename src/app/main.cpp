#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/qt_serial_port.h"
#include "../production/record_shipper.h"
#include "language.h"
#include "main_window.h"
#include "station_window.h"
#include "start_up.h"

using namespace Qt::StringLiterals;

namespace {

// Without a display Qt would abort with a long platform-plugin trace.
bool displayMissing() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

QStringList rawArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

void say(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// Help, version and usage errors; nothing when the editor is to start.
std::optional<int> answerWithoutWindow(const zelbrix::EditorArguments& arguments) {
  switch (arguments.action) {
    case zelbrix::EditorArguments::ShowHelp: say(stdout, arguments.message); return 0;
    case zelbrix::EditorArguments::ShowVersion: say(stdout, u"zelbrix %1\n"_s.arg(QStringLiteral(ZELBRIX_VERSION))); return 0;
    case zelbrix::EditorArguments::UsageError:
      say(stderr, u"zelbrix: %1\nTry 'zelbrix --help'.\n"_s.arg(arguments.message));
      return 2;
    case zelbrix::EditorArguments::Start: break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (displayMissing()) {
    // Help and version need no display.
    if (auto status = answerWithoutWindow(zelbrix::parseEditorArguments(rawArguments(argc, argv)))) return *status;
    std::fputs("zelbrix: no display available (DISPLAY and WAYLAND_DISPLAY are not set); "
               "start it from a desktop session.\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);
  QApplication::setApplicationVersion(QStringLiteral(ZELBRIX_VERSION));
  // Ties the windows to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(u"com.corvane.Zelbrix"_s);
  QIcon icon;
  icon.addFile(u":/icons/zelbrix-48.png"_s);
  icon.addFile(u":/icons/zelbrix-256.png"_s);
  QApplication::setWindowIcon(icon);

  // Qt has taken its own options (-platform, -style...) out by now.
  const zelbrix::EditorArguments arguments = zelbrix::parseEditorArguments(QApplication::arguments());
  if (auto status = answerWithoutWindow(arguments)) return *status;

  zelbrix::QtPrompter prompter;
  try {
    zelbrix::PortChoiceStore store;
    // Before any window is made: the windows take their texts as they are built.
    const zelbrix::LanguageTranslation translation(zelbrix::startLanguage(arguments.language, store.settings()));
    // Untranslated only when the translation itself is missing: no words of it to say so in.
    if (!translation.loaded())
      prompter.warning(u"The window's translation could not be loaded; its texts stay as the program holds them."_s, {});
    if (arguments.station) {
      // The station alone: no editor, and so no editor's port held open.
      zelbrix::StationWindow station(prompter, store);
      station.show();
      if (arguments.imagePath) {
        QTimer::singleShot(0, &station, [&] {
          zelbrix::guarded(prompter, [&] { station.openImage(*arguments.imagePath); });
        });
      }
      QApplication::exec();
    } else {
      zelbrix::QtSerialPort port;
      zelbrix::TForm1 window(prompter, store, port);
      window.show();
      if (arguments.imagePath) {
        // Once the window is up, so that a warning about the file has it behind.
        QTimer::singleShot(0, &window, [&] {
          zelbrix::guarded(prompter, [&] { window.openFromOutside(*arguments.imagePath, false); });
        });
      }
      QApplication::exec();
    }
  } catch (const std::exception& e) {
    prompter.error(QString::fromUtf8(e.what()));
  }
  // A database call that could not be broken off still runs in its thread:
  // the libraries under it are not torn down.
  if (zelbrix::RecordShipper::threadsLeftRunning() > 0) std::_Exit(0);
  return 0;
}
