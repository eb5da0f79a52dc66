// Who reads a text: files, records, JSON and the command line take the
// English as the code writes it, whatever the window shows; the window and
// the sheet take it in the installed translation of the same English.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zelbrix {

enum class Wording { English, Shown };

// `source`, marked with QT_TRANSLATE_NOOP in `context`, as `wording` wants it.
inline QString worded(Wording wording, const char* context, const char* source) {
  return wording == Wording::Shown ? QCoreApplication::translate(context, source) : QString::fromUtf8(source);
}

}  // namespace zelbrix
