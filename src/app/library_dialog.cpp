#include "library_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "../files/prompter.h"
#include "../link/library_writer.h"
#include "../link/line_settings.h"
#include "library_results.h"
#include "try_window.h"

using namespace Qt::StringLiterals;

namespace zelbrix {
namespace {

QLabel* valueLabel(QWidget* parent, const QString& name, bool code = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  if (code) label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return label;
}

QString linesWords(const std::vector<LineSettings>& lines) {
  QStringList others;
  for (std::size_t i = 1; i < lines.size(); ++i) others << lineSettingsShort(lines[i]);
  const QString first = lineSettingsShort(lines.front());
  return others.isEmpty() ? first : LibraryDialog::tr("%1 (also %2)").arg(first, others.join(u", "_s));
}

bool startsWith(const CommandBytes& bytes, const CommandBytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

QString defaultTester() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

}  // namespace

void reportLibraryProblems(const CommandLibrary& library) {
  for (const LibraryProblem& problem : library.problems())
    std::fprintf(stderr, "zelbrix: %s (left out)\n", qPrintable(problem.message()));
}

LibraryDialog::LibraryDialog(Prompter& prompter, LibraryEditorSide editor, QWidget* parent)
    : QDialog(parent), prompter_(prompter), editor_(std::move(editor)) {
  setObjectName(u"LibraryDialog"_s);
  setWindowTitle(tr("Command Library"));
  setModal(false);

  searchEdit = new QLineEdit(this);
  searchEdit->setObjectName(u"searchEdit"_s);
  searchEdit->setPlaceholderText(tr("Search maker, family, model, category or command"));
  searchEdit->setClearButtonEnabled(true);
  searchEdit->setAccessibleName(tr("Search"));

  results_ = new LibraryResults(this);
  resultsView = new QTreeView(this);
  resultsView->setObjectName(u"resultsView"_s);
  resultsView->setModel(results_);
  // Every row one line high, and nothing to expand: the view lays out ten
  // thousand rows at once.
  resultsView->setUniformRowHeights(true);
  resultsView->setRootIsDecorated(false);
  resultsView->setItemsExpandable(false);
  resultsView->setSelectionMode(QAbstractItemView::SingleSelection);
  resultsView->header()->setStretchLastSection(false);
  resultsView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  resultsView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  resultsView->setAccessibleName(tr("Command"));
  resultsLabel = valueLabel(this, u"resultsLabel"_s);

  titleLabel = valueLabel(this, u"titleLabel"_s);
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  parameterBox = new QWidget(this);
  parameterBox->setObjectName(u"parameterBox"_s);
  parameterForm_ = new QFormLayout(parameterBox);
  parameterForm_->setContentsMargins(0, 0, 0, 0);
  hexLabel = valueLabel(this, u"hexLabel"_s, true);
  textLabel = valueLabel(this, u"textLabel"_s, true);
  countLabel = valueLabel(this, u"countLabel"_s);
  checksumLabel = valueLabel(this, u"checksumLabel"_s);
  lineLabel = valueLabel(this, u"lineLabel"_s);
  cableLabel = valueLabel(this, u"cableLabel"_s);
  replyLabel = valueLabel(this, u"replyLabel"_s, true);
  sourceLabel = valueLabel(this, u"sourceLabel"_s);
  testedLabel = valueLabel(this, u"testedLabel"_s);
  fromLabel = valueLabel(this, u"fromLabel"_s);
  notesLabel = valueLabel(this, u"notesLabel"_s);

  auto* details = details_ = new QFormLayout;
  details->addRow(titleLabel);
  details->addRow(parameterBox);
  const std::pair<QString, QLabel*> rows[]{
      {tr("Hex:"), hexLabel},   {tr("Text:"), textLabel},     {tr("Count:"), countLabel},
      {tr("Checksum:"), checksumLabel}, {tr("Line settings:"), lineLabel}, {tr("Cable:"), cableLabel},
      {tr("Expected reply:"), replyLabel},  {tr("Source:"), sourceLabel}, {tr("Tested:"), testedLabel},
      {tr("From:"), fromLabel},      {tr("Notes:"), notesLabel}};
  for (const auto& [caption, label] : rows) {
    details->addRow(caption, label);
    label->setAccessibleName(QString(caption).remove(u':').trimmed());
  }

  lineNote = valueLabel(this, u"lineNote"_s);
  lineCheck = new QCheckBox(this);
  lineCheck->setObjectName(u"lineCheck"_s);
  asciiNote = valueLabel(this, u"asciiNote"_s);
  for (QWidget* w : std::initializer_list<QWidget*>{lineNote, lineCheck, asciiNote}) w->hide();

  insertButton = new QPushButton(this);
  insertButton->setObjectName(u"insertButton"_s);
  insertButton->setDefault(true);
  tryButton = new QPushButton(tr("Try..."), this);
  tryButton->setObjectName(u"tryButton"_s);
  tryButton->setAutoDefault(false);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  close->setObjectName(u"closeButtons"_s);

  triedLabel = valueLabel(this, u"triedLabel"_s);
  testedByEdit = new QLineEdit(defaultTester(), this);
  testedByEdit->setObjectName(u"testedByEdit"_s);
  testedByEdit->setPlaceholderText(tr("Tested by"));
  testedByEdit->setAccessibleName(tr("Tested by"));
  testedModelEdit = new QLineEdit(this);
  testedModelEdit->setObjectName(u"testedModelEdit"_s);
  testedModelEdit->setPlaceholderText(tr("Equipment model"));
  testedModelEdit->setAccessibleName(tr("Equipment model"));
  markTestedButton = new QPushButton(tr("Mark as Tested"), this);
  markTestedButton->setObjectName(u"markTestedButton"_s);
  markTestedButton->setAutoDefault(false);
  auto* triedRow = new QWidget(this);
  triedRow->setObjectName(u"triedRow"_s);
  auto* tried = new QHBoxLayout(triedRow);
  tried->setContentsMargins(0, 0, 0, 0);
  tried->addWidget(triedLabel, 1);
  tried->addWidget(testedByEdit);
  tried->addWidget(testedModelEdit);
  tried->addWidget(markTestedButton);
  triedRow->hide();

  problemsLabel = valueLabel(this, u"problemsLabel"_s);
  QPalette warning = problemsLabel->palette();
  warning.setColor(QPalette::WindowText, QColor(150, 0, 0));
  problemsLabel->setPalette(warning);
  problemsLabel->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(resultsView, 1);
  left->addWidget(resultsLabel);
  auto* right = new QVBoxLayout;
  right->addLayout(details);
  right->addStretch();
  right->addWidget(lineNote);
  right->addWidget(lineCheck);
  right->addWidget(asciiNote);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(insertButton);
  buttons->addWidget(tryButton);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(searchEdit);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  layout->addWidget(triedRow);
  layout->addWidget(problemsLabel);
  resize(900, 560);

  auto edge = [this](void (LibraryDialog::*handler)()) {
    return [this, handler] { guarded(prompter_, [this, handler] { (this->*handler)(); }); };
  };
  // Results as the user types.
  connect(searchEdit, &QLineEdit::textChanged, this, edge(&LibraryDialog::search));
  connect(resultsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            guarded(prompter_, [&] {
              // A maker's row is passed over, in the direction the user went.
              if (current.isValid() && results_->isMakerRow(current.row())) {
                const int step = previous.isValid() && previous.row() > current.row() && current.row() > 0 ? -1 : 1;
                const QModelIndex next = results_->index(current.row() + step, 0);
                if (results_->entryAt(next)) {
                  resultsView->setCurrentIndex(next);
                  return;
                }
              }
              showEntry(results_->entryAt(current));
            });
          });
  connect(insertButton, &QPushButton::clicked, this, edge(&LibraryDialog::insert));
  connect(tryButton, &QPushButton::clicked, this, edge(&LibraryDialog::tryCommand));
  connect(markTestedButton, &QPushButton::clicked, this, edge(&LibraryDialog::markTested));
  connect(lineCheck, &QCheckBox::clicked, this, edge(&LibraryDialog::showBytes));
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

LibraryDialog::~LibraryDialog() = default;

void LibraryDialog::present() {
  CommandLibrary& library = editor_.library();
  if (library.reloadIfChanged()) {
    libraryReloaded();
    reportLibraryProblems(library);
  }
  showResults(entryId_);
  showProblems();
  show();
  raise();
  activateWindow();
  searchEdit->setFocus();
}

void LibraryDialog::followEditor() {
  if (isVisible()) showBytes();
}

void LibraryDialog::search() { showResults(entryId_); }

void LibraryDialog::libraryReloaded() {
  // What was shown belongs to the library as it was.
  entry_ = nullptr;
  results_->setEntries({});
  showEntry(nullptr);
  if (isVisible()) showResults(entryId_);
}

void LibraryDialog::showResults(const QString& keepId) {
  CommandLibrary& library = editor_.library();
  // The entry shown belongs to the library as it was: it is let go before
  // the results (and a reload) replace it.
  entry_ = nullptr;
  results_->setEntries(library.search(searchEdit->text()));
  for (int row = 0; row < results_->rowCount(); ++row)
    if (results_->isMakerRow(row)) resultsView->setFirstColumnSpanned(row, {}, true);
  resultsLabel->setText(results_->entryCount() == 0 ? tr("No command matches.")
                                                    : tr("%n commands", nullptr, results_->entryCount()));
  QModelIndex current = results_->firstEntry();
  if (!keepId.isEmpty())
    if (const LibraryEntry* kept = library.find(keepId); kept && results_->indexOf(kept).isValid())
      current = results_->indexOf(kept);
  if (current.isValid())
    resultsView->setCurrentIndex(current);
  else
    showEntry(nullptr);
}

bool LibraryDialog::pick(const QString& id) {
  const LibraryEntry* entry = editor_.library().find(id);
  const QModelIndex index = entry ? results_->indexOf(entry) : QModelIndex();
  if (!index.isValid()) return false;
  resultsView->setCurrentIndex(index);
  return true;
}

void LibraryDialog::showProblems() {
  QStringList lines;
  for (const LibraryProblem& problem : editor_.library().problems()) lines << problem.message();
  problemsLabel->setText(lines.isEmpty() ? QString() : tr("Library files left out:") + u'\n' + lines.join(u'\n'));
  problemsLabel->setVisible(!lines.isEmpty());
}

void LibraryDialog::showEntry(const LibraryEntry* entry) {
  entry_ = entry;
  if (entry) entryId_ = entry->id();
  while (parameterForm_->rowCount() > 0) parameterForm_->removeRow(0);
  parameterFields_.clear();
  if (entry) {
    for (const LibraryParameter& parameter : entry->command->parameters) {
      QWidget* field = nullptr;
      if (!parameter.values.empty()) {
        auto* list = new QComboBox(parameterBox);
        for (const NamedValue& value : parameter.values) list->addItem(value.name, value.value);
        connect(list, &QComboBox::activated, this, [this] { guarded(prompter_, [this] { showBytes(); }); });
        field = list;
      } else {
        auto* spin = new QSpinBox(parameterBox);
        spin->setRange(parameter.min, parameter.max);
        spin->setValue(parameter.min);
        connect(spin, &QSpinBox::valueChanged, this, [this] { guarded(prompter_, [this] { showBytes(); }); });
        field = spin;
      }
      field->setObjectName(u"param_"_s + parameter.name);
      field->setAccessibleName(parameter.name);
      parameterForm_->addRow(parameter.name + u':', field);
      parameterFields_.push_back(field);
    }
  }
  parameterBox->setVisible(!parameterFields_.empty());
  showBytes();
}

std::vector<int> LibraryDialog::values() const {
  std::vector<int> values;
  for (QWidget* field : parameterFields_) {
    if (const auto* list = qobject_cast<QComboBox*>(field))
      values.push_back(list->currentData().toInt());
    else
      values.push_back(static_cast<QSpinBox*>(field)->value());
  }
  return values;
}

std::optional<LineSettings> LibraryDialog::offeredLine(const FlashImage& image) const {
  if (!entry_) return std::nullopt;
  const ImageLineSettings shown = imageLineSettings(image);
  const auto& lines = entry_->family().lines;
  if (shown.bitRateKnown && shown.parityKnown && std::ranges::find(lines, shown.settings) != lines.end())
    return std::nullopt;
  // The first of the maker's settings the keypad can send at.
  for (const LineSettings& line : lines)
    if (isKeypadBitRate(line.bitRate) && (line.dataBits == 7 || line.dataBits == 8)) return line;
  return std::nullopt;
}

void LibraryDialog::showBytes() {
  const int key = editor_.shownKey();
  insertButton->setText(tr("Insert into K%1").arg(key + 1));
  const bool any = entry_ != nullptr;
  insertButton->setEnabled(any);
  tryButton->setEnabled(any);
  if (!any) {
    titleLabel->setText(results_->entryCount() == 0 ? tr("No command matches.") : QString());
    for (QLabel* label : {hexLabel, textLabel, countLabel, checksumLabel, lineLabel, cableLabel, replyLabel, sourceLabel,
                          testedLabel, fromLabel, notesLabel})
      label->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{lineNote, lineCheck, asciiNote}) w->hide();
    return;
  }
  const LibraryCommand& command = *entry_->command;
  const LibraryFamily& family = entry_->family();
  const std::vector<int> chosen = values();
  QString why;
  const auto bytes = command.render(chosen, &why);
  titleLabel->setText(entry_->title(chosen));
  hexLabel->setText(bytes ? commandHex(*bytes) : why);
  textLabel->setText(bytes ? commandEscaped(*bytes) : QString());
  countLabel->setText(bytes ? QString::number(bytes->size()) : QString());
  checksumLabel->setText(bytes && command.checksum ? command.checksumWords(*bytes) : tr("none"));
  cableLabel->setText(!family.cable                              ? QString()
                      : *family.cable == LibraryCable::NullModem ? tr("null-modem")
                                                                 : tr("straight"));
  replyLabel->setText(command.reply.empty() ? QString() : commandHex(command.expectedReply(chosen)));
  sourceLabel->setText(entry_->source().text());
  testedLabel->setText(command.tested ? command.tested->text() : tr("never tried on equipment"));
  fromLabel->setText(entry_->whereFrom());
  notesLabel->setText((family.notes + u' ' + command.notes).trimmed());
  // Only what the file says: no empty rows.
  for (QLabel* label : {cableLabel, replyLabel, notesLabel}) details_->setRowVisible(label, !label->text().isEmpty());

