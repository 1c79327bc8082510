#include "gameplay/level_data/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/model/RopeBakeUtil.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

// Uniform draws of our own on the standard's fixed-output engine: the standard's distributions
// differ between libraries, the engine's raw numbers do not.
class Rng {
  public:
    explicit Rng(uint32_t seed) : engine_(seed) {}

    // Uniform in 0 .. n - 1 (n > 0): draws below 2^32 mod n are rejected, so no value is favoured.
    uint32_t Below(uint32_t n) {
        const uint32_t threshold = (0u - n) % n;
        for (;;) {
            const auto x = static_cast<uint32_t>(engine_());
            if (x >= threshold) return x % n;
        }
    }
    // Uniform in [0, 1) on 24 bits.
    double Unit() { return static_cast<double>(static_cast<uint32_t>(engine_()) >> 8) / 16777216.0; }
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    void Shuffle(std::vector<T>& values) {
        for (size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[Below(static_cast<uint32_t>(i))]);
    }

  private:
    std::mt19937 engine_;
};

uint32_t SeedFor(int32_t levelId) {
    return 0x7A6C5EEDu ^ (static_cast<uint32_t>(levelId) * 2654435761u);
}

// The nightmare levels draw from generators of their own, so no catalogue level changes with them.
uint32_t NightmareSeedFor(int32_t number) {
    return 0x3B9E0D17u ^ (static_cast<uint32_t>(number) * 2246822519u);
}

// Four decimals: a last-bit difference of a maths library cannot change the written text unless it
// sits exactly on a rounding edge.
float Round4(double value) {
    return static_cast<float>(std::round(value * 10000.0) / 10000.0);
}
float Floor4(double value) {
    return static_cast<float>(std::floor(value * 10000.0) / 10000.0);
}

int32_t RoundInt(double value) {
    return static_cast<int32_t>(std::lround(value));
}

// One colour slot of the deal: a layer of a stack.
struct Slot {
    int32_t stack = 0;
    int32_t layer = 1;  // 1 = surface
    RuviColor color = RuviColor::Blue;
    bool random = false;
};

// The first level teaches the game: its first box is Coral, so Coral lies on the surface.
const std::vector<RuviColor> kFirstLevelColors{RuviColor::Coral, RuviColor::Blue, RuviColor::Yellow};

std::vector<RuviColor> PickColors(Rng& rng, int32_t levelId, int32_t count) {
    if (levelId == 1) return kFirstLevelColors;
    std::vector<RuviColor> all;
    for (int32_t c = 0; c < RuviRealColorCount; ++c) all.push_back(static_cast<RuviColor>(c));
    // A partial shuffle: the first `count` are a uniform choice.
    for (int32_t i = 0; i < count; ++i)
        std::swap(all[static_cast<size_t>(i)],
                  all[static_cast<size_t>(i) + rng.Below(static_cast<uint32_t>(RuviRealColorCount - i))]);
    all.resize(static_cast<size_t>(count));
    std::sort(all.begin(), all.end());
    return all;
}

// Inner layer counts per stack, the total made a whole number of boxes.
std::vector<int32_t> InnerCounts(Rng& rng, const LevelGenerator::Plan& plan) {
    std::vector<int32_t> inner(static_cast<size_t>(plan.stacks), 0);
    if (plan.maxInnerCount == 0) return inner;  // the stack count is a multiple of 3 then
    if (plan.totalPieces > 0) {
        // A fixed total: the inner layers laid one by one on random stacks that have room (the
        // plan leaves room for all of them; the cap keeps the loop bounded if it did not).
        int32_t left = std::min(plan.totalPieces - plan.stacks, plan.stacks * plan.maxInnerCount);
        while (left > 0) {
            int32_t& n = inner[rng.Below(static_cast<uint32_t>(inner.size()))];
            if (n < plan.maxInnerCount) {
                ++n;
                --left;
            }
        }
        return inner;
    }
    const double p = 0.25 + 0.45 * plan.difficulty;
    for (int32_t& n : inner)
        for (int32_t k = 0; k < plan.maxInnerCount; ++k) n += rng.Chance(p) ? 1 : 0;
    int32_t total = plan.stacks;
    for (int32_t n : inner) total += n;
    while (total % 3 != 0) {
        // Deepen a stack that has room, starting from a random one.
        const size_t start = rng.Below(static_cast<uint32_t>(inner.size()));
        bool grown = false;
        for (size_t k = 0; k < inner.size() && !grown; ++k) {
            int32_t& n = inner[(start + k) % inner.size()];
            if (n < plan.maxInnerCount) {
                ++n;
                ++total;
                grown = true;
            }
        }
        if (!grown) {
            // Every stack is full: take a layer off instead.
            inner[start] -= 1;
            total -= 1;
        }
    }
    return inner;
}

