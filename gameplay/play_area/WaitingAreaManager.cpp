/*
 * Runs the waiting row from level load to scene end. Initialize builds the slots through MakeSlot,
 * which also registers them with SlotManager so that taps can reach them. When a piece has
 * settled, its slot calls TryRefillSlot, and Move hands the piece to a box slot if one accepts the
 * colour. Each change of the row has to be followed by UpdateWarningVFX, and each fill or move by
 * CheckingLose, since the warning and the lose flag are computed from the slots on demand.
 * RefreshLayout and PrepareToAddSlot share the same geometry and must be changed together.
 */
#include "gameplay/play_area/WaitingAreaManager.h"

#include <algorithm>

#include "gameplay/GameConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/PlayAreaPool.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "gameplay/tutorials/EventManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/tween/TransformTweens.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

using platform::Ref;
using platform::Vector3;

namespace {
// The levels at which the add-slot and Clean boosters unlock (entries 0 and 1 of the booster
// unlock list).
constexpr int32_t kAddSlotUnlockLevel = 3;
constexpr int32_t kCleanUnlockLevel = 8;

// Without a player record there is nobody to show the tutorial to.
bool CleanTutorialShown() {
    const GameData* data = GameData::Instance();
    return !data || data->IsBoosterTutShown(BoosterType::Clean);
}

// Falls back to level 1, below both unlock levels, so without a game manager the add button stays
// hidden and the tutorial does not fire.
int32_t CurrentLevel() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->currentLevel : 1;
}
}  // namespace

int WaitingAreaManager::ProgressOpacity() {
    static const int id = platform::Shader::PropertyToID("_Opacity");
    return id;
}

void WaitingAreaManager::Awake() {
    instance_ = this;
    if (addButton && !addWaitingSlotButton)
        addWaitingSlotButton = addButton->gameObject().GetComponent<AddWaitingSlotButton>();
    // The level configuration overrides the field defaults of 7 and 5, and must do so before
    // Initialize reads initialSlotCount.
    if (GameManager* gm = GameManager::Instance(); gm && gm->gameConfig) {
        maxSlotCount = gm->gameConfig->maxWaitingSlots;
        initialSlotCount = gm->gameConfig->initialSlotCount;
    }
}

void WaitingAreaManager::OnDestroy() {
    // Clears the shared pointer only if it still points here, so a newer area that has already
    // woken keeps its place.
    if (instance_.Get() == this) instance_.Reset();
}

// Returns null when the prefab, the container or the Slot component is absent. On success the slot
// is already in the row and open to taps; the caller still has to add the OnFilled handler and
// refresh the layout.
Slot* WaitingAreaManager::MakeSlot() {
    if (!waitingSlotPrefab || !waitingSlotContainer) return nullptr;
    // One the last level left (in this scene or an earlier one), else a new copy.
    platform::GameObject* copy = PlayAreaPool::Take(*waitingSlotPrefab, waitingSlotContainer.Get());
    if (!copy) copy = platform::Instantiate(waitingSlotPrefab.Get(), waitingSlotContainer.Get());
    Slot* slot = copy ? copy->GetComponent<Slot>() : nullptr;
    if (!slot) return nullptr;
    slot->Initialize(RuviColor::None, nullptr);
    waitingSlots.emplace_back(slot);
    if (auto* slots = SlotManager::Instance()) slots->RegisterSlot(slot);
    return slot;
}

void WaitingAreaManager::Initialize() {
    StopAllCoroutines();
    // Done while the list still holds the old slots, because it tells the registry which entries
    // to drop; otherwise taps could be offered slots of the previous level.
    if (auto* slots = SlotManager::Instance()) slots->UnregisterSlots(waitingSlots);
    // The last level's slots serve this one when they can, else they go.
    for (auto& slot : waitingSlots)
        if (slot && !(waitingSlotPrefab && PlayAreaPool::TakeBack(*waitingSlotPrefab, slot->gameObject())))
            platform::Object::Destroy(&slot->gameObject());
    waitingSlots.clear();
    for (int32_t i = 0; i < initialSlotCount; ++i) {
        Slot* slot = MakeSlot();
        if (!slot) break;
        // Runs at the end of Slot::Fill, when IsFilled is already set, so the new piece is part of
        // every count made here.
        slot->OnFilled.Add([this](Slot*) {
            CheckingLose();
            TryFireCleanTutorial();
            UpdateWarningVFX();
        });
    }
    // Rebuilt with the row, since the old entries belong to slots that were just given up.
    fadeRenderers.clear();
    for (auto& slot : waitingSlots)
        if (slot && slot->slotRenderer) fadeRenderers.push_back(slot->slotRenderer);
    if (addWaitingSlotButton) {
        if (addWaitingSlotButton->slotRenderer) fadeRenderers.push_back(addWaitingSlotButton->slotRenderer);
        if (addWaitingSlotButton->plusRenderer) fadeRenderers.push_back(addWaitingSlotButton->plusRenderer);
    }
    RefreshLayout(true);
    UpdateWarningVFX();
}

