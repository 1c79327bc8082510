/*
 * Builds one list of level sets from the fixed wiring and the design-set sheet, gives each set its
 * pacing from the "levelSets" sheet, and answers queries by id or by remote key and value. The
 * list lives in one function-local static state. Queries pass through EnsureBuilt, which rebuilds
 * only when the resolved config asset or its sheets differ from those of the last build. Wired
 * sets are added before design sets, and that order settles which one wins when two share an id or
 * a selector.
 */
#include "gameplay/level_data/LevelSetCatalog.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "gameplay/level_data/LevelDesignText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"

using LevelDesignText::Quoted;
using LevelDesignText::Trim;

// ---------------------------------------------------------------- design-set table

const std::vector<LevelDesignSetTable::Entry>& LevelDesignSetTable::Baseline() {
    static const std::vector<Entry> baseline{{1, "H"}, {2, "K"}, {3, "T"}};
    return baseline;
}

std::string LevelDesignSetTable::BaselineText() {
    std::string text;
    for (const Entry& entry : Baseline()) {
        if (!text.empty()) text += ", ";
        text += platform::Format("{0} = {1}", entry.first, entry.second);
    }
    return text;
}

void LevelDesignSetTable::Add(int32_t number, const std::string& suffix) {
    entries_.emplace_back(number, suffix);
}

// Leaves suffix untouched when the number is unknown.
bool LevelDesignSetTable::TryGetSuffix(int32_t number, std::string& suffix) const {
    for (const Entry& entry : entries_)
        if (entry.first == number) {
            suffix = entry.second;
            return true;
        }
    return false;
}

// Tests run from number to suffix to duplicate, and a refused row leaves one warning and no entry.
// With A reserved, the rows (0, X), (2, B), (2, C), (5, A) give 2 = B and 5 = A with three
// warnings: two for refused rows and one for the shared suffix.
LevelDesignSetTable LevelDesignSetTable::Build(const std::vector<LevelDesignSetDefinition>& rows,
                                               const std::vector<std::string>& reservedSuffixes) {
    LevelDesignSetTable table;
    for (const LevelDesignSetDefinition& row : rows) {
        if (row.designSet < 1) {
            table.warnings_.push_back(
                platform::Format("Sheet 'levelDesignSets' co designSet = {0}, chi nhan so > 0 ",
                                 row.designSet) +
                "(0 luon la bo mac dinh). Bo qua dong nay.");
            continue;
        }
        // Trimmed before the tests, because this text becomes both the template suffix and the set
        // id, where a stray blank would break the match.
        const std::string suffix = Trim(row.prefabSuffix);
        if (suffix.empty()) {
            table.warnings_.push_back(
                platform::Format("Sheet 'levelDesignSets' co designSet = {0} nhung prefabSuffix rong. ",
                                 row.designSet) +
                "Bo qua dong nay.");
            continue;
        }
        std::string first;
        if (table.TryGetSuffix(row.designSet, first)) {
            table.warnings_.push_back(
                platform::Format("Sheet 'levelDesignSets' trung designSet = {0} ", row.designSet) + "(" +
                Quoted(first) + " va " + Quoted(suffix) + "), giu dong dau: " + Quoted(first) + ".");
            continue;
        }
        // A warning only, with no continue: the row is still added below. Two numbers with the
        // same suffix are likewise both kept, without a warning.
        if (std::find(reservedSuffixes.begin(), reservedSuffixes.end(), suffix) != reservedSuffixes.end())
            table.warnings_.push_back(
                platform::Format("Sheet 'levelDesignSets': designSet = {0} dung suffix ", row.designSet) +
                Quoted(suffix) +
                " trung voi bo cua level_flow_ver / level_flow_ver_2, prefab se dung chung.");
        table.Add(row.designSet, suffix);
    }
    // Applies when the sheet is empty and also when every row was refused. One accepted row is
    // enough to keep the whole baseline out, so the two are never mixed.
    if (table.entries_.empty()) {
        table.warnings_.push_back(
            "Sheet 'levelDesignSets' chua co dong hop le nao, dung bang mac dinh trong code (" +
            BaselineText() + "). Them sheet vao GeneralConfig.xlsx roi import lai.");
        for (const Entry& entry : Baseline()) table.Add(entry.first, entry.second);
        table.usedBaseline_ = true;
    }
    return table;
}

// ---------------------------------------------------------------- set catalogue