// Colours dealt in boxes of three, layer by layer, so that in easy levels what shows can be
// matched; then swapped across layers as the level gets harder.
void Deal(Rng& rng, const LevelGenerator::Plan& plan, const std::vector<RuviColor>& colors,
          std::vector<Slot>& slots) {
    const auto boxes = static_cast<int32_t>(slots.size() / 3);
    const auto colorCount = static_cast<int32_t>(colors.size());
    std::vector<int32_t> boxesOf(colors.size(), 1);
    for (int32_t b = colorCount; b < boxes; ++b) ++boxesOf[rng.Below(static_cast<uint32_t>(colorCount))];
    std::vector<RuviColor> boxColors;
    for (size_t c = 0; c < colors.size(); ++c)
        for (int32_t b = 0; b < boxesOf[c]; ++b) boxColors.push_back(colors[c]);
    rng.Shuffle(boxColors);
    for (size_t i = 0; i < slots.size(); ++i) slots[i].color = boxColors[i / 3];

    const double mix = 0.15 + 0.85 * std::min(1.0, 1.4 * plan.difficulty);
    const int32_t swaps = RoundInt(mix * static_cast<double>(slots.size()) / 2.0);
    for (int32_t s = 0; s < swaps; ++s) {
        const size_t a = rng.Below(static_cast<uint32_t>(slots.size()));
        const size_t b = rng.Below(static_cast<uint32_t>(slots.size()));
        std::swap(slots[a].color, slots[b].color);
    }
}

void MarkRandomLayers(Rng& rng, const LevelGenerator::Plan& plan, std::vector<Slot>& slots) {
    if (plan.randomShare <= 0) return;
    std::vector<size_t> inner;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].layer > 1) inner.push_back(i);
    if (inner.empty()) return;
    const auto count = std::clamp<int32_t>(RoundInt(plan.randomShare * static_cast<double>(inner.size())), 1,
                                           static_cast<int32_t>(inner.size()));
    rng.Shuffle(inner);
    for (int32_t k = 0; k < count; ++k) slots[inner[static_cast<size_t>(k)]].random = true;
}

// Past this difficulty the pacing stops getting tighter and eases again (see Thresholds).
constexpr double kTightestPacing = 0.3;

std::vector<int32_t> Thresholds(float d) {
    // The first stage offers only the easiest colours; up to kTightestPacing harder levels keep it
    // short and widen the stage that leaves out the easiest ones. The widths sum below 100, so the
    // last stage (all colours) is reached.
    const double tight = std::min<double>(d, kTightestPacing);
    const std::array<double, 4> base{40 - 25.0 * tight, 30 + 5.0 * tight, 10 + 15.0 * tight, 10 + 5.0 * tight};
    // Past it the levels are hard enough by their size, depth, colours and mixing: tight pacing on
    // top left nearly none of them winnable (the waiting area fills while the easiest colours,
    // those already waiting among them, get no box). So the easy stage grows and the stage that
    // leaves out the easiest colours shrinks away as the levels grow.
    const std::array<double, 4> eased{70, 20, 0, 5};
    const double e = std::clamp((d - kTightestPacing) / (1.0 - kTightestPacing), 0.0, 1.0);
    std::vector<int32_t> widths;
    for (size_t i = 0; i < base.size(); ++i) widths.push_back(RoundInt(base[i] + (eased[i] - base[i]) * e));
    return widths;
}

