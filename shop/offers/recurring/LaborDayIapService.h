#pragma once
// The labour-day one-plus-one offer ("laborday_1plus1"), which takes the one-plus-one offer's
// place in its window. Least form: the window test comes with the offer events; until then the
// labour-day offer never triggers and the one-plus-one offer keeps its week.
class LaborDayIapService {
  public:
    static bool IsTriggerLaborDay() { return false; }
};
