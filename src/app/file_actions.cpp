#include "file_actions.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

#include "../files/image_document.h"
#include "../files/image_file.h"
#include "../files/overwrite_dialog.h"
#include "../files/prompter.h"
#include "edit_actions.h"
#include "recent_menu.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// "[*]" is where the desktop shows the modified mark.
const QString kStartCaption = u"Tavrel ZELBRIX[*]"_s;
const QString kCaptionPrefix = u"Tavrel - "_s;
const char* const kOverwriteQuestion = QT_TRANSLATE_NOOP("zelbrix::FileActions", "檔案已經存在,您要覆蓋它嗎?");
// The file dialogs' filters, and the extension a name saved under each gets.
const QStringList kImageSuffixes{u"232"_s, u"IR"_s};
const QStringList kImageFilters{u"*.232 (*.232)"_s, u"*.IR (*.IR)"_s};

QString suffixOfFilter(const QString& filter) {
  for (const QString& suffix : kImageSuffixes)
    if (filter.startsWith(u"*."_s + suffix)) return suffix;
  return kImageSuffixes.constFirst();
}

QFileDialog* imageDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setAcceptMode(mode);
  // Open accepts a typed name that does not exist; Save asks about
  // overwriting itself, in the window's own confirmation.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setNameFilters(kImageFilters);
  return dialog;
}

// The one local file a drag carries; nothing for several files, or for
// anything that is not a local file.
std::optional<QString> draggedFile(const QList<QUrl>& urls) {
  if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return std::nullopt;
  return urls.constFirst().toLocalFile();
}

}  // namespace

FileActions::FileActions(Prompter& prompter, QSettings& settings, ImageDocument& document, EditActions& edits,
                         Window window, QMenu* recentMenu, QObject* parent)
    : QObject(parent),
      prompter_(prompter),
      document_(document),
      edits_(edits),
      window_(std::move(window)),
      recent_(new RecentFilesMenu(prompter, settings, recentMenu, this)),
      overwrite_(new TForm2(prompter, [this] { saveConfirmedOverwrite(); }, window_.widget)) {
  connect(recent_, &RecentFilesMenu::chosen, this,
          [this](const QString& path) { guarded(prompter_, [&] { openFile(path); }); });
  connect(&document_, &ImageDocument::pathChanged, this, [this](const QString& path) {
    emit captionChanged(captionFor(path));
    // Undoing the first Open leaves no file to save into.
    tellSaving();
  });
  connect(&document_, &ImageDocument::saved, this, [this](const QString& path) {
    edits_.markSaved();
    recent_->add(path);
  });
}

QString FileActions::captionFor(const QString& path) {
  return path.isEmpty() ? kStartCaption : kCaptionPrefix + QFileInfo(path).fileName() + u"[*]"_s;
}

