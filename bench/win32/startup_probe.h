// The first-paint probe of the two Win32 windows that the start-up measurement compares. It
// subclasses the window; once the window's first WM_PAINT is done it writes the performance
// counter and the process's peak working set in bytes to standard output ("COUNTER PEAK") and
// closes the window, which ends the program.
#ifndef WIN32_STARTUP_PROBE_H
#define WIN32_STARTUP_PROBE_H

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace startupprobe {

inline WNDPROC &Original()
{
    static WNDPROC original = nullptr;
    return original;
}

inline LRESULT CALLBACK Watch(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = CallWindowProcW(Original(), hwnd, message, wparam, lparam);
    static bool seen = false;
    if (message == WM_PAINT && !seen) {
        seen = true;
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
        std::printf("%lld %llu\n", static_cast<long long>(now.QuadPart),
                    static_cast<unsigned long long>(memory.PeakWorkingSetSize));
        std::fflush(stdout);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }
    return result;
}

inline void Attach(HWND hwnd)
{
    Original() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch)));
}

}

#endif
