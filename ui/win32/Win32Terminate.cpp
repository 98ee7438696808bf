// The program's end on an exception nothing catches (std::terminate), on Win32: the same report as
// the C++ library's own handler, on stderr, then abort(), but with the exception's type by its
// mangled name. The library's handler demangles it, and its demangler made 45 KB of a stripped
// program of 300 KB; a GUI program has no console to show either report in, and a developer who
// runs it with stderr redirected reads the mangled name with c++filt.
//
// The C++ library installs __gnu_cxx::__verbose_terminate_handler as std::terminate's handler
// unless the program defines it. This definition, linked into every program of the layer as an
// object of its own, replaces the library's, whose file is then left out of the link.
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    static bool terminating = false;
    if (terminating) {
        std::fputs("terminate called recursively\n", stderr);
        std::abort();
    }
    terminating = true;

    const std::type_info *type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    std::fputs("terminate called after throwing an instance of '", stderr);
    std::fputs(type->name(), stderr);
    std::fputs("'\n", stderr);
    try {
        throw;
    } catch (const std::exception &error) {
        std::fputs("  what():  ", stderr);
        std::fputs(error.what(), stderr);
        std::fputs("\n", stderr);
    } catch (...) {
    }
    std::abort();
}

} // namespace __gnu_cxx
