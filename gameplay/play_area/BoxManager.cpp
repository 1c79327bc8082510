/*
 * Keeps the row of boxes supplied through a level. Initialize clears the row and its counters and
 * must come before SpawnAllAtStart, which fills the open places. From then on each full box runs a
 * cycle: its slots leave the slot manager, it closes, and a new box takes its place until maxBoxes
 * have been spawned. Unlocks and the magic box draw on the same total. processingBoxCount holds
 * the boxes between filling and the end of their replacement, and closeCount reaching maxBoxes
 * ends the level's row.
 */
#include "gameplay/play_area/BoxManager.h"

#include <algorithm>
#include <memory>

#include "framework/kit/PoolManager.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/PlayAreaPool.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/tween/TransformTweens.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

using platform::Ref;
using platform::Routine;
using platform::Transform;

namespace {
// Only a sound service that woke claims the instance: a spawn never searches the scene for one.
void PlayBoxSound(EnumAudio audio) {
    if (SettingManager::HasInstance())
        if (auto* settings = SettingManager::Find()) settings->PlaySound(audio);
}

// How long a held-piece refill waits for its flights at most: a flight takes well under a second,
// so a flight that never lands (its service gone) must not hold the new box closed.
constexpr float kRefillFlightBound = 5.f;
}  // namespace

void BoxManager::Awake() {
    instance_ = this;
    RegisterBoxPool();
}

void BoxManager::OnDestroy() {
    // A newer manager may already have claimed the instance; only the current holder clears it.
    if (instance_.Get() == this) instance_.Reset();
}

void BoxManager::RegisterBoxPool() {
    // The flag is set only once the pool really exists, so a call made before the pool manager is
    // there can be repeated; Initialize does so.
    if (poolRegistered_ || !boxPrefab) return;
    if (auto* pools = PoolManager::Instance()) {
        pools->Register<Box>(Box::PoolKey, boxPrefab.Get(), 10, 50);
        poolRegistered_ = pools->HasPool(Box::PoolKey);
    }
}

// ---------------------------------------------------------------- set-up

void BoxManager::Initialize(GameManager* gameManager, int32_t initialUnlock, int32_t maxBoxCount) {
    // Must come first: a close or spawn routine left from the previous level would otherwise go on
    // to change the counters reset below.
    StopAllCoroutines();
    RegisterBoxPool();
    for (auto& sp : spawnPoints) {
        if (!sp.point) continue;
        std::vector<Transform*> children = sp.point->children();  // despawning re-parents
        for (Transform* child : children) {
            platform::GameObject& object = child->gameObject();
            if (Box* box = object.GetComponent<Box>())
                box->Despawn();
            else if (!(unlockBtnPrefab && object.GetComponent<BoxUnlockButton>() &&
                       PlayAreaPool::TakeBack(*unlockBtnPrefab, object)))
                platform::Object::Destroy(&object);  // a lock that cannot serve the level goes
        }
    }
    // A magic box stands directly in the row; a new level must not inherit it.
    if (_currentMagicBox) platform::Object::Destroy(&_currentMagicBox->gameObject());
    activeBoxes.clear();
    _currentMagicBox.Reset();
    closeCount = spawnTotalCount = processingBoxCount = _minOverrideCount = _paintBrushEasyCount = 0;
    hasFiredAllClosed = false;
    _deferredTempRefillBoxes.clear();
    gm = gameManager;
    maxBoxes = maxBoxCount;
    nextUnlockId = initialUnlock;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        // With initialUnlock 2 and five places, places 0 and 1 start open, and nextUnlockId 2
        // points at the first locked one.
        spawnPoints[i].unlocked = static_cast<int32_t>(i) < initialUnlock;
        if (spawnPoints[i].point) spawnPoints[i].point->gameObject().SetActive(true);
    }
}

