/*
 * Lets the user type an engineering unit code or pick one by category and unit. The caller passes
 * the cell's text in with setCellText, runs the dialog and reads cellText after acceptance. The
 * edit field alone holds the result: a choice in the lists counts only once the select button has
 * copied its code there. Both lists follow the order of unitCategories(), so a list index is used
 * directly as an index into that data.
 */
#include "ui/UBACnet_Eng_Unit.h"

#include "shell/AppState.h"
#include "tables/EngineeringUnits.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace lintara {

namespace {

constexpr int kClientWidth = 548;
constexpr int kClientHeight = 306;
// Left edge of the lists and of the select button, right of their labels.
constexpr int kListLeft = 152;
constexpr int kListWidth = 280;

QString toQ(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFrame* makeSeparator(QWidget* parent, int top) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Leaves 16 pixels free on both sides: 548 - 32 = 516 wide, from 16 to 532.
    line->setGeometry(16, top, kClientWidth - 32, 2);
    return line;
}

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("FBACnet_Eng_Unit"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kClientWidth, kClientHeight);
    header_ = makeHeaderPanel(this, toQ(state_.product->code));

    L_Selected_EU = makeLabel(this, 16, 78);
    E_Selected_EU = new QLineEdit(this);
    E_Selected_EU->setGeometry(16, 96, 121, 22);
    L_Desc_Unit = makeLabel(this, 147, 100, QStringLiteral("-> unknown"));
    Bevel_Selected = makeSeparator(this, 128);

    L_New_EU = makeLabel(this, 16, 136);
    L_Select_Type = makeLabel(this, 32, 162);
    CB_Select_Type = new QComboBox(this);
    CB_Select_Type->setGeometry(kListLeft, 158, kListWidth, 22);
    CB_Select_Type->setMaxVisibleItems(23);
    // Filled before the signal is connected below, so adding the first category does not yet call
    // the slot. The unit list gets its first content from the direct call at the end of the
    // constructor.
    for (const UnitCategory& category : unitCategories())
        CB_Select_Type->addItem(toQ(category.name));
    L_Select_Unit = makeLabel(this, 32, 190);
    CB_Select_Unit = new QComboBox(this);
    CB_Select_Unit->setGeometry(kListLeft, 186, kListWidth, 22);
    CB_Select_Unit->setMaxVisibleItems(20);
    Btn_Select_Eng_Unit = makeButton(this, kListLeft, 220, kListWidth, 28);

    QFrame* bottom = makeBottomPanel(this);
    // Placed from the right edge for buttons 110 wide. Cancel starts at 548 - 16 - 110 = 422, and
    // OK at 422 - 8 - 110 = 304, which leaves a gap of 8 between them.
    Btn_OK = makeButton(bottom, kClientWidth - 16 - 110 - 8 - 110, 6);
    Btn_Cancel = makeButton(bottom, kClientWidth - 16 - 110, 6);

    connect(CB_Select_Type, &QComboBox::currentIndexChanged, this,
            &TFBACnet_Eng_Unit::CB_Select_TypeSelect);
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A typed code is confirmed with Enter, as in the other small dialogs.
    connect(E_Selected_EU, &QLineEdit::returnPressed, this, &QDialog::accept);

    const std::pair<QWidget*, const char*> names[] = {
        {L_Selected_EU, "L_Selected_EU"},   {E_Selected_EU, "E_Selected_EU"},
        {L_Desc_Unit, "L_Desc_Unit"},       {Bevel_Selected, "Bevel_Selected"},
        {L_New_EU, "L_New_EU"},             {L_Select_Type, "L_Select_Type"},
        {CB_Select_Type, "CB_Select_Type"}, {L_Select_Unit, "L_Select_Unit"},
        {CB_Select_Unit, "CB_Select_Unit"}, {Btn_Select_Eng_Unit, "Btn_Select_Eng_Unit"},
        {Btn_OK, "Btn_OK"},                 {Btn_Cancel, "Btn_Cancel"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

    // Each call puts its second widget right after its first, so the pairs must be set in this
    // order to form one chain from the edit field to Cancel.
    setTabOrder(E_Selected_EU, CB_Select_Type);
    setTabOrder(CB_Select_Type, CB_Select_Unit);
    setTabOrder(CB_Select_Unit, Btn_Select_Eng_Unit);
    setTabOrder(Btn_Select_Eng_Unit, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    CB_Select_TypeSelect();
    Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang() {
    auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(268));
    setLabelText(header_.L_SW_Desc, t(269));
    Btn_OK->setText(t(270));
    Btn_Cancel->setText(t(271));
    setLabelText(L_Selected_EU, t(272));
    setLabelText(L_New_EU, t(273));
    setLabelText(L_Select_Type, t(274));
    setLabelText(L_Select_Unit, t(275));
    Btn_Select_Eng_Unit->setText(t(276));
}

// The text is kept exactly as given and only the description goes through the code lookup. A cell
// that holds something other than a code therefore comes back unchanged if the user just confirms.
void TFBACnet_Eng_Unit::setCellText(const QString& text) {
    E_Selected_EU->setText(text);
    showUnitOf(unitCodeOfCell(fromQ(text)));
}

QString TFBACnet_Eng_Unit::cellText() const { return E_Selected_EU->text(); }

void TFBACnet_Eng_Unit::showUnitOf(int code) {
    setLabelText(L_Desc_Unit, QStringLiteral("-> ") + toQ(Desc_Unit(code)));
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect() {
    // Cleared before the index is checked, so with no valid category the list is left empty
    // instead of showing units of the previous one.
    CB_Select_Unit->clear();
    const auto categories = unitCategories();
    const int index = CB_Select_Type->currentIndex();
    if (index < 0 || index >= int(categories.size())) return;
    for (const int code : categories[std::size_t(index)].codes)
        CB_Select_Unit->addItem(toQ(Desc_Unit(code)));
    CB_Select_Unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick() {
    const auto categories = unitCategories();
    const int type = CB_Select_Type->currentIndex();
    const int unit = CB_Select_Unit->currentIndex();
    // A combo box without a selection reports -1. Both indexes are checked before use, and an
    // invalid one leaves the edit field and its description as they were.
    if (type < 0 || type >= int(categories.size())) return;
    const auto codes = categories[std::size_t(type)].codes;
    if (unit < 0 || unit >= int(codes.size())) return;
    const int code = codes[std::size_t(unit)];
    // Stores the number, not the unit's name. Category 2 with unit 0, for example, gives
    // categories[2].codes[0] as decimal text, and the label beside it shows that code's
    // description.
    E_Selected_EU->setText(QString::number(code));
    showUnitOf(code);
}

void TFBACnet_Eng_Unit::load() {
    // The category stays; its list starts again at the first unit.
    CB_Select_TypeSelect();
    E_Selected_EU->setFocus();
    // With the whole text selected, typing replaces the old code at once.
    E_Selected_EU->selectAll();
}

void TFBACnet_Eng_Unit::open() {
    // Has to come before exec, which returns only when the dialog has closed.
    load();
    exec();
}

void TFBACnet_Eng_Unit::keyPressEvent(QKeyEvent* event) {
    // No button is the default, so Enter in a list never closes the dialog; on a focused
    // button Enter presses that button, as Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked out so that Enter on the number pad counts as plain Enter. With
    // Ctrl, Shift or Alt held, the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The cast gives null when a list or the edit field has the focus, and the key then takes
        // the base class route below.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    // Also keeps the standard dialog keys working, such as Escape to reject.
    QDialog::keyPressEvent(event);
}

} // namespace lintara
