/*
 * Hides keys under randomly drawn surface pieces, launches a pooled token when such a stack's
 * dissolve message arrives, and counts the token when its flight completes. SetupForLevel has to
 * run first, since it draws the stacks and starts a new level number; React spends one drawn stack
 * per launch, and OnTokenArrived accepts only tokens carrying the current number. What depends on
 * the event is asked through two static sets of functions, where an override goes before the
 * event's own.
 */
#include "gameplay/model/KeyTokenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "framework/kit/PoolManager.h"
#include "framework/util/IListExtensions.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/KeyToken.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Vector3;

// ---------------------------------------------------------------- the token collection's side

KeyTokenPools& KeyTokenManager::Pools() {
    // A function-local static is built on first use, so a caller running during static
    // initialisation still finds it ready.
    static KeyTokenPools pools;
    return pools;
}

namespace {

KeyTokenPools& EventPools() {
    static KeyTokenPools pools;
    return pools;
}

// The member the tool or test set, else the event's.
template <class Member>
const Member& Pick(Member KeyTokenPools::*member, const KeyTokenPools& over) {
    // The choice is made member by member: an override that sets only currentKeyPoolId leaves the
    // other three to the event.
    return over.*member ? over.*member : EventPools().*member;
}

}  // namespace

void KeyTokenManager::SetTokenPools(KeyTokenPools pools) {
    Pools() = std::move(pools);
}

void KeyTokenManager::ResetTokenPools() {
    // Empty members make Pick fall through to the event's set, which is left untouched.
    Pools() = {};
}

void KeyTokenManager::SetEventTokenPools(KeyTokenPools pools) {
    EventPools() = std::move(pools);
}

bool KeyTokenManager::IsDoubleKeyActive() {
    const auto& active = Pick(&KeyTokenPools::isDoubleKeyActive, Pools());
    return active && active();
}

bool KeyTokenManager::HasTokenEventFinished() {
    const auto& finished = Pick(&KeyTokenPools::hasEventFinished, Pools());
    return finished && finished();
}

std::string KeyTokenManager::CurrentKeyPoolId() {
    try {
        if (const auto& current = Pick(&KeyTokenPools::currentKeyPoolId, Pools())) return current();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("KeyTokenManager: current key type failed: ") + e.what());
    }
    // Reached when neither set has the function or when it threw; the answer is then "KeyToken0".
    return KeyTokenPoolKey(0);
}

bool KeyTokenManager::HasCurrentKeyPool() {
    const PoolManager* pools = PoolManager::Instance();
    return pools && pools->HasPool(CurrentKeyPoolId());
}

std::string KeyTokenManager::KeyTokenPoolKey(int32_t keyId) {
    // The key the token-collection event registers its key types' pools under.
    return "KeyToken" + std::to_string(keyId);
}

void KeyTokenManager::RegisterTokenPool(int32_t keyId, const platform::GameObject* tokenTemplate,
                                        int32_t prewarm) {
    // A negative prewarm counts as 0; a prewarm of 8 makes 8 tokens ahead and passes 16 as the
    // upper bound.
    const int32_t ahead = std::max(0, prewarm);
    if (PoolManager* pools = PoolManager::Instance())
        pools->Register<KeyToken>(KeyTokenPoolKey(keyId), tokenTemplate, ahead, 2 * ahead);
}

bool KeyTokenManager::IsDevMoreKeyTokenOn() {
    return platform::Application::isDevelopmentBuild() && TempData::IsDevMoreKeyToken;
}

int32_t KeyTokenManager::KeyCountForLevel(int32_t eventKeys, int32_t surfacePieces) {
    // With 3 event keys and 12 surface pieces this gives 12 while the switch is on, else 3. A
    // negative event count passes through here and is clamped in SetupForLevel.
    return IsDevMoreKeyTokenOn() ? std::max(0, surfacePieces) : eventKeys;
}

// ---------------------------------------------------------------- lifecycle

