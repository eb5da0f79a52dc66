// Renders the editor for the guides, offscreen, in its designed language:
// key K1's command filled in (PWR ON\r, count 7, in the grid and in the
// command line under it), and the window after a verification failed against
// a device that kept two of K1's bytes wrong, the differing cells marked; then
// the first picture again with English chosen. Also writes the example image
// the README's quick start opens. Run by editor.sh; needs no display. The
// device is the in-memory one of the tests, so the run takes no real time.
// With --sheet it writes the example's configuration sheet as the editor
// exports it in its designed language (sheet.sh renders it).
#include <QApplication>
#include <QPixmap>

#include <cstdio>

#include "files/image_file.h"
#include "files/image_sheet.h"
#include "image/flash_image.h"
#include "lobby_image.h"
#include "../../tests/test_support.h"

using namespace Qt::StringLiterals;

namespace {

bool save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);
  QApplication::setApplicationVersion(u"1.0"_s);
  const QStringList args = QApplication::arguments();
  QString error;
  if (args.size() == 4 && args[1] == u"--sheet"_s) {
    // As the editor exports it: the window's image, the library's names.
    zelbrix::test::WindowFixture fx;
    zelbrix::TForm1& w = fx.open();
    w.openFromOutside(args[3], false);
    const auto sheet = zelbrix::makeSheet(w.sheetSource());
    if (zelbrix::writeSheetPdf(*sheet, args[2], &error)) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  if (args.size() != 5) {
    std::fprintf(stderr,
                 "usage: zelbrix-editor-shot EDITOR.png VERIFY-FAILED.png EDITOR-ENGLISH.png EXAMPLE.232\n"
                 "       zelbrix-editor-shot --sheet SHEET.pdf EXAMPLE.232\n");
    return 2;
  }
  const QString example = args[4];
  if (!zelbrix::writeImageFile(example, zelbrix::shots::lobbyImage(), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  // The example opened, K1 shown (ShownKey counts from 0: K1 is 0).
  auto opened = [&](zelbrix::test::WindowFixture& fx) -> zelbrix::TForm1* {
    zelbrix::TForm1& w = fx.open();
    w.show();
    w.openFromOutside(example, false);
    if (w.ShownKey == 0 && w.Edit1->text() == u"7"_s) return &w;
    std::fprintf(stderr, "the editor does not show K1 with its count 7 (key %d, count \"%s\")\n", w.ShownKey,
                 qPrintable(w.Edit1->text()));
    return nullptr;
  };
  {
    zelbrix::test::WindowFixture english(zelbrix::kLanguageEnglish);
    zelbrix::TForm1* w = opened(english);
    if (!w || !save(*w, args[3])) return 1;
  }

  zelbrix::test::WindowFixture fx;
  zelbrix::TForm1* shown = opened(fx);
  if (!shown || !save(*shown, args[1])) return 1;
  zelbrix::TForm1& w = *shown;

  // Programming and verification against a device that stores two of K1's
  // bytes wrong: 'W' becomes 'w', the space a 00.
  zelbrix::sim::DeviceModel device;
  zelbrix::test::answerAs(fx.port, device);
  device.flashWritten = [&] {
    device.flash().at(0, zelbrix::kKeyDataOffset + 1) = 'w';
    device.flash().at(0, zelbrix::kKeyDataOffset + 3) = 0x00;
  };
  w.Button3->click();
  while (w.Timer1->isActive()) w.Timer1Timer();
  while (w.Timer2->isActive()) w.Timer2Timer();
  if (w.Label17->text() != u"檢驗內容失敗 !"_s) {
    std::fprintf(stderr, "the verification did not fail: %s\n", qPrintable(w.Label17->text()));
    return 1;
  }
  return save(w, args[2]) ? 0 : 1;
}
