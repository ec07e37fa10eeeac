// An editor whose file another program changed after it was loaded asks on OK before it writes,
// and each answer does what it says.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Modal.h"

#include "core/common/Text.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationLock.h"
#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;
using ::testing::HasSubstr;
using ::testing::Not;

// Looks for a cell whose whole text equals the given one. Row 0 is left out because it holds the
// column titles.
bool holds(const RowStore& store, const std::string& text) {
    for (int r = 1; r < store.rowCount(); ++r)
        for (int c = 0; c < store.columnCount(); ++c)
            if (store.cell(r, c) == text) return true;
    return false;
}

// One editor: its file as it loads it and as another program writes it meanwhile, and what it
// shows and writes.
struct Editor {
    std::string name;
    fs::path file;
    std::optional<std::string> loaded; // none: no file yet
    std::string other;
    std::string otherMark, editMark; // in `other` only; in what the edit writes only
    // These refer to a dialog of the main window, so an Editor may be copied but not used after
    // that window is gone. A failed ASSERT inside one leaves just that function, not the test.
    std::function<void()> load, edit, ok, close;
    std::function<bool()> showsOther, showsEdit, open;
};

class ChangedFile : public ActiveConfigurationTest {
protected:
    // Describes the three editors in one form, so that each test can run the same steps on all of
    // them. The functions capture the dialog and not the local Editor, which is why copying it
    // into the list is fine.
    std::vector<Editor> editors() {
        std::vector<Editor> list;
        {
            BacnetTableDialog& d = main().bacnetTableDialog();
            Editor e;
            e.name = "BACnet";
            e.file = state().activeConfiguration.bacnetTableFile();
            // The other program's version keeps the read row T1 and adds a write row, while the
            // edit renames T1. The two marks thus lie in different halves, and each shows whose
            // version is in the grid or the file.
            e.loaded = "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                       "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" "
                       "Mnemonic=\"T1\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
            // As an import of the write half leaves it.
            e.other = "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                      "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" "
                      "Mnemonic=\"T1\"/></BACnet_in_Read><BACnet_in_Write><row "
                      "Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"10\" Bit=\"3\" "
                      "Length=\"1\" Swap=\"\" Mnemonic=\"Imported\"/></BACnet_in_Write>"
                      "</BACnet_to_Modbus>";
            e.otherMark = "Imported";
            e.editMark = "Edited";
            e.load = [&d] {
                ASSERT_TRUE(d.loadTables());
                d.show();
            };
            e.edit = [&d] { d.readStore.setCell(1, bacnet::Mnemonic, "Edited"); };
            // Calls the OK handler directly, without going through the button.
            e.ok = [&d] { d.onOk(); };
            e.showsOther = [&d] { return holds(d.writeStore, "Imported"); };
            e.showsEdit = [&d] { return holds(d.readStore, "Edited"); };
            e.open = [&d] { return d.isVisible(); };
            e.close = [&d] { d.reject(); };
            list.push_back(e);
        }
        {
            SnmpTableDialog& d = main().snmpTableDialog();
            Editor e;
            e.name = "SNMP";
            e.file = state().activeConfiguration.snmpTableFile();
            // `loaded` stays unset for this editor, so it covers a file that did not exist at load
            // and was created meanwhile.
            e.other = "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write><row Enable=\"Y\" "
                      "Community_Name=\"private\" Type=\"Int\" Position=\"5\" Bit=\"0\" "
                      "NumBits=\"8\" Description=\"imported\" Conversion=\"None\" "
                      "Mnemonic=\"\"/></SNMP_Trap_Write></SNMP_Trap>";
            e.otherMark = "imported";
            e.editMark = "edited";
            e.load = [&d] {
                ASSERT_TRUE(d.loadTables());
                d.show();
            };
            // The grid starts empty here, so a whole row is filled in: OK checks the table before
            // it writes, and a row with a description alone would not be a usable point.
            e.edit = [&d] {
                RowStore& s = d.readStore;
                const std::pair<int, const char*> cells[] = {{snmp::R_Enable, "Y"},
                                                             {snmp::R_CommunityName, "public"},
                                                             {snmp::R_Type, "Int"},
                                                             {snmp::R_OnChange, "Y"},
                                                             {snmp::R_OnCommand, "N"},
                                                             {snmp::R_OnTimer, "N"},
                                                             {snmp::R_Position, "0"},
                                                             {snmp::R_Bit, "0"},
                                                             {snmp::R_NumBits, "8"},
                                                             {snmp::R_Description, "edited"},
                                                             {snmp::R_IPAddress, "127.0.0.1"},
                                                             {snmp::R_Conversion, "None"}};
                for (const auto& [column, text] : cells) s.setCell(1, column, text);
            };
            e.ok = [&d] { d.onOk(); };
            e.showsOther = [&d] { return holds(d.writeStore, "imported"); };
            e.showsEdit = [&d] { return holds(d.readStore, "edited"); };
            e.open = [&d] { return d.isVisible(); };
            e.close = [&d] { d.reject(); };
            list.push_back(e);
        }
        {
            CommunicationDialog& d = main().communicationDialog();
            Editor e;
            e.name = "Communication";
            e.file = state().activeConfiguration.communicationFile();
            // Both versions come from the program's own writer and differ in the location alone.
            // The edit goes into the contact, so each mark stays in its own field.
            CommunicationSettings loaded, other;
            loaded.snmpLocation = "Hall";
            other.snmpLocation = "Imported";
            e.loaded = communicationSettingsXml(loaded);
            e.other = communicationSettingsXml(other);
            e.otherMark = "Imported";
            e.editMark = "Desk 4";
            e.load = [&d] {
                d.load();
                d.show();
            };
            e.edit = [&d] {
                child<QLineEdit>(d, "snmpContact")->setText(QStringLiteral("Desk 4"));
            };
            e.ok = [&d] { d.onOk(); };
            // This editor has input fields instead of a grid, so the marks are looked for in the
            // fields.
            e.showsOther = [&d] {
                return child<QLineEdit>(d, "snmpLocation")->text() == QStringLiteral("Imported");
            };
            e.showsEdit = [&d] {
                return child<QLineEdit>(d, "snmpContact")->text() == QStringLiteral("Desk 4");
            };
            e.open = [&d] { return d.isVisible(); };
            e.close = [&d] { d.reject(); };
            list.push_back(e);
        }
        return list;
    }

