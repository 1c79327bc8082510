#pragma once
// What reward granting asks of the events that take "Event" rewards: whether each can take one
// now and the grant itself. RewardUtils reaches them through this seam so the routing by event id
// can be checked against a recording source; the default forwards to the services' hooks, which
// the features owning the events fill at boot. An event whose feature is not wired can take
// nothing (its grants do nothing).
#include <cstdint>
#include <functional>
#include <string>

class RewardEventRouting {
  public:
    virtual ~RewardEventRouting() = default;

    // "token_collection"
    virtual bool IsTokenCollectionAvailable();
    virtual void GrantTokens(int32_t amount, const std::string& placement);
    // "hallo_ween": the Halloween service applies its own checks.
    virtual void AddCandies(int32_t amount, const std::string& placement);
    // "christmas_minigame": the pickaxes themselves go to the mini-game record.
    virtual bool CanShowChristmasMinigame();
    // "birthday_box"
    virtual bool IsAnniversaryActive();
    virtual void AddPickaxes(int32_t amount, const std::string& placement);

    // The events' services, one hook per question; each feature fills its own at boot and clears
    // them when unwired.
    struct Services {
        std::function<bool()> isTokenCollectionAvailable;
        std::function<void(int32_t, const std::string&)> grantTokens;
        std::function<void(int32_t, const std::string&)> addCandies;
        std::function<bool()> canShowChristmasMinigame;
        std::function<bool()> isAnniversaryActive;
        std::function<void(int32_t, const std::string&)> addPickaxes;
    };
    static Services& Hooks();

    // The installed source, else the one forwarding to the services.
    static RewardEventRouting& Current();
    // Installs a source (tests); nullptr restores the services.
    static void Install(RewardEventRouting* source) { installed_ = source; }

  private:
    static inline RewardEventRouting* installed_ = nullptr;
};
