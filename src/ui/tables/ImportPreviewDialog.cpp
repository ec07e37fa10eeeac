/*
 * Shows what an import would do to a table before anything is changed. The request supplies the
 * current table, the rows read from the file and a fault check; recompute() places the rows in a
 * private copy, checks that copy and fills the grid, the fault list and the summary from it. It
 * runs on load and again when the user switches between replacing and appending. setRequest() must
 * come before load(), and after acceptance the caller learns the choice from append().
 */
#include "ui/tables/ImportPreviewDialog.h"

#include "core/exports/CsvPointList.h"
#include "core/exports/PointListTables.h"
#include "core/language/TextId.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"
#include "ui/tables/TableGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace lintara {

namespace {

using namespace pointlist;

// Catalogue entries of the preview.

} // namespace

ImportPreviewDialog::ImportPreviewDialog(AppState& state, QWidget* parent)
    : Dialog(parent), state_(state) {
    setObjectName(QStringLiteral("ImportPreview"));
    applyWindowStyle(this);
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
    nameControls({{replaceButton, "replaceButton"},
                  {appendButton, "appendButton"},
                  {summary, "summary"},
                  {grid, "grid"},
                  {faultList, "faultList"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"}});
    // The two radio buttons exclude each other, so this one toggles whichever is clicked, and one
    // connection gives one recompute per switch.
    connect(replaceButton, &QRadioButton::toggled, this, [this] { recompute(); });
    // Choosing a fault shows its row.
    connect(faultList, &QListWidget::currentRowChanged, this, [this](int index) {
        // Clearing the list in recompute() reports index -1, for which there is no item to read.
        if (index < 0) return;
        const int row = faultList->item(index)->data(Qt::UserRole).toInt();
        // Row 0 stands for a fault without a row of its own. The line saying there are no faults
        // carries no row data, which reads as 0 too, so neither moves the grid.
        if (row > 0) grid->setCurrentCell(row, 1);
    });
    retranslate();
}

void ImportPreviewDialog::retranslate() {
    const auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::ImportPreviewTitle));
    replaceButton->setText(t(TextId::ImportReplace));
    appendButton->setText(t(TextId::ImportAppend));
    okButton->setText(t(TextId::ImportOk));
    cancelButton->setText(t(TextId::ImportCancel));
    fitWindow(this, {900, 540});
}

// Only stores the request; the preview still shows the earlier one until load() runs.
void ImportPreviewDialog::setRequest(const Request& request) { request_ = request; }

// Each use starts at Replace. The signal is blocked because a change from Append would run
// recompute() once through the toggle and again below; the direct call is needed since no toggle
// comes when Replace was already checked.
void ImportPreviewDialog::load() {
    replaceButton->blockSignals(true);
    replaceButton->setChecked(true);
    replaceButton->blockSignals(false);
    recompute();
}

bool ImportPreviewDialog::append() const { return appendButton->isChecked(); }

void ImportPreviewDialog::recompute() {
    if (!request_.current || !request_.rows) return;
    // Starts from a fresh copy each time, so rows placed for the other mode do not remain and the
    // current table is not altered.
    preview_ = *request_.current;
    // Rows the grid holds after an empty row would be lost under the appended ones.
    const std::optional<std::string> overwrite =
        append() ? appendOverwrites(*request_.current, request_.table, state_.catalogue)
                 : std::nullopt;
    // An overwrite is the one thing that disables OK. Refused rows and faults are shown, but the
    // user can still confirm.
    okButton->setEnabled(!overwrite);
    const Placement placement = placeRows(preview_, request_.table, *request_.rows, append());
    // The grid gets a pointer to the member, so preview_ must live as long as the grid shows it.
    grid->setStore(&preview_);

    std::vector<RowFault> faults = request_.faults(preview_);
    std::vector<char> marked(static_cast<std::size_t>(preview_.rowCount()), 0);
    faultList->clear();
    int refusedRows = 0;
    for (const RowFault& f : faults) {
        // Faults of the other table are dropped, because their row numbers would mark unrelated
        // rows here. Those with row 0 are kept whichever table they name.
        if (f.row > 0 && f.table != request_.table) continue;
        // Counts rows, not faults: two faults in row 5 give two lines in the list but add one to
        // refusedRows. The index relies on fault rows lying below the preview's row count.
        if (f.row > 0 && !marked[static_cast<std::size_t>(f.row)]) {
            marked[static_cast<std::size_t>(f.row)] = 1;
            ++refusedRows;
        }
        auto* item = new QListWidgetItem(toQ(f.message), faultList);
        item->setData(Qt::UserRole, f.row);
    }
    if (faultList->count() == 0) faultList->addItem(toQ(state_.text(TextId::ImportNoFault)));
    grid->model().setMarkedRows(std::move(marked));

    const auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    QString text = t(TextId::ImportRowsInFile) + QString::number(request_.rows->size()) +
                   QStringLiteral("    ") + t(TextId::ImportRefusedRows) +
                   QString::number(refusedRows);
    // These rows found no room in the table, so they are reported apart from the refused rows
    // counted above, which are in the preview and have faults.
    if (placement.refused > 0)
        text +=
            QStringLiteral("\n") + t(TextId::RowsOverCapacity) + QString::number(placement.refused);
    if (request_.readAsWindows1252) text += QStringLiteral("\n") + t(TextId::CsvReadAsWindows1252);
    if (!append() && request_.rows->empty())
        text += QStringLiteral("\n") + t(TextId::ImportEmptiesTable);
    if (overwrite) text += QStringLiteral("\n") + toQ(*overwrite);
    summary->setText(text);
    // Brings the first placed row into view, which matters when appending, as the new rows may
    // start far down the table.
    grid->setCurrentCell(placement.firstRow, 1);
}

} // namespace lintara
