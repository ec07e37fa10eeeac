/*
 * Drives the ParGen editor through its own widgets and checks what the user would see, what is
 * asked and what reaches the disk. The tests load the editor before showing it, act on its
 * controls, and then read the widgets, the messages recorded by the scripted prompter and the
 * ParGen file. Answers to a question have to be queued before the click that raises it. Pixel
 * positions are compared exactly, so a change to a box's height or to the gaps changes the
 * expected numbers here.
 */
#include "support/AppFixture.h"

#include "parameters/ParGen.h"
#include "shell/AppState.h"
#include "ui/AppWindows.h"
#include "ui/PictureButton.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/UParGen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;

class ParGenEditor : public ActiveConfigurationTest {
protected:
    TFParGen& editor() { return *windows().FParGen; }
    // The fixture starts without this file, so its absence after a test proves that nothing was
    // written.
    fs::path file() { return state().ParGenFile; }
    // Tops of the boxes shown, top to bottom, then the buttons' top and the client height.
    std::vector<int> layout() {
        // Hidden boxes are left out, so the length of the result tells the mode too: three boxes
        // give five numbers, four give six. Call it after show(), since no child of a hidden
        // window counts as visible.
        std::vector<QGroupBox*> boxes;
        for (auto* g : {&editor().GB_BACnet_Type, &editor().GB_BACnet_Serial, &editor().GB_BACnet,
                        &editor().GB_SNMP})
            if (g->box->isVisible()) boxes.push_back(g->box);
        // Sorted by real position, so the order of the list above does not matter.
        std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        std::vector<int> tops;
        for (QGroupBox* b : boxes) tops.push_back(b->y());
        tops.push_back(editor().Btn_OK->y());
        tops.push_back(editor().height());
        return tops;
    }
};

TEST_F(ParGenEditor, LayoutOfBothModesAndOfTheSnmpRows) {
    editor().load();
    editor().show();
    // The last box starts at 553 and is 179 high; with a gap of 13 the buttons are at 745, and 41
    // more give the client height of 786.
    EXPECT_EQ(layout(), (std::vector<int>{70, 134, 553, 745, 786}));
    EXPECT_EQ(editor().width(), 312);
    EXPECT_EQ(editor().GB_BACnet.box->title().toStdString(), " BACnet ");

    editor().CB_BACnet_Type->setCurrentIndex(1);
    // The other mode shows a fourth box, and the last box, the buttons and the lower edge all move
    // down by 133: 553 to 686, 745 to 878, 786 to 919.
    EXPECT_EQ(layout(), (std::vector<int>{70, 134, 490, 686, 878, 919}));
    EXPECT_EQ(editor().GB_BACnet.box->title().toStdString(), " Ethernet Update ");
    EXPECT_FALSE(editor().E_PORT->isVisible());
    EXPECT_TRUE(editor().E_GAT[3]->isVisible());

    // Going back must give exactly the first numbers, so that no shift adds up over repeated
    // switching.
    editor().CB_BACnet_Type->setCurrentIndex(0);
    EXPECT_EQ(layout(), (std::vector<int>{70, 134, 553, 745, 786}));
    EXPECT_TRUE(editor().E_PORT->isVisible());

    struct Case {
        bool v3;
        int level;
        int snmpHeight;
        bool user, auth, priv;
    };
    // The first case has the highest level without v3: the level alone must not show any of the
    // rows. With v3 on, the box grows from 250 by 68 for each further level.
    const Case cases[] = {{false, 2, 179, false, false, false},
                          {true, 0, 250, true, false, false},
                          {true, 1, 318, true, true, false},
                          {true, 2, 386, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snmpHeight);
        // The level is set first, so the second case covers v3 being switched on, and the last two
        // cover a level changed while v3 is already on.
        editor().CB_PROFI_SNMP_Secure_Lev->setCurrentIndex(c.level);
        editor().CB_PROFI_SNMP_Ver[2]->setChecked(c.v3);
        EXPECT_EQ(editor().GB_SNMP.box->height(), c.snmpHeight);
        // The buttons follow the box: at the highest level 553 + 386 + 13 puts them at 952.
        EXPECT_EQ(editor().Btn_OK->y(), 553 + c.snmpHeight + 13);
        EXPECT_EQ(editor().E_PROFI_SNMP_User->isVisible(), c.user);
        EXPECT_EQ(editor().E_PROFI_SNMP_Auth_Pass->isVisible(), c.auth);
        EXPECT_EQ(editor().CB_PROFI_SNMP_Priv_Mode->isVisible(), c.priv);
    }
    editor().reject();
}

