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
class QPushButton;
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

} // namespace lintara
