// Edit › Add to Library…: the shown key's command saved into the personal
// library or a site's, with its maker, family, models, name and source and
// the image's line settings. What would not load is refused with the
// reason, and the dialog stays open to mend it.
#pragma once

#include <QDialog>

#include "../link/command_library.h"
#include "../link/library_writer.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace zelbrix {

class LibraryAddDialog final : public QDialog {
  Q_OBJECT
 public:
  // `folders` are the library's places; the personal one and the site
  // folders that can be written are offered. `bytes` is the key's command
  // as the keypad sends it, `line` the image's settings.
  LibraryAddDialog(const std::vector<LibraryFolder>& folders, int key, const CommandBytes& bytes, bool asText,
                   const LineSettings& line, QWidget* parent = nullptr);

  // Saves the command; false, with the reason shown, when it was refused.
  bool save();
  // What was saved, once the dialog was accepted.
  const LibraryWrite& written() const { return written_; }

  QComboBox* folderList;
  QLineEdit* makerEdit;
  QLineEdit* familyEdit;
  QComboBox* categoryList;
  QLineEdit* modelsEdit;
  QLineEdit* nameEdit;
  QLineEdit* titleEdit;
  QLineEdit* sectionEdit;
  QLineEdit* urlEdit;
  QLineEdit* notesEdit;
  QLabel* commandLabel;
  QLabel* lineLabel;
  QLabel* errorLabel;
  QDialogButtonBox* buttons;

 private:
  CommandBytes bytes_;
  bool asText_;
  LineSettings line_;
  LibraryWrite written_;
};

}  // namespace zelbrix