std::vector<PhaseInfo> Phases(const LevelGenerator::Plan& plan, int32_t total) {
    const int32_t boxes = total / 3;
    const int32_t count = boxes < 10 ? 2 : boxes < 30 ? 3 : boxes < 60 ? 4 : boxes < 100 ? 5 : 6;
    // A warm-up, a climb to the level's peak class and a last phase one class easier.
    const int32_t peak = std::clamp(RoundInt(1 + 4.0 * plan.difficulty) + plan.levelModeType, 1, 6);
    std::vector<int32_t> targets, sizes;
    if (count == 2) {
        targets = {std::max(0, peak - 1), peak};
        sizes = {(boxes + 1) / 2, boxes - (boxes + 1) / 2};
    } else {
        const int32_t edge = std::max(1, RoundInt(0.2 * boxes));
        const int32_t middle = count - 2;
        const int32_t rest = boxes - 2 * edge;
        targets.push_back(std::max(0, peak - 2));
        sizes.push_back(edge);
        for (int32_t j = 0; j < middle; ++j) {
            targets.push_back(std::max(0, peak - (middle - 1 - j)));
            sizes.push_back(rest / middle + (j >= middle - rest % middle ? 1 : 0));
        }
        targets.push_back(std::max(0, peak - 1));
        sizes.push_back(edge);
    }
    std::vector<PhaseInfo> phases;
    for (int32_t i = 0; i < count; ++i) {
        PhaseInfo phase(i, 0);
        const int32_t target = targets[static_cast<size_t>(i)];
        // The target first; the choice picks among the listed classes that have colours.
        phase.AddPhaseDiffcult(static_cast<PhaseDiffcult>(target), 3 * sizes[static_cast<size_t>(i)]);
        phase.AddPhaseDiffcult(static_cast<PhaseDiffcult>(target > 0 ? target - 1 : target + 1), 0);
        phases.push_back(std::move(phase));
    }
    return phases;
}

// Well-spread points on the sphere (a golden-angle spiral from the top down), with the pieces
// sized so that the spheres around them never meet.
void Place(Rng& rng, const LevelGenerator::Plan& plan, LevelTemplateData& data) {
    const auto n = static_cast<size_t>(plan.stacks);
    const double radius = Round4(1.5 + 0.9 * std::sqrt(std::max(0, plan.stacks - 9) / 81.0));
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
    const double turn = rng.Unit() * 2.0 * std::numbers::pi;
    std::vector<std::array<double, 3>> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const double y = 1.0 - (2.0 * static_cast<double>(i) + 1.0) / static_cast<double>(n);
        const double r = std::sqrt(std::max(0.0, 1.0 - y * y));
        const double angle = turn + golden * static_cast<double>(i);
        normals[i] = {r * std::cos(angle), y, r * std::sin(angle)};
    }
    double nearest = std::numeric_limits<double>::max();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            double d2 = 0;
            for (int k = 0; k < 3; ++k)
                d2 += (normals[i][k] - normals[j][k]) * (normals[i][k] - normals[j][k]);
            nearest = std::min(nearest, std::sqrt(d2) * radius);
        }

    // A puck of radius a and height 0.3 a reaches a * sqrt(1.0225) from its centre; keep that under
    // 0.47 of the nearest distance, so neighbours stay apart by at least 6 % of it.
    LevelPieceShape shape;
    shape.radius = Floor4(0.47 * nearest / std::sqrt(1.0225));
    shape.height = Floor4(0.3 * shape.radius);
    shape.segments = 16;
    data.shapes["puck"] = shape;

    data.model.surfaceRadius = static_cast<float>(radius);
    // Just under the pieces' bottoms: it stops taps that pass between pieces from reaching the far
    // side of the model, without touching any piece.
    data.model.coreRadius = Round4(radius - 0.6 * shape.height);

    for (size_t i = 0; i < n; ++i) {
        LevelPieceData& piece = data.pieces[i];
        const auto& v = normals[i];
        piece.shape = "puck";
        piece.position = Vector3(Round4(v[0] * radius), Round4(v[1] * radius), Round4(v[2] * radius));
        // The rotation taking the piece's up (its outer face) to the surface normal.
        const double w = 1.0 + v[1];
        const double length = std::sqrt(v[2] * v[2] + v[0] * v[0] + w * w);
        piece.rotation = Quaternion(Round4(w / length), Round4(v[2] / length), 0.f, Round4(-v[0] / length));
    }
}

