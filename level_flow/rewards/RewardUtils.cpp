/*
 * Grants rewards to the player record, the ads code, the events or the feature handlers, and
 * animates reward cells flying out. GrantReward switches on the type; event rewards go on to
 * GrantEventReward, which routes by event id, and types outside the switch go to their registered
 * handler. Grants are noted in the GrantRecorder scopes open on the thread, a linked stack topped
 * by `tInnermostRecorder`, so a recorder must exist before the grant it is to list. The fly-outs
 * share the helpers at the top and grant nothing themselves.
 */
#include "level_flow/rewards/RewardUtils.h"

#include <array>
#include <string_view>
#include <utility>

#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/TimeSpan.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "player_data/record/ResourceEvents.h"
#include "ui_kit/rewards/RewardAmountText.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/EffectUIManager.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/UIWiggler.h"

namespace {

// Indexed by the numeric value of Reward::Type, so the order must follow the enum: "Coins" is 0
// and "NightmareDoubleToken" is 24. A new type needs its name at the matching place, or later
// names shift.
constexpr std::array<std::string_view, 25> kRewardTypeNames{
    "Coins",       "HeartTime", "AddSlot",    "Clean",    "MagicBox",
    "NoAd",        "Event",     "HeartBonus", "Avatar",   "AddBoxTime",
    "DoubleToken", "Star",      "Badge",      "CASilver", "CAAmethyst",
    "CARainbow",   "CABronze",  "CAEmerald",  "CARuby",   "CAGold",
    "Unknown",     "Frame",     "NoAdTime",   "RvTicket", "NightmareDoubleToken"};

void PlayRewardSound(bool useSmallSound) {
    if (auto* settings = SettingManager::Find())
        settings->PlaySound(useSmallSound ? EnumAudio::small_reward : EnumAudio::big_reward);
}

// The object that flies: the cell itself, or a copy of it showing the same reward.
platform::GameObject* MakeFlyingObject(ResourcesItem* source, bool flyItself, platform::Transform* parent,
                                       bool worldPositionStays) {
    // Without a parent the copy goes beside the cell, under the same parent. The null answer tells
    // the callers to give up before anything is animated.
    platform::GameObject& original = source->gameObject();
    if (flyItself) return &original;
    platform::Transform* under = parent ? parent : original.transform().parent();
    platform::GameObject* copy = platform::Instantiate(&original, under, worldPositionStays);
    if (!copy) return nullptr;
    if (auto* copiedItem = copy->GetComponent<ResourcesItem>()) source->CopyShownTo(*copiedItem);
    return copy;
}

// Puts the flying object where the cell is, at the cell's scale, bursts the reward effect there
// when asked and takes the object's buttons out of play. Answers the scale the pop starts from.
platform::Vector3 PrepareFlight(ResourcesItem& source, platform::GameObject& flying, bool showVfx) {
    const platform::Vector3 position = source.transform().position();
    const platform::Vector3 baseScale = source.transform().localScale();
    // A copy may sit under another parent, so the place is taken in world space. The scale is the
    // cell's local one, and the pop later multiplies it.
    flying.transform().SetPosition(position);
    flying.transform().SetLocalScale(baseScale);
    if (showVfx)
        if (auto* effects = EffectUIManager::Find()) effects->ShowPopRewardEffect(position);
    // When the cell flies itself, these are its own buttons, and nothing in the fly-outs turns
    // them on again.
    RewardUtils::DisableInteractivity(&flying);
    return baseScale;
}

// Reuses a group already on the object, so its alpha can be anything; FlyPreview sets it to 1
// before fading.
platform::CanvasGroup* GroupOf(platform::GameObject& object) {
    if (auto* group = object.GetComponent<platform::CanvasGroup>()) return group;
    return object.AddComponent<platform::CanvasGroup>();
}

// The innermost recorder alive on this thread; each one links to the one it was made inside.
thread_local RewardUtils::GrantRecorder* tInnermostRecorder = nullptr;

}  // namespace

// ---- granting ----

