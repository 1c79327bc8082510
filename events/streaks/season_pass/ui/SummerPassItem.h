#pragma once
// The Summer skin's stage row: the seasonal row with the Summer pictures (its template).
#include "events/streaks/season_pass/ui/SeasonalPassItem.h"

class SummerPassItem : public SeasonalPassItem {};
