/*
 * Turns the deal's JSON asset into strategies and reward stages and answers lookups on them. Load
 * registers ReadConfigs and then asks Resources for the asset; the reader builds a new list aside,
 * moves it in and has OnValidate drop the old lookup table. GetStrategyBySegment rebuilds that
 * table on demand with pointers into the strategies list, so the list must not change while the
 * table stands. The reward sums of a stage are worked out from its previews on each call and are
 * not cached.
 */
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Sprite.h"

namespace {

using nlohmann::json;

// A missing or null key leaves the caller's default in place. A value of the wrong kind, such as
// text where a number belongs, makes get throw; the catch in ReadConfigs then gives up the whole
// asset, not just this field.
template <class T>
void ReadField(const json& object, const char* key, T& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    out = it->get<T>();
}

Anniversary1Plus2RewardStage ReadStage(const json& object) {
    Anniversary1Plus2RewardStage stage;
    ReadField(object, "segment", stage.segment);
    // Starts from the default, so a stage without the key stays Paid. A number outside 0 to 2 is
    // kept as it is: it equals none of the named types in GetStage and prints as Unknown.
    int32_t type = static_cast<int32_t>(stage.stageType);
    ReadField(object, "stageType", type);
    stage.stageType = static_cast<Anniversary1Plus2RewardStageType>(type);
    ReadField(object, "productId", stage.productId);
    ReadField(object, "packName", stage.packName);
    ReadField(object, "discount", stage.discount);
    ReadField(object, "defaultPrice", stage.defaultPrice);
    ReadField(object, "chestIconResourcePath", stage.chestIconResourcePath);
    const auto rewards = object.find("rewards");
    if (rewards != object.end() && rewards->is_array()) {
        // Made before the loop so that an empty array gives a present but empty list; a missing
        // key or a value that is no array leaves nullopt.
        stage.rewards.emplace();
        for (const json& preview : *rewards) stage.rewards->push_back(RewardPreview::FromJson(preview.dump()));
    }
    return stage;
}

Anniversary1Plus2SegmentStrategy ReadStrategy(const json& object) {
    Anniversary1Plus2SegmentStrategy strategy;
    ReadField(object, "segment", strategy.segment);
    const auto stages = object.find("rewardStages");
    if (stages != object.end() && stages->is_array()) {
        strategy.rewardStages.emplace();
        for (const json& entry : *stages)
            if (entry.is_object()) strategy.rewardStages->push_back(ReadStage(entry));
    }
    return strategy;
}

// A malformed asset keeps what the object had and says why; a readable one replaces the list.
void ReadConfigs(std::string_view text, platform::Object& target) {
    auto& configs = static_cast<Anniversary1Plus2Configs&>(target);
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the asset is not an object");
        std::optional<std::vector<Anniversary1Plus2SegmentStrategy>> strategies;
        const auto it = root.find("strategies");
        if (it != root.end() && it->is_array()) {
            strategies.emplace();
            // Null entries are the empty strategies the lookup skips.
            for (const json& entry : *it)
                if (entry.is_object()) strategies->push_back(ReadStrategy(entry));
        }
        // Assigned only after all entries were read, so an exception in the last stage leaves the
        // old list whole. Without a strategies array this stores nullopt, which OnValidate turns
        // into an empty list.
        configs.strategies = std::move(strategies);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[Anniversary1Plus2] the configuration could not be read: ") +
                                  error.what());
        // Leaves without OnValidate: the old list is still in place, so a table pointing into it
        // stays valid.
        return;
    }
    // The table holds pointers into the list just replaced and has to go before the next lookup.
    configs.OnValidate();
}

// Amounts come from an asset and feed 32-bit balances: a sum pins at the limit instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits, where two 32-bit values cannot overflow: 2147483000 + 1000 gives
    // 2147484000, which is then clamped to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string Line(const std::string& label, const std::string& value) { return label + value + "\n"; }

std::string FloatText(float value) {
    std::string text = std::to_string(value);
    // Trailing zeros of the fixed form say nothing ("15.000000" reads "15").
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        // Stripping ends at the dot, so zeros in front of it survive: "10.000000" becomes "10" and
        // not "1", while "12.500000" stops at "12.5".
        const bool dot = text.back() == '.';
        text.pop_back();
        if (dot) break;
    }
    return text;
}

}  // namespace

