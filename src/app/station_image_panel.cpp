#include "station_image_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "../files/image_file.h"
#include "../files/prompter.h"
#include "../image/image_report.h"
#include "production/production_station.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

constexpr int kShaShown = 12;

// The image in a line: output, bit rate and the keys that have commands.
QString imageSummaryText(const FlashImage& image) {
  const auto words = sharedSettingsWords(image);
  QStringList keys;
  for (int key = 0; key < kKeyCount; ++key)
    if (image.at(key, kSendCountOffset) > 0) keys << u"K%1"_s.arg(key + 1);
  const QString keyText = keys.isEmpty() ? StationImagePanel::tr("no key has a command")
                                         : StationImagePanel::tr("keys with commands: %1").arg(keys.join(u' '));
  return StationImagePanel::tr("%1, %2 bit/s; %3").arg(words[0].value, words[1].value, keyText);
}

}  // namespace

StationImagePanel::StationImagePanel(Prompter& prompter, ProductionStation& station,
                                     std::optional<StationEditorSide> editor, QWidget* parent)
    : QGroupBox(tr("Image File"), parent),
      prompter_(prompter),
      station_(station),
      editor_(std::move(editor)),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(u"imageBox"_s);
  auto label = [this](const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  auto button = [this](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Space and Enter start slots, whatever has the focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto* grid = new QGridLayout(this);
  imageName = label(u"imageName"_s);
  QFont bold = imageName->font();
  bold.setBold(true);
  imageName->setFont(bold);
  imageSha = label(u"imageSha"_s);
  imageSummary = label(u"imageSummary"_s);
  imageNotice = label(u"imageNotice"_s);
  imageNotice->setWordWrap(true);
  imageNotice->setStyleSheet(u"QLabel { color: #b45309; font-weight: bold; }"_s);
  imageNotice->hide();
  editorNote = label(u"editorNote"_s);
  editorNote->setWordWrap(true);
  editorNote->hide();
  openImageButton = button(u"openImageButton"_s, tr("Open..."));
  editorImageButton = button(u"editorImageButton"_s, tr("Use the Editor's Image"));
  editorImageButton->setVisible(editor_.has_value());
  reloadImageButton = button(u"reloadImageButton"_s, tr("Reload"));
  grid->addWidget(imageName, 0, 0);
  grid->addWidget(imageSha, 0, 1);
  grid->addWidget(imageSummary, 1, 0, 1, 2);
  grid->addWidget(imageNotice, 2, 0, 1, 2);
  grid->addWidget(editorNote, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(openImageButton);
  buttons->addWidget(editorImageButton);
  buttons->addWidget(reloadImageButton);
  grid->addLayout(buttons, 0, 2, 4, 1);
  grid->setColumnStretch(1, 1);

  // Every command behind the error edge.
  auto guardedCall = [this](void (StationImagePanel::*command)()) {
    return [this, command] { guarded(prompter_, [this, command] { (this->*command)(); }); };
  };
  connect(openImageButton, &QPushButton::clicked, this, guardedCall(&StationImagePanel::chooseImage));
  connect(editorImageButton, &QPushButton::clicked, this, guardedCall(&StationImagePanel::useEditorImage));
  connect(reloadImageButton, &QPushButton::clicked, this, guardedCall(&StationImagePanel::reloadImage));
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &StationImagePanel::fileChanged);
  showImage();
}

void StationImagePanel::showImage() {
  if (!station_.hasImage()) {
    imageName->setText(tr("(no image file loaded)"));
    imageSha->clear();
    imageSha->setToolTip({});
    imageSummary->clear();
  } else {
    const QString path = station_.imagePath();
    QString name = path.isEmpty() ? tr("(unsaved content of the editor)") : QFileInfo(path).fileName();
    if (!imageFromFile_) name += tr(" (editor)");
    imageName->setText(name);
    imageName->setToolTip(QDir::toNativeSeparators(path));
    imageSha->setText(u"SHA-256 %1"_s.arg(station_.imageSha256().left(kShaShown)));
    imageSha->setToolTip(station_.imageSha256());
    imageSummary->setText(imageSummaryText(station_.image()));
  }
  QStringList note;
  if (station_.hasImage() && !imageFromFile_) {
    if (station_.imagePath().isEmpty())
      note << tr("The editor's content is not saved to a file: records have an empty image and are marked image_unsaved.");
    else if (station_.imageUnsaved())
      note << tr("The editor's content differs from %1 (unsaved edits): records are marked image_unsaved, and the SHA-256 is that of the editor's content.")
                  .arg(QFileInfo(station_.imagePath()).fileName());
    note << tr("Later edits in the editor do not reach the station: to use them, press “Use the Editor's Image” again.");
  }
  editorNote->setText(note.join(u'\n'));
  editorNote->setVisible(!note.isEmpty());
  imageNotice->hide();
  reloadImageButton->setEnabled(imageFromFile_);
}

void StationImagePanel::watchImageFile() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  const QString path = station_.imagePath();
  if (imageFromFile_ && QFileInfo::exists(path)) watcher_->addPath(path);
}

void StationImagePanel::fileChanged(const QString& path) {
  if (!imageFromFile_ || path != station_.imagePath()) return;
  imageNotice->setText(tr("The image file has changed on disk: the content as loaded is still used (SHA-256 %1); press “Reload” to use the new content.")
                           .arg(station_.imageSha256().left(kShaShown)));
  imageNotice->show();
  // A file replaced by a save (a rename) is watched no more.
  watchImageFile();
}

bool StationImagePanel::openImage(const QString& path) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) {
    prompter_.warning(tr("The image file could not be opened."), u"%1\n%2"_s.arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  imageFromFile_ = true;
  station_.setImage(image, path);
  showImage();
  watchImageFile();
  return true;
}

void StationImagePanel::chooseImage() {
  QFileDialog dialog(this, tr("Open Image File"));
  dialog.setObjectName(u"imageDialog"_s);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({u"*.232 (*.232)"_s, u"*.IR (*.IR)"_s, tr("All files (*)")});
  if (station_.hasImage() && !station_.imagePath().isEmpty())
    dialog.setDirectory(QFileInfo(station_.imagePath()).absolutePath());
  if (const auto path = prompter_.chooseFile(dialog)) openImage(*path);
}

void StationImagePanel::useEditorImage() {
  if (!editor_) return;
  // Collected first: a field the editor cannot store stops here, with its box.
  const FlashImage image = editor_->collectedImage();
  const QString path = editor_->imagePath ? editor_->imagePath() : QString();
  // The record names the file only as the bytes' source when the file holds them.
  FlashImage onDisk;
  const bool unsaved = path.isEmpty() || !readWholeImageFile(path, onDisk, nullptr) || !(onDisk == image);
  imageFromFile_ = false;
  station_.setImage(image, path, unsaved);
  showImage();
  watchImageFile();
}

void StationImagePanel::reloadImage() {
  if (imageFromFile_ && !station_.imagePath().isEmpty()) openImage(station_.imagePath());
}

}  // namespace zelbrix
