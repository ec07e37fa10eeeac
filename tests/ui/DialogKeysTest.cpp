// Enter and Escape in every dialog: Enter presses the focused button, else the default one;
// Escape is Cancel; in the table grids Enter and Escape stay with the cells. Set Communication
// binds neither key in its fields.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/FakeDeviceNetwork.h"
#include "support/Modal.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/NewConfigurationDialog.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/shell/OptionsDialog.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/tables/TableGrid.h"
#include "ui/update/EthernetUpdateDialog.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

// Gives every dialog the same handling through a table of cases. Most dialogs belong to the main
// window; the Ethernet update dialog is built here, with a fake pinger and clock, so it reaches no
// network and needs no real waiting.
class DialogKeys : public ActiveConfigurationTest {
protected:
    void SetUp() override {
        ActiveConfigurationTest::SetUp();
        // A second configuration folder beside Plant, so that the Open dialog has more than the
        // active one to offer.
        fs::create_directories(dir() / "PROJECTS" / "Other");
        // Built only after the base set-up, since it takes the fixture's state and prompter.
        update_ = std::make_unique<EthernetUpdateDialog>(state(), prompter, pinger_, clock_);
    }
    // The dialog is destroyed first, while the state, prompter, pinger and clock it was given
    // still exist.
    void TearDown() override { update_.reset(); }

    // One dialog as the key test sees it. The functions are called anew in every round, as OK or
    // Cancel has closed the dialog by then.
    struct Case {
        const char* name;
        std::function<QDialog*()> show;          // loads and shows the dialog
        std::function<QWidget*(QDialog*)> field; // a focusable control that is no push button
        const char* ok;                          // the default button
        const char* cancel;                      // nullptr: the dialog has none
        bool keysBound = true;                   // false: Enter and Escape in a field do nothing
    };
    // The functions in the rows hold references to the main window and to this fixture, so the
    // rows must not outlive the test that asks for them.
    std::vector<Case> cases() {
        // Values are loaded before the window is shown, and the window is activated last so that
        // setFocus() and the keys take effect. Loading is passed in because some dialogs need more
        // than load().
        auto shown = [](QDialog& d, auto load) {
            load();
            d.show();
            d.activateWindow();
            return &d;
        };
        auto named = [](const char* name) {
            return [name](QDialog* d) { return child<QWidget>(d, QString::fromLatin1(name)); };
        };
        // A tab bar takes the focus without being a button, so Enter on it has to fall through to
        // the default button.
        auto tabBar = [](QDialog* d) { return static_cast<QWidget*>(d->findChild<QTabBar*>()); };
        MainWindow& m = main();
        return {
            {"New",
             [&m, shown] {
                 auto& d = m.newConfigurationDialog();
                 return shown(d, [&d] {
                     d.load();
                     // The name is filled in after load(), so OK finds a valid one and can close
                     // the dialog. The folder it makes is removed at the end of the round.
                     child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("Plant C"));
                 });
             },
             named("nameEdit"), "okButton", "cancelButton"},
            {"Open",
             [&m, shown] {
                 auto& d = m.openConfigurationDialog();
                 return shown(d, [&d] { d.load(); });
             },
             named("configurationList"), "okButton", "cancelButton"},
            {"Options",
             [&m, shown] {
                 auto& d = m.optionsDialog();
                 return shown(d, [&d] { d.load(); });
             },
             named("autoSizeSwitch"), "okButton", "cancelButton"},
            {"About",
             [&m, shown] {
                 auto& d = m.aboutDialog();
                 return shown(d, [&d] { d.load(); });
             },
             [](QDialog* d) { return static_cast<QWidget*>(d); }, "okButton", nullptr},
            {"Communication",
             [&m, shown] {
                 // This is the row with keysBound false: Enter and Escape in its port field must
                 // leave the dialog open.
                 auto& d = m.communicationDialog();
                 return shown(d, [&d] { d.load(); });
             },
             named("udpPort"), "okButton", "cancelButton", false},
            {"BACnet table",
             [&m, shown] {
                 auto& d = m.bacnetTableDialog();
                 return shown(d, [&d] { d.load(); });
             },
             tabBar, "okButton", "cancelButton"},
            {"SNMP table",
             [&m, shown] {
                 auto& d = m.snmpTableDialog();
                 return shown(d, [&d] { d.load(); });
             },
             tabBar, "okButton", "cancelButton"},
            {"unit picker",
             [&m, shown] {
                 auto& d = m.unitPicker();
                 return shown(d, [&d] {
                     // The cell's text is handed over before load(), so the picker has it when it
                     // loads.
                     d.setCellText(QStringLiteral("62"));
                     d.load();
                 });
             },
             named("categoryList"), "okButton", "cancelButton"},
            {"Ethernet update",
             [this, shown] {
                 auto& d = *update_;
                 return shown(d, [&d] { d.load(); });
             },
             named("addressEdit0"), "nextButton", "cancelButton"},
        };
    }

    // Both fakes are declared before update_, so they are also destroyed after it, even if
    // TearDown() is skipped.
    FakePinger pinger_;
    FakeClock clock_;
    std::unique_ptr<EthernetUpdateDialog> update_;
};

