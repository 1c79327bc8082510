#pragma once
// Makes the level catalogue the game ships: every level template of the default set and the
// catalogue's order tables. Pure and deterministic: each level draws from its own fixed-seed
// generator and every number written is rounded to a few decimals, so the same build of the
// generator writes the same bytes on every run (tools/levelgen writes them into resources/, and a
// test checks that the committed files are exactly what it makes).
//
// Every level it makes can be cleared by the game's rules: each colour's pieces over all layers
// (surface, Fixed inner layers and the random pool) come in whole boxes of three, the inner lists
// hold one entry per inner layer, and the pool holds one colour per Random inner layer. Levels
// grow harder along a gentle curve: more stacks, deeper stacks, more colours, colours mixed across
// layers, Random inner layers from level 10 on, and box-colour pacing that tightens up to a middle
// difficulty and eases again past it, where the size and colours carry the difficulty; every tenth
// level from 15 is Hard and every 25th from 50 VeryHard, a step above its neighbours.
#include <cstdint>
#include <filesystem>
#include <string>

#include "gameplay/level_data/LevelTemplates.h"

class LevelGenerator {
  public:
    // The smallest catalogue size the level loop knows.
    static constexpr int32_t LevelCount = 220;
    // Levels before this one have only Fixed inner layers.
    static constexpr int32_t FirstRandomLevel = 10;
    // The levels whose templates carry tutorial markers, for the level tutorials the level scene
    // starts on them: the fill-wool level marks three pieces of one colour (the tap order), the
    // preview level one piece with a layer under it.
    static constexpr int32_t FillWoolTutorialLevel = 1;
    static constexpr int32_t FillWoolMarkerCount = 3;
    static constexpr int32_t PreviewTutorialLevel = 2;

    // The shape of one level before its pieces are dealt.
    struct Plan {
        int32_t levelId = 0;
        int32_t levelModeType = 0;  // Normal 0, Hard 1, VeryHard 2
        float difficulty = 0;       // 0 .. 1
        int32_t stacks = 0;
        int32_t maxInnerCount = 0;
        int32_t colors = 0;
        float randomShare = 0;  // share of inner layers that are Random
        int32_t totalPieces = 0;  // pieces over all layers when fixed (a multiple of 3); 0: free
    };
    static Plan PlanFor(int32_t levelId);

    // The leaderboard event's nightmare levels, "LevelNightmares/LevelNightmare<n>" for n = 1 ..
    // NightmareCount, written to resources/LevelNightmares/. Each is hard (most pieces buried in
    // stacks up to 4 or 5 deep, a third to a half of the inner layers Random, colours mixed across
    // the layers) but can be cleared, and starts with at most NightmareMaxPieces pieces: a won
    // nightmare's tokens are its pieces (doubled during the double-token boost), and the
    // leaderboard service caps a run's tokens at 100.
    static constexpr int32_t NightmareCount = 50;
    static constexpr int32_t NightmareMaxPieces = 50;
    static Plan NightmarePlanFor(int32_t number);
    static LevelTemplateData GenerateNightmare(int32_t number);

    // The level template of that id (1 .. LevelCount).
    static LevelTemplateData Generate(int32_t levelId);
    // The text of "Configs/GeneralConfig" for levels 1 .. count, played in id order.
    static std::string GeneralConfigText(int32_t count = LevelCount);

    // Writes Levels/Level<id>.json for every level, LevelNightmares/LevelNightmare<n>.json for
    // every nightmare level and Configs/GeneralConfig.json under the resource folder (the folders
    // are made when missing). False, with the reason, when a file
    // cannot be written.
    static bool WriteAll(const std::filesystem::path& resourceDir, std::string& error);
};