// Without a prefab there is no pool to return to, and the row is left as it is.
void WaitingAreaManager::ReturnSlotsToPlayAreaPool() {
    if (!waitingSlotPrefab) return;
    for (auto& slot : waitingSlots)
        if (slot) PlayAreaPool::TakeBack(*waitingSlotPrefab, slot->gameObject());
    waitingSlots.clear();
    fadeRenderers.clear();
}

bool WaitingAreaManager::IsAddButtonShown() const {
    return addButton && addButton->gameObject().activeSelf();
}

// Hides the add button at the slot limit, below its unlock level, or when the add-slot booster is
// off, then centres whatever is shown around x = 0.
void WaitingAreaManager::RefreshLayout(bool forInit) {
    const int32_t n = static_cast<int32_t>(waitingSlots.size());
    const bool shown =
        showAddButton && n < maxSlotCount && CurrentLevel() >= kAddSlotUnlockLevel &&
                      LevelBoosters::IsAddSlotEnabled();
    if (addButton) addButton->gameObject().SetActive(shown);
    const float fn = static_cast<float>(n);
    // The button counts as one more place in the row. With spacing 0.52 and 5 slots, left is -1.3
    // when it is shown: slots run from -1.3 to 0.78 and the button sits at 1.3. When hidden, left
    // is -1.04 and the slots run to 1.04.
    const float left = shown ? -spacing * fn / 2.f : spacing * (1.f - fn) / 2.f;
    for (int32_t i = 0; i < n; ++i) {
        Slot* slot = waitingSlots[static_cast<size_t>(i)].Get();
        if (!slot) continue;
        const Vector3 to(left + spacing * static_cast<float>(i), 0, 0);
        platform::Transform* t = &slot->transform();
        if (forInit) {
            t->SetLocalPosition(to);
            continue;
        }
        // An earlier slide still running would keep pulling the slot towards its old place.
        platform::DOKill(t);
        // The last slot is the one AddSlot has just made, so it appears in place while the older
        // ones slide aside.
        if (i == n - 1)
            t->SetLocalPosition(to);
        else
            platform::DOLocalMove(t, to, 0.25f).SetEase(platform::Ease::OutQuad);
    }
    if (shown) {
        platform::DOKill(addButton.Get());
        platform::DOLocalMove(addButton.Get(), Vector3(left + spacing * fn, 0, 0), 0.25f)
            .SetEase(platform::Ease::OutQuad);
    }
}

// ---------------------------------------------------------------- moves into boxes

void WaitingAreaManager::TryRefillSlot(Slot* checkSlot) {
    // Gives up quietly while the paint brush holds refills back, or until the piece's arrival
    // animation has ended. A piece that finds no box stays and gets another chance through
    // TryRefillAll.
    LevelBoosters* boosters = LevelBoosters::Instance();
    if (boosters && boosters->IsPaintBrushFreezingRefill()) return;
    if (!platform::IsAlive(checkSlot) || !checkSlot->IsFilled || !checkSlot->IsAnimationFilled) return;
    SlotManager* slots = SlotManager::Instance();
    if (!slots) return;
    // The box slot leaves the registry in this call, so Move has to fill it.
    if (Slot* boxSlot = slots->GetNextAvailableSlot(checkSlot->FilledColor, false)) Move(checkSlot, boxSlot);
}