// Tries four key strokes on every dialog and counts button clicks as well as looking at the
// result, so a key that pressed OK twice would be caught.
TEST_F(DialogKeys, EnterPressesTheFocusedButtonElseTheDefaultAndEscapeCancels) {
    enum class Key { EnterOnField, KeypadEnterOnField, EnterOnCancel, EscapeOnField };
    for (const Case& c : cases()) {
        for (const Key key :
             {Key::EnterOnField, Key::KeypadEnterOnField, Key::EnterOnCancel, Key::EscapeOnField}) {
            // A dialog without a Cancel button has nothing to focus for this case; Escape is still
            // tried on it.
            if (key == Key::EnterOnCancel && !c.cancel) continue;
            SCOPED_TRACE(std::string(c.name) + " / case " + std::to_string(int(key)));
            prompter.messages.clear();
            QDialog* d = c.show();
            auto* ok = child<QAbstractButton>(d, QString::fromLatin1(c.ok));
            auto* cancel =
                c.cancel ? child<QAbstractButton>(d, QString::fromLatin1(c.cancel)) : nullptr;
            // A missing Cancel button is accepted only where the row says there is none.
            ASSERT_TRUE(ok && (cancel || !c.cancel));
            // The spies are attached after the dialog is shown and before any key, so they count
            // just the clicks this round causes.
            QSignalSpy okClicks(ok, &QAbstractButton::clicked);
            // Held by pointer, because a spy can't be made without a button to watch.
            std::unique_ptr<QSignalSpy> cancelClicks;
            if (cancel)
                cancelClicks = std::make_unique<QSignalSpy>(cancel, &QAbstractButton::clicked);
            QWidget* field = c.field(d);
            ASSERT_NE(field, nullptr);
            // Every case starts from the field; the one for Cancel moves the focus on afterwards.
            field->setFocus();
            switch (key) {
            case Key::EnterOnField:
                QTest::keyClick(field, Qt::Key_Return);
                break;
            case Key::KeypadEnterOnField:
                // Qt marks keypad keys with a modifier, and a dialog that tested for plain Enter
                // alone would miss this stroke.
                QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case Key::EnterOnCancel:
                cancel->setFocus();
                QTest::keyClick(cancel, Qt::Key_Return);
                break;
            case Key::EscapeOnField:
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            }
            const bool enterOnField = key == Key::EnterOnField || key == Key::KeypadEnterOnField;
            // Where the fields bind no keys, three of the four strokes must do nothing. The dialog
            // is then closed by hand, as the checks below expect a key that works. Enter on Cancel
            // goes on, since a focused button still takes it.
            if (!c.keysBound && key != Key::EnterOnCancel) {
                EXPECT_EQ(okClicks.count(), 0);
                EXPECT_TRUE(d->isVisible());
                d->reject();
                continue;
            }
            EXPECT_EQ(okClicks.count(), enterOnField ? 1 : 0);
            // The clicks are not counted for Escape, which may reject the dialog without pressing
            // the button. The checks below judge it by the result alone.
            if (cancelClicks && key != Key::EscapeOnField) {
                EXPECT_EQ(cancelClicks->count(), key == Key::EnterOnCancel ? 1 : 0);
            }
            if (!enterOnField) {
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(d->result(), QDialog::Rejected);
            } else if (std::string(c.name) == "Ethernet update") {
                // Next refuses until the device was found: the refusal shows it was pressed.
                EXPECT_EQ(prompter.errors().size(), 1u);
            } else {
                EXPECT_TRUE(prompter.messages.empty()) << "OK ran once and found nothing wrong";
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(d->result(), QDialog::Accepted);
            }
            // Needed for the Ethernet update dialog, which is still open after Next was refused.
            d->reject();
            // New and OK may have made or activated a configuration; the next round starts over.
            std::error_code ignored;
            // The overload with an error code doesn't throw, so rounds that made no such folder
            // pass over this quietly.
            fs::remove_all(dir() / "PROJECTS" / "Plant C", ignored);
            // OK in the New or Open dialog may have left another configuration active, and the
            // following rows count on Plant.
            activateConfiguration(state(), "Plant");
        }
    }
}

