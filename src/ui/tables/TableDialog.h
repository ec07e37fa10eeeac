#pragma once

#include "core/common/LoadStatus.h"
#include "core/exports/PointListCheck.h"
#include "core/exports/PointListColumns.h"
#include "core/tables/ColumnDescriptor.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"
#include "ui/widgets/ConfigurationWrite.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <QSize>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QKeyEvent;
class QPushButton;
class QTabWidget;

namespace lintara {

struct AppState;
struct TableFault;
class AreaMapLink;
class ImportPreviewDialog;
class Prompter;
class TableGrid;

// The two point-table dialogs.
enum class TableKind { Bacnet, Snmp };

// What makes one point-table dialog differ from the other in its frame.
struct TableShape {
    TableKind kind;
    const char* objectName;
    PointTable readTable, writeTable; // of the first and the second tab
    TextId title, heading, deleteRowQuestion;
    QSize englishSize;
    RowStore (*makeStore)(bool writeGrid); // an empty grid of the read or the write table
};

// What the two point-table dialogs share: a header, a read and a write tab each filled by a grid
// over its row store, and a row of buttons at the left and at the right, built from one table.
// Cancel, Escape and × ask before edits of either table are dropped.
class TableDialog : public Dialog {
    Q_OBJECT
public:
    // Hidden while the stores its grids show still exist; QDialog would hide it after.
    // The grids outlive the row stores they show (they are child widgets): detach them first,
    // so that nothing reads a store while the window goes.
    ~TableDialog() override;

    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    bool loadTables();
    void load() override { mayOpen_ = loadTables(); }
    void retranslate() override;
    // OK: checks both tables and writes the file.
    virtual void onOk() = 0;
    void onCopyRow();
    void onPasteRow();

    TableGrid* activeGrid() const;
    // Whether either table differs from what the last load() found.
    bool changed() const;

    RowStore readStore, writeStore;

protected:
    TableDialog(AppState& state, Prompter& prompter, const TableShape& shape, QWidget* parent);

    // Reads the table file into the stores; nullopt when the dialog must not open (the user was
    // told why). The grids are refreshed after it.
    virtual std::optional<TableLoadReport> readTableFile() = 0;

    QTabWidget* tabs = nullptr;
    TableGrid* readGrid = nullptr;
    TableGrid* writeGrid = nullptr;

    // The grid of tab `index` (0 or 1).
    TableGrid* grid(int index) const { return index == 1 ? writeGrid : readGrid; }
    // Shows both stores in their grids again, with their column titles (after the stores were
    // made anew).
    void attachStores();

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
    PointTable tableOfTab(int index) const {
        return index == 1 ? shape_.writeTable : shape_.readTable;
    }
    // Every fault of the check with `changed` in place of the grid of tab `index`.
    virtual std::vector<pointlist::RowFault> checkWith(const RowStore& changed,
                                                       int index) const = 0;
    // What follows a change of many rows (the SNMP grids renumber their enabled rows).
    virtual void afterRowsChanged(TableGrid*) {}

    // On OK, after the checks: true when the table file may be written, with the folder's lock
    // in `lock`. When another program changed the file since it was loaded, the user chose to
    // overwrite it; a reload or a cancel returns false.
    bool readyToWrite(ConfigurationLock& lock);

    bool confirmDiscard() override;
    bool mayOpen() const override { return mayOpen_; }

    AppState& state_;
    Prompter& prompter_;
    ConfigurationWrite fileWrite_; // the table file as load() found it

private:
    // With the setting on, Enter moves to the next field: the next column, or the next row's
    // first, from the last row back to the first.
    bool jumpToNextField(TableGrid* grid, QKeyEvent* event);

    struct ButtonSpec;
    static const std::vector<ButtonSpec>& buttonTable();
    void deleteSelectedRow() { deleteRowAtCursor(shape_.deleteRowQuestion); }
    void openAreaMap();

    TableShape shape_;
    HeaderLabels header_;
    QFrame* bottom_ = nullptr;
    std::vector<std::pair<const ButtonSpec*, QPushButton*>> buttons_;
    AreaMapLink* areaMap_ = nullptr;
    std::array<RowStore, 2> loaded_; // the stores as the last load() left them
    std::array<bool, 2> copied_{};   // a row of this tab was copied since the load
    bool mayOpen_ = true;
    ImportPreviewDialog* preview_ = nullptr; // built the first time it is needed
};

} // namespace lintara
