#include "core/TempDir.h"
#include "support/AppFixture.h"
#include "support/Modal.h"
#include "support/ScriptedPrompter.h"

#include "shell/Settings.h"
#include "ui/AppWindows.h"
#include "ui/PictureButton.h"
#include "ui/UAbout.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/UNew_Project.h"
#include "ui/UOpenConf.h"
#include "ui/USoftOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <stdlib.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;

std::string str(const QString& text) { return text.toUtf8().toStdString(); }

class ShellWindows : public TempDirTest {
protected:
    void start() {
        windows_ = createAppWindows(dir(), prompter, urls);
        main().show();
    }
    TFLintaraFirmWare& main() { return *windows_.FLintaraFirmWare; }
    AppWindows& windows() { return windows_; }
    std::string text(int entry) { return main().state().text(entry); }
    void click(Step step) { QTest::mouseClick(main().button(step), Qt::LeftButton); }
    std::string box() {
        return str(main().L_Name_Conf->text()) + "|" + str(main().L_Name_Conf_L2->text());
    }
    void writeSettingsWith(const std::string& projectName) {
        Settings s;
        s.ActiveConfName = projectName;
        ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
    }

    ScriptedPrompter prompter;
    RecordingUrlOpener urls;

private:
    AppWindows windows_;
};

constexpr Step kConfigurationSteps[] = {Step::Prm_Gen,         Step::BACnet_SetAccess,
                                        Step::SNMP_Trap,       Step::BACnet_EDE_File,
                                        Step::SNMP_MIB,        Step::CreateBin};

TEST_F(ShellWindows, FirstStartCreatesFoldersShowsNoConfigurationAndWritesDefaultsAtClose) {
    start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(dir() / folder)) << folder;
    EXPECT_EQ(box(), text(9) + "|" + text(10));
    EXPECT_EQ(text(9), "None Configuration Opened ");
    EXPECT_FALSE(main().Timer_Update->isActive());
    EXPECT_EQ(str(main().windowTitle()), "Marvolt - Lintara LT30276 - BACnet / SNMP ");
    EXPECT_FALSE(fs::exists(dir() / "Lintara.xml")) << "nothing is written at start";

    main().close();
    const Settings written = readSettings(dir() / "Lintara.xml");
    EXPECT_EQ(written.ActiveConfName, "");
    EXPECT_EQ(written.LastIpAddress, "192.168.2.205");
    EXPECT_EQ(written.LanguageName, "English");
    EXPECT_FALSE(written.EnableInternet || written.EnableUpdateCheck ||
                 written.JumpFieldInTables || written.DoubleClickAutoSize);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ShellWindows, MainWindowLayoutOfThisProduct) {
    start();
    EXPECT_EQ(main().size(), QSize(694, 528));
    EXPECT_EQ(main().Shape1->geometry(), QRect(10, 427, 674, 1));
    const std::pair<Step, QRect> buttons[] = {
        {Step::New, {80, 112, 170, 36}},           {Step::Open, {258, 112, 170, 36}},
        {Step::Prm_Gen, {80, 156, 170, 36}},       {Step::BACnet_SetAccess, {80, 200, 170, 36}},
        {Step::SNMP_Trap, {80, 244, 170, 36}},     {Step::BACnet_EDE_File, {80, 288, 170, 36}},
        {Step::SNMP_MIB, {80, 332, 170, 36}},      {Step::CreateBin, {80, 376, 170, 36}},
        {Step::Info, {516, 8, 50, 50}},            {Step::Opz, {574, 8, 50, 50}},
        {Step::Close, {632, 8, 50, 50}},
    };
    for (const auto& [step, rect] : buttons) {
        EXPECT_EQ(main().button(step)->geometry(), rect) << static_cast<int>(step);
        EXPECT_TRUE(main().button(step)->isVisible());
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(main().L_Step[i]->isVisible(), i < 7) << "step label " << i + 1;
        EXPECT_EQ(main().L_Step[i]->pos(), QPoint(16, 128 + 44 * i));
    }
    EXPECT_EQ(main().L_Marvolt->pos(), QPoint(565, 392));
    EXPECT_EQ(str(main().button(Step::SNMP_MIB)->text()), "SNMP MIB");
    EXPECT_EQ(str(main().button(Step::BACnet_SetAccess)->text()), "Set BACnet Access");
    EXPECT_LE(main().L_Marvolt->geometry().right(), 694) << "web address fits the window";
}

