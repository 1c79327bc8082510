/*
 * Runs the boosters of a level: it checks whether one can be used, counts the use, and carries it
 * out as an effect, a delayed sound and a coroutine that changes slots and boxes.
 * isLockByUsingBooster is the shared gate: a use sets it, the use's routine or completion clears
 * it, and the dispatch refuses new uses in between. The waits for animations, flights and ropes
 * have a deadline, so that a missing report cannot hold the lock for good. Reset stops the
 * coroutines and raises the run numbers, which keeps callbacks of an earlier run from releasing a
 * later run's lock.
 */
#include "level_flow/boosters/BoosterManager.h"

#include <algorithm>
#include <memory>

#include "analytics/SessionPlayData.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterEffects.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/boosters/PaintBrushSweep.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitTooltipManager.h"

using platform::Ref;
using platform::Routine;
using platform::Vector3;

namespace {

constexpr float kTooltipSeconds = 3.f;
constexpr float kHammerSoundDelay = 0.5f;
constexpr float kBroomSoundDelay = 0.6f;
constexpr float kScissorsSoundDelay = 0.5f;
constexpr float kNoAdsShiftMargin = 35.f;
constexpr float kNoAdsShiftDuration = 0.2f;
constexpr float kTempBoxExitDelay = 0.3f;
constexpr float kTempBoxBounceScale = 1.08f;

// The game manager's active box manager comes first; the singleton is used when there is no game
// manager or it has none active.
BoxManager* Boxes() {
    if (auto* gm = GameManager::Instance())
        if (BoxManager* boxes = gm->ActiveBoxManager()) return boxes;
    return BoxManager::Instance();
}

}  // namespace

// ---------------------------------------------------------------- checks

bool BoosterManager::CanUseBooster(BoosterType type, bool showTooltip) {
    // May be null, in which case AddSlot and Clean are refused.
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    switch (type) {
        case BoosterType::AddSlot:
            if (area && !area->HasReachMaxSlot()) return true;
            if (showTooltip) ShowTooltip(TMPLocalizeUtils::GetLocalizedString("TOOLTIP_BOOSTER_HAMMER"));
            return false;
        case BoosterType::Clean:
            if (area && !area->IsAllEmpty()) return true;
            if (showTooltip) ShowTooltip(TMPLocalizeUtils::GetLocalizedString("TOOLTIP_BOOSTER_BROOM"));
            return false;
        case BoosterType::MagicBox:
            // Not checked further here: UseBoosterMagicBox looks for a box itself and settles at
            // once when there is none.
            return true;
        case BoosterType::KnitPicker: {
            Box* box = nullptr;
            RuviPartInfo* piece = nullptr;
            // Only the yes or no matters for the check; the box and the piece it finds are
            // dropped.
            if (TryFindKnitPickerTarget(box, piece)) return true;
            if (showTooltip) ShowTooltip("No ruvi to pick");
            return false;
        }
        case BoosterType::PaintBrush:
            if (CanUsePaintBrush()) return true;
            if (showTooltip) ShowTooltip("Nothing to paint");
            return false;
    }
    return false;
}

bool BoosterManager::CanUsePlayerBooster(BoosterType type, bool showTooltip) {
    // This condition must match the one in UsePlayerBooster, or the check would answer for other
    // scissors than the ones that then run.
    if (type == BoosterType::MagicBox && BoosterToggleConfig::IsScissorsNewActive())
        return CanUseScissorsNew(showTooltip);
    return CanUseBooster(type, showTooltip);
}

bool BoosterManager::CanUseScissorsNew(bool showTooltip) {
    GameManager* gm = GameManager::Instance();
    if (BoxManager* boxes = Boxes(); boxes && gm) {
        // One open box whose colour still has a piece on the model is enough.
        for (Box* box : boxes->GetOpenBoxes()) {
            // Same answer as PickRuviOnModel giving a piece, without drawing a random number in a
            // check (the seeded random stays the uses').
            if (BoosterRules::MinPriorityOnModel(gm->GetPartInfosOfColor(box->BoxColor())) > 0) return true;
        }
    }
    if (showTooltip) ShowTooltip("No box to fill");
    return false;
}

void BoosterManager::ShowTooltip(const std::string& text) {
    KitTooltipManager::Show(text, kTooltipSeconds);
}

// ---------------------------------------------------------------- dispatch

