/*
 * Shows the existing configurations in a resizable list and leaves the chosen name in Name_Conf.
 * It does not activate anything; the caller reads Name_Conf after an accepted result.
 */
#include "ui/UOpenConf.h"

#include "projects/ConfigurationStore.h"
#include "shell/AppState.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace lintara {

TFOpenConf::TFOpenConf(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("FOpenConf"));
    applyWindowStyle(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(377, 351);
    setMinimumSize(260, 220);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));
    Label1 = makeLabel(this, 16, 70);
    ListBox1 = new QListWidget(this);
    bottom_ = makeBottomPanel(this);
    // Both buttons start at x 0; resizeEvent gives them their real place before the dialog first
    // appears.
    Btn_OK = makeButton(bottom_, 0, 6);
    Btn_Cancel = makeButton(bottom_, 0, 6);
    // Enter in the list opens the chosen configuration, as a double click does.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, for which there is no item to read.
        if (row >= 0) Name_Conf = fromQ(ListBox1->item(row)->text());
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(toQ(state_.text(33)));
    setLabelText(header_.L_SW_Desc, toQ(state_.text(34)));
    setLabelText(Label1, toQ(state_.text(35)));
    Btn_OK->setText(toQ(state_.text(36)));
    Btn_Cancel->setText(toQ(state_.text(37)));
}

void TFOpenConf::open() {
    load();
    exec();
}

void TFOpenConf::load() {
    SL = Load_Existing_Configuration(state_.ProjectsDir);
    ListBox1->clear();
    for (const std::string& name : SL) ListBox1->addItem(toQ(name));

    const std::string current =
        state_.configurationActive() ? state_.settings.ActiveConfName : std::string();
    int row = Search_Open_Conf(SL, current);
    // Without an active configuration in the list, the first entry is chosen. An empty list keeps
    // row at -1 and Name_Conf empty.
    if (row < 0 && !SL.empty()) row = 0;
    Name_Conf = row >= 0 ? SL[static_cast<std::size_t>(row)] : std::string();
    ListBox1->setCurrentRow(row);
    ListBox1->setFocus();
}

// At the initial 377 by 351, Cancel lies at x 251 and OK at x 133, both 110 wide with 8 between
// them, and the list is 345 wide.
void TFOpenConf::resizeEvent(QResizeEvent* event) {
    // The list follows all four edges; the buttons stay at the right.
    const int w = width();
    const int h = height();
    header_.panel->resize(w, kHeaderHeight);
    bottom_->setGeometry(0, h - kBottomPanelHeight, w, kBottomPanelHeight);
    Btn_Cancel->move(w - 16 - 110, 6);
    Btn_OK->move(w - 16 - 110 - 8 - 110, 6);
    ListBox1->setGeometry(16, 94, w - 32, h - kBottomPanelHeight - 8 - 94);
    QDialog::resizeEvent(event);
}

} // namespace lintara
