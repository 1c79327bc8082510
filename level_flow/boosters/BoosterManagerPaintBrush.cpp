// The paint brush: its check, its run from the tap to the release of the lock (the refill freeze,
// the brush sweep that shows each change as the brush passes, the commit of the new colours), the
// freeze's release and the hint situation of its tutorials.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterEffects.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterRemoteConfig.h"
#include "gameplay/boosters/BoosterRules.h"
#include "level_flow/boosters/PaintBrushPath.h"
#include "level_flow/boosters/PaintBrushSweep.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"

using platform::Ref;
using platform::Vector2;
using platform::Vector3;

namespace {

// Reported for every run that ends without a plan, including one where there is no GameManager to
// plan with.
constexpr const char* kNothingLeftInfo = "PaintBrush: không còn ruvi ở layer ngoài cùng";

// Without a box manager this answers false, so the wait in ProcessPaintBrush has nothing to hold
// it.
bool IsProcessingBoxes() {
    BoxManager* boxes = BoxManager::Instance();
    return boxes && boxes->IsProcessingBox();
}

// The raw pointers are meant for use in the same frame. PlanPaintBrushUse wraps them in Ref before
// they have to outlive a co_await.
std::vector<Slot*> FilledWaitingSlots() {
    std::vector<Slot*> filled;
    if (WaitingAreaManager* area = WaitingAreaManager::Instance())
        for (const auto& slot : area->waitingSlots)
            if (slot && slot->IsFilled) filled.push_back(slot.Get());
    return filled;
}

// Gives an empty list when there is no box manager, so callers loop over it without a check. The
// order matters to PlanPaintBrushUse, which uses the index as the box id.
std::vector<Box*> OpenBoxes() {
    BoxManager* boxes = BoxManager::Instance();
    return boxes ? boxes->GetOpenBoxes() : std::vector<Box*>{};
}

// Returns null when there is no manager or no part, as for a slot that is filled but holds no
// part. Callers test the result before they hand it to the planner.
RuviPartInfo* InfoOf(GameManager* gm, const RuviPart* part) {
    RuviPartInfo* info = nullptr;
    if (gm && part) gm->TryGetInfoByPart(part, info);
    return info;
}

// A world point seen through the camera, in the sweep's space; none behind the camera.
std::optional<Vector2> SweepPositionOf(const platform::Camera* sweepCamera, const platform::Camera* camera,
                                       Vector3 world) {
    if (!sweepCamera || !camera) return std::nullopt;
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // A negative z is a depth behind the camera. Projected anyway, such a point could land inside
    // the viewport and be painted as if the brush had met it there.
    if (viewport.z < 0.f) return std::nullopt;
    return PaintBrushSweep::ToSweepSpace(sweepCamera, Vector2(viewport.x, viewport.y));
}

// Clears the lock and the freeze when the run is stopped before it settled (the manager disabled
// or destroyed, the routine stopped by Reset): no exit may leave either set for the level.
struct PaintBrushRunGuard {
    // Tested again in the destructor, because the manager may already be gone when the routine's
    // frame is torn down.
    Ref<BoosterManager> manager;
    // ProcessPaintBrush clears this on its two normal ends, where it drops the flags itself. Any
    // other way out leaves it true and the destructor clears both flags.
    bool armed = true;
    ~PaintBrushRunGuard() {
        if (!armed || !manager) return;
        manager->IsPaintBrushFreezingRefill = false;
        manager->isLockByUsingBooster = false;
    }
};

}  // namespace

// ---------------------------------------------------------------- check and start

