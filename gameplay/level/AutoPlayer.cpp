#include "gameplay/level/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/LevelInputGate.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviInputRouter.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/boosters/BoosterItem.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "gameplay/tutorials/TutorialState.h"
#include "gameplay/tutorials/LevelTutorials.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// The model still turns towards its target by more than this (degrees): a tap aimed now would
// land elsewhere.
constexpr float kSettledDegrees = 2.f;

// A piece a finger can reach: its node is on the surface of its stack (priority 1), and its scene
// piece is shown and not already on its way out.
RuviPart* ReachablePiece(const GameManager& manager, const RuviPartInfo* info) {
    if (info->Priority() != 1) return nullptr;
    RuviPart* part = nullptr;
    if (!manager.TryGetPartByInfo(info, part) || !part) return nullptr;
    if (!part->isActiveAndEnabled() || part->IsDissolving()) return nullptr;
    return part;
}

// The screen point a tap on the piece lands on it at, through the router's camera (see
// AutoPlayer::ScreenPointOf). A look over many pieces finds the router once.
std::optional<Vector2> PointOf(const RuviInputRouter* router, const RuviPart& part);

// The points found for pieces during one decision: the choice for a box casts for some pieces,
// and the whole survey that may follow in the same frame needs the same answers again.
class PointMemo {
  public:
    std::optional<Vector2> PointOf(const RuviInputRouter* router, const RuviPart& part) {
        auto [at, fresh] = points_.try_emplace(&part);
        if (fresh) at->second = ::PointOf(router, part);
        return at->second;
    }

  private:
    std::unordered_map<const RuviPart*, std::optional<Vector2>> points_;
};

struct Candidate {
    RuviPart* part;
    RuviColor color;
    Vector2 point;
};

// What the player sees of the level now: the reachable pieces in sight (in the index's order, by
// colour then build order, so the choice is deterministic), and whether some piece out of sight
// would go straight into a box.
struct Survey {
    std::vector<Candidate> visible;
    std::map<RuviColor, int32_t> onShow;
    // Out of sight: the piece that fits a box best (fewest free slots of its colour), and any one.
    RuviPart* hiddenForABox = nullptr;
    int32_t hiddenFree = 0;
    RuviPart* anyHidden = nullptr;
};

Survey Look(const GameManager& manager, PointMemo& memo) {
    Survey survey;
    const RuviInputRouter* router = GameplayInput::Router();
    for (RuviPartInfo* info : manager.GetAllPartInfos()) {
        RuviPart* part = ReachablePiece(manager, info);
        if (!part) continue;
        const RuviColor color = info->Color();
        if (auto point = memo.PointOf(router, *part)) {
            survey.visible.push_back({part, color, *point});
            ++survey.onShow[color];
        } else {
            if (!survey.anyHidden) survey.anyHidden = part;
            const int32_t free = manager.CountMissingSlotsInBoxes(color);
            if (free > 0 && (!survey.hiddenForABox || free < survey.hiddenFree)) {
                survey.hiddenForABox = part;
                survey.hiddenFree = free;
            }
        }
    }
    return survey;
}

// A visible piece that goes straight into a box: the fullest box first (fewest free slots), so
// boxes close and new ones come.
const Candidate* BoxedChoice(const GameManager& manager, const Survey& survey) {
    const Candidate* best = nullptr;
    int32_t bestFree = 0;
    for (const Candidate& c : survey.visible) {
        const int32_t free = manager.CountMissingSlotsInBoxes(c.color);
        if (free > 0 && (!best || free < bestFree)) {
            best = &c;
            bestFree = free;
        }
    }
    return best;
}

