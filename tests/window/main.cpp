// Runs the window tests on Qt's offscreen platform with logical pixels pinned to device pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

int main(int argc, char **argv)
{
    // The build lists the tests by running this program, without the test's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_FONT_DPI");
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tamlo-window-tests-runtime";
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    int qtargc = 1;
    char *qtargv[] = {argv[0], nullptr};
    QApplication application(qtargc, qtargv);
    return RUN_ALL_TESTS();
}