void BoxManager::SpawnAllAtStart() {
    GameData* data = GameData::Instance();
    const int32_t playerLevel = data ? data->Level() : 1;
    // Stops as soon as maxBoxes is reached. Locks do not add to spawnTotalCount; only boxes do.
    for (size_t i = 0; i < spawnPoints.size() && spawnTotalCount < maxBoxes; ++i) {
        BoxSpawnPoint& sp = spawnPoints[i];
        if (!sp.point) continue;
        if (sp.unlocked) {
            SpawnInitialBox(static_cast<int32_t>(i));
        } else if (playerLevel >= 2) {
            // A lock the last level left (in this scene or an earlier one), else a new copy.
            if (unlockBtnPrefab && !PlayAreaPool::Take(*unlockBtnPrefab, sp.point.Get()))
                platform::Instantiate(unlockBtnPrefab.Get(), sp.point.Get());
        } else {
            sp.point->gameObject().SetActive(false);
        }
    }
    Relayout();
}

Box* BoxManager::TakeBox(int32_t idx) {
    auto* pools = PoolManager::Instance();
    Transform* place = spawnPoints[static_cast<size_t>(idx)].point.Get();
    // A box of this scene's pool first; when it has none, one an earlier scene left before a new
    // one. A pooled box comes as the pool's new copy would: active under the place.
    if (pools && boxPrefab && pools->HasPool(Box::PoolKey) && pools->CountInactive(Box::PoolKey) == 0) {
        if (platform::GameObject* kept = PlayAreaPool::Take(*boxPrefab, place)) {
            if (Box* box = kept->GetComponent<Box>()) {
                // This box did not come through the pool's Get, so the spawn hook is called by
                // hand to activate it.
                box->OnSpawned();
                return box;
            }
            // A kept copy without a Box is of no use; it is dropped and the ordinary pool is asked
            // instead.
            platform::Object::Destroy(kept);
        }
    }
    Box* box = pools ? pools->Get<Box>(Box::PoolKey) : nullptr;
    if (!box) return nullptr;
    box->transform().SetParent(place, false);
    return box;
}

// Hands boxes and locks over to the play area pool, both those standing in the row and the idle
// stock of the box pool, so that a later TakeBox or SpawnAllAtStart can reuse them. The lists are
// emptied because their boxes are no longer this row's.
void BoxManager::ReturnBoxesToPlayAreaPool() {
    std::vector<Transform*> children;
    for (auto& sp : spawnPoints) {
        if (!sp.point) continue;
        children = sp.point->children();  // a copy taken back leaves its place
        for (Transform* child : children) {
            platform::GameObject& object = child->gameObject();
            if (boxPrefab && object.GetComponent<Box>())
                PlayAreaPool::TakeBack(*boxPrefab, object);
            else if (unlockBtnPrefab && object.GetComponent<BoxUnlockButton>())
                PlayAreaPool::TakeBack(*unlockBtnPrefab, object);
        }
    }
    if (auto* pools = PoolManager::Existing(); pools && boxPrefab)
        for (Box* box : pools->TakeStock<Box>(Box::PoolKey)) PlayAreaPool::TakeBack(*boxPrefab, box->gameObject());
    activeBoxes.clear();
    _deferredTempRefillBoxes.clear();
}

void BoxManager::SpawnInitialBox(int32_t idx) {
    ++spawnTotalCount;
    Box* box = TakeBox(idx);
    if (!box) return;
    activeBoxes.emplace_back(box);
    RuviColor color = RuviColor::None;
    // The first box of level 1 has a fixed colour; other boxes get theirs from the game manager.
    if (gm && gm->realCurrentLevel == 1 && idx == 0)
        color = RuviColor::Coral;
    else if (gm)
        color = gm->ChooseNextBoxColorVer(false);
    // Initialize clears the box's events and its slots, so registering the slots and attaching the
    // handlers have to follow it.
    box->Initialize(color);
    box->SetSlotsInteractable(true);
    if (slotManager) slotManager->RegisterSlots(box->slots);
    AttachHandlers(box, idx);
}

