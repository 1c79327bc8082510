/*
 * Shows one day of the week and plays the effect for collecting it. Init rebuilds the reward
 * cells, the day text and the click listener, and may be called again on the same item.
 * SetStateData only stores flags; nothing changes on screen until RefreshUI turns them into
 * visible objects. The collect effect works from its own copy of the rewards and on freshly made
 * cells, so a refresh or a new Init does not disturb it.
 */
#include "level_flow/daily/DailyItem.h"

#include <algorithm>
#include <limits>

#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/EffectUIManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// Day indexes start at 0, so this is day 7, the wide cell with its own spacing and scale rules.
constexpr int32_t LastDayIndex = 6;

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// A doubled amount that cannot wrap to a negative one.
int32_t Multiplied(int32_t amount, int32_t multiple) {
    // Multiplied in 64 bits before clamping: 1,500,000,000 × 2 gives 3,000,000,000, which is held
    // at 2,147,483,647. A negative product becomes 0.
    const int64_t product = static_cast<int64_t>(amount) * multiple;
    return static_cast<int32_t>(std::clamp<int64_t>(product, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// LocalizedText type, which the header only declares.
DailyItem::DailyItem() = default;
DailyItem::~DailyItem() = default;

void DailyItem::Init(const DailyRewardDay& day, int32_t dayIndex, std::function<void(int32_t)> onClick) {
    // Removes the cells of an earlier Init first; otherwise the new rewards would line up beside
    // the old ones.
    ResetData();
    _dayIndex = dayIndex;
    // Scale and spacing follow the number of configured rewards, even if some of their cells
    // cannot be made below.
    const int32_t count = static_cast<int32_t>(day.rewards.size());
    cellScale_ = CellScaleFor(dayIndex, count);
    ApplyRewardSpacing(dayIndex, count);
    platform::GameObject* container = rewardContainer.Get();
    for (const Reward& reward : day.rewards) {
        // Without a container no cells are made, but the rewards, the day text and the click are
        // still set up.
        if (!container) break;
        platform::GameObject* made = platform::Instantiate(rewardCellTemplate, &container->transform());
        ResourcesItem* cell = made ? made->GetComponent<ResourcesItem>() : nullptr;
        // A template that fails or has no ResourcesItem costs only this reward: the stray object
        // is destroyed and the loop goes on to the next one.
        if (!cell) {
            platform::Debug::LogError("DailyItem: no reward cell from the template \"" + rewardCellTemplate +
                                      "\"");
            if (made) platform::Object::Destroy(made);
            continue;
        }
        // The root stays at scale 1 because the wanted size is passed to SetSingle instead.
        made->transform().SetLocalScale({1.f, 1.f, 1.f});
        made->SetActive(true);
        // Moved up when several share the cell (or on day 1, whose art leaves room below).
        cell->SetSingle(reward.type, reward.amount, cellScale_.x, count > 1 || dayIndex == 0, false, false,
                        false);
        _listResourcesItem.emplace_back(cell);
    }
    // Keeps the full list, including rewards without a cell, because PlayCollectEffect reads it.
    _listReward = day.rewards;
    // Made once and kept for later calls of Init, which only change the number. The callback holds
    // the text by Ref and tests it, since the text object may be gone when a value arrives.
    if (!dayLocalized_ && txtDayNormal) {
        platform::Ref<platform::Text> target = txtDayNormal;
        dayLocalized_ = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
            if (auto* t = target.Get()) t->SetText(value);
        });
        dayLocalized_->AddParams();
        dayLocalized_->SetTerm(DayTerm);
    }
    const std::string number = std::to_string(dayIndex + 1);
    TMPLocalizeUtils::SetParamLocalize(dayLocalized_.get(), number);
    // A language table without the term still tells which day the cell is.
    if (auto* text = txtDayNormal.Get(); text && (!dayLocalized_ || dayLocalized_->Text().empty()))
        text->SetText("Day " + number);
    // Draws with the flags from the last SetStateData; before the first one all are false, so the
    // item shows the normal background and its rewards.
    RefreshUI();
    _onClick = std::move(onClick);
    if (auto* b = button.Get()) {
        // Init can run many times on one item; without this a single tap would call the handler
        // once per Init.
        b->onClick.RemoveAllListeners();
        // The listener holds a Ref and reads _onClick and _dayIndex at the time of the click, so
        // it does nothing once the item is gone.
        platform::Ref<DailyItem> self(this);
        b->onClick.AddListener([self] {
            DailyItem* item = self.Get();
            if (item && item->_onClick) item->_onClick(item->_dayIndex);
        });
    }
}

platform::Vector3 DailyItem::CellScaleFor(int32_t dayIndex, int32_t count) const {
    if (dayIndex == 0) return normalScale;
    if (dayIndex == LastDayIndex) return count > 3 ? lastDayScaleFourRewards : bigScale;
    return count > 1 ? normalScale : bigScale;
}

void DailyItem::ResetData() {
    for (auto& cell : _listResourcesItem) {
        if (ResourcesItem* item = cell.Get()) {
            // Hidden before Destroy, so the old cell is out of view whenever the object itself
            // goes.
            item->gameObject().SetActive(false);
            platform::Object::Destroy(&item->gameObject());
        }
    }
    _listResourcesItem.clear();
}

void DailyItem::ApplyRewardSpacing(int32_t dayIndex, int32_t count) {
    if (!_rewardLayout && rewardContainer)
        _rewardLayout = rewardContainer->GetComponent<platform::HorizontalLayoutGroup>();
    platform::HorizontalLayoutGroup* layout = _rewardLayout.Get();
    if (!layout) return;
    // Remembered once, before the first SetSpacing. Reading it again later could pick up a value
    // set here, such as 65, as if it were the template's own.
    if (!_originalRewardSpacing) _originalRewardSpacing = layout->spacing();
    float spacing = *_originalRewardSpacing;
    // With a template spacing of 20, day 7 keeps 20 for two rewards, takes 100 for three and 65
    // for four or more; the other days always get 20 back.
    if (dayIndex == LastDayIndex) {
        if (count >= 4)
            spacing = lastDaySpacingFourRewards;
        else if (count == 3)
            spacing = lastDaySpacingThreeRewards;
    }
    layout->SetSpacing(spacing);
}

void DailyItem::SetStateData(bool isToday, bool isClaimed, bool isMissed, bool isMissedSelected) {
    _isToday = isToday;
    _isClaimed = isClaimed;
    _isMissed = isMissed;
    _isMissedSelected = isMissedSelected;
}

void DailyItem::RefreshUI() {
    // One background shows as long as today and missed are not both set. The claimed flag does not
    // affect the background; it only swaps the rewards for the tick.
    SetActive(normalState, !_isToday && !_isMissed);
    SetActive(todayState, _isToday);
    SetActive(missedNotSelectedState, _isMissed && !_isMissedSelected);
    SetActive(missedSelectedState, _isMissed && _isMissedSelected);
    SetActive(rewardContainer, !_isClaimed);
    SetActive(tickContainer, _isClaimed);
}

std::vector<ResourcesItem*> DailyItem::RewardCells() const {
    std::vector<ResourcesItem*> cells;
    // Cells that have been destroyed are left out, so the result can be shorter than Rewards().
    for (const auto& cell : _listResourcesItem)
        if (ResourcesItem* item = cell.Get()) cells.push_back(item);
    return cells;
}

std::string DailyItem::DayText() const {
    return txtDayNormal ? txtDayNormal->text() : std::string();
}

platform::Routine DailyItem::PlayCollectEffect(int32_t multiple) {
    // Copied now: the cell is refreshed (and may be set up again) while the effect runs.
    const std::vector<Reward> rewards = _listReward;
    // Without a FrameManager the effect is placed around the world origin.
    platform::Vector3 centre{0.f, 0.f, 0.f};
    if (FrameManager* frames = FrameManager::Instance()) centre = frames->transform().position();
    const float n = static_cast<float>(rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The copies become siblings of this item, not children of rewardContainer, which
        // RefreshUI hides once the day is claimed.
        platform::Transform* parent = transform().parent();
        // Spreads the row evenly about the centre, 75 above it: one reward sits at x 0, two at
        // -100 and 100, three at -200, 0 and 200.
        const platform::Vector3 start =
            centre + platform::Vector3(0.f, 75.f, 0.f) +
            platform::Vector3(200.f * (static_cast<float>(i) - (n - 1.f) / 2.f), 0.f, 0.f);
        if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::small_reward);
        platform::GameObject* copy = platform::Instantiate(rewardCellTemplate, parent);
        ResourcesItem* cell = copy ? copy->GetComponent<ResourcesItem>() : nullptr;
        if (cell) {
            copy->SetActive(true);
            copy->transform().SetPosition(start);
            copy->transform().SetLocalScale({0.f, 0.f, 0.f});
            cell->SetSingle(rewards[i].type, Multiplied(rewards[i].amount, multiple), 1.f);
            platform::CanvasGroup* group = copy->GetComponent<platform::CanvasGroup>();
            if (!group) group = copy->AddComponent<platform::CanvasGroup>();
            if (auto* effects = EffectUIManager::Find()) effects->ShowPopRewardEffect(start);
            platform::Ref<platform::GameObject> flying(copy);
            platform::Sequence sequence = platform::Tweens::Sequence();
            // Timeline per copy: grow from 0 to 1.5 until 0.3 s, hold until 0.6 s, then rise and
            // fade together from 0.8 s to 1.3 s. Insert takes an absolute time, so those two do
            // not depend on the steps appended before them.
            sequence.Append(
                platform::DOScale(&copy->transform(), 1.5f, 0.3f).SetEase(platform::Ease::OutBack));
            sequence.AppendInterval(0.3f);
            if (auto* rect = dynamic_cast<platform::RectTransform*>(&copy->transform()))
                sequence.Insert(0.8f, platform::DOAnchorPosY(rect, rect->anchoredPosition().y + 150.f, 0.5f));
            // The end of the fade destroys the copy, so the fade must run even when there is no
            // RectTransform to move. The Ref covers a copy that has already gone with its parent.
            sequence.Insert(0.8f, platform::DOFade(group, 0.f, 0.5f).OnComplete([flying] {
                if (platform::GameObject* object = flying.Get()) platform::Object::Destroy(object);
            }));
        } else if (copy) {
            platform::Object::Destroy(copy);
        }
        // Staggers the starts at 0, 0.1 and 0.2 s; earlier copies keep animating meanwhile.
        co_await platform::WaitForSeconds{0.1f};
    }
}

void DailyItem::StartCollectEffect(int32_t multiple) {
    // The cell may sit under a popup being hidden: the effect is only decoration.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(PlayCollectEffect(multiple));
}
