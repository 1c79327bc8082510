/*
 * Keeps one node per piece of every layer and answers which colours the level still needs. The
 * nodes live in nodes_, and the colour lists and the two link maps point into it. BuildAllPartData
 * fills them, picks and boosters update them, and the queries and box-colour choosers read them. A
 * changed list or link raises indexVersion_, by which holders of derived results notice it. The
 * storage passes from one scene's manager to the next through the static kept_.
 */
#include "gameplay/level/GameManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "gameplay/level/NextBoxColorChooser.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"

// The piece index the load builds and the play reads, and the box-colour choice over it; the load
// is in GameManagerLoad.cpp, the play, the win and the loss in GameManagerPlay.cpp.

std::string GameManager::ThreeDigitLevel(int32_t level) {
    // Padding applies to the digits alone and the sign goes in front: 7 gives 007, -7 gives -007,
    // and 1234 stays as it is.
    std::string digits = std::to_string(level < 0 ? -level : level);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return level < 0 ? "-" + digits : digits;
}

BoxManager* GameManager::ActiveBoxManager() const {
    if (auto* boxes = boxManager.Get()) return boxes;
    return BoxManager::Instance();
}

void GameManager::Awake() {
    instance_ = this;
}

void GameManager::OnDestroy() {
    // The level's scene goes: its inner layers, boxes and waiting slots wait for the next level
    // rather than go with it (the play area's objects are freed after this one).
    if (auto* holder = levelHolder.Get()) InnerLayerPool::TakeBack(holder->gameObject());
    if (auto* boxes = ActiveBoxManager()) boxes->ReturnBoxesToPlayAreaPool();
    if (auto* waiting = WaitingAreaManager::Instance()) waiting->ReturnSlotsToPlayAreaPool();
    KeepIndex();
    // Another manager's Awake may have taken instance_ by now; only the current holder clears it,
    // so the newcomer stays reachable.
    if (instance_.Get() == this) instance_.Reset();
}

void GameManager::KeepIndex() {
    // Comes first so that the maps' entries move to the spare lists with their piece references
    // reset, and what is kept refers to no scene object.
    ClearLink();
    for (auto& [color, list] : piecesByColor) list.clear();
    // The bigger storage is kept: it serves more levels without growing.
    if (nodes_.size() < kept_.nodes.size()) return;
    // A manager with 300 nodes replaces a kept 200; one with 150 has already returned, and its own
    // storage is freed with it.
    kept_.nodes = std::move(nodes_);
    kept_.runtimeLink = std::move(runtimeLink);
    kept_.infoToPart = std::move(infoToPart);
    kept_.spareLinks = std::move(spareLinks_);
    kept_.spareInfoLinks = std::move(spareInfoLinks_);
    kept_.piecesByColor = std::move(piecesByColor);
    nodes_.clear();
    nodesUsed_ = 0;
}

void GameManager::TakeKeptIndex() {
    // A manager that has indexed a level keeps its own.
    if (!nodes_.empty() || kept_.nodes.empty()) return;
    nodes_ = std::move(kept_.nodes);
    runtimeLink = std::move(kept_.runtimeLink);
    infoToPart = std::move(kept_.infoToPart);
    spareLinks_ = std::move(kept_.spareLinks);
    spareInfoLinks_ = std::move(kept_.spareInfoLinks);
    piecesByColor = std::move(kept_.piecesByColor);
    ForgetKeptIndex();
}

void GameManager::ForgetKeptIndex() {
    kept_ = KeptIndex{};
}

// ---- building ----

namespace {

// Sets the key's value, in an entry kept from an earlier level when one waits.
template <class Map, class K, class V>
void PutLink(Map& map, std::vector<typename Map::node_type>& spare, K key, V value) {
    if (auto it = map.find(key); it != map.end()) {
        it->second = std::move(value);
        return;
    }
    if (spare.empty()) {
        map.emplace(key, std::move(value));
        return;
    }
    // An extracted entry's key can be rewritten, which a key inside the map cannot, so a level of
    // similar size links its pieces without allocating new entries.
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped() = std::move(value);
    map.insert(std::move(node));
}

}  // namespace