const char* ToString(Anniversary1Plus2RewardStageType type) {
    switch (type) {
        case Anniversary1Plus2RewardStageType::Paid: return "Paid";
        case Anniversary1Plus2RewardStageType::Free1: return "Free1";
        case Anniversary1Plus2RewardStageType::Free2: return "Free2";
    }
    return "Unknown";
}

// ---- stage ----

const std::vector<RewardPreview>& Anniversary1Plus2RewardStage::Rewards() const {
    // One shared empty list, so the returned reference stays good after the call.
    static const std::vector<RewardPreview> none;
    return rewards ? *rewards : none;
}

platform::Sprite* Anniversary1Plus2RewardStage::ChestIcon() const {
    if (chestIconResourcePath.empty()) return nullptr;
    return ResourcesAssetCache<platform::Sprite>::Load(chestIconResourcePath, nullptr);
}

bool Anniversary1Plus2RewardStage::TryAggregateRewards(std::vector<Reward>& out) const {
    out.clear();
    if (!rewards) return false;
    for (const RewardPreview& preview : *rewards) {
        if (!preview.rewards) continue;
        for (const Reward& reward : *preview.rewards) {
            // A linear search keeps the order of first appearance, which a map would lose.
            // Previews holding Coins 100 with HeartTime 30, then Coins 50, give Coins 150 followed
            // by HeartTime 30.
            auto it = std::find_if(out.begin(), out.end(), [&](const Reward& r) { return r.type == reward.type; });
            if (it == out.end())
                out.push_back(Reward(reward.type, reward.amount));
            else
                it->amount = SaturatingAdd(it->amount, reward.amount);
        }
    }
    return !out.empty();
}

bool Anniversary1Plus2RewardStage::TryAggregateRewardMap(std::map<Reward::Type, int32_t>& map) const {
    map.clear();
    std::vector<Reward> summed;
    if (!TryAggregateRewards(summed)) return false;
    // Each type occurs once in the summed list, so no assignment overwrites another.
    for (const Reward& reward : summed) map[reward.type] = reward.amount;
    return !map.empty();
}

bool Anniversary1Plus2RewardStage::TryGetAmount(Reward::Type type, int32_t& amount) const {
    amount = 0;
    std::vector<Reward> summed;
    if (!TryAggregateRewards(summed)) return false;
    for (const Reward& reward : summed) {
        if (reward.type != type) continue;
        // Written before the test for a positive amount: a total of -5 leaves -5 here although the
        // answer is false.
        amount = reward.amount;
        return reward.amount > 0;
    }
    return false;
}

bool Anniversary1Plus2RewardStage::TryGetCoins(int32_t& amount) const {
    return TryGetAmount(Reward::Type::Coins, amount);
}

bool Anniversary1Plus2RewardStage::TryGetHeartTime(int32_t& amount) const {
    return TryGetAmount(Reward::Type::HeartTime, amount);
}

bool Anniversary1Plus2RewardStage::TryGetChestPreviews(std::vector<RewardPreview>& previews) const {
    previews.clear();
    if (!rewards) return false;
    for (const RewardPreview& preview : *rewards)
        if (preview.IsChest()) previews.push_back(preview.Clone());
    return !previews.empty();
}

bool Anniversary1Plus2RewardStage::TryGetChestPreviews(int32_t chestIndex, RewardPreview& preview) const {
    std::vector<RewardPreview> previews;
    // The index counts chests only, not places in the reward list: for coins, chest, chest the
    // index 1 means the third preview. On false the caller's preview is left untouched.
    if (!TryGetChestPreviews(previews) || chestIndex < 0 || chestIndex >= static_cast<int32_t>(previews.size()))
        return false;
    preview = previews[static_cast<size_t>(chestIndex)].Clone();
    return true;
}