TEST_F(ShellWindows, EveryConfigurationStepIsRefusedWithoutAConfiguration) {
    writeSettingsWith("Deleted");
    start();
    EXPECT_EQ(box(), text(9) + "|" + text(10));
    int opened = 0;
    for (Step step : kConfigurationSteps) main().setStepAction(step, [&opened] { ++opened; });

    for (Step step : kConfigurationSteps) {
        prompter.messages.clear();
        click(step);
        ASSERT_EQ(prompter.messages.size(), 1u) << static_cast<int>(step);
        EXPECT_EQ(prompter.messages[0].kind, Kind::Error);
        EXPECT_EQ(prompter.messages[0].text, "Error! Project not Valid");
    }
    EXPECT_EQ(opened, 0);

    main().close();
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").ActiveConfName, "Deleted")
        << "the remembered name survives";
}

TEST_F(ShellWindows, ActiveConfigurationRunsTheStepAction) {
    fs::create_directories(dir() / "PROJECTS" / "Plant");
    writeSettingsWith("Plant");
    start();
    EXPECT_EQ(box(), text(11) + "|Plant");
    std::vector<Step> ran;
    for (Step step : kConfigurationSteps)
        main().setStepAction(step, [&ran, step] { ran.push_back(step); });
    for (Step step : kConfigurationSteps) click(step);
    EXPECT_EQ(ran, std::vector<Step>(std::begin(kConfigurationSteps), std::end(kConfigurationSteps)));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(main().state().ParGenFile, dir() / "PROJECTS" / "Plant" / "ParGen.xml");
}

TEST_F(ShellWindows, NewConfigurationErrorsKeepTheDialogOpenAndCreateNothing) {
    fs::create_directories(dir() / "PROJECTS" / "Existing");
    start();
    TFNew_Project& dialog = *windows().FNew_Project;
    dialog.show();
    struct Case {
        const char* name;
        int entry;
    };
    const Case cases[] = {{"", 32}, {"Existing", 31}, {"EXISTING", 31}, {"a:b", 30},
                          {"x/y", 30}, {"..", 30},     {"NUL", 30}};
    for (const Case& c : cases) {
        prompter.messages.clear();
        dialog.E_New_Proj->setText(QString::fromUtf8(c.name));
        QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
        ASSERT_EQ(prompter.errors().size(), 1u) << c.name;
        EXPECT_EQ(prompter.errors()[0], text(c.entry)) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(str(dialog.E_New_Proj->text()), c.name) << "typed text is kept";
    }
    EXPECT_EQ(treeOf(dir() / "PROJECTS"), (std::set<std::string>{"Existing/"}));
    EXPECT_FALSE(main().state().configurationActive());
    dialog.reject();
}

TEST_F(ShellWindows, NewConfigurationByEnterBecomesActiveAndIsPreselectedInOpen) {
    start();
    onNextModal<TFNew_Project>([](TFNew_Project* d) {
        EXPECT_TRUE(d->E_New_Proj->text().isEmpty());
        d->E_New_Proj->setText(QStringLiteral("Plant B"));
        QTest::keyClick(d->E_New_Proj, Qt::Key_Return);
    });
    click(Step::New);
    EXPECT_TRUE(fs::is_directory(dir() / "PROJECTS" / "Plant B" / "bin"));
    EXPECT_EQ(box(), text(11) + "|Plant B");
    EXPECT_EQ(main().state().SnmpAccessFile, dir() / "PROJECTS" / "Plant B" / "SNMP_Trap.xml");
    EXPECT_TRUE(prompter.messages.empty());

    fs::create_directories(dir() / "PROJECTS" / "Another");
    std::string preselected;
    onNextModal<TFOpenConf>([&preselected](TFOpenConf* d) {
        preselected = str(d->ListBox1->currentItem()->text());
        d->Btn_OK->click();
    });
    click(Step::Open);
    EXPECT_EQ(preselected, "Plant B");
    EXPECT_EQ(box(), text(11) + "|Plant B");
}

TEST_F(ShellWindows, OpenPreselectsTheActiveNameWithoutRegardToCase) {
    for (const char* name : {"alpha", "Beta", "gamma"}) fs::create_directories(dir() / "PROJECTS" / name);
    start();
    activateConfiguration(main().state(), "BETA"); // as if the folder had been renamed in case
    TFOpenConf& dialog = *windows().FOpenConf;
    dialog.show();
    ASSERT_EQ(dialog.ListBox1->count(), 3);
    EXPECT_EQ(str(dialog.ListBox1->currentItem()->text()), "Beta");
    EXPECT_EQ(dialog.Name_Conf, "Beta");
    dialog.ListBox1->setCurrentRow(2);
    EXPECT_EQ(dialog.Name_Conf, "gamma");
    dialog.reject();
}

