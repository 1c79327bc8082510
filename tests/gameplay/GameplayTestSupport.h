#pragma once
// Helpers the gameplay tests share: the level scene's play area built by the scene's own builder,
// pieces linked to the level manager's index, and the surface pieces of a level holder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/SessionPlayData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"

namespace gameplay_test {

// A new session over a fresh player record at `level`, as a level test starts from.
inline void StartWithFreshRecord(int32_t level) {
    SessionPlayData::Current().Reset();
    auto record = GameData::CreateGameData();
    record->level = level;
    GameData::Install(std::move(record));
}

// An engine whose device store lives in `dataDir`, with the remote-values manager that every
// remote read of the level code goes through.
inline std::unique_ptr<platform::Engine> EngineWithRemoteValues(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    auto engine = std::make_unique<platform::Engine>(options);
    platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    return engine;
}

// The play area exactly as the "Gameplay" scene builds it (pools, slot registry, ropes, ghosts,
// waiting area, box row of four places), its components woken together once every field is set,
// as a scene load wakes them. The level manager is the test's own.
inline GameplayScene::PlayArea BuildPlayArea() {
    GameplayScene::RegisterTemplates();
    platform::ConstructionScope scope;
    return GameplayScene::BuildPlayArea();
}

// Pieces on the model, each linked to its own surface node in the level manager's index. The
// nodes are this helper's: the index owns none made here.
class LinkedPieces {
  public:
    RuviPart* Add(GameManager& manager, RuviColor color) {
        auto* go = platform::GameObject::Create("Piece" + std::to_string(nodes_.size()));
        go->AddComponent<platform::MeshRenderer>();
        auto* part = go->AddComponent<RuviPart>();
        part->ApplyColor(color);
        nodes_.push_back(std::make_unique<RuviPartInfo>(color, 1, nullptr));
        manager.piecesByColor[color].push_back(nodes_.back().get());
        manager.LinkPartInfo(part, nodes_.back().get());
        return part;
    }
    std::vector<RuviPart*> Add(GameManager& manager, RuviColor color, int n) {
        std::vector<RuviPart*> out;
        for (int i = 0; i < n; ++i) out.push_back(Add(manager, color));
        return out;
    }
    int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }

  private:
    std::vector<std::unique_ptr<RuviPartInfo>> nodes_;
};

// A surface piece of the holder's level with its stack description; the piece is its own
// ancestor, as the level template builder makes it.
inline RuviPart* AddStackPiece(LevelRuviInfoHolder& holder, RuviColor color, int32_t inner,
                               std::vector<InnerColorType> types = {}, std::vector<RuviColor> fixed = {}) {
    auto* piece = platform::GameObject::Create("piece", &holder.transform())->AddComponent<RuviPart>();
    piece->initColor = color;
    piece->totalInnerCount = inner;
    piece->innerColorTypes = std::move(types);
    piece->innerFixedColors = std::move(fixed);
    piece->ancestor = piece;
    holder.allBaseRuviParts.emplace_back(piece);
    return piece;
}

// A stack whose inner layers are all Fixed, with the given colours from the top down.
inline RuviPart* AddFixedStackPiece(LevelRuviInfoHolder& holder, RuviColor color,
                                    std::vector<RuviColor> inner) {
    const auto depth = static_cast<int32_t>(inner.size());
    std::vector<InnerColorType> types(inner.size(), InnerColorType::Fixed);
    return AddStackPiece(holder, color, depth, std::move(types), std::move(inner));
}

}  // namespace gameplay_test