void BoosterManager::UseBooster(BoosterType type, bool isRevive, int32_t animationCount) {
    // Tested before the count, so a refused use is not counted. A use during a revive runs but is
    // not counted either.
    if (isLockByUsingBooster) return;
    if (!isRevive) CountUse(type);
    switch (type) {
        case BoosterType::AddSlot:
            PlaySoundDelayed(EnumAudio::booster_hammer, kHammerSoundDelay);
            UseBoosterAddSlot();
            break;
        case BoosterType::Clean:
            PlaySoundDelayed(EnumAudio::booster_broom, kBroomSoundDelay);
            UseBoosterClean(isRevive);
            break;
        case BoosterType::MagicBox:
            PlaySoundDelayed(EnumAudio::booster_scissor, kScissorsSoundDelay);
            UseBoosterMagicBox(animationCount);
            break;
        case BoosterType::KnitPicker:
            // Sets the lock and turns gesture input off itself.
            UseBoosterKnitPicker();
            break;
        case BoosterType::PaintBrush:
            isLockByUsingBooster = true;
            UseBoosterPaintBrush();
            break;
    }
}

void BoosterManager::UsePlayerBooster(BoosterType type) {
    if (type == BoosterType::MagicBox && BoosterToggleConfig::IsScissorsNewActive()) {
        // UseScissorsNew tests the lock too, but only after the count below; without this line a
        // refused use would be counted.
        if (isLockByUsingBooster) return;
        CountUse(BoosterType::MagicBox);
        UseScissorsNew();
        return;
    }
    UseBooster(type, false, 1);
}

// Counted before the booster looks for its target: a use whose target has gone meanwhile is still
// a use (the caller has already taken it from the stock).
void BoosterManager::CountUse(BoosterType type) {
    SessionPlayData& session = SessionPlayData::Current();
    switch (type) {
        case BoosterType::AddSlot:
            ++session.BoosterAddHole;
            break;
        case BoosterType::Clean:
            ++session.BoosterClean;
            break;
        case BoosterType::MagicBox:
            ++session.BoosterMagicBox;
            break;
        // The remaining types have no counter of their own here, yet they still enter the level's
        // figures below.
        default:
            break;
    }
    session.RecordLevelProgressBoosterUsed();
    const GameManager* gm = GameManager::Instance();
    // Records how many pieces were gone at the time of the use: 120 at the start with 90 remaining
    // gives 30. Without a game manager it is 0.
    session.RecordFirstBoosterPiece(gm ? gm->initialRuviCount - gm->countRuviRemain : 0);
    // Uses in a nightmare level are left out of the scoring data.
    if (!TempData::IsNightmareLevel)
        if (auto* scoring = UserScoringData::Instance()) scoring->AddBoosterUsedCount();
    if (onBoosterUsed) onBoosterUsed(1);
}

// A routine of the manager, so Reset (which stops them all) silences a sound still waiting.
void BoosterManager::PlaySoundDelayed(EnumAudio audio, float delay) {
    StartCoroutine(DelayedSoundRoutine(audio, delay));
}

Routine BoosterManager::DelayedSoundRoutine(EnumAudio audio, float delay) {
    co_await platform::WaitForSeconds{delay};
    PlaySound(audio);
}

void BoosterManager::PlaySound(EnumAudio audio) {
    if (auto* audioService = SettingManager::Find()) audioService->PlaySound(audio);
}

// ---------------------------------------------------------------- hammer

void BoosterManager::UseBoosterAddSlot() {
    // Must be set before PlayAnimation: an effect that cannot play completes inside that call, and
    // a lock set afterwards would miss its release.
    isLockByUsingBooster = true;
    if (hammer) {
        hammer->Show(true);
        // The run number travels with the callback, so a strike that ends after a Reset does not
        // unlock a booster started since.
        const int32_t run = resetRun_;
        hammer->PlayAnimation([self = Ref<BoosterManager>(this), run] {
            if (self && self->resetRun_ == run) self->OnHammerComplete();
        });
    }
    // The slot is added by this routine after hammerDelay, independently of the animation, which
    // only ends the lock.
    StartCoroutine(HammerRoutine(resetRun_));
}

void BoosterManager::OnHammerComplete() {
    isLockByUsingBooster = false;
}

