// Renders the command library's window for its guide, offscreen and in
// English: K3 shown, the search "nec input" typed (1), NEC projectors ›
// Input picked with HDMI1 (2), and Insert into K3 (3), each step numbered on
// the picture. The library is the shipped one. Run by library.sh; needs no
// display.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

#include "app/language.h"
#include "app/library_dialog.h"
#include "../../tests/test_support.h"

using namespace Qt::StringLiterals;

namespace {

// A numbered circle at `at` of `widget`, in the dialog's picture.
void number(QPainter& painter, QWidget& dialog, QWidget* widget, QPoint at, int step) {
  const QRect circle(widget->mapTo(&dialog, at) - QPoint(13, 13), QSize(26, 26));
  painter.setPen(QPen(QColor(255, 255, 255), 2));
  painter.setBrush(QColor(200, 40, 30));
  painter.drawEllipse(circle);
  QFont font = painter.font();
  font.setBold(true);
  font.setPointSize(12);
  painter.setFont(font);
  painter.drawText(circle, Qt::AlignCenter, QString::number(step));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(u"zelbrix"_s);
  const QStringList args = QApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: zelbrix-library-shot LIBRARY.png\n");
    return 2;
  }
  // The shipped files as an installed program has them.
  QTemporaryDir installed;
  const QString shipped = installed.filePath(u"usr/share/zelbrix/library"_s);
  QDir().mkpath(shipped);
  const QDir sources(zelbrix::CommandLibrary::shippedFolder());
  for (const QString& name : sources.entryList({u"*.json"_s}, QDir::Files))
    QFile::copy(sources.filePath(name), QDir(shipped).filePath(name));
  zelbrix::test::WindowFixture fx(zelbrix::kLanguageEnglish);
  zelbrix::TForm1& w = fx.open();
  w.useLibraryFolders({{zelbrix::LibraryPlace::Shipped, shipped}});
  w.show();
  // K1 holds a command already, so that the window names it beside the line settings.
  w.commandLine().CommandLine1->setText(u"\"PWR ON\\r\""_s);
  w.commandLine().CommandLine1->setModified(true);
  w.commandLine().commit();
  w.SpeedButtons[2]->click();
  w.openLibrary();
  zelbrix::LibraryDialog& dialog = *w.libraryDialog();
  dialog.resize(980, 600);
  dialog.searchEdit->setText(u"nec input"_s);
  auto* input = dialog.findChild<QComboBox*>(u"param_input"_s);
  if (!dialog.entry() || !input || input->findText(u"HDMI1"_s) < 0) {
    std::fprintf(stderr, "NEC projectors › Input is not found\n");
    return 1;
  }
  input->setCurrentIndex(input->findText(u"HDMI1"_s));
  emit input->activated(input->currentIndex());
  QApplication::processEvents();

  QPixmap picture = dialog.grab();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  number(painter, dialog, dialog.searchEdit, {dialog.searchEdit->width() - 40, dialog.searchEdit->height() / 2}, 1);
  const QRect picked = dialog.resultsView->visualRect(dialog.resultsView->currentIndex());
  number(painter, dialog, dialog.resultsView->viewport(), {picked.center().x(), picked.bottom() + 24}, 2);
  // Above and right of the button, where nothing else stands, with a line to it.
  const QPoint badge(dialog.insertButton->width() + 40, -16);
  painter.setPen(QPen(QColor(200, 40, 30), 2));
  painter.drawLine(dialog.insertButton->mapTo(&dialog, badge), dialog.insertButton->mapTo(&dialog, QPoint(dialog.insertButton->width() - 4, 2)));
  number(painter, dialog, dialog.insertButton, badge, 3);
  painter.end();
  if (!picture.save(args[1])) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
    return 1;
  }
  return 0;
}