// BoxedChoice without looking at every piece: a piece is cast for only when its colour has free
// slots and it would beat the best found so far (fewer free slots; the first wins ties), since
// none other can change the choice. The same piece and point as BoxedChoice(Look()), for far fewer
// ray casts: most colours have no box open.
std::optional<Candidate> FirstBoxedChoice(const GameManager& manager, PointMemo& memo) {
    std::optional<Candidate> best;
    int32_t bestFree = 0;
    const RuviInputRouter* router = GameplayInput::Router();
    for (RuviPartInfo* info : manager.GetAllPartInfos()) {
        RuviPart* part = ReachablePiece(manager, info);
        if (!part) continue;
        const RuviColor color = info->Color();
        const int32_t free = manager.CountMissingSlotsInBoxes(color);
        if (free <= 0 || (best && free >= bestFree)) continue;
        if (auto point = memo.PointOf(router, *part)) {
            best = Candidate{part, color, *point};
            bestFree = free;
        }
    }
    return best;
}

// A piece a finger can reach, in the index's order, from the surface the player keeps.
struct Reachable {
    RuviPart* part;
    RuviColor color;
};

// One look over the reachable pieces: each colour's free box slots asked once, each piece's point
// found at most once. Its answers are those of FirstBoxedChoice and Look over the same pieces.
class SurfaceLook {
  public:
    SurfaceLook(const GameManager& manager, const std::vector<Reachable>& pieces)
        : manager_(manager), pieces_(pieces), router_(GameplayInput::Router()), points_(pieces.size()) {}

    int32_t Free(RuviColor color) {
        for (const auto& [known, free] : free_)
            if (known == color) return free;
        const int32_t free = manager_.CountMissingSlotsInBoxes(color);
        free_.emplace_back(color, free);
        return free;
    }

    const std::optional<Vector2>& PointAt(size_t i) {
        Point& point = points_[i];
        if (!point.known) {
            point.at = ::PointOf(router_, *pieces_[i].part);
            point.known = true;
        }
        return point.at;
    }

    // FirstBoxedChoice's answer: the first piece in sight, in the index's order, among those whose
    // colour has the fewest free slots of any piece in sight. The free counts are taken in
    // ascending order, so only the pieces of the counts up to the answer's are cast for.
    std::optional<Candidate> Boxed() {
        std::vector<int32_t> counts;
        for (const Reachable& piece : pieces_)
            if (const int32_t free = Free(piece.color); free > 0) counts.push_back(free);
        std::sort(counts.begin(), counts.end());
        counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
        for (const int32_t free : counts) {
            for (size_t i = 0; i < pieces_.size(); ++i) {
                if (Free(pieces_[i].color) != free) continue;
                if (const std::optional<Vector2>& point = PointAt(i))
                    return Candidate{pieces_[i].part, pieces_[i].color, *point};
            }
        }
        return std::nullopt;
    }

    // Look's hiddenForABox once Boxed found nothing: every piece of a colour with free slots was
    // cast for then, and none is in sight, so the answer needs no more casts: the first piece of
    // the fewest free slots.
    RuviPart* HiddenForABox() {
        RuviPart* best = nullptr;
        int32_t bestFree = 0;
        for (const Reachable& piece : pieces_) {
            const int32_t free = Free(piece.color);
            if (free > 0 && (!best || free < bestFree)) {
                best = piece.part;
                bestFree = free;
            }
        }
        return best;
    }

    // WaitingChoice's answer over Look's survey: the first piece in sight of the colour scoring
    // best (the slots it fills in the waiting area, then its pieces in sight; the colour of the
    // earlier first piece in sight among equals). The colours are taken by their best possible
    // score (every piece of theirs in sight), and a colour whose best possible score is below the
    // best found is not cast for: it cannot win. None when no piece is in sight: then every piece
    // was cast for.
    std::optional<Candidate> Waiting(const std::map<RuviColor, int32_t>& waiting) {
        struct Colour {
            RuviColor color;
            std::pair<int32_t, int32_t> bound;  // waiting slots, reachable pieces
        };
        std::vector<Colour> colours;
        for (const Reachable& piece : pieces_) {
            auto known = std::find_if(colours.begin(), colours.end(),
                                      [&](const Colour& c) { return c.color == piece.color; });
            if (known == colours.end()) {
                const auto w = waiting.find(piece.color);
                colours.push_back({piece.color, {w == waiting.end() ? 0 : w->second, 0}});
                known = colours.end() - 1;
            }
            ++known->bound.second;
        }
        std::stable_sort(colours.begin(), colours.end(),
                         [](const Colour& a, const Colour& b) { return a.bound > b.bound; });
        std::optional<size_t> best;
        std::pair<int32_t, int32_t> bestScore{0, 0};
        for (const Colour& colour : colours) {
            if (best && colour.bound < bestScore) break;  // the rest score no better either
            std::optional<size_t> first;
            int32_t shown = 0;
            for (size_t i = 0; i < pieces_.size(); ++i) {
                if (pieces_[i].color != colour.color || !PointAt(i)) continue;
                if (!first) first = i;
                ++shown;
            }
            if (!first) continue;
            const std::pair<int32_t, int32_t> score{colour.bound.first, shown};
            if (!best || score > bestScore || (score == bestScore && *first < *best)) {
                best = first;
                bestScore = score;
            }
        }
        if (!best) return std::nullopt;
        return Candidate{pieces_[*best].part, pieces_[*best].color, *PointAt(*best)};
    }