namespace {

constexpr const char* KeyDesignSet = "level_design_set";

struct CatalogState {
    // Needed besides the pointers: with no config these are null and the instance is 0, just as in
    // a new state, which would otherwise pass for already built.
    bool built = false;
    std::unordered_map<std::string, LevelSet> byId;  // the first set of an id
    std::vector<LevelSet> all;                       // every set, in the order added
    // The sheet lists the catalogue was built from, by identity. The asset's instance id guards
    // against a new asset that happens to reuse a freed one's address.
    const std::vector<LevelSetDefinition>* builtFrom = nullptr;
    const std::vector<LevelDesignSetDefinition>* builtFromDesignSets = nullptr;
    int32_t builtFromInstance = 0;
};

CatalogState& State() {
    static CatalogState state;
    return state;
}

std::string KnownPacingsText() {
    std::string text;
    for (LevelPacing pacing : {LevelPacing::Threshold, LevelPacing::Phase}) {
        if (!text.empty()) text += ", ";
        text += platform::Format("{0} = {1}", static_cast<int32_t>(pacing), LevelPacingName(pacing));
    }
    return text;
}

// Unset becomes Threshold silently, as a row may leave the pacing open; any other unknown number
// gives the same result with a warning.
LevelPacing ParsePacing(int32_t raw, const std::string& id) {
    if (raw == static_cast<int32_t>(LevelPacing::Threshold) ||
        raw == static_cast<int32_t>(LevelPacing::Phase))
        return static_cast<LevelPacing>(raw);
    if (raw != static_cast<int32_t>(LevelPacing::Unset))
        platform::Debug::LogWarning("[LevelDesign] Bo " + Quoted(id) + " co pacing = " + std::to_string(raw) +
                                    ", build nay chua biet so do " + "(dang hieu: " + KnownPacingsText() +
                                    "), dung Threshold.");
    return LevelPacing::Threshold;
}

// Scratch data of one build. The row pointers lead into the config's own list, so they must not be
// kept beyond it.
struct SheetRows {
    std::unordered_map<std::string, const LevelSetDefinition*> byId;
    std::vector<std::string> ids;  // in sheet order, for the "never chosen" warnings
    std::set<std::string> taken;
};

void AddSet(CatalogState& state, SheetRows& rows, const std::string& id, const std::string& suffix,
            const std::string& key, int32_t value) {
    LevelSet set{id, suffix, LevelPacing::Threshold, key, value};
    if (auto row = rows.byId.find(id); row != rows.byId.end()) {
        set.Pacing = ParsePacing(row->second->pacing, id);
        // Records that a selector reaches this sheet row; ids left out are reported at the end of
        // the build.
        rows.taken.insert(id);
    } else {
        platform::Debug::LogWarning("[LevelDesign] Sheet 'levelSets' chua co dong cho bo " + Quoted(id) +
                                    ", dung Threshold. Them dong do vao sheet trong GeneralConfig.xlsx.");
    }
    // emplace keeps the first set of an id, while the list below takes every set. It has to copy
    // here, because the next line moves the set away.
    state.byId.emplace(id, set);
    state.all.push_back(std::move(set));
}

}  // namespace

const std::vector<LevelSetCatalog::LevelSetWiring>& LevelSetCatalog::Wiring() {
    static const std::vector<LevelSetWiring> wiring{
        {DefaultSetId, "", "", 0},
        {"A", "A", "level_flow_ver", 1},
        {"D", "D", "level_flow_ver", 4},
        {"F", "F", "level_flow_ver_2", 1},
    };
    return wiring;
}

const std::vector<std::string>& LevelSetCatalog::WiringSuffixes() {
    static const std::vector<std::string> suffixes = [] {
        std::vector<std::string> list;
        for (const LevelSetWiring& wiring : Wiring())
            if (!wiring.PrefabSuffix.empty()) list.push_back(wiring.PrefabSuffix);
        return list;
    }();
    return suffixes;
}

GeneralConfig* LevelSetCatalog::ResolveConfig() {
    // Asking the cache first means that a query never starts loading the asset itself. Until it is
    // loaded the fallback source is asked, so the answer can change from one call to the next.
    if (platform::Resources::IsCached(GeneralConfig::Path))
        if (GeneralConfig* loaded = platform::Resources::Load<GeneralConfig>(GeneralConfig::Path))
            return loaded;
    return FallbackConfigSource ? FallbackConfigSource() : nullptr;
}

