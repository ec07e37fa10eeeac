/*
 * Builds a small modal form with one name field and turns an accepted name into the active
 * configuration. The constructor creates the widgets and wires OK to onOk and Cancel to reject;
 * retranslate fills in the texts and load resets the field. onOk hands the name to the
 * configuration store and either reports the refusal and stays open, or activates the new
 * configuration and closes.
 */
#include "ui/shell/NewConfigurationDialog.h"

#include "core/projects/ConfigurationStore.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintara {

NewConfigurationDialog::NewConfigurationDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("NewConfigurationDialog"));
    applyWindowStyle(this);
    setDialogFrame(this);
    // state_.product is dereferenced here, so the product must be set before the dialog is built.
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;
    nameLabel = makeLabel(this);
    nameEdit = new QLineEdit(this);
    frame.body->addWidget(nameLabel);
    frame.body->addWidget(nameEdit);
    frame.body->addStretch();
    okButton = makeButton(frame.bottom);
    cancelButton = makeButton(frame.bottom);
    frame.buttons->addStretch();
    frame.buttons->addWidget(okButton);
    frame.buttons->addWidget(cancelButton);
    frame.buttons->addStretch();
    connect(okButton, &QPushButton::clicked, this, &NewConfigurationDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field, or anywhere but on a focused button, presses OK.
    okButton->setDefault(true);
    nameControls({{nameEdit, "nameEdit"},
                  {nameLabel, "nameLabel"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    // Runs last because it writes to the labels and buttons created above, which have no text
    // until then.
    retranslate();
}

void NewConfigurationDialog::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::NewConfigurationTitle)));
    setLabelText(header_.title, toQ(state_.text(TextId::NewConfigurationHeading)));
    setLabelText(nameLabel, toQ(state_.text(TextId::NewConfigurationName)));
    okButton->setText(toQ(state_.text(TextId::NewConfigurationOk)));
    cancelButton->setText(toQ(state_.text(TextId::NewConfigurationCancel)));
    fitWindow(this, {331, 162});
}

void NewConfigurationDialog::load() {
    nameEdit->clear();
    // With the focus in the field the user can type at once.
    nameEdit->setFocus();
}

void NewConfigurationDialog::onOk() {
    const std::string name = fromQ(nameEdit->text());
    const CreateResult result = createConfiguration(state_.projectsDir, name);
    // A set entry means nothing was created and names the text to show. Returning without accept()
    // keeps the dialog and the typed name, so the user can correct it.
    if (result.entry) {
        prompter_.error(this, toQ(state_.text(*result.entry)));
        return;
    }
    // Activation comes before accept(), so whoever reacts to the accepted dialog already finds the
    // new configuration active.
    activateConfiguration(state_, name);
    accept();
}

} // namespace lintara
