/*
 * Draws the card album page from the config and the player record and keeps it current while it is
 * enabled. OnEnable subscribes to the page's events and makes the first display; the update
 * checker, the claim event and the tiles' callbacks then come back through the same UpdateDisplay,
 * which picks the state, fills the running view and ends with the progress. Tiles are made on the
 * first running display and bound again on later ones. OnDisable undoes the subscriptions by the
 * flags and references that OnEnable recorded. Scrolling and tile effects that follow a display
 * wait for the end of the frame.
 */
#include "events/cards/ui/HomeCardAlbum.h"

#include <optional>
#include <string>
#include <utility>

#include "ads/FitPositionWithAds.h"
#include "events/MasterPassPayload.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "events/seasonal/ThanksGivingService.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "home/support/InAppUpdateChecker.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/input/Input.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* got = object.Get()) got->SetActive(shown);
}
void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* got = text.Get()) got->SetText(value);
}

// A text that shows a value, or nothing at all when there is none.
void ShowValue(const platform::Ref<platform::Text>& text, const std::optional<std::string>& value) {
    platform::Text* got = text.Get();
    if (!got) return;
    got->SetText(value.value_or(std::string()));
    got->gameObject().SetActive(value.has_value());
}

// Takes the first reward of the type and does not add up: coins of 50 and then 20 give 50. An
// absent type gives no value rather than 0, so that ShowValue can hide the text while a real
// amount of 0 still shows.
std::optional<int32_t> FirstAmount(const std::vector<Reward>& rewards, Reward::Type type) {
    for (const Reward& reward : rewards)
        if (reward.type == type) return reward.amount;
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------- season visuals

void HomeCardAlbumSeason::HideAll() {
    for (platform::GameObject* object : {badgeRewardNormal.Get(), badgeRewardGrand.Get(), titleNormal.Get(),
                                         titleGrand.Get(), badgeNormal.Get(), badgeGrand.Get()})
        SetShown(object, false);
}

// ---------------------------------------------------------------------------- the page

CardConfigSO* HomeCardAlbum::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }

MenuBarManager* HomeCardAlbum::Bar() const {
    return menuBarManager ? menuBarManager.Get() : MenuBarManager::Instance();
}

// Asked again on each use, so the answer can change between two refreshes when the old season
// ends. Without a config it is the new season's set.
HomeCardAlbumSeason& HomeCardAlbum::Season() {
    const CardConfigSO* config = Config();
    return config && config->IsInOldEvent() ? SeasonOld : SeasonNew;
}

const char* HomeCardAlbum::ToolTipCard() const {
    const CardConfigSO* config = Config();
    return config && config->IsInOldEvent() ? ToolTipCardOld : ToolTipCardNew;
}

const char* HomeCardAlbum::ToolTipCardGrand() const {
    const CardConfigSO* config = Config();
    return config && config->IsInOldEvent() ? ToolTipCardGrandOld : ToolTipCardGrandNew;
}

void HomeCardAlbum::Awake() {
    // ShowSets uses this name without testing it for empty, so the default has to be in place
    // before the first display.
    if (cardAlbumItemTemplate.empty()) cardAlbumItemTemplate = card_album_templates::AlbumItemTemplate;
    hookInfor_.Bind(btnCardInfor.Get(), this, &HomeCardAlbum::ShowCardInforPopup);
    hookStar_.Bind(btnStarChest.Get(), this, &HomeCardAlbum::ShowStarChestPopup);
    hookToolTipCard_.Bind(btnToolTipCardInfor.Get(), this, &HomeCardAlbum::ShowToolTipCard);
    hookToolTipChest_.Bind(btnToolTipChestInfor.Get(), this, &HomeCardAlbum::ShowToolTipChest);
}

void HomeCardAlbum::OnDestroy() {
    hookInfor_.Unbind();
    hookStar_.Unbind();
    hookToolTipCard_.Unbind();
    hookToolTipChest_.Unbind();
    // After an OnDisable the reference is already empty and this does nothing.
    StopListeningUpdateChecker();
    if (CardConfigSO* config = Config()) config->SetAllNewCardIsOpen();
}