// The place index is bound into the close handler, so the replacement appears where this box
// stood.
void BoxManager::AttachHandlers(Box* box, int32_t idx) {
    // Each handler detaches itself on its first call; the box's events hold nothing else.
    box->OnBoxFull.Add([this](Box* b) {
        b->OnBoxFull.Clear();
        OnBoxFull(b);
    });
    box->OnBoxClose.Add([this, idx](Box* b) {
        b->OnBoxClose.Clear();
        OnBoxClose(b, idx);
    });
}

void BoxManager::OnBoxFull(Box* box) {
    // Counted from the moment the last slot is taken, not from the close, so the flights and the
    // out-animation already count as processing. FinishProcessing takes the count back, usually at
    // the end of the replacement's SpawnRoutine.
    ++processingBoxCount;
    if (slotManager) slotManager->UnregisterSlots(box->slots);
    box->SetSlotsInteractable(false);
}

void BoxManager::OnBoxClose(Box* box, int32_t idx) {
    StartCoroutine(CloseRoutine(box, idx));
}

// ---------------------------------------------------------------- cycle

Routine BoxManager::CloseRoutine(Ref<Box> box, int32_t idx) {
    if (!box) co_return;
    // Taken out before the animation, so the colour and open-box queries stop seeing the box as
    // soon as it starts to leave.
    std::erase_if(activeBoxes, [&](auto& b) { return b.Get() == box.Get(); });
    box->PlayOutAnimation();
    co_await platform::WaitForSeconds{0.1f};
    PlayBoxSound(EnumAudio::box_out);
    SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, 220.f,
                            VibrationConstant::_boxCompletedDuration);
    // The 0.1 s before and the 0.4 s after make up the 0.5 taken off here: a clip of 1.2 s waits
    // 0.1 + 0.7 + 0.4. A clip of 0.5 s or less waits one frame in place of the middle part.
    const float rest = box ? box->OutDuration() - 0.5f : 0.f;
    if (rest > 0.f)
        co_await platform::WaitForSeconds{rest};
    else
        co_await platform::WaitForNextFrame{};
    co_await platform::WaitForSeconds{0.4f};
    // Release comes 0.1 s later without holding up this routine, so the replacement may be taken
    // and placed while the old box is still under the same place.
    CoroutineUtils::WaitInvoke(this, 0.1f, [box] {
        if (box) box->Despawn();
    });
    ++closeCount;
    // No box will come to this place any more, so it is hidden and the remaining places close
    // ranks around the centre.
    if (spawnTotalCount >= maxBoxes) {
        Transform* place = spawnPoints[static_cast<size_t>(idx)].point.Get();
        if (place) place->gameObject().SetActive(false);
        Relayout();
    }
    if (RaiseAllClosedOnce()) {
        SetBoxesVisible(false);
    } else if (spawnTotalCount < maxBoxes) {
        co_await SpawnRoutine(idx, UnlockBoxType::Normal, false, true);
    } else {
        FinishProcessing();
    }
}

bool BoxManager::RaiseAllClosedOnce() {
    // The flag keeps the event to one call per level even if another close finds the same count;
    // Initialize clears it.
    if (closeCount != maxBoxes || hasFiredAllClosed) return false;
    hasFiredAllClosed = true;
    OnAllBoxesClosed.Invoke();
    return true;
}

void BoxManager::FinishProcessing() {
    --processingBoxCount;
    // The event is raised only when no other box is still processing: with two boxes full at once,
    // the first to finish lowers the count to 1 and stays silent.
    if (processingBoxCount <= 0)
        CoroutineUtils::WaitInvoke(this, 0.25f, [this] { OnAllCurentBoxProcessingComplete.Invoke(); });
}

