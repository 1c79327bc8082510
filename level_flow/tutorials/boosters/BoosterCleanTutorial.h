#pragma once
// The older set's Clean tutorial lives with its siblings; the level screen includes this header to
// tell it apart from the other tutorials (its random booster pulse holds back while it runs).
#include "level_flow/tutorials/boosters/OlderBoosterTutorial.h"
