/*
 * Builds the popup's template and drives each showing of it. Init fills the reward cells and picks
 * the slot row while the cells stay hidden; OnShow starts the tweens and a routine that waits for
 * the end of the frame before SetRewardOpen sorts, places and reveals them. A tap on the continue
 * button reaches OnClose, which hides the popup and then runs the callback handed to Init. Init
 * has to come before OnShow on every reuse, because it also clears closing_, and OnClose does
 * nothing while that flag is set.
 */
#include "events/cards/ui/StarChestRewardPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/HoveringItem.h"
#include "events/cards/ui/RewardItem.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Slot rows per chest type: as many slots as the shipped chest holds rewards, one wide row.
constexpr int SlotsPerType[] = {2, 3, 3};

}  // namespace

void StarChestRewardPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<StarChestRewardPopup>();
            popup->title = &UiTemplate::TextChild(root, "Title", {0, 450}, {700, 120}, "Star chest")->gameObject();
            popup->fxStart = UiTemplate::Child(root, "FxStart", {0, 100}, {600, 600})->AddComponent<platform::ParticleSystem>();
            popup->txtClaim = &UiTemplate::TextChild(root, "TxtClaim", {0, -420}, {600, 60}, "Tap to claim")->gameObject();
            // The button's rect is 1080 by 1920, so a tap far from the claim text also continues.
            popup->btnContinue1 = UiTemplate::KitButtonChild(root, "BtnContinue1", {0, 0}, {1080, 1920}, "");
            platform::GameObject* cells = UiTemplate::Child(root, "Rewards", {0, 50}, {900, 300});
            for (int i = 0; i < CellCount; ++i) {
                // The cells are built on one spot and inactive; SetRewardOpen spreads them over
                // the slots later.
                RewardItem* cell = RewardItem::Build(*cells, "Reward" + std::to_string(i), {0, 0});
                cell->gameObject().SetActive(false);
                popup->rewardItems.emplace_back(cell);
            }
            for (int t = 0; t < 3; ++t) {
                ListPosRewardItemFlyByType row;
                // The loop index is both the enum value and the index into SlotsPerType, so the
                // order of that array has to follow StarChestType.
                row.type = static_cast<StarChestType>(t);
                platform::GameObject* slots = UiTemplate::Child(root, "Slots" + std::to_string(t), {0, 50}, {900, 300});
                const int count = SlotsPerType[t];
                for (int i = 0; i < count; ++i) {
                    // Centres the row on x = 0 with 240 units between slots: three slots land at
                    // -240, 0 and 240, two at -120 and 120.
                    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f) * 240.f;
                    row.listPos.emplace_back(
                        &UiTemplate::Child(*slots, "Pos" + std::to_string(i), {x, 0}, {10, 10})->transform());
                }
                popup->dataPos.push_back(std::move(row));
            }
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

// A config set on this popup wins over the shared one. The result can be null, which Init checks.
CardConfigSO* StarChestRewardPopup::Config() const {
    if (CardConfigSO* set = cardConfig.Get()) return set;
    return CardConfig::Config();
}

void StarChestRewardPopup::Awake() { hookContinue_.Bind(btnContinue1.Get(), this, &StarChestRewardPopup::OnClose); }

// The tweens scale objects of this popup, so they are killed here rather than left running past
// its life.
void StarChestRewardPopup::OnDestroy() {
    hookContinue_.Unbind();
    if (titleTween_.IsActive()) titleTween_.Kill();
    if (claimTween_.IsActive()) claimTween_.Kill();
}

