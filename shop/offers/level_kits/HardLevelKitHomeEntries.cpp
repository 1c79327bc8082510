/*
 * Adds the kit buttons to the home screen's left column and decides which of them are visible.
 * Registration gives HomeEntries a build step, a refresh step and two purchase events, and both
 * events lead to the same refresh. The refresh goes through the hard and the super-hard kit, hides
 * both looks of a kit that is over and otherwise shows the look stored in the player record.
 * Building and refreshing find the same objects by sharing the name constants.
 */
#include "shop/offers/level_kits/HardLevelKitHomeEntries.h"

#include <map>
#include <tuple>
#include <utility>

#include "framework/events/GameConst.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/level_kits/HardLevelKitButton.h"

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

constexpr const char* EntryId = "hard_level_kits";
// In the left column after the Dazzling Drop, before the super out-of-coins button; refreshed
// after the women's day offer's button.
constexpr int32_t BuildOrder = 100;
constexpr int32_t RefreshOrder = 2500;

// The hard kit (magic spell / door to door), the super-hard kit (arcane supply / drone shipping).
constexpr const char* MagicSpell = "MagicSpellPackBtn";
constexpr const char* DoorToDoor = "DoorToDoorPackBtn";
constexpr const char* DroneShipping = "DroneShippingPackBtn";
constexpr const char* ArcaneSupply = "ArcaneSupplyPackBtn";

void BuildButtons(HomeEntryBuild& build) {
    // The type chosen here decides which end time the button counts to and which popup a tap
    // opens. "Kit" is just the starting label, which the countdown overwrites.
    const std::tuple<const char*, const char*, HardLevelKitType> kits[] = {
        {MagicSpell, "Kit", HardLevelKitType::MagicSpellPack},
        {DoorToDoor, "Kit", HardLevelKitType::DoorToDoorPack},
        {DroneShipping, "Kit", HardLevelKitType::DroneShippingPack},
        {ArcaneSupply, "Kit", HardLevelKitType::ArcaneSupplyPack},
    };
    for (const auto& [name, label, type] : kits) {
        platform::Button* made = build.button(build.leftColumn, "LeftButtons", name, label);
        // The button's label carries its countdown.
        platform::Transform* txt = made->transform().Find("Txt");
        HardLevelKitButton* kit = made->gameObject().AddComponent<HardLevelKitButton>();
        kit->hardLevelKitType = type;
        // Without a "Txt" child the reference stays empty; the countdown then still hides the
        // button at the end but writes no text.
        if (txt) kit->timeRemainingText = txt->gameObject().GetComponent<platform::Text>();
    }
}

// Gives null when the button or its component is not found; SetShown and the refresh accept that,
// so a screen without the buttons is left as it is.
HardLevelKitButton* KitButton(HomeFrame& frame, const char* name) {
    platform::GameObject* button = heldObjects.In(frame, name, {"LeftButtons", name});
    return button ? button->GetComponent<HardLevelKitButton>() : nullptr;
}

void SetShown(HardLevelKitButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void CheckShowHardLevelKitButtons(HomeFrame& frame) {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Looked up at each refresh for the player's present tier, and compared below with elapsed
    // seconds.
    const double duration = Configs::HardLevelKitDuration(UserSegmentUtils::CurrentSegmentTier());
    const platform::DateTime now = platform::DateTime::Now();
    const platform::DateTime today = now.Date();
    struct Kit {
        platform::DateTime lastBuy, start;
        int32_t uiVersion;
        HardLevelKitButton* versionOne;
        HardLevelKitButton* otherVersion;
    };
    // In each row the look for version 1 comes first: door to door for the hard kit, drone
    // shipping for the super-hard one. Swapping the two buttons would show the wrong artwork.
    const Kit kits[] = {
        {data->LastBuyHardLevelKitDate(), data->HardLevelKitStartTime(), data->lastShowHardLevelKitUIVer,
         KitButton(frame, DoorToDoor), KitButton(frame, MagicSpell)},
        {data->LastBuySuperHardLevelKitDate(), data->SuperHardLevelKitStartTime(),
         data->lastShowSuperHardLevelKitUIVer, KitButton(frame, DroneShipping),
         KitButton(frame, ArcaneSupply)},
    };
    // The end is exclusive: with a duration of 1800, a kit shows at 1799 elapsed seconds and is
    // over at 1800. A purchase hides it for the rest of that calendar day even if time remains. A
    // start left at MinValue lies so far back that it counts as over as well.
    for (const Kit& kit : kits) {
        // A start still ahead (a clock set back) counts as over too: the kit's window has not begun.
        const bool over =
            kit.lastBuy.Date() == today || now < kit.start || (now - kit.start).TotalSeconds() >= duration;
        if (over) {
            SetShown(kit.versionOne, false);
            SetShown(kit.otherVersion, false);
            continue;
        }
        // Version 1 selects the first look and any other value the second, so a running kit always
        // has one look chosen.
        HardLevelKitButton* shown = kit.uiVersion == 1 ? kit.versionOne : kit.otherVersion;
        HardLevelKitButton* hidden = kit.uiVersion == 1 ? kit.otherVersion : kit.versionOne;
        SetShown(hidden, false);
        // Activating a hidden button also restarts its countdown through OnEnable.
        SetShown(shown, true);
        // Init runs on each refresh, so the pack index follows the record instead of keeping the
        // value from the first showing.
        if (shown) shown->Init();
    }
}

void RegisterHardLevelKitHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButtons};
    entry.refresh = {RefreshOrder, [](HomeFrame& frame) { CheckShowHardLevelKitButtons(frame); },
                     "CheckShowHardLevelKitButtons"};
    // A purchase refreshes the buttons at once, so a kit whose last buy date is now today
    // disappears without waiting for the next home refresh.
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnPurchaseHardLevelKit, &CheckShowHardLevelKitButtons);
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnPurchaseSuperHardLevelKit,
                                   &CheckShowHardLevelKitButtons);
    // The entry is moved away here, so its steps and events have to be filled in before this call.
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterHardLevelKitHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