// In a grid the same keys belong to the cell being edited. Only when no editor is open does Escape
// reach the dialog, and then it acts as Cancel.
TEST_F(DialogKeys, InTheTableGridsEnterAndEscapeStayWithTheCells) {
    // Describes one table dialog. The mnemonic is fetched through a function, so it is read from
    // the store at the moment of the check and not when the table is built.
    struct GridCase {
        const char* name;
        std::function<TableDialog*()> show;
        std::function<std::string()> mnemonic; // row 2 of the read table
        int mnemonicColumn;
    };
    BacnetTableDialog& bacnetDialog = main().bacnetTableDialog();
    SnmpTableDialog& snmpDialog = main().snmpTableDialog();
    const GridCase gridCases[] = {
        {"BACnet",
         [&] {
             bacnetDialog.load();
             return &bacnetDialog;
         },
         [&] { return bacnetDialog.readStore.cell(2, bacnet::Mnemonic); }, bacnet::Mnemonic},
        {"SNMP",
         [&] {
             snmpDialog.load();
             return &snmpDialog;
         },
         [&] { return snmpDialog.readStore.cell(2, snmp::R_Mnemonic); }, snmp::R_Mnemonic},
    };
    for (const GridCase& c : gridCases) {
        SCOPED_TRACE(c.name);
        TableDialog* d = c.show();
        d->show();
        d->activateWindow();
        auto* grid = child<TableGrid>(d, "readGrid");
        auto* ok = child<QAbstractButton>(d, "okButton");
        ASSERT_TRUE(grid && ok);
        QSignalSpy okClicks(ok, &QAbstractButton::clicked);
        grid->setFocus();
        // The current cell is the one F2 opens below, and the same row and column are read back
        // from the store.
        grid->setCurrentCell(2, c.mnemonicColumn);

        // Enter on a cell that is not being edited stays in the grid.
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(d->isVisible());

        // Enter in the cell's editor commits the text, Escape drops it; the dialog stays.
        const std::pair<Qt::Key, const char*> edits[] = {{Qt::Key_Return, "Pump"},
                                                         {Qt::Key_Escape, "Pump"}};
        // The first round types Pump and commits it with Return. The second types Fan and drops it
        // with Escape, so the store must still say Pump.
        const char* const typed[] = {"Pump", "Fan"};
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit* editor = nullptr;
            // An editor from the round before may still exist, hidden and waiting to be deleted,
            // so the visible one is picked.
            for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) editor = e;
            ASSERT_NE(editor, nullptr) << "F2 opens the cell's editor";
            // With the old text selected, typing replaces it; otherwise the second round would
            // begin after Pump.
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(typed[i]));
            QTest::keyClick(editor, edits[i].first);
            // Lets commit and close events that are still queued run before the store is read.
            QCoreApplication::processEvents();
            EXPECT_EQ(c.mnemonic(), edits[i].second);
            EXPECT_TRUE(d->isVisible());
        }
        // The count covers both strokes on the grid and both in the editor: none of them reached
        // OK.
        EXPECT_EQ(okClicks.count(), 0);
        EXPECT_TRUE(prompter.messages.empty()) << "Escape in the editor is no Cancel";

        // Escape on the grid itself is Cancel, which asks before the committed edit goes.
        prompter.answers = {Answer::Yes};
        // The focus is put back on the grid, so that Escape goes to it and not to an editor just
        // closed.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // The messages are shared by both grids, and the second round also expects to start with
        // none.
        prompter.messages.clear();
    }
}

