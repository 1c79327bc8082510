// The main screen's tooltips: which taps are caught (each leaf through an invisible tap area, the
// prize, never an avatar), which text each tap shows and where, a second tap on the same target
// closing it, and the level bubble giving way to an open tooltip. At most one tooltip is open; the
// bubble fades out before it shows and comes back when the player closes it, not when the screen
// closes it itself.
#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/EnumAudio.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// The leaf's object for a milestone index 1..8, or none when the board lacks it.
platform::RectTransform* LeafAt(const SwampQuestLeafPath* path, int32_t step) {
    if (!path || step < 1 || step > SwampQuestLeafPath::LeafCount) return nullptr;
    if (static_cast<size_t>(step) >= path->milestonePoints.size()) return nullptr;
    platform::RectTransform* leaf = path->milestonePoints[static_cast<size_t>(step)];
    return platform::IsAlive(leaf) ? leaf : nullptr;
}

}  // namespace

void SwampQuestMainScreen::SetupTooltipTargets() {
    SwampQuestTooltip* widget = tooltip.Get();
    if (!widget || _tooltipTargetsReady) return;
    _tooltipTargetsReady = true;
    widget->gameObject().SetActive(false);

    // Callbacks hold the screen weakly: a relay may outlive it by a frame while the scene goes.
    platform::Ref<SwampQuestMainScreen> self(this);
    for (int32_t step = 1; step <= SwampQuestLeafPath::LeafCount; ++step) {
        platform::RectTransform* leaf = LeafAt(path.Get(), step);
        if (!leaf) continue;
        platform::GameObject& go = leaf->gameObject();
        // The leaf's art would take the tap itself (and hand it to no relay): only the area catches.
        for (platform::Graphic* graphic : go.GetComponentsInChildren<platform::Graphic>(true))
            graphic->SetRaycastTarget(false);
        auto* area = go.GetComponent<SwampQuestHitArea>();
        if (!area) area = go.AddComponent<SwampQuestHitArea>();
        area->SetRaycastTarget(true);
        AddClick(go, [self, step] {
            if (SwampQuestMainScreen* screen = self.Get()) screen->OnLeafClicked(step);
        });
    }

    if (platform::Graphic* prize = bigCoins.Get()) {
        prize->SetRaycastTarget(true);
        AddClick(prize->gameObject(), [self] {
            if (SwampQuestMainScreen* screen = self.Get()) screen->OnCoinsClicked();
        });
    }

    // Avatars stand over their leaves: a tap on one must reach the leaf's area below it.
    if (platform::Transform* root = profileRoot.Get()) {
        platform::GameObject& go = root->gameObject();
        auto* group = go.GetComponent<platform::CanvasGroup>();
        if (!group) group = go.AddComponent<platform::CanvasGroup>();
        group->SetBlocksRaycasts(false);
    }
}

void SwampQuestMainScreen::AddClick(platform::GameObject& target, std::function<void()> action) {
    auto* relay = target.GetComponent<SwampQuestClickRelay>();
    if (!relay) relay = target.AddComponent<SwampQuestClickRelay>();
    relay->OnClick = std::move(action);
}

bool SwampQuestMainScreen::CanShowTooltip() const {
    if (!tooltip || !Event() || _animating || _tutorialPending) return false;
    const SwampQuestTutorial* tut = tutorial.Get();
    return !(tut && tut->IsShowing());
}

void SwampQuestMainScreen::OnLeafClicked(int32_t step) {
    if (step < 1 || !CanShowTooltip()) return;
    SwampQuestLeafPath* board = path.Get();
    platform::RectTransform* leaf = LeafAt(board, step);
    if (!leaf) return;
    if (board->SunkLeaves().contains(step)) {
        // Nothing to explain on a leaf that has gone under; the tap still dismisses.
        if (_tooltipOpen && tooltip->IsShowing()) tooltip->Hide();
        return;
    }

    const std::shared_ptr<SwampQuestState> state = ObserveState();
    if (!state) {
        platform::Debug::LogError("[SwampQuestMainScreen] no state for the leaf tooltip");
        return;
    }
    SwampQuestTracking::TrackMainAction(SwampQuestTracking::MainAction::Milestone);
    if (ToggleSameTarget(step)) return;

    const Vector3 leafWorld = leaf->position();
    const bool ownLeaf = step == _userStep;

    auto openPlayers = [&] {
        OpenLeafTooltip(step, SwampQuestTooltip::Kind::Players, ownLeaf ? UserAnchor(step) : leafWorld,
                        playersTooltipOffset, TermPlayers, std::to_string(PlayersValue(*state)));
    };
    auto openLeaf = [&] {
        const bool twoLevels = RequiredAt(*state, step - 1) > 1;
        OpenLeafTooltip(step, SwampQuestTooltip::Kind::Leaf, leafWorld, leafTooltipOffset,
                        twoLevels ? TermTwoLevels : TermOneLevel, std::nullopt);
    };

    const bool finished = _userStep >= SwampQuestLeafPath::LeafCount;
    if (finished && _mode != SwampQuestPresentation::OthersFinalJump) {
        if (ownLeaf)
            OpenLeafTooltip(step, SwampQuestTooltip::Kind::Players, UserAnchor(step), playersTooltipOffset,
                            TermWaiting, std::nullopt);
        else if (step == SwampQuestLeafPath::LeafCount - 1)
            openPlayers();
        else
            openLeaf();
        return;
    }
    if (ownLeaf)
        openPlayers();
    else
        openLeaf();
}

