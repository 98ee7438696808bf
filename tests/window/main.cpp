// Runs the window tests on Qt's offscreen platform with logical pixels pinned to device pixels.
#include <gtest/gtest.h>

#include "Offscreen.h"

#include <QApplication>

int main(int argc, char **argv)
{
    useoffscreenplatform("tamlo-window-tests-runtime");
    testing::InitGoogleTest(&argc, argv);
    int qtargc = 1;
    char *qtargv[] = {argv[0], nullptr};
    QApplication application(qtargc, qtargv);
    return RUN_ALL_TESTS();
}