void Decorate(Rng& rng, int32_t levelId, LevelTemplateData& data) {
    if (levelId < 20 || levelId % 4 != 0) return;
    const LevelPieceShape& shape = data.shapes.at("puck");
    for (LevelPieceData& piece : data.pieces)
        if (rng.Chance(0.12))
            piece.decorations.push_back(
                {Vector3(0.f, Round4(shape.height * 0.5), 0.f), Round4(0.4 * shape.radius)});
}

// The levels whose deepest stack wears a special decoration, a cube on its surface piece that
// stays until the whole stack is cleared: picked by hand, spread over the catalogue past the
// early levels. No random draw, so the rest of every level is as before.
constexpr int32_t kSpecialDecorLevels[] = {65, 110, 155, 200};

void PlaceSpecialDecor(int32_t levelId, LevelTemplateData& data) {
    if (std::find(std::begin(kSpecialDecorLevels), std::end(kSpecialDecorLevels), levelId) ==
        std::end(kSpecialDecorLevels))
        return;
    LevelPieceData* deepest = nullptr;
    for (LevelPieceData& piece : data.pieces)
        if (!deepest || piece.totalInnerCount > deepest->totalInnerCount) deepest = &piece;
    if (!deepest || deepest->totalInnerCount == 0) return;
    const LevelPieceShape& shape = data.shapes.at(deepest->shape);
    const float size = Round4(0.45 * shape.radius);
    LevelDecorationData deco{Vector3(0.f, Round4(shape.height * 0.5 + size * 0.5), 0.f), size};
    deco.chosen = true;
    deepest->specialDecorations.push_back(deco);
}

// The rope rings of every shape at the default ring count, and of each piece that asks for
// another count, from the very mesh data the piece templates get. The bake keeps at most 8 points
// per ring on a 0.001 grid, so the written text does not hang on a maths library's last bit.
void BakeRopeRings(LevelTemplateData& data) {
    for (auto& [name, shape] : data.shapes) {
        const LevelPieceGeometry g = LevelTemplates::PieceGeometry(shape);
        shape.ropeBakeData =
            RopeBakeUtil::Compute(g.vertices, g.triangles, g.uv2, RopeBakeUtil::RING_SAMPLE_COUNT);
    }
    for (LevelPieceData& piece : data.pieces) {
        const int32_t rings =
            RopeBakeUtil::RingCountFor(piece.overrideRingCount, piece.overrideRingSampleCount);
        if (rings == RopeBakeUtil::RING_SAMPLE_COUNT) continue;
        const LevelPieceGeometry g = LevelTemplates::PieceGeometry(data.shapes.at(piece.shape));
        piece.ropeBakeData = RopeBakeUtil::Compute(g.vertices, g.triangles, g.uv2, rings);
    }
}

