#pragma once

#include "core/common/LoadStatus.h"
#include "core/exports/PointListCheck.h"
#include "core/exports/PointListColumns.h"
#include "core/tables/ColumnDescriptor.h"
#include "ui/widgets/ConfigurationWrite.h"
#include "ui/widgets/Style.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QFrame;
class QKeyEvent;
class QPushButton;
class QTabWidget;

namespace lintara {

struct AppState;
struct TableFault;
class ImportPreviewDialog;
class Prompter;
class RowStore;
class TableGrid;

// What the two point-table dialogs share: a header, two tabs each filled by a grid, and a
// button bar with buttons at the left and at the right.
class TableDialog : public QDialog {
    Q_OBJECT
public:
    TableGrid* activeGrid() const;
    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    virtual void retranslate() = 0;
    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    virtual bool load() = 0;

protected:
    QTabWidget* tabs = nullptr;
    void changeEvent(QEvent* event) override;
    TableDialog(AppState& state, Prompter& prompter, QWidget* parent, const char* objectName,
                int width, int height);

    // The grid of tab `index` (0 or 1).
    TableGrid* grid(int index) const { return grids_[static_cast<std::size_t>(index)]; }
    void detachGrids();
    QPushButton* addButton(bool right);
    void setHeaderText(const QString& text);

    // Tells the user what loading met; false when the user chose not to open the table.
    bool reportLoad(const XmlLoad& load, const std::string& malformed, int droppedRows);
    // The titles (row 0 of the store) and title hints of a grid in the catalogue's language.
    void setColumnTitles(RowStore& store, TableGrid* grid, ColumnDescriptors columns);
    // "Error row " + row (as the grid numbers it) + fault text for a row fault, the fault text
    // alone otherwise. A row fault of tab `index` shows that tab with its cell selected.
    void showFault(int index, const TableFault& fault);
    // On OK: when filled rows follow an empty key row in either grid, says so, shows the row and
    // returns true; saving would have ended the table at the empty row.
    bool reportRowGap(int keyColumn);
    // On OK, after the table checks: names the first cell holding a control character.
    bool reportControlCharacter();
    // How a row is inserted or deleted; a table whose empty rows are not blank overrides them.
    virtual void insertRowInto(RowStore& store, int row);
    virtual void deleteRowFrom(RowStore& store, int row);
    void insertRowAtCursor();
    // Deletes every row holding a selected cell, after one question.
    void deleteRowAtCursor(TextId questionEntry);

    // CSV point lists of the active tab's table: export, and import through the preview as one
    // undoable step. Nothing is written to the table file before OK.
    void exportPointList();
    void importPointList();
    virtual PointTable tableOfTab(int index) const = 0;
    // Every fault of the check with `changed` in place of the grid of tab `index`.
    virtual std::vector<pointlist::RowFault> checkWith(const RowStore& changed,
                                                       int index) const = 0;
    // What follows a change of many rows (the SNMP grids renumber their enabled rows).
    virtual void afterRowsChanged(TableGrid*) {}

    void resizeEvent(QResizeEvent* event) override;

    // On OK, after the checks: true when the table file may be written, with the folder's lock
    // in `lock`. When another program changed the file since it was loaded, the user chose to
    // overwrite it; a reload or a cancel returns false.
    bool readyToWrite(ConfigurationLock& lock);

    AppState& state_;
    Prompter& prompter_;
    ConfigurationWrite fileWrite_; // the table file as load() found it

private:
    // With the setting on, Enter moves to the next field: the next column, or the next row's
    // first, from the last row back to the first.
    bool jumpToNextField(TableGrid* grid, QKeyEvent* event);

    HeaderLabels header_;
    QFrame* bottom_ = nullptr;
    std::array<TableGrid*, 2> grids_{};
    std::vector<QPushButton*> leftButtons_, rightButtons_;
    ImportPreviewDialog* preview_ = nullptr; // built the first time it is needed
};

} // namespace lintara
