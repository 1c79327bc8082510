#pragma once
// What the purchase-success popup asks of the features around it: whether each event's tokens
// can show now and whether the card album's season runs. The popup reaches them through this seam
// so its slots and closing paths can be checked against a scripted source; the default asks the
// answers the features set at boot (an answer no feature set is no).
class CardConfigSO;

struct PurchaseSuccessAnswers {
    bool (*tokenCollectionAvailable)() = nullptr;
    bool (*christmasMinigame)() = nullptr;
    bool (*halloweenUnlocked)() = nullptr;
    bool (*albumSeason)(const CardConfigSO* cards) = nullptr;
};

class PurchaseSuccessPopupSources {
  public:
    virtual ~PurchaseSuccessPopupSources() = default;

    // "token_collection" tokens.
    virtual bool IsTokenCollectionAvailable();
    // "christmas_minigame" tokens.
    virtual bool CanShowChristmasMinigame();
    // "hallo_ween" tokens.
    virtual bool IsHalloweenUnlocked();
    // Card packs count (and are handed to the card model) only while the album season runs.
    virtual bool IsAlbumSeason(const CardConfigSO* cards);

    // The features' answers the default source forwards to, each set at boot by its feature.
    using Answers = PurchaseSuccessAnswers;
    static inline Answers answers;

    // The installed source, else the one forwarding to the features' answers.
    static PurchaseSuccessPopupSources& Current();
    // Installs a source (tests); nullptr restores the services.
    static void Install(PurchaseSuccessPopupSources* source) { installed_ = source; }

  private:
    static inline PurchaseSuccessPopupSources* installed_ = nullptr;
};
