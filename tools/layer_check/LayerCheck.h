#pragma once
// The layer check: reads the layer map (which layer each source folder belongs to, lowest first)
// and reports every quoted include that runs from a file to a higher layer, every include cycle
// between folders of one layer, and every source folder the map does not place.
//
// Exceptions come from two lists of "file -> include" lines: the map's own allow-list (kept
// short, each line with its reason) and a debt list of upward includes still to be inverted. A
// listed exception that no longer occurs is reported too, so both lists only shrink.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layer_check {

// One folder of the map. `subtree` entries ("shop/offers/**") cover every folder below them that
// no deeper entry names; plain entries cover the files directly in the folder.
struct Unit {
    std::string folder;
    bool subtree = false;
    int layer = 0;
    std::string layerName;
};

struct Include {
    std::string file;    // relative to the root, '/'-separated
    int line = 0;
    std::string target;  // the included file, relative to the root
};

struct LayerMap {
    std::vector<Unit> units;
    // "file -> include" of the allow-list, with its reason.
    std::map<std::pair<std::string, std::string>, std::string> allowed;
    // Folders whose files are never read (build trees, data).
    std::vector<std::string> skipped;
    std::vector<std::string> errors;  // lines of the map that could not be read

    // The unit a file belongs to, or nullptr when the map does not place its folder.
    const Unit* UnitOf(const std::string& file) const;
};

LayerMap ParseMap(const std::string& text);
// "file -> include" pairs, one per line; '#' starts a comment.
std::set<std::pair<std::string, std::string>> ParseDebt(const std::string& text, std::vector<std::string>& errors);

struct Report {
    std::vector<std::string> problems;  // one line each, naming the file and the include
    // Upward includes and cycle edges found, exceptions included (what a debt list would hold).
    std::set<std::pair<std::string, std::string>> found;
    bool Clean() const { return problems.empty(); }
};

// Checks the tree under `root` against the map and the debt list.
Report Check(const std::filesystem::path& root, const LayerMap& map,
             const std::set<std::pair<std::string, std::string>>& debt);

}  // namespace layer_check