void GameManager::ClearLink() {
    ++indexVersion_;
    while (!runtimeLink.empty()) spareLinks_.push_back(runtimeLink.extract(runtimeLink.begin()));
    while (!infoToPart.empty()) {
        spareInfoLinks_.push_back(infoToPart.extract(infoToPart.begin()));
        // Waiting, it holds no piece.
        spareInfoLinks_.back().mapped().Reset();
    }
}

RuviPartInfo* GameManager::NewNode(RuviColor color, int32_t layer, RuviPartInfo* parent) {
    // With 10 nodes left over and 12 wanted, the first 10 are reset in place and 2 are appended.
    // Growing a deque at its end leaves earlier elements where they are, so pointers already in
    // lists and maps hold.
    if (nodesUsed_ < nodes_.size()) {
        RuviPartInfo& node = nodes_[nodesUsed_++];
        node.Reset(color, layer, parent);
        return &node;
    }
    ++nodesUsed_;
    return &nodes_.emplace_back(color, layer, parent);
}

bool GameManager::AddToColorList(RuviPartInfo* node) {
    ++indexVersion_;
    auto it = piecesByColor.find(node->Color());
    if (it == piecesByColor.end()) return false;
    it->second.push_back(node);
    return true;
}

bool GameManager::RemoveFromColorList(RuviPartInfo* node, RuviColor color) {
    ++indexVersion_;
    auto it = piecesByColor.find(color);
    if (it == piecesByColor.end()) return false;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), node);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

void GameManager::BuildAllPartData() {
    ++indexVersion_;
    // Has to come before the lists are prepared, since it can replace piecesByColor and both link
    // maps outright.
    TakeKeptIndex();
    ClearLink();
    // The colour lists keep their room from the last level when they are the same lists.
    const std::vector<RuviColor>& keys = RuviColorKeys();
    const bool sameLists = piecesByColor.size() == keys.size() &&
                           std::equal(keys.begin(), keys.end(), piecesByColor.begin(),
                                      [](RuviColor key, const auto& entry) { return entry.first == key; });
    if (sameLists) {
        for (auto& [color, list] : piecesByColor) list.clear();
    } else {
        piecesByColor.clear();
        for (RuviColor color : keys) piecesByColor.emplace(color, std::vector<RuviPartInfo*>{});
    }
    // The last level's nodes are made again as this level's are built.
    nodesUsed_ = 0;
    levelLoadBroken_ = false;
    // Without a holder the index stays empty and the load is not marked as broken.
    if (!levelHolder) return;

    for (const auto& ref : levelHolder->allBaseRuviParts) {
        // A template entry whose piece is gone has nothing to play and adds no node.
        RuviPart* piece = ref.Get();
        if (!piece) continue;
        RuviPartInfo* node = NewNode(piece->initColor, 1, nullptr);
        if (!AddToColorList(node)) levelLoadBroken_ = true;
        LinkPartInfo(piece, node);
        BuildInnerPartData(node, piece, 2);
    }
}

// A piece with totalInnerCount 2 gets nodes for layers 2 and 3, since the loop runs while 2 + 1 >=
// layer. Moving parent to the new node each time makes a chain 1, 2, 3 rather than two children of
// the surface node.
void GameManager::BuildInnerPartData(RuviPartInfo* parent, RuviPart* piece, int32_t nextLayer) {
    // One node per inner layer, each the only child of the one above; the scene pieces of inner
    // layers are made and linked later by the layer spawner.
    for (int32_t layer = nextLayer; platform::IsAlive(piece) && piece->totalInnerCount + 1 >= layer;
         ++layer) {
        RuviPartInfo* node = NewNode(ChooseInnerColorForData(piece, layer), layer, parent);
        // A layer dealt no colour (None) has no list: the level cannot be played.
        if (!AddToColorList(node)) levelLoadBroken_ = true;
        parent = node;
    }
}

