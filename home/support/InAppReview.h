#pragma once
// The store's in-app review, asked for after the player said they like the game. Any error on the
// way (no review flow, a dialog that cannot show) sends the player to the app's store page
// instead, so a willing rater is never left with nothing. The game never learns whether the
// player rated. One component for the run, made on first use and kept across scenes.
#include <string>

#include "framework/bases/CV_Singleton.h"
#include "platform/engine/Routine.h"
#include "platform/services/store_prompts/StorePrompts.h"

class InAppReview : public CV_Singleton<InAppReview> {
  public:
    static constexpr const char* StoreDetailsUrlPrefix = "market://details?id=";

    void Awake() override;

    // Starts the review routine on this component.
    void RequestReviewFlow();
    // Offline: a warning only. Online: the store's details page of this app.
    void OpenPlayStorePage();

    // "market://details?id=" + the package identifier.
    static std::string StorePageUrl();
    bool IsRequesting() const { return routine_.IsRunning(); }

  private:
    platform::Routine RequestReviewFlowIE();

    platform::ReviewInfo reviewInfo_;
    platform::RoutineHandle routine_;
};
