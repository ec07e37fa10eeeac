// Set Communication with texts 40 % longer than English, in every mode, SNMP version and
// security level: nothing is cut or hidden, and OK and Cancel stay on the screen.
#include "LongerTexts.h"
#include "support/Controls.h"

#include "ui/parameters/CommunicationDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

namespace lintara::test {
namespace {

struct Shown {
    int mode;    // 0 BACnet/IP, 1 BACnet MS/TP
    int version; // 0, 1, 2: SNMP v1, v2c, v3
    int level;   // the v3 security level
    const char* picture;
};

void select(CommunicationDialog& d, const Shown& s) {
    child<QComboBox>(d, "bacnetMode")->setCurrentIndex(s.mode);
    for (int i = 0; i < 3; ++i) child<QCheckBox>(d, "snmpVersion", i)->setChecked(i == s.version);
    child<QComboBox>(d, "securityLevel")->setCurrentIndex(s.level);
}

constexpr Shown kEveryLayout[] = {
    {0, 0, 0, "communication-ip-v1"},          {0, 1, 0, "communication-ip-v2c"},
    {0, 2, 0, "communication-ip-v3-noauth"},   {0, 2, 1, "communication-ip-v3-auth"},
    {0, 2, 2, "communication-ip-v3-authpriv"}, {1, 0, 0, "communication-mstp-v1"},
    {1, 1, 0, "communication-mstp-v2c"},       {1, 2, 0, "communication-mstp-v3-noauth"},
    {1, 2, 1, "communication-mstp-v3-auth"},   {1, 2, 2, "communication-mstp-v3-authpriv"},
};

TEST_F(LongerTexts, CommunicationInEveryModeVersionAndLevel) {
    CommunicationDialog& d = main().communicationDialog();
    for (const Shown& s : kEveryLayout) {
        SCOPED_TRACE(s.picture);
        d.load();
        select(d, s);
        expectFits(d, s.picture);
        d.changed = false;
    }
}

// Opened in the shortest layout and switched to the tallest, the window grows only as far as
// the screen allows and moves up where it must: OK and Cancel can still be pressed.
TEST_F(LongerTexts, CommunicationOkAndCancelStayOnTheScreenInTheTallestLayout) {
    CommunicationDialog& d = main().communicationDialog();
    d.load();
    d.show();
    const QRect area = availableScreenArea(&d);
    d.move(d.x(), area.bottom() - d.frameGeometry().height() / 2);
    select(d, kEveryLayout[9]);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << "the window stays within the screen";
    for (const char* name : {"okButton", "cancelButton"}) {
        auto* button = child<QAbstractButton>(d, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << name;
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(area.contains(onScreen)) << name;
        EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size())))
            << name;
    }
    d.changed = false;
    d.hide();
}

} // namespace
} // namespace lintara::test
