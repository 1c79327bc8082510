#pragma once
// The check display of a level's rope rings, as text: for every shape (and every piece with a bake
// of its own) the stored rings the threads walk, whether they are still the bake of the shape's
// mesh, and the ring view with its spiral path over the mesh. tools/levelgen prints it
// ("levelgen rings <id>").
#include <cstdint>
#include <string>

struct LevelTemplateData;

class RopeRingCheck {
  public:
    struct Result {
        std::string text;
        // Bakes that are missing or no longer match their mesh.
        int32_t staleBakes = 0;
    };
    static Result Describe(const LevelTemplateData& level);
};
