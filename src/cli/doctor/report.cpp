// The doctor's two ways of saying what it found: lines for people, and one
// JSON object a line for scripts.
#include <QCoreApplication>
#include <QJsonDocument>

#include "cli/doctor.h"

using namespace Qt::StringLiterals;

namespace zelbrix::cli {

QString verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok: return u"ok"_s;
    case Verdict::Warning: return u"warning"_s;
    case Verdict::Problem: return u"problem"_s;
  }
  return {};
}

QString findingsText(const std::vector<Finding>& findings) {
  QString text;
  int problems = 0;
  int warnings = 0;
  for (const Finding& f : findings) {
    problems += f.verdict == Verdict::Problem;
    warnings += f.verdict == Verdict::Warning;
    const QStringList action = f.action.split(u'\n');
    text += u"%1 %2: %3"_s.arg(verdictWord(f.verdict).leftJustified(8), f.subject, f.message);
    if (!f.message.endsWith(u'.')) text += u'.';
    if (!f.action.isEmpty()) text += u' ' + action.first();
    text += u'\n';
    for (qsizetype i = 1; i < action.size(); ++i) text += u"           "_s + action[i] + u'\n';
  }
  // Whole phrases, one for one and one for more, so that a translation can say them its own way.
  auto count = [](int n, const char* one, const char* more) {
    return QCoreApplication::translate("zelbrix-cli", n == 1 ? one : more).arg(n);
  };
  text += u"\n%1, %2.\n"_s.arg(
      count(problems, QT_TRANSLATE_NOOP("zelbrix-cli", "%1 problem"), QT_TRANSLATE_NOOP("zelbrix-cli", "%1 problems")),
      count(warnings, QT_TRANSLATE_NOOP("zelbrix-cli", "%1 warning"), QT_TRANSLATE_NOOP("zelbrix-cli", "%1 warnings")));
  return text;
}

QJsonObject findingJson(const Finding& finding) {
  QJsonObject object = finding.details;
  object[u"status"_s] = verdictWord(finding.verdict);
  object[u"check"_s] = finding.check;
  object[u"subject"_s] = finding.subject;
  object[u"message"_s] = finding.message;
  object[u"action"_s] = finding.action;
  return object;
}

QString findingsJsonLines(const std::vector<Finding>& findings) {
  QString text;
  for (const Finding& f : findings)
    text += QString::fromUtf8(QJsonDocument(findingJson(f)).toJson(QJsonDocument::Compact)) + u'\n';
  return text;
}

}  // namespace zelbrix::cli