void WaitingAreaManager::Move(Slot* waiting, Slot* boxSlot) {
    // Everything the flight needs is read first, because Clear below resets the slot's colour and
    // piece.
    const RuviColor color = waiting->FilledColor;
    RuviPart* part = waiting->CurrentPart.Get();
    const Vector3 position = waiting->transform().position();
    const platform::Quaternion rotation = waiting->transform().rotation();
    const Vector3 scale = waiting->transform().lossyScale();
    // The box counts the piece at once; the waiting slot is free from this moment.
    if (part) boxSlot->Fill(part, true);
    waiting->Clear();
    // Registered only once it is empty, which reverses the removal made when the tap chose this
    // slot.
    if (auto* slots = SlotManager::Instance()) slots->RegisterSlot(waiting);
    // A Ref and not a raw pointer, as the slot may be gone by the time the flight lands; then only
    // the vibration is left.
    Ref<Slot> target = boxSlot;
    auto land = [target] {
        if (target) target->ShowFullStateVisual();
        SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f,
                                VibrationConstant::_pieceToBoxDuration);
    };
    RuviGhostService* ghosts = RuviGhostService::Instance();
    RuviGhost* ghost = ghosts ? ghosts->Create(color, position, rotation, scale) : nullptr;
    if (ghost)
        ghosts->JumpToSlotCustom(ghost, boxSlot, land, false, 0.f);
    else
        land();  // no flight to show: the piece lands at once
    // The box slot's fill does not run the handlers of the waiting slots, so both updates are made
    // here. In a full row of five, one move leaves one empty slot: the warning comes on and the
    // lose flag goes off.
    UpdateWarningVFX();
    CheckingLose();
}

void WaitingAreaManager::TryRefillAll() {
    // By index, without a copy: it runs for every new box, and a move only clears a slot, it never
    // adds or removes one.
    for (size_t i = 0; i < waitingSlots.size(); ++i)
        if (Slot* slot = waitingSlots[i].Get()) TryRefillSlot(slot);
}

void WaitingAreaManager::CheckingLose() {
    // Writes the flag both ways, so calling it after a slot is freed is what lifts the lose check.
    if (GameManager* gm = GameManager::Instance()) gm->isCheckingLose = IsAllWaitingSlotsFilled();
}

// ---------------------------------------------------------------- warning

void WaitingAreaManager::UpdateWarningVFX() {
    Slot* firstEmpty = nullptr;
    int32_t empty = 0;
    for (auto& slot : waitingSlots) {
        if (!slot) continue;
        // Every mark goes off first, so the one lit before does not linger when the empty slot
        // changes.
        if (slot->warningVFX) slot->warningVFX->SetActive(false);
        if (!slot->IsFilled) {
            if (!firstEmpty) firstEmpty = slot.Get();
            ++empty;
        }
    }
    // Exactly one: a full row shows no warning either. It also guarantees that firstEmpty is set
    // on the next line.
    const bool oneLeft = empty == 1;
    if (oneLeft && firstEmpty->warningVFX) firstEmpty->warningVFX->SetActive(true);
    if (auto* ui = GameUIController::Instance()) ui->PlayWarningLose(oneLeft);
}

// Hides the visuals only; the next UpdateWarningVFX shows them again if one slot is still empty.
void WaitingAreaManager::ForceHideWarning() {
    for (auto& slot : waitingSlots)
        if (slot && slot->warningVFX) slot->warningVFX->SetActive(false);
    if (auto* ui = GameUIController::Instance()) ui->PlayWarningLose(false);
}

// ---------------------------------------------------------------- growth

Vector3 WaitingAreaManager::PrepareToAddSlot() {
    // Adds no slot; it returns the place where AddSlot will put the next one, in the space of
    // animBoosterContainer when there is one and in world space otherwise.
    const int32_t n = static_cast<int32_t>(waitingSlots.size());
    const bool stays = showAddButton && n + 1 < maxSlotCount;
    if (addButton) addButton->gameObject().SetActive(stays);
    const float f = stays ? 1.f : 0.f;
    const float fn = static_cast<float>(n);
    // Equals the last position RefreshLayout gives for n + 1 slots. With 5 slots, spacing 0.52 and
    // the button staying, 2.6 - 1.56 = 1.04, the same as index 5 of a row of six starting at
    // -1.56.
    const Vector3 local(spacing * fn + spacing * (-f - fn) / 2.f, 0, 0);
    Vector3 world = waitingSlotContainer ? waitingSlotContainer->TransformPoint(local) : local;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->animBoosterContainer) return gm->animBoosterContainer->InverseTransformPoint(world);
    return world;
}