Routine BoosterManager::HammerRoutine(int32_t resetRun) {
    co_await platform::WaitForSeconds{hammerDelay};
    if (auto* area = WaitingAreaManager::Instance()) area->AddSlot();
    SettingManager::Vibrate(VibrationConstant::_superHeavyAmplitude, 220.f, VibrationConstant::_hammerDuration);
    // Without a hammer effect nothing would ever report the end; with one, a completion that never
    // comes (the effect destroyed mid-strike) must not keep the lock for the rest of the level.
    const double deadline = platform::Time::timeAsDouble() + kCompletionBound;
    if (hammer) {
        platform::WaitUntil settled{[this, deadline] {
            return !isLockByUsingBooster || platform::Time::timeAsDouble() >= deadline;
        }};
        co_await settled;
    }
    // Releases the lock when there is no hammer or the deadline has passed; after a normal strike
    // it is already free.
    if (resetRun == resetRun_) isLockByUsingBooster = false;
}

// ---------------------------------------------------------------- broom

void BoosterManager::UseBoosterClean(bool isRevive) {
    // Held until OnCleanComplete, which runs after the ghosts' flights and not at the end of the
    // sweep animation.
    isLockByUsingBooster = true;
    // A layout that never reported the box's place: where it stands now is its rest.
    if (!tempBoxRestKnown_) SetTempBoxOriginalPosition();
    if (broomSweep) {
        broomSweep->Show(true);
        broomSweep->PlaySweep([sweep = broomSweep] {
            if (sweep) sweep->Show(false);
        });
    }
    // Makes room for the box; TempBoxExitRoutine moves the button back once the box has left.
    if (auto* ui = GameUIController::Instance()) ui->ShiftNoAdsForTempBox(kNoAdsShiftMargin, kNoAdsShiftDuration);
    if (auto* area = WaitingAreaManager::Instance()) area->ForceHideWarning();
    StartCoroutine(CleanRoutine(isRevive));
}

Routine BoosterManager::CleanRoutine(bool isRevive) {
    co_await platform::WaitForSeconds{postSweepDelay};
    // The entry: in from the right of the box camera to the rest position.
    if (tempBoxContainer) {
        // An exit still waiting or sliding from an earlier use would hide the box again after this
        // entry.
        if (tempBoxExit_.IsRunning()) StopCoroutine(tempBoxExit_);
        tempBoxMoveTween_.Kill();
        platform::Transform* box = tempBoxContainer.Get();
        box->gameObject().SetActive(true);
        box->SetPosition(TempBoxOffScreenPosition());
        tempBoxMoveTween_ = platform::DOMove(box, _tempBoxOriginalPos, kTempBoxSlideDuration).SetEase(platform::Ease::OutBack);
        // The wait ends when the tween is killed, whether or not it arrived, so the rest position
        // is set outright afterwards. The box is tested again because it may have been destroyed
        // meanwhile.
        co_await tempBoxMoveTween_.WaitForKill();
        if (tempBoxContainer) tempBoxContainer->SetPosition(_tempBoxOriginalPos);
    }
    // From here on the slots are free and the parts belong to _tempParts; the ghosts only show the
    // move. CheckingLose below relies on the slots having been emptied first.
    MoveWaitingPartsToTempBox();
    StartCoroutine(FlyGhostsRoutine([this] { OnCleanComplete(); }));
    // A revive's broom: the freed slots end the lose state.
    if (isRevive)
        if (auto* area = WaitingAreaManager::Instance()) area->CheckingLose();
}

void BoosterManager::MoveWaitingPartsToTempBox() {
    _activeGhosts.clear();
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    if (!area) return;
    SlotManager* slots = SlotManager::Instance();
    RuviGhostService* ghosts = RuviGhostService::Instance();
    for (auto& ref : area->GetWaitingSlots()) {
        Slot* slot = ref.Get();
        if (!slot || !slot->IsFilled) continue;
        // A filled slot whose part is gone adds nothing to the box but is still freed and still
        // gets a ghost.
        if (slot->CurrentPart) _tempParts.push_back(slot->CurrentPart);
        // Colour and placement are read while the slot is still filled, since the ghost needs them
        // after the slot is cleared.
        const RuviColor color = slot->FilledColor;
        platform::Transform& place = slot->transform();
        const Vector3 position = place.position();
        const platform::Quaternion rotation = place.rotation();
        const Vector3 scale = place.localScale();
        slot->Clear();
        if (slots) slots->RegisterSlot(slot);
        // Without the ghost service the slots are emptied all the same, and FlyGhostsRoutine then
        // finishes at once.
        if (RuviGhost* ghost = ghosts ? ghosts->Create(color, position, rotation, scale) : nullptr)
            _activeGhosts.emplace_back(ghost);
    }
}

