/*
 * Drives one engineering unit picker with key presses and mouse clicks and checks the text it
 * hands back for a table cell. A use runs through setCellText(), load() and show(), then changes
 * in the lists or the box, and ends with OK, Cancel, Escape or reject(); result() and cellText()
 * are read after closing. Several tests use the same picker repeatedly, so they also catch a
 * choice or label left over from the previous use. The fixture's helpers find controls by object
 * name, so renaming a control in the dialog breaks them.
 */
#include "support/TempDir.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "core/tables/EngineeringUnits.h"
#include "ui/tables/EngineeringUnitPicker.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lintara::test {
namespace {

std::string str(const QString& text) { return text.toUtf8().toStdString(); }
// A string_view need not end in a zero byte, so the length is passed along.
QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Gives each test its own application state, started in a temporary directory, and a new picker
// built on it.
class EngUnitPicker : public TempDirTest {
protected:
    void SetUp() override {
        // Start-up has to succeed before the picker is built from the state. A fatal failure in
        // SetUp() makes gtest skip the test body, so no test runs on a null picker.
        ASSERT_TRUE(startUp(state, dir()).ok);
        picker = std::make_unique<EngineeringUnitPicker>(state);
    }
    // As the table opens it on a double click, but shown without a modal loop.
    void open(std::string_view cell) {
        picker->setCellText(qstr(cell));
        picker->load();
        picker->show();
    }
    // Selects by category name and zero-based place in that category: ("Area", 1) is
    // square-centimeters, code 116. The category has to be set first, because changing it refills
    // the unit list and returns it to the first unit.
    void choose(std::string_view category, int place) {
        const int index = child<QComboBox>(picker, "categoryList")->findText(qstr(category));
        // findText() gives -1 for a missing name. A failed ASSERT leaves only this helper; the
        // calling test carries on.
        ASSERT_GE(index, 0) << category;
        child<QComboBox>(picker, "categoryList")->setCurrentIndex(index);
        ASSERT_LT(place, child<QComboBox>(picker, "unitList")->count());
        child<QComboBox>(picker, "unitList")->setCurrentIndex(place);
    }
    std::vector<std::string> unitList() {
        std::vector<std::string> items;
        for (int i = 0; i < child<QComboBox>(picker, "unitList")->count(); ++i)
            items.push_back(str(child<QComboBox>(picker, "unitList")->itemText(i)));
        return items;
    }
    std::string box() { return str(child<QLineEdit>(picker, "codeEdit")->text()); }
    // Reads the tool tip and not the visible text, so the label expectations in these tests are
    // about the tool tip.
    std::string label() { return str(child<QLabel>(picker, "unitNameLabel")->toolTip()); }
    // Asks the picker for its own focus child, which is known even while the window is not the
    // active one. With no focus child the result is an empty string, not a crash.
    std::string focused() {
        return str(picker->focusWidget() ? picker->focusWidget()->objectName() : "");
    }

    // Declared before the picker, so it is destroyed after it; the picker is built on this state.
    AppState state;
    std::unique_ptr<EngineeringUnitPicker> picker;
};

TEST_F(EngUnitPicker, OpensOnTheCellTextAndNamesItsUnit) {
    EXPECT_EQ(label(), "-> unknown") << "before any cell";
    struct Case {
        std::string_view cell, label;
    };
    // In this order each case follows one with a different label, so a stale label shows.
    const Case cases[] = {
        {"62", "-> degrees-Celsius"},
        {"", "-> unknown"},
        {"0", "-> square-meters"},
        {"300", "-> unknown"},
        {"236", "-> minutes-per-degree-kelvin"},
        {"237", "-> unknown"},
        {"95", "-> no-units"},
        {"abc", "-> unknown"},
        {"98", "-> percent"},
        {" 62", "-> unknown"},
        {"-1", "-> unknown"},
    };
    // The cases pin the edges: 236 is named and 237 is not, an empty cell is unknown although code
    // 0 is a real unit, and " 62" is unknown because the leading blank is not trimmed away.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell));
        open(c.cell);
        // The box shows the cell text exactly as given, even when it names no unit.
        EXPECT_EQ(box(), c.cell);
        EXPECT_EQ(label(), c.label);
        picker->reject();
    }
}

