// The process's resident memory, for the soak's check that memory stays flat. Linux reads it from
// /proc; elsewhere there is no reading yet, and the soak's check fails rather than passes unread.
#ifndef RESIDENTMEMORY_H
#define RESIDENTMEMORY_H

#ifdef __linux__
#include <unistd.h>

#include <cstdio>
#endif

// Resident memory in KiB, or -1 when it cannot be read.
inline long ResidentKiB()
{
#ifdef __linux__
    long pages = 0;
    long resident = 0;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return -1;
#endif
}

#endif