Routine BoosterManager::FlyGhostsRoutine(std::function<void()> onComplete) {
    std::vector<Ref<RuviGhost>> ordered;
    for (auto& ghost : _activeGhosts)
        if (ghost) ordered.push_back(ghost);
    // The routine works on its own list from here, so clearing the member in Reset does not
    // disturb it.
    _activeGhosts.clear();
    if (ordered.empty()) {
        if (onComplete) onComplete();
        co_return;
    }
    StartCoroutine(BroomVibrationRoutine());
    // The leftmost ghost flies first, and ghosts at the same x keep the order of their slots. The
    // references can be used untested because the null ones were left out above and nothing has
    // been awaited since.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<RuviGhost>& a, const Ref<RuviGhost>& b) {
        return a->transform().position().x < b->transform().position().x;
    });

    // Shared with the flight callbacks, which can still report after this routine has been
    // stopped.
    auto remaining = std::make_shared<int32_t>(static_cast<int32_t>(ordered.size()));
    for (size_t i = 0; i < ordered.size(); ++i) {
        BounceTempBox();
        RuviGhostService* service = RuviGhostService::Instance();
        if (RuviGhost* ghost = ordered[i].Get(); ghost && service)
            service->FlyToTempBox(ghost, tempBoxPosition, boxCamera.Get(), [remaining] { --*remaining; }, 0.f);
        else
            --*remaining;  // gone before its flight: nothing will report it
        // There is no pause after the last ghost: four ghosts make three pauses.
        if (cleanGhostFlyDelay > 0.f && i + 1 < ordered.size())
            co_await platform::WaitForSeconds{cleanGhostFlyDelay};
    }
    // Counted from the last launch, so the pauses between launches do not use up the time allowed
    // for landing.
    const double deadline = platform::Time::timeAsDouble() + kCompletionBound;
    platform::WaitUntil landed{[remaining, deadline] {
        return *remaining <= 0 || platform::Time::timeAsDouble() >= deadline;
    }};
    co_await landed;
    StopTempBoxBounce();
    if (onComplete) onComplete();
}

Routine BoosterManager::BroomVibrationRoutine() {
    SettingManager* audio = SettingManager::Find();
    const float frequency = VibrationConstant::_broomFrequency;
    // Four bursts, from heavy to soft amplitude, start at about 0, 0.09, 0.12 and 0.15 s. The
    // service is looked up again after each wait because it may have gone.
    if (audio) audio->VibratePattern(VibrationConstant::_heavyAmplitude, frequency, 30, 2, 0, 0, true);
    co_await platform::WaitForSeconds{0.09f};
    if ((audio = SettingManager::Find()))
        audio->VibratePattern(VibrationConstant::_mediumAmplitude, frequency, 30, 3, 0, 0, true);
    co_await platform::WaitForSeconds{0.03f};
    if ((audio = SettingManager::Find()))
        audio->VibratePattern(VibrationConstant::_lightAmplitude, frequency, 30, 4, 0, 0, true);
    co_await platform::WaitForSeconds{0.03f};
    if ((audio = SettingManager::Find()))
        audio->VibratePattern(VibrationConstant::_softAmplitude, frequency, 30, 6, 0, 0, true);
}

void BoosterManager::OnCleanComplete() {
    isLockByUsingBooster = false;
}

void BoosterManager::BounceTempBox() {
    // Each launch restarts the bounce. Stopping the old one also restores the rest scale, so
    // repeated bounces do not add up: a rest scale of 2 swells to 2.16 and returns to 2.
    StopTempBoxBounce();
    if (!tempBoxContainer) return;
    platform::Transform* box = tempBoxContainer.Get();
    platform::Sequence bounce = platform::Tweens::Sequence();
    bounce.Append(platform::DOScale(box, _tempBoxOriginalScale * kTempBoxBounceScale, jumpDuration)
                      .SetEase(platform::Ease::OutQuad));
    bounce.Append(platform::DOScale(box, _tempBoxOriginalScale, jumpDuration).SetEase(platform::Ease::InQuad));
    _tempBoxPulseTween = bounce;
}

void BoosterManager::StopTempBoxBounce() {
    _tempBoxPulseTween.Kill();
    _tempBoxPulseTween.Reset();
    if (tempBoxContainer) tempBoxContainer->SetLocalScale(_tempBoxOriginalScale);
}

Vector3 BoosterManager::TempBoxOffScreenPosition() const {
    // Without a camera the world's x axis serves as the direction.
    const Vector3 right = boxCamera ? boxCamera->transform().right() : Vector3(1, 0, 0);
    return _tempBoxOriginalPos + right * kTempBoxSlideDistance;
}

