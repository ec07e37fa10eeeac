// The main window's two export steps: save dialog, file name, overwrite question, writing.
#include "support/AppFixture.h"

#include "core/common/Text.h"
#include "ui/widgets/PictureButton.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Clicks the main window's export buttons while a scripted prompter plays the user, then checks
// which dialogs appeared and what the configuration's folder holds. File names, file types and
// answers are queued before the click, because the export takes them while it runs. The usual path
// is the save dialog, an overwrite question if a file is in the way, then the writing; a failed
// check of the input ends it with an error before the save dialog. Messages gather over a whole
// test, so loops that compare them clear them in each round.
class ExportSteps : public ActiveConfigurationTest {
protected:
    fs::path conf() const { return dir() / "PROJECTS" / "Plant"; }
    void click(Step step) { QTest::mouseClick(main().button(step), Qt::LeftButton); }
    // Keeps the order of the messages, so one comparison shows which dialogs appeared, in what
    // sequence, and that there were no others.
    std::vector<Kind> kinds() const {
        std::vector<Kind> k;
        for (const auto& m : prompter.messages) k.push_back(m.kind);
        return k;
    }
};

TEST_F(ExportSteps, EdeDialogOpensInTheConfigurationAndCancelWritesNothing) {
    // No file name is queued, which stands for Cancel in the save dialog.
    click(Step::EdeFile);
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::SaveFile});
    EXPECT_EQ(prompter.messages[0].text, utf8FromPath(conf()));
    // The bin folder is there from the set-up; any file or folder the cancelled export had made
    // would appear beside it.
    EXPECT_EQ(treeOf(conf()), (std::set<std::string>{"bin/"}));
}

TEST_F(ExportSteps, EdeFileNameRule) {
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"T1\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    // The ending is added unless the name already has it in upper or lower case: objects.CSV
    // stays, while objects.txt becomes objects.txt.csv. The first two results differ only in case,
    // so the test needs a file system that tells them apart, or the second would bring the
    // overwrite question.
    const std::pair<const char*, const char*> cases[] = {{"objects", "objects.csv"},
                                                         {"objects.CSV", "objects.CSV"},
                                                         {"objects.txt", "objects.txt.csv"}};
    for (const auto& [chosen, written] : cases) {
        prompter.fileNames.push_back(QString::fromStdString((conf() / chosen).string()));
        click(Step::EdeFile);
        const std::string bytes = readBytes(conf() / written);
        EXPECT_THAT(bytes, StartsWith("PROJECT_NAME; Marvolt-GX30276-Plant;;;;;;\r\n")) << chosen;
        // Mnemonic T1 and Position 0 of the row above appear together as _T1_0, and its Eng_Unit
        // 62 is passed on as a number.
        EXPECT_THAT(bytes, HasSubstr("\r\n_T1_0;;T1;0;0;T1;62;\r\n")) << chosen;
    }
    EXPECT_EQ(kinds(), std::vector<Kind>(3, Kind::SaveFile)) << "no question for a new file";
}

TEST_F(ExportSteps, EdeOverwriteOnlyOnYes) {
    const fs::path file = conf() / "objects.csv";
    for (const Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        writeBytes(file, "old");
        prompter.messages.clear();
        // The chosen name lacks the ending, so the question can appear only if the export looks
        // for objects.csv, the name it will write, and not for the name as typed.
        prompter.fileNames.push_back(QString::fromStdString((conf() / "objects").string()));
        prompter.answers.push_back(answer);
        click(Step::EdeFile);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::SaveFile, Kind::YesNoCancel}));
        EXPECT_EQ(prompter.messages[1].text,
                  "The File already exists! Do you want to overwrite the file?");
        if (answer == Answer::Yes)
            EXPECT_THAT(readBytes(file), StartsWith("PROJECT_NAME;"));
        else
            EXPECT_EQ(readBytes(file), "old");
    }
}