// The tutorial markers of the tutorial levels. The model faces the camera (which looks along +z)
// with its -z side after the intro, and the fill-wool tutorial stops the automatic rotation, so the
// marked pieces are the ones nearest the camera: the tap order runs from the nearest one out.
void MarkTutorialPieces(int32_t levelId, LevelTemplateData& data) {
    auto nearestFirst = [&data](std::vector<size_t> indices) {
        std::stable_sort(indices.begin(), indices.end(), [&data](size_t a, size_t b) {
            return data.pieces[a].position.z < data.pieces[b].position.z;
        });
        return indices;
    };
    if (levelId == LevelGenerator::FillWoolTutorialLevel) {
        // The colour whose nearest three surface pieces lie nearest the camera in sum: a whole box,
        // so the three taps the tutorial asks for fill one.
        const auto want = static_cast<size_t>(LevelGenerator::FillWoolMarkerCount);
        std::vector<size_t> best;
        double bestDepth = std::numeric_limits<double>::max();
        for (int32_t c = 0; c < RuviRealColorCount; ++c) {
            std::vector<size_t> same;
            for (size_t i = 0; i < data.pieces.size(); ++i)
                if (static_cast<int32_t>(data.pieces[i].initColor) == c) same.push_back(i);
            if (same.size() < want) continue;
            same = nearestFirst(same);
            same.resize(want);
            double depth = 0;
            for (size_t i : same) depth += data.pieces[i].position.z;
            if (depth < bestDepth) {
                bestDepth = depth;
                best = same;
            }
        }
        for (size_t k = 0; k < best.size(); ++k)
            data.pieces[best[k]].tutorialMarker = LevelTutorialMarkerData{0, static_cast<int32_t>(k)};
    } else if (levelId == LevelGenerator::PreviewTutorialLevel) {
        // The nearest piece with a layer under it: holding it shows that layer.
        std::vector<size_t> stacked;
        for (size_t i = 0; i < data.pieces.size(); ++i)
            if (data.pieces[i].totalInnerCount > 0) stacked.push_back(i);
        if (stacked.empty())
            for (size_t i = 0; i < data.pieces.size(); ++i) stacked.push_back(i);
        if (!stacked.empty())
            data.pieces[nearestFirst(stacked).front()].tutorialMarker = LevelTutorialMarkerData{1, 0};
    }
}

bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

LevelGenerator::Plan LevelGenerator::PlanFor(int32_t levelId) {
    Plan plan;
    plan.levelId = levelId;
    const double t = std::clamp((levelId - 1) / double(LevelCount - 1), 0.0, 1.0);
    plan.levelModeType = levelId >= 50 && levelId % 25 == 0 ? 2 : levelId >= 15 && levelId % 10 == 5 ? 1 : 0;
    const int32_t bump = plan.levelModeType;
    plan.difficulty = Round4(std::clamp(std::pow(t, 0.8) + 0.08 * bump, 0.0, 1.0));

    if (levelId <= 1) {
        plan.stacks = 9;
        plan.maxInnerCount = 0;
        plan.colors = 3;
        return plan;
    }
    // A small wobble, so neighbouring levels differ.
    const int32_t wobble = static_cast<int32_t>((static_cast<uint32_t>(levelId) * 7919u) % 5u) - 2;
    plan.stacks = std::clamp(9 + RoundInt(66 * std::pow(t, 0.85)) + wobble + 4 * bump, 9, 90);
    plan.maxInnerCount =
        levelId <= 4
            ? 1
            : std::min(5 + (bump == 2 ? 1 : 0),
                       1 + static_cast<int32_t>(std::floor(4 * std::pow(t, 0.7) + 0.5 + 0.5 * bump)));
    plan.colors = std::clamp(3 + RoundInt(10 * std::pow(t, 0.8)) + bump, 3, 14);
    if (levelId >= FirstRandomLevel)
        plan.randomShare = Round4(
            std::min(0.5, 0.10 + 0.30 * (levelId - FirstRandomLevel) / double(LevelCount - FirstRandomLevel) +
                              0.05 * bump));
    return plan;
}

