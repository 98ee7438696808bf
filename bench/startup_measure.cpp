// Start-up of the game's window against a bare Qt window with the same controls: each sample is a
// fresh process on the offscreen platform, timed from just before it is forked to the end of its
// window's first paint, with its peak resident memory from wait4. Prints the medians.
//
// Usage: tamlo_startup [samples per window, default 21]
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    double peakmib;
};

long long nowns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runonce(const char *program, Sample &sample)
{
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        return false;
    }
    const std::string fd = std::to_string(channel[1]);
    const long long started = nowns();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        execl(program, program, "--report-fd", fd.c_str(), static_cast<char *>(nullptr));
        std::perror(program);
        _exit(127);
    }
    close(channel[1]);
    std::string reported;
    char buffer[64];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        reported.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || reported.empty()) {
        std::fprintf(stderr, "%s did not report its first paint\n", program);
        return false;
    }
    const long long painted = std::atoll(reported.c_str());
    sample.milliseconds = static_cast<double>(painted - started) / 1e6;
    sample.peakmib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int measure(int samples);

int main(int argc, char **argv)
{
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A private runtime directory for the children, removed again when the measurement ends.
    static char runtime[] = "/tmp/tamlo-startup-XXXXXX";
    const bool ownruntime = getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtime) != nullptr;
    if (ownruntime)
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    const int result = measure(samples);
    if (ownruntime) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }
    return result;
}

// Runs each program once to warm up, then samples times over, and prints the medians.
int measure(int samples)
{
    const char *const programs[2] = {TAMLO_STARTUP_GAME, TAMLO_STARTUP_BARE};
    const char *const names[2] = {"game window (TForm1)", "bare Qt window"};
    // One warm-up run of each, so that both find the libraries and fonts in the page cache.
    Sample ignored{};
    for (const char *program : programs)
        if (!runonce(program, ignored))
            return 1;
    std::vector<double> times[2];
    std::vector<double> peaks[2];
    for (int i = 0; i < samples; ++i)
        for (int w = 0; w < 2; ++w) {
            Sample sample{};
            if (!runonce(programs[w], sample))
                return 1;
            times[w].push_back(sample.milliseconds);
            peaks[w].push_back(sample.peakmib);
        }
    std::printf("%d fresh processes each, offscreen platform, medians\n", samples);
    std::printf("%-22s %14s %14s\n", "", "first paint ms", "peak RSS MiB");
    double mediantime[2];
    double medianpeak[2];
    for (int w = 0; w < 2; ++w) {
        mediantime[w] = median(times[w]);
        medianpeak[w] = median(peaks[w]);
        std::printf("%-22s %14.1f %14.1f\n", names[w], mediantime[w], medianpeak[w]);
    }
    std::printf("%-22s %+14.1f %+14.1f\n", "game minus bare", mediantime[0] - mediantime[1],
                medianpeak[0] - medianpeak[1]);
    return 0;
}
