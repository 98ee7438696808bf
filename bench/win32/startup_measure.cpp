// Start-up of the game's window against a bare Win32 window with the same controls: each sample
// is a fresh process, timed on the performance counter from just before CreateProcess to the end
// of its window's first paint (which the process reports with its peak working set). The two
// programs take turns; prints the medians.
//
// Usage: tamlo_startup_win32.exe GAME.exe BARE.exe [samples per window, default 21]
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    double peakmib;
};

bool RunOnce(const char *program, Sample &sample)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readend = nullptr, writeend = nullptr;
    if (!CreatePipe(&readend, &writeend, &inherit, 0))
        return false;
    SetHandleInformation(readend, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeend;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + program + "\"";
    LARGE_INTEGER started, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
        std::fprintf(stderr, "cannot start %s\n", program);
        return false;
    }
    CloseHandle(writeend);
    std::string report;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readend, buffer, sizeof buffer, &got, nullptr) && got > 0)
        report.append(buffer, got);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readend);
    long long painted = 0;
    unsigned long long peak = 0;
    if (std::sscanf(report.c_str(), "%lld %llu", &painted, &peak) != 2)
        return false;
    sample.milliseconds = static_cast<double>(painted - started.QuadPart) * 1000.0 /
                          static_cast<double>(frequency.QuadPart);
    sample.peakmib = static_cast<double>(peak) / (1024.0 * 1024.0);
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tamlo_startup_win32 GAME.exe BARE.exe [samples]\n");
        return 2;
    }
    const int samples = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    std::vector<double> time[2], peak[2];
    for (int i = 0; i < samples; ++i)
        for (int which = 0; which < 2; ++which) {
            Sample s{};
            if (!RunOnce(argv[1 + which], s)) {
                std::fprintf(stderr, "no report from %s\n", argv[1 + which]);
                return 1;
            }
            time[which].push_back(s.milliseconds);
            peak[which].push_back(s.peakmib);
        }
    std::printf("game: %.1f ms to first paint, peak working set %.1f MiB\n", Median(time[0]),
                Median(peak[0]));
    std::printf("bare: %.1f ms to first paint, peak working set %.1f MiB\n", Median(time[1]),
                Median(peak[1]));
    return 0;
}
