/*
 * Checks what program start makes of the folders, the settings file and the language file it
 * finds, and how a configuration becomes active or inactive. A test lays out files in a temporary
 * program folder, calls startUp on an empty AppState, then looks at both the state and the disk.
 * Faults in one part, such as a missing project or a folder that cannot be made, must not keep the
 * rest from being set up. The settings file has to be written before startUp, which reads the
 * remembered names from it.
 */
#include "core/shell/AppState.h"

#include "CatalogueMatchers.h"
#include "SettingsCompare.h"
#include "support/TempDir.h"

#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::defaultCatalogue;
using test::readBytes;
using test::sameCatalogue;
using test::treeOf;
using test::u8path;
using test::writeBytes;

// Leaves out the other settings, so those take their defaults on reading. Both names go in
// unescaped and must therefore hold no characters that XML reserves, such as & or <.
std::string settingsFileNaming(const std::string& configuration, const std::string& language) {
    return "<Conf_Settings><lastproj><projectname>" + configuration +
           "</projectname></lastproj><lastlang><language>" + language +
           "</language></lastlang></Conf_Settings>";
}

// GoogleTest builds a new fixture for each test, so the state starts empty and the program folder
// holds nothing but what the test puts there.
class StartUpTest : public test::TempDirTest {
protected:
    // The program's own folder always exists; the folders inside it may not.
    void SetUp() override { fs::create_directory(appDir()); }
    fs::path appDir() const { return dir() / "Lintara"; }
    fs::path projects() const { return appDir() / "PROJECTS"; }
    // Takes effect only when called before startUp. A second call replaces the file, which the
    // language test uses to go through its cases.
    void remember(const std::string& configuration, const std::string& language = "English") const {
        writeBytes(appDir() / "Lintara.xml", settingsFileNaming(configuration, language));
    }
    // Looks at the flag and at the path, because a path left over behind a cleared flag would
    // still lead to project files.
    void expectNoConfiguration() const {
        EXPECT_FALSE(state.configurationActive());
        EXPECT_TRUE(state.activeConfiguration.empty()) << state.activeConfiguration.path();
    }
    AppState state;
};

TEST_F(StartUpTest, FirstStartCreatesTheFoldersAndActivatesNothing) {
    const Outcome result = startUp(state, appDir());
    EXPECT_TRUE(result.ok) << result.message;

    // The whole tree is compared, folders carrying a trailing slash, so an extra file such as
    // Lintara.xml would show up too.
    EXPECT_EQ(treeOf(appDir()), (std::set<std::string>{"LANGUAGE/", "MASTER/", "PROJECTS/"}))
        << "start-up writes no file";
    EXPECT_EQ(state.appDir, appDir());
    EXPECT_EQ(state.masterDir, appDir() / "MASTER");
    EXPECT_EQ(state.projectsDir, appDir() / "PROJECTS");
    EXPECT_EQ(state.languageDir, appDir() / "LANGUAGE");
    EXPECT_EQ(state.settings, Settings{});
    EXPECT_EQ(state.settings.languageName, "English");
    EXPECT_FALSE(state.settings.updateTimerEnabled());
    expectNoConfiguration();
    EXPECT_TRUE(sameCatalogue(state.catalogue, defaultCatalogue()));
    // A product must be set even though no configuration is active, or this access would have
    // nothing to point to.
    EXPECT_EQ(state.product->type, 17);
}

TEST_F(StartUpTest, SavingAfterAFirstStartWritesTheDefaults) {
    ASSERT_TRUE(startUp(state, appDir()).ok);
    ASSERT_TRUE(writeSettings(state.settingsFile(), state.settings).ok);
    EXPECT_EQ(state.settingsFile(), appDir() / "Lintara.xml");
    // The raw text is searched instead of being read back, because a reader and a writer sharing
    // the same wrong element name would still agree.
    const std::string text = readBytes(state.settingsFile());
    for (const char* part :
         {"<ipaddress>192.168.2.205</ipaddress>", "<language>English</language>",
          "<enable_internet>0</enable_internet>", "<enable_update>0</enable_update>",
          "<enable_jump_field_tables>0</enable_jump_field_tables>",
          "<Double_Click_Auto_Size>0</Double_Click_Auto_Size>"})
        EXPECT_THAT(text, ::testing::HasSubstr(part));
    EXPECT_EQ(readSettings(state.settingsFile()).activeConfigurationName, "");
}