void BoosterManager::RemoveTempPart(RuviPart* part) {
    auto it = std::find_if(_tempParts.begin(), _tempParts.end(), [&](auto& p) { return p.Get() == part; });
    // A part that is not in the box changes nothing. The exit starts only with the removal that
    // empties the list, so a second call for the same part does not start it again.
    if (it == _tempParts.end()) return;
    _tempParts.erase(it);
    if (!_tempParts.empty()) return;
    if (tempBoxExit_.IsRunning()) StopCoroutine(tempBoxExit_);
    tempBoxExit_ = StartCoroutine(TempBoxExitRoutine());
}

Routine BoosterManager::TempBoxExitRoutine() {
    // A new broom use can still cancel the exit during this delay or during the slide:
    // CleanRoutine stops the coroutine.
    co_await platform::WaitForSeconds{kTempBoxExitDelay};
    if (tempBoxContainer) {
        tempBoxMoveTween_.Kill();
        tempBoxMoveTween_ = platform::DOMove(tempBoxContainer.Get(), TempBoxOffScreenPosition(), kTempBoxSlideDuration)
                                .SetEase(platform::Ease::InBack);
        co_await tempBoxMoveTween_.WaitForKill();
        if (tempBoxContainer) tempBoxContainer->gameObject().SetActive(false);
    }
    // Runs even without a box, because UseBoosterClean shifts the button whether or not there is
    // one.
    if (auto* ui = GameUIController::Instance()) ui->ResetNoAdsButtonPosition(kNoAdsShiftDuration);
}

void BoosterManager::InitPositionBroomSweep(float y) {
    if (!broomSweep) return;
    platform::Transform& sweep = broomSweep->transform();
    // Only the height changes; x and z stay as they are.
    Vector3 position = sweep.position();
    position.y = y;
    sweep.SetPosition(position);
}

void BoosterManager::SetTempBoxOriginalPosition() {
    if (tempBoxContainer) {
        // A box set on the manager after its creation: its scale is the rest scale too.
        if (!tempBoxScaleKnown_) {
            // Taken once only, so a later call in the middle of a bounce cannot store a swollen
            // scale as the rest scale.
            _tempBoxOriginalScale = tempBoxContainer->localScale();
            tempBoxScaleKnown_ = true;
        }
        tempBoxPosition = tempBoxContainer->position();
    }
    // Call this only while the box stands at rest: in the middle of a slide, the passing position
    // would become the target of later entries and of the ghosts. Without a container, the value
    // already in tempBoxPosition is used.
    _tempBoxOriginalPos = tempBoxPosition;
    tempBoxRestKnown_ = true;
}

// ---------------------------------------------------------------- old scissors

void BoosterManager::UseBoosterMagicBox(int32_t animationCount) {
    platform::Debug::Log("UseBoosterMagicBox");
    isLockByUsingBooster = true;
    BoxManager* boxes = Boxes();
    Box* box = boxes ? boxes->GetFirstBox() : nullptr;
    if (!box) {
        // With no box there is nothing to wait for, so the lock is given back before any animation
        // starts.
        isLockByUsingBooster = false;
        return;
    }
    // No completion is passed: ProcessMagicBoxAfterAnim releases the lock when its pulls are done,
    // not when the animation ends.
    RunScissorsAnimation(animationCount, nullptr);
    const RuviColor color = box->BoxColor();
    // Fixed at the time of the use; the routine pulls at most this many pieces after the delay.
    const int32_t missing = box->RequiredCount();
    platform::Debug::Log("First Box Color = " + RuviColorName(color));
    platform::Debug::Log("Magic box - cần lấy " + std::to_string(missing) + " ruvi part");
    StartCoroutine(ProcessMagicBoxAfterAnim(box, color, missing));
    boxes->AddScheduleMinPrioritySpawn(2);
}

