// The editor's menu bar: its menus and items, named as designed. What the
// items do is wired with the other handlers.
#include <QMenuBar>

#include "main_window.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

void TForm1::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(u"MainMenu1"_s);
  auto item = [](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
  };
  File1 = bar->addMenu(tr("&File"));
  File1->setObjectName(u"File1"_s);
  Open1 = item(File1, u"Open1"_s, tr("&Open"));
  RecentFiles1 = File1->addMenu(tr("Recent &Files"));
  RecentFiles1->setObjectName(u"RecentFiles1"_s);
  Save1 = item(File1, u"Save1"_s, tr("&Save"));
  Save1->setEnabled(false);
  Saveas1 = item(File1, u"Saveas1"_s, tr("S&ave as..."));
  File1->addSeparator();
  CompareFile1 = item(File1, u"CompareFile1"_s, tr("&Compare With File…"));
  File1->addSeparator();
  PrintSheet1 = item(File1, u"PrintSheet1"_s, tr("Print S&heet…"));
  ExportSheet1 = item(File1, u"ExportSheet1"_s, tr("&Export Sheet as PDF…"));
  File1->addSeparator()->setObjectName(u"N1"_s);
  Exit1 = item(File1, u"Exit1"_s, tr("E&xit"));

  EditMenu1 = bar->addMenu(tr("&Edit"));
  EditMenu1->setObjectName(u"EditMenu1"_s);
  Undo1 = edits_.undoAction();
  Redo1 = edits_.redoAction();
  EditMenu1->addActions({Undo1, Redo1});
  EditMenu1->addSeparator();
  ClearMarks1 = item(EditMenu1, u"ClearMarks1"_s, tr("Clear &Marks"));
  ClearMarks1->setEnabled(false);
  EditMenu1->addSeparator();
  CopyCommand1 = item(EditMenu1, u"CopyCommand1"_s, tr("Copy Command"));
  AppendChecksum1 = item(EditMenu1, u"AppendChecksum1"_s, tr("Append Checksum…"));
  EditMenu1->addSeparator();
  InsertFromLibrary1 = item(EditMenu1, u"InsertFromLibrary1"_s, tr("Insert from Library…"));
  AddToLibrary1 = item(EditMenu1, u"AddToLibrary1"_s, tr("Add to Library…"));

  View1 = bar->addMenu(tr("&View"));
  View1->setObjectName(u"View1"_s);
  View1->addMenu(Language1);

  Programmer1 = bar->addMenu(tr("Programmer"));
  Programmer1->setObjectName(u"Programmer1"_s);
  Programming1 = item(Programmer1, u"Programming1"_s, tr("&Programming Flash"));
  Read1 = item(Programmer1, u"Read1"_s, tr("&Read From Flash"));
  Compare1 = item(Programmer1, u"Compare1"_s, tr("&Compare With Flash"));
  Programmer1->addSeparator();
  Station1 = item(Programmer1, u"Station1"_s, tr("Production &Station…"));
  TryKey1 = item(Programmer1, u"TryKey1"_s, tr("&Try Key on Equipment…"));
}

}  // namespace zelbrix