TEST_F(StartUpTest, TheRememberedConfigurationBecomesActiveWithItsFiles) {
    // The name is UTF-8 with a letter outside ASCII. The settings keep those bytes, while u8path
    // turns them into a path, so both forms have to lead to the same folder.
    const std::string name = "Plant A \xC3\xA4";
    writeBytes(projects() / u8path(name) / "ParGen.xml", "<ParGen/>");
    remember(name);

    const Outcome result = startUp(state, appDir());
    EXPECT_TRUE(result.ok) << result.message;

    const fs::path folder = projects() / u8path(name);
    EXPECT_TRUE(state.configurationActive());
    EXPECT_EQ(state.activeConfiguration.path(), folder);
    EXPECT_EQ(state.settings.activeConfigurationName, name);
    // The four paths are put together from the folder alone; only ParGen.xml exists here, and the
    // tree check below shows that the others were not created.
    EXPECT_EQ(state.activeConfiguration.communicationFile(), folder / "ParGen.xml");
    EXPECT_EQ(state.activeConfiguration.bacnetTableFile(), folder / "SNMP_BACnet_SetAccess.xml");
    EXPECT_EQ(state.activeConfiguration.snmpTableFile(), folder / "SNMP_Trap.xml");
    EXPECT_EQ(state.activeConfiguration.bdtFile(), folder / "BACnet_BDT.xml");
    EXPECT_EQ(treeOf(folder), std::set<std::string>{"ParGen.xml"})
        << "start-up touches no project file";
    EXPECT_EQ(readBytes(state.activeConfiguration.communicationFile()), "<ParGen/>");
}

