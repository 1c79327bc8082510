/*
 * Turns the text of a layer map and a debt list into lookups, then walks a source tree and tests
 * its quoted includes against them. ParseMap and ParseDebt come first, and their results go into
 * Check, which lists the source files, places each one with LayerMap::UnitOf and resolves its
 * includes with ReadIncludes. Upward includes are judged during that walk, while includes between
 * units of one layer are collected and judged afterwards, because a cycle shows only once the
 * edges are all known. Paths are compared as '/'-separated strings relative to the root, so map,
 * lists and tree must spell them alike.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace layer_check {
namespace {

// Carriage returns count as blanks, so a map or list saved with CRLF line ends parses the same. A
// string of blanks only gives "".
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::string StripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// Picks the files whose includes are read. The match is case-sensitive, and an include may still
// lead to a file with another extension.
bool IsSource(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inc";
}

// The '/' test keeps "shopping/a" out of "shop". A folder is not within itself, so callers that
// want that case test equality too; an empty folder holds everything.
bool Within(const std::string& file, const std::string& folder) {
    return folder.empty() || (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
                              file[folder.size()] == '/');
}

// A file directly under the root has the folder "".
std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

// "a -> b" into the pair; false when the line has no arrow.
bool SplitArrow(const std::string& text, std::pair<std::string, std::string>& out, std::string& rest) {
    const auto arrow = text.find("->");
    if (arrow == std::string::npos) return false;
    out.first = Trim(text.substr(0, arrow));
    std::string right = Trim(text.substr(arrow + 2));
    const auto space = right.find_first_of(" \t");
    out.second = space == std::string::npos ? right : right.substr(0, space);
    // Whatever follows the first blank on the right side goes to the caller: "a.cpp -> b.h c"
    // gives the pair (a.cpp, b.h) and the rest "c". Both parsers reject a line with a rest.
    rest = space == std::string::npos ? "" : Trim(right.substr(space));
    return !out.first.empty() && !out.second.empty();
}

// Folds "ui/menu/../b.h" into "ui/b.h" without touching the disk and uses '/' on each platform, so
// that the result can be compared with the map's folders.
std::string Normalise(const fs::path& p) {
    return p.lexically_normal().generic_string();
}

// The quoted includes of a file, resolved to files under the root: relative to the file's own
// folder first (as the compiler looks), then to the root.
std::vector<Include> ReadIncludes(const fs::path& root, const std::string& file) {
    std::vector<Include> out;
    std::ifstream in(root / file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        // Blanks may stand between '#' and the directive, so "#  include" counts too.
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        // An include in angle brackets has no quote and is passed over here.
        const auto open = line.find('"', i + 7);
        if (open == std::string::npos) continue;
        const auto close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        const std::string local = Normalise(fs::path(FolderOf(file)) / name);
        std::string target;
        if (fs::is_regular_file(root / local))
            target = local;
        else if (fs::is_regular_file(root / name))
            target = Normalise(name);
        else
            continue;  // a system or generated header: not the map's business
        out.push_back({file, number, target});
    }
    return out;
}

}  // namespace

const Unit* LayerMap::UnitOf(const std::string& file) const {
    const std::string folder = FolderOf(file);
    const Unit* best = nullptr;
    for (const Unit& unit : units) {
        const bool covers = unit.subtree ? (folder == unit.folder || Within(folder, unit.folder)) : folder == unit.folder;
        if (covers && (!best || unit.folder.size() > best->folder.size() || (!unit.subtree && best->subtree)))
            best = &unit;
    }
    return best;
}

// A bad line adds an error with its line number and parsing goes on, so one run shows them all.
// The order of `units` follows the text, and Check relies on it to tell which include of a cycle
// runs the wrong way.
LayerMap ParseMap(const std::string& text) {
    LayerMap map;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string where = "layer map line " + std::to_string(number) + ": ";
        // Handled before comments are stripped, since the text after '#' is the required reason.
        if (Trim(raw).rfind("allow ", 0) == 0) {
            // The reason is the line's comment: "allow a.cpp -> b.h  # why".
            const std::string body = Trim(raw).substr(6);
            const auto hash = body.find('#');
            std::pair<std::string, std::string> pair;
            std::string rest;
            const std::string reason = hash == std::string::npos ? "" : Trim(body.substr(hash + 1));
            if (!SplitArrow(StripComment(body), pair, rest) || !rest.empty())
                map.errors.push_back(where + "an allowed include is written \"allow FILE -> INCLUDE  # reason\"");
            else if (reason.empty())
                map.errors.push_back(where + "the allowed include " + pair.first + " -> " + pair.second + " gives no reason");
            else
                map.allowed[pair] = reason;
            continue;
        }
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        if (line.rfind("skip ", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string folder;
            while (words >> folder) map.skipped.push_back(folder);
            continue;
        }
        // "N name: folder folder/** ..."
        const auto colon = line.find(':');
        // Without a colon the head is empty and reading the number fails, so that line gets the
        // same error as one with a bad number. It also means the code below runs only with a real
        // colon position.
        std::istringstream head(colon == std::string::npos ? "" : line.substr(0, colon));
        int layer = 0;
        std::string name;
        if (!(head >> layer >> name) || layer <= 0) {
            map.errors.push_back(where + "a layer is written \"N name: folder folder/** ...\"");
            continue;
        }
        std::istringstream folders(line.substr(colon + 1));
        std::string folder;
        while (folders >> folder) {
            Unit unit;
            unit.layer = layer;
            unit.layerName = name;
            if (folder.size() > 3 && folder.compare(folder.size() - 3, 3, "/**") == 0) {
                unit.subtree = true;
                folder.resize(folder.size() - 3);
            }
            unit.folder = folder;
            // The same folder may appear once plain and once as a subtree; only a repeat of the
            // same kind is an error.
            for (const Unit& other : map.units)
                if (other.folder == unit.folder && other.subtree == unit.subtree)
                    map.errors.push_back(where + "the folder " + folder + " is placed twice");
            map.units.push_back(unit);
        }
    }
    return map;
}

// Unlike the allow lines, text after '#' is dropped here, and repeated pairs collapse into one.
std::set<std::pair<std::string, std::string>> ParseDebt(const std::string& text, std::vector<std::string>& errors) {
    std::set<std::pair<std::string, std::string>> debt;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        std::pair<std::string, std::string> pair;
        std::string rest;
        if (!SplitArrow(line, pair, rest) || !rest.empty())
            errors.push_back("debt line " + std::to_string(number) + ": written \"FILE -> INCLUDE\"");
        else
            debt.insert(pair);
    }
    return debt;
}

Report Check(const fs::path& root, const LayerMap& map, const std::set<std::pair<std::string, std::string>>& debt) {
    Report report;
    // Errors of the map count as problems, so a map that was read only in part cannot give an
    // empty report.
    for (const std::string& error : map.errors) report.problems.push_back(error);

    // Every source file of the tree, but for hidden folders and the skipped ones, in a stable order.
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = Normalise(fs::relative(it->path(), root));
        if (it->is_directory()) {
            const bool skip = it->path().filename().string().rfind('.', 0) == 0 ||
                              std::any_of(map.skipped.begin(), map.skipped.end(),
                                          [&](const std::string& s) { return rel == s || Within(rel, s); });
            // Stops the walk from entering the folder, so nothing below it is listed or reported
            // as unplaced.
            if (skip) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(it->path())) files.push_back(rel);
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());

    std::set<std::string> unplaced;
    std::vector<Include> sameLayer;  // includes between different units of one layer
    std::set<std::pair<std::string, std::string>> excused;
    // Call this only for an include already known to break a rule: it records the include in
    // `found`, excused or not, and --write-debt builds the new debt list from that.
    auto excuse = [&](const Include& inc) {
        const std::pair<std::string, std::string> key{inc.file, inc.target};
        report.found.insert(key);
        if (map.allowed.count(key) || debt.count(key)) {
            excused.insert(key);
            return true;
        }
        return false;
    };
    for (const std::string& file : files) {
        const Unit* from = map.UnitOf(file);
        if (!from) {
            // A set, so a folder with many files is reported once.
            unplaced.insert(FolderOf(file));
            continue;
        }
        for (const Include& inc : ReadIncludes(root, file)) {
            const Unit* to = map.UnitOf(inc.target);
            if (!to) continue;  // reported as unplaced with its own folder
            // An include of a lower layer needs no further check.
            if (to->layer > from->layer) {
                if (!excuse(inc))
                    report.problems.push_back(inc.file + ":" + std::to_string(inc.line) + ": includes \"" + inc.target +
                                              "\" (layer " + std::to_string(to->layer) + " " + to->layerName +
                                              ") from layer " + std::to_string(from->layer) + " " + from->layerName);
            } else if (to->layer == from->layer && to != from) {
                sameLayer.push_back(inc);
            }
        }
    }
    for (const std::string& folder : unplaced)
        report.problems.push_back(folder + "/: the layer map places no layer for this folder");

    // Cycles between the units of one layer: within a cycle, an include from a unit listed earlier
    // in the map to one listed later is the one that runs the wrong way.
    std::map<const Unit*, std::set<const Unit*>> edges;
    for (const Include& inc : sameLayer) edges[map.UnitOf(inc.file)].insert(map.UnitOf(inc.target));
    std::function<bool(const Unit*, const Unit*, std::set<const Unit*>&)> reaches =
        [&](const Unit* a, const Unit* b, std::set<const Unit*>& seen) {
            if (a == b) return true;
            // A unit already visited is not searched again; without this a cycle would recurse
            // forever.
            if (!seen.insert(a).second) return false;
            for (const Unit* next : edges[a])
                if (reaches(next, b, seen)) return true;
            return false;
        };
    // A unit's position in the map, taken from its address inside the vector.
    auto index = [&](const Unit* u) { return u - map.units.data(); };
    for (const Include& inc : sameLayer) {
        const Unit* from = map.UnitOf(inc.file);
        const Unit* to = map.UnitOf(inc.target);
        std::set<const Unit*> seen;
        // With units A, B, C listed in that order and includes A to B, B to C and C to A, the
        // first two are reported and the last is not. Any cycle must step forward in the list
        // somewhere, so none goes unnoticed. `excuse` stands last so that harmless includes stay
        // out of `found`.
        if (index(from) < index(to) && reaches(to, from, seen) && !excuse(inc))
            report.problems.push_back(inc.file + ":" + std::to_string(inc.line) + ": includes \"" + inc.target +
                                      "\", closing an include cycle between " + from->folder + " and " + to->folder +
                                      " (layer " + std::to_string(from->layer) + " " + from->layerName + ")");
    }

    for (const auto& [key, reason] : map.allowed)
        if (!report.found.count(key))
            report.problems.push_back("allowed include no longer made: " + key.first + " -> " + key.second);
    // A debt line must have excused something in this run, and must not repeat an allowed include,
    // which needs no debt.
    for (const auto& key : debt)
        if (!excused.count(key) || map.allowed.count(key))
            report.problems.push_back("debt paid, remove its line: " + key.first + " -> " + key.second);
    return report;
}

}  // namespace layer_check