// Picks the colour in order of precedence: a revive first, then a pending paint brush pick, then
// the regular choice.
RuviColor BoxManager::ChooseSpawnColor(UnlockBoxType type) {
    if (!gm) return RuviColor::None;
    if (type == UnlockBoxType::Revive) {
        RuviColor color = gm->ChooseNextBoxColorRevive();
        // A revive makes one later box use the regular choice with true: after two revives, the
        // next two boxes that reach that choice do so, and then it goes back to false.
        ++_minOverrideCount;
        return color;
    }
    RuviColor color = RuviColor::None;
    if (_paintBrushEasyCount >= 1) {
        --_paintBrushEasyCount;
        color = gm->ChooseNextBoxColorPaintBrushEasy();
    }
    // The paint brush pick may yield no colour; its count is used up all the same and the regular
    // choice steps in.
    if (color == RuviColor::None) {
        if (_minOverrideCount >= 1) {
            color = gm->ChooseNextBoxColorVer(true);
            --_minOverrideCount;
        } else {
            color = gm->ChooseNextBoxColorVer(false);
        }
    }
    return color;
}

// Brings one box into a place: takes it, colours it, plays it in, then opens it to pieces.
// needProcess says that the caller has already counted this box in processingBoxCount, so every
// way out of the routine must call FinishProcessing exactly once in that case.
Routine BoxManager::SpawnRoutine(int32_t idx, UnlockBoxType type, bool needVfxUnlock, bool needProcess) {
    if (spawnTotalCount >= maxBoxes) {
        // Nothing comes, but a box that was waiting for this replacement is done with processing;
        // left counted, it would hold the lose check forever.
        if (needProcess) FinishProcessing();
        co_return;
    }
    // Raised before the first wait, so another spawn or unlock during the in-animation sees this
    // box in the total and cannot exceed maxBoxes.
    ++spawnTotalCount;
    Ref<Box> box = TakeBox(idx);
    if (!box) {
        if (needProcess) FinishProcessing();
        co_return;
    }
    if (needVfxUnlock && vfxUnlockBox) {
        Transform* under =
            box->transform().childCount() > 0 ? box->transform().GetChild(0) : &box->transform();
        box->SetVfx(platform::Instantiate(vfxUnlockBox.Get(), under));
    }
    const RuviColor color = ChooseSpawnColor(type);
    // Listed before its slots are registered: CountMissingSlots already includes the box while it
    // flies in, whereas GetOpenBoxes does not.
    activeBoxes.push_back(box);
    box->Initialize(color);
    // Taps stay off until the box has arrived and the refills below are done.
    box->SetSlotsInteractable(false);
    AttachHandlers(box.Get(), idx);
    box->PlayInAnimation();
    co_await platform::WaitForSeconds{box->InDuration()};
    if (!box) {
        if (needProcess) FinishProcessing();
        co_return;
    }
    // Registration must precede both refills, which look for free slots there. The waiting row is
    // served before the held pieces, so it gets the first pick of the new slots.
    if (slotManager) slotManager->RegisterSlots(box->slots);
    if (waitingArea) waitingArea->TryRefillAll();
    LevelBoosters* boosters = LevelBoosters::Instance();
    // While the paint brush freezes refills, the box is only noted; RefillDeferredTempBoxes serves
    // it later, and the box opens to taps without waiting.
    if (boosters && boosters->IsPaintBrushFreezingRefill())
        _deferredTempRefillBoxes.push_back(box);
    else if (boosters && !boosters->GetTempParts().empty())  // nothing held: no refill to wait for
        co_await RefillFromTempRoutine(box);
    if (box) box->SetSlotsInteractable(true);
    if (needProcess) FinishProcessing();
}

// ---------------------------------------------------------------- unlock

bool BoxManager::CanUnlockNext() const {
    return nextUnlockId < static_cast<int32_t>(spawnPoints.size()) && spawnTotalCount < maxBoxes;
}

