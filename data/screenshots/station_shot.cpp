// Renders the production station as an operator sees it on a 1366×768
// screen, into a PNG for the README: sixteen slots on simulated devices,
// some ended ok, some failed with their reasons, two programming, one idle.
// Run by station.sh; needs no display.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include "../../bench/bench_sim.h"
#include "app/language.h"
#include "app/station_window.h"
#include "files/image_file.h"
#include "files/prompter.h"
#include "image/flash_image.h"
#include "lobby_image.h"
#include "link/port_choice.h"

using namespace Qt::StringLiterals;

namespace {

void waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);
  QApplication::setApplicationVersion(u"1.0"_s);
  const QStringList args = QApplication::arguments();
  // As the station starts without a choice: in its designed language.
  const zelbrix::LanguageTranslation language(zelbrix::kLanguageDesigned);
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: zelbrix-station-shot OUT.png\n");
    return 2;
  }
  QTemporaryDir dir;
  const zelbrix::FlashImage image = zelbrix::shots::lobbyImage();
  const QString imagePath = dir.filePath(u"lobby-panel.232"_s);
  QString error;
  zelbrix::StationRefusal refusal;
  if (!zelbrix::writeImageFile(imagePath, image, &error)) return 1;
  QByteArray flash(reinterpret_cast<const char*>(image.bytes().data()), zelbrix::kImageSize);

  // Slots 1-12 and 14 are verified (7: one byte differs, 11: no device
  // answers, 14: the adapter is missing); 13 and 15 are then programmed, and
  // 16 waits.
  std::vector<std::unique_ptr<zelbrix::bench::Sim>> sims;
  QStringList ports;
  QSettings ini(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
  for (int slot = 1; slot <= 16; ++slot) {
    const QString name = u"COM%1"_s.arg(slot);
    ports << name;
    const QString link = dir.filePath(u"pci-0000:00:14.0-usb-0:%1.%2:1.0-port0"_s.arg(1 + (slot - 1) / 4).arg(1 + (slot - 1) % 4));
    if (slot == 14) {
      ini.setValue(u"Ports/"_s + name, link);
      continue;
    }
    QStringList faults{u"--link"_s, link};
    if (slot == 7) faults << u"--corrupt-offset"_s << u"290"_s;
    if (slot == 11) faults << u"--silent"_s;
    const QString flashFile = dir.filePath(u"flash%1.bin"_s.arg(slot));
    QFile file(flashFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(flash) != flash.size()) return 1;
    file.close();
    sims.push_back(std::make_unique<zelbrix::bench::Sim>(flashFile, faults));
    if (!sims.back()->waitForDevice()) {
      std::fprintf(stderr, "simulator %d did not start\n", slot);
      return 1;
    }
    ini.setValue(u"Ports/"_s + name, link);
  }
  ini.sync();

  zelbrix::QtPrompter prompter;
  zelbrix::PortChoiceStore store(dir.filePath(u"settings.ini"_s));
  zelbrix::StationWindow window(prompter, store);
  zelbrix::ProductionStation& station = window.station();
  if (!station.setPorts(ports, &refusal) || !station.setRecordFile(dir.filePath(u"production.jsonl"_s), &refusal)) {
    std::fprintf(stderr, "%s\n", qPrintable(refusal.english()));
    return 1;
  }
  window.resize(1366, 700);
  window.show();
  if (!window.openImage(imagePath)) return 1;

  window.verifyOnly->click();
  for (int slot = 0; slot < 14; ++slot)
    if (slot != 12) station.start(slot);
  waitUntil([&] { return !station.anyRunning(); }, 20000);
  window.programVerify->click();
  station.start(12);
  station.start(14);
  waitUntil([] { return false; }, 6000);

  if (!window.grab().save(args[1])) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
    return 1;
  }
  station.stopAll();
  waitUntil([&] { return !station.anyRunning(); }, 5000);
  return 0;
}
