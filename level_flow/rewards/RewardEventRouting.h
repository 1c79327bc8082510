#pragma once
// What reward granting asks of the events that take "Event" rewards: whether each can take one
// now and the grant itself. RewardUtils reaches them through this seam so the routing by event id
// can be checked against a recording source; the default forwards to the events' services.
#include <cstdint>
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

    // The installed source, else the one forwarding to the services.
    static RewardEventRouting& Current();
    // Installs a source (tests); nullptr restores the services.
    static void Install(RewardEventRouting* source) { installed_ = source; }

  private:
    static inline RewardEventRouting* installed_ = nullptr;
};