TEST_F(ExportSteps, EdeSecondFileTypeWritesTheStandardSet) {
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"T1\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    const char* const names[] = {"Plant_EDE.csv", "Plant_StateTexts.csv", "Plant_Units.csv",
                                 "Plant_ObjTypes.csv"};
    // Choosing one file of the set by its full name must still give the base name Plant. Later in
    // this test plain Plant leads to the same four files.
    prompter.fileNames.push_back(QString::fromStdString((conf() / "Plant_EDE.csv").string()));
    // Index into the offered types: 0 is the single CSV file, 1 the set of four.
    prompter.fileTypes.push_back(1);
    click(Step::EdeFile);
    EXPECT_EQ(prompter.offeredTypes,
              QStringLiteral("CSV (MS-DOS) (*.csv);;EDE 2.3 file set (*.csv)"));
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::SaveFile});
    EXPECT_THAT(readBytes(conf() / names[0]),
                HasSubstr("\r\n_T1_0;;T1;0;0;T1;;;;N;;;;;62;0.0,4\r\n"));
    // Compared whole: the one unit used in the table gets a line, and no other unit does.
    EXPECT_EQ(readBytes(conf() / names[2]), "#Unit-Code;Unit-Text\r\n62;degrees-Celsius\r\n");
    EXPECT_FALSE(fs::exists(conf() / "Plant_EDE.csv.csv"));

    // Any file of the set brings the question; only Yes replaces, and then all four.
    for (const Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
        for (const char* name : names) fs::remove(conf() / name);
        // Only the last file of the set exists, so looking for the first one alone would miss it
        // and replace it without a question.
        writeBytes(conf() / names[3], "old");
        prompter.messages.clear();
        prompter.fileNames.push_back(QString::fromStdString((conf() / "Plant").string()));
        prompter.fileTypes.push_back(1);
        prompter.answers.push_back(answer);
        click(Step::EdeFile);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::SaveFile, Kind::YesNoCancel}));
        EXPECT_EQ(readBytes(conf() / names[3]) == "old", answer != Answer::Yes);
        // This file was removed at the start of the round, so after No or Cancel the export must
        // not have written even the files that were not in the way.
        EXPECT_EQ(fs::exists(conf() / names[0]), answer == Answer::Yes);
    }
}

TEST_F(ExportSteps, MibWritesTheNameAsGivenAndNoKeepsTheOldFile) {
    writeBytes(state().activeConfiguration.snmpTableFile(),
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" "
               "Type=\"Int\" On_Timer=\"N\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
               "Description=\"temp\" IP_Address=\"127.0.0.1\" Conversion=\"None\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    const fs::path file = conf() / "gateway.mib";
    prompter.fileNames.push_back(QString::fromStdString(file.string()));
    click(Step::MibFile);
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::SaveFile});
    EXPECT_EQ(prompter.messages[0].text, utf8FromPath(conf()));
    // Kept for the comparison at the end of the test.
    const std::string written = readBytes(file);
    EXPECT_THAT(written, StartsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    EXPECT_THAT(written, HasSubstr("\r\ntemp OBJECT-TYPE SYNTAX INTEGER"));

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        writeBytes(file, "old");
        prompter.messages.clear();
        prompter.fileNames.push_back(QString::fromStdString(file.string()));
        prompter.answers.push_back(answer);
        click(Step::MibFile);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::SaveFile, Kind::YesNo}));
        EXPECT_EQ(prompter.messages[1].text, "File already exists. Do you want to overwrite?");
        // Both sides are true for No and false for Yes, so one line covers the kept and the
        // replaced file.
        EXPECT_EQ(readBytes(file) == "old", answer == Answer::No);
    }
    // The last round answered Yes, so exporting the same table again has to give the same bytes as
    // the first time.
    EXPECT_EQ(readBytes(file), written);
}

