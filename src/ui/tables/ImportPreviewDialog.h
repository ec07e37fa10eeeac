#pragma once

#include "core/exports/PointListCheck.h"
#include "core/exports/PointListColumns.h"
#include "core/tables/RowStore.h"

#include "ui/widgets/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lintara {

struct AppState;
class TableGrid;

// Shows the rows of a point list as they will land in a table, before anything changes: every
// row the table's check would refuse is marked and listed with its message, the user chooses to
// replace the table or append to it, and rows beyond the table's capacity are counted.
class ImportPreviewDialog : public Dialog {
    Q_OBJECT
public:
    explicit ImportPreviewDialog(AppState& state, QWidget* parent = nullptr);
    // Hidden while the stores its grids show still exist; QDialog would hide it after.
    ~ImportPreviewDialog() override { hide(); }

    struct Request {
        PointTable table;
        const RowStore* current = nullptr;                           // the table now
        const std::vector<std::vector<std::string>>* rows = nullptr; // by store column
        // Every fault of the check with the table as it would be.
        std::function<std::vector<pointlist::RowFault>(const RowStore&)> faults;
        bool readAsWindows1252 = false;
    };
    // What the next load() shows; the rows and the table must outlive the dialog's answer.
    void setRequest(const Request& request);
    // Shows the rows as they would replace the table, with every fault of the check; run()
    // then ends Accepted when the user confirms.
    void load() override;
    void retranslate() override;
    bool append() const;

private:
    QRadioButton* replaceButton = nullptr;
    QRadioButton* appendButton = nullptr;
    QLabel* summary = nullptr;
    TableGrid* grid = nullptr;
    QListWidget* faultList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void recompute();

    AppState& state_;
    Request request_;
    RowStore preview_;
};

} // namespace lintara