void LevelSetCatalog::EnsureBuilt() {
    CatalogState& state = State();
    GeneralConfig* config = ResolveConfig();
    const std::vector<LevelSetDefinition>* sets = config ? &config->levelSets : nullptr;
    const std::vector<LevelDesignSetDefinition>* designSets = config ? &config->levelDesignSets : nullptr;
    const int32_t instance = config ? config->GetInstanceID() : 0;
    // Compares identity, not content: rows edited in place inside the same asset go unnoticed
    // until Invalidate is called. The early return also keeps the sheet warnings to one round per
    // build.
    if (state.built && state.builtFrom == sets && state.builtFromDesignSets == designSets &&
        state.builtFromInstance == instance)
        return;

    state.byId.clear();
    state.all.clear();
    state.builtFrom = sets;
    state.builtFromDesignSets = designSets;
    state.builtFromInstance = instance;
    state.built = true;

    SheetRows rows;
    if (sets) {
        // Builds the row index before any set is added, since AddSet looks up its pacing there.
        // The first row of an id wins, and rows with a blank id are skipped without a warning.
        for (const LevelSetDefinition& row : *sets) {
            std::string id = Trim(row.setId);
            if (id.empty()) continue;
            if (rows.byId.count(id)) {
                platform::Debug::LogWarning("[LevelDesign] Sheet 'levelSets' co setId trung: " + Quoted(id) +
                                            ", bo qua dong sau.");
                continue;
            }
            rows.byId.emplace(id, &row);
            rows.ids.push_back(id);
        }
    }

    for (const LevelSetWiring& wiring : Wiring())
        AddSet(state, rows, wiring.SetId, wiring.PrefabSuffix, wiring.ConfigKey, wiring.ConfigValue);

    static const std::vector<LevelDesignSetDefinition> noRows;
    // Without a config the empty list makes the table fall back to its baseline, so the catalogue
    // still holds seven sets: default, A, D, F, H, K and T, all with Threshold.
    const LevelDesignSetTable table = BuildDesignSetTable(designSets ? *designSets : noRows);
    for (const std::string& warning : table.Warnings())
        platform::Debug::LogWarning("[LevelDesign] " + warning);
    // The suffix doubles as the set id, so the pacing for 1 = H has to stand in a "levelSets" row
    // with setId H. A design set with suffix A shares its id with the wired A: TryGet returns the
    // wired one, and the design set is found through its selector.
    for (const auto& [number, suffix] : table.Entries())
        AddSet(state, rows, suffix, suffix, KeyDesignSet, number);

    // Must follow both rounds of AddSet, as rows.taken is complete only then.
    for (const std::string& id : rows.ids)
        if (!rows.taken.count(id))
            platform::Debug::LogWarning(
                "[LevelDesign] Sheet 'levelSets' co bo " + Quoted(id) +
                " nhung khong remote key nao chon duoc no. Bo cua level_design_set: them dong vao sheet "
                "levelDesignSets voi prefabSuffix = setId. Bo cua level_flow_ver: them mot dong vao "
                "LevelSetCatalog.Wiring.");
}

LevelSet LevelSetCatalog::Default() {
    LevelSet set;
    if (TryGet(DefaultSetId, set)) return set;
    return LevelSet{DefaultSetId, "", LevelPacing::Threshold, "", 0};
}

bool LevelSetCatalog::TryGetBySelector(std::string_view key, int32_t value, LevelSet& set) {
    EnsureBuilt();
    // Walks the full list instead of the id map, which lacks the later sets of a repeated id. The
    // empty key with value 0 selects the default set.
    for (const LevelSet& candidate : State().all)
        if (candidate.ConfigValue == value && candidate.ConfigKey == key) {
            set = candidate;
            return true;
        }
    return false;
}

bool LevelSetCatalog::TryGet(const std::string& setId, LevelSet& set) {
    if (setId.empty()) return false;
    EnsureBuilt();
    auto found = State().byId.find(setId);
    if (found == State().byId.end()) return false;
    // Copies the set, so the caller's value survives a later rebuild.
    set = found->second;
    return true;
}

// The reference leads into the shared state. A later query can rebuild the list and Invalidate
// empties it, so do not hold on to it or its elements across such calls.
const std::vector<LevelSet>& LevelSetCatalog::All() {
    EnsureBuilt();
    return State().all;
}

void LevelSetCatalog::Invalidate() {
    CatalogState& state = State();
    state.built = false;
    state.byId.clear();
    state.all.clear();
    state.builtFrom = nullptr;
    state.builtFromDesignSets = nullptr;
    state.builtFromInstance = 0;
}

LevelDesignSetTable LevelSetCatalog::BuildDesignSetTable(const std::vector<LevelDesignSetDefinition>& rows) {
    return LevelDesignSetTable::Build(rows, WiringSuffixes());
}

// Builds a new table on each call, apart from the catalogue, and leaves the warnings in it
// unlogged. An asset with an empty sheet still yields the baseline table; only a missing asset
// yields none.
std::optional<LevelDesignSetTable> LevelSetCatalog::CurrentDesignSetTable() {
    GeneralConfig* config = ResolveConfig();
    if (!config) return std::nullopt;
    return BuildDesignSetTable(config->levelDesignSets);
}
