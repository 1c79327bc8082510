/*
 * Shows what a loss costs, one kind of loss at a time, and animates the change from one to the
 * next as a flip. The Set methods switch containers on and off; keys, pickaxes and the win streak
 * share one container and add up there, while the others stand alone. PlayFlip narrows the visible
 * panel to nothing, clears this one through ResetUI, lets the caller's fill choose the new content
 * and widens it again. The resource count drives the spacing of the shared row, so it has to
 * return to 0 before a new set of collectibles is filled in.
 */
#include "level_flow/outcome/ResourceLostPanel.h"

#include "level_flow/outcome/OutcomeHooks.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// This and the two helpers below skip empty references, so a layout may lack any of the parts.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

void ShowSprite(const platform::Ref<platform::Image>& image, const std::string& sprite) {
    auto* icon = image.Get();
    if (!icon) return;
    icon->SetSprite(sprite);
    // Must follow SetSprite, because the native size is that of the sprite now set.
    icon->SetNativeSize();
}

}  // namespace

// Also clears the three kinds inside the collectible row. Hiding just the row would bring old
// kinds back with the next collectible shown.
void ResourceLostPanel::ResetUI() {
    SetActive(heartContainer, false);
    SetActive(collectibleContainer, false);
    SetActive(keyCollect, false);
    SetActive(pickaxesCollect, false);
    SetActive(winStreakLost, false);
    SetActive(streakBonusContainer, false);
    SetActive(chestDropWinStreakContainer, false);
    SetActive(nightmareTokenContainer, false);
    _resourceCount = 0;
}

void ResourceLostPanel::SetHeart() {
    SetActive(collectibleContainer, false);
    SetActive(streakBonusContainer, false);
    SetActive(chestDropWinStreakContainer, false);
    SetActive(nightmareTokenContainer, false);
    SetActive(heartContainer, true);
    _resourceCount = 0;
}

// The three collectible setters leave each other's kinds visible, so they can be called one after
// another. With 3 keys, 0 pickaxes and a lost win streak, the row shows "x3" and the streak, and
// the count is 2. An amount below 1 returns before touching anything. Each call that shows
// something adds to the count, so a kind should be set once per reset.
void ResourceLostPanel::SetCollectible(int32_t keys) {
    if (keys < 1) return;
    SetActive(heartContainer, false);
    SetActive(streakBonusContainer, false);
    SetActive(collectibleContainer, true);
    SetActive(keyCollect, true);
    SetText(txtKey, "x" + std::to_string(keys));
    AddCollectibleKind();
}

void ResourceLostPanel::SetPickaxes(int32_t pickaxes) {
    if (pickaxes < 1) return;
    SetActive(heartContainer, false);
    SetActive(streakBonusContainer, false);
    SetActive(collectibleContainer, true);
    SetActive(pickaxesCollect, true);
    SetText(txtPickaxes, "x" + std::to_string(pickaxes));
    AddCollectibleKind();
}

void ResourceLostPanel::SetLostWinStreak(bool lost) {
    if (!lost) return;
    SetActive(heartContainer, false);
    SetActive(collectibleContainer, true);
    SetActive(winStreakLost, true);
    AddCollectibleKind();
}

void ResourceLostPanel::SetStreakBonus() {
    SetActive(heartContainer, false);
    SetActive(collectibleContainer, false);
    SetActive(streakBonusContainer, true);
    // The hook is tested first because calling an empty std::function throws. Without it the
    // container is still shown, with an empty sprite name.
    ShowSprite(streakBonusIcon,
               OutcomeHooks::streakAssistBoosterSprite ? OutcomeHooks::streakAssistBoosterSprite() : std::string());
}

// The icon comes from the caller, unlike in SetStreakBonus, which asks its hook itself.
void ResourceLostPanel::SetChestDropWinStreak(const std::string& chestIcon, int32_t currentWinStreak) {
    SetActive(heartContainer, false);
    SetActive(collectibleContainer, false);
    SetActive(streakBonusContainer, false);
    SetActive(chestDropWinStreakContainer, true);
    ShowSprite(chestDropChestIcon, chestIcon);
    SetText(txtChestDropWinStreak, std::to_string(currentWinStreak));
}