    RuviPart* FirstPiece() const { return pieces_.empty() ? nullptr : pieces_.front().part; }

    // Look's survey.
    Survey Full() {
        Survey survey;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const Reachable& piece = pieces_[i];
            if (const std::optional<Vector2>& point = PointAt(i)) {
                survey.visible.push_back({piece.part, piece.color, *point});
                ++survey.onShow[piece.color];
            } else {
                if (!survey.anyHidden) survey.anyHidden = piece.part;
                const int32_t free = Free(piece.color);
                if (free > 0 && (!survey.hiddenForABox || free < survey.hiddenFree)) {
                    survey.hiddenForABox = piece.part;
                    survey.hiddenFree = free;
                }
            }
        }
        return survey;
    }

  private:
    struct Point {
        bool known = false;
        std::optional<Vector2> at;
    };
    const GameManager& manager_;
    const std::vector<Reachable>& pieces_;
    const RuviInputRouter* router_;
    std::vector<Point> points_;
    std::vector<std::pair<RuviColor, int32_t>> free_;
};

// How many waiting slots each colour fills now.
std::map<RuviColor, int32_t> WaitingColors() {
    std::map<RuviColor, int32_t> waiting;
    if (WaitingAreaManager* area = WaitingAreaManager::Instance())
        for (const auto& slotRef : area->GetWaitingSlots())
            if (Slot* slot = slotRef.Get(); slot && slot->IsFilled) ++waiting[slot->FilledColor];
    return waiting;
}

// A visible piece that must wait. Safest is a colour already waiting (the next box of it takes the
// whole group), then the colour most on show (its box comes soonest and fills at once).
const Candidate* WaitingChoice(const Survey& survey) {
    const std::map<RuviColor, int32_t> waiting = WaitingColors();
    auto score = [&](const Candidate& c) {
        auto w = waiting.find(c.color);
        auto shown = survey.onShow.find(c.color);
        return std::pair{w == waiting.end() ? 0 : w->second, shown == survey.onShow.end() ? 0 : shown->second};
    };
    const Candidate* safest = nullptr;
    for (const Candidate& c : survey.visible)
        if (!safest || score(c) > score(*safest)) safest = &c;
    return safest;
}

// A visible piece for a player giving the level up: one that must wait, of a colour not waiting
// yet (it never completes a group), else any that must wait, else any visible piece.
const Candidate* GiveUpChoice(const GameManager& manager, const Survey& survey) {
    const std::map<RuviColor, int32_t> waiting = WaitingColors();
    const Candidate* mustWait = nullptr;
    for (const Candidate& c : survey.visible) {
        if (manager.CountMissingSlotsInBoxes(c.color) > 0) continue;
        if (!waiting.count(c.color)) return &c;
        if (!mustWait) mustWait = &c;
    }
    if (mustWait) return mustWait;
    return survey.visible.empty() ? nullptr : &survey.visible.front();
}

ModelDragRotate* DragRotate(const GameManager& manager) {
    platform::Transform* root = manager.GetTargetLevel();
    return root ? root->gameObject().GetComponent<ModelDragRotate>() : nullptr;
}