void RewardUtils::PushEarn(std::string name, int32_t amount, std::string reason, std::string placement) {
    // Sent with the record's own announcements, so an open reward transaction holds it back too.
    auto send = [=] {
        // The lambda holds copies of the strings and the amount, since a held-back event may run
        // after PushEarn has returned.
        ResourceEvents::PushEventResourceEarn(ResourceType::item, name, amount, reason, placement);
    };
    // With no record there is no transaction to wait for, so the event goes out at once.
    if (GameData* data = GameData::Instance())
        data->DispatchRewardEffect(send);
    else
        send();
}

// Throws instead of skipping, so a grant without a record can't pass for a success: GrantReward is
// left before it reaches the recorder.
GameData& RewardUtils::PlayerRecord() {
    GameData* data = GameData::Instance();
    if (!data) throw platform::NullReferenceException("RewardUtils: no player record to grant into.");
    return *data;
}

std::string RewardUtils::RewardTypeName(Reward::Type type) {
    // The negative test comes first because a cast to size_t would turn -1 into a huge index. A
    // value outside the table is answered as its number, so 25 gives "25".
    const auto value = static_cast<int32_t>(type);
    if (value >= 0 && static_cast<size_t>(value) < kRewardTypeNames.size())
        return std::string(kRewardTypeNames[static_cast<size_t>(value)]);
    return std::to_string(value);
}

// Pushes this recorder on the thread's stack. Recorders must be destroyed in reverse order of
// creation, which plain nested scopes ensure; otherwise the destructor would restore the wrong
// top.
RewardUtils::GrantRecorder::GrantRecorder() : outer_(tInnermostRecorder) {
    tInnermostRecorder = this;
}

RewardUtils::GrantRecorder::~GrantRecorder() {
    tInnermostRecorder = outer_;
}

void RewardUtils::GrantRecorder::Record(const Reward& reward) {
    // A quantity of none changes nothing (the card service grants packs from one on); the amount
    // of a no-ads flag or a cosmetic is not a quantity.
    const bool quantity = reward.type != Reward::Type::NoAd && reward.type != Reward::Type::Avatar &&
                          reward.type != Reward::Type::Frame;
    // Zero coins are left out while -5 coins are listed; a card pack of 0 or -1 is left out; a
    // NoAd of amount 0 is listed.
    if (quantity && (IsRewardCardPack(reward.type) ? reward.amount < 1 : reward.amount == 0)) return;
    // Each enclosing recorder gets the reward too. With B made inside A, a grant lands in both
    // lists; once B is gone, only A receives the next one. With no recorder alive the loop does
    // nothing, so handlers may call this at any time.
    for (GrantRecorder* recorder = tInnermostRecorder; recorder; recorder = recorder->outer_)
        recorder->granted_.push_back(reward);
}

