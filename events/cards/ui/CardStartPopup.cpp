#include "events/cards/ui/CardStartPopup.h"

#include <cstdint>
#include <utility>

#include "events/MasterPassPayload.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/PackCardData.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/seasonal/ThanksGivingService.h"
#include "framework/util/TextFormatUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/CardPackType.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

constexpr const char* LogTag = "[CardStartPopup] ";
constexpr const char* SeasonKeyPrefix = "card_album:";

// "card_album:" and eight digits, the form the season windows give.
bool IsSeasonKey(const std::string& key) {
    const std::string prefix = SeasonKeyPrefix;
    if (key.size() != prefix.size() + 8 || key.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}



}  // namespace

bool CardStartPopup::CanGrantFreeStartPack(const std::string& lastKey, const std::string& activeKey) {
    if (!IsSeasonKey(activeKey)) return false;
    if (lastKey.empty()) return true;
    if (!IsSeasonKey(lastKey)) {
        platform::Debug::LogError(std::string(LogTag) + "the recorded free start pack season \"" + lastKey +
                                  "\" is not a season key; counted as none");
        return true;
    }
    // Same width, same prefix: the text order is the date order. A later season only, so a clock
    // set back into an earlier season pays nothing either.
    return activeKey > lastKey;
}

void CardStartPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardStartPopup>();
            UiTemplate::TextChild(root, "Title", {0, 560}, {800, 120}, "A new album season");
            // The season looks: the old season's and the new one's art and caption.
            popup->groupSeasonOld = UiTemplate::Child(root, "GroupSeasonOld", {0, 150}, {900, 700});
            UiTemplate::TextChild(*popup->groupSeasonOld, "Caption", {0, -300}, {800, 80},
                                  "Collect every card before the season ends");
            popup->groupSeasonNew = UiTemplate::Child(root, "GroupSeasonNew", {0, 150}, {900, 700});
            UiTemplate::TextChild(*popup->groupSeasonNew, "Caption", {0, -300}, {800, 80},
                                  "A new album to collect: every card, every set");
            popup->groupSeasonOld->SetActive(false);
            popup->groupSeasonNew->SetActive(false);
            popup->txtCountDown = UiTemplate::TextChild(root, "TxtCountDown", {0, -300}, {500, 70}, "");
            popup->buttonContinue =
                UiTemplate::KitButtonChild(root, "ButtonContinue", {0, -500}, {360, 120}, "Continue");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardStartPopup::Awake() { hookContinue_.Bind(buttonContinue.Get(), this, &CardStartPopup::OnClickContinue); }

void CardStartPopup::OnDestroy() { hookContinue_.Unbind(); }

CardConfigSO* CardStartPopup::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }

void CardStartPopup::OnEnable() {
    CardConfigSO* config = Config();
    CardAlbumTrackingService::TrackFeatureShowStart(config);
    // The season pass follows the album: its payload learns whether an album season runs.
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (MasterPassPayload* payload = ops.MasterPassFindPayload()) {
        payload->isChangeByCardSeason = config && config->IsInEvent();
        ops.MasterPassSavePayload(payload);
    }
    ThanksGivingService::CheckAndLatchCardAlbumSeason();
}

void CardStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClosing = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
    const CardConfigSO* config = Config();
    const bool old = config && config->IsInOldEvent();
    SetShown(groupSeasonOld, old);
    SetShown(groupSeasonNew, !old);
    SetShown(buttonContinue, true);
    RefreshCountDown();
}

void CardStartPopup::Update() { RefreshCountDown(); }

void CardStartPopup::RefreshCountDown() {
    platform::Text* text = txtCountDown.Get();
    const CardConfigSO* config = Config();
    if (!text || !config) return;
    const int64_t seconds = config->GetTimeRemainingBySecond();
    text->SetText(TextFormatUtils::FormatTimerDefault(platform::TimeSpan::FromSeconds(static_cast<double>(seconds))));
}

void CardStartPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (_isClosing) return FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    _isClosing = true;
    FrameBase::Hide(card_album_ui::Then(std::move(onCompleted), actionClose), instant, holdCallback);
}

void CardStartPopup::OnClickContinue() {
    if (_isClosing) return;
    _isClosing = true;
    _lastGranted = false;
    GameData* data = GameData::Instance();
    const bool wasTaken = data && data->IsClaimFreeStartSeason();
    if (data && !wasTaken) {
        data->SetIsClaimFreeStartSeason(true);
        // Features whose rewards follow the album settle them (the win streak's card rewards).
        CardConfig::AlbumSeasonResetSync.Invoke();
        CardConfigSO::SetTimeStartPlayCardAlbumEvent();
    }

    // Once per season: the pack goes with the key of the season it was given in.
    platform::DateTime start, end;
    std::string seasonKey;
    const bool inSeason = CardConfigSO::TryGetActiveSeasonWindow(CardConfigSO::Now(), start, end, seasonKey);
    std::string lastKey = data ? data->LastFreeStartPackSeasonKey() : std::string();
    // A record from before the key was kept: a free start already taken was this season's pack.
    if (data && wasTaken && lastKey.empty() && inSeason) {
        data->SetLastFreeStartPackSeasonKey(seasonKey);
        lastKey = seasonKey;
    }
    if (!data || !inSeason || !CanGrantFreeStartPack(lastKey, seasonKey)) {
        platform::Debug::Log(std::string(LogTag) + "no free start pack: " +
                             (!data ? "no player record"
                              : !inSeason ? "no season runs"
                                          : "already given for " + seasonKey));
        Hide(actionClose);
        return;
    }
    data->SetPlaceClaimCardPack(FreePackPlacement);
    // The season counts as paid only once its pack waits: a grant that did nothing (no pack data)
    // leaves the key for a later Continue.
    CardConfigSO* config = CardConfig::Config();
    const auto waiting = [config] {
        const PackCardData* pack = config ? config->GetPackCardData(config->ResolveActivePackType(CardPackType::Silver))
                                          : nullptr;
        return pack ? pack->GetQuantityCardPackWaitOpen() : 0;
    };
    const int32_t before = waiting();
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 1, FreePackPlacement, false, true);
    if (waiting() <= before) {
        platform::Debug::LogError(std::string(LogTag) + "the free start pack could not be granted");
        Hide(actionClose);
        return;
    }
    data->SetLastFreeStartPackSeasonKey(seasonKey);
    _lastGranted = true;

    FrameManager* frames = FrameManager::Instance();
    std::function<void()> onClosed = actionClose;
    CardRewardPopup* pack = frames ? frames->Push<CardRewardPopup>([&onClosed](CardRewardPopup* popup) {
        popup->Init(CardPackType::Silver, std::move(onClosed), true);
    })
                                   : nullptr;
    if (!pack) {
        // The pack waits in its queue for the album's next hand-out; the opener goes on.
        platform::Debug::LogError(std::string(LogTag) + "the pack screen could not open; the free pack waits");
        Hide(actionClose);
        return;
    }
    Hide();
}
