// The engine's state with no game set up, as a failed allocation must leave it: nothing held,
// no search running, the stack back at the live entry.
#ifndef NOGAME_H
#define NOGAME_H

#include "tamlo_internal.h"

#include <gtest/gtest.h>

inline void expectnogame()
{
    namespace ti = tamlo_internal;
    EXPECT_FALSE(ti::gameinprogress);
    EXPECT_FALSE(ti::moveinprogress);
    EXPECT_EQ(ti::depth, 0);
    EXPECT_EQ(ti::current, &ti::positions[0]);
    EXPECT_EQ(ti::positionsmade, 0);
    EXPECT_EQ(ti::blocksheld, 0);
    for (const ti::position &entry : ti::positions) {
        EXPECT_EQ(entry.cells, nullptr);
        EXPECT_EQ(entry.linescore[0], nullptr);
    }
    EXPECT_EQ(ti::linesthrough, nullptr);
    EXPECT_EQ(ti::columnorder, nullptr);
}

#endif