bool BoosterManager::CanUsePaintBrush() {
    // Painting needs at least one outer piece of a normal colour and a second colour somewhere
    // among outer pieces, waiting slots and open boxes. For example, outer pieces of one colour,
    // waiting slots of the same colour and an open box of another give a set of two and pass; with
    // the box in the same colour too, the set holds one and the brush is refused.
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    std::set<RuviColor> colors;
    for (const RuviPartInfo* piece : gm->GetAllPartInfos())
        if (BoosterRules::IsOuterOnModel(piece) && BoosterRules::IsNormalColor(piece->Color()))
            colors.insert(piece->Color());
    // Tested before slots and boxes add their colours, since those alone must not make the brush
    // usable.
    if (colors.empty()) return false;
    // Unlike the outer pieces, slot and box colours go in without the normal colour filter.
    for (const Slot* slot : FilledWaitingSlots()) colors.insert(slot->FilledColor);
    for (const Box* box : OpenBoxes()) colors.insert(box->BoxColor());
    return colors.size() > 1;
}

// Returns once the routine is started, not when the paint is done. The lock stays set until
// ProcessPaintBrush or its guard clears it.
void BoosterManager::UseBoosterPaintBrush() {
    // A manager that cannot run routines would keep the caller's lock for the whole level.
    if (!isActiveAndEnabled()) {
        platform::Debug::LogError("[Booster] PaintBrush: the booster manager is inactive, nothing painted");
        isLockByUsingBooster = false;
        return;
    }
    StartCoroutine(ProcessPaintBrush());
}

// ---------------------------------------------------------------- plan

std::optional<BoosterManager::PaintBrushContext> BoosterManager::PlanPaintBrushUse() {
    // Reads the board as it is now and changes nothing, so ProcessPaintBrush can call it a second
    // time and simply replace the first result.
    GameManager* gm = GameManager::Instance();
    if (!gm) return std::nullopt;

    PaintBrushContext context;
    std::vector<RuviPartInfo*> waitingPieces;
    for (Slot* slot : FilledWaitingSlots()) {
        // The slot is kept even when its piece has no info: the planner then does not see the
        // piece, but the commit still recolours the slot.
        context.WaitingSlots.emplace_back(slot);
        if (RuviPartInfo* info = InfoOf(gm, slot->CurrentPart.Get())) waitingPieces.push_back(info);
    }

    std::vector<BoosterRules::PaintBoxInput> inputs;
    std::map<RuviColor, int32_t> openEmpty;
    const std::vector<Box*> open = OpenBoxes();
    for (size_t i = 0; i < open.size(); ++i) {
        Box* box = open[i];
        BoosterRules::PaintBoxInput input;
        // The id is the index into context.OpenBoxes. Every box must therefore be pushed to both
        // lists, in this order and with none skipped, or the plan's BoxIds would paint the wrong
        // box.
        input.Id = static_cast<int32_t>(i);
        input.Color = box->BoxColor();
        for (const auto& slot : box->slots)
            if (slot && slot->IsFilled)
                if (RuviPartInfo* info = InfoOf(gm, slot->CurrentPart.Get())) input.FilledInfos.push_back(info);
        inputs.push_back(std::move(input));
        // Added up per colour, because several open boxes may share one.
        openEmpty[box->BoxColor()] += box->RequiredCount();
        context.OpenBoxes.emplace_back(box);
    }

    // What remains for each colour outside the open boxes. If the manager counts 9 for a colour
    // and two open boxes of it require 3 and 2, openEmpty holds 5 and 4 is left. Colours with no
    // pieces get no entry.
    std::map<RuviColor, int32_t> otherEmpty;
    for (const auto& [color, pieces] : gm->piecesByColor) {
        if (pieces.empty()) continue;
        auto it = openEmpty.find(color);
        otherEmpty[color] = gm->GetEmptyBoxSlotCount(color) - (it == openEmpty.end() ? 0 : it->second);
    }

    context.Plan = BoosterRules::PlanPaintBrush(gm->GetAllPartInfos(), waitingPieces, inputs, otherEmpty);
    // A target of None is the planner's way to say there is nothing to paint; callers see it as an
    // empty optional.
    if (context.Plan.Target == RuviColor::None) return std::nullopt;
    return context;
}

// ---------------------------------------------------------------- run