bool BoxManager::UnlockNext(UnlockBoxType type) {
    if (!CanUnlockNext()) return false;
    const int32_t idx = nextUnlockId;
    Transform* place = spawnPoints[static_cast<size_t>(idx)].point.Get();
    if (place) {
        // The lock is only hidden and stays under its place, where Initialize or
        // ReturnBoxesToPlayAreaPool later finds it for reuse.
        if (auto* button = place->gameObject().GetComponentInChildren<BoxUnlockButton>(true))
            button->gameObject().SetActive(false);
        // A place hidden at the player's first level must show the box it now gets.
        if (!place->gameObject().activeSelf()) {
            place->gameObject().SetActive(true);
            Relayout();
        }
    }
    // Counted before the routine starts: a fill of the last waiting slot during the box's
    // in-animation must find it processing, and the routine's end (after the waiting pieces and
    // the held pieces have jumped in) releases it and lets the lose rule decide again.
    ++processingBoxCount;
    ++nextUnlockId;
    StartCoroutine(SpawnRoutine(idx, type, true, true));
    return true;
}

// ---------------------------------------------------------------- held-piece refill

Routine BoxManager::RefillFromTempRoutine(Ref<Box> box) {
    LevelBoosters* boosters = LevelBoosters::Instance();
    if (!boosters || !box || !slotManager) co_return;
    std::vector<std::pair<Ref<RuviPart>, Ref<Slot>>> pairs;
    // A copy, so that removing pieces from the booster's own list further down does not disturb
    // it.
    const std::vector<Ref<RuviPart>> held = boosters->GetTempParts();
    for (auto& part : held) {
        if (!part || part->CurrentColor() != box->BoxColor()) continue;
        if (Slot* slot = slotManager->GetNextAvailableSlot(part->CurrentColor(), false))
            pairs.emplace_back(part, slot);
    }
    if (pairs.empty()) co_return;
    // Shared because a landing can come after the deadline, when this routine and its locals are
    // gone.
    auto remaining = std::make_shared<int32_t>(static_cast<int32_t>(pairs.size()));
    for (auto& [part, slot] : pairs) {
        const RuviColor color = part->CurrentColor();
        // The slot counts as filled from here on, ahead of the flight, and shows its full look
        // only when the piece lands. RequiredCount therefore drops at once.
        slot->Fill(part.Get(), true);
        boosters->RemoveTempPart(part.Get());
        Ref<Slot> target = slot;
        auto land = [target, remaining] {
            if (target) target->ShowFullStateVisual();
            --*remaining;
        };
        RuviGhostService* ghosts = RuviGhostService::Instance();
        RuviGhost* ghost = ghosts
                               ? ghosts->Create(color, boosters->TempBoxPosition(),
                                                platform::Quaternion(1, 0, 0, 0), platform::Vector3(1, 1, 1))
                               : nullptr;
        if (ghost)
            ghosts->TryJumpToSlot(ghost, slot.Get(), land, true, platform::Random::Range(0.f, maxStartDelay));
        else
            land();
    }
    const float deadline = platform::Time::time() + kRefillFlightBound;
    // Named first: a wait built inside the co_await has its value captures destroyed twice (GCC 12).
    platform::WaitUntil landed{[remaining, deadline] { return *remaining < 1 || platform::Time::time() >= deadline; }};
    co_await landed;
}

// Serves the boxes noted during the freeze. Some may have filled or closed since, so only those
// still open are refilled; the list is emptied either way.
void BoxManager::RefillDeferredTempBoxes() {
    if (_deferredTempRefillBoxes.empty()) return;
    const std::vector<Box*> open = GetOpenBoxes();
    for (auto& box : _deferredTempRefillBoxes)
        if (box && std::find(open.begin(), open.end(), box.Get()) != open.end())
            StartCoroutine(RefillFromTempRoutine(box));
    _deferredTempRefillBoxes.clear();
}

