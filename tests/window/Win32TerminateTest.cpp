// An exception nothing catches, in a program of the Win32 backend built for size: std::terminate
// reports it on stderr as the C++ library's own handler does, with the type's mangled name (the
// handler of ui/win32/Win32Terminate.cpp), and the program ends.
#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// An exception type of this file alone, whose name is that of the unnamed namespace's.
struct Jammed : std::exception {
    const char *what() const noexcept override { return "the column is jammed"; }
};

struct TerminateCase {
    const char *name;
    void (*end)();      // ends the program through std::terminate
    const char *report; // what stderr then holds, with "\n" line ends
};

template <class Exception> void Uncaught(Exception exception)
{
    try {
        throw exception;
    } catch (...) {
        std::terminate();
    }
}

// stderr is a text stream: each "\n" of the report is written as "\r\n".
class IsReport : public ::testing::MatcherInterface<const std::string &> {
public:
    explicit IsReport(std::string report) : report_(std::move(report)) {}

    bool MatchAndExplain(const std::string &text,
                         ::testing::MatchResultListener * /*listener*/) const override
    {
        std::string lines;
        for (std::size_t at = 0; at < text.size(); ++at)
            if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
                lines += text[at];
        return lines == report_;
    }

    void DescribeTo(std::ostream *os) const override { *os << "is \"" << report_ << "\""; }

private:
    std::string report_;
};

class Terminate : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(Terminate, ReportsTheExceptionAndEndsTheProgram)
{
    const TerminateCase &c = GetParam();
    EXPECT_DEATH(c.end(), ::testing::MakeMatcher(new IsReport(c.report)));
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, Terminate,
    ::testing::Values(
        TerminateCase{"StandardException",
                      [] { Uncaught(std::runtime_error("the board is gone")); },
                      "terminate called after throwing an instance of 'St13runtime_error'\n"
                      "  what():  the board is gone\n"},
        TerminateCase{"TypeOfThisFileAlone", [] { Uncaught(Jammed()); },
                      "terminate called after throwing an instance of 'N12_GLOBAL__N_16JammedE'\n"
                      "  what():  the column is jammed\n"},
        TerminateCase{"NotAnException", [] { Uncaught(42); },
                      "terminate called after throwing an instance of 'i'\n"},
        TerminateCase{"NoException", [] { std::terminate(); },
                      "terminate called without an active exception\n"}),
    [](const ::testing::TestParamInfo<TerminateCase> &test) {
        return std::string(test.param.name);
    });

} // namespace
