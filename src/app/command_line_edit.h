// The key editor's command line: the shown key's command as one line of
// text, entered as technicians copy it from equipment manuals ("PWR ON\r",
// "02 00 00 00 00 02"), and the note under the grid when the count and the
// command disagree. Also what works on the whole command: a paste into the
// grid, Edit › Copy Command and Append Checksum…, and the keys named beside
// the run's status when a programming run starts with such a count.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "../files/edit_history.h"
#include "../image/command_text.h"

class QLabel;
class QPushButton;
class QLineEdit;
class QWidget;

namespace zelbrix {

class CellNavigation;
class KeyEditor;
class Prompter;

class CommandLine : public QObject {
  Q_OBJECT
 public:
  struct Window {
    // Typing not yet recorded becomes a step of its own, before a change.
    std::function<void()> settle;
    // The change just made is one undo step with this label.
    std::function<void(const QString&)> record;
    // Says something in the status line.
    std::function<void(const QString&)> status;
    // What the library says the shown key's command is ("= NEC projectors ›
    // Power On"); empty for none. Shown under the grid when the count has
    // nothing to say.
    std::function<QString()> libraryNote;
  };

  // The command line lies in `client` below the grid, the note in the key
  // editor's group box.
  CommandLine(Prompter& prompter, KeyEditor& keys, QWidget* client, Window window, QObject* parent = nullptr);
  ~CommandLine() override;

  // Once the cells exist: the line and the note follow the key shown, and
  // the cells get their moving, pasting and tooltips.
  void attachCells();
  CellNavigation* cells() const { return cells_.get(); }

  // Enters the line's text when it was edited since it was shown: false,
  // with the reason in the line's tooltip, the note and the status line,
  // when it cannot be read (nothing changes then).
  bool commit();
  // The clipboard from cell `cell` on, in the command line's forms; refused
  // (nothing changes) when it cannot be read or does not fit.
  void pasteAt(int cell);
  // Edit › Copy Command: the shown command, in the shown view's form.
  void copyCommand();
  // Edit › Append Checksum…: asks for kind and range, shows the result, and
  // inserts the checksum as one step.
  void appendChecksum();
  // A programming run starts with this image: the keys whose count and
  // command disagree are named beside the run's status, without a question.
  void showRunWarnings(const FlashImage& sent);
  // A command from the library into the shown key, with whatever else
  // `alsoChange` changes (the line settings), as one step named `label`.
  void insert(const CommandBytes& bytes, const QString& label, const std::function<void()>& alsoChange = {});
  // The note under the grid again (the settings it depends on changed).
  void refreshNote() { showNote(); }

  QLabel* CommandLabel1;
  QLineEdit* CommandLine1;
  QPushButton* TryButton1;
  // Opens the command library; the window wires it.
  QPushButton* LibraryButton1;
  // Beside the count: a mark when the note has something to say.
  QLabel* CountMark1;
  // Under the grid: the count note, the line-end hint, or why the last entry
  // or paste was refused.
  QLabel* CountNote1;
  QLabel* RunNote1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The line from the shown key (unless it is being edited, or `force`),
  // and the note.
  void refresh(bool force = false);
  void showNote();
  void refuse(const QString& message);
  void apply(const CommandBytes& bytes, CommandStep step);

  Prompter& prompter_;
  KeyEditor& keys_;
  Window window_;
  std::unique_ptr<CellNavigation> cells_;
  // Why the last entry or paste was refused, until something changes.
  QString refusal_;
};

}  // namespace zelbrix