platform::Routine BoosterManager::ProcessPaintBrush() {
    // Created before the freeze is set, so there is no moment when the flag is up without
    // something that takes it down again.
    PaintBrushRunGuard guard{Ref<BoosterManager>(this)};
    IsPaintBrushFreezingRefill = true;
    GameManager* gm = GameManager::Instance();
    Ref<PaintBrushSweep> sweep = GetOrCreatePaintBrushSweep();
    Ref<platform::Camera> camera = gm ? gm->orthoCam : Ref<platform::Camera>();
    std::optional<PaintBrushContext> context = PlanPaintBrushUse();
    // A box that is closing or being replaced can still change the board under the plan.
    bool fresh = !IsProcessingBoxes();

    // The brush starts to appear while boxes may still be busy, so both waits overlap. Its colour
    // comes from the first plan and may be corrected later by SetTarget.
    float appearLeft = 0.f;
    bool shown = false;
    if (sweep && camera && context) {
        appearLeft = sweep->Appear(camera.Get(), context->Plan.Target);
        // Read from the object after Appear, not assumed. It tells the sweep whether to reuse the
        // visible brush, and the end of this routine whether there is one to hide.
        shown = sweep->gameObject().activeSelf();
    }

    float waited = 0.f;
    // The timeout limits only the wait for boxes; the appear animation always runs to its end.
    // With 0.4 s of appearing and a timeout of 3 s, a box busy for 5 s is waited on until 3 s,
    // counted from the start of the loop.
    while (appearLeft > 0.f || (IsProcessingBoxes() && waited < paintBrushBoxWaitTimeout)) {
        // One busy frame is enough to distrust the first plan, even if the boxes are idle again
        // when the loop ends.
        if (IsProcessingBoxes()) fresh = false;
        co_await platform::WaitForNextFrame{};
        const float dt = platform::Time::deltaTime();
        appearLeft -= dt;
        waited += dt;
    }

    // Also tries again when the first plan was empty, since the board may have gained something to
    // paint during the wait.
    if (!fresh || !context) context = PlanPaintBrushUse();

    if (context) {
        // The plan is moved out, so context must not be read after this. Sweep and commit share
        // one immutable copy and thus act on the same pieces, slots and boxes.
        auto shared = std::make_shared<const PaintBrushContext>(std::move(*context));
        co_await PlayPaintBrushSweep(shared, shown);
        // Runs whether or not the sweep could be shown; PlayPaintBrushSweep may return early, and
        // the colours still have to change.
        CommitPaintBrush(*shared);
        guard.armed = false;
        isLockByUsingBooster = false;
        co_return;
    }

    // No sweep follows on this path, so a brush that has already appeared must be put away here.
    if (shown && sweep) sweep->Hide();
    guard.armed = false;
    ReleasePaintBrushFreeze();
    LastBoosterDebugInfo = kNothingLeftInfo;
    platform::Debug::Log("[Booster] " + LastBoosterDebugInfo);
    isLockByUsingBooster = false;
}

