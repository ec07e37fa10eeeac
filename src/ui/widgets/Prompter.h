#pragma once

#include <QString>

class QWidget;

namespace lintara {

enum class Answer { Ok, Yes, No, Cancel, Reload, Overwrite };

// Every message box and file dialog of the tool goes through here, so that tests can answer them.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Error icon and one OK button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Confirmation icon; Yes and No. `preferred` is the button Enter presses: No unless the
    // question's Yes loses nothing (most questions ask before discarding or overwriting).
    virtual Answer askYesNo(QWidget* parent, const QString& text,
                            Answer preferred = Answer::No) = 0;
    // Confirmation icon; Yes, No and Cancel; `preferred` as above.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text,
                                  Answer preferred = Answer::No) = 0;
    // A Yes-No question whose Yes throws data away: No is the default button.
    Answer askToDiscard(QWidget* parent, const QString& text) {
        return askYesNo(parent, text, Answer::No);
    }
    // Warning icon; the buttons `reload`, `overwrite` and Cancel, Cancel the default: for a file
    // another program changed after a window loaded it. Reload, Overwrite or Cancel.
    virtual Answer askReloadOverwrite(QWidget* parent, const QString& text, const QString& reload,
                                      const QString& overwrite);
    // A file name to save to, or empty when the user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // The same with several file types (";;" between them); `chosenType` gets the one the user
    // picked.
    virtual QString saveFileNameOfType(QWidget* parent, const QString& folder, const QString& types,
                                       const QString& defaultSuffix, QString& chosenType);
    // An existing file to read, or empty when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
};

class QtPrompter final : public Prompter {
public:
    void error(QWidget* parent, const QString& text) override;
    Answer askYesNo(QWidget* parent, const QString& text, Answer preferred = Answer::No) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text,
                          Answer preferred = Answer::No) override;
    Answer askReloadOverwrite(QWidget* parent, const QString& text, const QString& reload,
                              const QString& overwrite) override;
    QString saveFileName(QWidget* parent, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString saveFileNameOfType(QWidget* parent, const QString& folder, const QString& types,
                               const QString& defaultSuffix, QString& chosenType) override;
    QString openFileName(QWidget* parent, const QString& folder, const QString& filter) override;
};

} // namespace lintara
