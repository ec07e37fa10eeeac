#pragma once

#include "platform/UrlOpener.h"
#include "ui/widgets/Prompter.h"

#include <QString>

#include <deque>
#include <string>
#include <vector>

namespace lintara::test {

// Answers message boxes from a script and records every one of them.
class ScriptedPrompter final : public Prompter {
public:
    enum class Kind { Error, YesNo, YesNoCancel, ReloadOverwrite, SaveFile, OpenFile };
    struct Message {
        Kind kind;
        std::string text;
        // The button Enter would press on a question.
        Answer preferred = Answer::Cancel;
    };

    std::vector<Message> messages;
    std::deque<Answer> answers;    // for questions; an unscripted question is answered Cancel/No
    std::deque<QString> fileNames; // for file dialogs; none left means the user cancels
    std::deque<int> fileTypes;     // the type picked in a save dialog; none left: the first
    QString offeredTypes;          // the types the last save dialog offered

    void error(QWidget*, const QString& text) override { record(Kind::Error, text); }
    Answer askYesNo(QWidget*, const QString& text, Answer preferred = Answer::No) override {
        record(Kind::YesNo, text, preferred);
        return next(Answer::No);
    }
    Answer askYesNoCancel(QWidget*, const QString& text, Answer preferred = Answer::No) override {
        record(Kind::YesNoCancel, text, preferred);
        return next(Answer::Cancel);
    }
    Answer askReloadOverwrite(QWidget*, const QString& text, const QString&,
                              const QString&) override {
        record(Kind::ReloadOverwrite, text);
        return next(Answer::Cancel);
    }
    QString saveFileName(QWidget*, const QString& folder, const QString& types,
                         const QString&) override {
        record(Kind::SaveFile, folder);
        offeredTypes = types;
        if (fileNames.empty()) return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }

    QString saveFileNameOfType(QWidget* parent, const QString& folder, const QString& types,
                               const QString& suffix, QString& chosenType) override {
        int picked = 0;
        if (!fileTypes.empty()) {
            picked = fileTypes.front();
            fileTypes.pop_front();
        }
        chosenType = types.section(QStringLiteral(";;"), picked, picked);
        return saveFileName(parent, folder, types, suffix);
    }

    QString openFileName(QWidget*, const QString& folder, const QString&) override {
        record(Kind::OpenFile, folder);
        if (fileNames.empty()) return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Message& m : messages)
            if (m.kind == Kind::Error) out.push_back(m.text);
        return out;
    }

private:
    void record(Kind kind, const QString& text, Answer preferred = Answer::Cancel) {
        messages.push_back({kind, text.toUtf8().toStdString(), preferred});
    }
    Answer next(Answer fallback) {
        if (answers.empty()) return fallback;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Records the addresses the tool asks the browser to open.
class RecordingUrlOpener final : public IUrlOpener {
public:
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

} // namespace lintara::test