void SwampQuestMainScreen::OnCoinsClicked() {
    if (!CanShowTooltip()) return;
    SwampQuestTracking::TrackMainAction(SwampQuestTracking::MainAction::RewardArea);
    if (ToggleSameTarget(CoinsTarget)) return;
    OpenTooltip(SwampQuestTooltip::Kind::Coins, std::nullopt, Vector2{0.f, 0.f}, TermCoins, std::nullopt);
}

bool SwampQuestMainScreen::ToggleSameTarget(int32_t target) {
    if (_tooltipOpen && _tooltipTarget == target) {
        if (SwampQuestTooltip* widget = tooltip.Get(); widget && widget->IsShowing()) widget->Hide();
        return true;
    }
    _tooltipTarget = target;
    return false;
}

Vector3 SwampQuestMainScreen::UserAnchor(int32_t step) const {
    if (const SwampQuestProfileView* avatar = userProfile.Get()) return avatar->transform().position();
    if (const SwampQuestLeafPath* board = path.Get()) return board->PointPosition(step, -1, 0);
    return transform().position();
}

void SwampQuestMainScreen::OpenLeafTooltip(int32_t step, SwampQuestTooltip::Kind kind,
                                           std::optional<Vector3> anchor, Vector2 offset, const std::string& term,
                                           std::optional<std::string> param) {
    // The top leaves sit under the screen's header: their tooltip hangs below the leaf instead.
    if (step >= belowTooltipFromStep) {
        if (const platform::RectTransform* leaf = LeafAt(path.Get(), step)) anchor = leaf->position();
        OpenTooltip(SwampQuestTooltip::Kind::Below, anchor, belowTooltipOffset, term, std::move(param));
        return;
    }
    OpenTooltip(kind, anchor, offset, term, std::move(param));
}

void SwampQuestMainScreen::OpenTooltip(SwampQuestTooltip::Kind kind, std::optional<Vector3> anchor, Vector2 offset,
                                       const std::string& term, std::optional<std::string> param) {
    SwampQuestMainScreenTweens::PlaySfx(EnumAudio::button);
    _tooltipOpen = true;
    if (_tooltipRoutine) StopCoroutine(_tooltipRoutine);
    _tooltipRoutine = {};
    // The routine's first step runs here; without a bubble to fade it ends before this returns.
    platform::RoutineHandle started = StartCoroutine(OpenTooltipRoutine(kind, anchor, offset, term, std::move(param)));
    if (started.IsRunning()) _tooltipRoutine = started;
}

platform::Routine SwampQuestMainScreen::OpenTooltipRoutine(SwampQuestTooltip::Kind kind,
                                                           std::optional<Vector3> anchor, Vector2 offset,
                                                           std::string term, std::optional<std::string> param) {
    if (_bubbleShown) {
        platform::Tween fade = SetBubbleVisible(false, true);
        if (fade.IsActive()) {
            platform::WaitUntil faded = fade.WaitForCompletion();
            co_await faded;
        }
    }
    _tooltipRoutine = {};
    SwampQuestTooltip* widget = tooltip.Get();
    if (!widget) {
        _tooltipOpen = false;
        _tooltipTarget = NoTarget;
        co_return;
    }
    platform::Ref<SwampQuestMainScreen> self(this);
    widget->Show(kind, anchor, offset, term, std::move(param), [self] {
        if (SwampQuestMainScreen* screen = self.Get()) screen->OnTooltipHidden();
    });
}

void SwampQuestMainScreen::OnTooltipHidden() {
    _tooltipOpen = false;
    _tooltipTarget = NoTarget;
    if (_closingTooltip || _animating) return;
    SetBubbleVisible(BubbleAllowed(), true);
}

void SwampQuestMainScreen::CloseTooltipImmediate() {
    if (_tooltipRoutine) StopCoroutine(_tooltipRoutine);
    _tooltipRoutine = {};
    _closingTooltip = true;
    if (SwampQuestTooltip* widget = tooltip.Get()) widget->HideImmediate();
    _closingTooltip = false;
    _tooltipOpen = false;
    _tooltipTarget = NoTarget;
}