namespace {

// The level of a plan, drawn from the seed. A catalogue level (catalogueId > 0) also gets the
// extras of its id: the first level's colours, decorations, the chosen special decorations and
// the tutorial markers; a nightmare level (catalogueId 0) gets none of them.
LevelTemplateData Build(const LevelGenerator::Plan& plan, uint32_t seed, int32_t catalogueId) {
    const int32_t levelId = catalogueId;
    Rng rng(seed);
    LevelTemplateData data;

    const std::vector<int32_t> inner = InnerCounts(rng, plan);
    std::vector<Slot> slots;
    // Layer by layer, each layer's stacks in a random order, so the boxes of three that the deal
    // lays down in order are spread over the model.
    const int32_t deepest = *std::max_element(inner.begin(), inner.end()) + 1;
    for (int32_t layer = 1; layer <= deepest; ++layer) {
        std::vector<int32_t> stacks;
        for (int32_t s = 0; s < plan.stacks; ++s)
            if (inner[static_cast<size_t>(s)] + 1 >= layer) stacks.push_back(s);
        rng.Shuffle(stacks);
        for (int32_t s : stacks) slots.push_back({s, layer, RuviColor::Blue, false});
    }
    const auto total = static_cast<int32_t>(slots.size());
    const std::vector<RuviColor> colors = PickColors(rng, levelId, std::min(plan.colors, total / 3));
    Deal(rng, plan, colors, slots);
    MarkRandomLayers(rng, plan, slots);

    data.pieces.resize(static_cast<size_t>(plan.stacks));
    for (size_t s = 0; s < data.pieces.size(); ++s) {
        data.pieces[s].totalInnerCount = inner[s];
        data.pieces[s].innerColorTypes.assign(static_cast<size_t>(inner[s]), InnerColorType::Fixed);
        data.pieces[s].innerFixedColors.assign(static_cast<size_t>(inner[s]), RuviColor::None);
    }
    std::vector<int32_t> pool(RuviRealColorCount, 0);
    for (const Slot& slot : slots) {
        LevelPieceData& piece = data.pieces[static_cast<size_t>(slot.stack)];
        if (slot.layer == 1) {
            piece.initColor = slot.color;
        } else if (slot.random) {
            // The index deals the pool's colours to Random layers at load.
            piece.innerColorTypes[static_cast<size_t>(slot.layer - 2)] = InnerColorType::Random;
            ++pool[static_cast<size_t>(slot.color)];
        } else {
            piece.innerFixedColors[static_cast<size_t>(slot.layer - 2)] = slot.color;
        }
    }
    for (int32_t c = 0; c < RuviRealColorCount; ++c)
        if (pool[static_cast<size_t>(c)] > 0)
            data.randomColorEntries.push_back({static_cast<RuviColor>(c), pool[static_cast<size_t>(c)]});

    data.boxSpawnThresholds = Thresholds(plan.difficulty);
    data.phases = Phases(plan, total);
    Place(rng, plan, data);
    if (catalogueId > 0) {
        Decorate(rng, levelId, data);
        PlaceSpecialDecor(levelId, data);
        MarkTutorialPieces(levelId, data);
    }
    BakeRopeRings(data);
    return data;
}

}  // namespace

LevelTemplateData LevelGenerator::Generate(int32_t levelId) {
    return Build(PlanFor(levelId), SeedFor(levelId), levelId);
}

LevelGenerator::Plan LevelGenerator::NightmarePlanFor(int32_t number) {
    Plan plan;
    plan.levelId = number;
    const auto n = static_cast<uint32_t>(std::clamp(number, 1, NightmareCount));
    const double t = (n - 1) / double(NightmareCount - 1);
    // The hardness lies in the stacks, the Random layers and the colours mixed across the layers;
    // the box-colour pacing stays near the middle, since tight pacing on top of them left the
    // automatic player (no boosters) almost no level it could clear.
    plan.levelModeType = 0;
    plan.difficulty = Round4(0.3 + 0.15 * t);
    // 42, 45 or 48 pieces over 14 to 18 stacks: at most 50, and deep stacks (up to 4 inner
    // layers, 5 on every fifth level) hold more than half of them.
    plan.totalPieces = 42 + 3 * static_cast<int32_t>(n % 3);
    plan.stacks = 14 + static_cast<int32_t>((n * 7u) % 5u);
    plan.maxInnerCount = n % 5 == 0 ? 5 : 4;
    // 5 to 7 colours in 14 to 16 boxes. One more colour took the automatic player's wins from
    // about one level in four to about one in twelve.
    plan.colors = 5 + static_cast<int32_t>((n * 5u) % 3u);
    plan.randomShare = Round4(0.35 + 0.15 * t);
    return plan;
}

