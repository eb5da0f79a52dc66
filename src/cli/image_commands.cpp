#include "image_commands.h"

#include "cli_common.h"
#include "console.h"
#include "files/image_file.h"
#include "image/image_json.h"
#include "image/image_report.h"

namespace zelbrix::cli {

int infoCommand(const QString& path, bool asJson) {
  FlashImage image;
  QString error;
  if (!readWholeImageFile(path, image, &error)) return fileError(path, error);
  say(stdout, asJson ? json(infoJson(image), QJsonDocument::Indented) : infoText(image));
  return kExitOk;
}

int diffCommand(const QString& pathA, const QString& pathB, bool asJson) {
  FlashImage a;
  FlashImage b;
  QString error;
  if (!readWholeImageFile(pathA, a, &error)) return fileError(pathA, error);
  if (!readWholeImageFile(pathB, b, &error)) return fileError(pathB, error);
  const auto differences = differingBytes(a, b);
  say(stdout, asJson ? json(diffJson(differences), QJsonDocument::Indented) : diffText(differences));
  return differences.empty() ? kExitOk : kExitFailed;
}

}  // namespace zelbrix::cli