// Only shows the change; the commit in ProcessPaintBrush makes it count. An early return therefore
// costs the animation but not the result.
platform::Routine BoosterManager::PlayPaintBrushSweep(std::shared_ptr<const PaintBrushContext> context, bool shown) {
    GameManager* gm = GameManager::Instance();
    Ref<PaintBrushSweep> sweep = GetOrCreatePaintBrushSweep();
    Ref<platform::Camera> camera = gm ? gm->orthoCam : Ref<platform::Camera>();
    // Two cameras are needed: slots and boxes are seen through orthoCam, pieces on the model
    // through the main camera. The brush itself moves in orthoCam's space.
    Ref<platform::Camera> mainCamera = platform::Camera::main();
    if (!sweep || !camera || !mainCamera) {
        if (shown && sweep) sweep->Hide();
        co_return;
    }

    const RuviColor target = context->Plan.Target;
    if (shown) {
        // A new plan may have chosen another colour than the one the brush appeared in.
        sweep->SetTarget(target);
    } else {
        float appearLeft = sweep->Appear(camera.Get(), target);
        while (appearLeft > 0.f && sweep) {
            co_await platform::WaitForNextFrame{};
            appearLeft -= platform::Time::deltaTime();
        }
        // Tested again because either object can vanish during the frames waited above.
        if (!sweep || !camera) co_return;
    }

    // Shared with the callback below, so the list stays alive for as long as the sweep's routine
    // may still tick it.
    auto targets = std::make_shared<std::vector<PaintTarget>>(BuildPaintTargets(*context));
    const std::vector<Vector2> path = sweep->GetPath(camera.Get());
    for (PaintTarget& paint : *targets) {
        const std::optional<Vector2> at = paint.GetSweepPosition ? paint.GetSweepPosition() : std::nullopt;
        // The path parameter where the brush comes nearest, taken once before the start. A target
        // with no position gets 0 and so changes on the first tick with t at 0 or above, not at
        // the end.
        paint.ClosestT = at ? PaintBrushPath::ClosestT(path, *at) : 0.f;
    }

    const float radius = sweep->Radius();
    // The sweep runs on its own object (its routine goes with it); the wait here is bounded.
    platform::RoutineHandle running;
    if (sweep->isActiveAndEnabled())
        running = sweep->StartCoroutine(sweep->Sweep(
            camera.Get(), [targets, radius](float t, Vector2 brush) { TickPaintTargets(*targets, t, brush, radius); }));
    float waited = 0.f;
    while (running.IsRunning() && waited < kPaintBrushSweepBound) {
        co_await platform::WaitForNextFrame{};
        waited += platform::Time::deltaTime();
    }
    if (running.IsRunning()) {
        platform::Debug::LogWarning("[Booster] PaintBrush: the sweep did not end in time; committing anyway");
        // The routine is stopped before the commit, so that the brush does not keep moving and
        // painting over a board that is already released.
        if (sweep) sweep->StopCoroutine(running);
        if (sweep) sweep->Hide();
    }
    // Whatever the brush did not reach (a sweep cut short) still shows its new colour.
    for (PaintTarget& paint : *targets)
        if (!paint.Done) {
            // Done is set before Apply here and in TickPaintTargets, so a target changes and
            // punches once.
            paint.Done = true;
            if (paint.Apply) paint.Apply();
        }
}

// Called by the sweep with its current path parameter and brush position. A target is due by
// either of two tests, and a finished one is skipped.
void BoosterManager::TickPaintTargets(std::vector<PaintTarget>& targets, float t, Vector2 brush, float radius) {
    const float radiusSq = radius * radius;
    for (PaintTarget& paint : targets) {
        if (paint.Done) continue;
        // Catches what a long frame jumps over: if t goes from 0.35 to 0.45, a target at 0.4 still
        // changes even when the brush was never seen near it.
        bool reached = paint.ClosestT <= t;
        if (!reached && paint.GetSweepPosition) {
            // The position is asked for anew on each tick, so a piece that has moved since the
            // start changes when the brush touches it. With radius 2 and an offset of (1.2, 1.6),
            // the squares are 1.44 + 2.56 = 4, which counts as reached.
            if (const std::optional<Vector2> at = paint.GetSweepPosition()) {
                const Vector2 d = *at - brush;
                reached = d.x * d.x + d.y * d.y <= radiusSq;
            }
        }
        if (!reached) continue;
        paint.Done = true;
        if (paint.Apply) paint.Apply();
    }
}

