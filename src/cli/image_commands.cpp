#include "image_commands.h"

#include <QCoreApplication>
#include <QJsonArray>

#include "cli_common.h"
#include "cli_sheet.h"
#include "command_table.h"
#include "console.h"
#include "files/image_file.h"
#include "image/image_json.h"
#include "image/image_report.h"
#include "library_commands.h"
#include "link/command_library.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

int infoCommand(const QString& path, bool asJson) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) return imageFileError(path, error);
  // What the library says the keys' commands are; read only when a key
  // sends something.
  KeyLibraryNames names;
  if (anyKeySends(image)) names = keyLibraryNames(*loadedLibrary(), image);
  if (!asJson) {
    say(stdout, infoText(image, names.lines));
    return kExitOk;
  }
  QJsonObject info = infoJson(image);
  QJsonArray keys = info.value(u"keys"_s).toArray();
  for (qsizetype key = 0; key < keys.size() && key < qsizetype(names.objects.size()); ++key) {
    if (names.objects[std::size_t(key)].isEmpty()) continue;
    QJsonObject object = keys[key].toObject();
    object[u"library"_s] = names.objects[std::size_t(key)];
    keys[key] = object;
  }
  info[u"keys"_s] = keys;
  say(stdout, json(info, QJsonDocument::Indented));
  return kExitOk;
}

int diffCommand(const QString& pathA, const QString& pathB, bool asJson) {
  FlashImage a;
  FlashImage b;
  QString error;
  if (!readWholeImageFile(pathA, a, &error)) return imageFileError(pathA, error);
  if (!readWholeImageFile(pathB, b, &error)) return imageFileError(pathB, error);
  const auto differences = differingBytes(a, b);
  say(stdout, asJson ? json(diffJson(differences), QJsonDocument::Indented) : diffText(differences));
  return differences.empty() ? kExitOk : kExitFailed;
}

int runInfo(const Invocation& in) {
  if (auto bad = in.expect(1, QCoreApplication::translate("zelbrix-cli", "one IMAGE"))) return *bad;
  if (!in.isSet(&Options::pdf)) return infoCommand(in.arguments[0], in.isSet(&Options::json));
  if (in.isSet(&Options::json))
    return usageError(QCoreApplication::translate("zelbrix-cli", "--json is not used with --pdf"));
  QString failedPath;
  QString reason;
  if (!writeImageSheet(in.arguments[0], in.value(&Options::pdf), &failedPath, &reason))
    return failedPath == in.arguments[0] ? imageFileError(failedPath, reason) : fileError(failedPath, reason);
  return kExitOk;
}

int runDiff(const Invocation& in) {
  if (auto bad = in.expect(2, QCoreApplication::translate("zelbrix-cli", "two images, IMAGE_A and IMAGE_B")))
    return *bad;
  return diffCommand(in.arguments[0], in.arguments[1], in.isSet(&Options::json));
}

}  // namespace zelbrix::cli
