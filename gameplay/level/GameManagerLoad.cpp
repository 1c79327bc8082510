// The level manager's start, level load and intro.
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "events/EventService.h"
#include "framework/boot/GameEntry.h"
#include "framework/events/CommonHook.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/LevelModeType.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/outcome/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/input/PinchScale.h"
#include "platform/input/TouchGestures.h"
#include "platform/tween/TransformTweens.h"
#include "player_data/record/GameData.h"

namespace {

// Key tokens are placed from this order level on.
constexpr int32_t kFirstKeyLevel = 15;

void Trace(std::string_view step) {
    if (GameManager::loadTrace) GameManager::loadTrace(step);
}

void SetGestureInput(bool on) {
    if (auto* gestures = platform::TouchGestures::Instance()) {
        gestures->useTouch = on;
        gestures->useMouse = on;
    }
}

}  // namespace

int32_t GameManager::KeyTokenCount(int32_t pieces, bool doubleKey) {
    const auto keys = static_cast<int32_t>(std::lround(static_cast<float>(pieces) / 25.f));
    return doubleKey ? keys * 2 : keys;
}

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

void GameManager::Start() {
    // A manager made outside the level scene (tools, tests of the play area) runs no level of its own.
    if (!runsLevelOnStart) return;
    TempData::FromGamePlay = true;
    TempData::InsideGamePlay = true;

    // An empty screen until the intro shows the level. The HUD's base canvas comes with the play
    // screen.
    if (auto* boxes = ActiveBoxManager()) boxes->SetBoxesVisible(false);
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->SetWaitingContainerVisible(false);

    CoroutineUtils::WaitNextFrame(
        this, [this] { LoadLevel(); }, 1);
    // The reward splash items and the ads-resume flag come with their features; the loading cover
    // goes once the level has had time to build.
    CoroutineUtils::WaitInvoke(this, 0.75f, [] {
        if (auto* entry = platform::FindObjectOfType<GameEntry>()) entry->CheckDestroy();
    });
    // HandleAllBoxProcessed is subscribed with the play handling. The gameplay music comes with
    // the sound tables.
    TempData::IsStartGame = true;
    TempData::CurrentTokenCollect = 0;
}

void GameManager::LoadLevel() {
    loadingPath_.clear();
    std::string reason;
    try {
        reason = LoadLevelSteps();
    } catch (...) {
        reason = platform::ExceptionMessage(std::current_exception());
    }
    if (!reason.empty()) FailLevelLoad(reason);
}

void GameManager::FailLevelLoad(const std::string& reason) {
    const std::string failure =
        (loadingPath_.empty() ? "level " + std::to_string(currentLevel) : loadingPath_) + ": " + reason;
    platform::Debug::LogError(failure);
    // Nothing to play: the level input stays shut and no half-built template is left behind.
    isGameOver = true;
    if (auto* holder = levelHolder.Get()) platform::Object::Destroy(&holder->gameObject());
    levelHolder.Reset();
    lastLevelLoadFailure = failure;
    try {
        OnLevelLoadFailed.Invoke(failure);
    } catch (const std::exception& e) {
        platform::Debug::LogException(e);
    }
    // Home is a scene the player can act from; the level scene without a level is not.
    if (auto* entry = KitEntryScene::Instance()) entry->ChangeScene(GameEntry::HomeScene, true);
}