void RewardUtils::GrantReward(const Reward& reward, const std::string& reason, const std::string& placement,
                              bool doCard, bool participatesInStampCard, bool showStampCardPopup) {
    const int32_t amount = reward.amount;
    // Cleared by every branch that grants nothing, and by those that record for themselves.
    bool granted = true;
    switch (reward.type) {
        case Reward::Type::Coins:
            PlayerRecord().AddCoin(amount, reason, placement);
            break;
        case Reward::Type::HeartTime:
            PlayerRecord().AddInfiHeart(amount, reason, placement);
            break;
        case Reward::Type::AddSlot:
            PlayerRecord().AddCount(BoosterType::AddSlot, amount, reason, placement);
            break;
        case Reward::Type::Clean:
            PlayerRecord().AddCount(BoosterType::Clean, amount, reason, placement);
            break;
        case Reward::Type::MagicBox:
            PlayerRecord().AddCount(BoosterType::MagicBox, amount, reason, placement);
            break;
        case Reward::Type::NoAd: {
            GameData& data = PlayerRecord();
            // An owner of the no-ads flag gains nothing from a second one, so it isn't listed as
            // granted.
            if (data.isRemoveAds) {
                granted = false;
                break;
            }
            RuzIRE::HideBanner();
            data.RemoveAds();
            break;
        }
        case Reward::Type::Event:
            // GrantEventReward lists the reward itself once an event has taken it, so `granted` is
            // cleared here to keep it from being listed twice.
            GrantEventReward(reward, reason, placement);
            granted = false;
            break;
        // No placement: hearts from rewards send no earn event of their own.
        case Reward::Type::HeartBonus:
            PlayerRecord().AddHeart(amount, false, reason, "");
            break;
        case Reward::Type::AddBoxTime:
            PlayerRecord().IncreaseAddBoxTime(amount, reason, placement);
            break;
        case Reward::Type::NoAdTime:
            NoAdsTime::Grant(amount, reason, placement);
            break;
        case Reward::Type::RvTicket:
            PlayerRecord().AddRvTicket(amount, reason, placement);
            break;
        default:
            // The kinds a feature owns go to the handler it registered; a kind nothing handles
            // (Star, Badge, Unknown, or a feature left out) grants nothing.
            if (const RewardTypeHandler* handler = RewardTypeHandlers().Find(reward.type); handler && handler->grant)
                granted = handler->grant(reward, RewardGrant{reason, placement, doCard, participatesInStampCard,
                                                             showStampCardPopup});
            else
                granted = false;
            break;
    }
    // Reached only after the grant returned, so one that throws is never listed.
    if (granted && tInnermostRecorder) GrantRecorder::Record(reward);
}

// The reason is not passed on: the event grants take only an amount and a placement, and the
// pickaxe earn event carries the fixed reason "reward".
void RewardUtils::GrantEventReward(const Reward& reward, const std::string&, const std::string& placement) {
    // The first id that matches decides, whether or not its event can take the reward now.
    RewardEventRouting& events = RewardEventRouting::Current();
    const std::string& id = reward.eventId;
    bool granted = false;
    // Ids are compared exactly, case included. An unknown or empty id matches no branch and ends
    // in the warning below, the same as an event that is closed.
    if (id == "token_collection") {
        if (events.IsTokenCollectionAvailable()) {
            events.GrantTokens(reward.amount, placement);
            granted = true;
        }
    } else if (id == "hallo_ween") {
        events.AddCandies(reward.amount, placement);
        granted = true;
    } else if (id == "christmas_minigame") {
        // A grant that did not happen (no record, or a negative amount the stock cannot cover) is
        // not reported as earned.
        MiniGameData1* miniGame = events.CanShowChristmasMinigame() ? MiniGameData1::Instance() : nullptr;
        if (miniGame && miniGame->GrandPickaxes(reward.amount)) {
            PushEarn("christmas_trinkets_pickaxes", reward.amount, "reward", placement);
            granted = true;
        }
    } else if (id == "birthday_box") {
        if (events.IsAnniversaryActive()) {
            events.AddPickaxes(reward.amount, placement);
            granted = true;
        }
    }
    if (!granted) {
        // Not earned, so no earn event; the line says what was lost and where it came from.
        platform::Debug::LogWarning("[RewardUtils] Event reward dropped: event \"" + id + "\" cannot take " +
                                    std::to_string(reward.amount) + " (placement \"" + placement + "\")");
        return;
    }
    // Listed here and not by GrantReward, which can't tell whether the event took the reward.
    if (tInnermostRecorder) GrantRecorder::Record(reward);
}

bool RewardUtils::IsRewardCardPack(Reward::Type type) { return RewardAmountText::IsRewardCardPack(type); }

// ---- amount texts ----

std::string RewardUtils::FormatAmount(Reward::Type type, int32_t amount) {
    return RewardAmountText::FormatAmount(type, amount);
}

std::string RewardUtils::FormatMinutes(int32_t minutes) { return RewardAmountText::FormatMinutes(minutes); }

std::string RewardUtils::FormatNoAdTime(int32_t minutes) { return RewardAmountText::FormatNoAdTime(minutes); }

