// The level manager's start, level load and intro.
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "events/EventService.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "framework/events/LevelModeType.h"
#include "framework/events/LoadLevelHook.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "gameplay/level/LevelExitGate.h"
#include "gameplay/level/LevelStartBonus.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/KeyTokenManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/tutorials/LevelTutorials.h"
#include "gameplay/tutorials/TutorialState.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/input/PinchScale.h"
#include "platform/input/TouchGestures.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/AudioVolumeConstant.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/EffectUIManager.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

// Key tokens are placed from this order level on.
constexpr int32_t kFirstKeyLevel = 15;

// Does nothing until a loadTrace callback is installed. The step names mark how far LoadLevelSteps
// got, so the last one received tells which stage a failed or early-ended load stopped in.
void Trace(std::string_view step) {
    if (GameManager::loadTrace) GameManager::loadTrace(step);
}

// Touch and mouse are switched together, so gestures are shut on either kind of device. The intro
// closes them at its start and opens them again as one of its last steps.
void SetGestureInput(bool on) {
    if (auto* gestures = platform::TouchGestures::Instance()) {
        gestures->useTouch = on;
        gestures->useMouse = on;
    }
}

}  // namespace

// One key for every 25 pieces, rounded to the nearest: 12 pieces give 0, 13 give 1, 38 give 2.
// Doubling comes after the rounding, so the result is even: 40 pieces round to 2 and double to 4,
// where doubling first would give 3.
int32_t GameManager::KeyTokenCount(int32_t pieces, bool doubleKey) {
    const auto keys = static_cast<int32_t>(std::lround(static_cast<float>(pieces) / 25.f));
    return doubleKey ? keys * 2 : keys;
}

// Reads dicPhase as well as the plan, so both must already belong to the level being loaded. An
// unset pacing becomes Threshold silently. Phase pacing holds only when the level has phases, and
// otherwise falls back to Threshold with a warning that names the design set and the real level.
// Other values pass through unchanged.
LevelPacing GameManager::ResolveRunPacing() const {
    switch (currentPlan.Pacing) {
        case LevelPacing::Unset:
            return LevelPacing::Threshold;
        case LevelPacing::Phase:
            if (!dicPhase.empty()) return LevelPacing::Phase;
            platform::Debug::LogWarning(
                "(Level Design) Phase pacing without phases: set=" + currentPlan.SetId +
                " pacing=" + LevelPacingName(currentPlan.Pacing) +
                " real=" + std::to_string(currentPlan.RealLevel) + ", using Threshold");
            return LevelPacing::Threshold;
        default:
            return currentPlan.Pacing;
    }
}

// Runs once for the scene: hides the UI, boxes and waiting area, then schedules LoadLevel for the
// next frame. The loading cover is removed by a separate timer, not by the end of the load, so
// that happens after a failed load too.
void GameManager::Start() {
    // A manager made outside the level scene (tools, tests of the play area) runs no level of its own.
    if (!runsLevelOnStart) return;
    TempData::FromGamePlay = true;
    TempData::InsideGamePlay = true;

    // An empty screen until the intro shows the level.
    if (auto* ui = GameUIController::Instance()) {
        if (auto* base = ui->canvasGroupBase.Get()) base->SetAlpha(0.f);
        ui->SetAllUIInteractable(false);
    }
    if (auto* boxes = ActiveBoxManager()) boxes->SetBoxesVisible(false);
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->SetWaitingContainerVisible(false);

    CoroutineUtils::WaitNextFrame(
        this, [this] { LoadLevel(); }, 1);
    // The loading cover goes once the level has had time to build.
    CoroutineUtils::WaitInvoke(this, 0.75f, [] {
        SplashItem::ClearSplashItem();
        if (auto* entry = SceneChanger::Instance()) entry->CheckDestroy();
        RuzIRE::IsEnterGameUseForAdsResume = true;
    });
    // HandleAllBoxProcessed is subscribed while the manager is enabled (OnEnable), so a box row
    // that comes later is still heard.
    if (auto* audio = SettingManager::Find()) audio->PlayMusic(EnumAudio::gameplay_bgm, 0.5f, 0.25f);
    TempData::IsStartGame = true;
    TempData::CurrentTokenCollect = 0;
}

