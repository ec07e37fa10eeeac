/*
 * These tests drive the Set Communication dialog of a real main window and check three things from
 * outside: where its widgets stand, what its controls show, and what reaches the settings file. A
 * round loads the dialog, shows it, edits through named child controls and ends with OK, Cancel or
 * reject(). The dialog is the one the main window holds, so collapsed boxes and a leftover edit
 * flag carry over between showings. Questions and errors go to a scripted prompter, whose answers
 * must be queued before the click that raises the question.
 */
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Modal.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/shell/AppState.h"
#include "ui/shell/AppWindows.h"
#include "ui/widgets/PictureButton.h"
#include "ui/shell/MainWindow.h"
#include "ui/parameters/CommunicationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;

// Gives each test the dialog, its settings file and helpers that measure the layout in dialog
// coordinates. All of them go through the active configuration that the base fixture sets up.
class CommunicationEditor : public ActiveConfigurationTest {
protected:
    // The base set-up has to come first, because editor() reaches the dialog through the fixture's
    // main window.
    void SetUp() override {
        ActiveConfigurationTest::SetUp();
        // A screen tall enough for every layout, unless a test says otherwise.
        editor().setAvailableHeight(2000);
    }
    // Returns a reference to the main window's own dialog, so calling it again never makes a fresh
    // one. What a test leaves in the dialog is still there at its next showing.
    CommunicationDialog& editor() { return main().communicationDialog(); }
    // The path is worked out from the active configuration at each call. The file need not exist:
    // several tests check that it is still missing after a refusal or a Cancel.
    fs::path file() { return state().activeConfiguration.communicationFile(); }
    // Some widgets sit inside a scroll area, where y() alone counts from the parent. Mapping to
    // the dialog makes the tops of boxes and buttons comparable with each other and with the
    // window height.
    int topInDialog(const QWidget* w) { return w->mapTo(&editor(), QPoint(0, 0)).y(); }
    // Tops of the boxes shown, top to bottom, then the buttons' top and the client height.
    std::vector<int> layout() {
        // Hidden boxes are left out, so the length tells the mode: three boxes give 3 + 2 = 5
        // entries, four give 6.
        std::vector<QGroupBox*> boxes;
        for (const char* name : {"modeGroup", "mstpGroup", "ipGroup", "snmpGroup"})
            if (auto* box = child<QGroupBox>(editor(), name); box->isVisible())
                boxes.push_back(box);
        // The order comes from the positions, not from the list of names, so tops[1] is the box
        // right below the type box in either mode.
        std::sort(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        std::vector<int> tops;
        for (QGroupBox* b : boxes) tops.push_back(topInDialog(b));
        tops.push_back(topInDialog(child<QAbstractButton>(editor(), "okButton")));
        // The client height stays last and the OK button's top next to last. Callers count from
        // the end to find them, as the number of boxes before them varies.
        tops.push_back(editor().height());
        return tops;
    }
};

// The boxes stand 6 pixels apart under the header, OK and Cancel below the lowest; the window
// is as tall as its content asks, never lower than the English 312 × 786.
TEST_F(CommunicationEditor, LayoutOfBothModesAndOfTheSnmpRows) {
    editor().load();
    editor().show();
    auto* snmp = child<QGroupBox>(editor(), "snmpGroup");
    // Measures afresh at every call, so the same lambda serves each mode and each SNMP level. It
    // reads the SNMP box as the lowest one.
    const auto expectStacked = [&] {
        const std::vector<int> tops = layout();
        // An ASSERT inside a lambda leaves only the lambda. Here it protects the indexing below,
        // which needs at least the type box and the two closing entries.
        ASSERT_GE(tops.size(), 5u);
        EXPECT_EQ(tops[0], 70);
        const int snmpBottom = topInDialog(snmp) + snmp->height();
        // Below the lowest box come 7 + 47 = 54 pixels. A box ending at 700 asks for 754, so the
        // minimum of 786 holds; one ending at 800 makes the window 854 high.
        EXPECT_EQ(editor().height(), std::max(786, snmpBottom + 7 + 47));
        // The button keeps its distance from the bottom edge, not from the boxes: at the minimum
        // height its top is 786 - 41 = 745.
        EXPECT_EQ(tops[tops.size() - 2], editor().height() - 41) << "OK";
        EXPECT_EQ(editor().width(), 312);
    };
    expectStacked();
    // Kept as the reference for the return to BACnet/IP further down.
    const std::vector<int> ip = layout();
    EXPECT_EQ(ip.size(), 5u) << "type, BACnet/IP, SNMP";
    // With the first top at 70 and a gap of 6, a second top of 134 means that the type box is 58
    // pixels high.
    EXPECT_EQ(ip[1], 134);
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->title().toStdString(), " BACnet ");

