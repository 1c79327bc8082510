/*
 * Connects the season pass to the home screen by registering callbacks that build the button's
 * parts or call into the pass's service, config and migration steps. The callbacks capture nothing
 * and look up what they need when called, so they keep working after the stored payload is
 * replaced. A second registration, under the pass's event id, answers whether the session record
 * is absent or ended. The button art is built here with each skin's pair hidden, and SetIcon later
 * picks the pair to show.
 */
#include "events/streaks/season_pass/MasterPassHomeEntries.h"

#include <string>
#include <utility>
#include <vector>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassIconHomeSceneManager.h"
#include "events/streaks/season_pass/ui/MasterPassNotify.h"
#include "events/streaks/season_pass/ui/MasterPassIconKeyHomeSceneManager.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// One background and one icon per pass skin (0 main, 1 Festive, 2 Summer, 3 Halloween) and the
// skin's key icon on the home pass button (the column's "BtnMasterPassActive", else the column).
HomePassIcons* AddPassButtonArt(platform::GameObject& column) {
    platform::Transform* found = column.transform().Find("BtnMasterPassActive");
    platform::GameObject& button = found ? found->gameObject() : column;
    // Indexed by skin, so it must hold as many colours as the loop below has rounds; a fifth skin
    // needs a colour here and a higher bound there.
    static constexpr platform::Color kSkinLooks[] = {UiPalette::Backdrop, UiPalette::Close, UiPalette::Primary,
                                                     UiPalette::PlayHard};
    auto* art = button.AddComponent<MasterPassIconHomeSceneManager>();
    for (int skin = 0; skin < 4; ++skin) {
        platform::GameObject* background = UiTemplate::Child(button, "PassBg" + std::to_string(skin));
        // Backgrounds go behind whatever the button already holds; the icons stay in front.
        background->transform().SetAsFirstSibling();
        platform::GameObject* icon = UiTemplate::Child(button, "PassIcon" + std::to_string(skin));
        for (platform::GameObject* variant : {background, icon}) {
            auto* image = variant->AddComponent<platform::Image>();
            // The pictures lie on the button and must not take the tap meant for it.
            image->SetRaycastTarget(false);
            // Hidden until SetIcon runs, otherwise all four skins would show on top of each other.
            variant->SetActive(false);
        }
        // The entries find the children by name, so both must exist before this call.
        UiLayout::Apply(button, {
            UiLayout::Fill(background->name().c_str(), {0, 0}, UiLayout::Colored(kSkinLooks[skin])),
            UiLayout::At(icon->name().c_str(), UiLayout::Top, {0, -30}, {60, 60},
                         UiLayout::Colored(UiPalette::Icon)),
        });
        // The position in these lists is the skin id that SetIcon looks up: the third pair added
        // is slot 2, Summer. Adding them in another order would show the wrong skin.
        art->bgHomes.emplace_back(background);
        art->iconHomes.emplace_back(icon);
    }
    platform::GameObject* key = UiTemplate::Child(button, "PassKeyIcon");
    auto* keyImage = key->AddComponent<platform::Image>();
    keyImage->SetRaycastTarget(false);
    UiLayout::Apply(button, UiLayout::At("PassKeyIcon", UiLayout::BottomLeft, {20, 20}, {50, 50},
                                         UiLayout::Colored(UiPalette::Coin)));
    // One key icon serves every skin; unlike the pairs it isn't hidden here, and its own component
    // gets the image to work on.
    key->AddComponent<MasterPassIconKeyHomeSceneManager>()->image = keyImage;
    return art;
}

}  // namespace

void RegisterMasterPassHomeEntries() {
    HomeMasterPassParts parts;
    parts.addNotify = [](platform::GameObject& button) -> HomeNoticeDot* {
        return button.AddComponent<MasterPassNotify>();
    };
    parts.addIcons = [](platform::GameObject& column) -> HomePassIcons* { return AddPassButtonArt(column); };
    parts.initPayload = [](const std::vector<std::string>& enabledPassKeys) {
        MasterPassService::InitPayload(enabledPassKeys);
    };
    parts.isPendingEndSessionSettlement = [](const MasterPassPayload* payload) {
        return MasterPassService::IsPendingEndSessionSettlement(payload);
    };
    parts.findPayload = [] { return MasterPassService::FindPayload(); };
    parts.savePayload = [](const MasterPassPayload* payload) { MasterPassService::SavePayload(payload); };
    parts.refreshTimeCheatState = [](MasterPassPayload* payload) {
        return MasterPassService::RefreshTimeCheatState(payload);
    };
    parts.isTimeSkipper = [] { return MasterPassService::_isTimeSkipper; };
    parts.isUnlockFeature = [] { return MasterPassService::IsUnlockFeature(); };
    parts.isUnlockHint = [] { return MasterPassService::IsUnlockHint(); };
    parts.convertToStage = [](const MasterPassPayload* payload, int32_t tokens) {
        return MasterPassService::ConvertToStage(payload, tokens);
    };
    parts.thresholdAt = [](const MasterPassPayload* payload, int32_t stage) {
        return MasterPassService::ThresholdAt(payload, stage);
    };
    parts.currentStage = [] { return MasterPassService::CurrentStage(); };
    parts.isMasterPassFinished = [] { return MasterPassService::IsMasterPassFinished(); };
    parts.getEffectiveEventId = [](const MasterPassPayload* payload) {
        return MasterPassService::GetEffectiveEventId(payload);
    };
    // Passed as a plain number, so the callback's type doesn't depend on the pass's feature enum.
    parts.getMetricoveFeatureType = [](const MasterPassPayload* payload) {
        return static_cast<int32_t>(MasterPassService::GetMetricoveFeatureType(payload));
    };
    parts.maxStage = [](const MasterPassPayload* payload) {
        // Asked for on each call and not kept; while there is no config the answer is 0 stages,
        // and likewise 0 coins for the bank below.
        MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
        return config ? config->MaxStage(payload) : 0;
    };
    parts.maxBankCoin = [](const MasterPassPayload* payload) {
        MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
        return config ? config->MaxBankCoin(payload) : 0;
    };
    parts.getTokenRequired = [](const MasterPassPayload* payload, int32_t stage) {
        return MasterPassConfigManagement::GetTokenRequired(payload, stage);
    };
    parts.pushPopup = [](const MasterPassPayload* payload) {
        return MasterPassConfigManagement::PushMasterPassPopup(payload);
    };
    // Whether the record was changed is dropped here and for Halloween below; the reskin itself
    // saves the record and raises the profile change.
    parts.summerReconcileCurrentCycle = [] { MasterPassSummerPassMigrationStep::ReconcileCurrentCycle(); };
    parts.halloweenReconcileCurrentCycle = [] {
        MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle();
    };
    // The set is moved away, so parts must not be used after this line.
    HomeMasterPass::Register(std::move(parts));

    HomeEntry entry;
    entry.sessionEventId = MasterPassService::EventId;
    // A missing record counts the same as an ended one. The record is looked up on each call, so
    // the answer follows a new cycle.
    entry.payloadAbsentOrEnded = [] {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return !payload || payload->endedSession;
    };
    HomeEntries::Register(MasterPassService::EventId, std::move(entry));
}

void UnregisterMasterPassHomeEntries() {
    // Takes back both registrations in reverse order; the event id must be the one used to
    // register.
    HomeEntries::Unregister(MasterPassService::EventId);
    HomeMasterPass::Unregister();
}