TEST_F(ParGenEditor, CollapsedBoxStaysCollapsedAcrossModesAndShowings) {
    editor().load();
    editor().show();
    QTest::mouseClick(editor().GB_BACnet.collapse, Qt::LeftButton);
    EXPECT_EQ(editor().GB_BACnet.box->height(), 26);
    EXPECT_FALSE(editor().E_IP[0]->isVisible()) << "collapsed content is out of reach";
    EXPECT_TRUE(editor().GB_BACnet.expand->isVisible());
    // The next box moves up below the collapsed one: 134 + 26 + 6 = 166.
    EXPECT_EQ(editor().GB_SNMP.box->y(), 134 + 26 + 6);
    // A mode switch sets a new title and normally a new height; the collapsed box may take only
    // the title.
    editor().CB_BACnet_Type->setCurrentIndex(1);
    EXPECT_EQ(editor().GB_BACnet.box->height(), 26);
    EXPECT_EQ(editor().GB_BACnet.box->title().toStdString(), " Ethernet Update ");
    editor().reject();

    // Two loads in a row must leave the same state as one.
    editor().load();
    editor().load();
    editor().show(); // reloads the values (no file: BACnet/IP), keeps the collapsed box
    EXPECT_EQ(editor().CB_BACnet_Type->currentIndex(), 0);
    EXPECT_EQ(editor().GB_BACnet.box->height(), 26);
    QTest::mouseClick(editor().GB_BACnet.expand, Qt::LeftButton);
    // Expanding has to restore the full height for the mode now loaded, not the one in which the
    // box was collapsed.
    EXPECT_EQ(layout(), (std::vector<int>{70, 134, 553, 745, 786}));
    EXPECT_TRUE(editor().E_IP[0]->isVisible());
    EXPECT_FALSE(editor().Is_Change) << "collapsing changes no value";
    editor().reject();
}

TEST_F(ParGenEditor, CancelAsksOnlyAfterTheUserChangedSomething) {
    editor().load();
    editor().show();
    editor().Btn_Cancel->click();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(prompter.messages.empty()) << "loading alone never makes Cancel ask";

    editor().load();
    editor().show();
    // The text ends as it began, yet Cancel asks below: what counts is that the user edited, not
    // whether the values differ.
    QTest::keyClicks(editor().E_PORT, "1");
    QTest::keyClick(editor().E_PORT, Qt::Key_Backspace); // changed and changed back
    // With No the dialog stays open and the changes stay in it; the second click then answers Yes.
    prompter.answers = {Answer::No};
    editor().Btn_Cancel->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_EQ(prompter.messages[0].text, "Do you want to exit without saving changes?");
    EXPECT_TRUE(editor().isVisible());
    prompter.answers = {Answer::Yes};
    editor().Btn_Cancel->click();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ParGenEditor, CloseBoxAndEscapeNeverAskAndNeverWrite) {
    editor().load();
    editor().show();
    editor().E_PORT->setText(QStringLiteral("1234"));
    // QDialog by default rejects on Escape, so this would close the window if the editor did not
    // keep the key from it.
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_TRUE(editor().isVisible()) << "Escape is not bound to Cancel";
    // close() takes the way of the title bar's close box, which does not pass through Btn_Cancel
    // and its question.
    editor().close();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ParGenEditor, DotMovesAlongTheTwelveOctetFields) {
    editor().load();
    editor().show();
    // Qt gives keyboard focus only to widgets of the active window.
    editor().activateWindow();
    auto& e = editor();
    // The pairs cover a step within a group, the step from the last field of one group to the
    // first of the next, and the very last field, where the focus stays.
    const std::pair<QLineEdit*, QLineEdit*> moves[] = {
        {e.E_IP[0], e.E_IP[1]},   {e.E_IP[3], e.E_SM[0]},   {e.E_SM[3], e.E_GAT[0]},
        {e.E_GAT[2], e.E_GAT[3]}, {e.E_GAT[3], e.E_GAT[3]},
    };
    for (const auto& [from, to] : moves) {
        from->setFocus();
        const QString before = from->text();
        QTest::keyClick(from, Qt::Key_Period, Qt::NoModifier);
        EXPECT_EQ(from->text(), before) << "a dot is never typed into an octet";
        EXPECT_EQ(e.focusWidget(), to);
    }
    QTest::keyClicks(e.E_IP[0], "x");
    EXPECT_TRUE(e.E_IP[0]->text().endsWith('x')) << "letters are refused only by OK";
    e.reject();
}