    // The combo box reports the new index before setCurrentIndex() returns, so the layout can be
    // measured at once without running the event loop.
    child<QComboBox>(editor(), "bacnetMode")->setCurrentIndex(1);
    expectStacked();
    const std::vector<int> mstp = layout();
    ASSERT_EQ(mstp.size(), 6u) << "type, MS/TP, Ethernet, SNMP";
    EXPECT_EQ(child<QGroupBox>(editor(), "mstpGroup")->y(), 134);
    // The last entries are the client heights: the additional MS/TP box makes the window grow
    // instead of squeezing the boxes.
    EXPECT_GT(mstp.back(), ip.back());
    // The address box serves both modes. In MS/TP mode it changes its title and hides the UDP
    // port, but keeps the address octets down to the last gateway field.
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->title().toStdString(), " Ethernet Update ");
    EXPECT_FALSE(child<QLineEdit>(editor(), "udpPort")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(editor(), "gatewayOctet", 3)->isVisible());

    // Going back must restore every position exactly, so nothing of the MS/TP layout may linger.
    child<QComboBox>(editor(), "bacnetMode")->setCurrentIndex(0);
    EXPECT_EQ(layout(), ip);
    EXPECT_TRUE(child<QLineEdit>(editor(), "udpPort")->isVisible());

    // One SNMP state with the rows expected in it: the user name, the authentication rows and the
    // privacy rows.
    struct Case {
        bool v3;
        int level;
        bool user, auth, priv;
    };
    // The first case picks the highest level with version 3 off and expects no rows at all: the
    // level counts only while SNMPv3 is checked.
    const Case cases[] = {{false, 2, false, false, false},
                          {true, 0, true, false, false},
                          {true, 1, true, true, false},
                          {true, 2, true, true, true}};
    std::vector<int> heights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v3 ? c.level : -1);
        // The level is set before the version box, so in the first case the rows must stay hidden
        // whatever level the combo box shows.
        child<QComboBox>(editor(), "securityLevel")->setCurrentIndex(c.level);
        child<QCheckBox>(editor(), "snmpVersion", 2)->setChecked(c.v3);
        heights.push_back(snmp->height());
        expectStacked();
        EXPECT_EQ(child<QLineEdit>(editor(), "snmpUser")->isVisible(), c.user);
        EXPECT_EQ(child<QLineEdit>(editor(), "authPassphrase")->isVisible(), c.auth);
        EXPECT_EQ(child<QComboBox>(editor(), "privMode")->isVisible(), c.priv);
    }
    // Each level adds its two rows at the rows' pitch.
    EXPECT_GT(heights[1] - heights[0], 60);
    // Equal steps mean that no level leaves a gap or an overlap. If the first step were 64, the
    // heights would run h, h + 64, h + 128 and h + 192.
    EXPECT_EQ(heights[2] - heights[1], heights[1] - heights[0]);
    EXPECT_EQ(heights[3] - heights[2], heights[1] - heights[0]);
    // The flag is cleared before leaving, so the discard question, for which no answer is queued
    // here, cannot come up.
    editor().changed = false;
    editor().reject();
}

