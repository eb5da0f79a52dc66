// A command library file as a site shares it: taken whole, with no issue,
// or refused whole with every issue placed within the text; every command
// taken fits a key for every value and its bytes read back as the values
// that made them; the parts the editor edits stand where the layout says;
// and a file marked tested (in a folder of its own) still reads, with the
// mark and everything else as it was.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "link/command_library.h"
#include "link/library_reader.h"
#include "link/library_writer.h"

using namespace Qt::StringLiterals;
using namespace zelbrix;

namespace {

// Each parameter's first and last value, with the others at their first.
std::vector<std::vector<int>> sampleValues(const LibraryCommand& command) {
  std::vector<std::vector<int>> samples{command.firstValues()};
  for (std::size_t i = 0; i < command.parameters.size(); ++i) {
    const LibraryParameter& parameter = command.parameters[i];
    std::vector<int> last = command.firstValues();
    last[i] = parameter.values.empty() ? parameter.max : parameter.values.back().value;
    samples.push_back(last);
  }
  return samples;
}

void checkCommand(const LibraryCommand& command) {
  FUZZ_CHECK(command.length() >= 1 && command.length() <= kCommandMax);
  for (const std::vector<int>& values : sampleValues(command)) {
    const auto bytes = command.render(values);
    FUZZ_CHECK(bytes && int(bytes->size()) == command.length());
    FUZZ_CHECK(command.valuesOf(*bytes) == std::optional(values));
    // A checksum byte changed is no command of these rules.
    if (!command.checksum) continue;
    CommandBytes changed = *bytes;
    const std::size_t at = changed.size() - 1 - std::size_t(command.checksum->beforeLast);
    changed[at] = std::uint8_t(changed[at] + 1);
    FUZZ_CHECK(!command.valuesOf(changed));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const LibraryRead read = readLibraryText(text);
  FUZZ_CHECK(read.family.has_value() == read.issues.empty());
  const int lines = int(text.count('\n')) + 1;
  for (const LibraryIssue& issue : read.issues) {
    FUZZ_CHECK(issue.line >= 1 && issue.line <= lines && issue.column >= 1);
    FUZZ_CHECK(!issue.reason.isEmpty());
  }
  const auto layout = libraryTextLayout(text);
  if (!read.family) {
    FUZZ_CHECK(!layout);
    return 0;
  }
  for (const LibraryCommand& command : read.family->commands) checkCommand(command);
  const bool bom = text.startsWith("\xEF\xBB\xBF");
  FUZZ_CHECK(layout.has_value() == !bom);
  if (!layout) return 0;
  FUZZ_CHECK(layout->commands.size() == read.family->commands.size());
  FUZZ_CHECK(layout->commandsClose > 0 && text[layout->commandsClose] == ']');
  for (const auto& command : layout->commands) {
    FUZZ_CHECK(command.open >= 0 && command.close < text.size() && text[command.open] == '{' && text[command.close] == '}');
    FUZZ_CHECK(command.testedBegin < 0 || (command.testedBegin > command.open && command.testedEnd <= command.close));
  }

  // The first command marked tested where it stands.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"family.json"_s);
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
  file.close();
  CommandLibrary library({{LibraryPlace::Site, path}});
  library.load();
  FUZZ_CHECK(library.problems().empty());
  const LibraryEntry* entry = library.find(read.family->id + u'/' + read.family->commands.front().id);
  FUZZ_CHECK(entry);
  const TestedMark mark{u"J. \"Q\" Chen"_s, u"2026-03-02"_s, {}};
  const LibraryWrite written = markLibraryTested(*entry, mark, dir.filePath(u"personal"_s));
  FUZZ_CHECK(written.ok);
  QFile marked(path);
  FUZZ_CHECK(marked.open(QIODevice::ReadOnly));
  const LibraryRead again = readLibraryText(marked.readAll());
  FUZZ_CHECK(again.family && again.family->commands.size() == read.family->commands.size());
  for (std::size_t i = 0; i < again.family->commands.size(); ++i) {
    const LibraryCommand& before = read.family->commands[i];
    const LibraryCommand& after = again.family->commands[i];
    FUZZ_CHECK(before.id == after.id && before.bytesText == after.bytesText &&
               before.render(before.firstValues()) == after.render(after.firstValues()));
    if (i == 0) FUZZ_CHECK(after.tested && after.tested->by == mark.by && after.tested->date == mark.date);
    else FUZZ_CHECK(before.tested.has_value() == after.tested.has_value());
  }
  return 0;
}
