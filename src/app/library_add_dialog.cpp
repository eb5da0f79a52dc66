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

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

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
  setWindowTitle(tr("加入指令庫"));

  folderList = new QComboBox(this);
  folderList->setObjectName(u"folderList"_s);
  // The personal folder first: it is always the user's own.
  for (const LibraryPlace place : {LibraryPlace::Personal, LibraryPlace::Site})
    for (const LibraryFolder& folder : folders)
      if (folder.place == place && writable(folder.path))
        folderList->addItem((place == LibraryPlace::Personal ? tr("個人 (%1)") : tr("站點 (%1)"))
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
    categoryList->addItem(categoryName(category), int(category));
  modelsEdit = edit(u"modelsEdit"_s, tr("以逗號分隔: NP-P474W, NP-P554U"));
  nameEdit = edit(u"nameEdit"_s, u"Power On"_s);
  titleEdit = edit(u"titleEdit"_s, tr("廠商文件的名稱"));
  sectionEdit = edit(u"sectionEdit"_s, tr("章節或頁碼"));
  urlEdit = edit(u"urlEdit"_s, u"https://"_s);
  notesEdit = edit(u"notesEdit"_s);
  commandLabel = new QLabel(asText ? commandEscaped(bytes) : commandHex(bytes), this);
  commandLabel->setObjectName(u"commandLabel"_s);
  commandLabel->setTextFormat(Qt::PlainText);
  commandLabel->setWordWrap(true);
  lineLabel = new QLabel(lineSettingsWords(line), this);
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
  form->addRow(tr("K%1 的指令:").arg(key + 1), commandLabel);
  form->addRow(tr("通訊設定:"), lineLabel);
  const std::pair<QString, QWidget*> rows[]{
      {tr("存到:"), folderList},      {tr("廠牌:"), makerEdit},       {tr("系列:"), familyEdit},
      {tr("類別:"), categoryList},    {tr("型號:"), modelsEdit},      {tr("指令名稱:"), nameEdit},
      {tr("文件名稱:"), titleEdit},   {tr("章節或頁碼:"), sectionEdit}, {tr("網址:"), urlEdit},
      {tr("說明:"), notesEdit}};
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
    written_.error = tr("沒有可以寫入的指令庫資料夾。");
  } else {
    written_ = addLibraryCommand(command);
  }
  errorLabel->setText(written_.error);
  errorLabel->setVisible(!written_.ok);
  return written_.ok;
}

}  // namespace zelbrix