// The model still moving towards where a drag sent it.
bool ModelSettling(const GameManager& manager) {
    platform::Transform* root = manager.GetTargetLevel();
    auto* rotate = DragRotate(manager);
    if (!rotate || !rotate->AllowAutoRotate() || rotate->AutoRotating()) return false;
    const float dot = std::min(1.f, std::abs(glm::dot(root->rotation(), rotate->TargetRotation())));
    return glm::degrees(2.f * std::acos(dot)) > kSettledDegrees;
}

bool OnScreen(Vector3 screen) {
    return screen.z > 0.f && screen.x >= 0.f && screen.y >= 0.f &&
           screen.x <= static_cast<float>(platform::Screen::width()) &&
           screen.y <= static_cast<float>(platform::Screen::height());
}

// The first collider on the ray through the screen point, among the router's layers (a world
// button in front of a piece takes its tap).
platform::Collider* FirstHit(const RuviInputRouter& router, const platform::Camera& camera, Vector2 point) {
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera.ScreenPointToRay(point), hit, platform::Physics::Infinity,
                                    router.ruviPartLayerMask | router.worldButtonMask))
        return nullptr;
    return hit.collider;
}

std::optional<Vector2> PointOf(const RuviInputRouter* router, const RuviPart& part) {
    platform::Camera* camera = router ? router->RayCamera() : nullptr;
    if (!camera) return std::nullopt;
    // The middle of the piece's collider first, then its origin: a piece seen at a slant may show
    // only one of them.
    const Vector3 origin = part.transform().position();
    std::array<Vector3, 2> aims{origin, origin};
    if (const auto* collider = part.meshCollider(); collider && collider->isActiveAndEnabled())
        aims[0] = collider->bounds().center;
    // The two aims mostly land on the very same screen point: a second look through it would
    // cast the same ray into the same scene and see the same, so it is not made again.
    const auto sameBits = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    Vector3 tried(0);
    for (size_t i = 0; i < aims.size(); ++i) {
        if (i > 0 && sameBits(aims[i], aims[i - 1])) break;
        const Vector3 screen = camera->WorldToScreenPoint(aims[i]);
        if (i > 0 && sameBits(screen, tried)) break;
        tried = screen;
        if (!OnScreen(screen)) continue;
        const Vector2 point(screen.x, screen.y);
        // The ray into the model first: it rules out the pieces hidden behind others, most of
        // those looked at, and costs less than the look over the screen's interface.
        platform::Collider* first = FirstHit(*router, *camera, point);
        if (!first || first->GetComponent<RuviPart>() != &part) continue;
        if (!platform::TouchGestures::PointOverGui(point)) return point;
    }
    return std::nullopt;
}

}  // namespace

bool AutoPlayer::CanTap() {
    return LevelInputGate::TakesTaps();
}

std::optional<Vector2> AutoPlayer::ScreenPointOf(const RuviPart& part) {
    return PointOf(GameplayInput::Router(), part);
}

RuviPart* AutoPlayer::ChoosePiece() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    PointMemo memo;
    if (const std::optional<Candidate> boxed = FirstBoxedChoice(*manager, memo)) return boxed->part;
    const Survey survey = Look(*manager, memo);
    const Candidate* waiting = WaitingChoice(survey);
    return waiting ? waiting->part : nullptr;
}

namespace {

// The broom empties the whole area; the others only make room for a piece or two.
constexpr std::array<BoosterType, 5> kBoosterOrder{BoosterType::Clean, BoosterType::AddSlot, BoosterType::MagicBox,
                                                   BoosterType::KnitPicker, BoosterType::PaintBrush};

// The first booster in kBoosterOrder, with exactly one waiting slot free, whose button shows,
// unlocked and interactable, that can act now and that `wanted` accepts (given its stock).
template <typename Wanted>
std::optional<BoosterType> FirstBooster(Wanted wanted) {
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    GameUIController* screen = GameUIController::Instance();
    LevelBoosters* boosters = LevelBoosters::Instance();
    const GameData* record = GameData::Instance();
    if (!area || !screen || !boosters || !record) return std::nullopt;
    int32_t free = 0, waiting = 0;
    for (const auto& slotRef : area->GetWaitingSlots())
        if (const Slot* slot = slotRef.Get()) ++(slot->IsFilled ? waiting : free);
    if (free != 1) return std::nullopt;
    for (BoosterType type : kBoosterOrder) {
        if (type == BoosterType::Clean && waiting == 0) continue;
        const BoosterItem* item = screen->FindBoosterItem(type);
        if (!item || !item->gameObject().activeInHierarchy() || !item->IsUnlocked()) continue;
        if (!item->buttonBooster || !item->buttonBooster->IsInteractable()) continue;
        if (!wanted(type, record->GetCount(type)) || !boosters->CanUsePlayerBooster(type, false)) continue;
        return type;
    }
    return std::nullopt;
}

uint32_t TypeBit(BoosterType type) {
    return 1u << (static_cast<uint32_t>(type) & 31u);
}

}  // namespace

