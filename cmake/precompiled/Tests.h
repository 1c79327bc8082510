// The test binaries' precompiled header: the game's. The test framework stays out of it: its
// macros, read from a precompiled header, lose the system-header status that keeps their
// expansions free of warnings.
#pragma once
#include "Game.h"