// Every way out of the pulls reaches the lock's release at the end: a piece whose part object
// cannot be made ends the pulls without the sound, but the booster still settles.
Routine BoosterManager::ProcessMagicBoxAfterAnim(Ref<Box> box, RuviColor color, int32_t missing) {
    co_await platform::WaitForSeconds{scissorsDelay};
    if (missing < 1) {
        PlaySound(EnumAudio::knitting);
    } else {
        GameManager* gm = GameManager::Instance();
        bool playSound = true;
        for (int32_t i = 0; i < missing; ++i) {
            int32_t stillMissing = 0;
            // Pieces are asked for one at a time, so each request is made after the previous pull
            // has consumed its piece.
            const auto next = gm ? gm->GetNextInfosForMagicBox(color, 1, stillMissing) : std::vector<RuviPartInfo*>{};
            if (next.empty()) break;
            RuviPartInfo* piece = next.front();
            if (!ResolvePart(piece)) {
                playSound = false;
                break;
            }
            SlotManager* slots = SlotManager::Instance();
            // Without a free slot in the box, or with the box gone, this turn pulls nothing and
            // the loop goes on to the next.
            if (Slot* slot = (slots && box) ? slots->GetNextAvailableSlotInBox(color, box.Get()) : nullptr)
                TryPullInfoIntoSlot(piece, slot);
        }
        if (playSound) PlaySound(EnumAudio::knitting);
    }
    isLockByUsingBooster = false;
}

void BoosterManager::RunScissorsAnimation(int32_t count, std::function<void()> onComplete) {
    // Refers to the parameter itself, so it may only be used on the early exits, before onComplete
    // is moved from below.
    auto done = [&onComplete] {
        if (onComplete) onComplete();
    };
    // A caller that waits on the completion gets it at once when the count is 0 or less or the
    // effect is not set.
    if (count <= 0) return done();
    SkeletalBoosterEffect* effect = count == 1 ? static_cast<SkeletalBoosterEffect*>(scissors.Get())
                                               : static_cast<SkeletalBoosterEffect*>(scissorsLong.Get());
    if (!effect) return done();
    if (auto* audio = SettingManager::Find()) {
        const auto& amplitudes = VibrationConstant::_scissorsPatternAmplitude_adr;
        const auto& durations = VibrationConstant::_scissorsPatternDuration_adr;
        audio->VibratePatternAndroid({amplitudes.begin(), amplitudes.end()}, {durations.begin(), durations.end()});
    }
    auto complete = onComplete ? std::move(onComplete) : std::function<void()>([] {});
    if (count == 1) {
        scissors->Show(true);
        scissors->PlayAnimation(std::move(complete));
    } else {
        // A count other than 2 or 3 is refused there, and the long scissors then play the clip
        // that was chosen before.
        scissorsLong->SetCount(count);
        scissorsLong->Show(true);
        scissorsLong->PlayAnimation(std::move(complete));
    }
}

// ---------------------------------------------------------------- new scissors

void BoosterManager::UseScissorsNew() {
    if (isLockByUsingBooster) return;
    BoxManager* boxes = Boxes();
    std::vector<Box*> open = boxes ? boxes->GetOpenBoxes() : std::vector<Box*>{};
    std::vector<std::pair<Ref<Box>, RuviColor>> snapshot;
    for (const BoosterRules::BoxCandidate& candidate : BoosterRules::SortLeftToRight(ToCandidates(open))) {
        // The candidate's Id is the index into open, which leads from the sorted order back to the
        // box. The colour is stored beside it so that the routine can tell whether the box has
        // changed by the time it pulls.
        Box* box = open[static_cast<size_t>(candidate.Id)];
        snapshot.emplace_back(box, candidate.Color);
    }
    // Returns before the lock is taken, so there is nothing to release.
    if (snapshot.empty()) return;

    isLockByUsingBooster = true;
    PlaySoundDelayed(EnumAudio::booster_scissor, kScissorsSoundDelay);
    // The flag is cleared and the run raised before the animation starts, because the completion
    // can run inside the call and would otherwise be wiped out.
    _scissorsNewAnimDone = false;
    const int32_t run = ++_scissorsNewRun;
    RunScissorsAnimation(1, [self = Ref<BoosterManager>(this), run] {
        if (self && self->_scissorsNewRun == run) self->_scissorsNewAnimDone = true;
    });
    StartCoroutine(ScissorsNewRoutine(std::move(snapshot), run));
}