// The one place where a load failure is handled. An empty reason means there is nothing to report,
// which covers a finished load, one deferred by the exit gate and one sent back to Home. Any other
// text, whether returned or taken from an exception, goes to FailLevelLoad.
void GameManager::LoadLevel() {
    // Drops the path of the previous load. Until the new path is known, a failure is reported by
    // level number, as in "level 12: ...".
    loadingPath_.clear();
    std::string reason;
    try {
        reason = LoadLevelSteps();
    } catch (...) {
        reason = platform::ExceptionMessage(std::current_exception());
    }
    if (!reason.empty()) FailLevelLoad(reason);
}

// Ends a load that cannot be played. The half-built template goes first, then the failure is
// recorded and announced, and the scene change comes last.
void GameManager::FailLevelLoad(const std::string& reason) {
    const std::string failure =
        (loadingPath_.empty() ? "level " + std::to_string(currentLevel) : loadingPath_) + ": " + reason;
    platform::Debug::LogError(failure);
    // Nothing to play: the level input stays shut and no half-built template is left behind.
    isGameOver = true;
    // A template is reachable from here only through levelHolder. A step that fails before the
    // holder is set has to destroy its own instance, as the "holder_init" step does.
    if (auto* holder = levelHolder.Get()) {
        InnerLayerPool::TakeBack(holder->gameObject());
        platform::Object::Destroy(&holder->gameObject());
    }
    levelHolder.Reset();
    // Stored before the event fires, so a listener that reads the field sees this failure and not
    // an earlier one.
    lastLevelLoadFailure = failure;
    // A standard exception thrown by a listener is logged and goes no further, so the change to
    // Home below still happens.
    try {
        OnLevelLoadFailed.Invoke(failure);
    } catch (const std::exception& e) {
        platform::Debug::LogException(e);
    }
    // Home is a scene the player can act from; the level scene without a level is not.
    if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::HomeScene, true);
}

