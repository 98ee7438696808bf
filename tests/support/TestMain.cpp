// The main of the test programs that show real forms: the platform made ready for tests first
// (the build lists a program's tests by running it without the test's environment), then GoogleTest.
#include "TestHooks.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ui::testhooks::TestApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