Routine BoosterManager::ScissorsNewRoutine(std::vector<std::pair<Ref<Box>, RuviColor>> snapshot, int32_t run) {
    co_await platform::WaitForSeconds{scissorsDelay};
    BoxManager* boxes = Boxes();
    const std::vector<Box*> open = boxes ? boxes->GetOpenBoxes() : std::vector<Box*>{};
    int32_t total = 0;
    std::string lines;
    for (auto& [box, color] : snapshot) {
        // A box closed or recoloured since the use is not this use's any more.
        if (!box || std::find(open.begin(), open.end(), box.Get()) == open.end() || box->BoxColor() != color)
            continue;
        const int32_t required = box->RequiredCount();
        int32_t pulled = 0;
        // Fills the box until it needs no more, the model has no piece of the colour, no slot is
        // free or a pull fails. A box that needs 3 with 2 pieces left is reported as 2/3.
        while (pulled < required) {
            RuviPartInfo* piece = PickRuviOnModel(color);
            if (!piece) break;
            SlotManager* slots = SlotManager::Instance();
            Slot* slot = slots ? slots->GetNextAvailableSlotInBox(color, box.Get()) : nullptr;
            if (!slot || !TryPullInfoIntoSlot(piece, slot)) break;
            ++pulled;
        }
        total += pulled;
        if (!lines.empty()) lines += ", ";
        lines += RuviColorName(color) + ":" + std::to_string(pulled) + "/" + std::to_string(required);
    }
    if (total > 0) PlaySound(EnumAudio::knitting);
    LastBoosterDebugInfo = "ScissorsNew: kéo " + std::to_string(total) + " ruvi [" + lines + "]";
    platform::Debug::Log("[Booster] " + LastBoosterDebugInfo);

    const double deadline = platform::Time::timeAsDouble() + scissorsNewLockTimeout;
    // The lock lasts until the animation has ended, no rope is active and no box is being
    // processed; a missing controller counts as idle. After scissorsNewLockTimeout seconds it is
    // released regardless.
    platform::WaitUntil settled{[this, deadline] {
        if (platform::Time::timeAsDouble() >= deadline) return true;
        const RuviRopeController* ropes = RuviRopeController::Instance();
        const BoxManager* boxManager = Boxes();
        return _scissorsNewAnimDone && (!ropes || ropes->ActiveRopeCount() <= 0) &&
               (!boxManager || boxManager->ProcessingBoxCount() <= 0);
    }};
    co_await settled;
    if (run == _scissorsNewRun) isLockByUsingBooster = false;
}

std::vector<BoosterRules::BoxCandidate> BoosterManager::ToCandidates(const std::vector<Box*>& boxes) const {
    std::vector<BoosterRules::BoxCandidate> candidates;
    candidates.reserve(boxes.size());
    GameManager* gm = GameManager::Instance();
    for (size_t i = 0; i < boxes.size(); ++i) {
        Box* box = boxes[i];
        if (!box) continue;
        BoosterRules::BoxCandidate candidate;
        // The index in the list passed in, not among the candidates: a list of box, null, box
        // gives the Ids 0 and 2.
        candidate.Id = static_cast<int32_t>(i);
        candidate.Color = box->BoxColor();
        candidate.FilledCount = box->FilledSlotCount();
        candidate.PositionX = box->transform().position().x;
        // 0 is used when there is no game manager; CanUseScissorsNew likewise takes only values
        // above 0 as a piece on the model.
        candidate.MinPriority = gm ? BoosterRules::MinPriorityOnModel(gm->GetPartInfosOfColor(candidate.Color)) : 0;
        candidates.push_back(candidate);
    }
    return candidates;
}

// ---------------------------------------------------------------- shared pulls

RuviPart* BoosterManager::ResolvePart(RuviPartInfo* piece) const {
    if (!piece) return nullptr;
    RuviPart* part = nullptr;
    // A living part that the game manager already knows is reused; only otherwise is one spawned.
    // The caller gets null when neither works.
    if (auto* gm = GameManager::Instance(); gm && gm->TryGetPartByInfo(piece, part) && platform::IsAlive(part))
        return part;
    auto* spawner = RuviPartLayerSpawner::Instance();
    part = spawner ? spawner->SpawnForInfo(piece) : nullptr;
    return platform::IsAlive(part) ? part : nullptr;
}

bool BoosterManager::TryPullInfoIntoSlot(RuviPartInfo* piece, Slot* slot) {
    if (!piece || !platform::IsAlive(slot)) return false;
    // Priority 1 spawns the inner layer and passes true to ForceDissolve, 2 spawns it and passes
    // false, and 3 or more passes false without spawning.
    const int32_t priority = piece->Priority();
    RuviPart* part = ResolvePart(piece);
    // The last way to fail. It comes before the count of remaining pieces and the slot are
    // touched, so false means that neither has changed.
    if (!part) return false;
    if (priority <= 2)
        if (auto* spawner = RuviPartLayerSpawner::Instance()) spawner->SpawnInnerOnClick(part);
    GameManager* gm = GameManager::Instance();
    if (gm) gm->UpdateCountRuviRemain();
    part->ForceDissolve(priority == 1);
    slot->Fill(part, false);
    if (auto* ropes = RuviRopeController::Instance()) ropes->SpawnRope(part, slot, RuviColor::None, false);
    // Consumed last, after the slot and the rope have been given the part.
    if (gm) gm->ConsumeRuviPart(part);
    return true;
}

