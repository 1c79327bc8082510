#pragma once
// The one-plus-one offer's packages ("Configs/Recurring1Plus1Config"): a paid pack that unlocks a
// free pack, one package per spending segment index the service chooses, and a card-album variant
// of each package used while the card collection runs. The cycle's choice between the two lists is
// fixed when the cycle starts (the payload's `cardAlbumPackOption`), so a remote-option change or a
// season ending mid-cycle does not switch packages. Read-only at run time; main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

struct Recurring1Plus1Package {
    // Authoring label; nothing reads it.
    std::string packageName;
    // The store product of the paid pack.
    std::string productId;
    std::vector<RewardPreview> iapPack;
    std::vector<RewardPreview> freePack;
};

class Recurring1Plus1Config : public Quickfen::SingletonSO<Recurring1Plus1Config> {
  public:
    static constexpr const char* Path = "Configs/Recurring1Plus1Config";
    static constexpr const char* RECURRING_1PLUS1_OPTION = "recurring_1plus1_option";

    // The shared asset; registers the type first, so the first caller needs no set-up.
    static Recurring1Plus1Config* Instance();
    // Registers the asset type with its reader (idempotent).
    static void EnsureRegistered();

    // The resource path of the card configuration; empty when none is set.
    std::string cardConfig;
    std::vector<Recurring1Plus1Package> recurring1Plus1Packages;
    std::vector<Recurring1Plus1Package> recurring1Plus1CA;

    // The remote integer "recurring_1plus1_option".
    static int32_t GetOptionRemoteConfig();
    // Whether the card collection runs (its event switch and season); a test may replace the probe.
    bool IsCardCollectionFeature() const;
    void SetCardCollectionProbe(std::function<bool()> probe) { cardCollectionProbe_ = std::move(probe); }
    // A card configuration is set, the card collection runs and the option is 1 (in that order).
    // The service stores the answer in the payload when a cycle starts.
    bool IsUsingCardAlbumPackages() const;

    // The card-album list when the choice is set, else the base list; none for a missing list or
    // an index outside it.
    static const Recurring1Plus1Package* ResolvePackage(bool useCardAlbum,
                                                        const std::vector<Recurring1Plus1Package>* baseList,
                                                        const std::vector<Recurring1Plus1Package>* cardAlbumList,
                                                        int32_t packageIndex);
    // The package with the cycle's choice (Recurring1Plus1Service::IsUsingCardAlbumPack).
    const Recurring1Plus1Package* GetRecurring1Plus1Package(int32_t packageIndex) const;
    // The package with the choice given.
    const Recurring1Plus1Package* GetRecurring1Plus1Package(int32_t packageIndex, bool useCardAlbum) const;

    // The free or the paid pack's previews of the package the cycle's choice resolves; a new empty
    // list for a missing package.
    std::vector<RewardPreview> GetRewardPreviews(int32_t packageIndex, bool isFreePack) const;
    // Every reward of those previews, in order, neither merged nor totalled.
    std::vector<Reward> GetRewards(int32_t packageIndex, bool isFreePack) const;

  private:
    std::function<bool()> cardCollectionProbe_;
};
