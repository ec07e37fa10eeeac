/*
 * Lets the user set a unit code by typing it or by choosing a category and then a unit. The code
 * box holds the result, and the lists reach it through onUseUnit, run by the select button or by
 * OK. A flag remembers whether the lists or the box changed last, which decides if OK copies the
 * list's unit first. For each use the caller sets the cell's text, then load() refills the unit
 * list without counting that as a choice, and cellText() is read after acceptance.
 */
#include "ui/tables/EngineeringUnitPicker.h"

#include "core/shell/AppState.h"
#include "core/tables/EngineeringUnits.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace lintara {

namespace {

// The width of the code box and of the lists; the lists and the select button stand right of
// their labels.
constexpr int kCodeWidth = 121;
constexpr int kListWidth = 280;
constexpr int kListLabelWidth = 110;

// The size is passed along because a string_view need not end in a null character.
QString toQ(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

EngineeringUnitPicker::EngineeringUnitPicker(AppState& state, QWidget* parent)
    : Dialog(parent), state_(state) {
    setObjectName(QStringLiteral("EngineeringUnitPicker"));
    applyWindowStyle(this);
    setDialogFrame(this);
    const DialogFrame frame = makeDialogFrame(this, toQ(state_.product->code));
    header_ = frame.header;
    frame.body->setContentsMargins(16, 9, 16, 8);
    frame.body->setSpacing(4);

    codeLabel = makeLabel(this);
    frame.body->addWidget(codeLabel);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    codeEdit = new QLineEdit(this);
    codeEdit->setFixedWidth(kCodeWidth);
    unitNameLabel = new ElidedLabel(this);
    unitNameLabel->setFullText(QStringLiteral("-> unknown"));
    codeRow->addWidget(codeEdit);
    codeRow->addWidget(unitNameLabel, 1);
    frame.body->addLayout(codeRow);
    frame.body->addSpacing(4);
    separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    frame.body->addWidget(separator);
    frame.body->addSpacing(2);

    chooseLabel = makeLabel(this);
    frame.body->addWidget(chooseLabel);
    auto* lists = new QGridLayout;
    lists->setContentsMargins(16, 4, 0, 0);
    lists->setHorizontalSpacing(10);
    lists->setVerticalSpacing(6);
    lists->setColumnMinimumWidth(0, kListLabelWidth);
    categoryLabel = makeLabel(this);
    categoryList = new QComboBox(this);
    categoryList->setMaxVisibleItems(23);
    // The categories go in before the signals are connected, so filling this list does not run
    // onCategoryChosen; the constructor calls it once at its end instead.
    for (const UnitCategory& category : unitCategories()) categoryList->addItem(toQ(category.name));
    unitLabel = makeLabel(this);
    unitList = new QComboBox(this);
    unitList->setMaxVisibleItems(20);
    useUnitButton = makeButton(this);
    // The lists keep their width whatever the longest unit name; their pop-ups show it whole.
    for (QComboBox* list : {categoryList, unitList}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setFixedWidth(kListWidth);
    }
    useUnitButton->setMinimumWidth(kListWidth);
    lists->addWidget(categoryLabel, 0, 0);
    lists->addWidget(categoryList, 0, 1);
    lists->addWidget(unitLabel, 1, 0);
    lists->addWidget(unitList, 1, 1);
    lists->setRowMinimumHeight(2, 6); // a wider gap above the select button
    lists->addWidget(useUnitButton, 3, 1, Qt::AlignLeft);
    lists->setColumnStretch(2, 1);
    frame.body->addLayout(lists);
    frame.body->addStretch();

    okButton = makeButton(frame.bottom);
    cancelButton = makeButton(frame.bottom);
    frame.buttons->addStretch();
    frame.buttons->addWidget(okButton);
    frame.buttons->addWidget(cancelButton);

    connect(categoryList, &QComboBox::currentIndexChanged, this,
            &EngineeringUnitPicker::onCategoryChosen);
    connect(useUnitButton, &QPushButton::clicked, this, &EngineeringUnitPicker::onUseUnit);
    connect(okButton, &QPushButton::clicked, this, &EngineeringUnitPicker::onOk);
    // Choosing another category also arrives here, because onCategoryChosen refills this list and
    // its index changes. A new category alone therefore counts as choosing its first unit.
    connect(unitList, &QComboBox::currentIndexChanged, this, [this] {
        if (!refilling_) listsChosen_ = true;
    });
    // textEdited fires for the user's typing but not for setText, so code written by setCellText
    // or onUseUnit does not pass through here. Typing after a list choice makes the typed text win
    // on OK.
    connect(codeEdit, &QLineEdit::textEdited, this, [this] { listsChosen_ = false; });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter confirms, in the box and on the lists alike; a focused button takes Enter itself.
    okButton->setDefault(true);

    const std::pair<QWidget*, const char*> names[] = {
        {codeLabel, "codeLabel"},         {codeEdit, "codeEdit"},
        {unitNameLabel, "unitNameLabel"}, {separator, "separator"},
        {chooseLabel, "chooseLabel"},     {categoryLabel, "categoryLabel"},
        {categoryList, "categoryList"},   {unitLabel, "unitLabel"},
        {unitList, "unitList"},           {useUnitButton, "useUnitButton"},
        {okButton, "okButton"},           {cancelButton, "cancelButton"},
    };
    // The object names equal the member names, which lets findChild and style sheets reach the
    // controls; a renamed member needs its string changed too.
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

    setTabOrder(codeEdit, categoryList);
    setTabOrder(categoryList, unitList);
    setTabOrder(unitList, useUnitButton);
    setTabOrder(useUnitButton, okButton);
    setTabOrder(okButton, cancelButton);

    // Fills the unit list for the category the combo box selected by itself when its first item
    // was added. This sets listsChosen_, which setCellText and load() clear again before the user
    // sees the dialog.
    onCategoryChosen();
    retranslate();
}

void EngineeringUnitPicker::retranslate() {
    auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::UnitPickerTitle));
    setLabelText(header_.title, t(TextId::UnitPickerHeading));
    okButton->setText(t(TextId::UnitPickerOk));
    cancelButton->setText(t(TextId::UnitPickerCancel));
    setLabelText(codeLabel, t(TextId::SelectedUnit));
    setLabelText(chooseLabel, t(TextId::SelectNewUnit));
    setLabelText(categoryLabel, t(TextId::SelectUnitType));
    setLabelText(unitLabel, t(TextId::SelectUnit));
    useUnitButton->setText(t(TextId::SelectEngineeringUnit));
    // Comes last so that the window is fitted with the new language's texts already in place.
    fitWindow(this, {548, 306});
}

