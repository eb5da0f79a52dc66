#include "image_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextFrame>

#include "files/image_file.h"
#include "image/image_report.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The sheet's own words, marked for translation.
struct SheetText {
  Q_DECLARE_TR_FUNCTIONS(ImageSheet)
};

}  // namespace
namespace {

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Bytes and command texts keep every space and wrap only where they must.
QString code(const QString& text) {
  return u"<span style=\"font-family: monospace; white-space: pre-wrap\">%1</span>"_s.arg(escaped(text));
}

QString row(const QString& label, const QString& valueHtml) {
  return u"<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td></tr>"_s.arg(escaped(label), valueHtml);
}

QString headerHtml(const SheetSource& source) {
  const QFileInfo file(source.filePath);
  QString rows;
  if (source.filePath.isEmpty()) {
    rows += row(SheetText::tr("File"), SheetText::tr("(not saved to a file)"));
  } else {
    rows += row(SheetText::tr("File"), escaped(file.fileName()));
    rows += row(SheetText::tr("Folder"), escaped(QDir::toNativeSeparators(file.absolutePath())));
  }
  rows += row(SheetText::tr("Date"), escaped(source.date.toString(u"yyyy-MM-dd HH:mm"_s)));
  rows += row(u"SHA-256"_s, code(imageSha256(source.image)));
  return u"<h2>%1</h2><table>%2</table>"_s.arg(SheetText::tr("ZELBRIX configuration sheet"), rows);
}

QString settingsHtml(const FlashImage& image) {
  // Two settings to a row keep the keys on the first page as long as they fit.
  const auto settings = sharedSettingsWords(image);
  QString rows;
  for (std::size_t i = 0; i < settings.size(); i += 2) {
    rows += u"<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td style=\"padding-right: 36px\">%2</td>"_s.arg(
        escaped(settings[i].label), escaped(settings[i].value));
    if (i + 1 < settings.size())
      rows += u"<td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td>"_s.arg(escaped(settings[i + 1].label),
                                                                                  escaped(settings[i + 1].value));
    rows += u"</tr>"_s;
  }
  QString html = u"<h3>%1</h3><table>%2</table>"_s.arg(SheetText::tr("Shared settings"), rows);
  const QStringList disagreements = sharedDisagreementLines(image);
  if (!disagreements.isEmpty()) {
    // Run on as one paragraph: all eight blocks differing in all five bytes
    // would take most of a page as a list, and the keys would need a fourth.
    QStringList items;
    for (const QString& line : disagreements) items << escaped(line);
    html += u"<p>%1 %2.</p>"_s.arg(SheetText::tr("Shared settings that differ from block 0:"), items.join(u"; "_s));
  }
  return html;
}

// The keys' table: a heading row, then one table per key, all with the same
// columns, so that a key can be moved whole to the next page.
QString keyRow(const QString& key, const QString& count, const QString& relay, const QString& commandHtml,
               const QString& cell) {
  return u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse\">"
         u"<tr><%5 width=\"6%\" align=\"left\">%1</%5><%5 width=\"8%\" align=\"left\">%2</%5>"
         u"<%5 width=\"14%\" align=\"left\">%3</%5><%5 align=\"left\">%4</%5></tr></table>"_s.arg(key, count, relay,
                                                                                                  commandHtml, cell);
}

QString keysHtml(const FlashImage& image, const QStringList& libraryNames) {
  QString html = u"<h3>%1</h3>"_s.arg(SheetText::tr("Keys")) +
                 keyRow(SheetText::tr("Key"), SheetText::tr("Count"), SheetText::tr("Relay"),
                        image.flag(FlagAscii) ? SheetText::tr("Command (hexadecimal, then as text)")
                                              : SheetText::tr("Command (hexadecimal)"),
                        u"th"_s);
  for (int key = 0; key < kKeyCount; ++key) {
    const KeyWords words = keyWords(image, key);
    // As the command line shows it: text only where the key data are text.
    QString command = words.hex.isEmpty() ? SheetText::tr("(nothing sent)") : code(words.hex);
    if (!words.hex.isEmpty() && image.flag(FlagAscii)) command += u"<br>"_s + code(u"\"%1\""_s.arg(words.text));
    if (!words.countNote.isEmpty()) command += u"<br><i>(%1)</i>"_s.arg(escaped(words.countNote));
    if (!words.pastCount.isEmpty())
      command += u"<br><i>%1</i> "_s.arg(SheetText::tr("Stored past the count, not sent:")) + code(words.pastCount);
    if (!words.warning.isEmpty()) command += u"<br><b>%1</b>"_s.arg(escaped(words.warning));
    if (!libraryNames.value(key).isEmpty()) command += u"<br>= %1"_s.arg(escaped(libraryNames.value(key)));
    html += keyRow(u"K%1"_s.arg(key + 1), escaped(words.count), escaped(words.relay), command, u"td"_s);
  }
  return html;
}

// The sheet lays itself out on A4 pages, at the resolution its fonts are
// measured in; printing scales each page to the paper whole.
QSizeF a4Size() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return QPageSize(QPageSize::A4).size(QPageSize::Inch) * dpi;
}