// ---------------------------------------------------------------- magic box

Box* BoxManager::SpawnMagicBox(std::function<void()> callback) {
    // Only one magic box at a time: a second request gets the standing one back and its callback
    // is not called.
    if (_currentMagicBox) {
        platform::Debug::LogWarning("Magic Box đã tồn tại, bỏ qua spawn thêm.");
        return _currentMagicBox.Get();
    }
    if (!magicBoxPrefab || !boxContainerTransform) return nullptr;
    platform::GameObject* copy = platform::Instantiate(magicBoxPrefab.Get(), boxContainerTransform.Get());
    Box* box = copy ? copy->GetComponent<Box>() : nullptr;
    if (!box) return nullptr;
    // The magic box uses up one of maxBoxes: with a limit of 20 and 12 spawned, it makes 13 and
    // leaves 7 further boxes instead of 8. Its close is counted in closeCount to match.
    ++spawnTotalCount;
    activeBoxes.emplace_back(box);
    _currentMagicBox = box;
    box->Initialize(RuviColor::Rainbow);
    box->SetSlotsInteractable(true);
    if (slotManager) slotManager->RegisterSlots(box->slots);
    // Unlike the ordinary handler, this one leaves processingBoxCount alone, and
    // MagicBoxCloseRoutine accordingly has no FinishProcessing.
    box->OnBoxFull.Add([this](Box* b) {
        if (slotManager) slotManager->UnregisterSlots(b->slots);
        b->SetSlotsInteractable(false);
    });
    box->OnBoxClose.Add([this](Box* b) {
        if (auto* ropes = RuviRopeController::Instance()) ropes->ClearAllRopes();
        b->OnBoxClose.Clear();
        StartCoroutine(MagicBoxCloseRoutine(b));
    });
    // Relayout places children in sibling order, so the index must be set before it; 2 makes this
    // the third child of the row.
    copy->transform().SetSiblingIndex(2);
    Relayout();
    if (callback) callback();
    return box;
}

Routine BoxManager::MagicBoxCloseRoutine(Ref<Box> box) {
    if (!box) co_return;
    std::erase_if(activeBoxes, [&](auto& b) { return b.Get() == box.Get(); });
    box->PlayOutAnimation();
    co_await platform::WaitForSeconds{box->OutDuration()};
    // Hidden before Relayout, which counts active children only; otherwise the row would keep a
    // gap for it.
    if (box) box->gameObject().SetActive(false);
    _currentMagicBox.Reset();
    ++closeCount;
    Relayout();
    if (box) platform::Object::Destroy(&box->gameObject());
    // The magic box may be the last to close, so the end of the row is tested here as well.
    RaiseAllClosedOnce();
}

// ---------------------------------------------------------------- layout and fly-in

void BoxManager::SetBoxesVisible(bool visible) {
    if (boxContainerTransform) boxContainerTransform->gameObject().SetActive(visible);
}

void BoxManager::Relayout() {
    platform::Debug::Log("Relayout Box");
    if (!boxContainerTransform) return;
    std::vector<Transform*> active;
    for (Transform* child : boxContainerTransform->children())
        if (child->gameObject().activeSelf()) active.push_back(child);
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        // Centres the row on x 0: three children with spacing 2 go to -2, 0 and 2, and a single
        // one goes to 0. An empty row never enters the loop, so n - 1 is not computed for n = 0.
        const float x = spacing * static_cast<float>(i) - spacing * static_cast<float>(n - 1) / 2.f;
        // Ends a slide still running from an earlier layout, which would otherwise pull towards an
        // outdated x.
        platform::DOKill(active[i]);
        platform::DOLocalMoveX(active[i], x, 0.25f).SetEase(platform::Ease::OutQuad);
    }
}

bool BoxManager::IsBoxMoving(const Box* box) const {
    if (!platform::IsAlive(box)) return false;
    Transform* place = box->transform().parent();
    // Relayout slides the place and not the box in it, so the tween is looked for on the parent.
    return place && platform::Tweens::IsTweening(place);
}

