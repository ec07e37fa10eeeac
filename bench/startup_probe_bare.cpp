/*
 * Attaches a paint probe to an empty window before showing it.
 */
#include "ProbeClock.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(694, 528);
    FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