std::optional<BoosterType> AutoPlayer::ChooseBooster() {
    return FirstBooster([](BoosterType, int32_t owned) { return owned >= 1; });
}

std::optional<BoosterType> AutoPlayer::ChooseBoosterToBuy() const {
    if (ChooseBooster()) return std::nullopt;
    return FirstBooster(
        [this](BoosterType type, int32_t owned) { return owned < 1 && ((askedTypes_ | skippedTypes_) & TypeBit(type)) == 0; });
}

void AutoPlayer::SkipBuying(BoosterType type, bool skip) {
    skippedTypes_ = skip ? (skippedTypes_ | TypeBit(type)) : (skippedTypes_ & ~TypeBit(type));
}

bool AutoPlayer::TapBooster() {
    GameUIController* screen = GameUIController::Instance();
    GameData* record = GameData::Instance();
    if (!screen || !record) return false;
    std::optional<BoosterType> type = ChooseBooster();
    const bool toBuy = !type;
    if (toBuy && buyBoosters) type = ChooseBoosterToBuy();
    if (!type) return false;
    // The button's own tap: its checks, the spend, then the booster manager runs it; with none in
    // stock it opens the game's buy popup for the booster.
    if (!PressButton(screen->FindBoosterItem(*type)->buttonBooster->gameObject())) return false;
    if (toBuy) askedTypes_ |= TypeBit(*type);
    pressedType_ = *type;
    pressedStock_ = record->GetCount(*type);
    pressedToBuy_ = toBuy;
    return true;
}

bool AutoPlayer::PressButton(platform::GameObject& button) {
    if (!platform::UIPointer::IsReachable(button) || !platform::UIPointer::Click(&button, fingerId)) return false;
    tapFrame_ = platform::Time::frameCount();
    phase_ = Phase::Pressing;
    return true;
}

void AutoPlayer::JudgePress() {
    phase_ = Phase::Idle;
    if (pressedToBuy_) {
        boosterAsked_ = pressedType_;
        return;
    }
    const GameData* record = GameData::Instance();
    if (!record || record->GetCount(pressedType_) >= pressedStock_) return;
    boosterUsed_ = pressedType_;
    ++boostersUsed_;
}

std::optional<BoosterType> AutoPlayer::TakeBoosterAsked() {
    std::optional<BoosterType> asked = boosterAsked_;
    boosterAsked_.reset();
    return asked;
}

std::optional<BoosterType> AutoPlayer::TakeBoosterUsed() {
    std::optional<BoosterType> used = boosterUsed_;
    boosterUsed_.reset();
    return used;
}

bool AutoPlayer::TapOnce() {
    if (Busy() || !CanTap()) return false;
    GameManager* manager = GameManager::Instance();
    if (!manager || !GameplayInput::Router()) return false;
    if (ModelSettling(*manager)) return false;
    // A booster that ran holds the level (the booster lock) until it settles; the next look
    // waits a tap interval after that.
    if (useBoosters && !giveUp && TapBooster()) {
        sinceTap_ = 0.f;
        return false;
    }

    // A running tutorial decides the next touch: the piece it points at, or a press that moves it
    // on; nothing else while it restricts the pieces.
    if (LevelTutorials::IsRunning()) {
        if (TutorialState::IsActive()) {
            RuviPart* expected = TutorialState::ExpectedPart();
            if (expected && TutorialState::Mode() == TutorialState::InteractionMode::Tap) {
                const std::optional<Vector2> point = ScreenPointOf(*expected);
                return point && TapPiece(*expected, *point);
            }
            return LevelTutorials::WaitsForPress() && PressAside();
        }
        if (LevelTutorials::WaitsForPress()) return PressAside();
    }

    const Choice choice = ChooseFromSurface(*manager);
    if (choice.tap) return TapPiece(*choice.piece, choice.point);
    StartTurn(choice.piece);
    return false;
}

