// The switch a test program that replaces operator new reads (tests/window/ExhaustionTest.cpp): while
// it is on, every allocation of the thread fails, as when memory is exhausted. Nothing else sets it.
#ifndef ALLOCATIONFAILURE_H
#define ALLOCATIONFAILURE_H

namespace testalloc {

inline thread_local bool failing = false;

// The test's own work inside a failing stretch (reading and closing a box) allocates as usual.
class Allowed {
public:
    Allowed() : was(failing) { failing = false; }
    ~Allowed() { failing = was; }
    Allowed(const Allowed &) = delete;
    Allowed &operator=(const Allowed &) = delete;

private:
    bool was;
};

}

#endif
