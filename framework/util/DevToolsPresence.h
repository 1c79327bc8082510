#pragma once
// Whether the developer tools are in the scene and showing (active in the hierarchy). A developer
// build's boot sets the query when it makes the overlay; production code asks here instead of
// knowing the tools, so a build without them answers no and links none of them.
// Main thread only.
#include <functional>
#include <utility>

class DevToolsPresence {
  public:
    static bool Active() { return query_ && query_(); }
    // None: no tools.
    static void Set(std::function<bool()> query) { query_ = std::move(query); }

  private:
    static inline std::function<bool()> query_;
};