    // Loads the editor's file, edits it, lets another program write `changed` (none: nothing),
    // and presses OK with `answer` ready for a question.
    void editAndOk(const Editor& e, const std::optional<std::string>& changed, Answer answer) {
        // Starts from a known file for each editor: whatever was there is removed, which is no
        // error if there was nothing, and the loaded version is written if there is one.
        fs::remove(e.file);
        if (e.loaded) writeBytes(e.file, *e.loaded);
        prompter.messages.clear();
        e.load();
        // A message at this point would mean that the load itself failed or asked something, and
        // would be mistaken for the question on OK.
        ASSERT_TRUE(prompter.messages.empty()) << prompter.messages[0].text;
        e.edit();
        // Has to come after the load; written earlier, it would be the version the editor knows,
        // and nothing would count as changed.
        if (changed) writeBytes(e.file, *changed);
        prompter.answers = {answer};
        e.ok();
    }
    // The kinds of all messages in the order they came, so one comparison checks both their number
    // and their type.
    std::vector<Kind> kinds() const {
        std::vector<Kind> k;
        for (const auto& m : prompter.messages) k.push_back(m.kind);
        return k;
    }
};

TEST_F(ChangedFile, AnUnchangedFileIsWrittenWithoutAQuestion) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        // Cancel is the answer that would give a needless question away: the editor would stay
        // open and the edit would be missing from the file.
        editAndOk(e, std::nullopt, Answer::Cancel);
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages[0].text;
        EXPECT_FALSE(e.open());
        EXPECT_THAT(readBytes(e.file), HasSubstr(e.editMark));
    }
}