void WaitingAreaManager::AddSlot() {
    if (HasReachMaxSlot()) return;
    Slot* slot = MakeSlot();
    if (!slot) return;
    // Unlike the handler of the initial slots, this one does not try the Clean tutorial.
    slot->OnFilled.Add([this](Slot*) {
        CheckingLose();
        UpdateWarningVFX();
    });
    if (vfxUnlockSlot) {
        if (platform::GameObject* vfx = platform::Instantiate(vfxUnlockSlot.Get(), &slot->transform()))
            platform::Object::Destroy(vfx, 2.f);
    }
    RefreshLayout(false);
    UpdateWarningVFX();
}

// ---------------------------------------------------------------- queries

bool WaitingAreaManager::IsAllWaitingSlotsFilled() const {
    // A slot that no longer exists counts as filled, and an empty row is reported as full.
    return std::all_of(waitingSlots.begin(), waitingSlots.end(), [](auto& s) { return !s || s->IsFilled; });
}

// An empty row answers true here as well, so the two queries do not exclude each other.
bool WaitingAreaManager::IsAllEmpty() const {
    return std::none_of(waitingSlots.begin(), waitingSlots.end(), [](auto& s) { return s && s->IsFilled; });
}

int32_t WaitingAreaManager::GetFilledSlotCount() const {
    return static_cast<int32_t>(
        std::count_if(waitingSlots.begin(), waitingSlots.end(), [](auto& s) { return s && s->IsFilled; }));
}

// Red, blue, red, blue, green gives counts of 2, 2 and 1, so red and blue tie and one of them is
// drawn.
RuviColor WaitingAreaManager::GetColorToUnlockNextBoxRevive() const {
    std::vector<std::pair<RuviColor, int32_t>> counts;  // in order of first appearance
    for (auto& slot : waitingSlots) {
        if (!slot || !slot->IsFilled) continue;
        auto it =
            std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.first == slot->FilledColor; });
        if (it == counts.end())
            counts.emplace_back(slot->FilledColor, 1);
        else
            ++it->second;
    }
    if (counts.empty()) return RuviColor::None;
    int32_t most = 0;
    for (auto& c : counts) most = std::max(most, c.second);
    std::vector<RuviColor> tied;
    for (auto& c : counts)
        if (c.second == most) tied.push_back(c.first);
    // The index stays in range only if the upper bound is exclusive; tied has at least one entry,
    // since counts is not empty.
    return tied[static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(tied.size())))];
}

void WaitingAreaManager::TryFireCleanTutorial() {
    // Tests for exactly four filled slots, so it fires on the fill that brings the count to four.
    if (CurrentLevel() != kCleanUnlockLevel || CleanTutorialShown() || GetFilledSlotCount() != 4) return;
    EventManager::Trigger("CleanBoosterTut");
    // Marking it as shown keeps later fills from triggering it again.
    if (GameData* data = GameData::Instance()) data->MarkBoosterTutShown(BoosterType::Clean);
}

// ---------------------------------------------------------------- fade

void WaitingAreaManager::SetOpacity(float value) {
    for (auto& renderer : fadeRenderers) {
        if (!renderer) continue;
        // The block is read back before the change, so other properties already set on the
        // renderer survive.
        renderer->GetPropertyBlock(propBlock);
        propBlock.SetFloat(ProgressOpacity(), value);
        renderer->SetPropertyBlock(propBlock);
    }
}

void WaitingAreaManager::SetWaitingSlotsVisible(bool value) {
    // True does nothing: the slots become opaque again through FadeIn.
    if (!value) SetOpacity(0.f);
}

void WaitingAreaManager::SetWaitingContainerVisible(bool visible) {
    if (waitingSlotContainer) waitingSlotContainer->gameObject().SetActive(visible);
}

platform::Routine WaitingAreaManager::FadeIn(float fadeDuration) {
    // The container is activated first, as SetWaitingContainerVisible(false) may have switched it
    // off.
    SetWaitingContainerVisible(true);
    platform::Tweener fade =
        platform::Tweens::Float(0.f, 1.f, fadeDuration, [this](float v) { SetOpacity(v); });
    // The tween's callback uses this object, so the link ends the tween together with it.
    fade.SetEase(platform::Ease::InOutSine).SetLink(&gameObject());
    co_await fade.WaitForKill();
}
