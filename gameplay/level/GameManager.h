#pragma once
// The level manager of the "Gameplay" scene. This is its piece index: one node per piece of every
// layer, built at each level load, grouped by colour, linked to the scene piece where one exists,
// and updated as pieces are picked, boxed, recoloured or taken by boosters. The load, the play,
// the win and the loss come with the level manager's own work; until then a test or a tool sets
// `levelHolder` and calls BuildAllPartData.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/boot/GameConfig.h"
#include "gameplay/level/NextBoxColorChooser.h"
#include "gameplay/level_data/LevelDesignPlan.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviPartInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/AnimationCurve.h"

class LevelRuviInfoHolder;
class PhaseInfo;
class RuviPart;

class GameManager : public platform::Behaviour {
  public:
    // The manager of the running level; none outside the "Gameplay" scene.
    static GameManager* Instance() { return instance_.Get(); }

    platform::Ref<GameConfig> gameConfig;
    // The level template's holder whose pieces the index is built from.
    platform::Ref<LevelRuviInfoHolder> levelHolder;
    // The two halves of a piece's tap pop (0..1 over 0..1).
    platform::AnimationCurve scaleUpCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve scaleDownCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // ---- index ----
    // Every node not yet consumed, by colour: a key for every colour but None (Rainbow included),
    // in ascending value, each list possibly empty.
    std::map<RuviColor, std::vector<RuviPartInfo*>> piecesByColor;
    // The colours still to be dealt to random inner layers (filled by the load).
    std::vector<RuviColor> RandomColorPool;

    void ClearLink();
    // Rebuilds the index from `levelHolder`'s surface pieces (links and nodes of the last build are
    // dropped). A template whose inner colours cannot all be dealt leaves LevelLoadBroken() set.
    void BuildAllPartData();
    // The last build dealt some inner layer no colour (the random pool ran short, or a Fixed layer
    // has no colour): such a level must not be played.
    bool LevelLoadBroken() const { return levelLoadBroken_; }
    void LinkPartInfo(RuviPart* part, RuviPartInfo* info);
    // Removes both links of a piece whose node has a parent; a surface piece's links stay.
    void UnlinkPart(RuviPart* part);
    bool TryGetInfoByPart(const RuviPart* part, RuviPartInfo*& info) const;
    bool TryGetPartByInfo(const RuviPartInfo* info, RuviPart*& part) const;
    void HandlePartPicked(RuviPart* part);
    void HandlePartBoxed(RuviPart* part);
    // Takes a piece's node out of the index (the magic-box booster).
    void ConsumeRuviPart(RuviPart* part);
    // Moves a node to another colour and repaints its scene piece (the paint-brush booster).
    void RecolorPartInfo(RuviPartInfo* info, RuviColor color);
    const std::vector<RuviPartInfo*>& GetPartInfosOfColor(RuviColor color) const;
    std::vector<RuviPartInfo*> GetAllPartInfos() const;
    std::vector<RuviColor> GetPartInfoColors() const;
    int32_t GetEmptyBoxSlotCount(RuviColor color) const;
    int32_t CountMissingSlotsInBoxes(RuviColor color) const;
    // The colour's nodes on the model (priority > 0), lowest priority first, at most `count`.
    std::vector<RuviPartInfo*> GetNextInfosForMagicBox(RuviColor color, int32_t count,
                                                       int32_t& missingCount) const;
    // Colours whose unboxed nodes cannot all end in full boxes of three, with the remainder.
    std::vector<std::pair<RuviColor, int32_t>> GetUnsolvableColors() const;
    // Per colour, the sorted priorities (>= 0) of its nodes. A shared scratch map: valid until the
    // next call.
    const std::map<RuviColor, std::vector<int32_t>>& CollectPriorityLists();

    // ---- what the box row and the waiting area ask of the level manager ----
    // The load sets these; the level manager's load comes with its own work.
    int32_t currentLevel = 1;      // the player's level number
    int32_t realCurrentLevel = 1;  // the level id played there
    // Raised while the waiting area is full and a box is still being processed: taps wait for the
    // decision.
    bool isCheckingLose = false;
    // Parent of the booster animations (the add-slot hammer flies to a point in its space).
    platform::Ref<platform::Transform> animBoosterContainer;

    // Counters and pacing of the level the colour choice reads. The load sets them (pieces of the
    // level, the phases of `levelHolder` keyed by id, the plan's pacing); the load and the per-tap
    // count come with the level manager's own work.
    int32_t initialRuviCount = 0;  // the level's pieces, every layer counted
    int32_t countRuviRemain = 0;   // pieces still to be tapped
    LevelPacing runPacing = LevelPacing::Threshold;
    // The holder's own phases: the choice spends their budgets and eases their targets in place.
    std::map<int32_t, PhaseInfo*> dicPhase;

    // ---- the colour of a new box (see NextBoxColorChooser) ----
    // The phase pacing when runPacing is Phase, else the threshold pacing. forceMinPriority: the
    // player is owed easy boxes (after a revive or a bought box).
    RuviColor ChooseNextBoxColorVer(bool forceMinPriority);
    RuviColor ChooseNextBoxColorVer0(bool forceMinPriority);
    RuviColor ChooseNextBoxColorVer1(bool forceMinPriority);
    // The easiest colour (the boosters' rule), for the boxes after a paint brush; under the phase
    // pacing it is paid from the first phase with a budget.
    RuviColor ChooseNextBoxColorPaintBrushEasy();
    // The most frequent colour of the waiting area, for the box a revive opens.
    RuviColor ChooseNextBoxColorRevive();
    // The lose re-check after the box row has finished processing. The loss comes with the level
    // manager's play, win and loss; until then nothing is decided here.
    void CheckLoseAfterBoxProcessing() {}
    // The count of pieces left. It comes with the level manager's play; nothing to update yet.
    void UpdateCountRuviRemain() {}

    void Awake() override;
    void OnDestroy() override;

  private:
    void BuildInnerPartData(RuviPartInfo* parent, RuviPart* piece, int32_t nextLayer);
    RuviColor ChooseInnerColorForData(RuviPart* piece, int32_t layer);
    RuviPartInfo* NewNode(RuviColor color, int32_t layer, RuviPartInfo* parent);
    // Appends the node to its colour's list; false for a colour without a list (None).
    bool AddToColorList(RuviPartInfo* node);
    // Takes the node out of the list of the colour; false when it was not there.
    bool RemoveFromColorList(RuviPartInfo* node, RuviColor color);

    static inline platform::Ref<GameManager> instance_;
    // Owns every node built for the current level (consumed ones included, so pointers held by
    // others stay valid until the next load).
    std::vector<std::unique_ptr<RuviPartInfo>> nodes_;
    std::unordered_map<const RuviPart*, RuviPartInfo*> runtimeLink;
    // Held as Ref: a piece destroyed before the next build answers as unlinked, never dangling.
    std::unordered_map<const RuviPartInfo*, platform::Ref<RuviPart>> infoToPart;
    std::map<RuviColor, std::vector<int32_t>> _priorityLists;
    NextBoxColorChooser colorChooser_;
    bool levelLoadBroken_ = false;
};