TEST_F(ShellWindows, OpenThenCancelChangesNothing) {
    for (const char* name : {"one", "two"}) fs::create_directories(dir() / "PROJECTS" / name);
    writeSettingsWith("one");
    start();
    onNextModal<TFOpenConf>([](TFOpenConf* d) {
        d->ListBox1->setCurrentRow(1);
        d->Btn_Cancel->click();
    });
    click(Step::Open);
    EXPECT_EQ(main().state().settings.ActiveConfName, "one");
    EXPECT_EQ(box(), text(11) + "|one");
}

TEST_F(ShellWindows, OpenOnAnEmptyProjectsFolderLeavesNoConfigurationActive) {
    fs::create_directories(dir() / "PROJECTS" / "Only");
    writeSettingsWith("Only");
    start();
    fs::remove_all(dir() / "PROJECTS" / "Only");
    onNextModal<TFOpenConf>([](TFOpenConf* d) {
        EXPECT_EQ(d->ListBox1->count(), 0);
        d->Btn_OK->click();
    });
    click(Step::Open);
    EXPECT_FALSE(main().state().configurationActive());
    EXPECT_EQ(box(), text(9) + "|" + text(10));
    click(Step::Prm_Gen);
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{text(18)});
}

TEST_F(ShellWindows, LanguagePagesFollowTheNumberOfFiles) {
    struct Case {
        int files;
        int page;
        const char* label;
        bool previous, next;
        int slotCount;
    };
    const Case cases[] = {
        {0, 1, "Page 1 / 0", false, false, 0}, {6, 1, "Page 1 / 1", false, false, 6},
        {13, 1, "Page 1 / 3", false, true, 6}, {13, 2, "Page 2 / 3", true, true, 6},
        {13, 3, "Page 3 / 3", true, false, 1},
    };
    for (const Case& c : cases) {
        TempDir app;
        fs::create_directories(app.path() / "LANGUAGE");
        for (int i = 0; i < c.files; ++i)
            writeBytes(app.path() / "LANGUAGE" / ("Lang" + std::string(1, char('A' + i)) + ".lng"),
                       "STR0 = x\n");
        AppWindows w = createAppWindows(app.path(), prompter, urls);
        TFSoftOptions& options = *w.FSoftOptions;
        options.show();
        for (int p = 1; p < c.page; ++p) options.Btn_Next->click();
        SCOPED_TRACE(c.label);
        EXPECT_EQ(str(options.L_Page_Lang->text()), c.label);
        EXPECT_EQ(options.Btn_Prev->isVisible(), c.previous);
        EXPECT_EQ(options.Btn_Next->isVisible(), c.next);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(options.L_L[k]->isVisible(), k < c.slotCount) << k;
        if (c.slotCount > 0) {
            EXPECT_EQ(str(options.L_L[0]->text()),
                      "Lang" + std::string(1, char('A' + 6 * (c.page - 1))));
        }
        options.reject();
    }
}

TEST_F(ShellWindows, LanguageChangeRelabelsEveryWindowAtOnceAndOnlyOkRemembersIt) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng",
               "\xEF\xBB\xBFSTR0 = Anfang\nSTR25 = Neue Konfiguration\nSTR33 = Konfiguration öffnen\n"
               "STR38 = Optionen\nSTR54 = Sprache wechseln von \n");
    start();
    TFSoftOptions& options = *windows().FSoftOptions;

    // No: nothing changes.
    options.show();
    prompter.answers = {Answer::No};
    QTest::mouseClick(options.L_L[0], Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_EQ(prompter.messages[0].text,
              "Do you want to change the Language from English to Deutsch?");
    EXPECT_EQ(text(0), "Begin");

    // Yes, then Cancel: the texts change at once in every window, the setting does not.
    prompter.answers = {Answer::Yes};
    QTest::mouseClick(options.L_L[0], Qt::LeftButton);
    EXPECT_EQ(text(0), "Anfang");
    EXPECT_EQ(str(windows().FNew_Project->windowTitle()), "Neue Konfiguration");
    EXPECT_EQ(str(windows().FOpenConf->windowTitle()), "Konfiguration öffnen");
    EXPECT_EQ(str(options.windowTitle()), "Optionen");
    EXPECT_EQ(str(options.L_Sel_Lang->text()), "Selected Language : Deutsch");
    EXPECT_EQ(str(windows().FAbout->windowTitle()), "About...");
    options.Btn_Cancel->click();
    EXPECT_EQ(main().state().settings.LanguageName, "English");
    main().close();
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").LanguageName, "English");
}