void ResourceLostPanel::SetNightmareToken(int32_t tokens) {
    SetActive(heartContainer, false);
    SetActive(collectibleContainer, false);
    SetActive(streakBonusContainer, false);
    SetActive(nightmareTokenContainer, true);
    SetText(txtNightmareToken, "x" + std::to_string(tokens));
}

// Keeps the gaps of a fuller row to the width of one default gap in total. With a spacing of 60,
// one or two kinds use 60, and three kinds use 60 / 2 = 30 for each of their two gaps. The test
// for fewer than 3 also keeps a count of 1 away from a division by zero.
float ResourceLostPanel::SpacingFor(float spacing, int32_t count) {
    return count < 3 ? spacing : spacing / static_cast<float>(count - 1);
}

void ResourceLostPanel::AddCollectibleKind() {
    ++_resourceCount;
    // Computed from defaultSpacing and not from the layout's current value, so repeated calls do
    // not shrink the gaps further and further.
    if (auto* layout = resourceLayoutGroup.Get())
        layout->SetSpacing(SpacingFor(defaultSpacing, _resourceCount));
}

void ResourceLostPanel::CompleteFlip() {
    if (!flipSeq_.IsActive()) return;
    // The member is emptied before completing because completion can run the pending fill and
    // onEnd, and onEnd may start a new flip. That flip then finds no active sequence and stores
    // its own, which the Kill below does not touch, as it works on the local handle.
    platform::Sequence running = flipSeq_;
    flipSeq_ = platform::Sequence();
    running.Complete(true);
    running.Kill();
}

void ResourceLostPanel::PlayFlip(platform::GameObject* mainPanel, std::function<void()> fill,
                                 std::function<void()> onEnd) {
    // A flip still running is finished first, so its fill and onEnd are not lost. It may also hide
    // the main panel, which has to happen before activeSelf is read below.
    CompleteFlip();
    platform::Transform* lossTransform = &transform();
    gameObject().SetActive(true);
    // Decides which side narrows: the main panel on the first flip, while it is still active, and
    // this panel itself on later flips or when no main panel is given.
    const bool fromMain = mainPanel && mainPanel->activeSelf();
    if (fromMain) {
        // This object is already active while the main panel narrows. Emptying it and setting its
        // width to 0 keeps it out of sight until its turn to expand.
        ResetUI();
        platform::Vector3 scale = lossTransform->localScale();
        scale.x = 0.f;
        lossTransform->SetLocalScale(scale);
    }
    platform::Transform* shrinking = fromMain ? &mainPanel->transform() : lossTransform;
    // The sequence outlives this call, so its callbacks hold Refs and test them; either object may
    // be gone by then.
    platform::Ref<platform::GameObject> main(mainPanel);
    platform::Ref<ResourceLostPanel> self(this);
    flipSeq_ = platform::Tweens::Sequence(lossTransform);
    flipSeq_.Append(platform::DOScaleX(shrinking, 0.f, ShrinkDur).SetEase(platform::Ease::InQuad))
        .AppendCallback([self, main, fill = std::move(fill)] {
            // Runs at zero width, so the change of content is not seen. ResetUI comes before fill
            // so that the collectible count starts from 0 and nothing from the previous loss
            // remains.
            if (auto* go = main.Get()) go->SetActive(false);
            if (!self) return;
            self->ResetUI();
            if (fill) fill();
        })
        .Append(platform::DOScaleX(lossTransform, 1.f, ExpandDur)
                    .SetEase(platform::Ease::OutBack, ExpandOvershoot))
        .OnComplete([onEnd = std::move(onEnd)] {
            if (onEnd) onEnd();
        })
        .SetUpdate(true);
}

