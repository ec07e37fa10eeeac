#pragma once

// Answers every question with Yes and swallows errors, so that no benchmark waits for a user.
#include "ui/widgets/Prompter.h"

namespace lintara::bench {

class SilentPrompter final : public Prompter {
public:
    void error(QWidget*, const QString&) override {}
    Answer askYesNo(QWidget*, const QString&, Answer) override { return Answer::Yes; }
    Answer askYesNoCancel(QWidget*, const QString&, Answer) override { return Answer::Yes; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
};

} // namespace lintara::bench