  const FlashImage image = editor_.image();
  const ImageLineSettings shown = imageLineSettings(image);
  const QString imageLine = shown.bitRateKnown ? lineSettingsShort(shown.settings) : tr("unknown");
  lineLabel->setText(tr("%1; image: %2").arg(linesWords(family.lines), imageLine));
  const bool differs = !shown.bitRateKnown || !shown.parityKnown ||
                       std::ranges::find(family.lines, shown.settings) == family.lines.end();
  const auto offered = offeredLine(image);
  if (differs) {
    QStringList holding;
    for (int other = 0; other < kKeyCount; ++other)
      if (other != key && !keypadBytes(image, other).empty()) holding << u"K%1"_s.arg(other + 1);
    QString note = tr("This command runs at %1; the image is at %2.").arg(linesWords(family.lines), imageLine);
    if (!offered) {
      note += u' ' + tr("The keypad cannot send at %1.").arg(lineSettingsShort(family.lines.front()));
    } else {
      note += u' ' + (holding.isEmpty() ? tr("The line settings are shared by all keys; no other key holds a command.")
                                        : tr("The line settings are shared by all keys: %1 hold commands.").arg(holding.join(u", "_s)));
      lineCheck->setText(tr("Also set the image's line settings to %1").arg(lineSettingsShort(*offered)));
    }
    lineNote->setText(note);
  }
  lineNote->setVisible(differs);
  lineCheck->setVisible(differs && offered.has_value());
  if (!lineCheck->isVisible()) lineCheck->setChecked(false);
  const bool cut = image.flag(FlagAscii) && bytes && std::ranges::find(*bytes, std::uint8_t(0)) != bytes->end();
  asciiNote->setText(tr("The image's keys hold text (ASCII): K%1 would send only the bytes before the first 00.").arg(key + 1));
  asciiNote->setVisible(cut);
  insertButton->setEnabled(bytes.has_value());
}

void LibraryDialog::insert() {
  if (!entry_) return;
  const std::vector<int> chosen = values();
  QString why;
  const auto bytes = entry_->command->render(chosen, &why);
  if (!bytes) {
    prompter_.warning(tr("The command cannot be inserted."), why);
    return;
  }
  const std::optional<LineSettings> line =
      lineCheck->isVisible() && lineCheck->isChecked() ? offeredLine(editor_.image()) : std::nullopt;
  const QString label = tr("K%1: %2").arg(editor_.shownKey() + 1).arg(entry_->title(chosen));
  const QString refused = editor_.insert(*bytes, label, line);
  if (!refused.isEmpty()) {
    prompter_.warning(tr("The command cannot be inserted."), refused);
    return;
  }
  lineCheck->setChecked(false);
  showBytes();
}

void LibraryDialog::tryCommand() {
  TryWindow* window = editor_.tryKey ? editor_.tryKey() : nullptr;
  watchTries(window);
}

void LibraryDialog::watchTries(TryWindow* window) {
  if (window) connect(window, &TryWindow::tryEnded, this, &LibraryDialog::tried, Qt::UniqueConnection);
}

void LibraryDialog::tried(const TryReport& report) {
  QWidget* row = findChild<QWidget*>(u"triedRow"_s);
  triedId_.clear();
  row->hide();
  if (!entry_ || !report.request.key || *report.request.key != editor_.shownKey()) return;
  const std::vector<int> chosen = values();
  const auto bytes = entry_->command->render(chosen);
  const CommandBytes expected = entry_->command->expectedReply(chosen);
  // Only a try of exactly this command, answered as its maker says.
  if (!bytes || report.request.bytes != *bytes || expected.empty() || !startsWith(report.reply, expected)) return;
  triedId_ = entry_->id();
  triedValues_ = chosen;
  triedLabel->setText(tr("K%1's try got the expected reply (%2).").arg(*report.request.key + 1).arg(commandHex(report.reply)));
  row->show();
}

void LibraryDialog::markTested() {
  CommandLibrary& library = editor_.library();
  const LibraryEntry* entry = library.find(triedId_);
  if (!entry) return;
  QString personal = CommandLibrary::personalFolder();
  for (const LibraryFolder& folder : library.folders())
    if (folder.place == LibraryPlace::Personal) personal = folder.path;
  const TestedMark mark{testedByEdit->text().trimmed(), QDate::currentDate().toString(Qt::ISODate),
                        testedModelEdit->text().trimmed()};
  const LibraryWrite written = markLibraryTested(*entry, mark, personal);
  if (!written.ok) {
    prompter_.warning(tr("The command cannot be marked as tested."), written.error);
    return;
  }
  const QString id = triedId_;
  library.load();
  reportLibraryProblems(library);
  findChild<QWidget*>(u"triedRow"_s)->hide();
  triedId_.clear();
  entryId_ = id;
  libraryReloaded();
  showProblems();
  prompter_.inform(tr("%1 is marked as tested (%2).").arg(id, written.path));
}

}  // namespace zelbrix