// Runs the tallest layout on two screens that are too low and one that is high enough. The buttons
// have to stay whole inside the window each time, and the last field has to be reachable by
// keyboard.
TEST_F(CommunicationEditor, OnALowScreenTheBoxesScrollAndOkAndCancelStayInView) {
    struct Case {
        int available;
        bool scrolls;
    };
    // The high screen comes last, so it also shows that the same dialog drops its scroll bar again
    // after two rounds of scrolling.
    for (const Case c : {Case{728, true}, Case{600, true}, Case{2000, false}}) {
        SCOPED_TRACE(c.available);
        // The height is given before load() and show(), so the dialog knows its bounds by the time
        // it is laid out.
        editor().setAvailableHeight(c.available);
        editor().load();
        editor().show();
        // Keyboard focus belongs to the active window, and the tabbing further down depends on it.
        editor().activateWindow();
        // The tallest layout: BACnet MS/TP, SNMPv3 with authentication and privacy.
        child<QComboBox>(editor(), "bacnetMode")->setCurrentIndex(1);
        child<QCheckBox>(editor(), "snmpVersion", 2)->setChecked(true);
        child<QComboBox>(editor(), "securityLevel")->setCurrentIndex(2);

        auto* area = child<QScrollArea>(editor(), "scrollArea");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.scrolls);
        if (c.scrolls) {
            // The frame is measured here, title bar included, because the whole window has to fit
            // the screen and not just its client area.
            EXPECT_LE(editor().frameGeometry().height(), c.available);
        } else {
            auto* snmp = child<QGroupBox>(editor(), "snmpGroup");
            // The minimum of 786 needs no mention here: the MS/TP layout alone is already taller
            // than the BACnet/IP one, which is at least that high.
            EXPECT_EQ(editor().height(), topInDialog(snmp) + snmp->height() + 7 + 47)
                << "as tall as the content asks";
            EXPECT_EQ(editor().width(), 312);
        }
        for (const char* name : {"okButton", "cancelButton"}) {
            auto* button = child<QWidget>(editor(), QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            // isVisible() stays true for a widget cut off by the window edge, so the button's
            // rectangle is also compared with the dialog's.
            const QRect inDialog(button->mapTo(&editor(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(editor().rect().contains(inDialog)) << name;
            EXPECT_TRUE(button->isVisible()) << name;
        }
        // Tabbing down to the last field scrolls it into view.
        auto* last = child<QComboBox>(editor(), "privMode");
        child<QWidget>(editor(), "snmpStationName")->setFocus(Qt::TabFocusReason);
        // Tab wraps round at the end of the chain, so a field that can't be reached would keep the
        // loop going forever. The limit of 40 ends it, and the check after it then fails.
        for (int tabs = 0; tabs < 40 && editor().focusWidget() != last; ++tabs)
            QTest::keyClick(editor().focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(editor().focusWidget(), last);
        // Mapping to the viewport takes the current scroll offset into account. The field lies
        // inside the viewport's rectangle only if it has really been scrolled into view.
        const QRect inView(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView));
        editor().reject();
    }
}

// Collapsing is part of the view, not of the settings: it outlasts a change of mode and a new
// load, and it never counts as an edit.
TEST_F(CommunicationEditor, CollapsedBoxStaysCollapsedAcrossModesAndShowings) {
    editor().load();
    editor().show();
    const std::vector<int> expanded = layout();
    QTest::mouseClick(child<PictureButton>(editor(), "ipGroupCollapse"), Qt::LeftButton);
    // What remains of a collapsed box is a strip 26 pixels high.
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->height(), 26);
    EXPECT_FALSE(child<QLineEdit>(editor(), "ipOctet", 0)->isVisible())
        << "collapsed content is out of reach";
    EXPECT_TRUE(child<PictureButton>(editor(), "ipGroupExpand")->isVisible());
    // The boxes below move up: top of the address box 134, its strip 26 and the gap 6 put the SNMP
    // box at 166.
    EXPECT_EQ(topInDialog(child<QGroupBox>(editor(), "snmpGroup")), 134 + 26 + 6);
    // A change of mode lays out the boxes again and renames this one, yet must not open it.
    child<QComboBox>(editor(), "bacnetMode")->setCurrentIndex(1);
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->height(), 26);
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->title().toStdString(), " Ethernet Update ");
    editor().reject();

    // Two loads in a row must leave the dialog as one does, with the box still collapsed.
    editor().load();
    editor().load();
    editor().show(); // reloads the values (no file: BACnet/IP), keeps the collapsed box
    // MS/TP was picked before reject() and never saved, so the reload brings back index 0.
    EXPECT_EQ(child<QComboBox>(editor(), "bacnetMode")->currentIndex(), 0);
    EXPECT_EQ(child<QGroupBox>(editor(), "ipGroup")->height(), 26);
    QTest::mouseClick(child<PictureButton>(editor(), "ipGroupExpand"), Qt::LeftButton);
    // Comparing the whole list covers the box's own height as well as the places of everything
    // below it and the window height.
    EXPECT_EQ(layout(), expanded);
    EXPECT_TRUE(child<QLineEdit>(editor(), "ipOctet", 0)->isVisible());
    EXPECT_FALSE(editor().changed) << "collapsing changes no value";
    editor().reject();
}

