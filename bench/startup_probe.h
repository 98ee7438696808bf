// The first-paint probe shared by the two windows that the start-up measurement compares. It
// watches a window for its first paint event and, once that paint is done (the next turn of the
// event loop), writes the monotonic clock in nanoseconds to the file descriptor it was given and
// ends the event loop.
#ifndef STARTUP_PROBE_H
#define STARTUP_PROBE_H

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(int descriptor) : fd(descriptor) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n", nanoseconds);
        if (length > 0 && write(fd, line, static_cast<size_t>(length)) != length)
            std::perror("write");
        QCoreApplication::quit();
    }

    int fd;
    bool seen = false;
};

// The descriptor named by the first argument after the program's name, or -1.
inline int ProbeDescriptor(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--report-fd") == 0)
            return std::atoi(argv[i + 1]);
    return -1;
}

#endif