void HomeCardAlbum::OnEnable() {
    // 1. The update checker the boot made (never made here: making it would start a check).
    if (auto* checker = platform::FindObjectOfType<InAppUpdateChecker>()) {
        // Kept for two uses: removing the listener later, and the finished state in ShowState. It
        // has to be set before the UpdateDisplay below, or a finished season would ask for an
        // update without consulting the checker.
        _updateChecker = checker;
        checker->OnCheckCompleted.Add(this, &HomeCardAlbum::OnUpdateCheckCompleted);
    }
    // 2. A player past the tutorial sees the album from its top.
    if (const GameData* record = GameData::Instance(); record && record->IsShowTutDone()) ScrollTo(1.f);
    // 3.
    UpdateDisplay();
    // 4. One open per visit of a running season, paired with its close.
    CardConfigSO* config = Config();
    // Decided once, when the page opens. OnDisable goes by this flag and not by the config, so a
    // season that ends during the visit still gets its close, and one that starts during the visit
    // gets no close without an open.
    _isFeatureTrackingActive = config && config->IsInEvent();
    if (_isFeatureTrackingActive) CardAlbumTrackingService::TrackFeatureOpen();
    // 5.
    if (config) {
        config->EventCheckClaimReward.Add(this, &HomeCardAlbum::LoopCheckReward);
        // The config subscribed to is remembered because Config() follows the public cardConfig,
        // which may point elsewhere by the time OnDisable removes the listener.
        listenedConfig_ = config;
        listeningClaim_ = true;
    }
    GameConst::OnChangeStar.Add(this, &HomeCardAlbum::OnChangeStar);
    listeningStar_ = true;
    // 6.
    CheckChangeRewardByCard();
    // 7.
    CardConfig::SetDataCloudSave();
    if (CardAlbumSaveService::HasValueChange()) CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    // 8.
    ApplyGridPadding();
}

