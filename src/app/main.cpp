#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "../files/prompter.h"
#include "../link/port_choice.h"
#include "../link/qt_serial_port.h"
#include "main_window.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (displayMissing()) {
    std::fputs("zelbrix: no display available (DISPLAY and WAYLAND_DISPLAY are not set); "
               "start it from a desktop session.\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zelbrix"));

  zelbrix::QtPrompter prompter;
  try {
    zelbrix::PortChoiceStore store;
    zelbrix::QtSerialPort port;
    zelbrix::TForm1 window(prompter, store, port);
    window.show();
    QApplication::exec();
  } catch (const std::exception& e) {
    prompter.error(QString::fromUtf8(e.what()));
  }
  return 0;
}