// Makes one target per visible change: a waiting slot with its piece, a whole box with its pieces,
// or a single piece elsewhere. The order of the loops matters, because the first two claim their
// pieces before the last one runs.
std::vector<BoosterManager::PaintTarget> BoosterManager::BuildPaintTargets(const PaintBrushContext& context) {
    std::vector<PaintTarget> targets;
    GameManager* gm = GameManager::Instance();
    Ref<platform::Camera> camera = gm ? gm->orthoCam : Ref<platform::Camera>();
    Ref<platform::Camera> mainCamera = platform::Camera::main();
    const RuviColor target = context.Plan.Target;
    // Pieces already handled through a slot or box. Without it the last loop would give them a
    // second target, with its own timing and punch.
    std::unordered_set<const RuviPart*> covered;

    // Builds a position function rather than a position, so each call follows the object. An empty
    // world point, or one behind the camera, comes back as no position.
    auto at = [camera](Ref<platform::Camera> through, std::function<std::optional<Vector3>()> world) {
        return [camera, through, world]() -> std::optional<Vector2> {
            const std::optional<Vector3> point = world();
            if (!point) return std::nullopt;
            return SweepPositionOf(camera.Get(), through.Get(), *point);
        };
    };

    for (const Ref<Slot>& slot : context.WaitingSlots) {
        if (!slot) continue;
        Ref<RuviPart> part = slot->CurrentPart;
        // Claimed before the colour test, so a piece in a slot that needs no change is not picked
        // up by the last loop either.
        if (part) covered.insert(part.Get());
        if (slot->FilledColor == target) continue;
        PaintTarget paint;
        paint.GetSweepPosition = at(camera, [slot]() -> std::optional<Vector3> {
            if (!slot) return std::nullopt;
            return slot->transform().position();
        });
        // The slot is tested again because it may have emptied during the sweep. The piece
        // captured here is coloured on its own, even if it has left the slot.
        paint.Apply = [slot, part, target] {
            if (slot && slot->IsFilled) slot->ShowColor(target);
            if (part) {
                part->SetColor(target);
                PunchPaintTarget(&part->transform());
            }
        };
        targets.push_back(std::move(paint));
    }

    for (int32_t id : context.Plan.BoxIds) {
        // Guards the way back from plan id to box; see the index rule in PlanPaintBrushUse.
        if (id < 0 || id >= static_cast<int32_t>(context.OpenBoxes.size())) continue;
        Ref<Box> box = context.OpenBoxes[static_cast<size_t>(id)];
        if (!box) continue;
        std::vector<Ref<RuviPart>> parts;
        for (const auto& slot : box->slots)
            if (slot && slot->IsFilled && slot->CurrentPart) {
                parts.push_back(slot->CurrentPart);
                covered.insert(slot->CurrentPart.Get());
            }
        PaintTarget paint;
        paint.GetSweepPosition = at(camera, [box]() -> std::optional<Vector3> {
            if (!box) return std::nullopt;
            return box->transform().position();
        });
        // Box and contents change together when the brush reaches the box's centre point, and only
        // the box is punched, not each piece.
        paint.Apply = [box, parts, target] {
            if (!box) return;
            box->ShowColor(target);
            for (const Ref<RuviPart>& part : parts)
                if (part) part->SetColor(target);
            PunchPaintTarget(&box->transform());
        };
        targets.push_back(std::move(paint));
    }

    for (RuviPartInfo* info : context.Plan.AllRecolored()) {
        RuviPart* raw = nullptr;
        // Pieces with no part on the scene are skipped, as there is nothing to show;
        // CommitPaintBrush recolours their info all the same.
        if (!gm || !gm->TryGetPartByInfo(info, raw) || covered.count(raw) || raw->CurrentColor() == target) continue;
        covered.insert(raw);
        Ref<RuviPart> part = raw;
        PaintTarget paint;
        paint.GetSweepPosition = at(mainCamera, [part]() -> std::optional<Vector3> {
            // A hidden piece has no place for the brush to meet. If it is hidden when the sweep
            // starts, it changes on the first tick.
            if (!part || !part->gameObject().activeInHierarchy()) return std::nullopt;
            // The centre of the drawn bounds is preferred, since a model's pivot can lie away from
            // what the player sees.
            if (auto* renderer = part->gameObject().GetComponent<platform::Renderer>())
                return renderer->bounds().center;
            return part->transform().position();
        });
        paint.Apply = [part, target] {
            if (!part) return;
            part->SetColor(target);
            PunchPaintTarget(&part->transform());
        };
        targets.push_back(std::move(paint));
    }
    return targets;
}

