// The board's layout pass: one template built for the largest strategy is fitted, at every
// opening, to the active strategy's milestones. The counts below decide how much of the track
// shows; everything the pass moves or hides is recorded and put back first at the next opening.
#include <algorithm>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/ui/WinStreakCheckPoints.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakStar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::Vector3;

// A world vector in the space of a transform (its position part cancels out).
Vector3 VectorIn(const Transform& space, Vector3 world) {
    return space.InverseTransformPoint(world) - space.InverseTransformPoint(Vector3{0, 0, 0});
}

void SetHeight(RectTransform& rect, float height) {
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

}  // namespace

// An assigned manager wins over the shared one. Exists() is asked before Instance(), so a null
// result is normal here and callers have to handle it.
WinStreakManager* WinStreakPopup::Manager() const {
    if (manager) return manager;
    return WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr;
}

// Stars and targets carry one entry more than the bars, because index 0 is the start: milestone i
// uses bar i, star i + 1 and target i + 1. The result is therefore an upper bound that is valid
// for all three lists. With 8 bars, 9 stars, 7 targets and a strategy of 8 milestones, it is 6.
int WinStreakPopup::ActiveMilestoneCount() const {
    if (targets.empty() || !targets.front()) return 0;
    const WinStreakManager* source = Manager();
    int n = source ? source->ActiveMilestoneCount() : 0;
    n = std::min({n, static_cast<int>(progressionBars.size()), static_cast<int>(milestoneStars.size()) - 1,
                  static_cast<int>(targets.size()) - 1});
    // An empty star list gives -1 above, and the callers use the count as a loop bound and an
    // index.
    n = std::max(n, 0);
    // A hole in the layout ends the track there: nothing past it can be drawn or reached.
    for (int i = 0; i < n; ++i) {
        // With star 3 missing, the test fails at i = 2 and the track counts two milestones, even
        // if later entries are present.
        if (!progressionBars[i] || !milestoneStars[i + 1] || !targets[i + 1]) return i;
    }
    return n;
}

// One more than the milestones, for the start. A board with a start but no active milestone still
// counts one target; without a start target the count is 0.
int WinStreakPopup::ActiveTargetCount() const {
    if (targets.empty() || !targets.front()) return 0;
    return std::min(static_cast<int>(targets.size()), ActiveMilestoneCount() + 1);
}

int WinStreakPopup::ActiveStarCount() const {
    return std::min(static_cast<int>(milestoneStars.size()), ActiveMilestoneCount() + 1);
}

// Falls back to the template's prize star until ConfigureFinalPrize has chosen an owner, or when
// the chosen star is gone.
WinStreakStar* WinStreakPopup::ActiveBigPriceStar() const {
    if (WinStreakStar* owner = _activeBigPriceStar.Get()) return owner;
    return bigPriceStar.Get();
}

// Rebuilds the visible part of the track from the counts alone, so it can run again after the
// strategy changes. With 5 milestones, bars 0 to 4 and stars and targets 0 to 5 show, and
// everything above is switched off.
void WinStreakPopup::ConfigureActiveMilestoneVisuals() {
    const int milestones = ActiveMilestoneCount();
    const int shownTargets = ActiveTargetCount();
    for (size_t i = 0; i < progressionBars.size(); ++i) {
        platform::Image* bar = progressionBars[i].Get();
        if (!bar) continue;
        // Hidden bars are emptied too: the later progress methods write only to bars inside the
        // active count.
        bar->SetFillAmount(0.f);
        bar->gameObject().SetActive(static_cast<int>(i) < milestones);
    }
    for (size_t i = 0; i < milestoneStars.size(); ++i) {
        if (WinStreakStar* star = milestoneStars[i].Get()) star->gameObject().SetActive(static_cast<int>(i) <= milestones);
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (Transform* target = targets[i].Get()) target->gameObject().SetActive(static_cast<int>(i) < shownTargets);
    }
    for (const platform::Ref<WinStreakCheckPoints>& ref : checkPoints) {
        WinStreakCheckPoints* marker = ref.Get();
        if (!marker) continue;
        const int id = marker->MilestoneId();
        // The range test comes in addition to the strategy's flag, because without a strategy
        // IsStrategyCheckpoint accepts any index, even one whose target is hidden.
        marker->gameObject().SetActive(id < shownTargets && IsStrategyCheckpoint(id));
    }
    ConfigureFinalPrize();
    ConfigureBoardTrim();
}

