/*
 * Runs one chest opening on screen, from the first tap to the close. OnShow clears what the last
 * showing left behind and locks the tap area until a start delay has passed. After that a tap in
 * OnTapArea draws a card from the session, and its look follows the level read from the session
 * payload. The last draw starts CoBreak, which leads to ShowResults, and the next tap goes to
 * CloseWithStars. The button's interactable flag is the gate between these phases, and _drawnCards
 * links the draws to the result cells and the duplicate stars. RegisterTemplate has to run before
 * the popup is built by name.
 */
#include "events/cards/chest_drop/ui/ChestDropRewardPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/PanelStarChest.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "events/cards/ui/StarExchange.h"
#include "ui_kit/kit/UiTemplate.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/widgets/TapCircleBlink.h"

namespace {

// Climbs are capped here: a start at 3 stars with 4 successful steps would be 7 and counts as 5.
constexpr int TopStarLevel = 5;

// Resolves the reference once and skips a part that is gone, so callers can pass unset fields. The
// compile-time branch lets one helper take both game objects and components, whose owner is
// switched instead.
template <class T>
void SetShown(const platform::Ref<T>& part, bool shown) {
    if (T* got = part.Get()) {
        if constexpr (std::is_same_v<T, platform::GameObject>)
            got->SetActive(shown);
        else
            got->gameObject().SetActive(shown);
    }
}

// The last sibling lies over the others of the same parent only, so a row moved here changes its
// place inside its group, not in the popup.
void ToFront(platform::GameObject* object) {
    if (object) object->transform().SetAsLastSibling();
}

void ScaleTo(platform::GameObject* object, float scale) {
    if (object) object->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace

// A config set on the popup wins over the one the service finds. The result can still be null,
// which ShowResults checks before it looks up a card's album.
CardConfigSO* ChestDropRewardPopup::Cards() const { return cardConfig ? cardConfig : ChestDropService::ResolveCardConfig(); }

// Same precedence as Cards. Callers treat null as "no chest" and fall back to level 0 and neutral
// colours.
const CardChestDropConfig* ChestDropRewardPopup::Chest() const {
    return chestDropConfig ? chestDropConfig : ChestDropService::ResolveChestDropConfig();
}

ChestDropRewardPopup::ChestDropRewardPopup() = default;
ChestDropRewardPopup::~ChestDropRewardPopup() = default;

// The popup's two texts follow the language: the title and the label that invites the closing tap.
std::unique_ptr<platform::LocalizedText> ChestDropRewardPopup::Localize(platform::GameObject* object, const char* term) {
    // Returns null when there is no object or no text on it, which leaves that label without
    // localization. The callback holds a Ref instead of the raw pointer, so a language change
    // after the text is destroyed does nothing.
    platform::Text* text = object ? object->GetComponent<platform::Text>() : nullptr;
    if (!text) return nullptr;
    platform::Ref<platform::Text> target(text);
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

// Reads txtTitle, txtClaim and tapArea, so these must be set before it runs: a null one is skipped
// here and not tried again.
void ChestDropRewardPopup::Awake() {
    _titleText = Localize(txtTitle.Get(), TitleTerm);
    _claimText = Localize(txtClaim.Get(), ClaimTerm);
    if (platform::Button* button = tapArea.Get()) button->onClick.AddListener(this, &ChestDropRewardPopup::OnTapArea);
}

// Undoes the listener from Awake and ends the running tweens, which would otherwise go on working
// on transforms of a popup that is being destroyed.
void ChestDropRewardPopup::OnDestroy() {
    if (platform::Button* button = tapArea.Get()) button->onClick.RemoveListener(this, &ChestDropRewardPopup::OnTapArea);
    if (platform::GameObject* root = groupCardsResult.Get()) platform::DOKill(&root->transform());
    for (auto& tween : _rowTweens)
        if (tween.IsActive()) tween.Kill();
    if (_claimTween.IsActive()) _claimTween.Kill();
}

// The action is kept until OnClose passes it to Hide. OnShow doesn't reset it, so a further
// showing without a new Init uses the same one.
void ChestDropRewardPopup::Init(std::function<void()> actionClose) { _closeAction = std::move(actionClose); }

// The session's level now: the starting chest's star level plus its climbs, at most the top.
int ChestDropRewardPopup::CurrentLevel() const {
    // Level 0 means that no config or no starting chest was found. It matches no star picture, so
    // the look built from it is neutral. A start at 2 stars with 1 successful step gives 3.
    const CardChestDropConfig* config = Chest();
    if (!config) return 0;
    const StarDropChestData* start = StartDropChestRuntime::GetStartingChest(*config);
    if (!start) return 0;
    return std::min(start->StarLevel() + ChestDropService::GetPayload()->openingStepsSucceeded, TopStarLevel);
}

const StarDropChestData* ChestDropRewardPopup::ChestAt(int level) const {
    const CardChestDropConfig* config = Chest();
    return config ? config->GetTierByStar(level) : nullptr;
}

// White is the fallback without a chest, and it is also what effects get once the session has
// ended.
platform::Color ChestDropRewardPopup::TapColorAt(int level) const {
    const StarDropChestData* chest = ChestAt(level);
    return chest ? chest->FxTapColor() : platform::Color{1, 1, 1, 1};
}

void ChestDropRewardPopup::ApplyFrameAndStars(int level) {
    // Star picture i stands for level i + 1, so level 3 shows index 2 alone and level 0 hides the
    // whole list.
    _shownLevel = level;
    for (size_t i = 0; i < listStarRarity.size(); ++i) SetShown(listStarRarity[i], static_cast<int>(i) + 1 == level);
    const StarDropChestData* chest = ChestAt(level);
    // Zero alpha makes the frame parts invisible while their objects stay active, so a later call
    // with a chest needs to restore just colour and sprite.
    const platform::Color clear{0, 0, 0, 0};
    if (platform::Image* decor = frameBgDecorImage.Get()) decor->SetColor(chest ? chest->FrameColor1() : clear);
    if (platform::Image* bg = frameBgImage.Get()) bg->SetColor(chest ? chest->FrameColor2() : clear);
    if (platform::Image* frame = frameSpriteImage.Get()) {
        frame->SetSprite(chest ? chest->FrameSprite() : std::string());
        frame->SetColor(chest ? platform::Color{1, 1, 1, 1} : clear);
    }
}

void ChestDropRewardPopup::ApplySkin(int level) {
    const CardChestDropConfig* config = Chest();
    platform::SkeletonGraphic* skeleton = chestSkeleton.Get();
    if (!config || !skeleton || !skeleton->skeleton()) return;
    // A level without a skin name keeps the skin that is on the skeleton now.
    const std::string skin = config->GetSkinForStarLevel(level);
    if (skin.empty()) return;
    skeleton->skeleton()->SetSkin(skin);
    // Must follow SetSkin: slots keep the attachments of the old skin until the setup pose is
    // applied again, so the chest would show parts of both.
    skeleton->skeleton()->SetSlotsToSetupPose();
}

void ChestDropRewardPopup::ApplyParticleColor(int level) {
    // The colour is stored before it is handed to the long-lived effects. Tap bursts are coloured
    // apart from this, in SpawnTapParticles.
    _persistentColor = TapColorAt(level);
    for (ChestDropFxColorByTier& entry : fxChangeColor) entry.SetColor(_persistentColor);
}

// Used when the popup opens and the parts may change at once. During play the colour changes with
// the tap, while skin and frame wait for CoSkinChange.
void ChestDropRewardPopup::ApplyStarLook(int level) {
    ApplyFrameAndStars(level);
    ApplySkin(level);
    ApplyParticleColor(level);
}

// With a total of 5 and 2 cards drawn, cells 0 and 1 get the active sprite, cells 2 to 4 the
// disabled one, and the chest icon sits on cell 2. Without a starting chest the total is 0 and the
// cells disappear.
void ChestDropRewardPopup::ApplyDrawCells(int level) {
    const CardChestDropConfig* config = Chest();
    const bool hasChest = config && StartDropChestRuntime::GetStartingChest(*config);
    const int total = hasChest ? CardChestDropConfig::ChestOpeningQuantity : 0;
    const int drawn = static_cast<int>(_drawnCards.size());
    for (size_t i = 0; i < listTapProgressCells.size(); ++i) {
        platform::Image* cell = listTapProgressCells[i].Get();
        if (!cell) continue;
        const int at = static_cast<int>(i);
        cell->gameObject().SetActive(at < total);
        cell->SetSprite(at < drawn ? spriteTapProgressActive : spriteTapProgressDisable);
    }
    platform::Image* icon = chestIconImage.Get();
    if (!icon) return;
    // Switched off first, so that the return after the last draw leaves the icon hidden. It comes
    // back on below once its sprite and place are set.
    icon->gameObject().SetActive(false);
    if (drawn >= total) return;
    const StarDropChestData* chest = ChestAt(level);
    icon->SetSprite(chest ? chest->ChestIcon() : std::string());
    // The number of cards drawn is also the index of the next free cell. If the list is shorter,
    // the icon stays where it was.
    if (static_cast<size_t>(drawn) < listTapProgressCells.size())
        if (platform::Image* cell = listTapProgressCells[static_cast<size_t>(drawn)].Get())
            ChestDropRectAlign::AlignTo(icon->gameObject().GetComponent<platform::RectTransform>(),
                                        cell->gameObject().GetComponent<platform::RectTransform>());
    icon->gameObject().SetActive(true);
}

// This flag is the popup's lock. It is shut during the start delay and the break, and OnTapArea
// reads it back through IsTapOpen.
void ChestDropRewardPopup::SetTapOpen(bool open) {
    if (platform::Button* button = tapArea.Get()) button->SetInteractable(open);
}

// The tap area takes every tap of the popup: what is brought to the front stays under it.
void ChestDropRewardPopup::KeepTapAreaOnTop() {
    if (platform::Button* button = tapArea.Get()) button->transform().SetAsLastSibling();
}

// Also asks for the button to be active in the hierarchy, so a call that reaches OnTapArea while
// the popup is switched off is ignored.
bool ChestDropRewardPopup::IsTapOpen() const {
    const platform::Button* button = tapArea.Get();
    return button && button->IsInteractable() && button->gameObject().activeInHierarchy();
}

int ChestDropRewardPopup::OpenedStarLevel() const {
    // Works from the start level saved in OnShow, because the session no longer has a starting
    // chest after its last draw and CurrentLevel then gives 0.
    if (_startLevel <= 0) return 0;
    return std::min(_startLevel + ChestDropService::GetPayload()->openingStepsSucceeded, TopStarLevel);
}

bool ChestDropRewardPopup::IsShowingResults() const { return _showingResults; }

void ChestDropRewardPopup::PlayAnim(const std::string& name, bool loop, const std::string& queued) {
    platform::SkeletonGraphic* skeleton = chestSkeleton.Get();
    platform::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    if (!state) return;
    // The loop flag applies to the named clip; the queued one loops and follows it on the same
    // track. Without a name the queued clip starts right away, and with neither the current
    // animation goes on.
    if (!name.empty()) {
        state->SetAnimation(0, name, loop);
        if (!queued.empty()) state->AddAnimation(0, queued, true, 0.f);
    } else if (!queued.empty()) {
        state->SetAnimation(0, queued, true);
    }
}

// Takes the handle by reference and empties it, so a second stop does nothing and a new routine
// can be stored in the same field.
void ChestDropRewardPopup::StopRoutine(platform::RoutineHandle& routine) {
    if (routine) StopCoroutine(routine);
    routine = {};
}

void ChestDropRewardPopup::StopIdleHint() {
    // Covers both stages of the hint: the wait that may still be running and the circle that may
    // already be blinking.
    StopRoutine(_coIdleHint);
    if (TapCircleBlink* blink = tapCircleBlink.Get()) blink->SetIsActive(false);
}

void ChestDropRewardPopup::StartIdleHint() {
    // Stopping first restarts the delay from zero and keeps a single wait alive, however fast the
    // taps come.
    StopIdleHint();
    _coIdleHint = StartCoroutine(CoIdleHint());
}

platform::Routine ChestDropRewardPopup::CoIdleHint() {
    co_await platform::WaitForSeconds{idleHintDelaySeconds};
    // Emptied before the hint shows because the wait is over: a later StopIdleHint then has just
    // the blinking to end.
    _coIdleHint = {};
    if (TapCircleBlink* blink = tapCircleBlink.Get()) blink->SetIsActive(true);
}

// The idle delay begins after the unlock, so the first hint comes after startAnimTapUnlockDelay
// plus idleHintDelaySeconds, unless a tap comes earlier.
platform::Routine ChestDropRewardPopup::CoStartAnimUnlock() {
    co_await platform::WaitForSeconds{startAnimTapUnlockDelay};
    _coStartAnimUnlock = {};
    SetTapOpen(true);
    StartIdleHint();
}

// The same popup object can be shown again, so each flag, counter, scale and visibility that a
// showing changes has to be put back here. A new piece of per-opening state belongs in this reset
// too.
void ChestDropRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Must be empty before ApplyDrawCells below, which takes its size as the number of filled
    // cells.
    _drawnCards.clear();
    _isCallHideDone = _isClosing = _tapForceFlip = _isBreakAnimDone = _showingResults = false;
    _numberStarDoneEffect = _totalStarNeedDoneEffect = _cardsHidden = 0;
    _lastPushX = 0.f;
    // Ends the motion left over from the last push, which would otherwise carry on in the new
    // showing.
    if (platform::Rigidbody2D* body = chestBody.Get()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0.f);
    }
    if (platform::GameObject* root = groupCardsResult.Get()) {
        platform::DOKill(&root->transform());
        ScaleTo(root, 1.f);
        root->SetActive(true);
        ToFront(root);
    }
    for (const auto& card : listCardResult) SetShown(card, false);
    // Killed before the scale is set: a tween still running would overwrite the 1 on its next
    // update. The rows below follow the same order.
    if (_claimTween.IsActive()) _claimTween.Kill();
    if (platform::GameObject* claim = txtClaim.Get()) {
        ScaleTo(claim, 1.f);
        claim->SetActive(false);
    }
    for (auto& tween : _rowTweens)
        if (tween.IsActive()) tween.Kill();
    _rowTweens.clear();
    for (const auto& row : listGroupCardsResult) {
        ScaleTo(row.Get(), 1.f);
        SetShown(row, false);
    }
    // Both lists are switched on here without a condition, so they suit parts that should be
    // visible from the start of an opening.
    for (const auto& part : listHideOnShowCardsResult) SetShown(part, true);
    for (const auto& part : listHideOnBreakDone) SetShown(part, true);
    // The result group was moved to the front above and would cover the tap area without this.
    KeepTapAreaOnTop();
    if (TapCircleBlink* blink = tapCircleBlink.Get()) blink->ResetForReuse();
    if (ChestDropCardFlyEffect* fly = cardFlyEffect.Get()) fly->Hide();
    ReturnAllParticles();
    const int level = CurrentLevel();
    const CardChestDropConfig* chestConfig = Chest();
    const StarDropChestData* start = chestConfig ? StartDropChestRuntime::GetStartingChest(*chestConfig) : nullptr;
    // Saved while the starting chest can still be read; OpenedStarLevel depends on it after the
    // session ends.
    _startLevel = start ? start->StarLevel() : 0;
    ApplyStarLook(level);
    ApplyDrawCells(level);
    if (const CardChestDropConfig* config = Chest()) StartDropChestRuntime::TrackStageOnce(*config);
    StopIdleHint();
    StopRoutine(_coSkinChange);
    StopRoutine(_coBreak);
    // Taps stay shut until CoStartAnimUnlock opens them, so the first draw can't come before its
    // delay has passed.
    SetTapOpen(false);
    if (!animStart.empty())
        PlayAnim(animStart, false, animIdle);
    else
        PlayAnim(std::string(), true, animIdle);
    // An unlock timer from an earlier showing would open the taps too soon, so it is dropped
    // before the new one starts.
    StopRoutine(_coStartAnimUnlock);
    _coStartAnimUnlock = StartCoroutine(CoStartAnimUnlock());
}

void ChestDropRewardPopup::OnTapArea() {
    // The order matters from here on: the chest is pushed for any accepted tap, the closing one
    // included, then the tap either closes the popup or draws a card.
    if (!IsTapOpen()) return;
    // The chest swings right, then left, then right...
    const float range = tapForceRandomRange;
    // The random part is added before the sign is chosen. With a force of 100 and a range of 20,
    // two taps could push by 93 and then by -108.
    float x = tapForce.x + platform::Random::Range(-range, range);
    if (_tapForceFlip) x = -x;
    _tapForceFlip = !_tapForceFlip;
    _lastPushX = x;
    if (platform::Rigidbody2D* body = chestBody.Get()) body->AddForce({x, tapForce.y}, tapForceMode);

    const CardChestDropConfig* config = Chest();
    // Besides the tap after the results, a tap without a config or an active session closes the
    // popup, so the player isn't stuck on a chest that gives nothing.
    if (!config || !StartDropChestRuntime::HasActiveSession(*config) || _showingResults) {
        CloseWithStars();
        return;
    }
    // Both values are read before the draw, which can change them. A count of 2 means that one
    // draw is left after this tap; 1 means that this is the last.
    const int before = StartDropChestRuntime::GetRemainingDraws(*config);
    const int level0 = CurrentLevel();
    CardUnitData* card = StartDropChestRuntime::DrawOneCard(*config, Cards());
    // A draw without a card adds nothing, which keeps null out of _drawnCards. The star code in
    // CloseWithStars relies on that when it reads quantities. The rest of the tap still runs.
    if (card) _drawnCards.push_back(card);
    // After the fifth draw the session has no starting chest: the cells and colour go neutral.
    const int level1 = CurrentLevel();
    ApplyDrawCells(level1);
    ApplyParticleColor(level1);

    StopIdleHint();
    // The burst takes the colour of the chest as it was when tapped, even if this draw has just
    // raised its level.
    _lastTapColor = TapColorAt(level0);
    SpawnTapParticles(_lastTapColor);
    if (before >= 2) {
        if (!animBreakTap.empty())
            PlayAnim(animBreakTap, false, animIdle);
        else
            PlayAnim(std::string(), true, animIdle);
        StartIdleHint();
    } else {
        // No tap is accepted while the chest breaks; CoBreak opens the area again once the results
        // are up.
        SetTapOpen(false);
        for (platform::GameObject* fx : {fxBreakDone.Get(), fxOpenChest.Get()}) {
            if (!fx) continue;
            fx->SetActive(true);
            for (platform::ParticleSystem* system : fx->GetComponentsInChildren<platform::ParticleSystem>(true)) {
                // Stopped and cleared before playing, so the effect starts from an empty state
                // even if particles of an earlier run are left.
                system->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
                system->Clear(true);
                system->Play(true);
            }
        }
        StopRoutine(_coBreak);
        _coBreak = StartCoroutine(CoBreak());
    }
    if (card)
        if (ChestDropCardFlyEffect* fly = cardFlyEffect.Get()) fly->Play(card);
    // A climb matters to the chest only while it stays for another draw. If a second climb comes
    // during the delay, the waiting change is dropped and the newer level is applied after a full
    // delay of its own.
    if (before >= 2 && level1 > level0) {
        StopRoutine(_coSkinChange);
        _coSkinChange = StartCoroutine(CoSkinChange(level1));
    }
}

platform::Routine ChestDropRewardPopup::CoSkinChange(int level) {
    // The level comes in as a value fixed at the tap. Reading CurrentLevel after the wait could
    // give 0 if the last draw has ended the session by then.
    co_await platform::WaitForSeconds{delaySkinChangeOnUpgrade};
    _coSkinChange = {};
    ApplySkin(level);
    // The burst starts in the same step as the new skin, frame and stars, so it covers the moment
    // they switch.
    SpawnUpgradeParticles();
    ApplyFrameAndStars(level);
}

// Without a skeleton or a break clip the wait is skipped and the chest goes at once. The loop ends
// on completion or after 600 frames, which is ten seconds at 60 frames a second and longer at a
// lower rate.
platform::Routine ChestDropRewardPopup::CoBreak() {
    platform::SkeletonGraphic* skeleton = chestSkeleton.Get();
    platform::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    if (state && !animBreakDone.empty()) {
        platform::TrackEntryPtr entry = state->SetAnimation(0, animBreakDone, false);
        // Bounded by the clip itself: an entry that never completes is let go after its length.
        for (int frames = 0; entry && !entry->IsComplete() && frames < 600; ++frames)
            co_await platform::WaitForNextFrame{};
    }
    _isBreakAnimDone = true;
    for (const auto& part : listHideOnBreakDone) SetShown(part, false);
    co_await platform::WaitForSeconds{delayShowCardsResult};
    _coBreak = {};
    // The results go up before taps open, so the next tap finds _showingResults set and closes the
    // popup.
    ShowResults();
    SetTapOpen(true);
}

void ChestDropRewardPopup::ShowResults() {
    _showingResults = true;
    for (const auto& part : listHideOnShowCardsResult) SetShown(part, false);
    if (ChestDropCardFlyEffect* fly = cardFlyEffect.Get()) fly->Hide();
    if (platform::GameObject* claim = txtClaim.Get()) {
        ScaleTo(claim, 1.f);
        claim->SetActive(true);
        ToFront(claim);
    }
    // A row appears at scale 1, grows to the pop scale and shrinks back to 1, so the pop takes the
    // sum of the two durations. Rows have no delay between them.
    for (const auto& ref : listGroupCardsResult) {
        platform::GameObject* row = ref.Get();
        if (!row) continue;
        platform::DOKill(&row->transform());
        ScaleTo(row, 1.f);
        row->SetActive(true);
        ToFront(row);
        platform::Sequence pop = platform::Tweens::Sequence();
        pop.Append(platform::DOScale(&row->transform(), listGroupCardsResultPopScale, listGroupCardsResultScaleUpDuration));
        pop.Append(platform::DOScale(&row->transform(), 1.f, listGroupCardsResultScaleDownDuration));
        pop.SetTarget(this);
        // The handle is kept so that OnShow and OnDestroy can end a pop that is still running.
        _rowTweens.push_back(pop);
    }
    // The claim label was moved to the front above; without this it would lie over the tap area.
    KeepTapAreaOnTop();
    CardConfigSO* cards = Cards();
    // Cell i shows the card of draw i. Spare cells are hidden, and cards beyond the last cell are
    // not shown. The album passed on is null when there is no card config.
    for (size_t i = 0; i < listCardResult.size(); ++i) {
        CardItem* cell = listCardResult[i].Get();
        if (!cell) continue;
        if (i >= _drawnCards.size()) {
            cell->gameObject().SetActive(false);
            continue;
        }
        CardAlbumData* set = cards ? cards->cardCollectionAlbum.GetCardAlbumDataByCardUnit(_drawnCards[i]) : nullptr;
        cell->gameObject().SetActive(true);
        cell->Init(set, _drawnCards[i], nullptr, true, false);
    }
}

void ChestDropRewardPopup::CloseWithStars() {
    // Further taps during the close still push the chest but must not start the stars or the
    // hiding again.
    if (_isClosing) return;
    _isClosing = true;
    // Closing without results finds the label inactive and leaves it alone. The callback holds its
    // own reference to the label, so it doesn't depend on the popup being alive.
    if (platform::GameObject* claim = txtClaim.Get(); claim && claim->activeSelf()) {
        if (_claimTween.IsActive()) _claimTween.Kill();
        platform::Ref<platform::GameObject> label(claim);
        _claimTween = platform::DOScale(&claim->transform(), 0.f, txtClaimScaleOutDuration)
                          .OnComplete([label] { SetShown(label, false); })
                          .SetTarget(this);
    }
    _totalStarNeedDoneEffect = 0;
    // A quantity above 1 marks a duplicate. With quantities 1, 3, 1, 2 and 1, two stars have to
    // land. The quantity is read now, at closing, not when the card was drawn.
    for (const CardUnitData* card : _drawnCards)
        if (card && card->Quantity() > 1) ++_totalStarNeedDoneEffect;
    // The callbacks below can run after the popup is destroyed, so they hold a Ref and check it
    // before they touch a member.
    platform::Ref<ChestDropRewardPopup> self(this);
    if (_totalStarNeedDoneEffect > 0 && panelStarChest) {
        panelStarChest->CallShow([self] {
            ChestDropRewardPopup* popup = self.Get();
            if (!popup) return;
            PanelStarChest* panel = popup->panelStarChest.Get();
            platform::Vector3 target{};
            // Stars fly to the panel's first child, so the order of the panel's children matters.
            // Without a panel or child the target stays at the zero vector.
            if (panel && panel->transform().childCount() > 0) target = panel->transform().GetChild(0)->position();
            // Serves as the index handed to each flying star and, after the loop, as the number of
            // stars launched.
            int k = 0;
            for (size_t i = 0; i < popup->_drawnCards.size(); ++i) {
                if (popup->_drawnCards[i]->Quantity() <= 1) continue;
                CardItem* cell = i < popup->listCardResult.size() ? popup->listCardResult[i].Get() : nullptr;
                if (!cell) continue;
                cell->ExChangeStar(target, k++, [self] {
                    if (ChestDropRewardPopup* shown = self.Get()) shown->StarLanded();
                }, &popup->transform());
            }
            // Duplicates without a cell to fly from count as landed.
            popup->_numberStarDoneEffect += popup->_totalStarNeedDoneEffect - k;
            // Needed when no star took off, as no landing would then finish the close. With 3
            // duplicates and 2 cells the count begins at 1, and the two landings bring it to 3.
            popup->TryFinishStars();
        });
        return;
    }
    // Also reached when there are duplicates but no star panel: the stars are left out and the
    // cards just hide.
    _totalStarNeedDoneEffect = 0;
    HideCardsAndClose();
}

// Runs once per star that arrives; the last arrival brings the count up to the total and lets the
// popup close.
void ChestDropRewardPopup::StarLanded() {
    if (PanelStarChest* panel = panelStarChest.Get()) panel->ShowVFX();
    ++_numberStarDoneEffect;
    TryFinishStars();
}

void ChestDropRewardPopup::TryFinishStars() {
    // The flag keeps the close to one run, since this is called after the launch and again for
    // each landing.
    if (_isCallHideDone || _numberStarDoneEffect < _totalStarNeedDoneEffect) return;
    _isCallHideDone = true;
    platform::Ref<ChestDropRewardPopup> self(this);
    // The popup closes after the star panel has finished hiding, or straight away if the panel is
    // gone.
    if (PanelStarChest* panel = panelStarChest.Get())
        panel->CallHide([self] {
            if (ChestDropRewardPopup* popup = self.Get()) popup->OnClose();
        });
    else
        OnClose();
}

void ChestDropRewardPopup::HideCardsAndClose() {
    std::vector<CardItem*> shown;
    // Collected before any card starts to hide, so the total is fixed by the time the first
    // callback comes, even if it comes immediately. Cells that aren't visible are left out, as
    // they have nothing to hide.
    for (size_t i = 0; i < _drawnCards.size() && i < listCardResult.size(); ++i)
        if (CardItem* cell = listCardResult[i].Get(); cell && cell->gameObject().activeInHierarchy()) shown.push_back(cell);
    if (shown.empty()) {
        OnClose();
        return;
    }
    const int total = static_cast<int>(shown.size());
    platform::Ref<ChestDropRewardPopup> self(this);
    for (CardItem* cell : shown)
        cell->HideCard([self, total] {
            ChestDropRewardPopup* popup = self.Get();
            // The last card to report closes the popup: with five cells shown, the fifth callback
            // does. _cardsHidden starts at 0 from OnShow.
            if (popup && ++popup->_cardsHidden == total) popup->OnClose();
        });
}

void ChestDropRewardPopup::OnClose() {
    // The pending waits are stopped before hiding, so that no hint, skin change or result display
    // starts on a popup that is going away.
    StopIdleHint();
    StopRoutine(_coSkinChange);
    StopRoutine(_coBreak);
    Hide(_closeAction);
}

// ---- particles ----

void ChestDropRewardPopup::SpawnTapParticles(platform::Color color) {
    // Bursts are reused: one is taken from the pool, or copied from the template if the pool has
    // none, and its end callback puts it back. Without a template a tap has no burst.
    ChestDropFxTapEffect* templ = fxTapTemplate.Get();
    if (!templ) return;
    platform::Transform* parent = fxTapSpawnPoint ? fxTapSpawnPoint.Get() : &transform();
    // A burst under an inactive parent would stay invisible, so the spawn point is switched on as
    // well.
    if (!parent->gameObject().activeSelf()) parent->gameObject().SetActive(true);
    ChestDropFxTapEffect* fx = nullptr;
    // Goes on past effects that were destroyed while in the pool, dropping them, until it finds a
    // live one or the pool is empty.
    while (!_fxTapPool.empty() && !fx) {
        fx = _fxTapPool.back().Get();
        _fxTapPool.pop_back();
    }
    if (!fx) fx = platform::Instantiate(templ, parent);
    if (!fx) return;
    fx->gameObject().SetActive(true);
    // Listed as active before Play, so the end callback finds the entry to remove even if it is
    // called at once.
    _fxTapActive.emplace_back(fx);
    fx->SetColor(color);
    platform::Ref<ChestDropRewardPopup> self(this);
    platform::Ref<ChestDropFxTapEffect> ref(fx);
    fx->Play([self, ref] {
        ChestDropRewardPopup* popup = self.Get();
        ChestDropFxTapEffect* done = ref.Get();
        if (!popup || !done) return;
        done->gameObject().SetActive(false);
        std::erase_if(popup->_fxTapActive, [done](const auto& r) { return r.Get() == done; });
        popup->_fxTapPool.push_back(ref);
    });
}

void ChestDropRewardPopup::SpawnUpgradeParticles() {
    // Pooled like the tap bursts, but without an end callback: CoReturnUpgrade takes the effect
    // back after a fixed time.
    ChestDropFxTapEffect* templ = fxUpgradeSkinTemplate.Get();
    if (!templ) return;
    platform::Transform* parent = fxUpgradeSkinSpawnPoint ? fxUpgradeSkinSpawnPoint.Get() : &transform();
    ChestDropFxTapEffect* fx = nullptr;
    while (!_fxUpgradeSkinPool.empty() && !fx) {
        fx = _fxUpgradeSkinPool.back().Get();
        _fxUpgradeSkinPool.pop_back();
    }
    if (!fx) fx = platform::Instantiate(templ, parent);
    if (!fx) return;
    fx->gameObject().SetActive(true);
    _fxUpgradeSkinActive.emplace_back(fx);
    fx->Play(nullptr);
    // The handle is stored so that ReturnAllParticles can cancel the return. Handles of finished
    // routines stay in the list until then.
    _fxUpgradeSkinReturnRoutines.push_back(StartCoroutine(CoReturnUpgrade(platform::Ref<ChestDropFxTapEffect>(fx))));
}

platform::Routine ChestDropRewardPopup::CoReturnUpgrade(platform::Ref<ChestDropFxTapEffect> ref) {
    // The reference is a by-value parameter, so the coroutine keeps its own copy through the wait.
    // It is resolved afterwards because the effect may have been destroyed meanwhile.
    co_await platform::WaitForSeconds{fxUpgradeSkinDuration};
    ChestDropFxTapEffect* fx = ref.Get();
    if (!fx) co_return;
    fx->StopImmediate();
    fx->gameObject().SetActive(false);
    std::erase_if(_fxUpgradeSkinActive, [fx](const auto& r) { return r.Get() == fx; });
    _fxUpgradeSkinPool.push_back(ref);
}

void ChestDropRewardPopup::ReturnAllParticles() {
    // Live effects go back to their pool and destroyed ones are dropped. The active lists are
    // cleared after the loops, since erasing inside them would break the iteration.
    for (const auto& ref : _fxTapActive)
        if (ChestDropFxTapEffect* fx = ref.Get()) {
            fx->StopImmediate();
            fx->gameObject().SetActive(false);
            _fxTapPool.push_back(ref);
        }
    _fxTapActive.clear();
    // The return routines must end before their effects are pooled here. One that fired later
    // would put the same effect in the pool twice, and two bursts would then share it.
    for (auto& routine : _fxUpgradeSkinReturnRoutines) StopRoutine(routine);
    _fxUpgradeSkinReturnRoutines.clear();
    for (const auto& ref : _fxUpgradeSkinActive)
        if (ChestDropFxTapEffect* fx = ref.Get()) {
            fx->StopImmediate();
            fx->gameObject().SetActive(false);
            _fxUpgradeSkinPool.push_back(ref);
        }
    _fxUpgradeSkinActive.clear();
    for (platform::GameObject* fx : {fxBreakDone.Get(), fxOpenChest.Get()}) {
        if (!fx) continue;
        // Cleared before the object is switched off, so no old particles are left for the next
        // time it is shown.
        for (platform::ParticleSystem* system : fx->GetComponentsInChildren<platform::ParticleSystem>(true)) {
            system->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
            system->Clear(true);
        }
        fx->SetActive(false);
    }
}

// ---- the template ----

namespace {

constexpr const char* FxTapKey = "ChestDropRewardPopup/FxTap";
constexpr const char* FxUpgradeKey = "ChestDropRewardPopup/FxUpgrade";

// The continuous rate is 0 and looping is off, so the particles come from the single burst entry.
// Play on awake is off because the popup starts the effect itself, after it has set the colour.
void BuildBurst(platform::GameObject& root) {
    auto* fx = root.AddComponent<ChestDropFxTapEffect>();
    auto* system = UiTemplate::Child(root, "Burst", {0, 0}, {10, 10})->AddComponent<platform::ParticleSystem>();
    system->main().loop = false;
    system->main().playOnAwake = false;
    system->main().duration = 0.3f;
    system->main().startLifetime = 0.4f;
    system->emission().rateOverTime = 0.f;
    system->emission().bursts = {platform::ParticleBurst{0.f, 12, 1, 0.01f}};
    ChestDropFxColorByTier colour;
    colour.colorTargets.emplace_back(system);
    fx->colorByTierList.push_back(colour);
}

// The copy of a burst template the popup keeps (inactive) as its pool's original.
ChestDropFxTapEffect* BurstOriginal(platform::GameObject& parent, const char* key) {
    // If nothing can be built the template field stays null, and the spawn methods then return
    // early. The original is inactive, so its copies are switched on when they are taken.
    platform::GameObject* fx = platform::Templates::Build(key, &parent.transform());
    if (!fx) return nullptr;
    fx->SetActive(false);
    return fx->GetComponent<ChestDropFxTapEffect>();
}

// Builds the star both for the shared template and for the popup's own inactive original, so the
// two have the same parts.
void BuildStar(platform::GameObject& starObject) {
    auto* star = starObject.AddComponent<StarExchange>();
    star->model = UiTemplate::Child(starObject, "Star", {0, 0}, {80, 80});
    star->txtStarValue = UiTemplate::TextChild(starObject, "TxtStarValue", {0, 50}, {80, 40}, "");
    star->fxExchange = UiTemplate::Child(starObject, "FxExchange", {0, 0}, {120, 120});
}

// Starts inactive; the last draw switches it on and plays its systems, and ReturnAllParticles
// switches it off again.
platform::GameObject* BuildGlow(platform::GameObject& parent, const std::string& name, platform::Vector2 size) {
    platform::GameObject* root = UiTemplate::Child(parent, name, {0, 0}, size);
    auto* system = root->AddComponent<platform::ParticleSystem>();
    system->main().loop = false;
    system->main().playOnAwake = false;
    system->main().duration = 0.5f;
    system->main().startLifetime = 0.6f;
    system->emission().rateOverTime = 0.f;
    system->emission().bursts = {platform::ParticleBurst{0.f, 24, 1, 0.01f}};
    root->SetActive(false);
    return root;
}

// Children are added from bottom to top: Lock and Back come after Face and lie over it. The card
// starts inactive, and ShowResults turns on as many as were drawn.
CardItem* BuildResultCard(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                          StarExchange* starTemplate) {
    platform::GameObject* root = UiTemplate::Child(parent, name, position, {180, 250});
    auto* card = root->AddComponent<CardItem>();
    card->image = root->AddComponent<platform::Image>();
    platform::GameObject* face = UiTemplate::Child(*root, "Face", {0, 0}, {180, 250});
    card->activeObj = face;
    card->imgFrameBound = UiTemplate::Child(*face, "Frame", {0, 0}, {180, 250})->AddComponent<platform::Image>();
    card->imgRibbon = UiTemplate::Child(*face, "Ribbon", {0, -100}, {180, 44})->AddComponent<platform::Image>();
    card->txtName = UiTemplate::TextChild(*face, "TxtName", {0, -100}, {170, 36}, "");
    card->imgNew = UiTemplate::Child(*face, "ImgNew", {62, 108}, {54, 36});
    platform::GameObject* badge = UiTemplate::Child(*face, "ImgNum", {72, 108}, {54, 54});
    card->imgNum = badge->AddComponent<platform::Image>();
    card->txtNum = UiTemplate::TextChild(*badge, "TxtNum", {0, 0}, {54, 54}, "");
    platform::GameObject* stars = UiTemplate::Child(*face, "Stars", {0, 90}, {180, 36});
    platform::GameObject* special = UiTemplate::Child(*face, "StarsSecret", {0, 90}, {180, 36});
    for (int i = 0; i < 6; ++i) {
        // Six centres, 36 apart, run from -90 to 90. The normal and the special star of an index
        // share the same place.
        const float x = -90.f + 36.f * static_cast<float>(i);
        card->listStars.emplace_back(
            UiTemplate::Child(*stars, "Star" + std::to_string(i), {x, 0}, {32, 32})->AddComponent<platform::Image>());
        card->listStarsSpecial.emplace_back(
            UiTemplate::Child(*special, "Star" + std::to_string(i), {x, 0}, {32, 32})->AddComponent<platform::Image>());
    }
    platform::GameObject* lock = UiTemplate::Child(*root, "Lock", {0, 0}, {180, 250});
    card->lockImg = lock->AddComponent<platform::Image>();
    card->txtNameDisable = UiTemplate::TextChild(*lock, "TxtNameDisable", {0, -100}, {170, 36}, "");
    card->backImg = UiTemplate::Child(*root, "Back", {0, 0}, {180, 250})->AddComponent<platform::Image>();
    card->starExchangeTemplate = starTemplate;
    root->SetActive(false);
    return card;
}

}  // namespace

// A name that is already registered is skipped, so this can be called again without replacing
// anything.
void ChestDropRewardPopup::RegisterTemplate() {
    // The duplicate's flying star, shared with the pack-opening screen (whichever registers first).
    if (!platform::Templates::Has(CardItem::StarTemplateName))
        platform::Templates::Register(
            CardItem::StarTemplateName, [](platform::GameObject& root) { BuildStar(root); },
            platform::Templates::TransformOf<platform::RectTransform>());
    // The popup's builder makes its burst originals from these two keys, so they have to be
    // registered by the time a popup is built.
    for (const char* key : {FxTapKey, FxUpgradeKey})
        if (!platform::Templates::Has(key))
            platform::Templates::Register(key, [](platform::GameObject& root) { BuildBurst(root); },
                                          platform::Templates::TransformOf<platform::RectTransform>());
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<ChestDropRewardPopup>();
            popup->frameBgImage = UiTemplate::Child(root, "FrameBg", {0, 0}, {1080, 1920})->AddComponent<platform::Image>();
            popup->frameBgDecorImage =
                UiTemplate::Child(root, "FrameBgDecor", {0, 0}, {1000, 1400})->AddComponent<platform::Image>();
            popup->frameSpriteImage =
                UiTemplate::Child(root, "FrameSprite", {0, 0}, {900, 1200})->AddComponent<platform::Image>();
            platform::GameObject* title = &UiTemplate::TextChild(root, "TxtTitle", {0, 620}, {800, 100}, "")->gameObject();
            popup->txtTitle = title;
            platform::GameObject* stars = UiTemplate::Child(root, "StarRarity", {0, 520}, {400, 60});
            // The pictures share one position and start hidden, since ApplyFrameAndStars shows at
            // most one of them at a time.
            for (int i = 0; i < StarLevelCount; ++i) {
                platform::GameObject* star = UiTemplate::Child(*stars, "Star" + std::to_string(i + 1), {0, 0}, {360, 60});
                star->AddComponent<platform::Image>()->SetSprite("chest_drop_stars_" + std::to_string(i + 1));
                star->SetActive(false);
                popup->listStarRarity.emplace_back(star);
            }
            // The chest gets a plain image, and chestSkeleton is not set in this builder. As long
            // as it is unset, the skin and clip code returns early and the tap shows through the
            // push, the bursts and the cells.
            platform::GameObject* chest = UiTemplate::Child(root, "Chest", {0, 0}, {420, 420});
            chest->AddComponent<platform::Image>()->SetSprite("chest_drop_chest");
            auto* body = chest->AddComponent<platform::Rigidbody2D>();
            // No gravity, and a drag that stops a knock within a few tens of pixels: the
            // alternating pushes sway the chest about its place.
            body->SetGravityScale(0.f);
            body->SetDrag(4.f);
            popup->chestBody = body;
            popup->fxTapSpawnPoint = &UiTemplate::Child(root, "FxTapSpawn", {0, 0}, {10, 10})->transform();
            popup->fxTapTemplate = BurstOriginal(root, FxTapKey);
            popup->fxUpgradeSkinSpawnPoint = &UiTemplate::Child(root, "FxUpgradeSpawn", {0, 0}, {10, 10})->transform();
            popup->fxUpgradeSkinTemplate = BurstOriginal(root, FxUpgradeKey);
            popup->fxBreakDone = BuildGlow(root, "FxBreakDone", {600, 600});
            popup->fxOpenChest = BuildGlow(root, "FxOpenChest", {800, 800});
            platform::GameObject* cells = UiTemplate::Child(root, "TapProgress", {0, -380}, {600, 80});
            for (int i = 0; i < DrawCellCount; ++i) {
                platform::GameObject* cell =
                    UiTemplate::Child(*cells, "Cell" + std::to_string(i), {-240.f + 120.f * i, 0}, {100, 60});
                popup->listTapProgressCells.emplace_back(cell->AddComponent<platform::Image>());
            }
            // Created after the cells so that it lies over them. The position is just a start, as
            // ApplyDrawCells aligns it with the next free cell.
            popup->chestIconImage =
                UiTemplate::Child(root, "ChestIcon", {0, -380}, {70, 70})->AddComponent<platform::Image>();
            platform::GameObject* hint = UiTemplate::Child(root, "TapHint", {0, 0}, {10, 10});
            auto* blink = hint->AddComponent<TapCircleBlink>();
            blink->blinkTarget = UiTemplate::Child(*hint, "Circle", {0, 0}, {120, 120});
            blink->blinkTarget->SetActive(false);
            popup->tapCircleBlink = blink;
            platform::GameObject* flyRoot = UiTemplate::Child(root, "CardFly", {0, 120}, {160, 220});
            auto* fly = flyRoot->AddComponent<ChestDropCardFlyEffect>();
            fly->canvasGroup = flyRoot->AddComponent<platform::CanvasGroup>();
            fly->frameImage = UiTemplate::Child(*flyRoot, "Frame", {0, 0}, {160, 220})->AddComponent<platform::Image>();
            for (int i = 0; i < 6; ++i)
                fly->listStarNormal.emplace_back(
                    UiTemplate::Child(*flyRoot, "Star" + std::to_string(i), {-75.f + 30.f * i, 90}, {28, 28}));
            fly->starGold = UiTemplate::Child(*flyRoot, "StarGold", {0, 90}, {40, 40});
            popup->cardFlyEffect = fly;
            popup->listHideOnShowCardsResult = {platform::Ref<platform::GameObject>(cells),
                                                platform::Ref<platform::GameObject>(stars),
                                                platform::Ref<platform::GameObject>(title)};
            // The chest goes when the break clip ends, before the cards come, while the cells,
            // stars and title stay until the results appear.
            popup->listHideOnBreakDone = {platform::Ref<platform::GameObject>(chest)};
            // One star template, inactive; each card makes its own copy on first use.
            platform::GameObject* starObject = UiTemplate::Child(root, "StarExchange", {0, 0}, {80, 80});
            BuildStar(*starObject);
            StarExchange* starExchange = starObject->GetComponent<StarExchange>();
            starObject->SetActive(false);
            platform::GameObject* result = UiTemplate::Child(root, "GroupCardsResult", {0, 60}, {1000, 700});
            popup->groupCardsResult = result;
            // Three cards over two: the five cells of one opening.
            const int perRow[] = {3, 2};
            // Counts on across both rows, so the cells enter listCardResult in draw order: the
            // first three draws fill the upper row and the last two the lower.
            int cell = 0;
            for (int r = 0; r < 2; ++r) {
                platform::GameObject* row =
                    UiTemplate::Child(*result, "Row" + std::to_string(r), {0, 150.f - 300.f * r}, {1000, 270});
                for (int c = 0; c < perRow[r]; ++c, ++cell) {
                    // Centres a row whatever its length: three cards stand at -210, 0 and 210, two
                    // at -105 and 105.
                    const float x = (static_cast<float>(c) - (perRow[r] - 1) / 2.f) * 210.f;
                    popup->listCardResult.emplace_back(
                        BuildResultCard(*row, "Card" + std::to_string(cell), {x, 0}, starExchange));
                }
                row->SetActive(false);
                popup->listGroupCardsResult.emplace_back(row);
            }
            popup->txtClaim =
                &UiTemplate::TextChild(root, "TxtClaim", {0, -520}, {700, 70}, "")->gameObject();
            popup->txtClaim->SetActive(false);
            platform::GameObject* panel = UiTemplate::Child(root, "PanelStarChest", {460, 620}, {200, 160});
            auto* chestPanel = panel->AddComponent<PanelStarChest>();
            chestPanel->rect = UiTemplate::RectOf(*panel);
            // Has to stay the panel's first child, because CloseWithStars aims the flying stars at
            // child 0.
            chestPanel->chest = UiTemplate::RectOf(*UiTemplate::Child(*panel, "Chest", {0, 0}, {140, 140}));
            panel->SetActive(false);
            popup->panelStarChest = chestPanel;
            // The full-screen tap area over everything: a tap anywhere, the chest included, is
            // one tap on the chest.
            platform::Button* tap = UiTemplate::ButtonChild(root, "TapArea", {0, 0}, {1080, 1920});
            // Just the colour becomes transparent; the image stays in place as the surface of the
            // button.
            if (auto* image = tap->gameObject().GetComponent<platform::Image>()) image->SetColor({1, 1, 1, 0});
            popup->tapArea = tap;
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