TEST_F(CommunicationEditor, CancelAsksOnlyAfterTheUserChangedSomething) {
    editor().load();
    editor().show();
    child<QAbstractButton>(editor(), "cancelButton")->click();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(prompter.messages.empty()) << "loading alone never makes Cancel ask";

    editor().load();
    editor().show();
    // Typing a digit and deleting it leaves the stored text, but the dialog remembers that an edit
    // happened. It doesn't compare the values, so Cancel asks all the same.
    QTest::keyClicks(child<QLineEdit>(editor(), "udpPort"), "1");
    QTest::keyClick(child<QLineEdit>(editor(), "udpPort"),
                    Qt::Key_Backspace); // changed and changed back
    // The question is answered while click() is still running, so the answer has to be queued
    // beforehand.
    prompter.answers = {Answer::No};
    child<QAbstractButton>(editor(), "cancelButton")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_EQ(prompter.messages[0].text, "Do you want to exit without saving changes?");
    // No returns to the editing with the edit still pending, which is why the next Cancel asks
    // once more.
    EXPECT_TRUE(editor().isVisible());
    prompter.answers = {Answer::Yes};
    child<QAbstractButton>(editor(), "cancelButton")->click();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(file()));
}

// Enter and Escape in a field neither write nor end the editing; a focused button takes Enter.
TEST_F(CommunicationEditor, EnterAndEscapeInAFieldAreNotBoundToOkAndCancel) {
    editor().load();
    editor().show();
    editor().activateWindow();
    auto* port = child<QLineEdit>(editor(), "udpPort");
    // This edit gives the loop its teeth: if Escape were bound to Cancel, the changed port would
    // raise the question and leave a message behind.
    port->setText(QStringLiteral("1234"));
    port->setFocus();
    // Return is the main key and Enter the one on the keypad. Qt reports them as different keys,
    // so both are tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(port, key);
        EXPECT_TRUE(editor().isVisible()) << key;
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(port->text().toStdString(), "1234");
    EXPECT_FALSE(fs::exists(file()));
    prompter.answers = {Answer::Yes};
    auto* cancel = child<QAbstractButton>(editor(), "cancelButton");
    // With the focus on the button itself, Return presses it. Only the fields hold the key back.
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    ASSERT_EQ(prompter.messages.size(), 1u) << "Cancel asks, as the changes would be lost";
    EXPECT_FALSE(editor().isVisible());
    EXPECT_FALSE(fs::exists(file()));
}

// Cancel and the close box end alike: at once when nothing changed, else after the question,
// and never by writing the file.
TEST_F(CommunicationEditor, CloseBoxAsksLikeCancel) {
    // A named way to leave the dialog. Both ways run through the same cases, so any difference
    // between them shows up in the trace.
    struct Way {
        const char* name;
        std::function<void(CommunicationDialog&)> close;
    };
    const Way ways[] = {
        {"Cancel",
         [](CommunicationDialog& d) { child<QAbstractButton>(d, "cancelButton")->click(); }},
        {"close box", [](CommunicationDialog& d) { d.close(); }},
    };
    // One round: whether the port is edited, what the prompter answers, and whether a question and
    // a closed dialog are expected.
    struct Case {
        bool edited;
        std::vector<Answer> answers;
        bool asks;
        bool closes;
    };
    // An unchanged dialog queues no answer, because no question may come. After an edit, No keeps
    // the dialog open and Yes closes it.
    const Case cases[] = {{false, {}, false, true},
                          {true, {Answer::No}, true, false},
                          {true, {Answer::Yes}, true, true}};
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            // answers[0] is read only for edited cases; the list is empty in the unchanged one.
            SCOPED_TRACE(std::string(way.name) +
                         (c.edited ? " after an edit, answered " + std::to_string(int(c.answers[0]))
                                   : " unchanged"));
            // The prompter collects messages over all rounds, so the count below would include
            // earlier questions without this.
            prompter.messages.clear();
            editor().load();
            editor().show();
            editor().activateWindow();
            if (c.edited) child<QLineEdit>(editor(), "udpPort")->setText(QStringLiteral("1234"));
            // Assigning replaces whatever an earlier round left unused, so no stale answer can
            // slip into this one.
            prompter.answers.assign(c.answers.begin(), c.answers.end());
            way.close(editor());
            EXPECT_EQ(prompter.messages.size(), c.asks ? 1u : 0u);
            if (c.asks) {
                EXPECT_EQ(prompter.messages[0].text, "Do you want to exit without saving changes?");
            }
            EXPECT_EQ(editor().isVisible(), !c.closes);
            if (c.closes) {
                EXPECT_EQ(editor().result(), QDialog::Rejected);
            }
            EXPECT_FALSE(fs::exists(file()));
            // After the answer No the dialog is still open with its edit. Clearing the flag and
            // hiding it ends the round without another question, and the next load() starts from a
            // closed dialog.
            editor().changed = false;
            editor().hide();
        }
    }
}