KeyTokenManager* KeyTokenManager::Instance() {
    return instance_.Get();
}

void KeyTokenManager::Awake() {
    instance_ = this;
    try {
        // A failing set-up is logged and the manager lives on; a launch whose pool yields no token
        // then simply ends in React.
        if (const auto& setup = Pick(&KeyTokenPools::setupKeyToken, Pools())) setup(prewarm);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("KeyTokenManager: key token pools failed: ") + e.what());
    }
}

void KeyTokenManager::OnEnable() {
    platform::Bus::Subscribe<RuviLastLayerDissolveThresholdReached>(this);
}

void KeyTokenManager::OnDisable() {
    platform::Bus::Unsubscribe<RuviLastLayerDissolveThresholdReached>(this);
}

void KeyTokenManager::OnDestroy() {
    // When a newer manager has already taken the slot, the older one's destruction must not clear
    // it.
    if (instance_.Get() == this) instance_.Reset();
}

// ---------------------------------------------------------------- set-up

void KeyTokenManager::SetupForLevel(const std::vector<platform::Ref<RuviPart>>& roots, int32_t total,
                                    bool canCollect) {
    // The new number makes tokens still flying from the previous set-up stale, which is why the
    // in-flight count can restart at 0 without waiting for them.
    ++level_;
    inFlight_ = 0;
    canGenerateKey = canCollect;
    _rootsWithKey.clear();
    collected_ = 0;
    total_ = std::max(0, total);
    if (total_ <= 0 || roots.empty()) return;
    // A piece gone from the template can hide no key: only live ones are drawn.
    std::vector<platform::Ref<RuviPart>> pool;
    pool.reserve(roots.size());
    // Repeated pieces are dropped too: a stack drawn twice would use up two keys, though a launch
    // erases just one entry.
    for (const auto& root : roots)
        if (root && std::find(pool.begin(), pool.end(), root) == pool.end()) pool.push_back(root);
    IListExtensions::Shuffle(pool);
    // With 10 live pieces, 3 keys mark 3 stacks; with 2 pieces, 5 keys mark 2. The total is above
    // zero here, so the unsigned cast keeps its value.
    const size_t keyed = std::min(pool.size(), static_cast<size_t>(total_));
    _rootsWithKey.assign(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(keyed));
}

bool KeyTokenManager::HasKey(const RuviPart* root) const {
    // Without this check a null root would match an entry whose piece has since gone.
    if (!root) return false;
    return std::any_of(_rootsWithKey.begin(), _rootsWithKey.end(),
                       [root](const platform::Ref<RuviPart>& r) { return r.Get() == root; });
}

int32_t KeyTokenManager::KeyedStackCount() const {
    return static_cast<int32_t>(
        std::count_if(_rootsWithKey.begin(), _rootsWithKey.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

// ---------------------------------------------------------------- flight points

platform::Camera* KeyTokenManager::WorldCamera() const {
    if (platform::Camera* camera = worldCamera.Get()) return camera;
    return platform::Camera::main();
}

Vector3 KeyTokenManager::MiddlePoint(Vector3 start) const {
    platform::Camera* camera = WorldCamera();
    if (!camera) return start;
    const platform::Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.f));
    // A ray almost parallel to the plane would make the division below blow up, so the ray's
    // origin is moved onto the plane instead.
    if (std::abs(ray.direction.z) < 0.000001f) return {ray.origin.x, ray.origin.y, -10.f};
    // A ray starting at z = -20 with direction z = 1 travels (-10 + 20) / 1 = 10 units to the
    // plane.
    const float distance = (-10.f - ray.origin.z) / ray.direction.z;
    return ray.GetPoint(distance);
}

Vector3 KeyTokenManager::DestinationPoint(Vector3 start) const {
    platform::Camera* camera = WorldCamera();
    platform::RectTransform* icon = keyIconRT.Get();
    if (!camera || !icon) return start;
    platform::Canvas* canvas = overlayCanvas.Get();
    if (!canvas) canvas = icon->GetComponentInParent<platform::Canvas>(true);
    // An overlay canvas already places its elements in screen pixels, so it needs no projecting
    // camera; other modes go through the canvas's own.
    const platform::ScreenProjector* uiCamera =
        canvas && canvas->renderMode() != platform::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
    const platform::Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, icon->position());
    const platform::Ray ray = camera->ScreenPointToRay(screen);
    const float normalLength = glm::length(camera->transform().forward());
    if (normalLength <= 0.f) return start;
    const Vector3 normal = camera->transform().forward() / normalLength;
    // The target plane passes through start and faces the camera. For a camera at the origin
    // looking along +z, start at z = 10 and an icon ray of (0.6, 0, 0.8), the denominator is 0.8,
    // the distance 12.5 and the result (7.5, 0, 10).
    const float denominator = glm::dot(normal, ray.direction);
    if (std::abs(denominator) < 0.000001f) return start;
    const float distance = glm::dot(start - ray.origin, normal) / denominator;
    // A negative distance means the plane lies behind the ray's origin.
    if (distance < 0.f) return start;
    return ray.GetPoint(distance);
}