AutoPlayer::Choice AutoPlayer::Choose(bool fullLook) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return {};
    return fullLook ? ChooseByFullLook(*manager) : ChooseFromSurface(*manager);
}

AutoPlayer::Choice AutoPlayer::ChooseByFullLook(const GameManager& manager) const {
    PointMemo memo;
    if (giveUp) {
        const Survey survey = Look(manager, memo);
        if (const Candidate* choice = GiveUpChoice(manager, survey)) return {true, choice->part, choice->point};
        return {false, survey.anyHidden, {}};
    }
    // Most looks find a piece for a box; only without one is the whole survey needed.
    const std::optional<Candidate> boxed = FirstBoxedChoice(manager, memo);
    const Survey survey = boxed ? Survey{} : Look(manager, memo);
    const Candidate* choice = boxed ? &*boxed : BoxedChoice(manager, survey);
    // Better to turn the model than to fill the waiting area while a piece that fits a box is out
    // of sight; two misses in a row mean the view is bad.
    const bool search = !choice && survey.hiddenForABox && searching_ < searchTurns;
    if (missesInRow_ >= 2 || search) return {false, search ? survey.hiddenForABox : nullptr, {}};
    if (!choice) choice = WaitingChoice(survey);
    if (!choice) return {false, survey.anyHidden, {}};
    return {true, choice->part, choice->point};
}

// ChooseByFullLook's choice from the kept surface, with no more casts than the choice needs: none
// for the survey when a piece in sight goes into a box or the model is to be turned anyway.
AutoPlayer::Choice AutoPlayer::ChooseFromSurface(const GameManager& manager) {
    std::vector<Reachable> reachable;
    const std::vector<SurfacePiece>& surface = Surface(manager);
    reachable.reserve(surface.size());
    for (const SurfacePiece& piece : surface) {
        RuviPart* part = piece.part.Get();
        if (part && part->isActiveAndEnabled() && !part->IsDissolving()) reachable.push_back({part, piece.color});
    }
    SurfaceLook look(manager, reachable);
    if (giveUp) {
        const Survey survey = look.Full();
        if (const Candidate* choice = GiveUpChoice(manager, survey)) return {true, choice->part, choice->point};
        return {false, survey.anyHidden, {}};
    }
    if (const std::optional<Candidate> boxed = look.Boxed()) {
        if (missesInRow_ >= 2) return {false, nullptr, {}};
        return {true, boxed->part, boxed->point};
    }
    RuviPart* const hiddenForABox = look.HiddenForABox();
    const bool search = hiddenForABox && searching_ < searchTurns;
    if (missesInRow_ >= 2 || search) return {false, search ? hiddenForABox : nullptr, {}};
    if (const std::optional<Candidate> choice = look.Waiting(WaitingColors()))
        return {true, choice->part, choice->point};
    // Nothing in sight: the first piece is the first one out of sight.
    return {false, look.FirstPiece(), {}};
}

const std::vector<AutoPlayer::SurfacePiece>& AutoPlayer::Surface(const GameManager& manager) {
    size_t listed = 0;
    for (const auto& [color, list] : manager.piecesByColor) listed += list.size();
    SurfaceView& view = surface_;
    if (view.built && view.manager == &manager && view.indexVersion == manager.IndexVersion() &&
        view.nodeChanges == RuviPartInfo::Changes() && view.listed == listed)
        return view.pieces;
    view.pieces.clear();
    for (const auto& [color, list] : manager.piecesByColor) {
        for (const RuviPartInfo* info : list) {
            if (info->Priority() != 1) continue;
            RuviPart* part = nullptr;
            if (manager.TryGetPartByInfo(info, part) && part) view.pieces.push_back({part, info->Color()});
        }
    }
    view.manager = &manager;
    view.indexVersion = manager.IndexVersion();
    view.nodeChanges = RuviPartInfo::Changes();
    view.listed = listed;
    view.built = true;
    return view.pieces;
}