TEST_F(ShellWindows, OptionsOkStoresTheChoicesWritesTheSettingsAndArmsTheTimer) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng", "STR0 = Anfang\n");
    start();
    onNextModal<TFSoftOptions>([this](TFSoftOptions* d) {
        prompter.answers = {Answer::Yes};
        QTest::mouseClick(d->L_L[0], Qt::LeftButton);
        d->PC_Options->setCurrentWidget(d->TS_Con_Options);
        QTest::mouseClick(d->CB_En_Con, Qt::LeftButton);
        EXPECT_TRUE(d->CB_Update->isEnabled());
        EXPECT_FALSE(d->Btn_Check_Update->isEnabled());
        QTest::mouseClick(d->CB_Update, Qt::LeftButton);
        EXPECT_TRUE(d->Btn_Check_Update->isEnabled());
        d->CB_Soft_Set_Jump_Table->setChecked(true);
        d->Btn_OK->click();
    });
    click(Step::Opz);
    const Settings written = readSettings(dir() / "Lintara.xml");
    EXPECT_EQ(written.LanguageName, "Deutsch");
    EXPECT_TRUE(written.EnableInternet);
    EXPECT_TRUE(written.EnableUpdateCheck);
    EXPECT_TRUE(written.JumpFieldInTables);
    EXPECT_FALSE(written.DoubleClickAutoSize);
    EXPECT_TRUE(main().Timer_Update->isActive());
}

TEST_F(ShellWindows, UncheckingInternetGreysTheUpdateSwitchWhichKeepsItsMark) {
    start();
    main().state().settings.EnableInternet = true;
    main().state().settings.EnableUpdateCheck = true;
    onNextModal<TFSoftOptions>([](TFSoftOptions* d) {
        d->PC_Options->setCurrentWidget(d->TS_Con_Options);
        EXPECT_TRUE(d->Btn_Check_Update->isEnabled());
        QTest::mouseClick(d->CB_En_Con, Qt::LeftButton);
        EXPECT_FALSE(d->CB_Update->isEnabled());
        EXPECT_TRUE(d->CB_Update->isChecked());
        EXPECT_FALSE(d->Btn_Check_Update->isEnabled());
        d->Btn_OK->click();
    });
    click(Step::Opz);
    EXPECT_FALSE(main().state().settings.EnableInternet);
    EXPECT_TRUE(main().state().settings.EnableUpdateCheck);
    EXPECT_FALSE(main().Timer_Update->isActive());
}

TEST_F(ShellWindows, OptionsCancelForgetsTheSwitches) {
    start();
    onNextModal<TFSoftOptions>([](TFSoftOptions* d) {
        d->CB_DoubleClick_Auto_Size->setChecked(true);
        d->Btn_Cancel->click();
    });
    click(Step::Opz);
    EXPECT_FALSE(main().state().settings.DoubleClickAutoSize);
    EXPECT_FALSE(fs::exists(dir() / "Lintara.xml"));
}

TEST_F(ShellWindows, UnwritableSettingsAreReportedAndTheWindowStillCloses) {
    start();
    fs::create_directories(dir() / "Lintara.xml"); // a folder where the file belongs
    EXPECT_TRUE(main().close());
    EXPECT_FALSE(main().isVisible());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("Lintara.xml"), std::string::npos);
}

TEST_F(ShellWindows, UnreadableLanguageFileDoesNotStopTheStart) {
    fs::create_directories(dir() / "LANGUAGE" / "English.lng"); // exists, cannot be read
    start();
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(text(0), "Begin");
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("English.lng"), std::string::npos);
}

