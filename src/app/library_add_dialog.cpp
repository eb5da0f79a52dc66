#include "library_add_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "../link/line_settings.h"
#include "cause_words.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

// The file's category words as the window shows them.
QString categoryWords(LibraryCategory category) {
  switch (category) {
    case LibraryCategory::Projector: return LibraryAddDialog::tr("projector");
    case LibraryCategory::Display: return LibraryAddDialog::tr("display");
    case LibraryCategory::Switcher: return LibraryAddDialog::tr("switcher");
    case LibraryCategory::Amplifier: return LibraryAddDialog::tr("amplifier");
    case LibraryCategory::Camera: return LibraryAddDialog::tr("camera");
    case LibraryCategory::Other: return LibraryAddDialog::tr("other");
  }
  return {};
}

// A folder that is there and can be written, or one that can be made.
bool writable(const QString& folder) {
  QFileInfo info(folder);
  while (!info.exists() && info.absolutePath() != info.absoluteFilePath()) info = QFileInfo(info.absolutePath());
  return info.isDir() && info.isWritable();
}

}  // namespace

LibraryAddDialog::LibraryAddDialog(const std::vector<LibraryFolder>& folders, int key, const CommandBytes& bytes,
                                   bool asText, const LineSettings& line, QWidget* parent)
    : QDialog(parent), bytes_(bytes), asText_(asText), line_(line) {
  setObjectName(u"LibraryAddDialog"_s);
  setWindowTitle(tr("Add to Library"));

  folderList = new QComboBox(this);
  folderList->setObjectName(u"folderList"_s);
  // The personal folder first: it is always the user's own.
  for (const LibraryPlace place : {LibraryPlace::Personal, LibraryPlace::Site})
    for (const LibraryFolder& folder : folders)
      if (folder.place == place && writable(folder.path))
        folderList->addItem((place == LibraryPlace::Personal ? tr("Personal (%1)") : tr("Site (%1)"))
                                .arg(QDir::toNativeSeparators(folder.path)),
                            folder.path);
  auto edit = [this](const QString& name, const QString& hint = {}) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    return field;
  };
  makerEdit = edit(u"makerEdit"_s, u"NEC"_s);
  familyEdit = edit(u"familyEdit"_s, tr("projectors"));
  categoryList = new QComboBox(this);
  categoryList->setObjectName(u"categoryList"_s);
  for (const auto category : {LibraryCategory::Projector, LibraryCategory::Display, LibraryCategory::Switcher,
                              LibraryCategory::Amplifier, LibraryCategory::Camera, LibraryCategory::Other})
    categoryList->addItem(categoryWords(category), int(category));
  modelsEdit = edit(u"modelsEdit"_s, tr("separated by commas: NP-P474W, NP-P554U"));
  nameEdit = edit(u"nameEdit"_s, u"Power On"_s);
  titleEdit = edit(u"titleEdit"_s, tr("the title of the maker's document"));
  sectionEdit = edit(u"sectionEdit"_s, tr("section or page"));
  urlEdit = edit(u"urlEdit"_s, u"https://"_s);
  notesEdit = edit(u"notesEdit"_s);
  commandLabel = new QLabel(asText ? commandEscaped(bytes) : commandHex(bytes), this);
  commandLabel->setObjectName(u"commandLabel"_s);
  commandLabel->setTextFormat(Qt::PlainText);
  commandLabel->setWordWrap(true);
  lineLabel = new QLabel(lineSettingsShown(line), this);
  lineLabel->setObjectName(u"lineLabel"_s);
  errorLabel = new QLabel(this);
  errorLabel->setObjectName(u"errorLabel"_s);
  errorLabel->setTextFormat(Qt::PlainText);
  errorLabel->setWordWrap(true);
  QPalette warning = errorLabel->palette();
  warning.setColor(QPalette::WindowText, QColor(150, 0, 0));
  errorLabel->setPalette(warning);
  errorLabel->hide();
  buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(u"buttons"_s);

  auto* form = new QFormLayout;
  form->addRow(tr("K%1's command:").arg(key + 1), commandLabel);
  form->addRow(tr("Line settings:"), lineLabel);
  const std::pair<QString, QWidget*> rows[]{
      {tr("Save in:"), folderList},      {tr("Maker:"), makerEdit},       {tr("Family:"), familyEdit},
      {tr("Category:"), categoryList},    {tr("Models:"), modelsEdit},      {tr("Command name:"), nameEdit},
      {tr("Document:"), titleEdit},   {tr("Section or page:"), sectionEdit}, {tr("Address:"), urlEdit},
      {tr("Notes:"), notesEdit}};
  for (const auto& [caption, field] : rows) {
    form->addRow(caption, field);
    field->setAccessibleName(QString(caption).remove(u':').trimmed());
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(errorLabel);
  layout->addWidget(buttons);
  resize(560, 0);

  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (save()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool LibraryAddDialog::save() {
  NewLibraryCommand command;
  command.folder = folderList->currentData().toString();
  command.maker = makerEdit->text();
  command.family = familyEdit->text();
  for (const QString& model : modelsEdit->text().split(u',', Qt::SkipEmptyParts))
    if (!model.trimmed().isEmpty()) command.models << model.trimmed();
  command.category = LibraryCategory(categoryList->currentData().toInt());
  command.line = line_;
  command.source = {titleEdit->text().trimmed(), sectionEdit->text().trimmed(), urlEdit->text().trimmed()};
  command.name = nameEdit->text();
  command.notes = notesEdit->text();
  command.bytes = bytes_;
  command.asText = asText_;
  if (command.folder.isEmpty()) {
    written_ = {};
    written_.error = tr("There is no library folder that can be written.");
  } else {
    written_ = addLibraryCommand(command);
  }
  errorLabel->setText(written_.error);
  errorLabel->setVisible(!written_.ok);
  return written_.ok;
}

}  // namespace zelbrix
