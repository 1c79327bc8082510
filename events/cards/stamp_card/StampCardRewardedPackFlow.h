#pragma once
// Opens every card pack that waits in the card collection, one card-reward popup after another,
// while the home auto-popup flow stays paused. A home-flow step runs OpenRewardedCardPacks<Step>
// from its execution routine; its own type is the key the flow is paused and resumed under.
//
// The card-reward popup comes with the card collection: until it is installed
// (SetCardRewardPopupOpener) no popup can be obtained, so a drain is done at once and the packs
// keep waiting, unopened and unharmed. Main thread only.
#include <functional>
#include <memory>

#include "events/cards/CardConfig.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "player_data/record/CardPackType.h"

class StampCardRewardedPackFlow {
  public:
    // Shows the card-reward popup for one pack; onClosed runs when the player closes it. False
    // when no popup could be obtained (onClosed is then never run).
    using CardRewardPopupOpener = std::function<bool(CardConfigSO& config, CardPackType type,
                                                     std::function<void()> onClosed)>;
    // None restores the default (no popup yet).
    static void SetCardRewardPopupOpener(CardRewardPopupOpener opener);

    // The given configuration; else the cached one; else "Configs/CardConfigSO" loaded and
    // cached; none when the asset is missing.
    static CardConfigSO* ResolveCardConfig(CardConfigSO* authored);

    // Opens the waiting packs one after another; IsDone once none waits or no popup opens.
    class PackDrain {
      public:
        explicit PackDrain(CardConfigSO* config);
        PackDrain(const PackDrain&) = delete;
        PackDrain& operator=(const PackDrain&) = delete;
        void Start(CardPackType type);
        bool IsDone() const { return _isDone; }

      private:
        void Open(CardPackType type);
        void OnClosed();

        platform::Ref<CardConfigSO> _config;
        bool _isDone = false;
        // Held by the popup's close callback, which may outlive the drain.
        std::shared_ptr<PackDrain*> _self;
    };

    // The routine: without a configuration or a waiting pack it ends at once and never touches
    // the flow; otherwise it pauses the flow under T, drains, and resumes under T. The resume is
    // a scope guard: it also runs when the routine is stopped while a popup is open.
    template <class T>
    static platform::Routine OpenRewardedCardPacks(CardConfigSO* authored = nullptr) {
        CardConfigSO* config = ResolveCardConfig(authored);
        if (!config) co_return;
        CardPackType type = CardPackType::None;
        if (!config->HasCardPackWaitOpen(type)) co_return;
        if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->PauseFlow<T>("");
        struct ResumeFlowOnExit {
            ~ResumeFlowOnExit() {
                if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->ResumeFlow<T>("");
            }
        } resume;
        auto drain = std::make_unique<PackDrain>(config);
        drain->Start(type);
        while (!drain->IsDone()) co_await platform::WaitForNextFrame{};
        drain.reset();
    }
};
