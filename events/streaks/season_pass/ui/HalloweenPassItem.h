#pragma once
// The Halloween skin's stage row: the seasonal row with the Halloween pictures (its template).
#include "events/streaks/season_pass/ui/SeasonalPassItem.h"

class HalloweenPassItem : public SeasonalPassItem {};