// Yes would drop the edits, so the question's default is No: Enter keeps them.
TEST(DiscardQuestion, NoIsTheDefaultButton) {
    // The real prompter is used here, as only it builds a message box whose default button can be
    // examined.
    QtPrompter prompter;
    bool asked = false;
    // The handler is set up before the question, because askToDiscard() returns only once the box
    // has been answered.
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
        // The key goes to the box and not to a button, so the default button has to be the one
        // that takes it.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.askToDiscard(nullptr, QStringLiteral("Exit?")), Answer::No);
    // Without this the test could pass although the checks inside the handler never ran.
    EXPECT_TRUE(asked);
}

TEST_F(CommunicationEditor, DotMovesAlongTheTwelveOctetFields) {
    editor().load();
    editor().show();
    editor().activateWindow();
    auto& e = editor();
    // The pairs cover a step within an address, both crossings from one address to the next, and
    // the end of the chain. From the last gateway octet there is nowhere to go, so the focus
    // stays.
    const std::pair<QLineEdit*, QLineEdit*> moves[] = {
        {child<QLineEdit>(e, "ipOctet", 0), child<QLineEdit>(e, "ipOctet", 1)},
        {child<QLineEdit>(e, "ipOctet", 3), child<QLineEdit>(e, "maskOctet", 0)},
        {child<QLineEdit>(e, "maskOctet", 3), child<QLineEdit>(e, "gatewayOctet", 0)},
        {child<QLineEdit>(e, "gatewayOctet", 2), child<QLineEdit>(e, "gatewayOctet", 3)},
        {child<QLineEdit>(e, "gatewayOctet", 3), child<QLineEdit>(e, "gatewayOctet", 3)},
    };
    for (const auto& [from, to] : moves) {
        from->setFocus();
        const QString before = from->text();
        QTest::keyClick(from, Qt::Key_Period, Qt::NoModifier);
        EXPECT_EQ(from->text(), before) << "a dot is never typed into an octet";
        EXPECT_EQ(e.focusWidget(), to);
    }
    // The fields take letters while typing; only the dot has a meaning of its own there.
    QTest::keyClicks(child<QLineEdit>(e, "ipOctet", 0), "x");
    EXPECT_TRUE(child<QLineEdit>(e, "ipOctet", 0)->text().endsWith('x'))
        << "letters are refused only by OK";
    e.reject();
}