bool AutoPlayer::TapPiece(RuviPart& part, Vector2 point) {
    platform::Input::TouchDown(fingerId, point);
    platform::Input::TouchUp(fingerId);
    target_ = &part;
    tapFrame_ = platform::Time::frameCount();
    phase_ = Phase::Tapping;
    sinceTap_ = 0.f;
    return true;
}

bool AutoPlayer::PressAside() {
    RuviInputRouter* router = GameplayInput::Router();
    platform::Camera* camera = router ? router->RayCamera() : nullptr;
    const auto w = static_cast<float>(platform::Screen::width());
    const auto h = static_cast<float>(platform::Screen::height());
    // Beside the model and off the user interface: the press reaches no piece and no button.
    for (const Vector2 point : {Vector2(0.08f * w, 0.5f * h), Vector2(0.92f * w, 0.5f * h), Vector2(0.08f * w, 0.4f * h),
                                Vector2(0.92f * w, 0.6f * h)}) {
        if (platform::TouchGestures::PointOverGui(point)) continue;
        if (camera && FirstHit(*router, *camera, point)) continue;
        platform::Input::TouchDown(fingerId, point);
        platform::Input::TouchUp(fingerId);
        sinceTap_ = 0.f;
        return true;
    }
    return false;
}

bool AutoPlayer::TapTookItsPiece() const {
    if (phase_ != Phase::Tapping) return false;
    // The piece is on its way out (or already gone).
    const RuviPart* part = target_.Get();
    return !part || part->IsDissolving() || !part->isActiveAndEnabled();
}

void AutoPlayer::JudgeTap() {
    if (TapTookItsPiece()) {
        ++taps_;
        searching_ = 0;
        missesInRow_ = 0;
    } else {
        ++misses_;
        ++missesInRow_;
    }
    target_.Reset();
    phase_ = Phase::Idle;
}

void AutoPlayer::StartTurn(const RuviPart* towards) {
    GameManager* manager = GameManager::Instance();
    ModelDragRotate* rotate = manager ? DragRotate(*manager) : nullptr;
    RuviInputRouter* router = GameplayInput::Router();
    platform::Camera* camera = router ? router->RayCamera() : nullptr;
    nextDrag_.reset();
    if (towards && rotate && camera && rotate->rotationSpeed > 0.f) {
        // The piece's direction from the model's pivot, in the camera's axes (x right, y up, z away).
        const platform::Transform& view = camera->transform();
        const Vector3 v = towards->transform().position() - rotate->transform().position();
        const float x = glm::dot(v, view.right()), y = glm::dot(v, view.up()), z = glm::dot(v, view.forward());
        // A turn of a degrees about the camera's up brings the piece round to the front; a drag of
        // d pixels turns -d * rotationSpeed degrees. Then its height above the view's middle
        // plane, which that turn keeps, is taken down (or up) by a turn about the camera's right.
        const float yaw = glm::degrees(std::atan2(x, -z));
        const float elevation = glm::degrees(std::atan2(y, std::sqrt(x * x + z * z)));
        const float speed = rotate->rotationSpeed;
        const Vector2 across(-yaw / speed, 0.f);
        const Vector2 upDown(0.f, -elevation / speed);
        const bool high = std::abs(elevation) > 35.f;
        if (std::abs(across.x) >= 1.f) {
            StartDrag(across);
            if (high) nextDrag_ = upDown;
            return;
        }
        if (high) {
            StartDrag(upDown);
            return;
        }
    }
    // Without an aim: mostly about the vertical axis, every third turn over the top, back and forth.
    const float upDown = (turns_ / 3) % 2 == 0 ? 1.f : -1.f;
    StartDrag(turns_ % 3 == 2 ? Vector2(0.f, upDown * 0.75f * turnPixels) : Vector2(turnPixels, 0.f));
}