// Adds the panel to an object the caller supplies, builds its containers and wires the references.
// The "x0" and "0" texts are placeholders that the Set methods overwrite.
ResourceLostPanel* ResourceLostPanel::BuildOn(platform::GameObject& root) {
    using Ui = UiTemplate;
    auto* panel = root.AddComponent<ResourceLostPanel>();

    panel->heartContainer = Ui::Child(root, "Heart", {0, 0}, {200, 200});
    platform::GameObject* heartIcon = Ui::Child(*panel->heartContainer, "HeartIcon", {0, 0}, {160, 160});
    heartIcon->AddComponent<platform::Image>();
    // Without heart art a bare red square says nothing: the mark tells a life is lost.
    Ui::TextChild(*heartIcon, "TxtHeart", {0, 0}, {160, 160}, "-1");

    platform::GameObject* collectibles = Ui::Child(root, "Collectibles", {0, 0}, {600, 200});
    panel->collectibleContainer = collectibles;
    panel->resourceLayoutGroup = collectibles->AddComponent<platform::HorizontalLayoutGroup>();
    panel->resourceLayoutGroup->SetSpacing(panel->defaultSpacing);
    panel->keyCollect = Ui::Child(*collectibles, "Key", {0, 0}, {160, 200});
    panel->txtKey = Ui::TextChild(*panel->keyCollect, "TxtKey", {0, -70}, {160, 60}, "x0");
    panel->pickaxesCollect = Ui::Child(*collectibles, "Pickaxes", {0, 0}, {160, 200});
    panel->txtPickaxes = Ui::TextChild(*panel->pickaxesCollect, "TxtPickaxes", {0, -70}, {160, 60}, "x0");
    panel->winStreakLost = Ui::Child(*collectibles, "WinStreak", {0, 0}, {160, 200});

    panel->streakBonusContainer = Ui::Child(root, "StreakBonus", {0, 0}, {200, 200});
    panel->streakBonusIcon =
        Ui::Child(*panel->streakBonusContainer, "Icon", {0, 0}, {160, 160})->AddComponent<platform::Image>();

    panel->chestDropWinStreakContainer = Ui::Child(root, "ChestDropWinStreak", {0, 0}, {240, 240});
    panel->chestDropChestIcon =
        Ui::Child(*panel->chestDropWinStreakContainer, "ChestIcon", {0, 0}, {180, 180})
            ->AddComponent<platform::Image>();
    panel->txtChestDropWinStreak =
        Ui::TextChild(*panel->chestDropWinStreakContainer, "TxtWinStreak", {0, -90}, {160, 60}, "0");

    panel->nightmareTokenContainer = Ui::Child(root, "NightmareToken", {0, 0}, {240, 200});
    panel->txtNightmareToken =
        Ui::TextChild(*panel->nightmareTokenContainer, "TxtToken", {0, -70}, {200, 60}, "x0");

    // Dark writing: the panel sits on the popups' light panels.
    using L = UiLayout;
    using P = UiPalette;
    // These paths repeat the child names used above, starting from root, and must change along
    // with them.
    L::Apply(root, {
        L::Paint("Heart/HeartIcon", L::Colored(P::Heart)),
        L::Paint("Heart/HeartIcon/TxtHeart", L::Label(72)),
        L::Paint("Collectibles/Key/TxtKey", L::Label(44, P::Dark)),
        L::Paint("Collectibles/Pickaxes/TxtPickaxes", L::Label(44, P::Dark)),
        L::Paint("StreakBonus/Icon", L::Colored(P::Coin)),
        L::Paint("ChestDropWinStreak/ChestIcon", L::Colored(P::Coin)),
        L::Paint("ChestDropWinStreak/TxtWinStreak", L::Label(44, P::Dark)),
        L::Paint("NightmareToken/TxtToken", L::Label(44, P::Dark)),
    });

    // The finished panel starts with its containers hidden and shows nothing until a Set method
    // runs.
    panel->ResetUI();
    return panel;
}