TEST_F(EngUnitPicker, SelectPutsTheChosenCodeInTheBoxAndOkReturnsIt) {
    struct Case {
        std::string_view category;
        int place;
        std::string_view code, label;
    };
    const Case cases[] = {
        {"Area", 1, "116", "-> square-centimeters"},
        {"Other", 29, "207", "-> per-mille"},
        {"Acceleration", 0, "166", "-> meters-per-second-per-second"},
        {"Volumetric Flow", 12, "192", "-> us-gallons-per-hour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        // Each case starts from 62, a code none of them expects, so the result can only come from
        // the lists.
        open("62");
        choose(c.category, c.place);
        QTest::mouseClick(child<QPushButton>(picker, "useUnitButton"), Qt::LeftButton);
        EXPECT_EQ(box(), c.code);
        EXPECT_EQ(label(), c.label);
        EXPECT_TRUE(picker->isVisible()) << "selecting does not close";
        QTest::mouseClick(child<QAbstractButton>(picker, "okButton"), Qt::LeftButton);
        EXPECT_FALSE(picker->isVisible());
        // accept() sets the result without a modal loop too, so it can be read after a plain
        // show().
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(str(picker->cellText()), c.code);
    }
}

TEST_F(EngUnitPicker, OkTakesTheUnitChosenInTheListsUnlessTheBoxWasTypedInAfter) {
    struct Case {
        const char* name;
        std::string_view category;
        int place;              // -1: the lists are left alone
        std::string_view typed; // typed into the box after the lists; empty: nothing
        std::string_view result;
    };
    // Place 0 in "Other" is where the refill already put the unit list, so setting it changes
    // nothing; the category change alone has to count as a choice and gives 90. The last case
    // follows one that left "Area" selected, so it also shows that a choice made in an earlier use
    // is forgotten on opening: the result is 62.
    const Case cases[] = {
        {"a unit chosen in the lists", "Area", 1, "", "116"},
        {"only a category chosen: its first unit", "Other", 0, "", "90"},
        {"typed after choosing", "Area", 1, "12", "12"},
        {"the lists left alone", "", -1, "", "62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("62");
        if (c.place >= 0) choose(c.category, c.place);
        if (!c.typed.empty()) {
            // Selecting everything makes the keys replace the given code; otherwise 12 would be
            // added to the 62 already there. Real key presses are used because setText() does not
            // count as user editing in Qt.
            child<QLineEdit>(picker, "codeEdit")->selectAll();
            QTest::keyClicks(child<QLineEdit>(picker, "codeEdit"), qstr(c.typed));
        }
        QTest::mouseClick(child<QAbstractButton>(picker, "okButton"), Qt::LeftButton);
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(str(picker->cellText()), c.result);
    }
}

// The selection has already put 116 in the box, so only the Rejected result tells the caller not
// to take it over.
TEST_F(EngUnitPicker, CancelAndEscapeCloseWithCancelAfterSelect) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        open("62");
        choose("Area", 1);
        QTest::mouseClick(child<QPushButton>(picker, "useUnitButton"), Qt::LeftButton);
        // Escape goes to the unit list, not to the dialog, so the key also has to find its way up
        // from a closed combo box.
        if (escape)
            QTest::keyClick(child<QComboBox>(picker, "unitList"), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QAbstractButton>(picker, "cancelButton"), Qt::LeftButton);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->result(), QDialog::Rejected);
    }
}

TEST_F(EngUnitPicker, OkReturnsTheBoxAsItStandsAndTypingLeavesTheLabel) {
    struct Case {
        std::string_view cell, typed, result;
    };
    const Case cases[] = {
        {"62", "12", "12"}, // typed over the given code
        {" 62", "", " 62"}, // given text back untouched, blanks and all
        {"62", "x7", "x7"}, // not the picker's to refuse; the table's check does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + "|" + std::string(c.typed));
        open(c.cell);
        // Taken after opening and before typing. For "62" typed over with "12" it is "->
        // degrees-Celsius", and it has to stay that although the box now holds another code.
        const std::string before = label();
        if (!c.typed.empty()) {
            child<QLineEdit>(picker, "codeEdit")->selectAll();
            QTest::keyClicks(child<QLineEdit>(picker, "codeEdit"), qstr(c.typed));
        }
        EXPECT_EQ(label(), before);
        QTest::mouseClick(child<QAbstractButton>(picker, "okButton"), Qt::LeftButton);
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(str(picker->cellText()), c.result);
    }
}