std::string Anniversary1Plus2RewardStage::ToString() const {
    // The leading :: is needed: inside the class the plain name finds this member function and
    // hides the one that names a stage type.
    std::string text = Line("Segment: ", std::to_string(segment)) + Line("StageType: ", ::ToString(stageType)) +
                       Line("ProductId: ", productId) + Line("PackName: ", packName) +
                       Line("Discount: ", FloatText(discount)) + Line("DefaultPrice: ", defaultPrice) +
                       Line("ChestIconPath: ", chestIconResourcePath) + "Rewards:\n";
    // An absent list prints null, while an empty one ends right after the heading, so the two can
    // be told apart.
    if (!rewards) return text + "null\n";
    for (const RewardPreview& preview : *rewards) text += preview.ToJson() + "\n";
    return text;
}

// ---- strategy ----

const std::vector<Anniversary1Plus2RewardStage>& Anniversary1Plus2SegmentStrategy::RewardStages() const {
    static const std::vector<Anniversary1Plus2RewardStage> none;
    return rewardStages ? *rewardStages : none;
}

const Anniversary1Plus2RewardStage* Anniversary1Plus2SegmentStrategy::GetStage(
    Anniversary1Plus2RewardStageType type) const {
    // The result points into this strategy's own list and is good only until that list is replaced
    // or changed.
    for (const Anniversary1Plus2RewardStage& stage : RewardStages())
        if (stage.stageType == type) return &stage;
    return nullptr;
}

// ---- configuration ----

void Anniversary1Plus2Configs::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<Anniversary1Plus2Configs>(&ReadConfigs);
        return true;
    }();
    (void)registered;
}

Anniversary1Plus2Configs* Anniversary1Plus2Configs::Load() {
    EnsureRegistered();
    return platform::Resources::Load<Anniversary1Plus2Configs>(Path);
}

const std::vector<Anniversary1Plus2SegmentStrategy>& Anniversary1Plus2Configs::Strategies() const {
    static const std::vector<Anniversary1Plus2SegmentStrategy> none;
    return strategies ? *strategies : none;
}

void Anniversary1Plus2Configs::BuildCache() {
    // An existing table counts as built even when it is empty; it takes OnValidate to have it
    // built again.
    if (_strategiesBySegment) return;
    // Created before the test for an absent list, because GetStrategyBySegment uses the table
    // right after this call.
    _strategiesBySegment = std::make_unique<std::map<int32_t, Anniversary1Plus2SegmentStrategy*>>();
    if (!strategies) return;
    for (Anniversary1Plus2SegmentStrategy& strategy : *strategies) {
        // The emplace call does not overwrite: with two strategies for segment 3 the earlier one
        // stays and the later one is only reported.
        if (!_strategiesBySegment->emplace(strategy.segment, &strategy).second)
            platform::Debug::LogWarning("Duplicate Anniversary1Plus2SegmentStrategy Segment ID '" +
                                        std::to_string(strategy.segment) + "' found. Ignoring duplicate.");
    }
}

Anniversary1Plus2SegmentStrategy* Anniversary1Plus2Configs::GetStrategyBySegment(int32_t segment) {
    BuildCache();
    const auto find = [this](int32_t key) -> Anniversary1Plus2SegmentStrategy* {
        const auto it = _strategiesBySegment->find(key);
        return it == _strategiesBySegment->end() ? nullptr : it->second;
    };
    if (Anniversary1Plus2SegmentStrategy* strategy = find(segment)) return strategy;
    // With strategies for segments 1, 2 and 4, a request for 5 ends here with the one for 2. If 2
    // is missing as well, the caller gets null.
    if (Anniversary1Plus2SegmentStrategy* fallback = find(FallbackSegment)) {
        platform::Debug::LogWarning("No Anniversary1Plus2SegmentStrategy found for Segment ID '" +
                                    std::to_string(segment) + "'. Falling back to Segment ID '" +
                                    std::to_string(FallbackSegment) + "'.");
        return fallback;
    }
    platform::Debug::LogWarning("No Anniversary1Plus2SegmentStrategy found for Segment ID '" + std::to_string(segment) +
                                "' or fallback Segment ID '" + std::to_string(FallbackSegment) +
                                "'. Returning null.");
    return nullptr;
}

void Anniversary1Plus2Configs::OnValidate() {
    if (!strategies) strategies.emplace();
    _strategiesBySegment.reset();
}
