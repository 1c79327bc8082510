#pragma once
// The automatic player: plays the running level as a sensible player would, with a finger of its
// own. It looks at the model through the camera, taps a piece it can see by injecting a touch at
// the piece's screen point, and turns the model by injecting a drag when what it wants is out of
// sight; every touch takes the path a real finger takes (input, the gesture hub, the tap router
// and its checks, the model's drag rotation). The host's play command and the level benchmarks
// drive it; nothing in the game itself uses it.
//
// Call Update once a frame, after the frame ran, with the frame's game time. A tap goes down and
// up over the next two frames; its result (the piece taken, or a miss) is known after them.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "gameplay/model/RuviColor.h"
#include "player_data/record/GameDataRecords.h"

namespace platform {
class GameObject;
}  // namespace platform
class GameManager;
class RuviPart;
class RuviPartInfo;

class AutoPlayer {
  public:
    // Game seconds between two taps: a quick player, slower than the pop of a piece.
    float tapInterval = 0.3f;
    // The touch id of the player's finger, apart from the fingers a touch script uses (0, 1, ...).
    int fingerId = 10;
    // One turn of the model when it cannot aim: a drag of this many pixels; every drag takes this
    // many frames.
    float turnPixels = 240.f;
    int turnFrames = 8;
    // Turns spent bringing a piece that goes straight into a box into sight before a visible one
    // that must wait in the waiting area is taken instead.
    int searchTurns = 4;
    // Whether it taps booster buttons (a touch at the button on the screen, as on a piece): with
    // one waiting slot left it taps the button of a booster it owns that can act now, the broom
    // first while pieces wait. Off: it only taps pieces.
    bool useBoosters = false;
    // With useBoosters: a player stuck on the level also taps the button of a booster it owns none
    // of, at the moment it would use one, so the game opens its buy popup; once per booster type
    // and attempt (Reset), and only when no owned booster can act. Whoever drives the player
    // answers that popup (TakeBoosterAsked) and holds the player's taps meanwhile.
    bool buyBoosters = false;
    // Gives the level up: it taps the pieces that must wait (a colour with no free box slot, one
    // not waiting yet first), uses no booster, and so fills the waiting area and loses. Off: it
    // plays to win.
    bool giveUp = false;
    // A booster type whose buy popup is not worth opening now (the player saw it could not pay and
    // got no ad there): kept across attempts until cleared.
    void SkipBuying(BoosterType type, bool skip);

    // The piece a sensible player taps now among those it can see, or none: a piece whose colour
    // has a free box slot first, otherwise the piece that keeps the waiting area safest (a colour
    // already waiting there, then the colour most on show).
    static RuviPart* ChoosePiece();
    // Whether the level takes a tap now (the level manager's gate and the booster lock).
    static bool CanTap();
    // The screen point through which a finger's ray reaches the piece first (not over the user
    // interface), or none when the piece cannot be seen or there is no tap router.
    static std::optional<platform::Vector2> ScreenPointOf(const RuviPart& part);
    // The booster whose button it taps now, or none: only with exactly one waiting slot free, and
    // only a booster shown, unlocked, owned and usable now; Clean first while pieces wait, then
    // AddSlot, MagicBox, KnitPicker and PaintBrush.
    static std::optional<BoosterType> ChooseBooster();
    // The booster whose button a player who buys boosters taps to open its buy popup, or none:
    // only when ChooseBooster finds none, with exactly one waiting slot free, and only a booster
    // shown, unlocked and usable now that it owns none of and has not asked for this attempt; the
    // same order as ChooseBooster.
    std::optional<BoosterType> ChooseBoosterToBuy() const;

    // What a look at the level decides: a tap on the piece at the point, or a turn of the model
    // (towards the piece, or a plain turn without one).
    struct Choice {
        bool tap = false;
        RuviPart* piece = nullptr;
        platform::Vector2 point{0, 0};
        bool operator==(const Choice&) const = default;
    };
    // The choice a look makes now (as TapOnce makes it, once its gates let it look): from what
    // the player keeps between looks, or with fullLook from a look over every node of the index.
    // The two are the same choice; only their cost differs.
    Choice Choose(bool fullLook = false);

    // One decision now: injects a tap on the chosen piece, or starts a turn of the model when
    // nothing worth tapping is in sight. True when a tap was injected. Nothing while a gesture of
    // its own is still on the screen or the level takes no tap.
    bool TapOnce();
    // Called once a frame with the frame's game time: steps its gesture, learns how the last tap
    // went, and decides when the interval has passed. True when a tap was injected.
    bool Update(float deltaTime);