// Builds the level in a fixed order, where later steps read what earlier ones stored: the level
// ids choose the plan, the plan gives the template, the template's holder gives the colours,
// phases and part count, and those set up the boxes, keys and HUD. Returns an empty string when
// there is no failure, or else the reason.
std::string GameManager::LoadLevelSteps() {
    Trace("exit_gate");
    // When the gate takes the callback, this pass ends before any state has changed, and the
    // callback later starts the whole load again. The callback holds a Ref and checks it, because
    // the manager may be gone by the time it runs.
    if (LevelExitGate::TryDefer([ref = platform::Ref<GameManager>(this)] {
            if (ref) ref->LoadLevel();
        }))
        return {};

    // Placed after the gate, so a load that is deferred and then resumed does not fire the start
    // hooks twice.
    Trace("start_hooks");
    CommonHook::InvokeOnStartLevel();
    LeaderboardLevels* leaderboard = LeaderboardLevels::Current();
    if (leaderboard) leaderboard->OnLevelStarted();
    TempData::TotalRevive = 0;
    TempData::IsGameplayClicked = false;

    Trace("decorations");
    if (auto* root = decorationRoot.Get()) {
        // Counting down keeps the remaining indices valid, whether a destroyed child leaves its
        // parent at once or later.
        for (int32_t i = root->childCount() - 1; i >= 0; --i)
            platform::Object::Destroy(&root->GetChild(i)->gameObject());
    }

    // Without a GameData instance the first level is loaded.
    currentLevel = GameData::Instance() ? GameData::Instance()->level : 1;
    nightmareLevelPath.clear();
    const bool nightmare = TempData::IsNightmareLevel;
    if (nightmare) {
        int32_t index = 0;
        // A nightmare load needs a leaderboard with a level in progress. Without one the player is
        // sent Home here, and the empty return keeps LoadLevel from treating it as a failure and
        // changing the scene a second time.
        if (!leaderboard || !leaderboard->TryGetInProgress(index)) {
            platform::Debug::LogError("[DizivUdedaruve] LoadLevel: no Nightmare in progress, returning to Home.");
            if (leaderboard) leaderboard->ExitToHome();
            return {};
        }
        nightmareLevelPath = leaderboard->LevelPath(index);
    } else {
        Trace("start_event");
        if (currentLevel <= kTrackedLevels)
            RuzIRE::AddTrackingEventFirebase("start_level_" + GameManager::ThreeDigitLevel(currentLevel));
        // Before this load counts its play below: a retry of a level already started never
        // switches design set under the player.
        LevelDesignSetSync::TrySync(currentLevel);
    }

    Trace("progression_override");
    LevelProgressionOverrideState::CommitForLoad(TempData::GetOrderIndex(currentLevel));

    Trace("real_level");
    // A nightmare level has no place in the level order, so its real level stays 0. That is why
    // the id check below skips nightmare loads.
    realCurrentLevel = nightmare ? 0 : TempData::GetRealLevelByOrder(currentLevel, true);
    LevelProgressionOverrideState::CommitDifficultyForLoad(currentLevel, realCurrentLevel);
    // A provisional path, so that a failure in the steps before the template is chosen still names
    // a level file. The "template" step replaces it with the path really used.
    loadingPath_ = nightmare ? nightmareLevelPath : LevelDesignResolver::PrefabPath(realCurrentLevel, "");
    // Ids start at 1: a catalogue without an entry for the position (missing or broken) answers 0.
    if (!nightmare && realCurrentLevel < 1)
        return "no level id for order position " + std::to_string(currentLevel) +
               " (the level catalogue gave " + std::to_string(realCurrentLevel) + ")";

    Trace("analytics_start");
    MetricoveData& record = Metricove::Data();
    record.CurrentLevel = currentLevel;
    record.RealLevel = realCurrentLevel;
    if (nightmare) {
        SessionPlayData::Current().Reset();
        if (leaderboard) leaderboard->TrackLevelStart();
    } else {
        record.AddLevelData(currentLevel, PlayResult::play);
        SessionPlayData::Current().Reset();
        Metricove::PushEventLevelStart();
    }

    Trace("previous_template");
    // The inner layers are taken out before the template is destroyed, as they would otherwise be
    // destroyed along with it.
    if (auto* previous = levelHolder.Get()) {
        // Its inner layers serve this level.
        InnerLayerPool::TakeBack(previous->gameObject());
        platform::Object::Destroy(&previous->gameObject());
    }
    // From here until "holder_init" there is no holder, so a failure in between cannot touch the
    // template already destroyed above.
    levelHolder.Reset();

    Trace("design_plan");
    // The plan is resolved for nightmare levels too, but they replace its template path below and
    // skip holder->Init(currentPlan).
    currentPlan = LevelDesignResolver::Resolve(currentLevel, realCurrentLevel);
    platform::Debug::Log("(Level Design) " + currentPlan.ToString());

    Trace("template");
    // A feature may offer another template; it is taken only when the resource folder holds it.
    std::string templatePath = currentPlan.PrefabPath;
    std::string otherPath;
    if (LoadLevelHook::InvokeOnLevelPathDefined(templatePath, otherPath) && otherPath != templatePath &&
        platform::Templates::Has(otherPath))
        templatePath = otherPath;
    // Comes after the hook, so a template offered by a feature never replaces a nightmare level's
    // own.
    if (nightmare) templatePath = nightmareLevelPath;
    loadingPath_ = templatePath;
    loadedLevelPath = templatePath;
    platform::GameObject* instance = platform::Instantiate(templatePath);
    if (auto* scoring = UserScoringData::Instance()) scoring->SaveAndLoadFinalScore();
    if (!instance) {
        // Picks the most exact reason at hand: an unregistered path, then the level builder's own
        // error, then a general text. The builder's error is used only for paths that start with
        // one of the level prefixes, since for another path it may not describe this failure.
        if (!platform::Templates::Has(templatePath)) return "no template is registered for the path";
        const bool level = templatePath.rfind(LevelTemplates::Prefix, 0) == 0 ||
                           templatePath.rfind(LevelTemplates::NightmarePrefix, 0) == 0;
        return level && !LevelTemplates::LastBuildError().empty() ? LevelTemplates::LastBuildError()
                                                                  : "the template could not be built";
    }

    Trace("level_container");
    if (auto* ui = GameUIController::Instance()) ui->PositionLevelContainer(instance);

    Trace("holder_init");
    levelHolder = instance->GetComponent<LevelRuviInfoHolder>();
    auto* holder = levelHolder.Get();
    if (!holder) {
        // Destroyed here because levelHolder is empty, which leaves FailLevelLoad no way to find
        // this instance.
        platform::Object::Destroy(instance);
        return "the template has no level holder";
    }
    // The remote balance touches the fresh template before the holder takes its values from it.
    LevelBalanceOverrideService::Apply(holder, currentLevel);
    // Must directly follow Apply, because it reports the service's last result.
    PublishBalanceStatus(currentLevel);
    if (!nightmare) holder->Init(currentPlan);
    targetLevelTransform = &holder->transform();
    targetModelTransform = holder->transform().childCount() > 0 ? holder->transform().GetChild(0) : nullptr;

    Trace("random_pool");
    // Each entry is written out as many times as its count: red with 3 and blue with 2 give a pool
    // of five colours. The pool is emptied first so that none remain from the previous level, and
    // it has to be filled before BuildAllPartData below.
    RandomColorPool.clear();
    for (const auto& entry : holder->randomColorEntries)
        for (int32_t i = 0; i < entry.count; ++i) RandomColorPool.push_back(entry.color);

    Trace("index");
    ClearLink();
    BuildAllPartData();
    if (LevelLoadBroken())
        return "some inner layer is dealt no colour (the random colour pool runs short, or a Fixed layer "
               "has none)";
    Trace("inner_layers");
    if (auto* spawner = instance->GetComponent<RuviPartLayerSpawner>()) spawner->Init();

    // Filled before the pacing is chosen, because ResolveRunPacing checks whether it is empty.
    // Nightmare levels ignore the plan's pacing and decide by the presence of phases alone.
    dicPhase = holder->GetLevelPhaseDictionary();
    if (nightmare)
        runPacing = dicPhase.empty() ? LevelPacing::Threshold : LevelPacing::Phase;
    else
        runPacing = ResolveRunPacing();
    platform::Debug::Log("(Level Design) runPacing=" + LevelPacingName(runPacing) + " phaseCount=" +
                         std::to_string(dicPhase.size()) + " prefab=" + holder->RuviPrefabName());

    Trace("counters");
    isGameOver = false;
    isCheckingLose = false;
    // Both counts start from the same total. initialRuviCount later gives the key count and the
    // number the intro counts to, while countRuviRemain goes to the HUD.
    countRuviRemain = initialRuviCount = holder->totalRuviPartCount;
    isAutoZoom = false;
    // One box for every three parts, with any remainder dropped: 100 parts give 33 boxes. It must
    // be set before the "boxes" step passes it to Initialize.
    maxBoxes = holder->totalRuviPartCount / 3;

    Trace("waiting_area");
    if (auto* slots = SlotManager::Instance()) slots->UnregisterAllSlots();
    if (auto* boosters = LevelBoosters::Instance()) boosters->Reset();
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->Initialize();
    Trace("boxes");
    if (auto* boxes = ActiveBoxManager()) {
        boxes->Initialize(this, boxUnlockStart, maxBoxes);
        boxes->SpawnAllAtStart();
    }
    if (auto* ropes = RuviRopeController::Instance()) ropes->ClearAllRopes();

    Trace("keys");
    _isDoubleKeyActive = KeyTokenManager::IsDoubleKeyActive();
    // Every condition must hold for keys to appear: a normal level at or above the first key
    // level, the event enabled and joined, not finished, and a current key pool. If one fails,
    // both fields are reset, so nothing carries over from the level before.
    if (!nightmare && currentLevel >= kFirstKeyLevel && EventService::IsTokenCollectionEnabled() &&
        EventService::HasJoined("token_collection") && !KeyTokenManager::HasTokenEventFinished() &&
        KeyTokenManager::HasCurrentKeyPool()) {
        // The developer switch counts in development builds only.
        totalNumKey = KeyTokenManager::KeyCountForLevel(KeyTokenCount(initialRuviCount, _isDoubleKeyActive),
                                                        static_cast<int32_t>(holder->allBaseRuviParts.size()));
        canCollectKey = true;
    } else {
        totalNumKey = 0;
        canCollectKey = false;
    }
    pickaxes = 0;
    currentKeyCollected = 0;

    Trace("hud");
    if (auto* ui = GameUIController::Instance()) ui->InitUI(currentLevel, countRuviRemain, canCollectKey);
    // A manager assigned to the field wins over the shared instance. SetupForLevel is called even
    // when no keys can be collected, with a count of 0 and the flag off.
    if (auto* keys = keyTokenManager ? keyTokenManager.Get() : KeyTokenManager::Instance())
        keys->SetupForLevel(holder->allBaseRuviParts, totalNumKey, canCollectKey);

    Trace("zoom_limit");
    auto* limit = instance->GetComponent<platform::ConstrainScale>();
    // Without a scale limit on the template, its present scale becomes the maximum. It has to be
    // read before the intro starts, because the intro shrinks this same transform to 0.85 of its
    // size.
    maxScale = limit ? limit->maximumScale.x : instance->transform().localScale().x;
    currentZoomThresholdIndex = 0;
    if (auto* ui = GameUIController::Instance()) ui->SetGamePlayObjectPosition();
    TutorialState::Reset();
    // A custom-event tutorial registered for the level before must not start in this one (a retry
    // would otherwise start it twice, another level a tutorial of an ended level).
    if (LevelTutorials::dropLevelRegistrations) LevelTutorials::dropLevelRegistrations(*this);
    // The touch effects are made now, so the level's first taps do not pay for them.
    if (auto* effects = EffectUIManager::Find()) effects->ForceInitTouchPool();

    Trace("intro");
    // Opens the wait near the top of PlayStartLevelSequence. Set before the routine starts, it
    // lets the intro go on without another trigger.
    TempData::ShouldStartPlayLevelSequence = true;
    StartCoroutine(PlayStartLevelSequence());
    CoroutineUtils::WaitInvoke(this, 0.25f, [] { RuzIRE::ShowBanner(); });
    return {};
}