Routine BoxManager::AnimateBoxesFlyIn(float duration, float waveDelay, float offScreenX) {
    _tmpVisibleSPs.clear();
    for (auto& sp : spawnPoints)
        if (sp.point && sp.point->gameObject().activeInHierarchy() && sp.point->childCount() > 0)
            _tmpVisibleSPs.push_back(sp);
    const int32_t n = static_cast<int32_t>(_tmpVisibleSPs.size());
    if (n == 0) co_return;
    for (int32_t i = 0; i < n; ++i) {
        Transform* place = _tmpVisibleSPs[static_cast<size_t>(i)].point.Get();
        const float side = i < n / 2 ? -offScreenX : offScreenX;
        // Only the place's first child is moved off screen; the place stays put and serves as the
        // target of the flight.
        place->GetChild(0)->SetPosition(place->position() + platform::Vector3(side, 0, 0));
    }
    SetBoxesVisible(true);
    const int32_t h = n / 2;
    // The middle pair flies first. Five places give h = 2, first = 1 and second = 2, leaving 0, 3
    // and 4 for the second wave; two places give 0 and 1, and a single place gives 0 twice and
    // flies once.
    const int32_t first = h < 2 ? 0 : h - 1;
    const int32_t second = std::min(std::max(h, 1), n - 1);
    if (n <= 2) waveDelay = 0.f;
    auto flyIn = [&](int32_t i) {
        Transform* place = _tmpVisibleSPs[static_cast<size_t>(i)].point.Get();
        // Tested again because a box may have left its place during the wait between the waves.
        if (!place || place->childCount() == 0) return;
        platform::DOMove(place->GetChild(0), place->position(), duration).SetEase(platform::Ease::InOutSine);
    };
    flyIn(first);
    if (second != first) flyIn(second);
    PlayBoxSound(EnumAudio::box_in);
    co_await platform::WaitForSeconds{duration + waveDelay};
    if (n > 2) {
        for (int32_t i = 0; i < n; ++i)
            if (i != first && i != second) flyIn(i);
        PlayBoxSound(EnumAudio::box_in);
        co_await platform::WaitForSeconds{duration};
    }
}

// ---------------------------------------------------------------- queries

int32_t BoxManager::CountMissingSlots(RuviColor color) const {
    int32_t n = 0;
    for (auto& box : activeBoxes)
        if (box && box->BoxColor() == color) n += box->RequiredCount();
    return n;
}

// Lists the ordinary coloured boxes that can take a piece right now: visible, and with an empty
// slot known to the slot manager. Without a slot manager the list is empty.
std::vector<Box*> BoxManager::GetOpenBoxes() const {
    std::vector<Box*> open;
    for (auto& ref : activeBoxes) {
        Box* box = ref.Get();
        if (!box || !box->gameObject().activeInHierarchy() || box == _currentMagicBox.Get()) continue;
        if (box->BoxColor() == RuviColor::None || box->BoxColor() == RuviColor::Rainbow) continue;
        const bool takes = std::any_of(box->slots.begin(), box->slots.end(), [&](auto& s) {
            return s && !s->IsFilled && slotManager && slotManager->IsRegistered(s.Get());
        });
        if (takes) open.push_back(box);
    }
    return open;
}

// Goes by the order of the places, not by activeBoxes, whose order follows spawning; a replacement
// in the first place is thus found first.
Box* BoxManager::GetFirstBox() const {
    for (auto& sp : spawnPoints) {
        if (!sp.point || !sp.point->gameObject().activeInHierarchy()) continue;
        Box* box = sp.point->gameObject().GetComponentInChildren<Box>(true);
        if (box && box->gameObject().activeInHierarchy() && box->HasAvailableSlot()) return box;
    }
    return nullptr;
}