std::string RewardUtils::FormatDays(int32_t days) { return RewardAmountText::FormatDays(days); }

// ---- profile rewards ----

float RewardUtils::GetProfileRewardIconSize(const Reward* reward) {
    // Only a frame has a size here; null and other types answer 0.
    return reward && reward->type == Reward::Type::Frame ? FRAME_REWARD_ICON_SIZE : 0.f;
}

std::optional<std::string> RewardUtils::GetProfileRewardSprite(const Reward* reward) {
    // Null is tested before the type is read, and a type without a profile picture never reaches
    // the registry.
    if (!reward || (reward->type != Reward::Type::Frame && reward->type != Reward::Type::Avatar)) return std::nullopt;
    // The profile's catalogue is its own: the cosmetics' handler looks the picture up.
    const RewardTypeHandler* handler = RewardTypeHandlers().Find(reward->type);
    // A handler may be registered with only its grant function. Calling the empty `profileSprite`
    // would throw, so that case answers no picture.
    if (!handler || !handler->profileSprite) return std::nullopt;
    return handler->profileSprite(*reward);
}

// ---- fly-outs ----

platform::Sequence RewardUtils::FlyPreview(ResourcesItem* source, float popScale, float popInDur,
                                           float delayInterval, float timeStartMove, float offsetY,
                                           float moveDur, bool showVfx, bool useSmallSound,
                                           std::function<void()> onDone, bool flyItself,
                                           platform::Transform* parent) {
    // On an early return the sequence is empty and `onDone` never runs, so a caller must not rely
    // on it to continue its flow.
    if (!platform::IsAlive(source)) return {};
    platform::GameObject* flying = MakeFlyingObject(source, flyItself, parent, false);
    if (!flying) return {};

    platform::Transform& tr = flying->transform();
    const platform::Vector3 baseScale = PrepareFlight(*source, *flying, showVfx);
    platform::CanvasGroup* group = GroupOf(*flying);
    group->SetAlpha(1.f);

    // The object may be destroyed by other code before the fade ends, so the callback holds a Ref
    // and asks it again instead of keeping the raw pointer.
    platform::Ref<platform::GameObject> flyingRef(flying);
    platform::Sequence sequence = platform::Tweens::Sequence();
    // The pop starts at the cell's own scale: a cell at 0.8 with a popScale of 1.25 grows to 1.0.
    sequence.Append(platform::DOScale(&tr, baseScale * popScale, popInDur).SetEase(platform::Ease::OutBack));
    sequence.AppendInterval(delayInterval);
    // Insert takes a time counted from the start of the sequence, so the move may overlap the pop
    // and the interval. With popInDur 0.3, delayInterval 0.5, timeStartMove 0.6 and moveDur 0.4,
    // the first part ends at 0.8 and the whole at 1.0.
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&tr))
        sequence.Insert(timeStartMove, platform::DOAnchorPosY(rect, offsetY, moveDur));
    // Fades over the same span as the move, then destroys whatever flew. With `flyItself` that is
    // the cell, so the caller must not use it afterwards; FlyPreviewCustom destroys only its copy.
    sequence.Insert(timeStartMove, platform::DOFade(group, 0.f, moveDur).OnComplete([flyingRef] {
        if (platform::GameObject* object = flyingRef.Get()) platform::Object::Destroy(object);
    }));
    if (onDone) sequence.OnComplete(std::move(onDone));

    PlayRewardSound(useSmallSound);
    return sequence;
}

