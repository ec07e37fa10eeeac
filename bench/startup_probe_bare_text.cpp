#include "ProbeClock.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

// The bare window plus one line of text: the least any window that shows words must pay for
// loading fonts.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(694, 528);
    QLabel label(QStringLiteral("LT30276"), &window);
    label.move(16, 8);
    FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