RuviPartInfo* BoosterManager::PickRuviOnModel(RuviColor color) {
    GameManager* gm = GameManager::Instance();
    // Null means no game manager or no piece to pick, and it ends the caller's pulls for that box.
    if (!gm) return nullptr;
    return BoosterRules::PickLowestPriorityOnModel(gm->GetPartInfosOfColor(color));
}

// ---------------------------------------------------------------- input and developer overlay

void BoosterManager::SetPlayerInputEnabled(bool enabled) {
    platform::TouchGestures* gestures = platform::TouchGestures::Instance();
    if (!gestures) return;
    gestures->useTouch = enabled;
    gestures->useMouse = enabled;
}

void BoosterManager::ApplyKnitPickerDebug() {
    // The drawing is the developer tools' and absent from a release build: without it the
    // switches only decide what a developer page reads of the record.
    const KnitPickerDebugOverlay::Drawing& drawing = KnitPickerDebugOverlay::drawing();
    const bool full = showKnitPickerDebug || KnitPickerDebugOverlay::EnabledByDevTool;
    // The selection switch alone attaches the drawing with full set to false; with every switch
    // off, an attached drawing is taken away.
    if (full || KnitPickerDebugOverlay::SelectionEnabledByDevTool) {
        if (drawing.attach) drawing.attach(gameObject(), full);
    } else if (drawing.detach) {
        drawing.detach(gameObject());
    }
}

// ---------------------------------------------------------------- paint brush freeze

void BoosterManager::ReleasePaintBrushFreeze() {
    // Lowered before the refills, since the puzzle core can read this flag through LevelBoosters
    // while it refills.
    IsPaintBrushFreezingRefill = false;
    if (auto* area = WaitingAreaManager::Instance()) area->TryRefillAll();
    auto* boxes = BoxManager::Instance();
    if (boxes) boxes->RefillDeferredTempBoxes();
    // The lose check comes after the refills and is left out while a box is being processed.
    if (auto* gm = GameManager::Instance(); gm && !(boxes && boxes->IsProcessingBox()))
        gm->CheckLoseAfterBoxProcessing();
}

// ---------------------------------------------------------------- lifecycle

void BoosterManager::Reset() {
    // A stopped routine does not reach its own release, so the lock, the freeze and the box are
    // put back by hand below.
    StopAllCoroutines();
    // A bought booster still flying to its button is already in the stock; its flight ends with
    // the level, and the buttons may open the purchase popup again.
    MoreBoosterPopup::CancelBoosterDelivery();
    _scissorsNewAnimDone = false;
    // Effect completions are not coroutines and can still arrive after the stop; the raised
    // numbers make them stale.
    ++_scissorsNewRun;
    ++resetRun_;
    if (paintBrushSweep && paintBrushSweep->gameObject().activeSelf()) paintBrushSweep->Hide();
    isLockByUsingBooster = false;
    IsPaintBrushFreezingRefill = false;
    // Cleared directly rather than through RemoveTempPart, which would start the exit slide; the
    // box is simply hidden below.
    _tempParts.clear();
    _activeGhosts.clear();
    StopTempBoxBounce();
    // A slide cut short leaves the box where it is: back to rest (the position is known, since a
    // slide only starts from it).
    if (tempBoxMoveTween_.IsActive()) {
        tempBoxMoveTween_.Kill();
        if (tempBoxContainer) tempBoxContainer->SetPosition(_tempBoxOriginalPos);
    }
    if (tempBoxContainer) tempBoxContainer->gameObject().SetActive(false);
    if (broomSweep) broomSweep->Show(false);
}

void BoosterManager::Awake() {
    // The manager that woke last is the instance.
    instance_ = this;
    if (tempBoxContainer) {
        // Read at the start, before a bounce can change it; StopTempBoxBounce restores this value.
        _tempBoxOriginalScale = tempBoxContainer->localScale();
        tempBoxScaleKnown_ = true;
        tempBoxContainer->gameObject().SetActive(false);
    }
    ApplyKnitPickerDebug();
}

void BoosterManager::OnDestroy() {
    // Another manager may have woken and taken the place before this one is destroyed; its entry
    // must stay.
    if (instance_.Get() == this) instance_.Reset();
}
