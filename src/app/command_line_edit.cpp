#include "command_line_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../files/prompter.h"
#include "../image/count_note.h"
#include "cell_navigation.h"
#include "checksum_dialog.h"
#include "designed_controls.h"
#include "key_editor.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

const QColor kWarningText(150, 0, 0);

// A line copied from a manual often brings its line break along; a break
// inside the text stays and is refused where it stands.
QString withoutFinalBreaks(QString text) {
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  return text;
}

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace

CommandLine::CommandLine(Prompter& prompter, KeyEditor& keys, QWidget* client, Window window, QObject* parent)
    : QObject(parent), prompter_(prompter), keys_(keys), window_(std::move(window)) {
  // Below the grid, right of the byte counter, where the designed window
  // has room.
  CommandLabel1 = make<QLabel>(client, u"CommandLabel1"_s, {284, 442, 54, 17}, tr("Command :"));
  CommandLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  CommandLine1 = make<QLineEdit>(client, u"CommandLine1"_s, {341, 439, 228, 21});
  CommandLine1->setPlaceholderText(tr("e.g. PWR ON\\r or 02 00 00 00 00 02"));
  CommandLabel1->setBuddy(CommandLine1);
  CommandLine1->installEventFilter(this);
  // Tries the shown key's command on the equipment; the window wires it.
  TryButton1 = make<QPushButton>(client, u"TryButton1"_s, {627, 438, 46, 23}, tr("Try..."));
  TryButton1->setToolTip(tr("Send this key's command from the computer to the equipment, to try it"));
  LibraryButton1 = make<QPushButton>(client, u"LibraryButton1"_s, {573, 438, 50, 23}, tr("Library…"));
  LibraryButton1->setToolTip(tr("Find the equipment's command in the command library and insert it into this key"));

  QWidget* group = keys_.Edit1->parentWidget();
  CountMark1 = make<QLabel>(group, u"CountMark1"_s, {188, 100, 12, 17}, u"!"_s);
  QFont bold = CountMark1->font();
  bold.setBold(true);
  CountMark1->setFont(bold);
  setTextColour(CountMark1, kWarningText);
  CountMark1->hide();
  CountNote1 = make<QLabel>(group, u"CountNote1"_s, {32, 329, 433, 15});
  RunNote1 = make<QLabel>(client, u"RunNote1"_s, {10, 462, 180, 17});
  for (QLabel* label : {CountNote1, RunNote1}) label->setTextFormat(Qt::PlainText);
  setTextColour(RunNote1, kWarningText);
}

CommandLine::~CommandLine() { keys_.beforeKeySwitch = nullptr; }