// Layer 2 reads entry 0 of the ancestor's lists, layer 3 entry 1. A Fixed entry takes its set
// colour and leaves the random pool alone; any other entry, or a layer past the list's end, draws
// from the pool. None tells the caller that no colour could be dealt.
RuviColor GameManager::ChooseInnerColorForData(RuviPart* piece, int32_t layer) {
    // The stack's colours are set on its surface piece (which refers to itself as ancestor).
    const RuviPart* base = piece->ancestor ? piece->ancestor.Get() : piece;
    const auto k = static_cast<size_t>(layer - 2);
    if (k < base->innerColorTypes.size() && base->innerColorTypes[k] == InnerColorType::Fixed) {
        if (k < base->innerFixedColors.size()) return base->innerFixedColors[k];
        platform::Debug::LogError("[GameManager] Fixed inner layer " + std::to_string(layer) + " of '" +
                                  base->name() + "' has no fixed colour: check the level config");
        return RuviColor::None;
    }
    if (RandomColorPool.empty()) {
        platform::Debug::LogError("Random pool màu có vấn đề => phải xem lại config level");
        return RuviColor::None;
    }
    const int32_t index = platform::Random::Range(0, static_cast<int32_t>(RandomColorPool.size()));
    const RuviColor color = RandomColorPool[static_cast<size_t>(index)];
    // Dealt without replacement: a pool holding a colour twice deals it at most twice, so random
    // layers follow the colour counts the pool was filled with.
    RandomColorPool.erase(RandomColorPool.begin() + index);
    return color;
}

// ---- links ----

void GameManager::LinkPartInfo(RuviPart* part, RuviPartInfo* info) {
    if (!part || !info) return;
    // With p1-n1 and p2-n2 linked, linking p1 to n2 first drops n1's link back to p1, then p2's
    // link to n2, and the writes at the end leave p1-n2 as the only pair. Without the two erasures
    // n1 and p2 would still answer with partners that have moved on.
    ++indexVersion_;
    // Keep the two maps each other's inverse: a piece or node linked anew drops its old partner.
    if (auto old = runtimeLink.find(part); old != runtimeLink.end() && old->second != info) {
        if (auto back = infoToPart.find(old->second); back != infoToPart.end() && back->second.Get() == part)
            infoToPart.erase(back);
    }
    if (auto old = infoToPart.find(info); old != infoToPart.end() && old->second.Get() != part) {
        if (RuviPart* oldPart = old->second.Get()) {
            if (auto back = runtimeLink.find(oldPart); back != runtimeLink.end() && back->second == info)
                runtimeLink.erase(back);
        }
    }
    PutLink(runtimeLink, spareLinks_, static_cast<const RuviPart*>(part), info);
    PutLink(infoToPart, spareInfoLinks_, static_cast<const RuviPartInfo*>(info), platform::Ref<RuviPart>(part));
}

void GameManager::UnlinkPart(RuviPart* part) {
    ++indexVersion_;
    auto it = runtimeLink.find(part);
    if (it == runtimeLink.end() || !it->second->Parent()) return;
    // This map goes first: the node is read through the iterator, which the second erase
    // invalidates.
    infoToPart.erase(it->second);
    runtimeLink.erase(it);
}

bool GameManager::TryGetInfoByPart(const RuviPart* part, RuviPartInfo*& info) const {
    auto it = runtimeLink.find(part);
    info = it == runtimeLink.end() ? nullptr : it->second;
    return info != nullptr;
}

bool GameManager::TryGetPartByInfo(const RuviPartInfo* info, RuviPart*& part) const {
    auto it = infoToPart.find(info);
    part = it == infoToPart.end() ? nullptr : it->second.Get();
    return part != nullptr;
}

bool GameManager::OwnsPartInfo(const RuviPartInfo* info) const {
    if (!info) return false;
    // Nodes past nodesUsed_ are spare storage, so a pointer to one is refused even though its
    // memory is still there.
    const auto used = nodes_.begin() + static_cast<std::ptrdiff_t>(nodesUsed_);
    return std::any_of(nodes_.begin(), used, [info](const RuviPartInfo& node) { return &node == info; });
}

// ---- changes ----

void GameManager::HandlePartPicked(RuviPart* part) {
    RuviPartInfo* info = nullptr;
    // Changes the node's state but no list or link, so indexVersion_ stays put; a piece without a
    // node is ignored.
    if (TryGetInfoByPart(part, info)) info->MarkPickedToQueue();
}

void GameManager::HandlePartBoxed(RuviPart* part) {
    RuviPartInfo* info = nullptr;
    if (TryGetInfoByPart(part, info)) info->MarkFilledIntoBox();
}

