/*
 * Shows the stored configurations in a list and leaves the user's pick in chosenName. load reads
 * the names from the projects folder, preselects a row and sets chosenName; moving through the
 * list afterwards keeps chosenName up to date through a signal. OK and a double click merely
 * accept the dialog, so opening the configuration is left to the caller, who reads chosenName.
 */
#include "ui/shell/OpenConfigurationDialog.h"

#include "core/projects/ConfigurationStore.h"
#include "core/shell/AppState.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintara {

OpenConfigurationDialog::OpenConfigurationDialog(AppState& state, QWidget* parent)
    : Dialog(parent), state_(state) {
    setObjectName(QStringLiteral("OpenConfigurationDialog"));
    applyWindowStyle(this);
    // CustomizeWindowHint switches off the default title bar buttons, so the ones wanted are
    // listed one by one: system menu, close and maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;
    listLabel = makeLabel(this);
    configurationList = new QListWidget(this);
    configurationList->setMinimumSize(228, 60);
    // The list follows all four edges; the buttons stay at the right.
    frame.body->setContentsMargins(16, 1, 16, 8);
    frame.body->setSpacing(4);
    frame.body->addWidget(listLabel);
    frame.body->addWidget(configurationList, 1);
    okButton = makeButton(frame.bottom);
    cancelButton = makeButton(frame.bottom);
    frame.buttons->addStretch();
    frame.buttons->addWidget(okButton);
    frame.buttons->addWidget(cancelButton);
    // Enter in the list opens the chosen configuration, as a double click does.
    okButton->setDefault(true);
    nameControls({{configurationList, "configurationList"},
                  {listLabel, "listLabel"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The row is -1 when the list has no current item, as after clear(). item(-1) would be null,
    // so chosenName is left alone then and load sets it itself.
    connect(configurationList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) chosenName = fromQ(configurationList->item(row)->text());
    });
    connect(configurationList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    retranslate();
}

void OpenConfigurationDialog::retranslate() {
    setWindowTitle(toQ(state_.text(TextId::OpenConfigurationTitle)));
    setLabelText(header_.title, toQ(state_.text(TextId::OpenConfigurationHeading)));
    setLabelText(listLabel, toQ(state_.text(TextId::AvailableConfigurations)));
    okButton->setText(toQ(state_.text(TextId::OpenConfigurationOk)));
    cancelButton->setText(toQ(state_.text(TextId::OpenConfigurationCancel)));
    fitWindow(this, {377, 351});
}

// Rebuilds names and rows together, so row n of the widget matches configurations[n]. The index
// found in the vector can therefore be used as the row.
void OpenConfigurationDialog::load() {
    configurations = listConfigurations(state_.projectsDir);
    configurationList->clear();
    for (const std::string& name : configurations) configurationList->addItem(toQ(name));

    const std::string current =
        state_.configurationActive() ? state_.settings.activeConfigurationName : std::string();
    int row = findConfiguration(configurations, current);
    // A negative row means the active name is not in the list. With three configurations the first
    // is then taken, row 0; with none the row stays -1.
    if (row < 0 && !configurations.empty()) row = 0;
    // Set directly because the row signal ignores -1: with an empty list chosenName must become
    // empty and not keep the pick of an earlier opening. A caller has to expect an empty name even
    // after OK.
    chosenName = row >= 0 ? configurations[static_cast<std::size_t>(row)] : std::string();
    configurationList->setCurrentRow(row);
    configurationList->setFocus();
}

} // namespace lintara
