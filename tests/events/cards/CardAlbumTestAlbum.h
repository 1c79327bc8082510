#pragma once
// A card configuration written into a test's resource folder ("Configs/CardConfigSO"), so the
// album under test is the asset the game itself loads (the album's cloud record fills from it).
// Sets and cards are named by their guids; a card's rarity is its number.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "events/cards/CardRarity.h"
#include "player_data/record/CardPackType.h"

namespace test {

struct TestCard {
    std::string guid;
    CardRarity rarity = CardRarity::Common;
};

struct TestSet {
    std::string guid;
    std::vector<TestCard> cards;
};

struct TestPack {
    CardPackType type = CardPackType::Bronze;
    int32_t quantity = 1;
    CardRarity force = CardRarity::Common;
    // (rarity, weight)
    std::vector<std::pair<CardRarity, float>> weights{{CardRarity::Common, 1.0f}};
    float ratioOffset = 0.0f;
};

struct TestStreak {
    CardPackType type = CardPackType::Bronze;
    int32_t start = 0;
    float percentPerStreak = 0.0f;
};

struct TestAlbum {
    std::vector<TestSet> sets;
    std::vector<TestPack> packs;
    std::vector<TestStreak> streaks{};
    // Stars a duplicate pays, by rarity number (Common first).
    std::vector<int32_t> duplicateStars{1, 2, 3, 4, 5, 6};

    std::string Json() const {
        auto n = [](auto value) { return std::to_string(static_cast<int32_t>(value)); };
        std::string json = R"({"isCardEventEnabled": true, "cardRarityConfigs": [)";
        for (size_t r = 0; r < duplicateStars.size(); ++r)
            json += (r ? "," : "") + std::string(R"({"type": )") + n(r) + R"(, "starCard": 1, "starDuplicate": )" +
                    n(duplicateStars[r]) + "}";
        json += R"(], "packCardDatas": [)";
        for (size_t p = 0; p < packs.size(); ++p) {
            const TestPack& pack = packs[p];
            json += (p ? "," : "") + std::string(R"({"type": )") + n(pack.type) + R"(, "quantity": )" +
                    n(pack.quantity) + R"(, "cardForceInClude": )" + n(pack.force) + R"(, "ratioNewCardConfig": )" +
                    std::to_string(pack.ratioOffset) + R"(, "probabilityCardTypes": [)";
            for (size_t w = 0; w < pack.weights.size(); ++w)
                json += (w ? "," : "") + std::string(R"({"rarity": )") + n(pack.weights[w].first) +
                        R"(, "percentRate": )" + std::to_string(pack.weights[w].second) + "}";
            json += "]}";
        }
        json += R"(], "ratioNewCardByStreakConfig": {"streakDataConfig": [)";
        for (size_t s = 0; s < streaks.size(); ++s)
            json += (s ? "," : "") + std::string(R"({"packType": )") + n(streaks[s].type) + R"(, "streakStart": )" +
                    n(streaks[s].start) + R"(, "percentInCreasePerStreak": )" +
                    std::to_string(streaks[s].percentPerStreak) + "}";
        json += R"(]}, "cardCollectionAlbum": {"guid": "album", "cardAlbums": [)";
        for (size_t s = 0; s < sets.size(); ++s) {
            json += (s ? "," : "") + std::string(R"({"guid": ")") + sets[s].guid + R"(", "cardUnitDatas": [)";
            for (size_t c = 0; c < sets[s].cards.size(); ++c)
                json += (c ? "," : "") + std::string(R"({"guid": ")") + sets[s].cards[c].guid + R"(", "rarity": )" +
                        n(sets[s].cards[c].rarity) + "}";
            json += "]}";
        }
        return json + "]}}";
    }

    void WriteTo(const std::filesystem::path& resources) const {
        const auto path = resources / "Configs" / "CardConfigSO.json";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << Json();
    }
};

// Two sets of three cards: set A (a1 Common, a2 Rare, a3 Secret), set B (b1 Common, b2 UnCommon,
// b3 Epic).
inline std::vector<TestSet> TwoSetsOfThree() {
    return {{"setA", {{"a1", CardRarity::Common}, {"a2", CardRarity::Rare}, {"a3", CardRarity::Secret}}},
            {"setB", {{"b1", CardRarity::Common}, {"b2", CardRarity::UnCommon}, {"b3", CardRarity::Epic}}}};
}

}  // namespace test