// ---------------------------------------------------------------- launch and arrival

void KeyTokenManager::React(const RuviLastLayerDissolveThresholdReached& message) {
    if (!Active()) return;
    RuviPart* piece = message.ruviPart;
    if (!piece) return;
    // Keys are recorded by surface piece while the message may name another layer, so the lookup
    // goes through the ancestor.
    RuviPart* root = piece->ancestor.Get();
    if (!root) return;
    auto keyed = std::find_if(_rootsWithKey.begin(), _rootsWithKey.end(),
                              [root](const platform::Ref<RuviPart>& r) { return r.Get() == root; });
    if (keyed == _rootsWithKey.end()) return;
    // Each keyed stack launches once, whatever becomes of the token.
    _rootsWithKey.erase(keyed);

    // The three points are fixed at launch: turning the model or moving the camera afterwards does
    // not bend the flight.
    const Vector3 start = piece->transform().position();
    const Vector3 middle = MiddlePoint(start);
    const Vector3 destination = DestinationPoint(start);
    const std::string poolKey = CurrentKeyPoolId();
    PoolManager* pools = PoolManager::Instance();
    KeyToken* token = pools ? pools->Get<KeyToken>(poolKey) : nullptr;
    if (!token) return;  // the pool manager has logged why

    ++inFlight_;
    // The manager or the token may be destroyed during the flight, so the callback holds Refs and
    // checks them. The pool key is captured as well, so the token returns to the pool it came from
    // even if the current key type changes meanwhile.
    platform::Ref<KeyTokenManager> self(this);
    platform::Ref<KeyToken> tokenRef(token);
    const int32_t level = level_;
    token->Play(
        [self, tokenRef, poolKey, level] {
            // Back to its pool first: the token may be taken again by the next launch.
            if (KeyToken* t = tokenRef.Get()) {
                if (PoolManager* p = PoolManager::Instance()) p->Release(poolKey, t);
            }
            if (KeyTokenManager* manager = self.Get()) manager->OnTokenArrived(level);
        },
        start, middle, destination);
}

void KeyTokenManager::OnTokenArrived(int32_t level) {
    // A token of an earlier level (the level was loaded again while it flew) is not this one's.
    if (level != level_) return;
    inFlight_ = std::max(0, inFlight_ - 1);
    // The count goes up before the level manager and the listeners are told, so they read a number
    // that includes this token.
    ++collected_;
    if (GameManager* manager = GameManager::Instance()) manager->UpdateKeyCollected();
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::key_ingame_out);
    try {
        OnKeyTokenArrived.Invoke(collected_, total_);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("KeyTokenManager: a key arrival listener failed: ") +
                                  e.what());
    }
}