TEST_F(CommunicationEditor, OkValidatesWritesAndCloses) {
    editor().load();
    editor().show();
    // Two wrong values at once. 4194304 is 2^22, one more than the highest BACnet device instance,
    // 4194303.
    child<QLineEdit>(editor(), "deviceInstance")->setText(QStringLiteral("4194304"));
    child<QLineEdit>(editor(), "udpPort")->setText(QStringLiteral("10000"));
    child<QAbstractButton>(editor(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u) << "only the first fault is shown";
    // The port is the one reported although the instance was typed first: the order of the checks
    // decides, not the order of the edits.
    EXPECT_EQ(prompter.errors()[0], state().text(TextId::PortRange));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(child<QLineEdit>(editor(), "udpPort")->text().toStdString(), "10000")
        << "values stay as typed";

    child<QLineEdit>(editor(), "udpPort")->setText(QStringLiteral("47808"));
    child<QLineEdit>(editor(), "deviceInstance")->setText(QStringLiteral("7"));
    child<QComboBox>(editor(), "bacnetMode")->setCurrentIndex(1);
    // The two boxes are set differently, so the saved value shows which of them was read.
    child<QCheckBox>(editor(), "longDescriptionsIp")->setChecked(false);
    child<QCheckBox>(editor(), "longDescriptionsMstp")->setChecked(true);
    child<QAbstractButton>(editor(), "okButton")->click();
    // The count is still 1 from the first OK, so this one raised no further error.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(editor().result(), QDialog::Accepted);

    // The file is read with the settings reader and not through the dialog, so a mistake in
    // showing the values can't hide one in saving them.
    const CommunicationSettings saved = readCommunicationSettings(file()).record;
    EXPECT_EQ(saved.bacnetMode, 1);
    EXPECT_EQ(saved.deviceInstance, "7");
    EXPECT_TRUE(saved.longDescriptionsMstp) << "taken from the MS/TP box in MS/TP mode";

    editor().load();
    editor().load();
    editor().show(); // the saved values come back, and loading is no change
    EXPECT_EQ(child<QComboBox>(editor(), "bacnetMode")->currentIndex(), 1);
    // This box was cleared before OK and comes back checked: the choice made in the MS/TP box
    // shows in both.
    EXPECT_TRUE(child<QCheckBox>(editor(), "longDescriptionsIp")->isChecked());
    EXPECT_FALSE(editor().changed);
    editor().reject();
}

TEST_F(CommunicationEditor, OkRefusesAMaskWithAHoleButOnlyWarnsOfAGatewayOutsideTheSubnet) {
    editor().load();
    editor().show();
    child<QLineEdit>(editor(), "maskOctet1")->setText(QStringLiteral("0"));
    child<QAbstractButton>(editor(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0], state().text(TextId::SubnetMaskNotContiguous));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(fs::exists(file()));

    // The check lists the gateway as a warning; the editor saves it.
    child<QLineEdit>(editor(), "maskOctet1")->setText(QStringLiteral("255"));
    child<QCheckBox>(editor(), "gatewayEnabled")->setChecked(true);
    child<QLineEdit>(editor(), "gatewayOctet0")->setText(QStringLiteral("10"));
    child<QAbstractButton>(editor(), "okButton")->click();
    // Still the one error of the first attempt: a warning reaches neither the user as an error nor
    // stops the save.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(readCommunicationSettings(file()).record.gateway[0], "10");
}

// Two limits apply to a text. The typing limit binds only the keyboard, so a longer stored text is
// shown in full; the device's limit is checked by OK, which names the field and the excess.
TEST_F(CommunicationEditor, StoredTextsAreShownWholeAndOnlyWhatTheDeviceCannotHoldIsRefused) {
    // Longer than the typing limits, but within what the device holds (or not written to it:
    // the user name without SNMPv3).
    CommunicationSettings stored;
    stored.deviceName = "ABCDEFGHIJKLMNOP";         // 16, typing limit 15
    stored.snmpUser = "user-name-of-26-characters"; // 26, typing limit 19
    stored.snmpContact = "Facility desk 16";        // 16
    ASSERT_TRUE(writeCommunicationSettings(file(), stored).ok);
    // The bytes are kept so that the save further down can be compared exactly, not just value by
    // value.
    const std::string before = readBytes(file());
    editor().load();
    editor().show();
    EXPECT_EQ(editor().settingsShown(), stored);
    child<QAbstractButton>(editor(), "okButton")->click();
    EXPECT_TRUE(prompter.errors().empty());
    EXPECT_EQ(readBytes(file()), before) << "untouched values are written back unchanged";

    // Typing stays limited.
    editor().load();
    editor().show();
    child<QLineEdit>(editor(), "snmpLocation")->clear();
    QTest::keyClicks(child<QLineEdit>(editor(), "snmpLocation"),
                     QStringLiteral("12345678901234567890"));
    // Twenty digits are typed and the first 16 stay.
    EXPECT_EQ(child<QLineEdit>(editor(), "snmpLocation")->text().size(), 16);
    editor().reject();

    // More than the device holds: the field is named with the excess.
    struct Case {
        // A pointer to the member lets one loop fill a different field in each round.
        std::string CommunicationSettings::*field;
        std::string value;
        std::string message;
    };
    // The excess gives the device's limits: 20 - 4 = 16 characters for the device name and the
    // contact, and 16 - 1 = 15 for the station name.
    const std::vector<Case> cases = {
        {&CommunicationSettings::deviceName, std::string(20, 'n'),
         "BACnet Device Name is too long for the device by 4 characters."},
        {&CommunicationSettings::snmpContact, std::string(20, 'c'),
         "Contact is too long for the device by 4 characters."},
        {&CommunicationSettings::snmpStationName, std::string(16, 's'),
         "SNMP Name of Station is too long for the device by 1 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.messages.clear();
        // Each round starts from defaults, so the field under test is the only one that is too
        // long and its message the only one possible.
        CommunicationSettings tooLong;
        tooLong.*c.field = c.value;
        ASSERT_TRUE(writeCommunicationSettings(file(), tooLong).ok);
        const std::string stored = readBytes(file());
        editor().load();
        editor().show();
        child<QAbstractButton>(editor(), "okButton")->click();
        ASSERT_EQ(prompter.errors().size(), 1u);
        EXPECT_EQ(prompter.errors()[0], c.message);
        EXPECT_TRUE(editor().isVisible());
        // The refusal happens before anything is written, so the file keeps the long text.
        EXPECT_EQ(readBytes(file()), stored);
        editor().reject();
    }
}

// Every limited field stops typing at its element's limit, and what it holds then the device
// holds whole.
TEST_F(CommunicationEditor, TypingStopsAtEachTextsLimitAndTheTypedTextIsSaved) {
    // Each field is paired with its element, so the expected length comes from the element table
    // and not from numbers repeated here.
    const std::pair<const char*, pargen::Id> limited[] = {
        {"deviceName", pargen::DeviceName},
        {"mstpDeviceName", pargen::MstpDeviceName},
        {"snmpStationName", pargen::SnmpStationName},
        {"snmpContact", pargen::SnmpContact},
        {"snmpLocation", pargen::SnmpLocation},
        {"snmpUser", pargen::SnmpUser},
        {"authPassphrase", pargen::SnmpAuthPassphrase},
        {"privPassphrase", pargen::SnmpPrivPassphrase}};
    editor().load();
    editor().show();
    // The user name and both pass phrases are shown only with SNMPv3 at the highest level, so that
    // is set before any typing.
    child<QCheckBox>(editor(), "snmpVersion", 2)->setChecked(true);
    child<QComboBox>(editor(), "securityLevel")->setCurrentIndex(2);
    for (const auto& [name, id] : limited) {
        SCOPED_TRACE(name);
        auto* edit = child<QLineEdit>(editor(), name);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        edit->setFocus();
        // Forty keys have to reach every limit; an element with a higher one would fail the
        // comparison below.
        QTest::keyClicks(edit, QString(40, QLatin1Char('k')));
        EXPECT_EQ(static_cast<std::size_t>(edit->text().size()), pargen::element(id).typingLimit);
    }
    // Each mode has a device name field of its own, so the typed texts are checked in both.
    for (const char* mode : {"BACnet/IP", "BACnet MS/TP"}) {
        SCOPED_TRACE(mode);
        child<QComboBox>(editor(), "bacnetMode")->setCurrentText(QString::fromLatin1(mode));
        EXPECT_FALSE(findTooLongText(editor().settingsShown()).has_value());
    }
    editor().changed = false;
    editor().reject();
}

// Every stored value is shown by its own control and saved from it: a file whose every value
// differs from the defaults comes back byte for byte.
TEST_F(CommunicationEditor, EveryValueIsShownAndWrittenBackByItsOwnControl) {
    // Related fields get different values, such as instances 77 and 88 or UDP port 47809 and MAC
    // address 5, so a mix-up between two controls can't go unnoticed.
    CommunicationSettings r;
    r.ipAddress = {"10", "1", "2", "3"};
    r.subnetMask = {"255", "255", "0", "0"};
    r.gateway = {"10", "1", "0", "9"};
    r.gatewayEnabled = true;
    r.udpPort = "47809";
    r.deviceName = "ip-name";
    r.deviceInstance = "77";
    // Both are set alike, because one box's choice comes back in both; differing values would not
    // survive the round trip.
    r.longDescriptionsIp = r.longDescriptionsMstp = true;
    r.bbmdEnabled = true;
    r.foreignDeviceEnabled = true;
    r.bacnetMode = 1;
    r.mstpBaudRate = 2;
    r.mstpParity = 1;
    r.mstpMacAddress = "5";
    r.mstpDeviceName = "mstp-name";
    r.mstpMaxMaster = "99";
    r.mstpMaxInfoFrames = "7";
    r.mstpDeviceInstance = "88";
    r.mstpNetworkNumber = "12";
    r.snmpStationName = "station";
    r.snmpContact = "contact";
    r.snmpLocation = "location";
    // Version 3 and the highest level belong together here: only then are the user name, the pass
    // phrases and their modes all in use.
    r.snmpV1 = r.snmpV2c = r.snmpV3 = true;
    r.snmpUser = "user";
    r.securityLevel = 2;
    r.authPassphrase = "auth-phrase";
    r.authMode = 1;
    r.privPassphrase = "priv-phrase";
    r.privMode = 1;
    ASSERT_TRUE(writeCommunicationSettings(file(), r).ok);
    editor().load();
    editor().show();
    EXPECT_EQ(editor().settingsShown(), r);
    // Each value in the control that bears its name.
    const std::pair<const char*, const char*> texts[] = {{"ipOctet3", "3"},
                                                         {"maskOctet2", "0"},
                                                         {"gatewayOctet3", "9"},
                                                         {"udpPort", "47809"},
                                                         {"deviceName", "ip-name"},
                                                         {"deviceInstance", "77"},
                                                         {"mstpMacAddress", "5"},
                                                         {"mstpDeviceName", "mstp-name"},
                                                         {"mstpMaxMaster", "99"},
                                                         {"mstpMaxInfoFrames", "7"},
                                                         {"mstpDeviceInstance", "88"},
                                                         {"mstpNetworkNumber", "12"},
                                                         {"snmpStationName", "station"},
                                                         {"snmpContact", "contact"},
                                                         {"snmpLocation", "location"},
                                                         {"snmpUser", "user"},
                                                         {"authPassphrase", "auth-phrase"},
                                                         {"privPassphrase", "priv-phrase"}};
    // The comparison of whole records above would still hold if two controls were swapped both in
    // loading and in saving. Looking up each value by its control's name rules that out.
    for (const auto& [name, text] : texts)
        EXPECT_EQ(child<QLineEdit>(editor(), name)->text().toStdString(), text) << name;
    const std::pair<const char*, int> places[] = {{"bacnetMode", 1}, {"mstpBaudRate", 2},
                                                  {"mstpParity", 1}, {"securityLevel", 2},
                                                  {"authMode", 1},   {"privMode", 1}};
    for (const auto& [name, place] : places)
        EXPECT_EQ(child<QComboBox>(editor(), name)->currentIndex(), place) << name;
    // The text is the one already shown, so the record to be saved still equals r.
    child<QLineEdit>(editor(), "snmpContact")->setText(QStringLiteral("contact"));
    child<QAbstractButton>(editor(), "okButton")->click();
    EXPECT_TRUE(prompter.errors().empty());
    // The expected bytes are produced straight from the record, without the dialog, so any value
    // lost or altered on the way through the controls shows.
    EXPECT_EQ(readBytes(file()), communicationSettingsXml(r));
}

TEST_F(CommunicationEditor, AFailedWriteIsReportedAndKeepsTheDialogOpen) {
    editor().load();
    editor().show();
    // The folder goes only after load(), so reading succeeds and it is the write that fails.
    fs::remove_all(dir() / "PROJECTS" / "Plant");
    child<QLineEdit>(editor(), "snmpContact")->setText(QStringLiteral("Desk 4"));
    child<QAbstractButton>(editor(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    // Only the file name is looked for, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);
    EXPECT_TRUE(editor().isVisible());
    // What the user typed stays in the field, ready for another attempt.
    EXPECT_EQ(child<QLineEdit>(editor(), "snmpContact")->text().toStdString(), "Desk 4");
    editor().reject();
}

TEST_F(CommunicationEditor, MalformedFileIsReportedDefaultsShownAndNothingOverwritten) {
    // The root element is never closed. The type 1 before the break can still be read, but must
    // not be taken over: the dialog shows plain defaults, with mode 0.
    const std::string broken = "<Par_Gen><BACnet_Type>1</BACnet_Type>";
    writeBytes(file(), broken);
    editor().load();
    editor().show();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);
    EXPECT_EQ(editor().settingsShown(), CommunicationSettings{});
    // The defaults shown after the error are not an edit, so leaving the dialog must not put them
    // in place of the broken file.
    child<QAbstractButton>(editor(), "cancelButton")->click();
    EXPECT_EQ(readBytes(file()), broken);
}

TEST_F(CommunicationEditor, PassPhrasesAreMaskedUntilTheUserShowsThem) {
    editor().load();
    editor().show();
    // Both pass phrase rows have to be visible before their buttons can be clicked.
    child<QCheckBox>(editor(), "snmpVersion", 2)->setChecked(true);
    child<QComboBox>(editor(), "securityLevel")->setCurrentIndex(2);
    EXPECT_EQ(child<QLineEdit>(editor(), "authPassphrase")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(editor(), "privPassphrase")->echoMode(), QLineEdit::Password);
    // Each pass phrase has its own button; showing one must leave the other masked.
    QTest::mouseClick(child<PictureButton>(editor(), "showAuthPassphrase"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(editor(), "authPassphrase")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QLineEdit>(editor(), "privPassphrase")->echoMode(), QLineEdit::Password);
    editor().reject();
    editor().load();
    editor().show();
    EXPECT_EQ(child<QLineEdit>(editor(), "authPassphrase")->echoMode(), QLineEdit::Password)
        << "masked again at every showing";
    editor().reject();
}

} // namespace
} // namespace lintara::test
