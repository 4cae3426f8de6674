// The test programs that draw text, paint pictures or build widgets need a
// Qt application even with no window; the offscreen platform gives one
// without a display. A QApplication serves widgets and plain painting alike.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