std::string GameManager::LoadLevelSteps() {
    Trace("exit_gate");
    if (LevelExitGate::TryDefer([ref = platform::Ref<GameManager>(this)] {
            if (ref) ref->LoadLevel();
        }))
        return {};

    // The leaderboard event's start comes with that event.
    Trace("start_hooks");
    CommonHook::InvokeOnStartLevel();
    TempData::TotalRevive = 0;
    TempData::IsGameplayClicked = false;

    Trace("decorations");
    if (auto* root = decorationRoot.Get()) {
        for (int32_t i = root->childCount() - 1; i >= 0; --i)
            platform::Object::Destroy(&root->GetChild(i)->gameObject());
    }

    currentLevel = GameData::Instance() ? GameData::Instance()->level : 1;
    nightmareLevelPath.clear();
    const bool nightmare = TempData::IsNightmareLevel;
    if (nightmare) {
        // No leaderboard level can be in progress before the leaderboard event exists.
        platform::Debug::LogError("[DizivUdedaruve] LoadLevel: no Nightmare in progress, returning to Home.");
        if (auto* entry = KitEntryScene::Instance()) entry->ChangeScene(GameEntry::HomeScene, true);
        return {};
    }

    Trace("start_event");
    if (currentLevel <= kTrackedLevels)
        RuzIRE::AddTrackingEventFirebase("start_level_" + GameManager::ThreeDigitLevel(currentLevel));
    LevelDesignSetSync::TrySync(currentLevel);

    // The progression overrides' commits come with those overrides.
    Trace("real_level");
    realCurrentLevel = TempData::GetRealLevelByOrder(currentLevel, true);
    loadingPath_ = LevelDesignResolver::PrefabPath(realCurrentLevel, "");
    // Ids start at 1: a catalogue without an entry for the position (missing or broken) answers 0.
    if (realCurrentLevel < 1)
        return "no level id for order position " + std::to_string(currentLevel) +
               " (the level catalogue gave " + std::to_string(realCurrentLevel) + ")";

    Trace("analytics_start");
    SessionPlayData::Current().Reset();

    Trace("previous_template");
    if (auto* previous = levelHolder.Get()) platform::Object::Destroy(&previous->gameObject());
    levelHolder.Reset();

    Trace("design_plan");
    currentPlan = LevelDesignResolver::Resolve(currentLevel, realCurrentLevel);
    platform::Debug::Log("(Level Design) " + currentPlan.ToString());

    Trace("template");
    // A feature may offer another template; it is taken only when the resource folder holds it.
    std::string templatePath = currentPlan.PrefabPath;
    std::string otherPath;
    if (LoadLevelHook::InvokeOnLevelPathDefined(templatePath, otherPath) && otherPath != templatePath &&
        platform::Templates::Has(otherPath))
        templatePath = otherPath;
    loadingPath_ = templatePath;
    platform::GameObject* instance = platform::Instantiate(templatePath);
    if (auto* scoring = UserScoringData::Instance()) scoring->SaveAndLoadFinalScore();
    if (!instance) {
        if (!platform::Templates::Has(templatePath)) return "no template is registered for the path";
        const bool level = templatePath.rfind(LevelTemplates::Prefix, 0) == 0;
        return level && !LevelTemplates::LastBuildError().empty() ? LevelTemplates::LastBuildError()
                                                                  : "the template could not be built";
    }

    Trace("holder_init");
    levelHolder = instance->GetComponent<LevelRuviInfoHolder>();
    auto* holder = levelHolder.Get();
    if (!holder) {
        platform::Object::Destroy(instance);
        return "the template has no level holder";
    }
    // The balance overrides come with their feature: the template's own values stand.
    holder->Init(currentPlan);
    targetLevelTransform = &holder->transform();
    targetModelTransform = holder->transform().childCount() > 0 ? holder->transform().GetChild(0) : nullptr;

    Trace("random_pool");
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

    dicPhase = holder->GetLevelPhaseDictionary();
    runPacing = ResolveRunPacing();
    platform::Debug::Log("(Level Design) runPacing=" + LevelPacingName(runPacing) + " phaseCount=" +
                         std::to_string(dicPhase.size()) + " prefab=" + holder->RuviPrefabName());

    Trace("counters");
    isGameOver = false;
    isCheckingLose = false;
    countRuviRemain = initialRuviCount = holder->totalRuviPartCount;
    isAutoZoom = false;
    maxBoxes = holder->totalRuviPartCount / 3;

    Trace("waiting_area");
    if (auto* slots = SlotManager::Instance()) slots->UnregisterAllSlots();
    if (auto* boosters = BoosterManager::Instance()) boosters->Reset();
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->Initialize();
    Trace("boxes");
    if (auto* boxes = ActiveBoxManager()) {
        boxes->Initialize(this, boxUnlockStart, maxBoxes);
        boxes->SpawnAllAtStart();
    }
    if (auto* ropes = RuviRopeController::Instance()) ropes->ClearAllRopes();

    Trace("keys");
    // Double keys come with the token-collection event (never active before it).
    _isDoubleKeyActive = false;
    if (currentLevel >= kFirstKeyLevel && EventService::IsTokenCollectionEnabled() &&
        EventService::HasJoined("token_collection")) {
        totalNumKey = TempData::IsDevMoreKeyToken ? static_cast<int32_t>(holder->allBaseRuviParts.size())
                                                  : KeyTokenCount(initialRuviCount, _isDoubleKeyActive);
        canCollectKey = true;
    } else {
        totalNumKey = 0;
        canCollectKey = false;
    }
    pickaxes = 0;
    currentKeyCollected = 0;
    // The HUD's level info and the key tokens' placement come with the play screen and the key
    // tokens.

    Trace("zoom_limit");
    auto* limit = instance->GetComponent<platform::ConstrainScale>();
    maxScale = limit ? limit->maximumScale.x : instance->transform().localScale().x;
    currentZoomThresholdIndex = 0;
    // The touch-effect pool is made on first use.

    Trace("intro");
    TempData::ShouldStartPlayLevelSequence = true;
    StartCoroutine(PlayStartLevelSequence());
    CoroutineUtils::WaitInvoke(this, 0.25f, [] { RuzIRE::ShowBanner(); });
    return {};
}

platform::Routine GameManager::RunAndFlag(platform::Routine routine, std::function<void()> onComplete) {
    co_await std::move(routine);
    if (onComplete) onComplete();
}

platform::Routine GameManager::PlayStartLevelSequence() {
    isAnimatingStartLevel = true;
    if (auto* boxes = ActiveBoxManager()) boxes->SetBoxesVisible(false);
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->SetWaitingSlotsVisible(false);
    SetGestureInput(false);
    platform::WaitUntil mayStart{[] { return TempData::ShouldStartPlayLevelSequence; }};
    co_await mayStart;

    if (auto* model = targetLevelTransform.Get()) {
        const platform::Vector3 s = model->localScale();
        model->SetLocalScale(s * 0.85f);
        co_await platform::WaitForSeconds{0.2f};

        const int32_t turns = gameConfig ? gameConfig->numRotate : 2;
        const float turnTime = gameConfig ? gameConfig->timeRotate : 2.25f;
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
    platform::WaitUntil bothIn{[boxesIn, waitingIn] { return *boxesIn && *waitingIn; }};
    co_await bothIn;
    co_await platform::WaitForSeconds{0.5f};

    // The difficulty warning's effect and vibration come with the play screen; a harder level
    // still gives the player the time to see it.
    const GeneralConfig* config = GeneralConfig::Current();
    const int32_t mode = config ? config->GetLevelModeType(realCurrentLevel) : 0;
    if (mode >= static_cast<int32_t>(LevelModeType::Hard)) co_await platform::WaitForSeconds{2.2f};

    // The piece count-up, the HUD fade-in (or the first level's tutorial set-up) and the start
    // bonuses of the streak assist and the timed add-box bonus come with their features.

    SetGestureInput(true);
    EnableAutoRotate(true);
    isAnimatingStartLevel = false;
    // The level tutorials start here once the tutorial sequence exists.
}