// Target 3 asks about milestone 2. With no strategy to consult, the template's own markers are
// taken as they are.
bool WinStreakPopup::IsStrategyCheckpoint(int targetIndex) const {
    const WinStreakManager* source = Manager();
    const WinStreakStrategySO* strategy = source ? source->CurrentStrategy() : nullptr;
    if (!strategy) return true;
    // Target j stands for milestone j − 1; the start (target 0) is never one of them.
    const int milestone = targetIndex - 1;
    if (milestone < 0 || milestone >= strategy->MilestoneCount()) return false;
    return strategy->GetBaseMilestone(milestone).isCheckpoint;
}

// Height above the content's bottom edge, in the content's own units. It depends on the current
// rect, so heights that are to be compared must be read before the content is resized. Without a
// content it is 0.
float WinStreakPopup::ContentHeightOf(Vector3 worldPoint) const {
    const RectTransform* content = scroller ? scroller->content() : nullptr;
    if (!content) return 0.f;
    return content->InverseTransformPoint(worldPoint).y - content->rect().yMin();
}

// The two lists are paired by position: shadow i belongs to chest i. A chest beyond the shorter
// list simply has no shadow.
GameObject* WinStreakPopup::ShadowOfChest(GameObject* chest) const {
    if (!chest) return nullptr;
    const size_t count = std::min(chestGraphics.size(), chestShadows.size());
    for (size_t i = 0; i < count; ++i) {
        if (chestGraphics[i].Get() == chest) return chestShadows[i].Get();
    }
    return nullptr;
}

void WinStreakPopup::HideChest(GameObject* chest) {
    for (GameObject* object : {chest, ShadowOfChest(chest)}) {
        // Only what this pass hides is recorded, so the next opening shows nothing the template
        // itself keeps hidden.
        if (!object || !object->activeSelf()) continue;
        object->SetActive(false);
        _hiddenChestObjects.emplace_back(object);
    }
}

// Moves the grand prize onto the last milestone of a shorter strategy. The first half undoes the
// previous opening completely, so every early return below leaves the template's own arrangement.
// With the prize star at index 8 and 5 active milestones, star 5 takes over the prize chest and
// its own chest is hidden.
void WinStreakPopup::ConfigureFinalPrize() {
    for (const platform::Ref<GameObject>& hidden : _hiddenChestObjects) {
        if (GameObject* object = hidden.Get()) object->SetActive(true);
    }
    _hiddenChestObjects.clear();
    // Reset before the early returns, so an owner chosen for another strategy doesn't survive into
    // this opening.
    _activeBigPriceStar = bigPriceStar;
    for (const platform::Ref<WinStreakStar>& ref : milestoneStars) {
        if (WinStreakStar* star = ref.Get()) star->BindChest(nullptr);
    }

    GameObject* prize = bigPriceObj.Get();
    GameObject* prizeShadow = ShadowOfChest(prize);
    if (prize) {
        // Captured once, before the first move. Later openings start from this place, so shifts
        // never add up.
        if (!initialBigPriceLocal_) initialBigPriceLocal_ = prize->transform().localPosition();
        prize->transform().SetLocalPosition(*initialBigPriceLocal_);
    }
    if (prizeShadow) {
        if (!initialBigPriceShadowLocal_) initialBigPriceShadowLocal_ = prizeShadow->transform().localPosition();
        prizeShadow->transform().SetLocalPosition(*initialBigPriceShadowLocal_);
    }

    const int milestones = ActiveMilestoneCount();
    if (milestones < 1) return;
    const int starCount = static_cast<int>(milestoneStars.size());
    for (int i = milestones + 1; i < starCount; ++i) {
        WinStreakStar* star = milestoneStars[i].Get();
        if (!star) continue;
        star->ReleaseChestClick();
        // This can hide the grand prize itself when its star lies past the active ones; it is
        // shown again below once it has a new owner.
        if (WinStreakChest* own = star->OriginalChest()) HideChest(&own->gameObject());
    }

    // Takes an object that is shown again off the hidden list, which is to hold only what this
    // pass still keeps hidden.
    auto forget = [this](GameObject* object) {
        std::erase_if(_hiddenChestObjects, [object](const platform::Ref<GameObject>& r) { return r.Get() == object; });
    };
    int prizeIndex = -1;
    for (int i = 0; i < starCount; ++i) {
        if (bigPriceStar && milestoneStars[i].Get() == bigPriceStar.Get()) prizeIndex = i;
    }
    // When the prize star already is the last active one, the template is right as it stands and
    // nothing moves.
    if (prizeIndex < 0 || prizeIndex == milestones || milestones >= starCount || !prize) return;
    WinStreakStar* last = milestoneStars[milestones].Get();
    WinStreakChest* prizeChest = bigPriceStar->OriginalChest();
    if (!last || !prizeChest) return;

    if (WinStreakChest* lastChest = last->OriginalChest()) {
        // Measured before the prize moves; afterwards the difference would be zero and the shadow
        // would stay behind.
        const Vector3 offset = lastChest->transform().position() - prize->transform().position();
        prize->transform().SetPosition(lastChest->transform().position());
        HideChest(&lastChest->gameObject());
        if (prizeShadow) {
            prizeShadow->transform().SetPosition(prizeShadow->transform().position() + offset);
            prizeShadow->SetActive(true);
            forget(prizeShadow);
        }
    }
    prize->SetActive(true);
    forget(prize);
    // The star gets the prize's chest in place of its own, and ActiveBigPriceStar answers with
    // this star from here on.
    last->BindChest(prizeChest);
    _activeBigPriceStar = last;
}