TEST_F(EngUnitPicker, EachCategoryListsItsUnitsInOrderAndStartsOnTheFirst) {
    const auto categories = unitCategories();
    // A fixed count, so adding or removing a category has to be followed here. The dialog has not
    // been opened yet: the lists are already filled when the picker is built.
    ASSERT_EQ(child<QComboBox>(picker, "categoryList")->count(), 23);
    EXPECT_EQ(str(child<QComboBox>(picker, "categoryList")->currentText()), "Acceleration")
        << "at creation";
    EXPECT_EQ(unitList(), std::vector<std::string>{"meters-per-second-per-second"});
    // Walk backwards so that every refill follows a list of another length.
    for (int i = int(categories.size()) - 1; i >= 0; --i) {
        const UnitCategory& category = categories[std::size_t(i)];
        SCOPED_TRACE(std::string(category.name));
        // Moves off the first unit where the list has more than one, so the index 0 checked below
        // shows that the refill really restarts the list.
        child<QComboBox>(picker, "unitList")
            ->setCurrentIndex(child<QComboBox>(picker, "unitList")->count() - 1);
        child<QComboBox>(picker, "categoryList")->setCurrentIndex(i);
        EXPECT_EQ(str(child<QComboBox>(picker, "categoryList")->itemText(i)), category.name);
        std::vector<std::string> expected;
        // Expected names come from the codes in the category's own order, so a unit that is
        // missing, extra or out of place fails the comparison.
        for (const int code : category.codes) expected.emplace_back(unitName(code));
        EXPECT_EQ(unitList(), expected);
        EXPECT_EQ(child<QComboBox>(picker, "unitList")->currentIndex(), 0);
    }
}

TEST_F(EngUnitPicker, CategoryStaysChosenBetweenUsesAndItsListRestarts) {
    open("62");
    choose("Temperature", 3);
    picker->reject();
    // Opened with an empty cell, so the given text cannot be what leads to the temperature unit.
    open("");
    EXPECT_EQ(str(child<QComboBox>(picker, "categoryList")->currentText()), "Temperature");
    EXPECT_EQ(child<QComboBox>(picker, "unitList")->count(), 9);
    // Place 3 was chosen before, so 0 means the list restarted while its category was kept, even
    // though the last use was cancelled.
    EXPECT_EQ(child<QComboBox>(picker, "unitList")->currentIndex(), 0);
    EXPECT_EQ(str(child<QComboBox>(picker, "unitList")->currentText()), "degrees-Celsius");
    picker->reject();
}