// Cancel, Escape and the title bar's × all ask before edits of a table are dropped, with No as
// the safe answer; tables without edits, or whose edits were undone, close without a question.
TEST_F(DialogKeys, TheTableDialogsAskBeforeEditsAreDropped) {
    enum class Close { CancelButton, Escape, TitleBarCross };
    enum class Edit { None, Edited, EditedAndUndone };
    // One tab of a table dialog. Two rows share each dialog object, so edits have to be gone
    // before the next row begins.
    struct DialogCase {
        const char* name;
        TableDialog& dialog;
        int tab;
        int column; // a text column of the tab's grid
    };
    const DialogCase dialogs[] = {
        {"BACnet read", main().bacnetTableDialog(), 0, bacnet::Mnemonic},
        {"BACnet write", main().bacnetTableDialog(), 1, bacnet::Mnemonic},
        {"SNMP read", main().snmpTableDialog(), 0, snmp::R_Description},
        {"SNMP write", main().snmpTableDialog(), 1, snmp::W_Description},
    };
    const std::string question = state().text(TextId::TableChangesDiscard);
    // Four tabs, three ways to close and three states of editing make 36 rounds, each starting
    // from freshly loaded tables.
    for (const DialogCase& c : dialogs)
        for (const Close close : {Close::CancelButton, Close::Escape, Close::TitleBarCross})
            for (const Edit edit : {Edit::None, Edit::Edited, Edit::EditedAndUndone}) {
                SCOPED_TRACE(std::string(c.name) + " / close " + std::to_string(int(close)) +
                             " / edit " + std::to_string(int(edit)));
                TableDialog& d = c.dialog;
                // The tables are reloaded in every round, as the dialog objects are reused. A
                // failed load ends the test here, before any edit.
                ASSERT_TRUE(d.loadTables());
                d.show();
                d.activateWindow();
                auto* tabs = child<QTabWidget>(d, "tabs");
                // The tab is switched before activeGrid() is called, so the edit lands in the
                // table this row is about.
                tabs->setCurrentIndex(c.tab);
                TableGrid* grid = d.activeGrid();
                if (edit != Edit::None)
                    grid->model().setData(grid->model().index(2, c.column - 1),
                                          QStringLiteral("Edited"), Qt::EditRole);
                // An undone edit counts as none: unlike in Set Communication, going back to the
                // old state makes the question unnecessary.
                if (edit == Edit::EditedAndUndone) grid->undoStack().undo();
                // Read and write tables have separate stores, and the check below must look at the
                // one that was edited.
                const RowStore& store = c.tab == 0 ? d.readStore : d.writeStore;
                const bool asks = edit == Edit::Edited;
                // Kept as a lambda because an edited table is closed twice, first answered with No
                // and then with Yes.
                auto closeOnce = [&] {
                    switch (close) {
                    case Close::CancelButton:
                        child<QAbstractButton>(d, "cancelButton")->click();
                        break;
                    case Close::Escape:
                        grid->setFocus();
                        QTest::keyClick(grid, Qt::Key_Escape);
                        break;
                    case Close::TitleBarCross:
                        d.close();
                        break;
                    }
                };
                prompter.messages.clear();
                // No keeps the dialog and its edit.
                prompter.answers = {Answer::No};
                // Without pending edits this already closes the dialog, and the queued No stays
                // unused.
                closeOnce();
                if (asks) {
                    ASSERT_EQ(prompter.messages.size(), 1u);
                    EXPECT_EQ(prompter.messages[0].text, question);
                    EXPECT_EQ(prompter.messages[0].preferred, Answer::No);
                    EXPECT_TRUE(d.isVisible());
                    // The model counts from 0 and the store from 1: the edit went to model row 2
                    // and column - 1, which is row 3 and column here.
                    EXPECT_EQ(store.cell(3, c.column), "Edited");
                    prompter.answers = {Answer::Yes};
                    closeOnce();
                    // The list was not cleared in between, so the total is the first question plus
                    // this one.
                    EXPECT_EQ(prompter.messages.size(), 2u);
                } else {
                    // The text after the check is evaluated only if the check fails, and then
                    // there is at least one message to index.
                    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages[0].text;
                }
                EXPECT_FALSE(d.isVisible());
                EXPECT_EQ(d.result(), QDialog::Rejected);
                // Drops the No that rounds without a question never used, so that it can't answer
                // a later one.
                prompter.answers.clear();
            }
}

