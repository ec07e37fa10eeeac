#pragma once

#include "exports/PointListCheck.h"
#include "exports/PointListColumns.h"
#include "tables/RowStore.h"

#include <QDialog>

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
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportPreviewDialog(AppState& state, QWidget* parent = nullptr);

    struct Request {
        pointlist::PointTable table;
        const RowStore* current = nullptr;                          // the table now
        const std::vector<std::vector<std::string>>* rows = nullptr; // by store column
        // Every fault of the check with the table as it would be.
        std::function<std::vector<pointlist::RowFault>(const RowStore&)> faults;
        bool readAsWindows1252 = false;
    };
    // Loads the preview and runs the dialog; true when the user confirms.
    bool open(const Request& request);
    bool append() const;

    QRadioButton* replaceButton = nullptr;
    QRadioButton* appendButton = nullptr;
    QLabel* summary = nullptr;
    TableGrid* grid = nullptr;
    QListWidget* faultList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void setTexts();
    void recompute();

    AppState& state_;
    Request request_;
    RowStore preview_;
};

} // namespace lintara