TEST_F(ChangedFile, CancelKeepsTheOtherProgramsFileAndTheEdits) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        editAndOk(e, e.other, Answer::Cancel);
        // ASSERT, because the next line reads the first message.
        ASSERT_EQ(kinds(), std::vector<Kind>{Kind::ReloadOverwrite});
        EXPECT_THAT(prompter.messages[0].text, HasSubstr(utf8FromPath(e.file)));
        // The other program's text is untouched byte for byte, and the edit is still in the open
        // editor, so the user can decide again.
        EXPECT_EQ(readBytes(e.file), e.other);
        EXPECT_TRUE(e.open());
        EXPECT_TRUE(e.showsEdit());
        // Closes the dialog, which Cancel left open.
        e.close();
    }
}

TEST_F(ChangedFile, ReloadShowsTheOtherProgramsFileAndDropsTheEdits) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        editAndOk(e, e.other, Answer::Reload);
        ASSERT_EQ(kinds(), std::vector<Kind>{Kind::ReloadOverwrite});
        EXPECT_EQ(readBytes(e.file), e.other);
        EXPECT_TRUE(e.open());
        EXPECT_TRUE(e.showsOther());
        // Reload replaces the editor's content and does not merge: the edit is gone even where the
        // other program changed a different part.
        EXPECT_FALSE(e.showsEdit());
        // What it loaded now is what the file holds: OK writes it back without a question.
        e.ok();
        EXPECT_EQ(kinds(), std::vector<Kind>{Kind::ReloadOverwrite});
        EXPECT_FALSE(e.open());
        // The mark is still in the file after the write, so the reloaded content is what was
        // saved.
        EXPECT_THAT(readBytes(e.file), HasSubstr(e.otherMark));
    }
}

TEST_F(ChangedFile, OverwriteWritesWhatTheEditorHolds) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        editAndOk(e, e.other, Answer::Overwrite);
        ASSERT_EQ(kinds(), std::vector<Kind>{Kind::ReloadOverwrite});
        EXPECT_FALSE(e.open());
        const std::string written = readBytes(e.file);
        EXPECT_THAT(written, HasSubstr(e.editMark));
        // Overwrite replaces the whole file. The other program's row or field is lost even though
        // the edit did not touch it.
        EXPECT_THAT(written, Not(HasSubstr(e.otherMark)));
    }
}

// While another program holds the folder, OK says so and writes nothing; the editor stays open.
TEST_F(ChangedFile, OkWhileAnotherProgramHoldsTheFolderWritesNothing) {
    // One editor is enough here. It is the BACnet one, which has a loaded version, so the optional
    // can be dereferenced.
    const Editor e = editors()[0];
    writeBytes(e.file, *e.loaded);
    e.load();
    e.edit();
    // The lock is taken after the load, so it is OK that meets it. The variable keeps it held to
    // the end of the test.
    const LockAttempt other =
        lockConfiguration(e.file.parent_path(), LockMode::Exclusive, state().catalogue);
    ASSERT_TRUE(other.lock.held());
    const std::string before = readBytes(e.file);
    e.ok();
    // One error and no question: the file did not change, so the lock is the sole reason to
    // refuse.
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Error});
    EXPECT_THAT(prompter.messages[0].text, HasSubstr(state().text(TextId::ConfigurationInUse)));
    EXPECT_EQ(readBytes(e.file), before);
    EXPECT_TRUE(e.open());
}

// The question's safe answer is its default: Enter keeps both the file and the edits.
TEST(ChangedFileQuestion, CancelIsTheDefaultButton) {
    // The real prompter instead of the scripted one, since this test is about the message box
    // itself.
    QtPrompter prompter;
    bool asked = false;
    // Registered before the question, because asking blocks until the box is closed from inside
    // this handler.
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::Cancel);
        std::vector<QString> labels;
        for (QAbstractButton* b : box->buttons()) labels.push_back(b->text());
        // Reload, Overwrite and Cancel.
        EXPECT_EQ(labels.size(), 3u);
        // Enter goes to the box and not to a certain button, so the default button takes it and
        // closes the box.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.askReloadOverwrite(nullptr, QStringLiteral("changed"),
                                          QStringLiteral("Reload"), QStringLiteral("Overwrite")),
              Answer::Cancel);
    // Without this, the test would also pass if no box came up and Cancel were returned right
    // away.
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace lintara::test