void CommandLine::attachCells() {
  connect(CommandLine1, &QLineEdit::editingFinished, this, [this] { guarded(prompter_, [this] { commit(); }); });
  connect(CommandLine1, &QLineEdit::textEdited, this, [this] {
    refusal_.clear();
    showNote();
  });
  connect(&keys_, &KeyEditor::keyShown, this, [this] {
    refusal_.clear();
    refresh(true);
  });
  connect(keys_.Edit1, &QLineEdit::textChanged, this, [this] { showNote(); });
  // An entry not yet made is made before another key is shown.
  keys_.beforeKeySwitch = [this] { return commit(); };

  cells_ = std::make_unique<CellNavigation>(keys_, [this](int cell) { guarded(prompter_, [&] { pasteAt(cell); }); });
  for (QLineEdit* cell : keys_.CellEdits) {
    connect(cell, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(cell, &QLineEdit::textEdited, this, [this] {
      if (!refusal_.isEmpty()) {
        refusal_.clear();
        showNote();
      }
    });
  }
  refresh(true);
}

void CommandLine::refresh(bool force) {
  const bool editing = CommandLine1->isModified() && (CommandLine1->hasFocus() || !refusal_.isEmpty());
  if (force || !editing) {
    CommandLine1->setText(formatCommand(keys_.shownCommand(), keys_.view()));
    CommandLine1->setCursorPosition(0);
  }
  // Its name follows the key, in every language, as the cells' do.
  CommandLine1->setAccessibleName(tr("K%1 command").arg(keys_.ShownKey + 1));
  showNote();
}

void CommandLine::showNote() {
  QString note;
  bool warning = false;
  if (!refusal_.isEmpty()) {
    note = refusal_;
    warning = true;
  } else if (keys_.view() == CommandView::Ascii) {
    note = lineEndHint(keys_.ShownKey, keys_.shownCommand());
  } else if (const auto count = keys_.shownCount()) {
    note = countNote(keys_.ShownKey, keys_.shownData(), *count);
    warning = !note.isEmpty();
  }
  if (note.isEmpty() && window_.libraryNote) note = window_.libraryNote();
  CommandLine1->setToolTip(refusal_.isEmpty()
                               ? tr("Text with \\r \\n \\t \\0 \\\\ \\xHH, or hexadecimal 02 00, 0x02, $02, 02h. "
                                    "Enter writes it from the first cell and sets the count.")
                               : refusal_);
  CountNote1->setText(CountNote1->fontMetrics().elidedText(note, Qt::ElideRight, CountNote1->width()));
  CountNote1->setToolTip(note);
  CountNote1->setAccessibleName(note);
  setTextColour(CountNote1, warning ? kWarningText : QColor(90, 90, 90));
  const bool mark = warning && refusal_.isEmpty() && keys_.view() == CommandView::Hex;
  CountMark1->setVisible(mark);
  CountMark1->setToolTip(mark ? note : QString());
  CountMark1->setAccessibleName(mark ? note : QString());
}

void CommandLine::refuse(const QString& message) {
  refusal_ = message;
  showNote();
  window_.status(message);
}

void CommandLine::apply(const CommandBytes& bytes, CommandStep step) {
  insert(bytes, commandStepLabel(keys_.ShownKey, step));
}

bool CommandLine::commit() {
  if (!CommandLine1->isModified()) return true;
  const CommandParse parsed = parseCommand(withoutFinalBreaks(CommandLine1->text()), keys_.view());
  if (!parsed.ok()) {
    refuse(parsed.error->message());
    return false;
  }
  apply(parsed.bytes, CommandStep::Entered);
  return true;
}

void CommandLine::pasteAt(int cell) {
  const QString text = withoutFinalBreaks(QGuiApplication::clipboard()->text());
  if (text.isEmpty()) return;
  const CommandParse parsed = parseCommand(text, keys_.view());
  if (!parsed.ok()) {
    refuse(parsed.error->message());
    return;
  }
  const int size = int(parsed.bytes.size());
  if (cell + size > kKeyDataLength) {
    refuse(tr("%1 bytes to paste; %2 fit from cell %3").arg(size).arg(kKeyDataLength - cell).arg(cell));
    return;
  }
  window_.settle();
  keys_.writeCells(cell, parsed.bytes);
  refusal_.clear();
  refresh();
  window_.record(commandStepLabel(keys_.ShownKey, CommandStep::Pasted));
  // On after the pasted bytes, as typing goes on.
  if (cells_ && cell + size < kKeyDataLength) cells_->moveTo(cell + size);
}

void CommandLine::copyCommand() {
  if (!commit()) return;
  QGuiApplication::clipboard()->setText(formatCommand(keys_.shownCommand(), keys_.view()));
}

void CommandLine::appendChecksum() {
  if (!commit()) return;
  const CommandBytes command = keys_.shownCommand();
  if (command.empty()) {
    refuse(tr("K%1 has no command to append a checksum to").arg(keys_.ShownKey + 1));
    return;
  }
  ChecksumDialog dialog(command, keys_.view(), CommandLine1->window());
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  const auto sum = dialog.checksum();
  if (!sum) return;
  apply(sum->command, CommandStep::Checksum);
  window_.status(checksumLine(*sum, dialog.kind()));
}

void CommandLine::insert(const CommandBytes& bytes, const QString& label, const std::function<void()>& alsoChange) {
  window_.settle();
  if (alsoChange) alsoChange();
  keys_.setCommand(bytes);
  refusal_.clear();
  refresh(true);
  window_.record(label);
}

void CommandLine::showRunWarnings(const FlashImage& sent) {
  QStringList keys;
  QStringList notes;
  for (int key = 0; key < kKeyCount && !sent.flag(FlagAscii); ++key) {
    const QString note = countNote(sent, key);
    if (note.isEmpty()) continue;
    keys << u"K%1"_s.arg(key + 1);
    notes << note;
  }
  RunNote1->setText(keys.isEmpty() ? QString() : tr("Count to check: %1").arg(keys.join(u", "_s)));
  RunNote1->setToolTip(notes.join(u'\n'));
  RunNote1->setAccessibleDescription(notes.join(u'\n'));
}

bool CommandLine::eventFilter(QObject* watched, QEvent* event) {
  // Escape gives up an entry not yet made: the line shows the key again.
  if (watched == CommandLine1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CommandLine1->isModified()) {
    refusal_.clear();
    refresh(true);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zelbrix
