/*
 * Looks for layout faults in a window: texts that do not fit their widgets, controls that leave
 * their parent or cover one another, and a window larger than the screen. layoutFaults walks the
 * visible child widgets and passes each to a check of its text and a check of its place, which add
 * their findings to one list; describe turns that list into text for a message. Sizes are taken as
 * they stand at the call, so the window must be shown and laid out first, as hidden widgets are
 * passed over. Apart from the checks, the catalogue's texts can be lengthened to try the layouts
 * with longer wording, and a window can be saved as a picture.
 */
#include "LayoutFaults.h"

#include "core/language/DefaultTexts.h"
#include "core/language/TextCatalogue.h"
#include "ui/widgets/Style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>

namespace lintara::test {

// Each text grows by two fifths, rounded up, but by at least 3 characters, and is filled up with
// its own characters from the start. "Open" has 4: (8 + 4) / 5 gives 2, so 3 are added and it
// becomes "OpenOpe"; a text of 10 gets 4 more.
void lengthenTexts(TextCatalogue& catalogue) {
    for (const DefaultText& t : englishDefaultTexts()) {
        const QString text = QString::fromUtf8(t.text.data(), qsizetype(t.text.size()));
        // Blank texts stay as they are; an empty one would also make the remainder below divide by
        // zero.
        if (text.trimmed().isEmpty()) continue;
        const qsizetype extra = std::max<qsizetype>(3, (text.size() * 2 + 4) / 5);
        QString longer = text;
        while (longer.size() < text.size() + extra) longer += text.at(longer.size() % text.size());
        catalogue.set(t.id, fromQ(longer));
    }
}

namespace {

// Names a widget for a fault line by its object name, or by its class if it has none, followed by
// its visible text in quotes where it is a label, a button or a group box.
QString nameOf(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        name += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    else if (const auto* box = qobject_cast<const QGroupBox*>(w))
        name += QStringLiteral(" \"") + box->title() + QLatin1Char('"');
    return name;
}

// Measures line by line, since a text with line breaks needs only the width of its longest line.
int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Controls whose overlapping a sibling hides a text or a field.
bool isControl(const QWidget* w) {
    // Header views are item views as well, but they lie within their table and are left out here;
    // checkText looks at their titles.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
           (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w));
}

// Children that a scroll area, a combo box or a spin box makes for itself.
bool isPartOfComplexControl(const QWidget* w) {
    // Goes up through all ancestors, not just the parent, because such parts can be nested, as an
    // editor within a table's viewport is.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p))
            return true;
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    }
    return false;
}

// The widget's type picks one branch, which returns when done, so at most one kind of text check
// applies to a widget.
void checkText(const QWidget* w, std::vector<QString>& out) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // The width of rich text cannot be taken from its source, which includes the markup.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
        if (const auto* elided = dynamic_cast<const ElidedLabel*>(label)) {
            // A shortened text is no fault as long as the tooltip gives the whole of it.
            if (elided->toolTip() == elided->fullText()) return;
        }
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        // A wrapped label fits any width by growing taller, so only its height at the present
        // width is compared.
        if (label->wordWrap()) {
            if (label->height() < label->heightForWidth(label->width()))
                out.push_back(QStringLiteral("lower than its wrapped text: ") + nameOf(w));
            return;
        }
        const QFontMetrics fm = label->fontMetrics();
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        if (room.width() < widestLine(fm, label->text()) - label->indent())
            out.push_back(QStringLiteral("narrower than its text: ") + nameOf(w));
        else if (room.height() < fm.height() * lines)
            out.push_back(QStringLiteral("lower than its text: ") + nameOf(w));
        return;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // Buttons that belong to another control, such as a tab bar's scroll buttons, are sized by
        // that control.
        if (button->text().isEmpty() || isPartOfComplexControl(w)) return;
        if (button->width() < button->sizeHint().width())
            out.push_back(QStringLiteral("narrower than its text: ") + nameOf(w));
        return;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (!box->title().isEmpty() &&
            box->width() < widestLine(box->fontMetrics(), box->title()) + 16)
            out.push_back(QStringLiteral("narrower than its title: ") + nameOf(w));
        return;
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect r = tabs->tabRect(i);
            // Half of the style's horizontal tab space must remain beside the text. The second
            // test allows one pixel over the edge: in a bar 300 wide the last pixel inside is 299,
            // a right edge of 300 still passes and 301 is reported.
            if (r.width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + space / 2 ||
                r.right() >= tabs->width() + 1)
                out.push_back(QStringLiteral("tab narrower than its text: ") + tabs->tabText(i));
        }
        return;
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
        if (header->orientation() != Qt::Horizontal || !header->model()) return;
        // The margin counts twice, for the left and the right side of a title.
        const int margin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString title =
                header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->sectionSize(i) < widestLine(header->fontMetrics(), title) + margin)
                out.push_back(QStringLiteral("column narrower than its title: ") + title);
        }
    }
}

void checkPlace(const QWidget* w, std::vector<QString>& out) {
    if (!isControl(w) || isPartOfComplexControl(w)) return;
    const QWidget* parent = w->parentWidget();
    if (!parent) return;
    // Scroll areas show part of their contents on purpose.
    if (!qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
        !parent->rect().contains(w->geometry()))
        out.push_back(QStringLiteral("runs out of its parent: ") + nameOf(w));
    // Siblings share the parent's coordinates, so their geometries can be compared directly. Of
    // children A, B and C, A is compared with B and C, and B with C, so each overlap is reported
    // from the earlier child.
    for (const QObject* o : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisible() ||
            !isControl(sibling))
            continue;
        // Each pair once.
        if (parent->children().indexOf(const_cast<QWidget*>(sibling)) <
            parent->children().indexOf(const_cast<QWidget*>(w)))
            continue;
        if (w->geometry().intersects(sibling->geometry()))
            out.push_back(QStringLiteral("overlaps ") + nameOf(sibling) + QStringLiteral(": ") +
                          nameOf(w));
    }
}

} // namespace

std::vector<std::string> layoutFaults(const QWidget* window) {
    std::vector<QString> found;
    const QRect area = availableScreenArea(window);
    // The frame includes the title bar and borders, which need room on the screen too.
    const QRect frame = window->frameGeometry();
    if (frame.width() > area.width() || frame.height() > area.height())
        found.push_back(QStringLiteral("window %1 × %2 larger than the screen's %3 × %4")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(area.width())
                            .arg(area.height()));
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A child that is a window of its own, such as a nested dialog, has its position in screen
        // coordinates and does not belong to this layout.
        if (w->isWindow() || !w->isVisible()) continue;
        checkText(w, found);
        checkPlace(w, found);
    }
    std::vector<std::string> faults;
    for (const QString& f : found) faults.push_back(fromQ(f));
    return faults;
}

std::string describe(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    return text;
}

void savePicture(QWidget* window, const QString& name) {
    // Pictures are written only if this variable names a folder; unset or empty, the call does
    // nothing. The folder is created if needed, and `name` is given without its ending.
    const char* dir = std::getenv("LINTARA_PICTURES");
    if (!dir || !*dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

} // namespace lintara::test
