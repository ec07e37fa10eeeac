// The table dialogs, the import preview and the unit picker with texts 40 % longer than
// English: every button, tab and column title shows its whole text, on every tab.
#include "LongerTexts.h"

#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/tables/ImportPreviewDialog.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

using LongerTextsTables = LongerTexts;

TEST_F(LongerTextsTables, EachTabOfBothTableDialogs) {
    struct Case {
        const char* picture;
        TableDialog& dialog;
        int tab;
    };
    BacnetTableDialog& bacnet = main().bacnetTableDialog();
    SnmpTableDialog& snmp = main().snmpTableDialog();
    const Case cases[] = {
        {"bacnet-table-read", bacnet, 0},
        {"bacnet-table-write", bacnet, 1},
        {"snmp-table-read", snmp, 0},
        {"snmp-table-write", snmp, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(c.dialog.loadTables());
        c.dialog.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(c.tab);
        expectFits(c.dialog, c.picture);
    }
}

TEST_F(LongerTextsTables, ImportPreview) {
    // The table the rows would land in, with its column titles.
    BacnetTableDialog& table = main().bacnetTableDialog();
    ASSERT_TRUE(table.loadTables());
    const RowStore& current = table.readStore;
    const std::vector<std::vector<std::string>> rows(3, std::vector<std::string>(8));
    ImportPreviewDialog preview(state(), &table);
    ImportPreviewDialog::Request request;
    request.table = PointTable::BacnetRead;
    request.current = &current;
    request.rows = &rows;
    request.faults = [](const RowStore&) {
        return std::vector<pointlist::RowFault>{{PointTable::BacnetRead, 2, "a refused row"}};
    };
    request.readAsWindows1252 = true;
    preview.setRequest(request);
    preview.load();
    expectFits(preview, "import-preview");
}

TEST_F(LongerTextsTables, UnitPicker) {
    EngineeringUnitPicker& picker = main().unitPicker();
    picker.setCellText(QStringLiteral("62"));
    picker.load();
    expectFits(picker, "unit-picker");
}

} // namespace
} // namespace lintara::test
