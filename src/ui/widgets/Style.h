#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

class QDialog;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace lintara {

inline const QColor kWindowColour(248, 247, 237);
inline const QColor kGreyText(128, 128, 128);
inline const QColor kPressedColour(255, 128, 0);
inline const QColor kSkyBlue(166, 202, 240);
inline const QColor kHotYellow(255, 255, 128);

inline constexpr int kHeaderHeight = 69;
inline constexpr int kBottomPanelHeight = 40;

inline QString toQ(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string fromQ(const QString& text) { return text.toUtf8().toStdString(); }
QString toQ(const std::filesystem::path& path);

// Verdana 8 pt where installed, else the platform's sans-serif.
QFont baseFont();

// Background colour and font shared by every window.
void applyWindowStyle(QWidget* window);

// A label that sizes itself to its text, like the classic auto-size labels.
QLabel* makeLabel(QWidget* parent, int left, int top, const QString& text = {});
void setLabelText(QLabel* label, const QString& text);

// The product code in large grey letters and the title line below it.
struct HeaderLabels {
    QFrame* panel = nullptr;
    QLabel* productCode = nullptr;
    QLabel* title = nullptr;
};
// Header panel of `height` pixels at the top of `window`, spanning its width.
HeaderLabels makeHeaderPanel(QWidget* window, const QString& productCode,
                             int height = kHeaderHeight);
// Bottom panel of `height` pixels; its children are placed relative to it.
QFrame* makeBottomPanel(QWidget* window, int height = kBottomPanelHeight);

// A push button that is never the dialog's default, so Enter does what each dialog says.
QPushButton* makeButton(QWidget* parent, int left, int top, int width = 110, int height = 28);

// Gives controls their role names, by which tests and style sheets find them.
void nameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

// Fixed-size frame with only the system menu and the close box.
void setFixedDialogFrame(QWidget* window, int clientWidth, int clientHeight);

// Laid-out windows. Controls take the room their texts need, so a longer language grows them;
// the English sizes of the classic fixed frames stay the smallest sizes.

// A label placed by its layout.
QLabel* makeLabel(QWidget* parent);
// Sets a laid-out label's text and keeps the label at least as wide as the text's advance,
// which can pass the width a label asks for by a pixel.
void setWholeText(QLabel* label, const QString& text);
// A button of the classic 110 × 28 that grows with its text; never the dialog's default.
QPushButton* makeButton(QWidget* parent);

// The frame every dialog shares: the header panel on top, the dialog's own rows in `body`, the
// bottom panel with its buttons centred in `buttons`.
struct DialogFrame {
    HeaderLabels header;
    QVBoxLayout* body = nullptr;
    QFrame* bottom = nullptr;
    QHBoxLayout* buttons = nullptr;
};
DialogFrame makeDialogFrame(QWidget* window, const QString& productCode);

// Frame with only the system menu and the close box, sized by fitWindow().
void setDialogFrame(QWidget* window);
// Sizes `window` to `englishSize` or what its layout needs, whichever is larger, but never
// larger than the available area of its screen (contents that do not fit then scroll).
void fitWindow(QWidget* window, QSize englishSize);
// The available area of the screen `window` is on (the primary screen before it is shown).
QRect availableScreenArea(const QWidget* window);

// A label showing its text elided at the right to its width, the whole text as its tooltip.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }
    // Where the text loses letters: at the right (the default) or, for a path, in the middle.
    void setElideMode(Qt::TextElideMode mode);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString fullText_;
    Qt::TextElideMode mode_ = Qt::ElideRight;
};

} // namespace lintara