// Consuming layer 2 of a chain 1, 2, 3 makes layer 3 a child of layer 1 and, if layer 3 is on the
// board with a scene piece, activates that piece as the surface piece's childPart. The node stays
// in nodes_, so pointers to it hold; it only leaves its colour list and the maps.
void GameManager::ConsumeRuviPart(RuviPart* part) {
    RuviPartInfo* node = nullptr;
    if (!TryGetInfoByPart(part, node)) return;

    // An inner node hands its children to its parent; a surface node keeps its children and links.
    if (RuviPartInfo* parent = node->Parent()) {
        auto& siblings = parent->Children();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
        for (RuviPartInfo* child : node->Children()) {
            child->SetParent(parent);
            siblings.push_back(child);
        }
        node->Children().clear();

        RuviPart* parentPart = nullptr;
        if (TryGetPartByInfo(parent, parentPart)) {
            // The next layer shown under the parent: its first child still on the model, by layer.
            RuviPartInfo* next = nullptr;
            // Handed-over children sit at the end of siblings, so position says nothing about
            // depth and the smallest LayerIndex wins. Children at layers 4 and 3, both OnBoard,
            // give 3; one in another state is passed over.
            for (RuviPartInfo* child : siblings)
                if (child->State() == PartState::OnBoard &&
                    (!next || child->LayerIndex() < next->LayerIndex()))
                    next = child;
            RuviPart* nextPart = nullptr;
            if (next && TryGetPartByInfo(next, nextPart)) {
                parentPart->childPart = nextPart;
                nextPart->gameObject().SetActive(true);
            } else {
                parentPart->childPart = nullptr;
            }
        }
    }
    UnlinkPart(part);
    RemoveFromColorList(node, node->Color());
}

void GameManager::RecolorPartInfo(RuviPartInfo* info, RuviColor color) {
    ++indexVersion_;
    // None is no colour to paint with, and has no list to move to.
    if (!info || info->Color() == color || color == RuviColor::None) return;
    // The old colour is still needed to find the list, so ChangeColor comes after. A consumed node
    // is in no list: it is recoloured but not listed again.
    if (RemoveFromColorList(info, info->Color())) piecesByColor[color].push_back(info);
    info->ChangeColor(color);
    RuviPart* part = nullptr;
    if (TryGetPartByInfo(info, part)) part->SetColor(color);
}

// ---- queries ----

const std::vector<RuviPartInfo*>& GameManager::GetPartInfosOfColor(RuviColor color) const {
    // Static so that the returned reference outlives the call. Otherwise the caller gets the live
    // list: recolouring or consuming a node while walking it invalidates the iterators, so such a
    // loop needs its own copy.
    static const std::vector<RuviPartInfo*> kEmpty;
    auto it = piecesByColor.find(color);
    return it == piecesByColor.end() ? kEmpty : it->second;
}

std::vector<RuviPartInfo*> GameManager::GetAllPartInfos() const {
    // A copy grouped by ascending colour, which a caller may walk while changing the index.
    std::vector<RuviPartInfo*> all;
    for (const auto& [color, list] : piecesByColor) all.insert(all.end(), list.begin(), list.end());
    return all;
}

std::vector<RuviColor> GameManager::GetPartInfoColors() const {
    std::vector<RuviColor> colors;
    colors.reserve(piecesByColor.size());
    for (const auto& [color, list] : piecesByColor) colors.push_back(color);
    return colors;
}

int32_t GameManager::GetEmptyBoxSlotCount(RuviColor color) const {
    return CountMissingSlotsInBoxes(color);
}

int32_t GameManager::CountMissingSlotsInBoxes(RuviColor color) const {
    BoxManager* boxes = BoxManager::Instance();
    return boxes ? boxes->CountMissingSlots(color) : 0;
}

std::vector<RuviPartInfo*> GameManager::GetNextInfosForMagicBox(RuviColor color, int32_t count,
                                                                int32_t& missingCount) const {
    // A negative count is treated as 0, so missingCount never drops below 0. With count 3 and
    // priorities 4, 0 and 2, the 0 is left out, the nodes at 2 and 4 are chosen in that order and
    // missingCount is 1.
    const int32_t wanted = std::max(count, 0);
    std::vector<std::pair<int32_t, RuviPartInfo*>> candidates;
    for (RuviPartInfo* info : GetPartInfosOfColor(color))
        if (int32_t priority = info->Priority(); priority > 0) candidates.emplace_back(priority, info);
    // Stable, so nodes of equal priority keep their order in the colour list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<RuviPartInfo*> chosen;
    const auto take = std::min(candidates.size(), static_cast<size_t>(wanted));
    chosen.reserve(take);
    for (size_t i = 0; i < take; ++i) chosen.push_back(candidates[i].second);
    missingCount = wanted - static_cast<int32_t>(chosen.size());
    return chosen;
}

