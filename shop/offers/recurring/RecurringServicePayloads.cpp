// The saved cycles of the two recurring offers and what the configurations read off them.
#include <string>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"

// Reads the session under the same event id SavePayload writes. Callers treat a null result as no
// session.
std::shared_ptr<Recurring1Plus1Payload> Recurring1Plus1Service::FindPayload() {
    return EventService::FindPayload<Recurring1Plus1Payload>(EventIds::Recurring1Plus1);
}

// A null payload is logged and dropped here, so a failed lookup upstream can't replace the stored
// session with nothing.
void Recurring1Plus1Service::SavePayload(std::shared_ptr<Recurring1Plus1Payload> payload) {
    if (!payload) {
        platform::Debug::LogError("[Recurring1Plus1Service] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::Recurring1Plus1, std::move(payload));
}

// Sets one half of the condition for the free pack: Recurring1Plus1FollowUpStepSO runs for an
// expired session only when isPurchasePack is set and isClaimFree is not. The flag is saved at
// once; without a session nothing is written.
void Recurring1Plus1Service::MarkPurchasePack() {
    auto payload = FindPayload();
    if (!payload) return;
    payload->isPurchasePack = true;
    SavePayload(std::move(payload));
}

// The option stored in the session wins over the configuration, so a configuration change halfway
// through doesn't switch the packs of a running session. The configuration decides only while no
// session exists, and a missing one counts as no.
bool Recurring1Plus1Service::IsUsingCardAlbumPack() {
    if (const auto payload = FindPayload()) return payload->cardAlbumPackOption == 1;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    return config && config->IsUsingCardAlbumPackages();
}

std::shared_ptr<RecurringOneOrAllPayload> RecurringOneOrAllService::FindPayload() {
    return EventService::FindPayload<RecurringOneOrAllPayload>(EventIds::RecurringOneOrAll);
}

void RecurringOneOrAllService::SavePayload(std::shared_ptr<RecurringOneOrAllPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[RecurringOneOrAllService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::RecurringOneOrAll, std::move(payload));
}

// Tested from the top down, so the first match is the highest level. Lower bounds are inclusive
// except the last: 15 gives 4, exactly 25 still gives 4, and 25.5 gives 5. Anything under 3 gives
// 0.
int32_t Recurring1Plus1Service::PackIdForRevenue(float averageRevenue) {
    if (averageRevenue > 25.f) return 5;
    if (averageRevenue >= 15.f) return 4;
    if (averageRevenue >= 10.f) return 3;
    if (averageRevenue >= 5.f) return 2;
    if (averageRevenue >= 3.f) return 1;
    return 0;
}

int32_t RecurringOneOrAllService::PackIdForTier(UserSegmentTier tier) {
    const int32_t value = static_cast<int32_t>(tier);
    // Tiers outside C to SS fall to 0, an index for which GetPackName has no code and uses "df".
    if (value >= static_cast<int32_t>(UserSegmentTier::C) && value <= static_cast<int32_t>(UserSegmentTier::SS))
        return value - 1;
    return 0;
}

namespace {
int32_t AsVisualId(int32_t design) { return design == 0 ? 0 : 1; }
}  // namespace

int32_t Recurring1Plus1Service::GetVisualId() {
    const GameData* record = GameData::Instance();
    return record ? AsVisualId(record->Recurring1Plus1Concept()) : 1;
}

// Two different fallbacks: no session gives "35%", while a session with a pack id outside 1 to 5
// gives "35%" for card-album packs and "40%" for normal ones. Pack id 5 reads slot 4: "45%"
// normal, "40%" card-album.
std::string Recurring1Plus1Service::GetDiscountPercent() {
    const auto payload = FindPayload();
    if (!payload) return "35%";
    static const char* const kCardAlbum[] = {"30%", "30%", "30%", "40%", "40%"};
    static const char* const kNormal[] = {"30%", "30%", "30%", "40%", "45%"};
    const int32_t index = payload->currentPackId;
    const bool cardAlbum = payload->cardAlbumPackOption == 1;
    if (index < 1 || index > 5) return cardAlbum ? "35%" : "40%";
    return (cardAlbum ? kCardAlbum : kNormal)[index - 1];
}

int32_t RecurringOneOrAllService::GetVisualId() {
    const GameData* record = GameData::Instance();
    return record ? AsVisualId(record->RecurringOneOrAllConcept()) : 1;
}

// Index 4, number 2 with card album gives "recurring_1orall_ss_2_1"; index 0, number 1 without it
// gives "recurring_1orall_df_1". Card-album indexes 1 and 2 share "bc", and 4 and 5 share "ss", so
// a name can't always be turned back into its index.
std::string RecurringOneOrAllService::GetPackName(int32_t packageIndex, int32_t packNumber, bool cardAlbum) {
    static const char* const kNormal[] = {"c", "b", "a", "s", "splus"};
    static const char* const kCardAlbum[] = {"bc", "bc", "a", "ss", "ss"};
    const std::string segment =
        packageIndex >= 1 && packageIndex <= 5 ? (cardAlbum ? kCardAlbum : kNormal)[packageIndex - 1] : "df";
    std::string name = "recurring_1orall_" + segment + "_" + std::to_string(packNumber);
    if (cardAlbum) name += "_1";
    return name;
}
