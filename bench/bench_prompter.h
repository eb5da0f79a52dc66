// The editor's prompter when nobody is there to answer: boxes are printed
// to stderr, never shown, and questions are answered No or Cancel.
#pragma once

#include <cstdio>

#include "files/prompter.h"

namespace zelbrix::bench {

class SilentPrompter final : public Prompter {
 public:
  std::optional<QString> chooseFile(QFileDialog&) override { return std::nullopt; }
  void runModal(QDialog&) override {}
  void warning(const QString& text, const QString& details) override {
    std::fprintf(stderr, "warning: %s %s\n", qPrintable(text), qPrintable(details));
  }
  void inform(const QString& text) override { std::fprintf(stderr, "information: %s\n", qPrintable(text)); }
  void error(const QString& message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
  bool ask(const QString&, const QString&) override { return false; }
  bool setUpPrinter(QPrinter&) override { return false; }
  SaveAnswer askToSave(const QString&) override { return SaveAnswer::Cancel; }
};

}  // namespace zelbrix::bench