void StarChestRewardPopup::Init(StarChestType typeChest, std::function<void()> actionHide) {
    _actionHide = std::move(actionHide);
    typeChest_ = typeChest;
    closing_ = false;
    openDone_ = false;
    // These are raw pointers into the cells that rewardItems refers to, valid only as long as
    // those cells live.
    rewardItemShows.clear();
    for (auto& cell : rewardItems)
        if (cell) cell->gameObject().SetActive(false);
    CardConfigSO* config = Config();
    // Without a config or an entry for the type no cell is filled, yet the popup still opens and
    // closes as usual.
    const StarChestUnit* unit = config ? config->StarChestData().GetStarChestByType(typeChest) : nullptr;
    if (unit) {
        size_t next = 0;
        for (const Reward& reward : unit->rewards) {
            while (next < rewardItems.size() && !rewardItems[next]) ++next;
            // Empty refs are skipped without using up a reward. With six live cells and eight
            // rewards, the first six are shown and the error is logged once.
            if (next >= rewardItems.size()) {
                platform::Debug::LogError("StarChestRewardPopup: the chest holds more rewards than the popup has cells");
                break;
            }
            RewardItem* cell = rewardItems[next++].Get();
            cell->Init(reward.type, config->cardCollectionAlbum.GetSpriteReward(reward.type), reward.amount);
            rewardItemShows.push_back(cell);
        }
    }
    SetPosReward(typeChest);
}

// Copies the slots of the first row with this type. With no match the list stays empty, and
// SetRewardOpen then logs an error for each cell and leaves it where it is.
void StarChestRewardPopup::SetPosReward(StarChestType type) {
    listPosRewardItem.clear();
    for (const auto& entry : dataPos)
        if (entry.type == type) {
            listPosRewardItem = entry.listPos;
            return;
        }
}

void StarChestRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::big_reward);
    if (platform::ParticleSystem* fx = fxStart.Get()) fx->Play();
    // Tweens of an earlier showing must not go on driving the same scales as the new ones.
    if (titleTween_.IsActive()) titleTween_.Kill();
    if (claimTween_.IsActive()) claimTween_.Kill();
    if (platform::GameObject* heading = title.Get()) {
        heading->transform().SetLocalScale({0, 0, 0});
        heading->SetActive(true);
        titleTween_ = platform::DOScale(&heading->transform(), 1.f, timeScaleBtn).SetTarget(this);
    }
    if (platform::GameObject* claim = txtClaim.Get()) {
        claim->transform().SetLocalScale({1, 1, 1});
        claim->SetActive(true);
        claimTween_ = platform::DOScale(&claim->transform(), 1.f, timeScaleBtn).SetTarget(this);
    }
    if (KitButton* button = btnContinue1.Get()) button->gameObject().SetActive(true);
    // A reveal still pending from an earlier showing is dropped, so only one routine reveals the
    // cells.
    if (open_) StopCoroutine(open_);
    // The popup is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda.
    open_ = StartCoroutine([](StarChestRewardPopup* self) -> platform::Routine {
        co_await platform::WaitForEndOfFrame{};
        self->SetRewardOpen();
    }(this));
}

void StarChestRewardPopup::SetRewardOpen() {
    // Sorts by enum value, highest first. The sort is stable, so types 1, 3, 3 become 3, 3, 1 with
    // the two 3s still in config order.
    std::stable_sort(rewardItemShows.begin(), rewardItemShows.end(), [](const RewardItem* a, const RewardItem* b) {
        return static_cast<int32_t>(a->Type()) > static_cast<int32_t>(b->Type());
    });
    for (size_t i = 0; i < rewardItemShows.size(); ++i) {
        RewardItem* cell = rewardItemShows[i];
        cell->gameObject().SetActive(true);
        // Slots are matched by sorted index, so in a two-slot row a third cell finds none and is
        // still shown.
        if (i < listPosRewardItem.size() && listPosRewardItem[i])
            cell->transform().SetPosition(listPosRewardItem[i]->position());
        else
            platform::Debug::LogError("StarChestRewardPopup: no slot for reward cell " + std::to_string(i) +
                                      ", it keeps its place");
        if (HoveringItem* hover = cell->gameObject().GetComponent<HoveringItem>()) hover->StartHovering();
    }
    openDone_ = true;
}

void StarChestRewardPopup::OnClose() {
    if (closing_) return;
    closing_ = true;
    // The callback leaves the member before Hide runs, so an action that calls Init again can
    // store a new one without it being overwritten. The explicit null matters because a moved-from
    // std::function has no specified content.
    std::function<void()> action = std::move(_actionHide);
    _actionHide = nullptr;
    Hide([action = std::move(action)] {
        if (action) action();
    });
}
