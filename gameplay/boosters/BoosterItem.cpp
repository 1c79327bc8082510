/*
 * Turns the player's level, tutorial record and booster stock into a button's lock, count or plus
 * state, spends stock on a tap, and spreads the shown buttons over the row. Setup writes the state
 * that OnClick later reads, and runs again on booster change events while the button is enabled.
 * For the bar, RememberOriginalLayouts has to run before ApplyVisibilityAndLayout, since buttons
 * without a remembered layout are neither toggled nor moved. The remembered layouts are shared
 * static data, so repeated passes start from the template places, not from the result of the last
 * pass.
 */
#include "gameplay/boosters/BoosterItem.h"

#include <algorithm>

#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LevelPopups.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Without a player record the level counts as 1, so boosters that unlock later read as locked.
int32_t PlayerLevel() {
    const GameData* record = GameData::Instance();
    return record ? record->Level() : 1;
}

// The template place of a button: the anchored position of its rectangle (the local x and y of a
// plain transform).
platform::Vector2 AnchoredPositionOf(platform::Transform& transform) {
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform)) return rect->anchoredPosition();
    const platform::Vector3 p = transform.localPosition();
    return {p.x, p.y};
}

void SetAnchoredPosition(platform::Transform& transform, platform::Vector2 position) {
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform)) {
        rect->SetAnchoredPosition(position);
        return;
    }
    // A plain transform keeps its z, because the row layout only decides x and y.
    const platform::Vector3 p = transform.localPosition();
    transform.SetLocalPosition({position.x, position.y, p.z});
}

}  // namespace

// ---- BoosterItem ----

int32_t BoosterItem::UnlockLevelOf(BoosterType type) {
    // A negative enum value becomes a huge unsigned index here, so the single upper bound check
    // catches it too.
    const auto index = static_cast<size_t>(type);
    return index < Configs::LIST_BOOSTER_UNLOCK.size() ? Configs::LIST_BOOSTER_UNLOCK[index] : 0;
}

void BoosterItem::Awake() {
    if (auto* button = buttonBooster.Get()) button->onClick.AddListener(this, &BoosterItem::OnClick);
    if (auto* icon = iconActive.Get()) iconRectTransform_ = icon->rectTransform();
}

void BoosterItem::OnEnable() {
    // Subscribes without refreshing, so a change made while the button was disabled shows at the
    // next event or Setup call.
    GameConst::OnChangeBooster.Add(this, &BoosterItem::OnChangeBooster);
}

void BoosterItem::OnDisable() {
    GameConst::OnChangeBooster.Remove(this, &BoosterItem::OnChangeBooster);
}

void BoosterItem::OnChangeBooster(ChangeBoosterArgs) {
    Setup();
}

// Does not look at whether the tutorial has run, so it stays true afterwards; OnClick therefore
// asks it only in the Lock state.
bool BoosterItem::IsReachedUnlockLevelWaitingTut() const {
    return UnlocksOnAnyLevelAfterUnlock(type) && PlayerLevel() >= UnlockLevel();
}

platform::Animator* BoosterItem::GetLockAnimator() {
    // The flag, not the pointer, marks the search as done, so an overlay without an animator is
    // searched once. While objLock is empty the flag stays false and a later call tries again.
    if (!lockAnimatorLookedUp_) {
        if (auto* lock = objLock.Get()) {
            _lockAnimator = lock->GetComponentInChildren<platform::Animator>(true);
            lockAnimatorLookedUp_ = true;
        }
    }
    return _lockAnimator.Get();
}