// The text is kept even when it names no known unit, so OK without a change hands back exactly
// what the cell held.
void EngineeringUnitPicker::setCellText(const QString& text) {
    listsChosen_ = false;
    codeEdit->setText(text);
    showUnitOf(unitCodeOfCell(fromQ(text)));
}

QString EngineeringUnitPicker::cellText() const { return codeEdit->text(); }

void EngineeringUnitPicker::showUnitOf(int code) {
    unitNameLabel->setFullText(QStringLiteral("-> ") + toQ(unitName(code)));
}

// Rebuilds the unit list in the order of the category's codes. onUseUnit relies on this: position
// 2 in the list must be codes[2] of the same category, so sorting or filtering the list here would
// pick wrong codes.
void EngineeringUnitPicker::onCategoryChosen() {
    unitList->clear();
    const auto categories = unitCategories();
    const int index = categoryList->currentIndex();
    // The index is -1 when no category is selected; the unit list then stays empty.
    if (index < 0 || index >= int(categories.size())) return;
    for (const int code : categories[std::size_t(index)].codes)
        unitList->addItem(toQ(unitName(code)));
    unitList->setCurrentIndex(0);
}

void EngineeringUnitPicker::onUseUnit() {
    const auto categories = unitCategories();
    const int type = categoryList->currentIndex();
    const int unit = unitList->currentIndex();
    if (type < 0 || type >= int(categories.size())) return;
    const auto codes = categories[std::size_t(type)].codes;
    // A category without codes leaves the unit index at -1, and the box keeps its text.
    if (unit < 0 || unit >= int(codes.size())) return;
    const int code = codes[std::size_t(unit)];
    codeEdit->setText(QString::number(code));
    showUnitOf(code);
    // The box now holds the chosen unit, so OK has nothing more to copy, and the user may still
    // edit the code before confirming.
    listsChosen_ = false;
}

// If the cell held 5 and the user only picked another unit, the flag is set and that unit's code
// replaces the 5. If the user typed last, the flag is clear and the typed text stands, without a
// check.
void EngineeringUnitPicker::onOk() {
    if (listsChosen_) onUseUnit();
    accept();
}

void EngineeringUnitPicker::load() {
    // The category stays; its list starts again at the first unit, which nobody chose yet.
    refilling_ = true;
    onCategoryChosen();
    refilling_ = false;
    listsChosen_ = false;
    // With the whole text selected, the first key typed replaces the old code.
    codeEdit->setFocus();
    codeEdit->selectAll();
}

} // namespace lintara