TEST_F(ShellWindows, WebAddressAndAboutOpenTheHomePage) {
    start();
    QTest::mouseClick(main().L_Marvolt, Qt::LeftButton);
    windows().FAbout->show();
    EXPECT_EQ(str(windows().FAbout->Label10->text()), "1.303");
    EXPECT_EQ(str(windows().FAbout->Label12->text()), "DC30276");
    QTest::mouseClick(windows().FAbout->Label4, Qt::LeftButton);
    windows().FAbout->reject();
    const std::string home = "http://www.marvolt.example/HOME/default.asp?frompg=LT30276";
    EXPECT_EQ(urls.opened, (std::vector<std::string>{home, home}));
}

TEST_F(ShellWindows, AboutShowsTheDataFolderWholeOrWithoutItsMiddle) {
    // The test's own folder has a long name; a short one is needed to see a path whole.
    std::string shortName = (fs::temp_directory_path() / "lt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(shortName.data()), nullptr);
    const fs::path german = shortName;
    const std::unique_ptr<void, std::function<void(void*)>> removeShort(
        &shortName, [german](void*) { fs::remove_all(german); });
    const fs::path english =
        dir() / "a folder whose name is long enough" / "to run out of the About box" / "Data";
    writeBytes(german / "LANGUAGE" / "Deutsch.lng", "STR1608 = Datenordner :\n");
    Settings settings;
    settings.LanguageName = "Deutsch";
    ASSERT_TRUE(writeSettings(german / "Lintara.xml", settings).ok);
    fs::create_directories(english);

    struct Case {
        fs::path folder;
        const char* caption;
        bool whole;
    };
    for (const Case& c : {Case{german, "Datenordner :", true}, Case{english, "Data folder :", false}}) {
        SCOPED_TRACE(c.folder.string());
        AppWindows w = createAppWindows(c.folder, prompter, urls);
        TFAbout& about = *w.FAbout;
        about.show();
        const QLabel& caption = *about.dataFolderCaptionLabel();
        const QLabel& shown = *about.dataFolderLabel();
        const QString full = QString::fromStdString(c.folder.string());
        EXPECT_EQ(str(caption.text()), c.caption);
        EXPECT_EQ(shown.y(), caption.y());
        EXPECT_GT(shown.x(), caption.geometry().right()) << "beside the caption";
        EXPECT_LE(shown.geometry().right(), about.width() - 8) << "inside the box";
        EXPECT_EQ(shown.toolTip(), full);
        if (c.whole) {
            EXPECT_EQ(shown.text(), full);
        } else {
            EXPECT_TRUE(shown.text().contains(QChar(0x2026))) << str(shown.text());
            EXPECT_TRUE(shown.text().startsWith(full.left(8))) << str(shown.text());
            EXPECT_TRUE(shown.text().endsWith(QStringLiteral("Data"))) << str(shown.text());
        }
        about.reject();
    }
}

using ConfigurationSteps = ActiveConfigurationTest;

TEST_F(ConfigurationSteps, EachStepOpensItsDialog) {
    const std::pair<Step, const char*> steps[] = {
        {Step::Prm_Gen, "FParGen"},
        {Step::BACnet_SetAccess, "FBACnetSetAccess_ModSlave"},
        {Step::SNMP_Trap, "FSNMP_Trap_Access"},
    };
    for (const auto& [step, dialogName] : steps) {
        std::string opened;
        onNextModal<QDialog>([&opened](QDialog* d) {
            opened = d->objectName().toStdString();
            d->reject();
        });
        QTest::mouseClick(main().button(step), Qt::LeftButton);
        EXPECT_EQ(opened, dialogName);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ConfigurationSteps, UpdateDeviceWritesTheImageOrSaysWhyNot) {
    std::vector<int> handedOver;
    main().showUpdateDialog = [&handedOver](int bacnetType) { handedOver.push_back(bacnetType); };
    const fs::path image = dir() / "PROJECTS" / "Plant" / "bin" / "bank1.bin";

    writeBytes(state().ParGenFile, "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>");
    QTest::mouseClick(main().button(Step::CreateBin), Qt::LeftButton);
    EXPECT_EQ(fs::file_size(image), 94208u);
    EXPECT_EQ(handedOver, std::vector<int>{1});
    EXPECT_TRUE(prompter.messages.empty());

    const std::string before = readBytes(image);
    writeBytes(state().BACnetAccessFile,
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"ten\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    QTest::mouseClick(main().button(Step::CreateBin), Qt::LeftButton);
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("Position"), std::string::npos) << prompter.errors()[0];
    EXPECT_EQ(handedOver.size(), 1u) << "no update with a stale image";
    EXPECT_EQ(readBytes(image), before);
}

} // namespace
} // namespace lintara::test
