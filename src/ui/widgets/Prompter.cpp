/*
 * Puts questions to the user in modal Qt boxes and file dialogs and turns the outcome into an
 * Answer or a file name. The two Yes-No questions share ask(), which maps between Answer and Qt's
 * standard buttons in both directions; the reload question has buttons with captions of its own
 * and compares the clicked button instead. Dialogs live on the stack for one call, so nothing is
 * kept between questions. A file name comes back empty when the user cancels.
 */
#include "ui/widgets/Prompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lintara {

namespace {

Answer toAnswer(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Whatever is not an explicit Yes, No or Ok counts as Cancel, the answer that commits to
    // nothing.
    default:
        return Answer::Cancel;
    }
}

QMessageBox::StandardButton toButton(Answer answer) {
    switch (answer) {
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    // Ok, Reload and Overwrite also end up here as Yes, so `preferred` should be an answer the box
    // really offers.
    default:
        return QMessageBox::Yes;
    }
}

Answer ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
           Answer preferred) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, buttons, parent);
    box.setDefaultButton(toButton(preferred));
    return toAnswer(static_cast<QMessageBox::StandardButton>(box.exec()));
}

} // namespace

void QtPrompter::error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

Answer QtPrompter::askYesNo(QWidget* parent, const QString& text, Answer preferred) {
    // Escape answers No: without a Cancel button Qt takes the single button with the No role for
    // it.
    return ask(parent, text, QMessageBox::Yes | QMessageBox::No, preferred);
}

Answer QtPrompter::askYesNoCancel(QWidget* parent, const QString& text, Answer preferred) {
    return ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, preferred);
}

// An implementation that does not override this acts like a user who cancels, which
// ConfigurationWrite::beforeWriting() turns into Step::Cancel.
Answer Prompter::askReloadOverwrite(QWidget*, const QString&, const QString&, const QString&) {
    return Answer::Cancel; // keeps what is on disk and what the window holds
}

Answer QtPrompter::askReloadOverwrite(QWidget* parent, const QString& text, const QString& reload,
                                      const QString& overwrite) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"), text, QMessageBox::NoButton,
                    parent);
    // Buttons with custom captions have no StandardButton value for toAnswer() to map, so their
    // pointers are kept for the comparison with clickedButton(). The box owns them.
    QPushButton* reloadButton = box.addButton(reload, QMessageBox::ResetRole);
    QPushButton* overwriteButton = box.addButton(overwrite, QMessageBox::DestructiveRole);
    QPushButton* cancelButton = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    if (box.clickedButton() == reloadButton) return Answer::Reload;
    if (box.clickedButton() == overwriteButton) return Answer::Overwrite;
    return Answer::Cancel;
}

QString Prompter::saveFileNameOfType(QWidget* parent, const QString& folder, const QString& types,
                                     const QString& defaultSuffix, QString& chosenType) {
    // Reports the first type, as saveFileName() cannot tell which one was picked: "A (*.a);;B
    // (*.b)" gives "A (*.a)". It is set even when the user then cancels.
    chosenType = types.section(QStringLiteral(";;"), 0, 0);
    return saveFileName(parent, folder, types, defaultSuffix);
}

QString QtPrompter::saveFileName(QWidget* parent, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix) {
    QString chosenType;
    // Relies on QtPrompter's own override: the base version calls saveFileName() again, and the
    // two would recurse without end.
    return saveFileNameOfType(parent, folder, filter, defaultSuffix, chosenType);
}

QString QtPrompter::saveFileNameOfType(QWidget* parent, const QString& folder, const QString& types,
                                       const QString& defaultSuffix, QString& chosenType) {
    QFileDialog dialog(parent, QString(), folder, types);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    // On cancel chosenType keeps the value the caller gave it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    chosenType = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::openFileName(QWidget* parent, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts only a single file that exists, so a mistyped name is turned down in the dialog.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace lintara