void BoosterItem::Setup() {
    _btnBoosterState = ButtonBoosterState::Noti;
    SetShown(objLock, false);
    SetShown(objNoti, false);
    SetShown(objPlus, false);
    isUnlocked = true;

    const GameData* record = GameData::Instance();
    const int32_t unlockLevel = UnlockLevel();
    const int32_t level = PlayerLevel();
    const bool tutorialShown = record && record->IsBoosterTutShown(type);
    const bool tutorialPending = HasUnlockTutorial(type) && !tutorialShown;
    // With unlock level 10 and the tutorial not yet shown, levels 9 and 10 are locked for every
    // type. At level 11 an AddSlot button is open although its tutorial never ran, while a
    // KnitPicker button stays locked until its own has.
    const bool locked = level < unlockLevel ||
                        (tutorialPending && (level == unlockLevel ||
                                             (level > unlockLevel && UnlocksOnAnyLevelAfterUnlock(type))));
    if (locked) {
        _btnBoosterState = ButtonBoosterState::Lock;
        isUnlocked = false;
        SetShown(objLock, true);
    } else {
        const int32_t count = record ? record->GetCount(type) : 0;
        _btnBoosterState = count < 1 ? ButtonBoosterState::Plus : ButtonBoosterState::Noti;
        SetShown(objNoti, count > 0);
        SetShown(objPlus, _btnBoosterState == ButtonBoosterState::Plus);
        if (auto* text = countText.Get()) text->SetText(std::to_string(count));
    }

    // A button that waits for its tutorial past the unlock level shows no padlock: the tutorial,
    // not the level, opens it.
    if (auto* animator = GetLockAnimator()) animator->gameObject().SetActive(!IsReachedUnlockLevelWaitingTut());
}

void BoosterItem::OnClick() {
    const GameManager* level = GameManager::Instance();
    if (!level || !level->CanInteractWithGame()) return;
    LevelBoosters* boosters = LevelBoosters::Instance();
    // A missing manager does not end the tap here, so a locked button can still show its tooltip;
    // the check before spending stops the rest.
    if (boosters && boosters->IsLockByUsingBooster()) return;

    if (_btnBoosterState == ButtonBoosterState::Lock) {
        if (IsReachedUnlockLevelWaitingTut()) return;
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(UnlockTerm, std::to_string(UnlockLevel())),
                                LockTooltipSeconds);
        // activeInHierarchy also covers a hidden parent, so the shake is triggered only on an
        // animator that is active together with all its parents.
        if (auto* animator = GetLockAnimator(); animator && animator->gameObject().activeInHierarchy())
            animator->SetTrigger(ShakeTrigger);
        return;
    }

    // Without the booster manager nothing could run the booster: nothing is spent or sold.
    if (!boosters || !boosters->CanUsePlayerBooster(type, true)) return;
    GameData* record = GameData::Instance();
    if (!record) return;
    // Stock is looked at after the manager's check, so a booster that cannot be used now does not
    // open the buy popup either.
    if (record->GetCount(type) < 1) {
        OpenBuyPopup();
        return;
    }
    // Spent before it runs, so a booster whose target vanishes mid-run is still used up. A spend
    // the record refused (it logged why) must not hand out a free booster.
    if (!record->AddCount(type, -1, "use", "use_booster")) return;
    boosters->UsePlayerBooster(type);
}

void BoosterItem::OpenBuyPopup() {
    // The flying icon would land behind the popup.
    if (TempData::IsBoosterFlying) return;
    if (LevelPopups::showBoosterPopup) LevelPopups::showBoosterPopup(type);
}

// ---- BoosterButtonBar ----

std::vector<BoosterButtonBar::RowLayout> BoosterButtonBar::CreateDefaultRowLayouts() {
    // The entry for four matters: ComputeSpacing(4) would give min(880 / 3, 262.5) = 262.5 at full
    // size, a wider row than the 210 listed here.
    return {RowLayout{3, 262.5f, 1.f}, RowLayout{4, 210.f, 0.95f}};
}

const BoosterButtonBar::OriginalLayout* BoosterButtonBar::FindOriginal(const BoosterItem& item) {
    auto it = originals_.find(item.GetInstanceID());
    return it == originals_.end() ? nullptr : &it->second;
}

void BoosterButtonBar::RememberOriginalLayouts(const std::vector<BoosterItem*>& items) {
    // Has to run while the buttons still stand at their template places. After a LayoutRow pass it
    // would record the already scaled values, and the next pass would shrink them again: 0.95 *
    // 0.95 = 0.9025.
    originals_.clear();
    for (BoosterItem* item : items) {
        if (!item) continue;
        platform::Transform& transform = item->transform();
        originals_[item->GetInstanceID()] = OriginalLayout{AnchoredPositionOf(transform), transform.localScale()};
    }
}

