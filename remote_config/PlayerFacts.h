#pragma once
// What remote values read from the player's own state: the player record and the count of days
// the player was active. Both the record and analytics lie above remote config (they read remote
// values themselves), so each hands in its source as its library starts (GameData.cpp,
// Metricove.cpp). A reader answers as it does before the player data is loaded while a source is
// missing: no record, no active day.
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

class PlayerFacts {
  public:
    // The live player record, as remote values read it.
    class Record {
      public:
        virtual ~Record() = default;
        virtual int32_t Level() const = 0;
        virtual int32_t TotalCoinMultRwUsed() const = 0;
        virtual int32_t CountUseReviveAdsCurrentDay() const = 0;
        virtual bool IsNewSpecialDealLogic() const = 0;
        // May throw when the stored time does not read as a date.
        virtual platform::DateTime TimeUserStartGame() const = 0;
        // The coins spent on a local "yyyy-MM-dd" date, as the record's eight-day history keeps
        // them; 0 for a date it does not hold.
        virtual int64_t CoinsSpentOn(const std::string& date) const = 0;
    };
    using RecordSource = const Record* (*)();
    using ActiveDaySource = int32_t (*)();

    // The live record, or null when none is installed (or no source was handed in).
    static const Record* LiveRecord() { return _recordSource ? _recordSource() : nullptr; }
    // Analytics' count of active days; 0 without a source.
    static int32_t ActiveDay() { return _activeDaySource ? _activeDaySource() : 0; }

    // Each answers the source it replaces, so a test can put it back.
    static RecordSource SetRecordSource(RecordSource source) { return Swap(_recordSource, source); }
    static ActiveDaySource SetActiveDaySource(ActiveDaySource source) {
        return Swap(_activeDaySource, source);
    }

  private:
    template <class T>
    static T Swap(T& held, T next) {
        T previous = held;
        held = next;
        return previous;
    }
    // Constant-initialized, so a source handed in while the libraries start is never overwritten.
    static inline RecordSource _recordSource = nullptr;
    static inline ActiveDaySource _activeDaySource = nullptr;
};