LevelTemplateData LevelGenerator::GenerateNightmare(int32_t number) {
    return Build(NightmarePlanFor(number), NightmareSeedFor(number), 0);
}

std::string LevelGenerator::GeneralConfigText(int32_t count) {
    std::string text = "{\n    \"levels\": [\n";
    for (int32_t id = 1; id <= count; ++id)
        text += "        {\"id\": " + std::to_string(id) +
                ", \"levelModeType\": " + std::to_string(PlanFor(id).levelModeType) + "}" +
                (id < count ? ",\n" : "\n");
    text += "    ],\n    \"levelOrder\": [\n";
    for (int32_t index = 1; index <= count; ++index)
        text += "        {\"index\": " + std::to_string(index) + ", \"levelId\": " + std::to_string(index) +
                "}" + (index < count ? ",\n" : "\n");
    text += "    ],\n";
    // The catalogue's other tables: the flow versions' and design sets' orders. None ships yet,
    // so the base tables are played whatever the remote switches say.
    // Every set the design resolver knows is declared with the threshold pacing, and the design-set
    // numbers map to their suffixes, so no set falls back with a warning.
    text += "    \"levelSets\": [\n";
    const char* sets[] = {"default", "A", "D", "F", "H", "K", "T"};
    for (size_t i = 0; i < std::size(sets); ++i)
        text += std::string("        {\"setId\": \"") + sets[i] + "\", \"pacing\": 1, \"note\": \"\"}" +
                (i + 1 < std::size(sets) ? ",\n" : "\n");
    text += "    ],\n";
    text += "    \"levelDesignSets\": [\n";
    const char* suffixes[] = {"H", "K", "T"};
    for (size_t i = 0; i < std::size(suffixes); ++i)
        text += "        {\"designSet\": " + std::to_string(i + 1) + ", \"prefabSuffix\": \"" + suffixes[i] +
                "\", \"note\": \"\"}" + (i + 1 < std::size(suffixes) ? ",\n" : "\n");
    text += "    ],\n";
    const char* others[] = {"levelsB", "levelOrderB", "levelsC", "levelOrderC", "levelsH", "levelOrderH",
                            "levelsK", "levelOrderK", "levelsT", "levelOrderT", "levelsG", "levelOrderG"};
    for (size_t i = 0; i < std::size(others); ++i)
        text += std::string("    \"") + others[i] + "\": []" + (i + 1 < std::size(others) ? ",\n" : "\n");
    return text + "}\n";
}

bool LevelGenerator::WriteAll(const std::filesystem::path& resourceDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(resourceDir / "Levels", ec);
    if (!ec) std::filesystem::create_directories(resourceDir / "LevelNightmares", ec);
    if (!ec) std::filesystem::create_directories(resourceDir / "Configs", ec);
    if (ec) {
        error = "cannot make the folders under " + resourceDir.string() + ": " + ec.message();
        return false;
    }
    // The list of shipped templates, one name a line: remote level overrides name templates, and
    // are checked against this list rather than turned into resource paths.
    LevelPrefabManifestText manifest;
    for (int32_t id = 1; id <= LevelCount; ++id) {
        const std::string name = "Level" + std::to_string(id);
        const std::string text = LevelTemplates::Write(Generate(id));
        if (!WriteFile(resourceDir / "Levels" / (name + ".json"), text, error)) return false;
        manifest.text += name + "\n";
    }
    // Not in the manifest: no remote override names a nightmare level.
    for (int32_t number = 1; number <= NightmareCount; ++number) {
        const std::string text = LevelTemplates::Write(GenerateNightmare(number));
        const std::string name = "LevelNightmare" + std::to_string(number) + ".json";
        if (!WriteFile(resourceDir / "LevelNightmares" / name, text, error)) return false;
    }
    if (!WriteFile(resourceDir / (std::string(LevelPrefabManifest::ResourcePath) + ".json"),
                   platform::JsonUtility::ToJson(manifest, true) + "\n", error))
        return false;
    return WriteFile(resourceDir / "Configs" / "GeneralConfig.json", GeneralConfigText(), error);
}