// A key that would run over the end of a page starts the next one, under a
// line that tells which sheet the page belongs to.
void keepKeysWhole(QTextDocument& sheet, const QString& name) {
  const QList<QTextFrame*> frames = sheet.rootFrame()->childFrames();
  const qreal pageHeight = sheet.pageSize().height();
  for (QTextFrame* frame : frames.mid(frames.size() - kKeyCount)) {
    // Asking for the place lays the sheet out again up to here.
    const QRectF place = sheet.documentLayout()->frameBoundingRect(frame);
    if (int(place.top() / pageHeight) == int(place.bottom() / pageHeight)) continue;
    QTextCursor cursor(&sheet);
    cursor.setPosition(frame->firstPosition() - 1);  // the end of the block before the key
    QTextBlockFormat continued;
    continued.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    continued.setBottomMargin(6);
    cursor.insertBlock(continued);
    cursor.insertText(SheetText::tr("%1, keys continued").arg(name));
  }
}

}  // namespace

std::unique_ptr<QTextDocument> makeSheet(const SheetSource& source) {
  auto sheet = std::make_unique<QTextDocument>();
  QFont font = sheet->defaultFont();
  font.setPointSizeF(9);
  // File names may be Chinese: the Traditional Chinese shapes before any
  // other CJK font the fallback would pick.
  font.setFamilies({QFontInfo(font).family(), u"Noto Sans CJK TC"_s});
  sheet->setDefaultFont(font);
  sheet->setHtml(headerHtml(source) + settingsHtml(source.image) + keysHtml(source.image, source.libraryNames));
  const QSizeF page = a4Size();
  sheet->setPageSize(page);
  sheet->setDocumentMargin(page.width() * 15 / 210);  // 15 mm
  const QString name = source.filePath.isEmpty() ? SheetText::tr("unsaved image") : QFileInfo(source.filePath).fileName();
  keepKeysWhole(*sheet, name);
  // After setHtml, which resets it.
  sheet->setMetaInformation(QTextDocument::DocumentTitle, SheetText::tr("ZELBRIX configuration sheet: %1").arg(name));
  return sheet;
}

bool writeSheetPdf(const QTextDocument& sheet, const QString& path, QString* error) {
  return writeFileAtomically(
      path,
      [&](QIODevice& file, QString* why) {
        {
          QPdfWriter writer(&file);
          writer.setPageSize(QPageSize(QPageSize::A4));
          writer.setPageMargins({});  // the sheet has its own
          writer.setTitle(sheet.metaInformation(QTextDocument::DocumentTitle));
          writer.setCreator(u"zelbrix"_s);
          sheet.print(&writer);
        }
        // print() reports nothing: a writer that could not paint wrote nothing.
        if (file.pos() > 0) return true;
        if (why) *why = SheetText::tr("the PDF could not be made");
        return false;
      },
      error);
}

}  // namespace zelbrix
