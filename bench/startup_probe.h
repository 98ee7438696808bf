// What the two programs that the start-up measurement compares share: the descriptor they report
// on, and the report itself, the monotonic clock in nanoseconds written there once the window's
// first paint is done. Each program watches its window its own way (the bare window with a Qt
// event filter, the game's form through the form layer).
#ifndef STARTUP_PROBE_H
#define STARTUP_PROBE_H

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Writes the monotonic clock now, in nanoseconds and one line, to fd.
inline void ReportFirstPaint(int fd)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", nanoseconds);
    if (length > 0 && write(fd, line, static_cast<size_t>(length)) != length)
        std::perror("write");
}

// The descriptor named by the first argument after the program's name, or -1.
inline int ProbeDescriptor(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--report-fd") == 0)
            return std::atoi(argv[i + 1]);
    return -1;
}

#endif