// The question's safe answer is its default: Enter keeps the edits.
TEST(DialogKeysDiscardQuestion, NoIsTheDefaultButton) {
    QtPrompter prompter;
    bool asked = false;
    // Set up before the question is asked, since the call below blocks until the box is closed.
    // The flag shows afterwards that the handler really ran.
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.askToDiscard(nullptr, QStringLiteral("Discard?")), Answer::No);
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace lintara::test

namespace lintara::test {
namespace {

// Enter on a question presses the button the caller prefers; Escape is always No or Cancel.
TEST(QuestionKeys, EnterAnswersThePreferredButtonAndEscapeNeverYes) {
    // One question with the key that answers it. withCancel chooses between the two forms of the
    // question, which differ in what Escape means.
    struct Case {
        const char* name;
        bool withCancel;
        Answer preferred;
        Qt::Key key;
        Answer expected;
    };
    // Enter follows the preferred button both ways, so a fixed default would fail one of the
    // cases. Escape is tried with Yes preferred, where a mix-up with the default would show: it
    // gives No without a Cancel button and Cancel with one.
    const Case cases[] = {
        {"yes-no prefers No, Enter", false, Answer::No, Qt::Key_Return, Answer::No},
        {"yes-no prefers Yes, Enter", false, Answer::Yes, Qt::Key_Return, Answer::Yes},
        {"yes-no-cancel prefers No, Enter", true, Answer::No, Qt::Key_Return, Answer::No},
        {"yes-no-cancel prefers Yes, Enter", true, Answer::Yes, Qt::Key_Enter, Answer::Yes},
        {"yes-no prefers Yes, Escape", false, Answer::Yes, Qt::Key_Escape, Answer::No},
        {"yes-no-cancel prefers Yes, Escape", true, Answer::Yes, Qt::Key_Escape, Answer::Cancel},
    };
    QtPrompter prompter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        // A new handler is needed for every case, as each one serves only the next box.
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            shown = true;
            QTest::keyClick(box, c.key);
        });
        // Both calls return only after the handler's key has closed the box, so shown and the
        // answer can be checked straight away.
        const Answer answer =
            c.withCancel ? prompter.askYesNoCancel(nullptr, QStringLiteral("Replace?"), c.preferred)
                         : prompter.askYesNo(nullptr, QStringLiteral("Replace?"), c.preferred);
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, c.expected);
    }
}

} // namespace
} // namespace lintara::test