// One way for a remembered name to lead to no usable folder. The prepare step gets the program
// folder and runs when PROJECTS exists but startUp has not been called.
struct LostConfigurationCase {
    const char* what;
    std::string name;
    std::function<void(const fs::path& appDir)> prepare;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, a failure would print the case as raw bytes.
void PrintTo(const LostConfigurationCase& c, std::ostream* os) { *os << c.what; }

class StartUpWithoutConfigurationTest
    : public StartUpTest,
      public ::testing::WithParamInterface<LostConfigurationCase> {};

TEST_P(StartUpWithoutConfigurationTest, LeavesNoneActiveButRemembersTheName) {
    const LostConfigurationCase& c = GetParam();
    // The folder must exist for the cases "." and "..", which then name real folders and are still
    // not to be activated.
    fs::create_directories(projects());
    c.prepare(appDir());
    remember(c.name);

    // A configuration that cannot be found is no failed start, so the outcome stays ok.
    ASSERT_TRUE(startUp(state, appDir()).ok);
    expectNoConfiguration();
    EXPECT_EQ(state.settings.activeConfigurationName, c.name) << "the next save still names it";
}

const auto kNothing = [](const fs::path&) {};
// The returned lambda holds its own copy of the name, as it runs long after this call has ended.
auto folder(std::string relative) {
    return [relative](const fs::path& appDir) {
        fs::create_directories(appDir / "PROJECTS" / u8path(relative));
    };
}

// The names at the end cover Windows rules as well: CON is a reserved device, and a trailing dot
// or blank is dropped from a path, which would then mean another folder. The first column becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpWithoutConfigurationTest,
    ::testing::Values(
        LostConfigurationCase{"FolderDeleted", "Plant A", kNothing},
        LostConfigurationCase{"OtherFolderOnly", "Plant A", folder("Plant B")},
        LostConfigurationCase{
            "AFileOfThatName", "Plant A",
            [](const fs::path& app) { writeBytes(app / "PROJECTS" / "Plant A", "x"); }},
        // names that break the naming rule stay inactive even when such a folder exists
        LostConfigurationCase{"LeadsOutOfProjects", "../Outside",
                              [](const fs::path& app) { fs::create_directories(app / "Outside"); }},
        LostConfigurationCase{"ParentFolder", "..", kNothing},
        LostConfigurationCase{"ProjectsFolderItself", ".", kNothing},
        LostConfigurationCase{"Colon", "a:b", folder("a:b")},
        LostConfigurationCase{"SubFolder", "sub/dir", folder("sub/dir")},
        LostConfigurationCase{"DeviceName", "CON", folder("CON")},
        LostConfigurationCase{"TrailingDot", "Plant.", folder("Plant.")},
        LostConfigurationCase{"TrailingBlank", "Plant ", folder("Plant ")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StartUpTest, TheRememberedLanguageIsApplied) {
    // The file holds the umlaut as the single byte F6, and the catalogue must hold it as the UTF-8
    // pair C3 B6. The literal is split because the hex escape would otherwise take in the
    // following f's.
    writeBytes(appDir() / "LANGUAGE" / "Deutsch.lng", "STR9 = Keine Konfiguration ge\xF6"
                                                      "ffnet\r\n");
    remember("", "Deutsch");
    EXPECT_TRUE(startUp(state, appDir()).ok);
    EXPECT_EQ(state.settings.languageName, "Deutsch");
    // Starting from the defaults shows that a language file with one entry replaces that entry and
    // leaves the others in English.
    TextCatalogue expected = defaultCatalogue();
    expected.setByNumber(9, "Keine Konfiguration ge\xC3\xB6"
                            "ffnet");
    EXPECT_TRUE(sameCatalogue(state.catalogue, expected));
}

TEST_F(StartUpTest, AMissingOrEmptyLanguageBecomesEnglish) {
    for (const char* language : {"Deutsch", ""}) {
        SCOPED_TRACE(language);
        remember("", language);
        // A new state for each language, so that English left from the first pass cannot satisfy
        // the second.
        AppState fresh;
        EXPECT_TRUE(startUp(fresh, appDir()).ok);
        EXPECT_EQ(fresh.settings.languageName, "English");
        EXPECT_TRUE(sameCatalogue(fresh.catalogue, defaultCatalogue()));
    }
}

TEST_F(StartUpTest, AProgramFolderThatCannotBeCreatedIsPassedOver) {
    // A file of the same name makes it impossible to create the folder.
    writeBytes(appDir() / "MASTER", "a file where the folder belongs");
    fs::create_directories(projects() / "Plant A");
    remember("Plant A");
    // Only the absence of an exception is required, and the outcome is not looked at. The lines
    // below show that the file is kept and that the steps for the other folders and the
    // configuration still run.
    ASSERT_NO_THROW(startUp(state, appDir()));
    EXPECT_TRUE(fs::is_regular_file(appDir() / "MASTER"));
    EXPECT_TRUE(fs::is_directory(appDir() / "LANGUAGE"));
    EXPECT_EQ(state.activeConfiguration.path(), projects() / "Plant A");
}

TEST_F(StartUpTest, AnUnreadableLanguageFileDoesNotStopTheStart) {
    // A folder with the language file's name exists but cannot be read as a file. Unlike a missing
    // language file, this makes the outcome fail, while the default texts and the configuration
    // are in place all the same.
    fs::create_directories(appDir() / "LANGUAGE" / "Deutsch.lng");
    fs::create_directories(projects() / "Plant A");
    remember("Plant A", "Deutsch");
    // Declared outside the macro, whose statement runs in a block of its own, so that the outcome
    // can be checked afterwards.
    Outcome result;
    ASSERT_NO_THROW(result = startUp(state, appDir()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(sameCatalogue(state.catalogue, defaultCatalogue()));
    EXPECT_EQ(state.activeConfiguration.path(), projects() / "Plant A");
    EXPECT_EQ(state.activeConfiguration.communicationFile(), projects() / "Plant A" / "ParGen.xml");
}

TEST_F(StartUpTest, ActivatingAndDeactivatingAConfigurationMovesTheFilePaths) {
    ASSERT_TRUE(startUp(state, appDir()).ok);
    // No such folder exists on disk: activateConfiguration takes the name as given, whereas
    // startUp activates a remembered name only if its folder is there.
    activateConfiguration(state, "Plant B");
    EXPECT_TRUE(state.configurationActive());
    EXPECT_EQ(state.settings.activeConfigurationName, "Plant B");
    EXPECT_EQ(state.activeConfiguration.path(), projects() / "Plant B");
    EXPECT_EQ(state.activeConfiguration.communicationFile(), projects() / "Plant B" / "ParGen.xml");
    EXPECT_EQ(state.activeConfiguration.bacnetTableFile(),
              projects() / "Plant B" / "SNMP_BACnet_SetAccess.xml");
    EXPECT_EQ(state.activeConfiguration.snmpTableFile(), projects() / "Plant B" / "SNMP_Trap.xml");

    activateConfiguration(state, "");
    expectNoConfiguration();
    EXPECT_EQ(state.settings.activeConfigurationName, "");
    // The paths can still be asked for with no configuration active, but they must no longer lead
    // into the folder that was active before.
    EXPECT_NE(state.activeConfiguration.communicationFile(), projects() / "Plant B" / "ParGen.xml");
}

} // namespace
} // namespace lintara
