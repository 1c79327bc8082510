// layer_check ROOT [--map FILE] [--debt FILE] [--write-debt]
// Checks the includes under ROOT against the layer map (ROOT/layers.txt) and the debt list of
// upward includes not yet inverted (ROOT/layers-debt.txt). Exit 0 when clean, 1 with one line per
// problem, 2 on a bad argument or an unreadable map. --write-debt rewrites the debt list with what
// the map does not allow today (a tool for the one who inverts them, never for CI).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LayerCheck.h"

namespace {
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path root;
    std::filesystem::path mapPath, debtPath;
    bool writeDebt = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--map" || arg == "--debt") && i + 1 < argc)
            (arg == "--map" ? mapPath : debtPath) = argv[++i];
        else if (arg == "--write-debt")
            writeDebt = true;
        else if (!arg.empty() && arg[0] != '-' && root.empty())
            root = arg;
        else {
            std::cerr << "layer_check: unknown argument \"" << arg << "\"\n"
                      << "usage: layer_check ROOT [--map FILE] [--debt FILE] [--write-debt]\n";
            return 2;
        }
    }
    if (root.empty()) root = ".";
    if (mapPath.empty()) mapPath = root / "layers.txt";
    if (debtPath.empty()) debtPath = root / "layers-debt.txt";

    std::string mapText;
    if (!ReadFile(mapPath, mapText)) {
        std::cerr << "layer_check: cannot read the layer map " << mapPath << "\n";
        return 2;
    }
    const layer_check::LayerMap map = layer_check::ParseMap(mapText);
    std::string debtText;
    ReadFile(debtPath, debtText);  // no debt list is no debt
    std::vector<std::string> debtErrors;
    auto debt = layer_check::ParseDebt(debtText, debtErrors);
    if (writeDebt) debt.clear();

    const layer_check::Report report = layer_check::Check(root, map, debt);
    if (writeDebt) {
        std::ofstream out(debtPath);
        out << "# Upward includes still to be inverted, one \"file -> include\" a line; the layer check\n"
               "# fails on any upward include not here, and on a line here that no longer occurs.\n";
        std::size_t count = 0;
        for (const auto& key : report.found)
            if (!map.allowed.count(key)) {
                out << key.first << " -> " << key.second << "\n";
                ++count;
            }
        std::cout << "layer_check: wrote " << count << " lines to " << debtPath.string() << "\n";
        return 0;
    }
    for (const std::string& e : debtErrors) std::cout << e << "\n";
    for (const std::string& p : report.problems) std::cout << p << "\n";
    if (!debtErrors.empty() || !report.Clean()) {
        std::cout << "layer_check: " << report.problems.size() + debtErrors.size() << " problems\n";
        return 1;
    }
    std::cout << "layer_check: clean (" << map.allowed.size() << " allowed, " << debt.size() << " in debt)\n";
    return 0;
}