    // Taps that took their piece; taps that did not (refused, or another piece was hit); turns.
    // A tap whose piece went in the frame just run counts at once, before the next Update.
    int32_t Taps() const { return taps_ + (TapTookItsPiece() ? 1 : 0); }
    int32_t Misses() const { return misses_; }
    int32_t Turns() const { return turns_; }
    // A touch of its own is down or waits to be judged.
    bool Busy() const { return phase_ != Phase::Idle; }
    // Ends a gesture of its own still on the screen: a turn under way is lifted (its finger goes
    // up in the next frame) and dropped; the counts stay. Called when the level ends, which can
    // happen in the middle of a turn: a finger left down would be the one the user interface
    // follows from then on, and every later tap on a button would be ignored.
    void Lift();
    // Back to the start; a touch of its own still down is lifted.
    void Reset();
    // The booster its last button tap spent, once (then none until the next one).
    std::optional<BoosterType> TakeBoosterUsed();
    int32_t BoostersUsed() const { return boostersUsed_; }
    // The booster whose button its last tap pressed with none in stock (the game's buy popup is
    // due), once (then none until the next one).
    std::optional<BoosterType> TakeBoosterAsked();
    // A tap on a booster button is landing: what it opened is judged (and asked) a frame later.
    bool PressingButton() const { return phase_ == Phase::Pressing; }

  private:
    enum class Phase { Idle, Tapping, Turning, Pressing };

    // Turns the model so that the piece faces the camera (a drag about the camera's up, then one
    // about its right when the piece sits high or low); a plain turn when it cannot aim.
    void StartTurn(const RuviPart* towards);
    void StartDrag(platform::Vector2 by);
    void StepTurn();
    void JudgeTap();
    // Taps the chosen booster's button; true when a tap was injected. How it went (a booster spent,
    // or a buy popup asked for) is judged once the tap has landed.
    bool TapBooster();
    // Injects a tap at the centre of the button on the screen; false when something covers it.
    bool PressButton(platform::GameObject& button);
    void JudgePress();
    bool TapTookItsPiece() const;
    // Injects a tap on the piece at the point; the tap is judged over the next frames.
    bool TapPiece(RuviPart& part, platform::Vector2 point);
    // A press and release beside the model, off the user interface (a tutorial waiting for a
    // press); false when no such point is free.
    bool PressAside();

    // The surface of the level as the index last showed it: the nodes of priority 1 with a scene
    // piece linked, in the index's order (by colour, then the index's own order). Made again only
    // when the index changed (a piece taken, boxed or consumed, a box's colour painted, an inner
    // layer linked: see GameManager::IndexVersion and RuviPartInfo::Changes); whether each piece
    // is shown and not on its way out is read at every look.
    struct SurfacePiece {
        platform::Ref<RuviPart> part;
        RuviColor color;
    };
    struct SurfaceView {
        const GameManager* manager = nullptr;
        uint64_t indexVersion = 0;
        uint64_t nodeChanges = 0;
        size_t listed = 0;  // nodes in the index's lists, for changes made to them directly
        bool built = false;
        std::vector<SurfacePiece> pieces;
    };
    const std::vector<SurfacePiece>& Surface(const GameManager& manager);
    Choice ChooseFromSurface(const GameManager& manager);
    Choice ChooseByFullLook(const GameManager& manager) const;

    SurfaceView surface_;
    Phase phase_ = Phase::Idle;
    int32_t taps_ = 0;
    int32_t misses_ = 0;
    int32_t turns_ = 0;
    int32_t boostersUsed_ = 0;
    std::optional<BoosterType> boosterUsed_;
    std::optional<BoosterType> boosterAsked_;
    // The booster button being pressed, its stock before the press, and whether it was pressed to
    // buy (none in stock).
    BoosterType pressedType_{};
    int32_t pressedStock_ = 0;
    bool pressedToBuy_ = false;
    // The booster types whose buy popup this attempt asked for (bits by type value).
    uint32_t askedTypes_ = 0;
    // The booster types not to buy (SkipBuying), across attempts.
    uint32_t skippedTypes_ = 0;
    float sinceTap_ = 0.f;
    // Turns since the last piece was taken, and misses in a row.
    int32_t searching_ = 0;
    int32_t missesInRow_ = 0;
    // The tap being judged.
    platform::Ref<RuviPart> target_;
    int tapFrame_ = 0;
    // The turn under way.
    platform::Vector2 turnFrom_{0, 0};
    platform::Vector2 turnBy_{0, 0};
    int turnStep_ = 0;
    // A second drag of the same turn, still to come.
    std::optional<platform::Vector2> nextDrag_;
    bool awaitingNextDrag_ = false;
};
