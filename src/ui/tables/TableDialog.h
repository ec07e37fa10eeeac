#pragma once

#include "core/common/Xml.h"
#include "ui/widgets/Style.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QFrame;
class QPushButton;
class QTabWidget;

namespace lintara {

struct AppState;
struct TableFault;
class Prompter;
class TableGrid;

// What the two point-table dialogs share: a header, two tabs each filled by a grid, and a
// button bar with buttons at the left and at the right.
class TableDialog : public QDialog {
    Q_OBJECT
public:
    QTabWidget* tabs = nullptr;
    TableGrid* activeGrid() const;
    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    virtual void retranslate() = 0;

protected:
    void changeEvent(QEvent* event) override;
    TableDialog(AppState& state, Prompter& prompter, QWidget* parent, const char* objectName,
                int width, int height);

    // The grid of tab `index` (0 or 1).
    TableGrid* grid(int index) const { return grids_[static_cast<std::size_t>(index)]; }
    QPushButton* addButton(bool right);
    void setHeaderText(const QString& text);

    // Tells the user what loading met; false when the user chose not to open the table.
    bool reportLoad(const XmlLoad& load, const std::string& malformed, int droppedRows);
    // "Error row " + row + fault text for a row fault, the fault text alone otherwise.
    void showFault(const TableFault& fault, int rowPrefixEntry);
    void insertRowAtCursor();
    void deleteRowAtCursor(int questionEntry);

    void resizeEvent(QResizeEvent* event) override;

    AppState& state_;
    Prompter& prompter_;

private:
    HeaderLabels header_;
    QFrame* bottom_ = nullptr;
    std::array<TableGrid*, 2> grids_{};
    std::vector<QPushButton*> leftButtons_, rightButtons_;
};

} // namespace lintara
