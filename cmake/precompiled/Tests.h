// The test binaries' precompiled header: the game's, and under clang the test framework's too.
// GCC reads the framework from its own header each time: its macros, read from a precompiled
// header there, lose the system-header status that keeps their expansions free of warnings.
#pragma once
#if defined(__clang__)
#include <gtest/gtest.h>
#endif
#include "Game.h"
