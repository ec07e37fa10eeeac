// Import and export of CSV point lists from the table dialogs, through the preview.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Modal.h"

#include "core/common/AtomicFile.h"
#include "core/tables/BacnetTable.h"
#include "ui/widgets/PictureButton.h"
#include "ui/shell/MainWindow.h"
#include "ui/tables/ImportPreviewDialog.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using namespace lintara::bacnet;
using ::testing::HasSubstr;
using ::testing::Not;

// Works on the BACnet table dialog with the file picker answered by prompter.fileNames. The
// preview is modal, so its handler is registered with onNextModal() before the click that opens
// it, and the handler has to close the preview for that click to return.
class PointListDialog : public ActiveConfigurationTest {
protected:
    BacnetTableDialog& dialog() { return main().bacnetTableDialog(); }
    void open() {
        ASSERT_TRUE(dialog().loadTables());
        dialog().show();
    }
    // Reads the dialog's table in memory, not the file. Row 1 is the first row of points.
    std::string cell(int row, int column) { return dialog().readStore.cell(row, column); }
    // Each call overwrites the same points.csv, so a test that needs two files has to import the
    // first before making the second.
    QString csvFile(const std::string& bytes) {
        const fs::path file = dir() / "points.csv";
        writeBytes(file, bytes);
        return QString::fromStdString(file.string());
    }
};

// Three rows the check refuses and one it takes, in Windows-1252 with semicolons.
const std::string kThreeBadRows = "Data Type;Eng. Unit;Position;Start Bit;Length;Mnemonic\r\n"
                                  "Analog Input;62;0;;4;Caf\xE9\r\n"
                                  "Access Door;1;4;;2;door\r\n"
                                  "Analog Input;1;1021;;4;end\r\n"
                                  "Binary Input;1;5;;1;nobit\r\n";

TEST_F(PointListDialog, PreviewListsEveryRefusedRowAndOkAppliesAsOneUndoableStep) {
    open();
    // The picker takes its answer from here, so it is set before the import button is clicked.
    prompter.fileNames = {csvFile(kThreeBadRows)};
    std::vector<std::string> listed;
    QString summary;
    // What the preview shows is copied into the locals above, because the checks after the click
    // run when it has closed.
    onNextModal<ImportPreviewDialog>([&](ImportPreviewDialog* preview) {
        for (int i = 0; i < child<QListWidget>(preview, "faultList")->count(); ++i)
            listed.push_back(
                child<QListWidget>(preview, "faultList")->item(i)->text().toStdString());
        summary = child<QLabel>(preview, "summary")->text();
        // The byte E9 is "é" in Windows-1252, but followed by a line end it is not valid UTF-8.
        // The store holds UTF-8, where the letter is the two bytes C3 A9.
        EXPECT_EQ(child<TableGrid>(preview, "grid")->store()->cell(1, Mnemonic), "Caf\xC3\xA9");
        child<QAbstractButton>(preview, "okButton")->click();
    });
    child<QPushButton>(dialog(), "importButton")->click();
    // Rows 2 to 4 are listed; row 1 is the one the check takes.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_THAT(listed[0],
                HasSubstr("Error row 2!! [BACnet in Read] Length with variable \"Access Door\""));
    EXPECT_THAT(listed[1], HasSubstr("Error row 3"));
    EXPECT_THAT(listed[2], HasSubstr("Error row 4"));
    EXPECT_THAT(summary.toStdString(), HasSubstr("Rows the check would refuse: 3"));
    EXPECT_THAT(summary.toStdString(), HasSubstr("read as Windows-1252"));
    EXPECT_EQ(cell(1, Mnemonic), "Caf\xC3\xA9");
    // Row 4 is among the refused ones and still arrives: the preview warns about faults but lets
    // OK apply the rows, to be corrected in the table.
    EXPECT_EQ(cell(4, DataType), "Binary Input");
    // Nothing is written before the dialog's OK.
    EXPECT_FALSE(fs::exists(state().activeConfiguration.bacnetTableFile()));

    // A single undo clears the first row and a single redo brings back the last, so the four rows
    // form one step.
    child<TableGrid>(dialog(), "readGrid")->undoStack().undo();
    EXPECT_EQ(cell(1, DataType), "");
    child<TableGrid>(dialog(), "readGrid")->undoStack().redo();
    EXPECT_EQ(cell(4, DataType), "Binary Input");
    dialog().reject();
}

