// Edit › Insert from Library…: the command library searched as the user
// types, the results grouped by maker, and for the command picked its bytes
// in hexadecimal and as text, the count, the checksum as computed from its
// rule, its line settings beside the image's, its source, its tested mark
// and where it comes from. Parameters get fields. "Insert into K3" writes
// the bytes and the count as one undo step, with the image's line settings
// too when the user asks for it; "Try…" opens the try window on the key,
// and a try that got the expected reply can mark the command tested.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "../image/flash_image.h"
#include "../link/command_library.h"
#include "../link/equipment_try.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

namespace zelbrix {

class LibraryResults;
class Prompter;
class TryWindow;

// What the dialog takes from the editor.
struct LibraryEditorSide {
  // The library, read when first asked for.
  std::function<CommandLibrary&()> library;
  // The image as the window shows it (the shown key's typing included).
  std::function<FlashImage()> image;
  std::function<int()> shownKey;
  // The command into the shown key (its cells and count), and the image's
  // line settings too when given, as one undo step named `label`; the
  // reason when that cannot be done now.
  std::function<QString(const CommandBytes& bytes, const QString& label, const std::optional<LineSettings>& line)> insert;
  // The try window on the shown key.
  std::function<TryWindow*()> tryKey;
};

// Says on stderr which library files were left out and why (once for each
// time the library is read).
void reportLibraryProblems(const CommandLibrary& library);

class LibraryDialog final : public QDialog {
  Q_OBJECT
 public:
  LibraryDialog(Prompter& prompter, LibraryEditorSide editor, QWidget* parent = nullptr);
  ~LibraryDialog() override;

  // Reads the library again when its files changed, and shows the window.
  void present();
  // The shown key or the image changed: the texts that name them follow.
  void followEditor();

  // The user's commands.
  void search();
  void insert();
  void tryCommand();
  void markTested();

  // The command picked, and its parameters' values; null for none.
  const LibraryEntry* entry() const { return entry_; }
  std::vector<int> values() const;
  // Picks the command with this id (from the results shown).
  bool pick(const QString& id);
  // The try window's tries are watched for the expected reply.
  void watchTries(TryWindow* window);
  // The library was read again: what the window showed of it is let go
  // (and shown anew from the new one when the window is open).
  void libraryReloaded();

  QLineEdit* searchEdit;
  QTreeView* resultsView;
  QLabel* resultsLabel;
  QLabel* titleLabel;
  QWidget* parameterBox;
  QLabel* hexLabel;
  QLabel* textLabel;
  QLabel* countLabel;
  QLabel* checksumLabel;
  QLabel* lineLabel;
  QLabel* cableLabel;
  QLabel* replyLabel;
  QLabel* sourceLabel;
  QLabel* testedLabel;
  QLabel* fromLabel;
  QLabel* notesLabel;
  QLabel* lineNote;
  QCheckBox* lineCheck;
  QLabel* asciiNote;
  QPushButton* insertButton;
  QPushButton* tryButton;
  QLabel* triedLabel;
  QLineEdit* testedByEdit;
  QLineEdit* testedModelEdit;
  QPushButton* markTestedButton;
  QLabel* problemsLabel;

 private:
  void showResults(const QString& keepId);
  void showEntry(const LibraryEntry* entry);
  void showBytes();
  void showProblems();
  void tried(const TryReport& report);
  // The line settings the offer would set, when the command's differ from
  // the image's and the keypad can send at them.
  std::optional<LineSettings> offeredLine(const FlashImage& image) const;

  Prompter& prompter_;
  LibraryEditorSide editor_;
  LibraryResults* results_;
  QFormLayout* details_;
  QFormLayout* parameterForm_;
  std::vector<QWidget*> parameterFields_;
  const LibraryEntry* entry_ = nullptr;
  // The id of the command last picked, kept across readings of the library.
  QString entryId_;
  // The command a try got the expected reply for: its id and values.
  QString triedId_;
  std::vector<int> triedValues_;
};

}  // namespace zelbrix