std::vector<std::pair<RuviColor, int32_t>> GameManager::GetUnsolvableColors() const {
    std::vector<std::pair<RuviColor, int32_t>> unsolvable;
    for (const auto& [color, list] : piecesByColor) {
        // Boxed pieces already occupy their slots, so only the others are weighed against the
        // slots still missing.
        const auto unboxed = std::count_if(list.begin(), list.end(), [](const RuviPartInfo* info) {
            return info->State() != PartState::InBox;
        });
        const int32_t remainder =
            BoosterRules::GetRemainder(static_cast<int32_t>(unboxed), CountMissingSlotsInBoxes(color));
        if (remainder != 0) unsolvable.emplace_back(color, remainder);
    }
    return unsolvable;
}

const std::map<RuviColor, std::vector<int32_t>>& GameManager::CollectPriorityLists() {
    // Runs for every new box: the lists are kept with their capacity from call to call.
    for (auto& [color, list] : _priorityLists) list.clear();
    for (const auto& [color, infos] : piecesByColor) {
        std::vector<int32_t>& priorities = _priorityLists[color];
        if (priorities.capacity() < infos.size()) priorities.reserve(infos.size());
        // Keeps 0 as well as the positive priorities, unlike GetNextInfosForMagicBox. Priorities
        // 4, -1, 0 and 2 give 0, 2, 4, and a colour without nodes keeps an empty list.
        for (const RuviPartInfo* info : infos)
            if (int32_t priority = info->Priority(); priority >= 0) priorities.push_back(priority);
        std::sort(priorities.begin(), priorities.end());
    }
    return _priorityLists;
}

RuviColor GameManager::ChooseNextBoxColorVer(bool forceMinPriority) {
    return runPacing == LevelPacing::Phase ? ChooseNextBoxColorVer1(forceMinPriority)
                                           : ChooseNextBoxColorVer0(forceMinPriority);
}

RuviColor GameManager::ChooseNextBoxColorVer0(bool forceMinPriority) {
    static const std::vector<int32_t> kNoThresholds;
    // Without a level holder the chooser gets an empty threshold list; the static gives the
    // reference something lasting to bind to.
    const std::vector<int32_t>& thresholds = levelHolder ? levelHolder->boxSpawnThresholds : kNoThresholds;
    return colorChooser_.ChooseThreshold(
        CollectPriorityLists(), [this](RuviColor color) { return CountMissingSlotsInBoxes(color); },
        forceMinPriority, initialRuviCount, countRuviRemain, thresholds);
}

RuviColor GameManager::ChooseNextBoxColorVer1(bool forceMinPriority) {
    // Without a waiting area nothing crowds it: no relief.
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    const int32_t freeSlots = area ? area->GetSlotLeftToFill() : INT32_MAX;
    return colorChooser_.ChoosePhase(
        CollectPriorityLists(), [this](RuviColor color) { return CountMissingSlotsInBoxes(color); },
        forceMinPriority, dicPhase, freeSlots);
}

RuviColor GameManager::ChooseNextBoxColorPaintBrushEasy() {
    const RuviColor color = BoosterRules::ChooseEasiestBoxColor(
        CollectPriorityLists(), [this](RuviColor c) { return CountMissingSlotsInBoxes(c); },
        [](int32_t count) { return platform::Random::Range(0, count); });
    // Nothing is paid when no colour was found, and the threshold pacing has no phase budget to
    // charge.
    if (color != RuviColor::None && runPacing == LevelPacing::Phase)
        NextBoxColorChooser::PayPaintBrushBudget(dicPhase);
    return color;
}

RuviColor GameManager::ChooseNextBoxColorRevive() {
    WaitingAreaManager* area = WaitingAreaManager::Instance();
    // Without a waiting area there are no waiting pieces to take a colour from, hence None.
    return area ? area->GetColorToUnlockNextBoxRevive() : RuviColor::None;
}