TEST_F(ParGenEditor, OkValidatesWritesAndCloses) {
    editor().load();
    editor().show();
    // 4194304 is 2 to the power of 22, one more than the 22 bits of a BACnet instance number can
    // hold.
    editor().E_BACnet_Dev_Ide->setText(QStringLiteral("4194304"));
    editor().E_PORT->setText(QStringLiteral("10000"));
    editor().Btn_OK->click();
    ASSERT_EQ(prompter.errors().size(), 1u) << "only the first fault is shown";
    EXPECT_EQ(prompter.errors()[0], state().text(218));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(editor().E_PORT->text().toStdString(), "10000") << "values stay as typed";

    editor().E_PORT->setText(QStringLiteral("47808"));
    editor().E_BACnet_Dev_Ide->setText(QStringLiteral("7"));
    editor().CB_BACnet_Type->setCurrentIndex(1);
    // The two boxes are set to opposite values, so the saved flag shows which one was read.
    editor().CB_BACnet_IP_Desc_Limit->setChecked(false);
    editor().CB_BACnet_MSTP_Desc_Limit->setChecked(true);
    editor().Btn_OK->click();
    // The prompter keeps its earlier messages, so a count still at 1 means that this OK raised no
    // error.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Accepted);

    const ParGenRecord saved = readParGen(file()).record;
    EXPECT_EQ(saved.BACnetType, 1);
    EXPECT_EQ(saved.DEV_IDE, "7");
    EXPECT_TRUE(saved.DescLimitMSTP) << "taken from the MS/TP box in MS/TP mode";

    editor().load();
    editor().load();
    editor().show(); // the saved values come back, and loading is no change
    EXPECT_EQ(editor().CB_BACnet_Type->currentIndex(), 1);
    // This box was cleared before OK but comes back checked: in MS/TP mode its setting is not
    // kept.
    EXPECT_TRUE(editor().CB_BACnet_IP_Desc_Limit->isChecked());
    EXPECT_FALSE(editor().Is_Change);
    editor().reject();
}

TEST_F(ParGenEditor, AFailedWriteIsReportedAndKeepsTheDialogOpen) {
    editor().load();
    editor().show();
    // Without its folder the file cannot be written. The folder is removed after the load, so that
    // the failure comes from OK.
    fs::remove_all(dir() / "PROJECTS" / "Plant");
    editor().E_SNMP_Contact->setText(QStringLiteral("Desk 4"));
    editor().Btn_OK->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().E_SNMP_Contact->text().toStdString(), "Desk 4");
    editor().reject();
}

TEST_F(ParGenEditor, MalformedFileIsReportedDefaultsShownAndNothingOverwritten) {
    // The root element is never closed, so the file is not well-formed XML, although the value in
    // it could be read.
    const std::string broken = "<Par_Gen><BACnet_Type>1</BACnet_Type>";
    writeBytes(file(), broken);
    editor().load();
    editor().show();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);
    // The 1 in the broken file must not reach the controls: a file that fails is dropped as a
    // whole, not taken up to the fault.
    EXPECT_EQ(editor().controlsRecord(), ParGenRecord{});
    editor().Btn_Cancel->click();
    EXPECT_EQ(readBytes(file()), broken);
}

TEST_F(ParGenEditor, PassPhrasesAreMaskedUntilTheUserShowsThem) {
    editor().load();
    editor().show();
    // Version 3 with the highest level is needed for both pass phrases and their buttons to be
    // visible and clickable.
    editor().CB_PROFI_SNMP_Ver[2]->setChecked(true);
    editor().CB_PROFI_SNMP_Secure_Lev->setCurrentIndex(2);
    EXPECT_EQ(editor().E_PROFI_SNMP_Auth_Pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor().E_PROFI_SNMP_Priv_Pass->echoMode(), QLineEdit::Password);
    QTest::mouseClick(editor().Btn_Show_Auth_Pass, Qt::LeftButton);
    EXPECT_EQ(editor().E_PROFI_SNMP_Auth_Pass->echoMode(), QLineEdit::Normal);
    // Each field has its own mask; showing one leaves the other hidden.
    EXPECT_EQ(editor().E_PROFI_SNMP_Priv_Pass->echoMode(), QLineEdit::Password);
    editor().reject();
    editor().load();
    editor().show();
    EXPECT_EQ(editor().E_PROFI_SNMP_Auth_Pass->echoMode(), QLineEdit::Password)
        << "masked again at every showing";
    editor().reject();
}

} // namespace
} // namespace lintara::test
