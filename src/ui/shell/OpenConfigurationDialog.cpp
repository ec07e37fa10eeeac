#include "ui/shell/OpenConfigurationDialog.h"

#include "core/projects/ConfigurationStore.h"
#include "core/shell/AppState.h"

#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace lintara {

OpenConfigurationDialog::OpenConfigurationDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("OpenConfigurationDialog"));
    applyWindowStyle(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(377, 351);
    setMinimumSize(260, 220);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));
    listLabel = makeLabel(this, 16, 70);
    configurationList = new QListWidget(this);
    bottom_ = makeBottomPanel(this);
    okButton = makeButton(bottom_, 0, 6);
    cancelButton = makeButton(bottom_, 0, 6);
    // Enter in the list opens the chosen configuration, as a double click does.
    okButton->setDefault(true);
    nameControls({{configurationList, "configurationList"},
                  {listLabel, "listLabel"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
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
}

void OpenConfigurationDialog::open() {
    load();
    exec();
}

void OpenConfigurationDialog::load() {
    configurations = listConfigurations(state_.projectsDir);
    configurationList->clear();
    for (const std::string& name : configurations) configurationList->addItem(toQ(name));

    const std::string current =
        state_.configurationActive() ? state_.settings.activeConfigurationName : std::string();
    int row = findConfiguration(configurations, current);
    if (row < 0 && !configurations.empty()) row = 0;
    chosenName = row >= 0 ? configurations[static_cast<std::size_t>(row)] : std::string();
    configurationList->setCurrentRow(row);
    configurationList->setFocus();
}

void OpenConfigurationDialog::resizeEvent(QResizeEvent* event) {
    // The list follows all four edges; the buttons stay at the right.
    const int w = width();
    const int h = height();
    header_.panel->resize(w, kHeaderHeight);
    bottom_->setGeometry(0, h - kBottomPanelHeight, w, kBottomPanelHeight);
    cancelButton->move(w - 16 - 110, 6);
    okButton->move(w - 16 - 110 - 8 - 110, 6);
    configurationList->setGeometry(16, 94, w - 32, h - kBottomPanelHeight - 8 - 94);
    QDialog::resizeEvent(event);
}

void OpenConfigurationDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