void AutoPlayer::StartDrag(Vector2 by) {
    RuviInputRouter* router = GameplayInput::Router();
    platform::Camera* camera = router ? router->RayCamera() : nullptr;
    const auto w = static_cast<float>(platform::Screen::width());
    const auto h = static_cast<float>(platform::Screen::height());
    // The finger goes down beside the model and off the user interface, so it holds no piece; on
    // the side the drag leaves from, so the whole drag stays on the screen.
    const float left = 0.08f * w, right = 0.92f * w;
    const float fromX = by.x < 0.f ? right : left;
    const std::array<Vector2, 4> starts{Vector2(fromX, 0.5f * h), Vector2(fromX, 0.4f * h),
                                        Vector2(fromX, 0.6f * h), Vector2(fromX, 0.3f * h)};
    turnFrom_ = starts[0];
    for (const Vector2& start : starts) {
        if (platform::TouchGestures::PointOverGui(start)) continue;
        if (camera && FirstHit(*router, *camera, start)) continue;
        turnFrom_ = start;
        break;
    }
    // A drag longer than the screen allows is cut; the next look turns on from there.
    by.x = std::clamp(by.x, left - right, right - left);
    by.y = std::clamp(by.y, -0.35f * h, 0.35f * h);
    turnBy_ = by;
    turnStep_ = 0;
    phase_ = Phase::Turning;
    platform::Input::TouchDown(fingerId, turnFrom_);
}

void AutoPlayer::StepTurn() {
    if (awaitingNextDrag_) {
        // The lift of the first drag was applied last frame: the second goes down now.
        awaitingNextDrag_ = false;
        const Vector2 by = nextDrag_.value_or(Vector2(0, 0));
        nextDrag_.reset();
        StartDrag(by);
        return;
    }
    ++turnStep_;
    const int frames = std::max(1, turnFrames);
    if (turnStep_ <= frames) {
        platform::Input::TouchMove(fingerId, turnFrom_ + turnBy_ * (static_cast<float>(turnStep_) / frames));
        return;
    }
    platform::Input::TouchUp(fingerId);
    if (nextDrag_) {
        awaitingNextDrag_ = true;
        return;
    }
    ++turns_;
    ++searching_;
    missesInRow_ = 0;
    // The next look waits a tap interval: the model has settled on its new side by then.
    sinceTap_ = 0.f;
    phase_ = Phase::Idle;
}

bool AutoPlayer::Update(float deltaTime) {
    sinceTap_ += deltaTime;
    switch (phase_) {
        case Phase::Tapping:
            // Down in the next frame, up (and the tap) in the one after: a piece not taken by then
            // was missed.
            if (TapTookItsPiece() || platform::Time::frameCount() - tapFrame_ >= 2) JudgeTap();
            return false;
        case Phase::Turning:
            StepTurn();
            return false;
        case Phase::Pressing:
            // The button's click comes with the lift, in the second frame.
            if (platform::Time::frameCount() - tapFrame_ >= 2) JudgePress();
            return false;
        case Phase::Idle:
            break;
    }
    if (sinceTap_ + 1e-6f < tapInterval) return false;
    return TapOnce();
}

void AutoPlayer::Lift() {
    if (phase_ == Phase::Turning && !awaitingNextDrag_) platform::Input::TouchUp(fingerId);
    nextDrag_.reset();
    awaitingNextDrag_ = false;
    if (phase_ == Phase::Tapping) JudgeTap();
    if (phase_ == Phase::Pressing) {
        // A booster spent still counts; a buy popup the ended level opened is no longer asked for.
        JudgePress();
        boosterAsked_.reset();
    }
    phase_ = Phase::Idle;
    target_.Reset();
}

void AutoPlayer::Reset() {
    Lift();
    taps_ = misses_ = turns_ = 0;
    boostersUsed_ = 0;
    boosterUsed_.reset();
    boosterAsked_.reset();
    askedTypes_ = 0;
    searching_ = missesInRow_ = 0;
    sinceTap_ = 0.f;
}