TEST_F(PointListDialog, AppendingBeyondCapacityCountsTheRefusedRows) {
    writeBytes(state().activeConfiguration.communicationFile(),
               "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    open();
    // The test expects room for 1000 rows: 999 are filled here and 3 are appended, which makes
    // 1002, so 2 are refused.
    for (int r = 1; r <= 999; ++r) dialog().readStore.setCell(r, DataType, "Integer Value");
    // Underscores and commas here, spaces and semicolons in the file above: the import takes both
    // forms of the header.
    std::string csv = "Data_Type,Eng_Unit,Position,Bit,Length,Mnemonic\r\n";
    for (int i = 0; i < 3; ++i) csv += "Analog Input,1,0,,4,x\r\n";
    prompter.fileNames = {csvFile(csv)};
    QString summary;
    onNextModal<ImportPreviewDialog>([&](ImportPreviewDialog* preview) {
        // The summary is read after the switch to appending, since its text depends on the chosen
        // mode.
        child<QRadioButton>(preview, "appendButton")->click();
        summary = child<QLabel>(preview, "summary")->text();
        child<QAbstractButton>(preview, "okButton")->click();
    });
    child<QPushButton>(dialog(), "importButton")->click();
    EXPECT_THAT(summary.toStdString(), HasSubstr("Rows beyond the table's capacity, refused: 2"));
    // The last filled row is kept, and the first appended one takes the only row left.
    EXPECT_EQ(cell(999, DataType), "Integer Value");
    EXPECT_EQ(cell(1000, DataType), "Analog Input");
    dialog().reject();
}

TEST_F(PointListDialog, AppendingOverRowsAfterAnEmptyRowCannotBeConfirmed) {
    open();
    // Rows 1 and 3 are filled and row 2 stays empty, so the rows do not end at the first gap.
    dialog().readStore.setCell(1, DataType, "Integer Value");
    dialog().readStore.setCell(3, DataType, "Analog Value");
    prompter.fileNames = {csvFile("Data_Type,Eng_Unit,Position,Bit,Length,Mnemonic\r\n"
                                  "Analog Input,1,8,,4,x\r\n")};
    // Both start as the opposite of what is expected, so the test also fails if the preview never
    // opens.
    bool okWhenReplacing = false, okWhenAppending = true;
    QString summary;
    onNextModal<ImportPreviewDialog>([&](ImportPreviewDialog* preview) {
        // Nothing has been clicked yet: replacing is the mode in which the preview opens, and
        // there OK is allowed.
        okWhenReplacing = child<QAbstractButton>(preview, "okButton")->isEnabled();
        child<QRadioButton>(preview, "appendButton")->click();
        okWhenAppending = child<QAbstractButton>(preview, "okButton")->isEnabled();
        summary = child<QLabel>(preview, "summary")->text();
        child<QAbstractButton>(preview, "cancelButton")->click();
    });
    child<QPushButton>(dialog(), "importButton")->click();
    EXPECT_TRUE(okWhenReplacing);
    EXPECT_FALSE(okWhenAppending);
    EXPECT_THAT(summary.toStdString(), HasSubstr(state().text(TextId::AppendOverwritesRows) + "2"));
    // The row behind the gap is still there after the cancelled import.
    EXPECT_EQ(cell(3, DataType), "Analog Value");
    dialog().reject();
}

// A file of nothing but its header empties the table when it replaces it: the preview says so.
TEST_F(PointListDialog, APreviewOfAHeaderOnlyFileSaysTheTableWouldBeEmptied) {
    open();
    // Gives the table a row that replacing would lose.
    dialog().readStore.setCell(1, DataType, "Integer Value");
    prompter.fileNames = {csvFile("Data_Type,Eng_Unit,Position,Bit,Length,Mnemonic\r\n")};
    QString replacing, appending;
    onNextModal<ImportPreviewDialog>([&](ImportPreviewDialog* preview) {
        replacing = child<QLabel>(preview, "summary")->text();
        child<QRadioButton>(preview, "appendButton")->click();
        // Appending no rows leaves the table as it is, so the warning has to go when the mode
        // changes.
        appending = child<QLabel>(preview, "summary")->text();
        child<QAbstractButton>(preview, "cancelButton")->click();
    });
    child<QPushButton>(dialog(), "importButton")->click();
    EXPECT_THAT(replacing.toStdString(), HasSubstr(state().text(TextId::ImportEmptiesTable)));
    EXPECT_THAT(appending.toStdString(), Not(HasSubstr(state().text(TextId::ImportEmptiesTable))));
    EXPECT_EQ(cell(1, DataType), "Integer Value");
    dialog().reject();
}

TEST_F(PointListDialog, AFileWithFaultsIsNotImportedAndCancelChangesNothing) {
    open();
    // The unknown column stops the import before the preview, which is why no handler is
    // registered for this click.
    prompter.fileNames = {csvFile("Data Type,Colour\r\nAnalog Input,red\r\n")};
    child<QPushButton>(dialog(), "importButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_THAT(prompter.errors()[0], HasSubstr("Unknown column in the first line: Colour"));

    // This file does reach the preview, so here it is Cancel that keeps the table unchanged.
    prompter.fileNames = {csvFile(kThreeBadRows)};
    onNextModal<ImportPreviewDialog>([](ImportPreviewDialog* preview) {
        child<QAbstractButton>(preview, "cancelButton")->click();
    });
    child<QPushButton>(dialog(), "importButton")->click();
    EXPECT_EQ(cell(1, DataType), "");
    // Cancel must not leave an undo step either, not even one without effect.
    EXPECT_FALSE(child<TableGrid>(dialog(), "readGrid")->undoStack().canUndo());
    dialog().reject();
}

TEST_F(PointListDialog, ImportAndExportHintsFollowTheLanguageInBothDialogs) {
    struct Buttons {
        const char* dialog;
        QPushButton* import;
        QPushButton* exportTo;
    };
    // The button pointers are taken once and used again after the language change, so the second
    // loop checks that the existing buttons get new hints.
    const Buttons cases[] = {
        {"BACnet", child<QPushButton>(main().bacnetTableDialog(), "importButton"),
         child<QPushButton>(main().bacnetTableDialog(), "exportButton")},
        {"SNMP", child<QPushButton>(main().snmpTableDialog(), "importButton"),
         child<QPushButton>(main().snmpTableDialog(), "exportButton")},
    };
    for (const Buttons& c : cases) {
        EXPECT_EQ(c.import->toolTip().toStdString(), state().text(TextId::ImportHint)) << c.dialog;
        EXPECT_EQ(c.exportTo->toolTip().toStdString(), state().text(TextId::ExportHint))
            << c.dialog;
        // Guards against both buttons showing the same hint.
        EXPECT_NE(c.import->toolTip(), c.exportTo->toolTip()) << c.dialog;
    }
    // The catalogue is changed first, because applyLanguage() hands its current texts to the
    // widgets.
    state().catalogue.set(TextId::ImportHint, "Importer");
    state().catalogue.set(TextId::ExportHint, "Exporter");
    main().applyLanguage();
    for (const Buttons& c : cases) {
        EXPECT_EQ(c.import->toolTip(), QStringLiteral("Importer")) << c.dialog;
        EXPECT_EQ(c.exportTo->toolTip(), QStringLiteral("Exporter")) << c.dialog;
    }
}

TEST_F(PointListDialog, ExportWritesTheActiveTabAsCsv) {
    open();
    // The row is put in the table in memory and not saved, so the export has to take it from the
    // dialog and not from a file.
    dialog().writeStore.setCell(1, DataType, "Binary Out");
    dialog().writeStore.setCell(1, Mnemonic, "Pump");
    // Tab 1 is the write table; the read table stays empty and must not appear in the file.
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    const fs::path out = dir() / "write.csv";
    prompter.fileNames = {QString::fromStdString(out.string())};
    child<QPushButton>(dialog(), "exportButton")->click();
    // The file starts with the UTF-8 byte order mark and its lines end in CR LF. The write table
    // has a Swap column, so the row has seven cells, five of them empty, and the empty rows after
    // it are not written.
    EXPECT_EQ(readBytes(out), "\xEF\xBB\xBF"
                              "Data Type,Eng. Unit,Position,Start Bit,Length,Swap,Mnemonic\r\n"
                              "Binary Out,,,,,,Pump\r\n");
    dialog().reject();
}

TEST_F(PointListDialog, ExportWorkbookFromTheMainWindow) {
    // No table dialog is opened here: the main window exports from the saved configuration, so a
    // table file, even one without rows, is put in place first.
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>");
    const fs::path out = dir() / "points.xlsx";
    prompter.fileNames = {QString::fromStdString(out.string())};
    child<QAbstractButton>(main(), "exportWorkbookButton")->click();
    EXPECT_TRUE(prompter.errors().empty());
    // An .xlsx workbook is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(readBytes(out).substr(0, 2), "PK");
    // Nothing of the write is left beside the workbook.
    for (const fs::directory_entry& e : fs::directory_iterator(dir()))
        EXPECT_FALSE(isLeftoverOfWrite(e.path().filename().string())) << e.path();

    // With an empty name no configuration is active, and the same button has to report that
    // instead of exporting.
    activateConfiguration(state(), "");
    child<QAbstractButton>(main(), "exportWorkbookButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0], state().text(TextId::ProjectNotValid));
}

} // namespace
} // namespace lintara::test
