#include "ui/tables/EngineeringUnitPicker.h"

#include "core/shell/AppState.h"
#include "core/tables/EngineeringUnits.h"

#include <QEvent>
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
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFrame* makeSeparator(QWidget* parent, int top) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, top, kClientWidth - 32, 2);
    return line;
}

} // namespace

EngineeringUnitPicker::EngineeringUnitPicker(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("EngineeringUnitPicker"));
    applyWindowStyle(this);
    setFixedDialogFrame(this, kClientWidth, kClientHeight);
    header_ = makeHeaderPanel(this, toQ(state_.product->code));

    codeLabel = makeLabel(this, 16, 78);
    codeEdit = new QLineEdit(this);
    codeEdit->setGeometry(16, 96, 121, 22);
    unitNameLabel = makeLabel(this, 147, 100, QStringLiteral("-> unknown"));
    separator = makeSeparator(this, 128);

    chooseLabel = makeLabel(this, 16, 136);
    categoryLabel = makeLabel(this, 32, 162);
    categoryList = new QComboBox(this);
    categoryList->setGeometry(kListLeft, 158, kListWidth, 22);
    categoryList->setMaxVisibleItems(23);
    for (const UnitCategory& category : unitCategories()) categoryList->addItem(toQ(category.name));
    unitLabel = makeLabel(this, 32, 190);
    unitList = new QComboBox(this);
    unitList->setGeometry(kListLeft, 186, kListWidth, 22);
    unitList->setMaxVisibleItems(20);
    useUnitButton = makeButton(this, kListLeft, 220, kListWidth, 28);

    QFrame* bottom = makeBottomPanel(this);
    okButton = makeButton(bottom, kClientWidth - 16 - 110 - 8 - 110, 6);
    cancelButton = makeButton(bottom, kClientWidth - 16 - 110, 6);

    connect(categoryList, &QComboBox::currentIndexChanged, this,
            &EngineeringUnitPicker::onCategoryChosen);
    connect(useUnitButton, &QPushButton::clicked, this, &EngineeringUnitPicker::onUseUnit);
    connect(okButton, &QPushButton::clicked, this, &EngineeringUnitPicker::onOk);
    connect(unitList, &QComboBox::currentIndexChanged, this, [this] {
        if (!refilling_) listsChosen_ = true;
    });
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
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

    setTabOrder(codeEdit, categoryList);
    setTabOrder(categoryList, unitList);
    setTabOrder(unitList, useUnitButton);
    setTabOrder(useUnitButton, okButton);
    setTabOrder(okButton, cancelButton);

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
}

void EngineeringUnitPicker::setCellText(const QString& text) {
    listsChosen_ = false;
    codeEdit->setText(text);
    showUnitOf(unitCodeOfCell(fromQ(text)));
}

QString EngineeringUnitPicker::cellText() const { return codeEdit->text(); }

void EngineeringUnitPicker::showUnitOf(int code) {
    setLabelText(unitNameLabel, QStringLiteral("-> ") + toQ(unitName(code)));
}

void EngineeringUnitPicker::onCategoryChosen() {
    unitList->clear();
    const auto categories = unitCategories();
    const int index = categoryList->currentIndex();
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
    if (unit < 0 || unit >= int(codes.size())) return;
    const int code = codes[std::size_t(unit)];
    codeEdit->setText(QString::number(code));
    showUnitOf(code);
    listsChosen_ = false;
}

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
    codeEdit->setFocus();
    codeEdit->selectAll();
}

void EngineeringUnitPicker::open() {
    load();
    exec();
}

void EngineeringUnitPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