bool FileActions::saved(bool written, const QString& path, const QString& error) {
  if (written) return true;
  prompter_.warning(tr("The image could not be saved to\n%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
  return false;
}

void FileActions::openFile(const QString& path, bool asStep) {
  // Typing not yet recorded stays one undo away.
  edits_.changed();
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) {
    prompter_.warning(tr("The image could not be opened from\n%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
    return;
  }
  if (!maybeSave(tr("The image in the window has changes that are not saved.\n"
                    "Do you want to save them before %1 is opened?")
                     .arg(QFileInfo(path).fileName())))
    return;
  document_.open(path, image);
  emit opened();
  if (asStep) edits_.replaced(openStepLabel(path));
  edits_.markSaved();
  recent_->add(path);
}

bool FileActions::maybeSave(const QString& question) {
  // Typing not yet recorded is a change too.
  edits_.changed();
  if (!edits_.isModified()) return true;
  switch (prompter_.askToSave(question)) {
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Save:
      saveOrSaveAs();
      // A cancelled name, a refused overwrite or a failed write save nothing.
      return !edits_.isModified();
    default: return false;
  }
}

void FileActions::imageRead() {
  if (!document_.namesFile()) return;
  FlashImage held;
  // A file that cannot be read now holds nothing the window holds.
  if (readWholeImageFile(document_.path(), held, nullptr) && held == document_.image()) edits_.markMatchesFile();
}

// The file dialogs are made when first used: each reads its folder (icons,
// file types, a watch) as it is made, which start-up need not wait for.
QFileDialog& FileActions::openDialog() {
  if (OpenDialog1 == nullptr) {
    OpenDialog1 = imageDialog(window_.widget, u"OpenDialog1"_s, QFileDialog::AcceptOpen);
    if (!openFolder_.isEmpty()) OpenDialog1->setDirectory(openFolder_);
  }
  return *OpenDialog1;
}

QFileDialog& FileActions::saveDialog() {
  if (SaveDialog1 == nullptr) SaveDialog1 = imageDialog(window_.widget, u"SaveDialog1"_s, QFileDialog::AcceptSave);
  return *SaveDialog1;
}

QFileDialog& FileActions::compareDialog() {
  if (CompareDialog1 == nullptr) {
    CompareDialog1 = imageDialog(window_.widget, u"CompareDialog1"_s, QFileDialog::AcceptOpen);
    CompareDialog1->setFileMode(QFileDialog::ExistingFile);
  }
  return *CompareDialog1;
}

void FileActions::open() {
  QFileDialog& dialog = openDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  if (const auto path = prompter_.chooseFile(dialog)) openFile(*path);
}

void FileActions::openFromOutside(const QString& path, bool asStep) {
  if (locked_) return;
  openFile(path, asStep);
  // The next Open starts beside the file, as after choosing it there.
  openFolder_ = QFileInfo(path).absolutePath();
  if (OpenDialog1 != nullptr) OpenDialog1->setDirectory(openFolder_);
}

void FileActions::compare() {
  QFileDialog& dialog = compareDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  if (const auto path = prompter_.chooseFile(dialog)) compareWith(*path);
}

void FileActions::compareWith(const QString& path) {
  if (locked_) return;
  // The window's image as a save would write it: a field that cannot be
  // stored stops the comparison.
  window_.collectedImage();
  FlashImage found;
  QString error;
  if (!readWholeImageFile(path, found, &error)) {
    prompter_.warning(tr("The image to compare with could not be opened from\n%1\n\n%2")
                          .arg(QDir::toNativeSeparators(path), error));
    return;
  }
  emit compared(found, tr("Compared with %1: expected is the window's image, found the file's.")
                          .arg(QDir::toNativeSeparators(path)));
}

bool FileActions::save() {
  if (savesLocked_) return false;
  window_.collectSettings();
  QString error;
  return saved(document_.save(&error), document_.path(), error);
}

void FileActions::saveAs() {
  if (savesLocked_) return;
  QFileDialog& dialog = saveDialog();
  dialog.selectNameFilter(kImageFilters.constFirst());
  const auto chosen = prompter_.chooseFile(dialog);
  if (!chosen) return;
  const QString path = withDefaultSuffix(*chosen, suffixOfFilter(dialog.selectedNameFilter()));
  if (document_.needsOverwriteConfirmation(path)) {
    overwrite_->Label1->setText(QFileInfo(path).fileName());
    overwrite_->Label2->setText(tr(kOverwriteQuestion));
    prompter_.runModal(*overwrite_);
    return;
  }
  window_.collectSettings();
  QString error;
  saved(document_.saveAs(path, &error), path, error);
}

void FileActions::saveOrSaveAs() {
  if (document_.namesFile())
    save();
  else
    saveAs();
}

void FileActions::saveConfirmedOverwrite() {
  window_.collectSettings();
  QString error;
  const bool written = document_.saveConfirmedOverwrite(&error);
  saved(written, document_.overwriteTarget(), error);
}

void FileActions::setLocked(bool locked, bool savesLocked) {
  locked_ = locked;
  savesLocked_ = savesLocked;
  recent_->setLocked(locked);
  tellSaving();
}

void FileActions::tellSaving() { emit savingChanged(document_.namesFile() && !savesLocked_, !savesLocked_); }

void FileActions::watchDrops(QObject* target) { target->installEventFilter(this); }

bool FileActions::takeFileDrag(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data == nullptr || !data->hasUrls()) return false;
  const std::optional<QString> path = draggedFile(data->urls());
  // Not while a run sends or compares the image, as Open is not.
  if (!path || locked_) {
    event->ignore();
    return true;
  }
  event->acceptProposedAction();
  if (event->type() == QEvent::Drop) {
    // After the drop has ended, so that the file manager is not held by a
    // warning box.
    QTimer::singleShot(0, this, [this, file = *path] {
      guarded(prompter_, [&] { openFromOutside(file); });
    });
  }
  return true;
}

bool FileActions::eventFilter(QObject* watched, QEvent* event) {
  // A line edit would paste a dropped file's URL as text; files go to the window.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      if (takeFileDrag(static_cast<QDropEvent*>(event))) return true;
      // Nothing else is dropped on the window itself.
      if (watched == window_.widget) {
        event->ignore();
        return true;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zelbrix