// Every overwrite question of the main window's exports has No as the button Enter presses, so
// a hasty Enter keeps the older file.
TEST_F(ExportSteps, EveryOverwriteQuestionPrefersNo) {
    struct Case {
        Step step;
        // The file on disk, while chosen is the name given in the save dialog. They differ where
        // the export completes the name: objects leads to objects.csv, and Plant with file type 1
        // leads to a set that includes Plant_Units.csv.
        const char* existing;
        const char* chosen;
        int fileType;
        Kind question;
    };
    const Case cases[] = {
        {Step::EdeFile, "objects.csv", "objects", 0, Kind::YesNoCancel},
        {Step::EdeFile, "Plant_Units.csv", "Plant", 1, Kind::YesNoCancel},
        {Step::MibFile, "gateway.mib", "gateway.mib", 0, Kind::YesNo},
        {Step::ExportWorkbook, "points.xlsx", "points.xlsx", 0, Kind::YesNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        writeBytes(conf() / c.existing, "old");
        prompter.messages.clear();
        prompter.fileNames.push_back(QString::fromStdString((conf() / c.chosen).string()));
        // Queued only for the EDE step, whose save dialog offers more than one type.
        if (c.step == Step::EdeFile) prompter.fileTypes.push_back(c.fileType);
        click(c.step);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::SaveFile, c.question}));
        EXPECT_EQ(prompter.messages[1].preferred, Answer::No);
        // No answer was queued for the question, and the older file still has to be there.
        EXPECT_EQ(readBytes(conf() / c.existing), "old");
    }
}

// An export reads only some files: their check errors stop it before the save dialog opens,
// an error in a file it does not read does not.
TEST_F(ExportSteps, AnExportIsRefusedWhenTheFilesItReadsFailTheCheck) {
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
               "Eng_Unit=\"99999\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" "
               "Mnemonic=\"T\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    click(Step::EdeFile);
    // The error is the only message: the save dialog did not open, and so no file name had to be
    // queued.
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Error}));
    EXPECT_THAT(prompter.errors()[0], HasSubstr("has errors, so nothing was written"));
    // The place is given as file, section and row, with rows counted from 1, so the only row of
    // the table is number 1.
    EXPECT_THAT(prompter.errors()[0],
                HasSubstr("SNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: error: "));

    prompter.fileNames.push_back(QString::fromStdString((conf() / "gateway.mib").string()));
    click(Step::MibFile);
    // Still the one error from the EDE click: the MIB export does not read the BACnet table, so
    // the bad unit there does not hold it up.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_TRUE(fs::exists(conf() / "gateway.mib"));
}

TEST_F(ExportSteps, FailuresAreShownWithTheFileAndTheReason) {
    // A folder that does not exist, and a table the module cannot be made from.
    prompter.fileNames.push_back(QString::fromStdString((conf() / "gone" / "objects").string()));
    click(Step::EdeFile);
    ASSERT_EQ(prompter.errors().size(), 1u);
    // The message names the file with its ending added, that is the path the export tried to
    // write, not the name typed.
    EXPECT_THAT(prompter.errors()[0], HasSubstr("objects.csv"));
    EXPECT_THAT(prompter.errors()[0], HasSubstr("No such file or directory"));

    writeBytes(state().activeConfiguration.snmpTableFile(),
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" "
               "Type=\"Int\" On_Timer=\"N\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
               "Description=\"data\" IP_Address=\"127.0.0.1\" Conversion=\"None\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    prompter.fileNames.push_back(QString::fromStdString((conf() / "gateway.mib").string()));
    click(Step::MibFile);
    ASSERT_EQ(prompter.errors().size(), 2u);
    EXPECT_THAT(prompter.errors()[1], HasSubstr("SNMP_Trap.xml"));
    // The table differs from the one that exports well above only in its Description: temp is
    // accepted, while data is already taken by the module's own definitions.
    EXPECT_THAT(prompter.errors()[1], HasSubstr("a name the MIB file defines itself: data"));
    // A refused table leaves no file behind, not even an empty or partly written one.
    EXPECT_FALSE(fs::exists(conf() / "gateway.mib"));
}

} // namespace
} // namespace lintara::test
