/*
 * Connects the boosters to the puzzle core through callbacks that the core calls. Installing sets
 * the visibility switches, a scene addition that creates the manager, the openers of the buy
 * popups and the lookup. The lookup hands out an adapter that forwards each question to the
 * current BoosterManager, or null when there is none.
 */
#include "level_flow/boosters/BoosterLevelSeam.h"

#include "gameplay/boosters/LevelBoosters.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level/LevelPopups.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "level_flow/boosters/MoreBasketPopup.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "platform/render/Camera.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// Answers for the booster manager of the running level.
class BoosterManagerSeam final : public LevelBoosters {
  public:
    // Not owned. The lookup sets it and hands the adapter out only when it is not null, which is
    // why the forwards below do not test it.
    BoosterManager* manager = nullptr;

    bool IsPaintBrushFreezingRefill() const override { return manager->IsPaintBrushFreezingRefill; }
    bool IsLockByUsingBooster() const override { return manager->isLockByUsingBooster; }
    const std::vector<platform::Ref<RuviPart>>& GetTempParts() const override { return manager->_tempParts; }
    platform::Vector3 TempBoxPosition() const override { return manager->tempBoxPosition; }
    void RemoveTempPart(RuviPart* part) override { manager->RemoveTempPart(part); }
    bool CanUsePlayerBooster(BoosterType type, bool showTooltip) override {
        return manager->CanUsePlayerBooster(type, showTooltip);
    }
    void UsePlayerBooster(BoosterType type) override { manager->UsePlayerBooster(type); }
    void InitPositionBroomSweep(float y) override { manager->InitPositionBroomSweep(y); }
    void SetTempBoxOriginalPosition() override { manager->SetTempBoxOriginalPosition(); }
    void Reset() override { manager->Reset(); }
};

// The booster manager of the scene being built, between its two steps.
platform::Ref<BoosterManager> sceneBoosters;

}  // namespace

void InstallBoosterLevelSeam() {
    LevelBoosters::SetAddSlotSwitch([] { return BoosterToggleConfig::IsAddBoxEnabled(); });
    LevelBoosters::SetButtonSwitches([]() -> LevelBoosters::ButtonSwitches {
        // The configuration is read once, when the outer function is called, and kept in the
        // returned one. Buttons asked through the same returned function are therefore judged by
        // the same reading.
        return [config = BoosterToggleConfig::Current()](BoosterType type) {
            return BoosterToggleConfig::IsButtonVisible(config, type);
        };
    });
    // The manager is created in one step and given its camera in a later one. sceneBoosters
    // carries it between the two and is reset afterwards, so that it does not linger into the next
    // scene.
    GameplayScene::Addition addition;
    addition.afterManager = [](GameplayScene::Parts&) {
        sceneBoosters = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
    };
    // The temporary box slides in and out along the play area camera's right.
    addition.afterCameras = [](GameplayScene::Parts& parts) {
        if (BoosterManager* boosters = sceneBoosters.Get()) boosters->boxCamera = parts.orthoCamera;
        sceneBoosters.Reset();
    };
    // UninstallBoosterLevelSeam removes the addition by this name, so both places must use the
    // same one.
    GameplayScene::Additions().Add("Boosters", std::move(addition), 100);
    LevelPopups::showAddSlotBoosterPopup = [] {
        MoreBoosterPopup::RegisterTemplates();
        // Without a frame manager, or when Push gives no popup, nothing opens.
        if (auto* frames = FrameManager::Instance())
            if (auto* popup = frames->Push<MoreBoosterPopup>()) popup->Init(BoosterType::AddSlot, false);
    };
    LevelPopups::showBoosterPopup = [](BoosterType type) {
        MoreBoosterPopup::RegisterTemplates();
        if (auto* frames = FrameManager::Instance())
            if (auto* popup = frames->Push<MoreBoosterPopup>()) popup->Init(type, false);
    };
    LevelPopups::showMoreBasketPopup = [] {
        MoreBasketPopup::RegisterTemplates();
        if (auto* frames = FrameManager::Instance()) frames->Push<MoreBasketPopup>();
    };
    LevelBoosters::SetLookup([]() -> LevelBoosters* {
        // One adapter serves all callers, and its manager is refreshed on each lookup. Callers
        // should ask again rather than keep the pointer, because a kept adapter still points to
        // the manager of the last lookup.
        static BoosterManagerSeam seam;
        seam.manager = BoosterManager::Instance();
        return seam.manager ? &seam : nullptr;
    });
}

// A hook added to InstallBoosterLevelSeam needs its counterpart here. A manager already created in
// a scene is not destroyed by this.
void UninstallBoosterLevelSeam() {
    LevelBoosters::SetAddSlotSwitch({});
    LevelBoosters::SetButtonSwitches({});
    GameplayScene::Additions().Remove("Boosters");
    LevelPopups::showAddSlotBoosterPopup = nullptr;
    LevelPopups::showBoosterPopup = nullptr;
    LevelPopups::showMoreBasketPopup = nullptr;
    LevelBoosters::SetLookup({});
}