void BoosterButtonBar::ApplyVisibilityAndLayout(const std::vector<BoosterItem*>& items,
                                                const std::vector<RowLayout>& layouts) {
    const LevelBoosters::ButtonSwitches shows = LevelBoosters::ReadButtonSwitches();
    // Buttons without a remembered layout drop out here, which lets the sort and the two lambdas
    // below dereference FindOriginal without a check.
    std::vector<BoosterItem*> ordered;
    for (BoosterItem* item : items)
        if (item && FindOriginal(*item)) ordered.push_back(item);
    std::stable_sort(ordered.begin(), ordered.end(), [](const BoosterItem* a, const BoosterItem* b) {
        return FindOriginal(*a)->Position.x < FindOriginal(*b)->Position.x;
    });

    std::vector<BoosterItem*> visible;
    for (BoosterItem* item : ordered) {
        // An empty switch function hides every remembered button.
        const bool shown = shows && shows(item->GetBoosterType());
        item->gameObject().SetActive(shown);
        if (shown) visible.push_back(item);
    }
    LayoutRow(
        visible, layouts, [](const BoosterItem& item) { return FindOriginal(item)->Position; },
        [](const BoosterItem& item) { return FindOriginal(item)->Scale; });
}

void BoosterButtonBar::LayoutRow(const std::vector<BoosterItem*>& visible, const std::vector<RowLayout>& layouts,
                                 const std::function<platform::Vector2(const BoosterItem&)>& originalPosition,
                                 const std::function<platform::Vector3(const BoosterItem&)>& originalScale) {
    std::vector<BoosterItem*> row;
    for (BoosterItem* item : visible)
        if (item) row.push_back(item);
    const auto count = static_cast<int32_t>(row.size());
    if (count == 0) return;

    // Three buttons that include any other type fail this test and go through ResolveRow, which
    // centres them by ComputeX instead of using their template x.
    const bool classic = count == 3 && std::all_of(row.begin(), row.end(), [](const BoosterItem* item) {
                             return std::find(std::begin(ClassicTypes), std::end(ClassicTypes), item->GetBoosterType()) !=
                                    std::end(ClassicTypes);
                         });
    if (classic) {
        // The template was drawn for exactly these three: keep its own places.
        for (BoosterItem* item : row) {
            SetAnchoredPosition(item->transform(), originalPosition(*item));
            item->transform().SetLocalScale(originalScale(*item));
        }
        return;
    }

    const RowLayout resolved = ResolveRow(count, layouts);
    // The index alone decides x, so the caller's order is the order on screen. Hidden buttons are
    // not in the row and leave no gap.
    for (int32_t i = 0; i < count; ++i) {
        BoosterItem& item = *row[static_cast<size_t>(i)];
        const platform::Vector2 templatePosition = originalPosition(item);
        SetAnchoredPosition(item.transform(), {ComputeX(i, count, resolved.spacing), templatePosition.y});
        item.transform().SetLocalScale(originalScale(item) * resolved.scale);
    }
}

BoosterButtonBar::RowLayout BoosterButtonBar::ResolveRow(int32_t count, const std::vector<RowLayout>& layouts) {
    for (const RowLayout& layout : layouts)
        if (layout.count == count) return RowLayout{count, layout.spacing, layout.scale};
    // Five buttons with no listed layout get 880 / 4 = 220 spacing and a scale of 220 / 230, about
    // 0.957.
    const float spacing = ComputeSpacing(count);
    return RowLayout{count, spacing, ComputeScale(spacing)};
}

float BoosterButtonBar::ComputeSpacing(int32_t count) {
    // Keeps the divisor count - 1 above zero. A single button sits at x = 0 whatever the spacing.
    if (count < 2) return DefaultSpacing;
    return std::min(MaxRowWidth / static_cast<float>(count - 1), DefaultSpacing);
}

float BoosterButtonBar::ComputeScale(float spacing) {
    return std::min(spacing / FullScaleSpacing, 1.f);
}

// Four buttons at 210 land on -315, -105, 105 and 315; three at 262.5 land on -262.5, 0 and 262.5.
float BoosterButtonBar::ComputeX(int32_t index, int32_t count, float spacing) {
    // Half steps for an even count: the row stays centred on x = 0.
    return spacing * (static_cast<float>(index) - static_cast<float>(count - 1) / 2.f);
}
