#include "text_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <tuple>
#include <utility>

#include "cli_common.h"
#include "command_table.h"
#include "console.h"
#include "files/image_file.h"
#include "image/command_text.h"
#include "image/count_note.h"
#include "image/image_json.h"
#include "image/key_cells.h"
#include "library_commands.h"
#include "link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {
namespace {

// Far more than any image's JSON; a larger file is not one.
constexpr qint64 kJsonMax = 4 * 1024 * 1024;

// Nothing when not given; false when given and not a byte number.
bool byteNumber(const std::optional<QString>& given, std::optional<int>* number) {
  if (!given) return true;
  const auto parsed = parseInteger(*given);
  if (!parsed || *parsed < 1 || *parsed > kCommandMax) return false;
  *number = *parsed;
  return true;
}

// Where a byte offset of UTF-8 text stands, as an editor shows it: the line
// and the character in it, both from 1.
std::pair<qsizetype, qsizetype> lineAndColumn(const QByteArray& text, qsizetype offset) {
  offset = std::clamp<qsizetype>(offset, 0, text.size());
  const qsizetype lineStart = offset == 0 ? 0 : text.lastIndexOf('\n', offset - 1) + 1;
  const qsizetype line = text.left(lineStart).count('\n') + 1;
  return {line, QString::fromUtf8(text.mid(lineStart, offset - lineStart)).size() + 1};
}

}  // namespace

int buildCommand(const QString& jsonPath, const QString& output) {
  QFile file;
  qint64 size = 0;
  QString error;
  if (!openRegularFile(jsonPath, file, &size, &error)) return fileError(jsonPath, error);
  if (size > kJsonMax)
    return fileError(jsonPath,
                     QCoreApplication::translate("zelbrix-cli", "%1 bytes: too large for an image's JSON").arg(size));
  const QFileInfo out(output);
  if (out.exists() && out.canonicalFilePath() == QFileInfo(jsonPath).canonicalFilePath())
    return fileError(output,
                     QCoreApplication::translate("zelbrix-cli", "is the JSON itself; the image would replace it"));

  const QByteArray text = file.read(kJsonMax + 1);
  if (file.error() != QFileDevice::NoError) return fileError(jsonPath, file.errorString());
  if (text.trimmed().isEmpty())
    return fileError(jsonPath, QCoreApplication::translate(
                                   "zelbrix-cli", "empty file; an image's JSON is what info --json prints"));
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    // Qt's offset is just past the character it could not take.
    const auto [line, column] = lineAndColumn(text, parseError.offset - 1);
    return fileError(jsonPath, QCoreApplication::translate("zelbrix-cli", "not JSON: %1 at line %2, column %3")
                                   .arg(parseError.errorString())
                                   .arg(line)
                                   .arg(column));
  }
  if (!document.isObject())
    return fileError(jsonPath,
                     QCoreApplication::translate(
                         "zelbrix-cli", "not an image's JSON: an object, as info --json prints it, was expected"));
  JsonFieldError fieldError;
  // The library is read only for a JSON that names one of its commands.
  std::unique_ptr<CommandLibrary> library;
  const CommandReference reference = [&library](const QString& id, const QJsonObject& params, QString* why) {
    if (!library) library = loadedLibrary();
    return libraryReference(*library)(id, params, why);
  };
  const auto image = imageFromJson(document.object(), &fieldError, reference);
  if (!image) return fileError(jsonPath, fieldError.message());
  if (!writeImageFile(output, *image, &error, WriteMode::AtomicOnly)) return fileError(output, error);
  // An edited command with its count left as it was is written as given,
  // and said, as program says it.
  for (const QString& warning : countWarnings(*image))
    say(stderr, QCoreApplication::translate("zelbrix-cli", "zelbrix-cli: warning: %1\n").arg(warning));
  return kExitOk;
}

int checksumCommand(const ChecksumJob& job) {
  const auto kind = checksumKindNamed(job.kind);
  if (!kind) return usageError(QCoreApplication::translate("zelbrix-cli", "--kind takes sum, xor, or or negsum"));
  std::optional<int> from;
  std::optional<int> to;
  for (const auto& [given, number, option] :
       {std::tuple{&job.from, &from, u"from"_s}, std::tuple{&job.to, &to, u"to"_s}})
    if (!byteNumber(*given, number))
      return usageError(QCoreApplication::translate("zelbrix-cli", "--%1 takes a byte number from 1 to %2")
                            .arg(option)
                            .arg(kCommandMax));
  const CommandParse parsed = parseCommand(job.bytes.join(u' '), CommandView::Hex);
  if (!parsed.ok()) return usageError(u"BYTES: "_s + parsed.error->message());
  const ChecksumRange fallback = defaultChecksumRange(parsed.bytes);
  QString error;
  const auto sum =
      appendChecksum(parsed.bytes, *kind, {from.value_or(fallback.from), to.value_or(fallback.to)}, &error);
  if (!sum) return usageError(error);
  say(stdout, commandHex(sum->command) + u'\n' + checksumLine(*sum, *kind) + u'\n');
  return kExitOk;
}

int runBuild(const Invocation& in) {
  if (auto bad = in.expect(1, QCoreApplication::translate("zelbrix-cli", "one TEXT.json"))) return *bad;
  if (in.value(&Options::output).isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "build needs -o IMAGE"));
  return buildCommand(in.arguments[0], in.value(&Options::output));
}

int runChecksum(const Invocation& in) {
  if (in.arguments.isEmpty())
    return usageError(QCoreApplication::translate("zelbrix-cli", "checksum takes the command's BYTES"));
  if (!in.isSet(&Options::kind)) return usageError(QCoreApplication::translate("zelbrix-cli", "checksum needs --kind"));
  ChecksumJob job;
  job.kind = in.value(&Options::kind);
  if (in.isSet(&Options::from)) job.from = in.value(&Options::from);
  if (in.isSet(&Options::to)) job.to = in.value(&Options::to);
  job.bytes = in.arguments;
  return checksumCommand(job);
}

}  // namespace zelbrix::cli
