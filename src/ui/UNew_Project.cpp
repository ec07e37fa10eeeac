/*
 * Asks for a name, creates a configuration under ProjectsDir and makes it the active one. A failed
 * attempt leaves the dialog open, so an accepted result means that the configuration exists and
 * has been activated.
 */
#include "ui/UNew_Project.h"

#include "projects/ConfigurationStore.h"
#include "shell/AppState.h"
#include "ui/Prompter.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace lintara {

TFNew_Project::TFNew_Project(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("FNew_Project"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, 331, 162);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));
    Label1 = makeLabel(this, 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setGeometry(16, 94, 297, 21);
    QFrame* bottom = makeBottomPanel(this);
    Btn_OK = makeButton(bottom, 85, 6);
    Btn_Cancel = makeButton(bottom, 203, 6);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field acts as OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(toQ(state_.text(25)));
    setLabelText(header_.L_SW_Desc, toQ(state_.text(26)));
    setLabelText(Label1, toQ(state_.text(27)));
    Btn_OK->setText(toQ(state_.text(28)));
    Btn_Cancel->setText(toQ(state_.text(29)));
}

void TFNew_Project::load() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

// The field is emptied before exec, because exec returns only when the dialog closes.
void TFNew_Project::open() {
    load();
    exec();
}

void TFNew_Project::Btn_OKClick() {
    const std::string name = fromQ(E_New_Proj->text());
    const CreateResult result = createConfiguration(state_.ProjectsDir, name);
    // The result carries the text entry that explains the failure. The typed name stays in the
    // field for another try.
    if (result.outcome != CreateOutcome::Created) {
        prompter_.error(this, toQ(state_.text(result.entry)));
        return;
    }
    // Activation comes before accept, so the caller finds the new configuration in the state as
    // soon as exec returns.
    activateConfiguration(state_, name);
    accept();
}

} // namespace lintara
