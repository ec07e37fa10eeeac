#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Windows are driven without a screen; the layout tests name the screen's size to offscreen.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