// Awaits a routine and then calls onComplete, which lets the intro run two animations side by side
// and learn when each has ended. Both parameters are taken by value so that the coroutine keeps
// them alive while it is suspended.
platform::Routine GameManager::RunAndFlag(platform::Routine routine, std::function<void()> onComplete) {
    co_await std::move(routine);
    if (onComplete) onComplete();
}

// The intro, run as a coroutine: model spin and growth, boxes and waiting area, difficulty
// warning, part count, HUD, start bonuses. isAnimatingStartLevel stays true and gestures stay shut
// across all of these waits, and both are released only at the end, just before the level's
// tutorial sequence is started.
platform::Routine GameManager::PlayStartLevelSequence() {
    isAnimatingStartLevel = true;
    // Hides the UI again even though Start did so, because LoadLevel can also be entered without
    // Start, as from the exit gate's callback.
    if (auto* ui = GameUIController::Instance()) {
        ui->ResetUILevelInfo();
        if (auto* base = ui->canvasGroupBase.Get()) base->SetAlpha(0.f);
        if (auto* infoBar = ui->canvasGroupInfoBar.Get()) infoBar->SetAlpha(1.f);
        ui->SetAllUIInteractable(false);
    }
    if (auto* boxes = ActiveBoxManager()) boxes->SetBoxesVisible(false);
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->SetWaitingSlotsVisible(false);
    SetGestureInput(false);
    platform::WaitUntil mayStart{[] { return TempData::ShouldStartPlayLevelSequence; }};
    co_await mayStart;

    if (auto* model = targetLevelTransform.Get()) {
        // The scale is saved before shrinking, so both factors apply to the same base. With a
        // scale of 1 the model goes to 0.85 and then grows to 1.1; taking 1.1 of the shrunken size
        // would end at 0.935.
        const platform::Vector3 s = model->localScale();
        model->SetLocalScale(s * 0.85f);
        co_await platform::WaitForSeconds{0.2f};

        // The spin is tuning of the scene's configuration; without one (logged at the scene's
        // build) the model does not spin.
        const int32_t turns = gameConfig ? gameConfig->numRotate : 0;
        const float turnTime = gameConfig ? gameConfig->timeRotate : 0.f;
        // The rotation is added to the current one in whole turns, so 2 turns add 720 degrees and
        // the model ends facing the way it began.
        auto spin = platform::DOLocalRotate(model, platform::Vector3(0, 360.f * static_cast<float>(turns), 0),
                                            turnTime, platform::RotateMode::LocalAxisAdd)
                        .SetEase(platform::Ease::InOutCubic);
        platform::WaitUntil spun = spin.WaitForCompletion();
        co_await spun;

        auto grow = platform::DOScale(model, s * 1.1f, 0.35f).SetEase(platform::Ease::InOutQuad);
        platform::WaitUntil grown = grow.WaitForCompletion();
        co_await grown;
    }

    // Held by the two routines too, which the host may outlive this one by a frame.
    auto boxesIn = std::make_shared<bool>(false);
    auto waitingIn = std::make_shared<bool>(false);
    // A missing manager sets its flag at once, here and for the waiting area below. Otherwise the
    // wait on both flags would never end.
    if (auto* boxes = ActiveBoxManager()) {
        boxes->SetBoxesVisible(true);
        StartCoroutine(
            RunAndFlag(boxes->AnimateBoxesFlyIn(0.375f, 0.f, 5.f), [boxesIn] { *boxesIn = true; }));
    } else {
        *boxesIn = true;
    }
    if (auto* waiting = WaitingAreaManager::Instance()) {
        const float fade = currentLevel == 1 ? 0.375f : 0.75f;
        StartCoroutine(RunAndFlag(waiting->FadeIn(fade), [waitingIn] { *waitingIn = true; }));
    } else {
        *waitingIn = true;
    }
    // The two animations run at the same time, so this lasts as long as the slower one and not
    // their sum. A further half second passes before the warning.
    platform::WaitUntil bothIn{[boxesIn, waitingIn] { return *boxesIn && *waitingIn; }};
    co_await bothIn;
    co_await platform::WaitForSeconds{0.5f};

    // The difficulty warning.
    const bool nightmare = TempData::IsNightmareLevel;
    GameUIController* ui = GameUIController::Instance();
    if (nightmare) {
        if (ui) {
            ui->PlayWarningVibration(LevelModeType::VeryHard);
            co_await ui->PlayNightmareWarningVFX();
        }
    } else {
        const GeneralConfig* config = GeneralConfig::Current();
        // Without a configuration the mode is 0. The lookup uses the real level id, not the order
        // position, since the same position can hold different levels.
        const auto mode = static_cast<LevelModeType>(config ? config->GetLevelModeType(realCurrentLevel) : 0);
        if (mode == LevelModeType::Hard || mode == LevelModeType::VeryHard) {
            if (ui) {
                ui->PlayWarningVFX(mode);
                ui->PlayWarningVibration(mode);
            }
            // The pause depends on the mode alone, so the intro keeps its timing even when there
            // is no UI to show the warning.
            co_await platform::WaitForSeconds{2.2f};
        }
    }

    // The HUD may have gone with its scene while the intro waited.
    ui = GameUIController::Instance();
    if (ui) co_await ui->DoRuviCount(initialRuviCount);
    // Looked up again after the count, because that wait too can outlast the HUD.
    ui = GameUIController::Instance();
    if (realCurrentLevel != 1 || nightmare) {
        if (ui) co_await ui->FadeInAllUI(0.25f);
    } else if (ui) {
        // The first level keeps the HUD hidden for its tutorial.
        ui->SetupUIForFirstTut();
    }

    // The start bonuses: the streak assist's, else the timed add-box bonus while it runs.
    if (LevelStartBonus::run) co_await LevelStartBonus::run(nightmare);

    // Input opens only after the last wait above, so no gesture reaches the model while the intro
    // is moving it. The tutorial sequence comes last and therefore starts with input open and the
    // animating flag cleared.
    SetGestureInput(true);
    if (auto* hud = GameUIController::Instance()) hud->SetAllUIInteractable(true);
    EnableAutoRotate(true);
    isAnimatingStartLevel = false;
    if (LevelTutorials::startSequenceForLevel) LevelTutorials::startSequenceForLevel(*this, currentLevel);
}

