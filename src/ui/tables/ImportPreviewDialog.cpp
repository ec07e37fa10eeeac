#include "ui/tables/ImportPreviewDialog.h"

#include "core/exports/CsvPointList.h"
#include "core/exports/PointListTexts.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"
#include "ui/tables/TableGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lintara {

namespace {

using namespace pointlist;

// Catalogue entries of the preview.
constexpr int kTitleEntry = 1570;
constexpr int kReplaceEntry = 1571;
constexpr int kAppendEntry = 1572;
constexpr int kRowsInFileEntry = 1573;
constexpr int kRefusedRowsEntry = 1574;
constexpr int kNoFaultEntry = 1575;
constexpr int kOkEntry = 1576;
constexpr int kCancelEntry = 1577;

} // namespace

ImportPreviewDialog::ImportPreviewDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("ImportPreview"));
    applyWindowStyle(this);
    resize(900, 540);
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    replaceButton = new QRadioButton(this);
    appendButton = new QRadioButton(this);
    replaceButton->setChecked(true);
    choice->addWidget(replaceButton);
    choice->addWidget(appendButton);
    choice->addStretch();
    layout->addLayout(choice);
    summary = new QLabel(this);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    grid = new TableGrid(this);
    grid->setEditable(false);
    layout->addWidget(grid, 3);
    faultList = new QListWidget(this);
    layout->addWidget(faultList, 1);
    auto* buttons = new QHBoxLayout;
    okButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    okButton->setMinimumWidth(110);
    cancelButton->setMinimumWidth(110);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    nameControls({{replaceButton, "replaceButton"}, {appendButton, "appendButton"},
                  {summary, "summary"}, {grid, "grid"}, {faultList, "faultList"},
                  {okButton, "okButton"}, {cancelButton, "cancelButton"}});
    connect(replaceButton, &QRadioButton::toggled, this, [this] { recompute(); });
    // Choosing a fault shows its row.
    connect(faultList, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index < 0) return;
        const int row = faultList->item(index)->data(Qt::UserRole).toInt();
        if (row > 0) grid->setCurrentCell(row, 1);
    });
    retranslate();
}

void ImportPreviewDialog::retranslate() {
    const auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(kTitleEntry));
    replaceButton->setText(t(kReplaceEntry));
    appendButton->setText(t(kAppendEntry));
    okButton->setText(t(kOkEntry));
    cancelButton->setText(t(kCancelEntry));
}

void ImportPreviewDialog::setRequest(const Request& request) { request_ = request; }

void ImportPreviewDialog::load() {
    replaceButton->blockSignals(true);
    replaceButton->setChecked(true);
    replaceButton->blockSignals(false);
    recompute();
}

void ImportPreviewDialog::open() {
    load();
    exec();
}

void ImportPreviewDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool ImportPreviewDialog::append() const { return appendButton->isChecked(); }

void ImportPreviewDialog::recompute() {
    if (!request_.current || !request_.rows) return;
    preview_ = *request_.current;
    const Placement placement = placeRows(preview_, request_.table, *request_.rows, append());
    grid->setStore(&preview_);

    std::vector<RowFault> faults = request_.faults(preview_);
    std::vector<char> marked(static_cast<std::size_t>(preview_.rowCount()), 0);
    faultList->clear();
    int refusedRows = 0;
    for (const RowFault& f : faults) {
        if (f.row > 0 && f.table != request_.table) continue;
        if (f.row > 0 && !marked[static_cast<std::size_t>(f.row)]) {
            marked[static_cast<std::size_t>(f.row)] = 1;
            ++refusedRows;
        }
        auto* item = new QListWidgetItem(toQ(f.message), faultList);
        item->setData(Qt::UserRole, f.row);
    }
    if (faultList->count() == 0) faultList->addItem(toQ(state_.text(kNoFaultEntry)));
    grid->model().setMarkedRows(std::move(marked));

    const auto t = [this](int entry) { return toQ(state_.text(entry)); };
    QString text = t(kRowsInFileEntry) + QString::number(request_.rows->size()) + QStringLiteral("    ") +
                   t(kRefusedRowsEntry) + QString::number(refusedRows);
    if (placement.refused > 0)
        text += QStringLiteral("\n") + t(text::RowsOverCapacity) + QString::number(placement.refused);
    if (request_.readAsWindows1252) text += QStringLiteral("\n") + t(text::CsvReadAsWindows1252);
    summary->setText(text);
    grid->setCurrentCell(placement.firstRow, 1);
}

} // namespace lintara