// Flies the reward to a target: pop, optional delay, move, then the target's wiggle, strictly one
// after another. The move therefore starts at popInDur + delayInterval, for example at 0.5 with
// 0.3 and 0.2.
platform::Sequence RewardUtils::FlyPreviewCustom(ResourcesItem* source, float popScale, float popInDur,
                                                 float delayInterval, float /*timeStartMove*/,
                                                 platform::RectTransform* targetRt, float moveDur,
                                                 bool showVfx, bool useSmallSound,
                                                 std::function<void()> onDone, bool flyItself,
                                                 platform::Transform* parent) {
    if (!platform::IsAlive(source)) return {};
    platform::GameObject* flying = MakeFlyingObject(source, flyItself, parent, true);
    if (!flying) return {};
    auto* rect = dynamic_cast<platform::RectTransform*>(&flying->transform());
    // Checked before PrepareFlight, so a cell that can't fly keeps its scale and working buttons.
    // Only a copy made here is destroyed; the caller's cell stays.
    if (!rect) {
        platform::Debug::LogError("RewardUtils: the flying reward '" + flying->name() +
                                  "' is not a UI element.");
        if (!flyItself) platform::Object::Destroy(flying);
        return {};
    }

    const platform::Vector3 baseScale = PrepareFlight(*source, *flying, showVfx);

    // The destination is read once, in world space, so a target that moves during the flight is
    // not followed. Without a target the reward flies to the world origin and nothing wiggles.
    const platform::Vector3 destination = targetRt ? targetRt->position() : platform::Vector3{0, 0, 0};
    UIWiggler* wiggler = targetRt ? targetRt->gameObject().GetComponent<UIWiggler>() : nullptr;

    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.Append(platform::DOScale(rect, baseScale * popScale, popInDur).SetEase(platform::Ease::OutCirc));
    if (delayInterval > 0) sequence.AppendInterval(delayInterval);
    // The collect sound ends with the move.
    sequence.AppendCallback([moveDur] {
        // Runs as the move starts. With a moveDur of 0.8 and a sound of 0.3, the sound waits 0.5
        // and both end together; a move no longer than the sound plays it at once.
        if (moveDur > SoundCollectDuration) {
            platform::Tweens::DelayedCall(
                moveDur - SoundCollectDuration,
                [] {
                    if (auto* settings = SettingManager::Find())
                        settings->PlaySound(EnumAudio::kc_collect_item);
                },
                /*ignoreTimeScale=*/false);
        } else if (auto* settings = SettingManager::Find()) {
            settings->PlaySound(EnumAudio::kc_collect_item);
        }
    });
    sequence.Append(platform::DOMove(rect, destination, moveDur).SetEase(platform::Ease::InBack));
    // The copy goes as soon as it arrives, before the wiggle. A cell that flew itself is left at
    // the destination for the caller to handle.
    if (!flyItself) {
        platform::Ref<platform::GameObject> copyRef(flying);
        sequence.AppendCallback([copyRef] {
            if (platform::GameObject* copy = copyRef.Get()) platform::Object::Destroy(copy);
        });
    }
    if (wiggler) sequence.Append(wiggler->Wiggle());
    // Set on the whole sequence, so `onDone` waits for the wiggle as well when the target has one.
    if (onDone) sequence.OnComplete(std::move(onDone));

    PlayRewardSound(useSmallSound);
    return sequence;
}

void RewardUtils::DisableInteractivity(platform::GameObject* object) {
    if (!platform::IsAlive(object)) return;
    // Inactive children are included, so a button that is switched on during the flight can't be
    // pressed either.
    for (platform::Button* button :
         object->GetComponentsInChildren<platform::Button>(/*includeInactive=*/true))
        button->SetInteractable(false);
}

// ---- presentation ----

void RewardUtils::ShowRewardSuccessfulPopup(std::vector<Reward> rewards, BigRewardType bigRewardType,
                                            std::function<void(FrameBase*)> actionHide, bool overrideCoin,
                                            std::function<void()> actionOnFinishSplash,
                                            std::string placementClaimCardPack) {
    // Only shows the rewards; this method grants none of them. Without a frame manager or a popup
    // it returns quietly, and neither callback is handed on, so a flow that waits for `actionHide`
    // would not continue.
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return;
    PurchaseSuccessPopup* popup = manager->Push<PurchaseSuccessPopup>();
    if (!popup) return;
    popup->Init(std::move(rewards), bigRewardType, std::move(actionHide), overrideCoin,
                std::move(actionOnFinishSplash), std::move(placementClaimCardPack), false, false);
}
