#pragma once
// The level manager of the "Gameplay" scene: it loads the level, keeps the piece index (one node
// per piece of every layer, built at each load, grouped by colour, linked to the scene piece where
// one exists, and updated as pieces are picked, boxed, recoloured or taken by boosters), chooses
// the colour of each new box and decides the win and the loss. A test or a tool may set
// `levelHolder` itself and call BuildAllPartData.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gameplay/GameConfig.h"
#include "gameplay/level/NextBoxColorChooser.h"
#include "gameplay/level_data/LevelDesignPlan.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Slot.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class Camera;
}
class BoxManager;
class CardConfigSO;
class KeyTokenManager;
class ModelDragRotate;
class TutorialSequenceController;
class LevelRuviInfoHolder;
class PhaseInfo;
class RuviPart;
enum class UnlockBoxType : int32_t;

class GameManager : public platform::Behaviour,
                    public platform::IListener<RuviClickedMessage>,
                    public platform::IListener<SlotFilledEvent> {
  public:
    // The manager of the running level; none outside the "Gameplay" scene.
    static GameManager* Instance() { return instance_.Get(); }

    platform::Ref<GameConfig> gameConfig;
    // Whether the manager starts its scene's level on its first frame (the level scene sets it; a
    // manager built by a tool or a test drives its level itself).
    bool runsLevelOnStart = false;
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
    // Grows with every change of the index through the manager (a build, a list or a link
    // changed): what is derived from the index is still true while it and RuviPartInfo::Changes()
    // stay.
    uint64_t IndexVersion() const { return indexVersion_; }
    // The node belongs to the level built now (a pointer kept from an earlier level does not, and
    // must not be read). Compares addresses only.
    bool OwnsPartInfo(const RuviPartInfo* info) const;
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
    // The load sets these.
    int32_t currentLevel = 1;      // the player's level number
    int32_t realCurrentLevel = 1;  // the level id played there
    // Raised while the waiting area is full and a box is still being processed: taps wait for the
    // decision.
    bool isCheckingLose = false;
    // Parent of the booster animations (the add-slot hammer flies to a point in its space).
    platform::Ref<platform::Transform> animBoosterContainer;

    // Counters and pacing of the level the colour choice reads. The load sets them (pieces of the
    // level, the phases of `levelHolder` keyed by id, the plan's pacing); each tap lowers the count
    // of pieces left.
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
    // The lose re-check after the box row has finished processing (also the paint brush's, when it
    // releases its freeze): a full waiting area loses; a freed one ends the wait of isCheckingLose.
    void CheckLoseAfterBoxProcessing();
    // One piece fewer: the level's progress analytics and the HUD's counter follow.
    void UpdateCountRuviRemain();

    // ---- play, win and loss ----
    // A tapped piece (before the slot manager places it) and a filled slot (win and loss).
    void React(const RuviClickedMessage& message) override;
    void React(const SlotFilledEvent& message) override;
    // The box row has finished every close and refill under way.
    void HandleAllBoxProcessed();
    // slot: the waiting slot whose fill lost the level, none when the box processing decided it.
    void LoseLevel(Slot* slot);
    void WinLevel();
    void WinNightmareLevel(bool isCheat);
    // The developer panels' win: no attribution or win events, no daily-day step.
    void CheatWinLevel();
    // Loads the active scene again through the game's ordinary scene change, which starts the
    // current level anew; without the entry's scene changer it logs what it skipped.
    void ReloadCurrentScene();
    // The continue popup's revive: play goes on (the revive box or clean-up is the popup's).
    void OnRevive();
    // Opens the next box place; a Normal unlock counts as a booster use in the level analytics.
    bool UnlockNextBox(UnlockBoxType type);
    // One more key token at the counter.
    void UpdateKeyCollected();
    void CheckAutoZoomAndReposition();
    void ApplyAutoZoomAndReposition();
    // Centre of the surface pieces (all active pieces when none is on the surface) in the model's
    // space, z dropped; zero without pieces.
    platform::Vector3 CalculateCenterOfActiveParts() const;
    // The single gate of level input: closed while the level is over, a loss is being decided, the
    // intro plays or a tutorial holds the level.
    bool CanInteractWithGame() const {
        return !isGameOver && !isCheckingLose && !isAnimatingStartLevel && !isLockByTut;
    }
    bool CanInteractNotCheckAnimStartLevel() const { return !isGameOver && !isCheckingLose && !isLockByTut; }
    // Share of the level's pieces already tapped (0 without a level).
    float GetGameProgress() const;
    // The install-attribution "af_achieved_level" event with "complete_level" = level.
    static void PushAFEventAchievedLevel(int32_t level);
    // The card model's claim request: shows or silently claims a waiting card-pack reward.
    void CheckClaimCardPackReward();
    // Zooms applied this level (the automatic zoom runs at most three times).
    int32_t AutoZoomCount() const { return currentZoomThresholdIndex; }

    // ---- what a won normal level hands to the player record and the live-ops features (after the
    // record holds the next level number); a leaderboard level gets none of them ----
    // The grants registered in LevelWinGrants, in their order, each in its own guard.
    void GrantLevelWinFeatures();
    // The level-won hook and the streak-assist granted hook.
    void CheckUpdateCommonHook();
    void CheckUpdateStreakAssist();

    // ---- what the host shows of the running level ----
    // Pieces taken off the model so far, of the level's total.
    int32_t PiecesPlaced() const { return initialRuviCount - countRuviRemain; }
    int32_t PiecesTotal() const { return initialRuviCount; }
    // Key tokens placed on the model for the token-collection event (collected: CurrentKeyCollected).
    int32_t TotalNumKey() const { return totalNumKey; }
    // The template path this level was instantiated from (what a win releases); empty before a load.
    const std::string& LoadedLevelPath() const { return loadedLevelPath; }
    // Each load's balance-override outcome as one "[LevelBalance] ..." line (also logged): the
    // template, the level number, the status, whether the snapshot decided and the reason.
    static inline std::string lastLevelBalanceStatus;
    static inline platform::Event<const std::string&> OnLevelBalanceStatus;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // ---- load ----
    platform::Ref<platform::Camera> orthoCam;
    platform::Ref<BoxManager> boxManager;
    // Key tokens on the model and the level tutorials; the scene sets them, none in a bare test.
    platform::Ref<KeyTokenManager> keyTokenManager;
    platform::Ref<TutorialSequenceController> tutorialSequenceController;
    // The card model whose claim requests the manager answers while enabled; the scene sets it.
    CardConfigSO* cardConfig = nullptr;
    // Parent of the level's decoration objects; emptied on every load.
    platform::Ref<platform::Transform> decorationRoot;
    // Remaining-piece ratios at which the model zooms in; the next one to reach.
    std::array<float, 3> autoZoomThresholds{0.75f, 0.5f, 0.25f};
    int32_t currentZoomThresholdIndex = 0;
    int32_t boxUnlockStart = 2;  // boxes open at the start of a level
    // Template path of a leaderboard level; empty for a normal level.
    std::string nightmareLevelPath;
    // The path the level's template was actually instantiated from (the plan's, a hook's or the
    // leaderboard's): the one a win unloads.
    std::string loadedLevelPath;
    bool isGameOver = false;
    bool isAnimatingStartLevel = false;
    bool isAutoZoom = false;
    bool isLockByTut = false;
    int32_t maxBoxes = 0;  // boxes the level spawns in all: pieces div 3
    int32_t totalNumKey = 0;
    int32_t currentKeyCollected = 0;
    bool canCollectKey = false;
    bool _isDoubleKeyActive = false;
    int32_t pickaxes = 0;  // always 0: the Christmas mini-game's switch is off
    float maxScale = 1.f;  // cap of the automatic zoom: the level root's pinch limit
    float scaleTweenDuration = 0.5f;
    platform::Ref<platform::Transform> targetLevelTransform;  // the level root
    platform::Ref<platform::Transform> targetModelTransform;  // its first child, the model
    LevelDesignPlan currentPlan;
    // Each load step's name as it runs, for the developer tools and tests; unset, nothing.
    static inline std::function<void(std::string_view)> loadTrace;

    BoxManager* GetBoxManager() const { return boxManager.Get(); }
    platform::Camera* OrthoCam() const { return orthoCam.Get(); }
    int32_t CountRuviRemain() const { return countRuviRemain; }
    int32_t GetCountRuviRemain() const { return countRuviRemain; }
    int32_t CurrentLevel() const { return currentLevel; }
    int32_t RealCurrentLevel() const { return realCurrentLevel; }
    bool IsGameOver() const { return isGameOver; }
    bool IsCheckingLose() const { return isCheckingLose; }
    bool IsAnimatingStartLevel() const { return isAnimatingStartLevel; }
    bool IsAutoZoom() const { return isAutoZoom; }
    bool IsLockByTut() const { return isLockByTut; }
    LevelRuviInfoHolder* CurrentLevelHolder() const { return levelHolder.Get(); }
    int32_t InitialRuviCount() const { return initialRuviCount; }
    int32_t CurrentKeyCollected() const { return currentKeyCollected; }
    bool IsDoubleKeyActive() const { return _isDoubleKeyActive; }
    int32_t Pickaxes() const { return pickaxes; }
    const std::map<int32_t, PhaseInfo*>& DicPhase() const { return dicPhase; }
    GameConfig* GetGameConfig() const { return gameConfig.Get(); }
    LevelDesignPlan CurrentPlan() const { return currentPlan; }
    platform::Transform* GetTargetLevel() const { return targetLevelTransform.Get(); }
    platform::Transform* GetTargetModel() const { return targetModelTransform.Get(); }
    platform::Transform* GetDecorationRoot() const { return decorationRoot.Get(); }
    LevelPacing GetAlgorithmBoxGen() const { return runPacing; }
    static bool RequiresPhaseData(LevelPacing pacing) { return pacing == LevelPacing::Phase; }
    void SetCheckingLose(bool value) { isCheckingLose = value; }
    void SetLockByTut(bool value) { isLockByTut = value; }

    // Loads the level the player's progress points to and starts its intro. A level that cannot
    // be played (no level id for the position, a template missing or broken, pieces that cannot
    // all be dealt a colour, a step that throws) is reported instead: the error line
    // "<template path>: <reason>" (e.g. "Levels/Level1: no level file ..."), OnLevelLoadFailed
    // with that text, and the way back to Home, where the player can act again.
    void LoadLevel();
    // Raised once for each load that failed, with the text of its error line (path, ": ",
    // reason); a host ends its run on it.
    static inline platform::Event<const std::string&> OnLevelLoadFailed;
    // The text of the last failed load of the run; empty while none has failed (a test that
    // makes one clears it).
    static inline std::string lastLevelLoadFailure;
    // The intro, stepped once per frame.
    platform::Routine PlayStartLevelSequence();
    // Runs `routine` to its end, then calls onComplete when set.
    static platform::Routine RunAndFlag(platform::Routine routine, std::function<void()> onComplete);
    // The pacing a normal level plays from the plan's.
    LevelPacing ResolveRunPacing() const;
    // Key tokens of a level of `pieces` pieces with the token-collection event on: pieces / 25
    // rounded to the nearest integer, doubled with double keys.
    static int32_t KeyTokenCount(int32_t pieces, bool doubleKey);
    // Switches the level root's drag rotation (its idle spin and the player's drags alike).
    void EnableAutoRotate(bool value);
    // The level root's drag rotation, or none.
    ModelDragRotate* GetModelDragRotate() const;
    void Start() override;

    // The order level as the level events write it: three digits ("start_level_007").
    static std::string ThreeDigitLevel(int32_t level);
    // The scene's own box row, else the one registered globally.
    BoxManager* ActiveBoxManager() const;

    void Awake() override;
    void OnDestroy() override;
    // Forgets the index storage kept for the next level scene's manager (tests).
    static void ForgetKeptIndex();

  private:
    // Order levels up to this one report their start, win and loss to the analytics backend.
    static constexpr int32_t kTrackedLevels = 50;

    void PublishBalanceStatus(int32_t orderLevel);

    // The load's steps; the reason the level cannot be played, empty when it loaded (or waits).
    std::string LoadLevelSteps();
    void FailLevelLoad(const std::string& reason);

    void BuildInnerPartData(RuviPartInfo* parent, RuviPart* piece, int32_t nextLayer);
    RuviColor ChooseInnerColorForData(RuviPart* piece, int32_t layer);
    RuviPartInfo* NewNode(RuviColor color, int32_t layer, RuviPartInfo* parent);
    // Appends the node to its colour's list; false for a colour without a list (None).
    bool AddToColorList(RuviPartInfo* node);
    // Takes the node out of the list of the colour; false when it was not there.
    bool RemoveFromColorList(RuviPartInfo* node, RuviColor color);

    static inline platform::Ref<GameManager> instance_;
    // Owns every node built for the current level (consumed ones included, so pointers held by
    // others stay valid until the next load). A deque keeps them in place as it grows, in blocks
    // rather than one allocation a node.
    // The current level's are the first nodesUsed_; the rest are a bigger level's, made again
    // (their child lists keeping their room) as the next level's are built.
    std::deque<RuviPartInfo> nodes_;
    size_t nodesUsed_ = 0;
    using PartLinks = std::unordered_map<const RuviPart*, RuviPartInfo*>;
    using InfoLinks = std::unordered_map<const RuviPartInfo*, platform::Ref<RuviPart>>;
    PartLinks runtimeLink;
    // Held as Ref: a piece destroyed before the next build answers as unlinked, never dangling.
    InfoLinks infoToPart;
    // Entries of the last level's links, emptied, for the next level's: every load links every
    // piece again.
    std::vector<PartLinks::node_type> spareLinks_;
    std::vector<InfoLinks::node_type> spareInfoLinks_;
    // The index's storage a manager leaves when its level scene goes, for the next level scene's
    // manager (plain memory, no scene object: it outlives any engine). Bounded by the biggest
    // level indexed.
    struct KeptIndex {
        std::deque<RuviPartInfo> nodes;
        PartLinks runtimeLink;
        InfoLinks infoToPart;
        std::vector<PartLinks::node_type> spareLinks;
        std::vector<InfoLinks::node_type> spareInfoLinks;
        std::map<RuviColor, std::vector<RuviPartInfo*>> piecesByColor;
    };
    static inline KeptIndex kept_;
    void KeepIndex();
    void TakeKeptIndex();
    std::map<RuviColor, std::vector<int32_t>> _priorityLists;
    NextBoxColorChooser colorChooser_;
    bool levelLoadBroken_ = false;
    uint64_t indexVersion_ = 0;
    // The template the running load is at, for its failure report.
    std::string loadingPath_;
};