void BoosterManager::PunchPaintTarget(platform::Transform* target) {
    if (!target) return;
    // Finishes a punch still running on this transform first. Otherwise localScale would be read
    // in mid-swing, and the new punch would start from and return to a wrong size.
    platform::DOComplete(target);
    platform::DOPunchScale(target, target->localScale() * 0.12f, 0.25f, 6, 0.5f);
}

// ---------------------------------------------------------------- commit and release

void BoosterManager::CommitPaintBrush(const PaintBrushContext& context) {
    // Makes the new colours real in the order pieces, slots, boxes, and only then lets the refills
    // go. It does not depend on the sweep having run.
    GameManager* gm = GameManager::Instance();
    const BoosterRules::PaintBrushPlan& plan = context.Plan;
    const RuviColor target = plan.Target;

    if (gm)
        for (RuviPartInfo* info : plan.AllRecolored()) gm->RecolorPartInfo(info, target);

    for (const Ref<Slot>& slot : context.WaitingSlots) {
        // The context dates from the plan, so a slot may have been destroyed or emptied since.
        if (!slot || !slot->IsFilled || slot->FilledColor == target) continue;
        slot->Recolor(target);
        if (slot->CurrentPart) slot->CurrentPart->SetColor(target);
    }

    for (int32_t id : plan.BoxIds) {
        if (id < 0 || id >= static_cast<int32_t>(context.OpenBoxes.size())) continue;
        Box* box = context.OpenBoxes[static_cast<size_t>(id)].Get();
        if (!box) continue;
        box->Recolor(target);
        for (const auto& slot : box->slots)
            if (slot && slot->IsFilled && slot->CurrentPart) slot->CurrentPart->SetColor(target);
    }

    // Only a report: colours with a remainder are logged as colour:count pairs, and the commit
    // goes on unchanged.
    if (gm) {
        const auto unsolvable = gm->GetUnsolvableColors();
        if (!unsolvable.empty()) {
            std::string pairs;
            for (const auto& [color, remainder] : unsolvable) {
                if (!pairs.empty()) pairs += ", ";
                pairs += RuviColorName(color) + ":" + std::to_string(remainder);
            }
            platform::Debug::LogWarning("[PaintBrush] Màu còn dư sau khi dùng: " + pairs);
        }
    }

    // Must come after all the recolouring above, because the release starts refills and may run
    // the lose check, which have to see the new colours.
    ReleasePaintBrushFreeze();

    // A negative configured value is treated as 0, so -2 gives 0.
    const int32_t easyCount = std::max(BoosterRemoteConfig::PaintBrushEasyBoxCount(), 0);
    if (BoxManager* boxes = BoxManager::Instance()) boxes->SetPaintBrushEasyCount(easyCount);

    std::string replaced;
    for (RuviColor color : plan.ReplacedColors) {
        if (!replaced.empty()) replaced += ",";
        replaced += RuviColorName(color);
    }
    LastBoosterDebugInfo = "PaintBrush: " + RuviColorName(target) + " | outer " + std::to_string(plan.OuterInfos.size()) +
                           ", queue " + std::to_string(plan.QueueInfos.size()) + ", " + "box " +
                           std::to_string(plan.BoxIds.size()) + " (" + std::to_string(plan.BoxInfos.size()) + " ruvi), bù " +
                           std::to_string(plan.CompensationInfos.size()) + " " + "[" + replaced + "] | easy box " +
                           std::to_string(easyCount);
    platform::Debug::Log("[Booster] " + LastBoosterDebugInfo);
}

// ReleasePaintBrushFreeze (the freeze's release: the flag, the waiting area's refill, the deferred
// box refills, then the lose check when no box is processing) stays beside Reset in
// BoosterManager.cpp, which clears the same flag.

// ---------------------------------------------------------------- hint and effect