void HomeCardAlbum::OnDisable() {
    StopListeningUpdateChecker();
    if (_isFeatureTrackingActive) CardAlbumTrackingService::TrackFeatureClose();
    // Cleared at once, so one open can't be followed by two closes.
    _isFeatureTrackingActive = false;
    if (listeningClaim_)
        if (CardConfigSO* config = listenedConfig_.Get()) config->EventCheckClaimReward.Remove(this, &HomeCardAlbum::LoopCheckReward);
    listeningClaim_ = false;
    listenedConfig_.Reset();
    if (listeningStar_) GameConst::OnChangeStar.Remove(this, &HomeCardAlbum::OnChangeStar);
    listeningStar_ = false;
    // The cards looked at on the page stop counting as new.
    if (CardConfigSO* config = Config()) config->SetAllNewCardIsOpen();
    // Asked after the marking above, so any change it makes can go out with the same sync. A visit
    // that changed nothing starts none.
    if (CardAlbumSaveService::HasValueChange()) CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void HomeCardAlbum::StopListeningUpdateChecker() {
    if (InAppUpdateChecker* checker = _updateChecker.Get())
        checker->OnCheckCompleted.Remove(this, &HomeCardAlbum::OnUpdateCheckCompleted);
    // Until the next OnEnable finds a checker, a refresh of a finished season takes ShowState's
    // branch without one.
    _updateChecker.Reset();
}

void HomeCardAlbum::OnUpdateCheckCompleted() {
    if (isActiveAndEnabled()) UpdateDisplay();
}

void HomeCardAlbum::OnChangeStar(ChangeStarArgs) {
    // The event's argument is not used. The total is read from the record, as in ShowRunning, so
    // both paths show the same number.
    if (const GameData* record = GameData::Instance()) SetText(txtStarChest, std::to_string(record->star));
}

void HomeCardAlbum::Update() {
    if (platform::Text* countdown = txtCountDown.Get()) {
        const CardConfigSO* config = Config();
        // Runs each frame whatever state the page shows, and a missing config reads as finished.
        if (!config || config->IsEndSeason()) {
            countdown->SetText(FinishedText);
        } else {
            const int64_t seconds = config->GetTimeRemainingBySecond();
            // A remainder below zero is shown as zero: -3 seconds formats like 0.
            countdown->SetText(TextFormatUtils::FormatTimerDefault(
                platform::TimeSpan::FromSeconds(static_cast<double>(seconds > 0 ? seconds : 0))));
        }
    }
    if (platform::GameObject* tooltip = toolTipChest.Get(); tooltip && tooltip->activeSelf()) {
        // Mouse and touch are both looked at, and only a press that begins in this frame counts: a
        // finger already held down does not close the tooltip. The place of the press is not
        // tested, so one on the tooltip itself closes it too.
        bool touchBegan = platform::Input::GetMouseButtonDown(0);
        for (const platform::Touch& touch : platform::Input::touches())
            if (touch.phase == platform::TouchPhase::Began) touchBegan = true;
        if (touchBegan) tooltip->SetActive(false);
    }
}

// Can be called again at any time, since the steps set their objects outright instead of toggling
// them. The progress is drawn in every state, while the season's visuals and the tiles are touched
// only when it runs.
void HomeCardAlbum::UpdateDisplay() {
    CardConfigSO* config = Config();
    ShowState(config);
    if (config && config->IsInEvent()) ShowRunning(*config);
    ShowProgress(config);
}

// Shows either the album alone or the block with one caption. The captions are hidden first, so
// the one from the previous refresh can't stay beside the new one. With no config all three flags
// are false, which ends in the block with txtCommingSoon.
void HomeCardAlbum::ShowState(CardConfigSO* config) {
    const bool started = config && config->IsStartEvent(/*isOldSeason=*/true);
    const bool ended = config && config->IsEndSeason();
    const bool running = config && config->IsInEvent();
    for (const auto* object : {&groupBlock, &txtLevelUnlock, &txtCommingSoon, &txtStayTune, &txtUpdateGame})
        SetShown(*object, false);
    SetShown(groupCardAlbum, running);
    if (running) return;
    SetShown(groupBlock, true);
    if (!ended) {
        // Begun but not running: the player is below the unlock level.
        SetShown(started ? txtLevelUnlock : txtCommingSoon, true);
        return;
    }
    const TrustTimeProvider* clock = TrustTimeProvider::Exists() ? TrustTimeProvider::Instance() : nullptr;
    // A clock that does not exist counts as untrusted.
    const bool trusted = clock && clock->IsTrusted();
    // The checker OnEnable found; the page never searches the scene on a refresh.
    const InAppUpdateChecker* checker = _updateChecker.Get();
    if (trusted && checker) {
        const bool update = checker->IsUpdateAvailable();
        SetShown(txtUpdateGame, update);
        SetShown(txtStayTune, !update);
    } else {
        // Without a trusted clock (or a checker) the season may only look finished: an update is
        // the safe ask.
        SetShown(txtUpdateGame, true);
    }
}

// Both seasons are hidden before the current one is lit. Otherwise a refresh after the change of
// season would leave the old title and badges standing next to the new ones.
void HomeCardAlbum::ShowRunning(CardConfigSO& config) {
    SeasonOld.HideAll();
    SeasonNew.HideAll();
    CardCollectionAlbum& collection = config.cardCollectionAlbum;
    if (platform::Image* decor = bgDecorTop.Get()) {
        decor->SetSprite(SpriteDecorTop());
        // Has to follow SetSprite, since the native size is that of the sprite the image holds at
        // the time.
        decor->SetNativeSize();
    }
    if (platform::Image* chest = imgChestReward.Get()) {
        chest->SetSprite(collection.ChestReward());
        chest->SetNativeSize();
    }
    if (const GameData* record = GameData::Instance()) SetText(txtStarChest, std::to_string(record->star));
    // One flag drives all three pairs below, so the title, the badge and the reward badge can't
    // disagree about the process.
    const bool normal = collection.IsNormalProcess();
    SetShown(TitleNormal(), normal);
    SetShown(BadgeNormal(), normal);
    SetShown(BadgeRewardNormal(), normal);
    SetShown(TitleGrand(), !normal);
    SetShown(BadgeGrand(), !normal);
    SetShown(BadgeRewardGrand(), !normal);
    const bool claimed = config.IsClaimed();
    SetShown(groupProgress, !claimed);
    SetShown(groupClaimed, claimed);

    // A local copy that feeds the tooltip panel and both texts, so they describe the same rewards
    // within one display.
    const std::vector<Reward> rewards = collection.GetRewards();
    // A kind gone from the rewards since the last display shows nothing.
    if (RewardsGroupPanel* panel = rewardTooltipPanel.Get()) {
        panel->Clear();
        panel->UpdateText(rewards);
    }
    // A collection without one of the two kinds shows nothing for it.
    const std::optional<int32_t> boosters = FirstAmount(rewards, Reward::Type::MagicBox);
    const std::optional<int32_t> coins = FirstAmount(rewards, Reward::Type::Coins);
    // Boosters carry a prefix and coins do not: amounts of 3 and 500 show as "x3" and "500".
    ShowValue(txtBoosterValue, boosters ? std::optional<std::string>("x" + std::to_string(*boosters)) : std::nullopt);
    ShowValue(txtCoinValue, coins ? std::optional<std::string>(std::to_string(*coins)) : std::nullopt);

    ShowSets(config);

    // Before the tutorial the page stands at the bottom; while its forced part runs the page is
    // the tutorial's (its scroll to the top would jump back).
    const GameData* record = GameData::Instance();
    // Each refresh before the tutorial is done queues this jump, not only the first one. The last
    // test matters because a tile's callback can refresh the page while it is not active, when no
    // coroutine should be started.
    if (record && !record->IsShowTutDone() && !ForcedTutorialRunning() && isActiveAndEnabled())
        StartCoroutine(ScrollToBottomAtEndOfFrame());
}

// Without a tutorial component nothing owns the scroll, so the page may move it.
bool HomeCardAlbum::ForcedTutorialRunning() const {
    const ForceTutorialStart* tutorial = forceTutorialStart.Get();
    return tutorial && tutorial->IsRunning();
}

// Tile i stands for sets[i], and the rest of the function relies on the two keeping the same
// order. With 10 tiles made and 8 sets left, tiles 8 and 9 are hidden but kept, and they come back
// if the sets do.
void HomeCardAlbum::ShowSets(CardConfigSO& config) {
    std::vector<CardAlbumData>& sets = config.cardCollectionAlbum.CardAlbumDatas();
    platform::Transform* parent = rootSpawnCardAlbum ? rootSpawnCardAlbum.Get() : &transform();
    // Read before the loop fills the list: the end of the function still has to know whether this
    // call made the tiles, as the move-out effect plays only then.
    const bool firstDisplay = cardAlbumItems.empty();
    if (firstDisplay) {
        const std::string& name = cardAlbumItemTemplate;  // Awake gave it its default
        for (size_t i = 0; i < sets.size(); ++i) {
            platform::GameObject* copy = platform::Instantiate(name, parent);
            CardAlbumItem* item = copy ? copy->GetComponent<CardAlbumItem>() : nullptr;
            if (!item) {
                platform::Debug::LogError("[HomeCardAlbum] no tile template \"" + name + "\"");
                // A copy without the tile component would otherwise stay under the parent with
                // nothing referring to it.
                if (copy) platform::Object::Destroy(copy);
                // All sets share one template name, so going on would only repeat the error. If no
                // tile was made the list stays empty and the next display tries again.
                break;
            }
            cardAlbumItems.emplace_back(item);
        }
    }
    // The callbacks below hold this reference instead of a raw pointer, because a tile may call
    // back after the page is gone.
    platform::Ref<HomeCardAlbum> self(this);
    for (size_t i = 0; i < cardAlbumItems.size(); ++i) {
        CardAlbumItem* item = cardAlbumItems[i].Get();
        if (!item) continue;
        // An album that lost sets since the tiles were made hides the extra tiles.
        item->gameObject().SetActive(i < sets.size());
        if (i >= sets.size()) continue;
        item->cardConfig = &config;
        // The tile is handed a pointer into the config's own vector. Adding or removing sets can
        // invalidate such a pointer, so the tiles need a new display after any change to that
        // list.
        item->Init(&sets[i], [self] {
            if (HomeCardAlbum* page = self.Get()) page->UpdateDisplay();
        }, false);
    }
    if (firstDisplay && !cardAlbumItems.empty() && isActiveAndEnabled()) StartCoroutine(MoveOutAtEndOfFrame());
}

// With 45 of 180 cards the slider stands at 0.25 and the text reads "45/180". An empty collection
// or a missing config gives 0 and "0/0" without dividing by zero.
void HomeCardAlbum::ShowProgress(CardConfigSO* config) {
    const int32_t owned = config ? config->cardCollectionAlbum.CountCardAchieve() : 0;
    const int32_t all = config ? config->cardCollectionAlbum.CountAllCard() : 0;
    if (platform::Slider* slider = sliderFillCardAchieve.Get())
        slider->SetValue(all > 0 ? static_cast<float>(owned) / static_cast<float>(all) : 0.f);
    SetText(txtCountCardAchieve, std::to_string(owned) + "/" + std::to_string(all));
}

platform::Routine HomeCardAlbum::MoveOutAtEndOfFrame() {
    // Taken before the wait because the page can be destroyed during it. After the wait only the
    // pointer got from this reference may be used, not the members directly.
    platform::Ref<HomeCardAlbum> self(this);
    co_await platform::WaitForEndOfFrame{};
    HomeCardAlbum* page = self.Get();
    if (!page) co_return;
    platform::Transform* parent = page->rootSpawnCardAlbum ? page->rootSpawnCardAlbum.Get() : &page->transform();
    for (const platform::Ref<CardAlbumItem>& item : page->cardAlbumItems)
        if (CardAlbumItem* tile = item.Get(); tile && tile->gameObject().activeSelf()) tile->MoveOutEffect(parent);
}

platform::Routine HomeCardAlbum::ScrollToBottomAtEndOfFrame() {
    platform::Ref<HomeCardAlbum> self(this);
    co_await platform::WaitForEndOfFrame{};
    HomeCardAlbum* page = self.Get();
    // A forced part begun since the jump was queued keeps the page.
    if (!page || page->ForcedTutorialRunning()) co_return;
    // The tutorial's last step scrolls back over the whole album.
    page->ScrollTo(0.f);
    if (platform::ScrollRect* scroll = page->scrollRect.Get())
        if (platform::RectTransform* content = scroll->content())
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

// The position is normalized: 1 is the top of the album and 0 its bottom.
void HomeCardAlbum::ScrollTo(float verticalPosition) {
    if (platform::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(verticalPosition);
}

// Pads the bottom of the grid so the last row can clear the menu bar and the banner. Without a bar
// or its fit component both of those parts are 0 and bottomPadding alone remains.
void HomeCardAlbum::ApplyGridPadding() {
    platform::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (!grid) return;
    int bannerY = 0;
    int fitHeight = 0;
    if (MenuBarManager* bar = Bar())
        if (FitPositionWithAds* fit = bar->FitPositionWithAds()) {
            bannerY = FitPositionWithAds::IsWithoutBanner() ? fit->GetPositionYWithNoAds() : fit->GetPositionYWithAds();
            platform::RectTransform* rect = fit->target ? fit->target.Get()
                                                        : dynamic_cast<platform::RectTransform*>(&fit->transform());
            // The height as a whole number first, then halved (truncating).
            if (rect) fitHeight = static_cast<int>(rect->rect().height) / 2;
        }
    // For example, a banner offset of 100, a bottomPadding of 20 and a height of 151.8 give 100 +
    // 20 + 75 = 195, as 151.8 becomes 151 and its half 75.
    appliedBottomPadding_ = bannerY + bottomPadding + fitHeight;
    // Changed on a copy and written back whole, so the other three sides keep their values.
    platform::RectOffset padding = grid->padding();
    padding.bottom = appliedBottomPadding_;
    grid->SetPadding(padding);
}

// Refreshes in any case, and moves the player only when a reward is waiting.
void HomeCardAlbum::LoopCheckReward() {
    UpdateDisplay();
    const CardConfigSO* config = Config();
    if (!config || !config->HasReward()) return;
    // The claim flow runs on the Home tab.
    if (MenuBarManager* bar = Bar()) bar->Focus(MenuBarOption::Home, true);
}

void HomeCardAlbum::CheckChangeRewardByCard() {
    // The win streak's card-album rewards follow the album: its sync listens on the album's
    // season-sync event.
    CardConfig::AlbumSeasonResetSync.Invoke();
    HomeLiveOps& ops = HomeLiveOps::Current();
    MasterPassPayload* payload = ops.MasterPassFindPayload();
    if (!payload) return;
    const GameData* record = GameData::Instance();
    // Without a record the flag is written as false, not left at its earlier value.
    payload->isChangeByCardSeason = record && record->IsClaimFreeStartSeason();
    ops.MasterPassSavePayload(payload);
    ThanksGivingService::CheckAndLatchCardAlbumSeason();
}

// ---------------------------------------------------------------------------- buttons

void HomeCardAlbum::ShowCardInforPopup() {
    // Tracked before the frame manager is looked up, so the tap counts even when no popup can
    // open.
    CardAlbumTrackingService::TrackTutorialCheck();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    const CardConfigSO* config = Config();
    const bool normal = !config || config->cardCollectionAlbum.IsNormalProcess();
    frames->Push<CardInforPopup>([normal](CardInforPopup* popup) {
        popup->_isNormal = normal;
        // Keeps an action set by ShowCardInforPopupTut from running when an ordinary visit closes.
        popup->actionClose = nullptr;
    });
}

void HomeCardAlbum::ShowCardInforPopupTut(std::function<void()> onClosed) {
    CardAlbumTrackingService::TrackForcedTutorialCheck();
    FrameManager* frames = FrameManager::Instance();
    const CardConfigSO* config = Config();
    const bool normal = !config || config->cardCollectionAlbum.IsNormalProcess();
    // onClosed is captured by reference, so this relies on Push running the setup before it
    // returns. It is moved from only inside the setup: when there is no frame manager, or the
    // setup did not run, it is still whole for the fallback below.
    CardInforPopup* shown = frames ? frames->Push<CardInforPopup>([normal, &onClosed](CardInforPopup* popup) {
        popup->_isNormal = normal;
        popup->actionClose = std::move(onClosed);
    })
                                   : nullptr;
    // No preview could open: the tutorial goes on without it rather than waiting for a close that
    // never comes.
    if (!shown) {
        platform::Debug::LogError("[HomeCardAlbum] the card information popup could not open");
        if (onClosed) onClosed();
    }
}

void HomeCardAlbum::ShowStarChestPopup() {
    CardAlbumTrackingService::TrackStarTradeCheck();
    CardStarChestPopup::Open();
}

void HomeCardAlbum::ShowTutFirstTime(std::function<void()> completeAction) {
    if (ForceTutorialStart* tutorial = forceTutorialStart.Get()) {
        tutorial->Show(std::move(completeAction));
        return;
    }
    if (completeAction) completeAction();
}

void HomeCardAlbum::ShowToolTipCard() {
    CardAlbumTrackingService::TrackInfoInspect();
    KitButton* button = btnToolTipCardInfor.Get();
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!button || !tooltip) return;
    const CardConfigSO* config = Config();
    // A missing config is treated as the normal process, here as in the two popup methods.
    const bool normal = !config || config->cardCollectionAlbum.IsNormalProcess();
    // The pivot is the button's image.
    platform::GameObject* pivot = &button->gameObject();
    if (platform::Image* image = button->buttonImage.Get()) pivot = &image->gameObject();
    tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(normal ? ToolTipCard() : ToolTipCardGrand()), pivot,
                        ToolTipCardWidth, /*upsideDown=*/true);
}

void HomeCardAlbum::ShowToolTipChest() {
    CardAlbumTrackingService::TrackChestCheck();
    KitButton* button = btnToolTipChestInfor.Get();
    if (!button) return;
    ShowToolTipInfor(toolTipChest.Get(), button->transform().position());
}

void HomeCardAlbum::ShowToolTipInfor(platform::GameObject* target, platform::Vector3 worldPosition) {
    if (!target) return;
    // Moved before it is activated, so it does not appear at the place of its last use first.
    target->transform().SetPosition(worldPosition);
    if (UIAnimation* animation = animationTooltipChest.Get()) animation->Play();
    target->SetActive(true);
}
