// The printable sheet of any image: it names the image's SHA-256 and shows
// every key's command (hexadecimal and text) as it is, whatever the bytes
// (markup characters included), each key whole on a page, on the pages the
// manual promises.
#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

#include "files/image_sheet.h"
#include "fuzz_support.h"
#include "image/image_report.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The sheet is laid out with fonts: a GUI application, without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FlashImage image;
  std::copy_n(data, std::min(size, std::size_t(kImageSize)), image.bytes().begin());
  const auto sheet = makeSheet({image, u"/srv/images/lobby-panel.232"_s, QDateTime(QDate(2025, 3, 4), QTime(12, 0)), {}});
  // The document's text has plain spaces where the layout keeps them unbroken.
  const QString text = sheet->toPlainText().replace(QChar(0xA0), u' ');
  FUZZ_CHECK(text.contains(imageSha256(image)));
  for (const SettingWords& setting : sharedSettingsWords(image)) FUZZ_CHECK(text.contains(setting.value));
  for (int key = 0; key < kKeyCount; ++key) {
    const KeyWords words = keyWords(image, key);
    FUZZ_CHECK(text.contains(words.relay));
    if (words.hex.isEmpty()) continue;
    FUZZ_CHECK(text.contains(words.hex));
    // As text too where the keys hold text (the ASCII flag).
    if (image.flag(FlagAscii)) FUZZ_CHECK(text.contains(u'"' + words.text + u'"'));
  }
  // No key's table is split between two pages.
  const QList<QTextFrame*> frames = sheet->rootFrame()->childFrames();
  FUZZ_CHECK(frames.size() >= kKeyCount);
  const qreal page = sheet->pageSize().height();
  for (QTextFrame* frame : frames.mid(frames.size() - kKeyCount)) {
    const QRectF place = sheet->documentLayout()->frameBoundingRect(frame);
    FUZZ_CHECK(int(place.top() / page) == int(place.bottom() / page));
  }
  FUZZ_CHECK(sheet->pageCount() >= 1 && sheet->pageCount() <= 3);
  return 0;
}