TEST_F(EngUnitPicker, KeyboardWalksTopToBottomAndEnterOnTheSelectButtonSelects) {
    open("62");
    picker->activateWindow();
    EXPECT_EQ(focused(), "codeEdit") << "on showing";
    // The Tab order starting from the box. The sixth press has to come back to codeEdit, which
    // closes the ring.
    const std::vector<std::string> order = {"categoryList", "unitList",     "useUnitButton",
                                            "okButton",     "cancelButton", "codeEdit"};
    for (const std::string& next : order) {
        // Each Tab goes to whichever control has the focus, so the test follows the dialog's real
        // chain instead of assuming it.
        QTest::keyClick(picker->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }

    // Enter on the select button selects and leaves the dialog open.
    child<QComboBox>(picker, "categoryList")->setFocus();
    // Down on a closed combo box moves one entry on, here from "Acceleration", where a new picker
    // starts, to "Area".
    QTest::keyClick(child<QComboBox>(picker, "categoryList"), Qt::Key_Down);
    EXPECT_EQ(str(child<QComboBox>(picker, "categoryList")->currentText()), "Area");
    QTest::keyClick(child<QComboBox>(picker, "categoryList"), Qt::Key_Tab);
    // The refilled list stands on place 0, so one Down reaches place 1, the unit with code 116.
    QTest::keyClick(child<QComboBox>(picker, "unitList"), Qt::Key_Down);
    QTest::keyClick(child<QComboBox>(picker, "unitList"), Qt::Key_Tab);
    // Return has to press the focused button and not the dialog's OK, which would close the
    // picker.
    QTest::keyClick(child<QPushButton>(picker, "useUnitButton"), Qt::Key_Return);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(box(), "116");
    EXPECT_EQ(label(), "-> square-centimeters");

    // Enter in the box confirms, like OK (Enter on the lists too: the dialog-keys test).
    child<QLineEdit>(picker, "codeEdit")->setFocus();
    QTest::keyClick(child<QLineEdit>(picker, "codeEdit"), Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_EQ(str(picker->cellText()), "116");
}

TEST_F(EngUnitPicker, SetLangRelabelsEveryText) {
    using enum TextId;
    // Gives each text a mark made from its entry number, so the comparison below shows which entry
    // ended up on which control.
    for (const TextId id :
         {UnitPickerTitle, UnitPickerHeading, UnitPickerOk, UnitPickerCancel, SelectedUnit,
          SelectNewUnit, SelectUnitType, SelectUnit, SelectEngineeringUnit})
        state.catalogue.set(id, "T" + std::to_string(entryNumber(id)));
    picker->retranslate();
    auto* desc = picker->findChild<QLabel*>(QStringLiteral("title"));
    ASSERT_NE(desc, nullptr);
    // Gathered into one list, so a failure prints all the texts side by side and a swapped pair is
    // easy to spot.
    const std::vector<std::string> actual = {
        str(picker->windowTitle()),
        str(desc->text()),
        str(child<QAbstractButton>(picker, "okButton")->text()),
        str(child<QAbstractButton>(picker, "cancelButton")->text()),
        str(child<QLabel>(picker, "codeLabel")->text()),
        str(child<QLabel>(picker, "chooseLabel")->text()),
        str(child<QLabel>(picker, "categoryLabel")->text()),
        str(child<QLabel>(picker, "unitLabel")->text()),
        str(child<QPushButton>(picker, "useUnitButton")->text()),
    };
    // The marks run from T268 to T276 in the order of the list above, so these literals also pin
    // the entry numbers in the catalogue.
    EXPECT_EQ(actual, (std::vector<std::string>{"T268", "T269", "T270", "T271", "T272", "T273",
                                                "T274", "T275", "T276"}));
}

TEST_F(EngUnitPicker, ControlsFitTheWindowWithoutOverlapping) {
    // The longest unit text beside the box.
    int longest = 0;
    // The strict comparison keeps the lowest code when several names are equally long.
    // kLastUnitCode itself is included.
    for (int code = 0; code <= kLastUnitCode; ++code)
        if (unitName(code).size() > unitName(longest).size()) longest = code;
    // Opening on that code puts the longest name in the label, the hardest case for the layout.
    open(std::to_string(longest));
    EXPECT_EQ(picker->size(), QSize(548, 306));

    auto* header = picker->findChild<QFrame*>(QStringLiteral("P_Header"));
    auto* bottom = picker->findChild<QFrame*>(QStringLiteral("P_Bottom"));
    ASSERT_TRUE(header && bottom);
    auto& p = *picker;
    // Rows of the middle, then the bottom buttons; geometry in the window's coordinates.
    const std::vector<QWidget*> controls = {header,
                                            child<QLabel>(p, "codeLabel"),
                                            child<QLineEdit>(p, "codeEdit"),
                                            child<QLabel>(p, "unitNameLabel"),
                                            child<QFrame>(p, "separator"),
                                            child<QLabel>(p, "chooseLabel"),
                                            child<QLabel>(p, "categoryLabel"),
                                            child<QComboBox>(p, "categoryList"),
                                            child<QLabel>(p, "unitLabel"),
                                            child<QComboBox>(p, "unitList"),
                                            child<QPushButton>(p, "useUnitButton"),
                                            child<QAbstractButton>(p, "okButton"),
                                            child<QAbstractButton>(p, "cancelButton")};
    // A widget's own geometry is relative to its parent, and the controls sit in different
    // parents. Mapping the corner to the picker makes the rectangles comparable.
    auto rectOf = [&p](QWidget* w) { return QRect(w->mapTo(&p, QPoint(0, 0)), w->size()); };
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const QRect ra = rectOf(controls[a]);
        EXPECT_TRUE(p.rect().contains(ra)) << str(controls[a]->objectName());
        // OK and Cancel lie inside the bottom frame and would overlap it by design, so its direct
        // children are left out of this check.
        const bool inBottom = controls[a]->parentWidget() == bottom;
        if (!inBottom) {
            // geometry() is relative to the frame's parent, so this comparison relies on the
            // bottom frame sitting directly in the picker.
            EXPECT_FALSE(ra.intersects(bottom->geometry())) << str(controls[a]->objectName());
        }
        // Starting at a + 1 compares each pair once and no control with itself: 78 pairs for the
        // 13 controls.
        for (std::size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(ra.intersects(rectOf(controls[b])))
                << str(controls[a]->objectName()) << " / " << str(controls[b]->objectName());
    }
    picker->reject();
}

} // namespace
} // namespace lintara::test