// Has no effect when no level is loaded or when the level's root has no ModelDragRotate, so
// callers need not check first.
void GameManager::EnableAutoRotate(bool value) {
    if (!targetLevelTransform) return;
    if (auto* rotate = GetModelDragRotate()) rotate->EnableAutoRotate(value);
}

// Looks the component up on the level's root at each call instead of storing it, so the result
// belongs to the current template. Returns null when there is no root or no such component.
ModelDragRotate* GameManager::GetModelDragRotate() const {
    platform::Transform* root = targetLevelTransform.Get();
    return root ? root->gameObject().GetComponent<ModelDragRotate>() : nullptr;
}

// Turns the last balance result into one line, with the reason added only when there is one, then
// logs it, stores it and passes it to the listeners.
void GameManager::PublishBalanceStatus(int32_t orderLevel) {
    const BalanceOverrideResult& result = LevelBalanceOverrideService::LastResult();
    std::string line = std::string(LevelBalanceOverrideService::LogTag) + " " + result.PrefabName +
                       " level=" + std::to_string(orderLevel) +
                       " status=" + BalanceOverrideStatusName(result.Status) +
                       " fromSnapshot=" + (result.FromSnapshot ? "True" : "False");
    if (!result.Reason.empty()) line += " reason=" + result.Reason;
    platform::Debug::Log(line);
    lastLevelBalanceStatus = line;
    // A standard exception from a listener is logged here. If it escaped, LoadLevel would catch it
    // and give up a level that could still be played.
    try {
        OnLevelBalanceStatus.Invoke(lastLevelBalanceStatus);
    } catch (const std::exception& e) {
        platform::Debug::LogException(e);
    }
}