bool BoosterManager::IsPaintBrushSettled() const {
    // An empty slot counts as settled. A filled one does so only when its fill animation is over
    // and its piece is not dissolving.
    auto settled = [](const Slot* slot) {
        if (!slot || !slot->IsFilled) return true;
        return slot->IsAnimationFilled && !(slot->CurrentPart && slot->CurrentPart->IsDissolving());
    };
    if (WaitingAreaManager* area = WaitingAreaManager::Instance())
        for (const auto& slot : area->waitingSlots)
            if (!settled(slot.Get())) return false;
    for (const Box* box : OpenBoxes())
        for (const auto& slot : box->slots)
            if (!settled(slot.Get())) return false;
    return true;
}

// True when the player is nearly stuck: one waiting slot is left, and neither a waiting piece nor
// an outer piece fits an open box. It reads the board as it stands; HasPaintBrushHintSituation
// adds the check that nothing is moving.
bool BoosterManager::IsPaintBrushHintSituation() const {
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!area || !gm) return false;
    int32_t free = 0;
    std::set<RuviColor> waiting;
    for (const auto& slot : area->waitingSlots) {
        if (!slot) continue;
        if (slot->IsFilled)
            waiting.insert(slot->FilledColor);
        else
            ++free;
    }
    // Exactly one, so with 5 slots it takes 4 filled; a full area and one with two free slots both
    // fail.
    if (free != 1) return false;

    std::set<RuviColor> boxColors;
    for (const Box* box : OpenBoxes()) boxColors.insert(box->BoxColor());
    // Also fails when there are no open boxes, since none_of is true for an empty set.
    if (std::none_of(boxColors.begin(), boxColors.end(), BoosterRules::IsNormalColor)) return false;
    for (RuviColor color : waiting)
        if (boxColors.count(color)) return false;
    for (const RuviPartInfo* piece : gm->GetAllPartInfos())
        if (BoosterRules::IsOuterOnModel(piece) && boxColors.count(piece->Color())) return false;
    return true;
}

bool BoosterManager::HasPaintBrushHintSituation() {
    // While boxes are processed or pieces are in flight, the counts could describe a state that is
    // gone a moment later.
    if (IsProcessingBoxes() || !IsPaintBrushSettled()) return false;
    return IsPaintBrushHintSituation();
}

PaintBrushSweep* BoosterManager::GetOrCreatePaintBrushSweep() {
    // Kept between uses and built again only when the stored Ref is empty.
    if (paintBrushSweep) return paintBrushSweep.Get();
    GameManager* gm = GameManager::Instance();
    platform::Transform* container = gm ? gm->animBoosterContainer.Get() : nullptr;
    // Without a container there is no brush to show. Callers accept null and the paint is
    // committed without a sweep.
    if (!container) return nullptr;

    auto* go = platform::GameObject::Create("PaintBrushSweep", container);
    // Starts hidden, since ProcessPaintBrush takes an active object after Appear to mean that the
    // brush is on screen.
    go->SetActive(false);
    // The hammer's layer, else "Box"; a project without a "Box" layer keeps the container's, since
    // no layer -1 exists.
    int32_t layer = hammer ? hammer->gameObject().layer() : platform::LayerMask::NameToLayer("Box");
    if (layer < 0) layer = container->gameObject().layer();
    go->SetLayer(layer);
    auto* sweep = go->AddComponent<PaintBrushSweep>();
    // The assigned model comes first, then a child of the container named "PaintBrush". With
    // neither, the sweep is created without a scene model.
    platform::GameObject* model = paintBrushModel.Get();
    if (!model)
        if (platform::Transform* child = container->Find("PaintBrush")) model = &child->gameObject();
    if (model) {
        sweep->SetSceneModel(model);
        // With false the model keeps its local position, rotation and scale, so it follows the
        // sweep object instead of holding its old place in the world.
        model->transform().SetParent(&go->transform(), false);
    }
    paintBrushSweep = sweep;
    return sweep;
}
