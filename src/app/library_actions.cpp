#include "library_actions.h"

#include <QDir>
#include <QSettings>

#include "../files/prompter.h"
#include "../link/equipment_try.h"
#include "../link/line_settings.h"
#include "library_add_dialog.h"

using namespace Qt::StringLiterals;

namespace zelbrix {

LibraryActions::LibraryActions(Prompter& prompter, QSettings& settings, QWidget* dialogParent, EditorSide editor,
                               QObject* parent)
    : QObject(parent), prompter_(prompter), settings_(settings), dialogParent_(dialogParent), editor_(std::move(editor)) {
  editor_.dialog.library = [this]() -> CommandLibrary& { return library(); };
}

LibraryActions::~LibraryActions() = default;

CommandLibrary& LibraryActions::library() {
  if (!library_) {
    library_ = std::make_unique<CommandLibrary>(folders_ ? *folders_ : CommandLibrary::configuredFolders(settings_));
    library_->load();
    reportLibraryProblems(*library_);
  }
  return *library_;
}

void LibraryActions::useFolders(std::vector<LibraryFolder> folders) {
  dialog_.reset();
  library_.reset();
  folders_ = std::move(folders);
}

void LibraryActions::open() {
  if (!dialog_) {
    dialog_ = std::make_unique<LibraryDialog>(prompter_, editor_.dialog, dialogParent_);
    if (tryWindow_) dialog_->watchTries(tryWindow_);
  }
  dialog_->present();
}

void LibraryActions::addShownKey() {
  // An entry not yet made is made first; one that cannot be read stops here.
  if (!editor_.commitEntry()) return;
  const FlashImage image = editor_.collectedImage();
  const int key = editor_.dialog.shownKey();
  const CommandBytes bytes = keypadBytes(image, key);
  if (bytes.empty()) {
    prompter_.inform(tr("K%1 has no command to add to the library.").arg(key + 1));
    return;
  }
  const ImageLineSettings line = imageLineSettings(image);
  if (image.flag(FlagInfrared) || !line.bitRateKnown || !line.parityKnown) {
    prompter_.inform(
        tr("Library commands are sent over RS-232; the image's output settings are not RS-232 settings of the lists."));
    return;
  }
  CommandLibrary& shelf = library();
  LibraryAddDialog dialog(shelf.folders(), key, bytes, image.flag(FlagAscii), line.settings, dialogParent_);
  prompter_.runModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  shelf.load();
  reportLibraryProblems(shelf);
  if (dialog_) dialog_->libraryReloaded();
  editor_.libraryChanged();
  prompter_.inform(tr("%1 is saved in %2.").arg(dialog.written().id, QDir::toNativeSeparators(dialog.written().path)));
}

QString LibraryActions::keyNote(const FlashImage& image, int key) {
  if (keypadBytes(image, key).empty()) return {};
  const auto match = matchKey(library(), image, key);
  return match ? u"= "_s + match->title() : QString();
}

QStringList LibraryActions::keyTitles(const FlashImage& image) {
  QStringList titles;
  if (!anyKeySends(image)) return titles;
  for (int key = 0; key < kKeyCount; ++key) {
    const auto match = matchKey(library(), image, key);
    titles << (match ? match->title() : QString());
  }
  return titles;
}

void LibraryActions::followEditor() {
  if (dialog_) dialog_->followEditor();
}

void LibraryActions::watchTries(TryWindow* window) {
  tryWindow_ = window;
  if (dialog_) dialog_->watchTries(window);
}

}  // namespace zelbrix
