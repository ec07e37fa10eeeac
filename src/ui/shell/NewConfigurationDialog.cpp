#include "ui/shell/NewConfigurationDialog.h"

#include "core/projects/ConfigurationStore.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Prompter.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace lintara {

NewConfigurationDialog::NewConfigurationDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("NewConfigurationDialog"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, 331, 162);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));
    nameLabel = makeLabel(this, 16, 70);
    nameEdit = new QLineEdit(this);
    nameEdit->setGeometry(16, 94, 297, 21);
    QFrame* bottom = makeBottomPanel(this);
    okButton = makeButton(bottom, 85, 6);
    cancelButton = makeButton(bottom, 203, 6);
    connect(okButton, &QPushButton::clicked, this, &NewConfigurationDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field, or anywhere but on a focused button, presses OK.
    okButton->setDefault(true);
    nameControls({{nameEdit, "nameEdit"},
                  {nameLabel, "nameLabel"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    retranslate();
}

void NewConfigurationDialog::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::NewConfigurationTitle)));
    setLabelText(header_.title, toQ(state_.text(TextId::NewConfigurationHeading)));
    setLabelText(nameLabel, toQ(state_.text(TextId::NewConfigurationName)));
    okButton->setText(toQ(state_.text(TextId::NewConfigurationOk)));
    cancelButton->setText(toQ(state_.text(TextId::NewConfigurationCancel)));
}

void NewConfigurationDialog::load() {
    nameEdit->clear();
    nameEdit->setFocus();
}

void NewConfigurationDialog::open() {
    load();
    exec();
}

void NewConfigurationDialog::onOk() {
    const std::string name = fromQ(nameEdit->text());
    const CreateResult result = createConfiguration(state_.projectsDir, name);
    if (result.entry) {
        prompter_.error(this, toQ(state_.text(*result.entry)));
        return;
    }
    activateConfiguration(state_, name);
    accept();
}

void NewConfigurationDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