// Lists the direct children of each container, then the single pieces. A container itself is not a
// piece, and neither are deeper descendants, which follow their parent when it moves.
std::vector<Transform*> WinStreakPopup::EnumerateBoardArt() const {
    std::vector<Transform*> pieces;
    // A piece listed twice (a container's child also listed on its own) is walked once, so it
    // never moves twice.
    auto add = [&pieces](Transform* piece) {
        if (piece && std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
    };
    for (const platform::Ref<Transform>& ref : boardArtContainers) {
        Transform* container = ref.Get();
        if (!container) continue;
        for (int k = 0; k < container->childCount(); ++k) add(container->GetChild(k));
    }
    for (const platform::Ref<Transform>& ref : boardArtPieces) add(ref.Get());
    return pieces;
}

// The lowest point of a piece, as a content height. All four corners are compared because a
// rotated or flipped rect need not have its first corner lowest. A piece without a rect counts by
// its position.
float WinStreakPopup::ArtBottom(Transform& piece) const {
    auto* rect = dynamic_cast<RectTransform*>(&piece);
    if (!rect) return ContentHeightOf(piece.position());
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float bottom = ContentHeightOf(corners[0]);
    for (const Vector3& corner : corners) bottom = std::min(bottom, ContentHeightOf(corner));
    return bottom;
}

// Cuts the unused stretch out of the board. Suppose the last shown target is at height 1200, the
// one before it at 900, the top at 2400 and the one below the top at 2100. The cut is then 1200;
// art with its bottom below 1050 stays, art from 2250 up moves down by 1200, and art in between is
// hidden. A content 3000 high becomes 1800.
void WinStreakPopup::ConfigureBoardTrim() {
    RectTransform* content = scroller ? scroller->content() : nullptr;
    RectTransform* track = boardTrack.Get();
    // Sizes first, then the recorded places: a child anchored to a moving edge would otherwise be
    // shifted again by the size change after being put back.
    if (content) {
        // The full height is read only once, before any cut. Reading it at each opening would cut
        // an already shortened board again.
        if (!initialContentSize_) initialContentSize_ = content->rect().size();
        SetHeight(*content, initialContentSize_->y);
    }
    if (track) {
        if (!initialTrackSize_) initialTrackSize_ = track->rect().size();
        SetHeight(*track, initialTrackSize_->y);
    }
    for (const TrimmedArt& record : _trimmedBoardArt) {
        Transform* piece = record.piece.Get();
        if (!piece) continue;
        piece->SetLocalPosition(record.localPosition);
        piece->gameObject().SetActive(record.wasActive);
    }
    for (const auto& [ref, local] : _trimmedTrackPositions) {
        if (Transform* moved = ref.Get()) moved->SetLocalPosition(local);
    }
    _trimmedBoardArt.clear();
    _trimmedTrackPositions.clear();

    if (!content) return;
    const int targetCount = static_cast<int>(targets.size());
    const int last = ActiveTargetCount() - 1;
    // Needs a shown target with another below it, and at least one hidden above. At full length
    // the board has just been restored, so there is nothing left to do.
    if (last < 1 || last >= targetCount - 1) return;
    Transform* lastShown = targets[last].Get();
    Transform* beforeLast = targets[last - 1].Get();
    Transform* top = targets[targetCount - 1].Get();
    Transform* belowTop = targets[targetCount - 2].Get();
    if (!lastShown || !beforeLast || !top || !belowTop) return;

    const float hLast = ContentHeightOf(lastShown->position());
    const float hTop = ContentHeightOf(top->position());
    const float trim = hTop - hLast;
    if (trim <= 0.f) return;
    const float hBefore = ContentHeightOf(beforeLast->position());
    const float hBelowTop = ContentHeightOf(belowTop->position());
    // The cut is a length in content units, while the pieces are moved in world space. The
    // difference of two transformed points carries the scale and rotation but no position.
    const Vector3 shift = content->TransformPoint(Vector3{0, trim, 0}) - content->TransformPoint(Vector3{0, 0, 0});

    // Art low on the board stays; art of the board's top comes down with the cut; what stood
    // between the last shown milestone and the top belongs to milestones this strategy lacks.
    const float keepBelow = (hLast + hBefore) / 2;
    const float topFrom = (hTop + hBelowTop) / 2;
    for (Transform* piece : EnumerateBoardArt()) {
        const float bottom = ArtBottom(*piece);
        if (bottom < keepBelow) continue;
        // Recorded before the piece is moved or hidden, since the next opening restores exactly
        // this place and active flag.
        _trimmedBoardArt.push_back({piece, piece->localPosition(), piece->gameObject().activeSelf()});
        if (bottom >= topFrom) {
            piece->SetPosition(piece->position() - shift);
        } else {
            piece->gameObject().SetActive(false);
        }
    }

    SetHeight(*content, initialContentSize_->y - trim);
    TrimBoardTrack(shift);
}

// Shortens the track by the same world distance as the board, working from its untrimmed height.
void WinStreakPopup::TrimBoardTrack(Vector3 shift) {
    RectTransform* track = boardTrack.Get();
    Transform* parent = track ? track->parent() : nullptr;
    if (!track || !parent) return;
    // One cut in two units: a moves the track within its parent, b changes its height and moves
    // its children. They differ when the track is scaled: at scale 2, an a of 600 is a b of 300.
    const float a = VectorIn(*parent, shift).y;
    const float b = VectorIn(*track, shift).y;
    if (a <= 0.f) return;
    if (!initialTrackSize_) initialTrackSize_ = track->rect().size();
    _trimmedTrackPositions.emplace_back(track, track->localPosition());
    for (int k = 0; k < track->childCount(); ++k) {
        Transform* child = track->GetChild(k);
        _trimmedTrackPositions.emplace_back(child, child->localPosition());
    }
    // The track shortens from the top: its centre comes down half the cut, and its children are
    // moved back up by as much so they stay where they were drawn.
    SetHeight(*track, initialTrackSize_->y - b);
    // With the pivot at mid-height, cutting 600 from 2000 takes 300 off each end. Moving down 300
    // brings the bottom edge back to its old place and leaves the top 600 lower.
    track->SetLocalPosition(track->localPosition() - Vector3{0, a / 2, 0});
    for (int k = 0; k < track->childCount(); ++k) {
        Transform* child = track->GetChild(k);
        child->SetLocalPosition(child->localPosition() + Vector3{0, b / 2, 0});
    }
}
