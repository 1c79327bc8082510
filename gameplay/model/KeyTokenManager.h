#pragma once
// Key tokens of the play scene. While the token-collection event gives keys, some stacks of a
// level hide one: when the last layer of such a stack is half dissolved, a token springs out of
// the piece, pops up in the middle of the screen and flies into the play screen's key counter,
// where the level manager counts it. The manager chooses the keyed stacks at every level load and
// launches one token per keyed stack.
//
// Tokens wait in the pool manager under "KeyToken" + the key type's id, one pool per key type,
// registered by the token collection when the manager is created.
//
// Host and level code read Total() and Collected() and hear each arrival on OnKeyTokenArrived.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/model/RuviMessages.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class Camera;
class Canvas;
class RectTransform;
}  // namespace platform

// What the key tokens need of the token-collection event: the pools of its key types' token
// templates, the pool of the player's current key type, and whether its double keys are on and
// whether it has finished. The event installs its own at boot (SetEventTokenPools, from
// wiring::Gameplay); a developer tool or a test may put others over them (SetTokenPools). A member
// that neither sets answers: no pools, key type 0, no double keys, not finished.
struct KeyTokenPools {
    // Registers a pool per key type that has a token template: capacity prewarm, at most twice that.
    std::function<void(int32_t prewarm)> setupKeyToken;
    // The pool key of the player's current key type ("KeyToken" + its id).
    std::function<std::string()> currentKeyPoolId;
    std::function<bool()> isDoubleKeyActive;
    std::function<bool()> hasEventFinished;
};

class KeyTokenManager : public platform::Behaviour,
                        public platform::IListener<RuviLastLayerDissolveThresholdReached> {
  public:
    // The manager of the loaded play scene (the one created last); none outside it.
    static KeyTokenManager* Instance();

    // The key icon of the play screen (the tokens' destination) and its canvas.
    platform::Ref<platform::RectTransform> keyIconRT;
    platform::Ref<platform::Canvas> overlayCanvas;
    // The camera of the model; the main camera when not set.
    platform::Ref<platform::Camera> worldCamera;
    // Tokens created ahead per key type.
    int32_t prewarm = 8;

    // Called by the level manager at every load with the level's surface pieces, the key count and
    // whether keys are collected in this level. Chooses min(total, live surface pieces) distinct
    // stacks at random; a negative total counts as 0.
    void SetupForLevel(const std::vector<platform::Ref<RuviPart>>& roots, int32_t total, bool canCollect);

    // Keys placed in this level: the count the level manager asked for, also when there are fewer
    // stacks to hide them in (then Active stays true after every token has arrived).
    int32_t Total() const { return total_; }
    // Tokens that have arrived at the counter in this level.
    int32_t Collected() const { return collected_; }
    bool CanGenerateKey() const { return canGenerateKey; }
    bool Active() const { return total_ > 0 && collected_ < total_ && canGenerateKey; }
    // Whether the surface piece's stack still hides a key.
    bool HasKey(const RuviPart* root) const;
    int32_t KeyedStackCount() const;
    // Tokens launched and not yet arrived.
    int32_t TokensInFlight() const { return inFlight_; }

    // Raised at each token's arrival, after the level manager has counted it, with (Collected,
    // Total). A throwing listener is logged and ends that raise; the count is kept. Listeners
    // remove themselves: the event outlives every manager.
    static inline platform::Event<int32_t, int32_t> OnKeyTokenArrived;

    // The pool key of a key type: "KeyToken" + its id.
    static std::string KeyTokenPoolKey(int32_t keyId);
    // Registers one key type's token template in the pool manager under its pool key: prewarm
    // copies made ahead, at most twice prewarm kept. For the token collection's setupKeyToken.
    static void RegisterTokenPool(int32_t keyId, const platform::GameObject* tokenTemplate, int32_t prewarm);
    // Replaces the token-collection event's side of the pools (see KeyTokenPools); Reset goes back
    // to the event's own.
    static void SetTokenPools(KeyTokenPools pools);
    static void ResetTokenPools();
    // The token-collection event's own side (empty members: see KeyTokenPools).
    static void SetEventTokenPools(KeyTokenPools pools);
    // The event's double keys for this level, and whether the event has finished.
    static bool IsDoubleKeyActive();
    static bool HasTokenEventFinished();
    // The pool the next token comes from.
    static std::string CurrentKeyPoolId();
    // That pool is registered: the token collection's configuration gave the current key type a
    // token template. Without one a placed key could never fly, so the level places none.
    static bool HasCurrentKeyPool();

    // The developer switch that gives every surface piece a key (TempData::IsDevMoreKeyToken),
    // honoured in development builds only: a release build never reads it, whatever set it.
    static bool IsDevMoreKeyTokenOn();
    // The key count of a level whose token-collection event gives `eventKeys` keys: every surface
    // piece's count while the developer switch is on, else eventKeys.
    static int32_t KeyCountForLevel(int32_t eventKeys, int32_t surfacePieces);

    // The flight's points from a piece at start: the centre of the screen on the plane z = -10,
    // and the world point under the key icon at the depth of start. Start itself where there is no
    // camera, no icon, or the icon's ray misses that depth.
    platform::Vector3 MiddlePoint(platform::Vector3 start) const;
    platform::Vector3 DestinationPoint(platform::Vector3 start) const;

    void React(const RuviLastLayerDissolveThresholdReached& message) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Camera* WorldCamera() const;
    void OnTokenArrived(int32_t level);

    static inline platform::Ref<KeyTokenManager> instance_;
    static KeyTokenPools& Pools();

    int32_t total_ = 0;
    int32_t collected_ = 0;
    int32_t inFlight_ = 0;
    // Counts the set-ups: a token launched for an earlier level is not counted in this one.
    int32_t level_ = 0;
    bool canGenerateKey = false;
    // The surface pieces whose stacks still hide a key.
    std::vector<platform::Ref<RuviPart>> _rootsWithKey;
};
