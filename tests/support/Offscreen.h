// Prepares a test program to run real windows without a display: Qt's offscreen platform (unless
// the caller chose one), logical pixels pinned to device pixels, and a private runtime directory.
// Call it first in main, before the QApplication is made: the build lists a test program's tests
// by running it without the test's environment.
#ifndef OFFSCREEN_H
#define OFFSCREEN_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

inline void useoffscreenplatform(const char *runtimename)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_FONT_DPI");
    if (getenv("XDG_RUNTIME_DIR") != nullptr)
        return;
    const QByteArray runtime = QDir::tempPath().toUtf8() + "/" + runtimename;
    QDir().mkpath(QString::fromUtf8(runtime));
    QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
}

#endif
