#pragma once
// The pick-your-poison pack's home-flow step: it opens the popup by itself once per sale cycle as
// the offer's first presentation, and afterwards at most once per local day while a Nightmare
// level is next. Trusted time decides: without it the step never runs, and "today" is the trusted
// time's local date, so a device clock moved ahead opens nothing. The popup counts as shown from
// the moment it is about to open; the pause set here is lifted by the popup when it hides without
// a purchase, or by the end of the reward flow. Its place in the flow is the profile's data.
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/time/DateTime.h"

enum class NightmareIapAutoPopupReason : int32_t;

class NightmareIapStepSO : public HomeFlowStepSO {
  public:
    // What the automatic popup needs to know at trusted time.
    struct Evaluation {
        bool nextIsNightmare = false;
        // Nightmare levels played; -1 without a Nightmare record.
        int32_t upcomingNightmareKey = -1;
        // The trusted time's local date, "yyyy-MM-dd".
        std::string todayLocalDate;
    };
    static NightmareIapAutoPopupReason EvaluateReason(platform::DateTime trustedUtc, Evaluation& evaluation);

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
