/*
 * Turns level files in JSON into playable object trees and writes level data back as the same
 * JSON. Register hooks two path families to Build, which checks the path, reads the file, gets
 * parsed data from a cache keyed by file name and compared by full text, logs warnings and then
 * has BuildLevel fill the given root. Parse reads through one Reader that keeps the first error,
 * and shapes must be read before the pieces that name them. Parsed data, rope bakes and meshes are
 * shared between builds, while the reason of the last failed build sits in one static string.
 */
#include "gameplay/level_data/LevelTemplates.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RopeBakeUtil.h"
#include "gameplay/model/RuviDecoration.h"
#include "gameplay/model/SpecialDecor.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/tutorials/TutorialTargetMarker.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/json/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

using platform::JsonDocument;

using platform::Quaternion;
using platform::Vector3;

namespace {

// Far beyond any level; a bigger file is refused instead of read into memory.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;
// Bounds that keep a wrong number in a file from asking for absurd amounts of objects.
constexpr int64_t kMaxInnerCount = 64;
// Also the highest tutorial marker order a piece may give. With kMaxInnerCount it caps a level at
// 4096 * 65 = 266240 layers, far inside the int32_t totals counted below.
constexpr int64_t kMaxPieces = 4096;
constexpr int64_t kMaxSegments = 64;

// ---------------------------------------------------------------- reading

// Strict typed reads that name the place of a bad value in the file ("pieces[3].initColor"). The
// first failure's message is the one kept.
class Reader {
  public:
    // The list is borrowed and must outlive the reader. Null is allowed and turns the unknown-key
    // check off.
    explicit Reader(std::vector<std::string>* warnings) : warnings_(warnings) {}

    // Returns false in every case, so a check can end in "return r.Fail(...)" or "test ||
    // Fail(...)". Later failures leave the message alone, which keeps the error at the place where
    // reading first went wrong.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    bool ok() const { return error.empty(); }

    // Warns about keys the format does not know (typos, or fields of a newer format).
    void CheckKeys(const JsonDocument& object, const std::string& where,
                   std::initializer_list<const char*> known) {
        // Unknown keys do not fail the read, so without a list to write to there is nothing to
        // look for.
        if (!warnings_) return;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* key : known) found = found || it.key() == key;
            if (!found) warnings_->push_back(where + ": unknown key \"" + it.key() + "\" ignored");
        }
    }

    // The result points into the document and lives only as long as it does. An absent key gives
    // null, and only a required one records an error, so callers of a required key can return
    // false on null without a message of their own. A key whose value is JSON null counts as
    // present and then fails the type check that follows.
    const JsonDocument* Member(const JsonDocument& object, const char* key, const std::string& where,
                               bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    // Relies on the short circuit: Fail runs, and records its message, only when the value is not
    // an object.
    bool Object(const JsonDocument& value, const std::string& where) {
        return value.is_object() || Fail(where, "expected an object");
    }

    // The checks Int and Float make, without the place: a level has thousands of numbers, and the
    // place is named only for one that fails (by the full read, which then fails the same way).
    static bool IntOk(const JsonDocument& value, int64_t min, int64_t max, int64_t& out) {
        if (!value.is_number_integer()) return false;
        // Must come before the signed read: 18446744073709551615 taken as int64_t would turn into
        // -1 and could pass a range that allows negatives. The cast of max expects a max of zero
        // or more, which holds for the callers here.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max)) return false;
        const int64_t v = value.get<int64_t>();
        if (v < min || v > max) return false;
        // Written only after each check has passed, so a failed read leaves the caller's value as
        // it was.
        out = v;
        return true;
    }
    static bool FloatOk(const JsonDocument& value, double min, double max, float& out) {
        if (!value.is_number()) return false;
        const double v = value.get<double>();
        // The range is tested on the double, before narrowing. The limits passed in here are at
        // most 1e6 in size, so the cast to float cannot overflow.
        if (!std::isfinite(v) || v < min || v > max) return false;
        out = static_cast<float>(v);
        return true;
    }

    // The checks of IntOk, and on a failure the reason, at the place.
    bool Int(const JsonDocument& value, const std::string& where, int64_t min, int64_t max, int64_t& out) {
        if (IntOk(value, min, max, out)) return true;
        if (!value.is_number_integer()) return Fail(where, "expected an integer");
        // This case gets a message without the number, because the value may not fit the int64_t
        // that the message below prints.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
            return Fail(where, "out of range");
        return Fail(where, std::to_string(value.get<int64_t>()) + " is outside " + std::to_string(min) + ".." +
                               std::to_string(max));
    }
    template <class T>
    bool IntMember(const JsonDocument& object, const char* key, const std::string& where, int64_t min,
                   int64_t max, T& out, bool required = true) {
        const JsonDocument* value = Member(object, key, where, required);
        // An absent optional key is a success that leaves out untouched, so the default in the
        // target struct stands. An absent required key has already been recorded by Member.
        if (!value) return !required;
        int64_t v = 0;
        // The joined name is built only when IntOk has failed. Int then repeats the same checks
        // and always fails too, this time with the place and reason.
        if (!IntOk(*value, min, max, v) && !Int(*value, where + "." + key, min, max, v)) return false;
        // The cast does not check T again, so the min and max given by the caller must fit the
        // target field.
        out = static_cast<T>(v);
        return true;
    }

    bool Float(const JsonDocument& value, const std::string& where, double min, double max, float& out) {
        if (FloatOk(value, min, max, out)) return true;
        // Only two reasons are possible here: a value that is a number can have failed only on its
        // range or on not being finite.
        return Fail(where, value.is_number() ? "out of range" : "expected a number");
    }
    bool FloatMember(const JsonDocument& object, const char* key, const std::string& where, double min,
                     double max, float& out, bool required = true) {
        const JsonDocument* value = Member(object, key, where, required);
        if (!value) return !required;
        if (FloatOk(*value, min, max, out)) return true;
        return Float(*value, where + "." + key, min, max, out);
    }

    bool BoolMember(const JsonDocument& object, const char* key, const std::string& where, bool& out) {
        const JsonDocument* value = Member(object, key, where, false);
        // Flags are always optional; a missing one keeps the value the struct started with.
        if (!value) return true;
        if (!value->is_boolean()) return Fail(where + "." + key, "expected true or false");
        out = value->get<bool>();
        return true;
    }

    bool StringMember(const JsonDocument& object, const char* key, const std::string& where, std::string& out,
                      bool required = true) {
        const JsonDocument* value = Member(object, key, where, required);
        if (!value) return !required;
        // An empty string is refused with the same message as a wrong type, so a string that was
        // read has at least one character.
        if (!value->is_string() || value->get<std::string>().empty())
            return Fail(where + "." + key, "expected a non-empty string");
        out = value->get<std::string>();
        return true;
    }

    bool Array(const JsonDocument& value, const std::string& where, size_t maxSize) {
        if (!value.is_array()) return Fail(where, "expected a list");
        // Checked before the caller loops or allocates, so an oversized list costs nothing beyond
        // its parsing.
        if (value.size() > maxSize) return Fail(where, "too many entries");
        return true;
    }

    bool Floats(const JsonDocument& object, const char* key, const std::string& where, size_t count,
                float* out, bool required) {
        const JsonDocument* value = Member(object, key, where, required);
        if (!value) return !required;
        // First pass without any names. It stops at the first bad number, and read then falls
        // short of count, which sends the list to the second pass below.
        if (value->is_array() && value->size() == count) {
            size_t read = 0;
            while (read < count && FloatOk((*value)[read], -1e6, 1e6, out[read])) ++read;
            if (read == count) return true;
        }
        const std::string at = where + "." + key;
        if (!value->is_array() || value->size() != count)
            return Fail(at, "expected a list of " + std::to_string(count) + " numbers");
        // Second pass, reached only when some number failed. It reads the list again from the
        // start with a name for each entry, such as "pieces[3].position[1]", and stops at the same
        // bad one. The entries before it have been written to out by then, which is why Vector and
        // Rotation pass a local array.
        for (size_t i = 0; i < count; ++i)
            if (!Float((*value)[i], at + "[" + std::to_string(i) + "]", -1e6, 1e6, out[i])) return false;
        return true;
    }
    bool Vector(const JsonDocument& object, const char* key, const std::string& where, Vector3& out,
                bool required) {
        // Starting from the current value means that an absent optional vector is written back
        // unchanged.
        float v[3] = {out.x, out.y, out.z};
        if (!Floats(object, key, where, 3, v, required)) return false;
        out = Vector3(v[0], v[1], v[2]);
        return true;
    }
    // [x, y, z, w], as written; the builder normalises it, since files keep a few decimals only.
    bool Rotation(const JsonDocument& object, const char* key, const std::string& where, Quaternion& out,
                  bool required) {
        float v[4] = {out.x, out.y, out.z, out.w};
        if (!Floats(object, key, where, 4, v, required)) return false;
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        // The builder divides by this length when it normalises, so a near-zero quaternion has to
        // stop here. Any other length is accepted: [0, 0, 0, 2] has length 2 and is normalised to
        // [0, 0, 0, 1].
        if (length < 1e-4f) return Fail(where + "." + key, "not a rotation (zero length)");
        // The constructor takes w first while the file and v keep w last, hence v[3] in front.
        out = Quaternion(v[3], v[0], v[1], v[2]);
        return true;
    }

    // The check Color makes, without the place (see IntOk).
    static bool ColorOk(const JsonDocument& value, bool allowNone, RuviColor& out) {
        if (!value.is_number_integer()) return false;
        const int64_t v = value.get<int64_t>();
        // None passes only where the caller allows it, which is for inner layers whose colour
        // comes from the pool.
        if (!(v >= 0 && v < RuviRealColorCount) && !(allowNone && v == static_cast<int64_t>(RuviColor::None)))
            return false;
        out = static_cast<RuviColor>(v);
        return true;
    }

    bool Color(const JsonDocument& value, const std::string& where, bool allowNone, RuviColor& out) {
        if (ColorOk(value, allowNone, out)) return true;
        if (!value.is_number_integer()) return Fail(where, "expected a colour number");
        return Fail(where, std::to_string(value.get<int64_t>()) + " is not a real colour (0..20)");
    }

    // Empty means no failure so far. Parse hands this text to its caller.
    std::string error;

  private:
    std::vector<std::string>* warnings_;
};

// Names a list entry as it appears in messages: At("pieces", 3) gives "pieces[3]", counted from 0.
std::string At(const std::string& list, size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

// Fills the level-wide part of the data. Only the thresholds are required; without random colours
// or phases those lists stay empty. On false the data may be partly filled, and Parse then drops
// it whole.
bool ReadHolder(Reader& r, const JsonDocument& holder, LevelTemplateData& data) {
    const std::string where = "holder";
    if (!r.Object(holder, where)) return false;
    r.CheckKeys(holder, where, {"boxSpawnThresholds", "randomColorEntries", "phases"});

    if (const JsonDocument* thresholds = r.Member(holder, "boxSpawnThresholds", where, true)) {
        const std::string at = where + ".boxSpawnThresholds";
        if (!r.Array(*thresholds, at, 64)) return false;
        // The threshold-paced box choice reads four stages.
        if (thresholds->size() < 4) return r.Fail(at, "needs at least 4 entries");
        // The entries are appended below, so any defaults must go first or the file's values would
        // land behind them.
        data.boxSpawnThresholds.clear();
        for (size_t i = 0; i < thresholds->size(); ++i) {
            int64_t v = 0;
            if (!r.Int((*thresholds)[i], At(at, i), 0, 100, v)) return false;
            data.boxSpawnThresholds.push_back(static_cast<int32_t>(v));
        }
    } else {
        return false;
    }

    if (const JsonDocument* entries = r.Member(holder, "randomColorEntries", where, false)) {
        const std::string at = where + ".randomColorEntries";
        if (!r.Array(*entries, at, 1024)) return false;
        for (size_t i = 0; i < entries->size(); ++i) {
            const JsonDocument& entry = (*entries)[i];
            const std::string e = At(at, i);
            if (!r.Object(entry, e)) return false;
            r.CheckKeys(entry, e, {"color", "count"});
            ColorCountEntry out;
            const JsonDocument* color = r.Member(entry, "color", e, true);
            if (!color || !r.Color(*color, e + ".color", false, out.color)) return false;
            // With at most 1024 entries of at most 100000 each, the pool sums to 102400000 at
            // most, which fits the int32_t used by RandomPoolCount.
            if (!r.IntMember(entry, "count", e, 0, 100000, out.count)) return false;
            data.randomColorEntries.push_back(out);
        }
    }

    if (const JsonDocument* phases = r.Member(holder, "phases", where, false)) {
        const std::string at = where + ".phases";
        if (!r.Array(*phases, at, 1024)) return false;
        for (size_t i = 0; i < phases->size(); ++i) {
            const JsonDocument& phase = (*phases)[i];
            const std::string e = At(at, i);
            if (!r.Object(phase, e)) return false;
            r.CheckKeys(phase, e, {"PhaseId", "RuviCount", "Difficults"});
            PhaseInfo out;
            if (!r.IntMember(phase, "PhaseId", e, 0, 1000000, out.PhaseId)) return false;
            // 1024 phases of 1000000 add up to 1024000000, still inside the int32_t sum in
            // WarnAboutCounts. Raising either limit needs that sum looked at again.
            if (!r.IntMember(phase, "RuviCount", e, 0, 1000000, out.RuviCount)) return false;
            if (const JsonDocument* classes = r.Member(phase, "Difficults", e, false)) {
                if (!r.Array(*classes, e + ".Difficults", 64)) return false;
                for (size_t k = 0; k < classes->size(); ++k) {
                    int64_t v = 0;
                    // Others serves as the top of the range, so an enum value placed after it
                    // would be refused here until this bound is moved.
                    if (!r.Int((*classes)[k], At(e + ".Difficults", k), 0,
                               static_cast<int64_t>(PhaseDiffcult::Others), v))
                        return false;
                    out.Difficults.push_back(static_cast<PhaseDiffcult>(v));
                }
            }
            data.phases.push_back(std::move(out));
        }
    }
    // Each failing path above has already returned, so this is true whenever it is reached without
    // a recorded error.
    return r.ok();
}

// Only the surface is required. Name, position, rotation, scale and core radius keep the defaults
// of LevelModelData when the file leaves them out.
bool ReadModel(Reader& r, const JsonDocument& model, LevelTemplateData& data) {
    const std::string where = "model";
    if (!r.Object(model, where)) return false;
    r.CheckKeys(model, where, {"name", "position", "rotation", "scale", "surface", "coreRadius"});
    LevelModelData& out = data.model;
    if (!r.StringMember(model, "name", where, out.name, false)) return false;
    if (!r.Vector(model, "position", where, out.position, false)) return false;
    if (!r.Rotation(model, "rotation", where, out.rotation, false)) return false;
    if (!r.Vector(model, "scale", where, out.scale, false)) return false;
    const JsonDocument* surface = r.Member(model, "surface", where, true);
    if (!surface || !r.Object(*surface, where + ".surface")) return false;
    r.CheckKeys(*surface, where + ".surface", {"kind", "radius"});
    std::string kind;
    if (!r.StringMember(*surface, "kind", where + ".surface", kind)) return false;
    // The kind is checked but not stored, since a sphere is the one surface accepted. Write puts
    // "sphere" back as a fixed word.
    if (kind != "sphere") return r.Fail(where + ".surface.kind", "unknown surface \"" + kind + "\"");
    if (!r.FloatMember(*surface, "radius", where + ".surface", 1e-3, 1e4, out.surfaceRadius)) return false;
    if (!r.FloatMember(model, "coreRadius", where, 0, 1e4, out.coreRadius, false)) return false;
    // Runs after both radii are known and also covers a default core radius when the file gives
    // none. Equal radii are refused as well: surface 5 with core 5 fails, core 4.9 passes. A core
    // of 0 means no core collider.
    if (out.coreRadius >= out.surfaceRadius)
        return r.Fail(where + ".coreRadius", "must be smaller than the surface radius");
    return true;
}

// A rope bake: the mesh counts and v range it was made from, and its rings of [x, y, z] points (at
// most POINTS_PER_RING each, as the bake never keeps more).
bool ReadRopeBake(Reader& r, const JsonDocument& value, const std::string& at,
                  std::optional<RopeRingBakeData>& out) {
    if (!r.Object(value, at)) return false;
    r.CheckKeys(value, at, {"uv2MinY", "uv2MaxY", "vertexCount", "triCount", "uv2Count", "rings"});
    // Filled on the side and moved into out at the very end, so a bake that fails half way never
    // reaches the piece or shape.
    RopeRingBakeData bake;
    if (!r.FloatMember(value, "uv2MinY", at, -1e6, 1e6, bake.uv2MinY)) return false;
    if (!r.FloatMember(value, "uv2MaxY", at, -1e6, 1e6, bake.uv2MaxY)) return false;
    // Equal ends are accepted, giving a range of zero height.
    if (bake.uv2MaxY < bake.uv2MinY) return r.Fail(at + ".uv2MaxY", "is below uv2MinY");
    // The counts are later compared with int32_t mesh sizes, so the file may not go beyond what
    // that type holds.
    constexpr int64_t maxCount = std::numeric_limits<int32_t>::max();
    if (!r.IntMember(value, "vertexCount", at, 0, maxCount, bake.vertexCount)) return false;
    if (!r.IntMember(value, "triCount", at, 0, maxCount, bake.triCount)) return false;
    if (!r.IntMember(value, "uv2Count", at, 0, maxCount, bake.uv2Count)) return false;
    const JsonDocument* rings = r.Member(value, "rings", at, true);
    const std::string list = at + ".rings";
    // The same 4096 is the highest ring sample count a piece may ask for, so a full bake for such
    // a piece still fits.
    if (!rings || !r.Array(*rings, list, 4096)) return false;
    for (size_t i = 0; i < rings->size(); ++i) {
        const JsonDocument& ringValue = (*rings)[i];
        // An empty ring passes; only a value that is not a list or has too many points is turned
        // away.
        if (!ringValue.is_array() || ringValue.size() > RopeBakeUtil::POINTS_PER_RING) {
            // Called for its message alone. The condition above is the same one Array tests, so
            // this call is certain to fail and record why.
            r.Array(ringValue, At(list, i), RopeBakeUtil::POINTS_PER_RING);
            return false;
        }
        RingPoints ring;
        for (size_t k = 0; k < ringValue.size(); ++k) {
            const JsonDocument& point = ringValue[k];
            float v[3] = {0, 0, 0};
            bool ok = point.is_array() && point.size() == 3;
            // The ok in the loop condition stops at the first bad coordinate and skips the loop
            // when the point has the wrong shape, so point[c] is never read out of range.
            for (size_t c = 0; ok && c < 3; ++c) ok = Reader::FloatOk(point[c], -1e6, 1e6, v[c]);
            if (!ok) {
                // Named only for the point that fails.
                const std::string pointAt = At(At(list, i), k);
                if (!point.is_array() || point.size() != 3)
                    return r.Fail(pointAt, "expected a list of 3 numbers");
                // Repeats the failed reads with names, giving places such as
                // "shapes.a.ropeBakeData.rings[2][5][1]". One of the three is known to be bad, so
                // the loop ends in the return.
                for (size_t c = 0; c < 3; ++c)
                    if (!r.Float(point[c], At(pointAt, c), -1e6, 1e6, v[c])) return false;
            }
            ring.points.emplace_back(v[0], v[1], v[2]);
        }
        bake.rings.push_back(std::move(ring));
    }
    out = std::move(bake);
    return true;
}

// Must run before any piece is read, since ReadPiece looks its shape up in the map filled here.
bool ReadShapes(Reader& r, const JsonDocument& shapes, LevelTemplateData& data) {
    const std::string where = "shapes";
    if (!r.Object(shapes, where)) return false;
    if (shapes.empty()) return r.Fail(where, "no shape");
    for (auto it = shapes.begin(); it != shapes.end(); ++it) {
        const std::string at = where + "." + it.key();
        if (!r.Object(it.value(), at)) return false;
        r.CheckKeys(it.value(), at, {"kind", "radius", "height", "segments", "ropeBakeData"});
        LevelPieceShape shape;
        if (!r.StringMember(it.value(), "kind", at, shape.kind)) return false;
        // The geometry builder knows only the puck, so another kind has to stop here rather than
        // be built as one.
        if (shape.kind != "puck") return r.Fail(at + ".kind", "unknown shape kind \"" + shape.kind + "\"");
        if (!r.FloatMember(it.value(), "radius", at, 1e-4, 1e3, shape.radius)) return false;
        if (!r.FloatMember(it.value(), "height", at, 1e-4, 1e3, shape.height)) return false;
        // Three segments are the fewest that enclose an area. When the key is absent the default
        // of LevelPieceShape is used without this range check.
        if (!r.IntMember(it.value(), "segments", at, 3, kMaxSegments, shape.segments, false)) return false;
        if (const JsonDocument* bake = r.Member(it.value(), "ropeBakeData", at, false))
            if (!ReadRopeBake(r, *bake, at + ".ropeBakeData", shape.ropeBakeData)) return false;
        // Stored under the name from the file. The name only links pieces to shapes; the template
        // key is made from the dimensions.
        data.shapes[it.key()] = shape;
    }
    return true;
}

// Reads one piece into out, which must come in freshly made because the lists are appended to. The
// level data is needed only for its shapes.
bool ReadPiece(Reader& r, const JsonDocument& piece, const std::string& at, const LevelTemplateData& data,
               LevelPieceData& out) {
    if (!r.Object(piece, at)) return false;
    r.CheckKeys(piece, at,
                {"initColor", "totalInnerCount", "innerColorTypes", "innerFixedColors", "shape", "position",
                 "rotation", "scale", "decorations", "specialDecorations", "overrideRingCount", "overrideRingSampleCount",
                 "ropeBakeData", "lastLayerKeyThreshold", "popUpTime", "popDownTime", "popScaleFactor",
                 "tutorialMarker"});
    const JsonDocument* color = r.Member(piece, "initColor", at, true);
    if (!color || (!Reader::ColorOk(*color, false, out.initColor) &&
                   !r.Color(*color, at + ".initColor", false, out.initColor)))
        return false;
    // Counts the layers under the outer one, so 0 is a piece with a single layer and 2 a piece
    // with three.
    if (!r.IntMember(piece, "totalInnerCount", at, 0, kMaxInnerCount, out.totalInnerCount, false))
        return false;

    // Entry k of both lists describes layer k + 2: exactly one entry per inner layer.
    const auto inner = static_cast<size_t>(out.totalInnerCount);
    // Both lists are required together once there is an inner layer. With none they may be missing
    // or empty, but an entry in either then fails the size check. For example, totalInnerCount 2
    // needs two entries in each list, for layers 2 and 3.
    const JsonDocument* types = r.Member(piece, "innerColorTypes", at, inner > 0);
    const JsonDocument* fixed = r.Member(piece, "innerFixedColors", at, inner > 0);
    // Member has already recorded which list is missing.
    if (inner > 0 && (!types || !fixed)) return false;
    if (types) {
        if (!r.Array(*types, at + ".innerColorTypes", kMaxInnerCount)) return false;
        if (types->size() != inner)
            return r.Fail(at + ".innerColorTypes", "has " + std::to_string(types->size()) +
                                                       " entries for totalInnerCount " +
                                                       std::to_string(inner));
        for (size_t k = 0; k < inner; ++k) {
            int64_t v = 0;
            if (!Reader::IntOk((*types)[k], 0, 1, v) &&
                !r.Int((*types)[k], At(at + ".innerColorTypes", k), 0, 1, v))
                return false;
            out.innerColorTypes.push_back(static_cast<InnerColorType>(v));
        }
    }
    if (fixed) {
        if (!r.Array(*fixed, at + ".innerFixedColors", kMaxInnerCount)) return false;
        if (fixed->size() != inner)
            return r.Fail(at + ".innerFixedColors", "has " + std::to_string(fixed->size()) +
                                                        " entries for totalInnerCount " +
                                                        std::to_string(inner));
        for (size_t k = 0; k < inner; ++k) {
            // A Random layer takes its colour from the pool; its entry here is not read (None).
            const bool isFixed = out.innerColorTypes[k] == InnerColorType::Fixed;
            RuviColor c = RuviColor::None;
            // A Random layer may carry None or a real colour here, while a Fixed one must have a
            // real colour. What a Random entry holds does not enter the colour counts.
            if (!Reader::ColorOk((*fixed)[k], !isFixed, c) &&
                !r.Color((*fixed)[k], At(at + ".innerFixedColors", k), !isFixed, c))
                return false;
            out.innerFixedColors.push_back(c);
        }
    }

    if (!r.StringMember(piece, "shape", at, out.shape)) return false;
    // Since unknown names stop here, BuildLevel can use shapes.at() for a parsed piece without it
    // throwing.
    if (!data.shapes.count(out.shape)) return r.Fail(at + ".shape", "no shape named \"" + out.shape + "\"");
    if (!r.Vector(piece, "position", at, out.position, true)) return false;
    if (!r.Rotation(piece, "rotation", at, out.rotation, false)) return false;
    if (!r.Vector(piece, "scale", at, out.scale, false)) return false;

    // "chosen" marks a placement picked for the look of the level rather than taken from a design;
    // it is read past.
    for (const auto& [key, into] : {std::pair<const char*, std::vector<LevelDecorationData>*>{"decorations", &out.decorations},
                                    {"specialDecorations", &out.specialDecorations}}) {
        const JsonDocument* decorations = r.Member(piece, key, at, false);
        if (!decorations) continue;
        const std::string list = at + "." + key;
        if (!r.Array(*decorations, list, 64)) return false;
        for (size_t k = 0; k < decorations->size(); ++k) {
            const std::string d = At(list, k);
            if (!r.Object((*decorations)[k], d)) return false;
            r.CheckKeys((*decorations)[k], d, {"position", "scale", "chosen"});
            LevelDecorationData deco;
            if (!r.Vector((*decorations)[k], "position", d, deco.position, true)) return false;
            if (!r.FloatMember((*decorations)[k], "scale", d, 1e-4, 1e3, deco.scale, false)) return false;
            if (!r.BoolMember((*decorations)[k], "chosen", d, deco.chosen)) return false;
            into->push_back(deco);
        }
    }

    if (!r.BoolMember(piece, "overrideRingCount", at, out.overrideRingCount)) return false;
    // Read and checked even when overrideRingCount is false or absent, so a bad number is reported
    // either way.
    if (!r.IntMember(piece, "overrideRingSampleCount", at, 1, 4096, out.overrideRingSampleCount, false))
        return false;
    if (const JsonDocument* bake = r.Member(piece, "ropeBakeData", at, false))
        if (!ReadRopeBake(r, *bake, at + ".ropeBakeData", out.ropeBakeData)) return false;
    if (!r.FloatMember(piece, "lastLayerKeyThreshold", at, 0, 1, out.lastLayerKeyThreshold, false))
        return false;
    if (!r.FloatMember(piece, "popUpTime", at, 0, 60, out.popUpTime, false)) return false;
    if (!r.FloatMember(piece, "popDownTime", at, 0, 60, out.popDownTime, false)) return false;
    if (!r.FloatMember(piece, "popScaleFactor", at, 1e-3, 100, out.popScaleFactor, false)) return false;
    if (const JsonDocument* marker = r.Member(piece, "tutorialMarker", at, false)) {
        const std::string m = at + ".tutorialMarker";
        if (!r.Object(*marker, m)) return false;
        r.CheckKeys(*marker, m, {"category", "order"});
        // A local struct, copied into the optional only after both numbers are read, so a piece
        // either has a complete marker or none.
        LevelTutorialMarkerData data;
        // Categories: 0 fill wool, 1 preview layer.
        if (!r.IntMember(*marker, "category", m, 0, 1, data.category)) return false;
        if (!r.IntMember(*marker, "order", m, 0, kMaxPieces, data.order)) return false;
        out.tutorialMarker = data;
    }
    return true;
}

// ---------------------------------------------------------------- writing

// The shortest fixed-point text that reads back to the same float; whole numbers keep ".0".
std::string Num(float value) {
    // Negative zero compares equal to zero, so this assignment replaces it with positive zero and
    // leaves other values alone.
    if (value == 0.f) value = 0.f;  // no "-0"
    char buffer[64];
    // Does not depend on the locale, so the decimal mark is always a point, as JSON needs. Fixed
    // form without an exponent fits the buffer: the largest float has 39 digits before the point,
    // and the tiniest take about 50 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // 2 comes out as "2" and becomes "2.0", while 0.1f is "0.1" and stays so.
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Six characters and the closing zero need 7 bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Vec(const Vector3& v) {
    return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]";
}
// Written x, y, z, w, the order that Reader::Rotation expects back.
std::string Rot(const Quaternion& q) {
    return "[" + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ", " + Num(q.w) + "]";
}
// The callback has to return a std::string, because the separator in front of it is a plain
// character pointer that cannot be joined to another one.
template <class T, class F>
std::string List(const std::vector<T>& values, F text) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + text(values[i]);
    return out + "]";
}
// A plain function rather than an overload set or template, so its name can be handed to List;
// int32_t values widen on the call.
std::string Int(int64_t value) {
    return std::to_string(value);
}
template <class E>
std::string EnumInt(E value) {
    return std::to_string(static_cast<int64_t>(value));
}

// Lines of a list, each indented, commas between them, "[]" when empty.
std::string Lines(const std::vector<std::string>& lines, const std::string& indent,
                  const std::string& closingIndent) {
    // Without this case an empty list would be spread over two lines.
    if (lines.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < lines.size(); ++i)
        out += indent + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    return out + closingIndent + "]";
}

// A rope bake; its rings one per line when `ringIndent` is given, else all on one line.
std::string RopeBakeText(const RopeRingBakeData& bake, const std::string& ringIndent = {},
                         const std::string& closingIndent = {}) {
    // Each ring is turned into text first, so the same strings can be joined on one line or spread
    // over several. The lambda below just passes that finished text through.
    std::vector<std::string> rings;
    for (const RingPoints& ring : bake.rings) rings.push_back(List(ring.points, Vec));
    std::string s = "{\"uv2MinY\": " + Num(bake.uv2MinY) + ", \"uv2MaxY\": " + Num(bake.uv2MaxY) +
                    ", \"vertexCount\": " + Int(bake.vertexCount) + ", \"triCount\": " + Int(bake.triCount) +
                    ", \"uv2Count\": " + Int(bake.uv2Count) + ", \"rings\": ";
    s += ringIndent.empty() ? List(rings, [](const std::string& text) { return text; })
                            : Lines(rings, ringIndent, closingIndent);
    return s + "}";
}

// Writes one piece as a single line. Fields that may be absent are written only when they differ
// from the defaults; colour, layer count, shape, position and rotation always are.
std::string PieceLine(const LevelPieceData& p) {
    // The same struct defaults fill the gaps when Parse reads the line back, which is what makes
    // leaving a field out lossless. Changing a default in LevelPieceData therefore changes the
    // meaning of files already written without that field.
    static const LevelPieceData defaults;
    std::string s = "{\"initColor\": " + EnumInt(p.initColor);
    s += ", \"totalInnerCount\": " + Int(p.totalInnerCount);
    // Written as a pair even when only one has entries, as the reader wants both for a piece with
    // inner layers.
    if (!p.innerColorTypes.empty() || !p.innerFixedColors.empty()) {
        s += ", \"innerColorTypes\": " + List(p.innerColorTypes, EnumInt<InnerColorType>);
        s += ", \"innerFixedColors\": " + List(p.innerFixedColors, EnumInt<RuviColor>);
    }
    s += ", \"shape\": " + Quoted(p.shape);
    s += ", \"position\": " + Vec(p.position);
    s += ", \"rotation\": " + Rot(p.rotation);
    if (p.scale != defaults.scale) s += ", \"scale\": " + Vec(p.scale);
    const auto decorationText = [](const LevelDecorationData& d) {
        return "{\"position\": " + Vec(d.position) + ", \"scale\": " + Num(d.scale) +
               (d.chosen ? ", \"chosen\": true}" : "}");
    };
    if (!p.decorations.empty()) s += ", \"decorations\": " + List(p.decorations, decorationText);
    if (!p.specialDecorations.empty()) s += ", \"specialDecorations\": " + List(p.specialDecorations, decorationText);
    // The text is a fixed true, so this depends on the struct's default being false.
    if (p.overrideRingCount != defaults.overrideRingCount) s += ", \"overrideRingCount\": true";
    if (p.overrideRingSampleCount != defaults.overrideRingSampleCount)
        s += ", \"overrideRingSampleCount\": " + Int(p.overrideRingSampleCount);
    if (p.ropeBakeData) s += ", \"ropeBakeData\": " + RopeBakeText(*p.ropeBakeData);
    if (p.lastLayerKeyThreshold != defaults.lastLayerKeyThreshold)
        s += ", \"lastLayerKeyThreshold\": " + Num(p.lastLayerKeyThreshold);
    if (p.popUpTime != defaults.popUpTime) s += ", \"popUpTime\": " + Num(p.popUpTime);
    if (p.popDownTime != defaults.popDownTime) s += ", \"popDownTime\": " + Num(p.popDownTime);
    if (p.popScaleFactor != defaults.popScaleFactor) s += ", \"popScaleFactor\": " + Num(p.popScaleFactor);
    if (p.tutorialMarker)
        s += ", \"tutorialMarker\": {\"category\": " + Int(p.tutorialMarker->category) +
             ", \"order\": " + Int(p.tutorialMarker->order) + "}";
    return s + "}";
}

// ---------------------------------------------------------------- building

LevelPieceGeometry PuckGeometry(const LevelPieceShape& shape) {
    // Four rings (top face, top of the side, bottom of the side, bottom face) so the faces keep
    // their own normals, plus the two centres. Every triangle faces outwards, so a ray from
    // outside meets the piece and one from inside the model passes through it.
    const int n = shape.segments;
    // The puck is centred on its origin, with the faces at +h and -h: a height of 0.2 puts them at
    // 0.1 and -0.1.
    const float r = shape.radius, h = shape.height * 0.5f;
    LevelPieceGeometry g;
    auto ring = [&](float y, bool sideNormals, float ny, float v) {
        for (int i = 0; i < n; ++i) {
            // Worked out from i each time rather than by adding steps, so rounding does not pile
            // up around the ring. With 4 segments, i = 1 gives a quarter turn and the vertex (0,
            // y, r).
            const double angle = 2.0 * std::numbers::pi * i / n;
            const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
            g.vertices.emplace_back(r * c, y, r * s);
            g.normals.push_back(sideNormals ? Vector3(c, 0, s) : Vector3(0, ny, 0));
            // The second coordinate is 1 along the top and 0 along the bottom, so on the side it
            // follows the height.
            g.uv2.emplace_back(static_cast<float>(i) / static_cast<float>(n), v);
        }
    };
    // The four calls and the two centres after them must stay in this order, because the triangles
    // below find their vertices by multiples of n.
    ring(h, false, 1, 1);    // 0 .. n-1: top face
    ring(h, true, 0, 1);     // n .. 2n-1: side, top edge
    ring(-h, true, 0, 0);    // 2n .. 3n-1: side, bottom edge
    ring(-h, false, -1, 0);  // 3n .. 4n-1: bottom face
    // The centres come last, making 4n + 2 vertices in all. With n = 16 the rings fill 0 to 63 and
    // the centres are 64 and 65.
    const int topCentre = 4 * n, bottomCentre = 4 * n + 1;
    g.vertices.emplace_back(0, h, 0);
    g.normals.emplace_back(0, 1, 0);
    g.uv2.emplace_back(0.5f, 1.f);
    g.vertices.emplace_back(0, -h, 0);
    g.normals.emplace_back(0, -1, 0);
    g.uv2.emplace_back(0.5f, 0.f);

    for (int i = 0; i < n; ++i) {
        // Wraps the last segment back to the first vertex: with n = 3, i = 2 pairs with j = 0.
        const int j = (i + 1) % n;
        // The corner order sets which way a triangle faces. Top and bottom name i and j in
        // opposite order because they are seen from opposite sides; swapping two corners would
        // turn the triangle inwards. Four triangles per segment give 12n indices.
        g.triangles.insert(g.triangles.end(), {topCentre, j, i});
        g.triangles.insert(g.triangles.end(), {2 * n + i, n + i, n + j});
        g.triangles.insert(g.triangles.end(), {2 * n + i, n + j, 2 * n + j});
        g.triangles.insert(g.triangles.end(), {bottomCentre, 3 * n + i, 3 * n + j});
    }
    return g;
}

// The arrays can be moved into the mesh because the geometry is a local copy made for this call.
platform::Mesh* BuildPuckMesh(const LevelPieceShape& shape, const std::string& name) {
    LevelPieceGeometry g = PuckGeometry(shape);
    platform::Mesh* mesh = platform::Mesh::Create(name);
    mesh->SetVertices(std::move(g.vertices));
    mesh->SetNormals(std::move(g.normals));
    mesh->SetUV2(std::move(g.uv2));
    mesh->SetTriangles(std::move(g.triangles));
    return mesh;
}

// A bake that does not fit the piece's mesh or ring count was made for another shape: the thread
// still walks it (better than no thread), and the warning says to bake again.
void WarnAboutRopeBake(const std::string& level, const std::string& whose, const RopeRingBakeData& bake,
                       const platform::Mesh* mesh, int32_t ringCount) {
    // Without a mesh the sizes stay 0 and the mesh comparison is skipped, leaving only the ring
    // count to check.
    const auto vertices = mesh ? static_cast<int32_t>(mesh->vertices().size()) : 0;
    const auto indices = mesh ? static_cast<int32_t>(mesh->triangles().size()) : 0;
    const auto uv2 = mesh ? static_cast<int32_t>(mesh->uv2().size()) : 0;
    // The bake's triCount is compared with the number of indices, three for each triangle. A puck
    // of 16 segments matches with vertexCount 66, triCount 192 and uv2Count 66.
    if (mesh && (bake.vertexCount != vertices || bake.triCount != indices || bake.uv2Count != uv2))
        platform::Debug::LogWarning(
            "Level template '" + level + "': the rope bake of " + whose + " was made for another mesh (" +
            std::to_string(bake.vertexCount) + " vertices, " + std::to_string(bake.triCount) + " indices, " +
            std::to_string(bake.uv2Count) + " second UVs; the mesh has " + std::to_string(vertices) + ", " +
            std::to_string(indices) + ", " + std::to_string(uv2) + "); run levelgen");
    if (bake.rings.size() != static_cast<size_t>(ringCount))
        platform::Debug::LogWarning("Level template '" + level + "': the rope bake of " + whose + " has " +
                                    std::to_string(bake.rings.size()) + " rings for a ring count of " +
                                    std::to_string(ringCount) + "; run levelgen");
}

// One mesh per shape, shared by every piece of that shape (and their inner-layer copies). Meshes
// belong to the engine; a new engine gets new ones.
platform::Mesh* SharedMesh(const std::string& key, const LevelPieceShape& shape) {
    // Keyed by the template key, so shapes with the same dimensions share one mesh whatever their
    // names. The reference to the slot stays valid while the map grows.
    static std::map<std::string, platform::Ref<platform::Mesh>> meshes;
    platform::Ref<platform::Mesh>& slot = meshes[key];
    // An empty slot means a first use or a mesh that is gone, and both build a new one. The key
    // must start with PiecePrefix, which is cut off to name the mesh.
    if (!slot) slot = BuildPuckMesh(shape, key.substr(std::strlen(LevelTemplates::PiecePrefix)));
    return slot.Get();
}

// "Level" + digits + an optional set suffix of letters, digits and '_': nothing that could leave
// the level folder, since set suffixes come from remote values. The leaderboard event's levels
// are "LevelNightmares/LevelNightmare" + digits, without a suffix.
bool IsLevelPath(const std::string& path) {
    const size_t nightmare = std::strlen(LevelTemplates::NightmarePrefix);
    // The path has to be longer than the prefix: with nothing after it, all_of would see an empty
    // range and answer true.
    if (path.size() > nightmare && path.compare(0, nightmare, LevelTemplates::NightmarePrefix) == 0)
        return std::all_of(path.begin() + static_cast<std::ptrdiff_t>(nightmare), path.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    const size_t prefix = std::strlen(LevelTemplates::Prefix);
    if (path.size() <= prefix || path.compare(0, prefix, LevelTemplates::Prefix) != 0) return false;
    // At least one digit must follow the prefix. After it "12_b" is accepted, "_12" fails here,
    // and "12/../x" fails in the loop at the slash.
    if (!std::isdigit(static_cast<unsigned char>(path[prefix]))) return false;
    for (size_t i = prefix; i < path.size(); ++i) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        const auto c = static_cast<unsigned char>(path[i]);
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// Counts from 1 and pads to three digits: index 0 gives "Piece001", index 41 "Piece042" and index
// 999 "Piece1000".
std::string PieceName(size_t index) {
    std::string number = std::to_string(index + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return "Piece" + number;
}

// Findings that leave the level loadable but worth a look: the balance overrides may still
// replace the pool, so only the index's own check at load decides.
void WarnAboutCounts(const std::string& path, const LevelTemplateData& data) {
    // Runs on each build, also for a level taken from the cache, since nothing here is kept with
    // the parsed data.
    const std::vector<int32_t> counts = data.ColorCounts();
    for (int32_t c = 0; c < RuviRealColorCount; ++c)
        if (counts[static_cast<size_t>(c)] % 3 != 0)
            platform::Debug::LogWarning(
                "Level template '" + path + "': " + RuviColorName(static_cast<RuviColor>(c)) + " has " +
                std::to_string(counts[static_cast<size_t>(c)]) + " pieces, not whole boxes of 3");
    // Each random layer takes one colour from the pool, so the two numbers should agree: 5 random
    // layers against counts of 3 and 3 give a warning.
    if (data.RandomPoolCount() != data.RandomLayerCount())
        platform::Debug::LogWarning("Level template '" + path + "': the random colour pool holds " +
                                    std::to_string(data.RandomPoolCount()) + " colours for " +
                                    std::to_string(data.RandomLayerCount()) + " random inner layers");
    // Phases are optional, and a level without them has nothing to hand out. The sum is compared
    // with all layers, not just with the number of pieces.
    if (!data.phases.empty()) {
        int32_t phased = 0;
        for (const PhaseInfo& phase : data.phases) phased += phase.RuviCount;
        if (phased != data.TotalPieceCount())
            platform::Debug::LogWarning("Level template '" + path + "': the phases hand out " +
                                        std::to_string(phased) + " of " +
                                        std::to_string(data.TotalPieceCount()) + " pieces");
    }
}

// The rope bakes of a level's data as the pieces share them: one per shape that carries one, and
// each piece's own. Made once per parsed level, since the pieces only read them.
struct LevelBakes {
    // By shape name, with no entry for a shape that has no bake.
    std::map<std::string, std::shared_ptr<const RopeRingBakeData>> shapes;
    // By piece index; none where a piece has no bake of its own.
    std::vector<std::shared_ptr<const RopeRingBakeData>> pieces;
};

// Copies the bakes out of the level data, so parts that hold one do not depend on the cached level
// staying in place.
std::shared_ptr<const LevelBakes> BakesOf(const LevelTemplateData& data) {
    auto bakes = std::make_shared<LevelBakes>();
    for (const auto& [name, shape] : data.shapes)
        if (shape.ropeBakeData) bakes->shapes[name] = std::make_shared<const RopeRingBakeData>(*shape.ropeBakeData);
    // Gives the list the same indices as data.pieces, with null for each piece that has no bake.
    bakes->pieces.resize(data.pieces.size());
    for (size_t i = 0; i < data.pieces.size(); ++i)
        if (data.pieces[i].ropeBakeData)
            bakes->pieces[i] = std::make_shared<const RopeRingBakeData>(*data.pieces[i].ropeBakeData);
    return bakes;
}

// Builds the whole tree under root: level-wide components first, then the model, then the pieces
// under the model. On false, what was added before the failing piece is still on root; it is not
// taken down here.
bool BuildLevel(const LevelTemplateData& data, const LevelBakes& bakes, platform::GameObject& root) {
    auto* holder = root.AddComponent<LevelRuviInfoHolder>();
    holder->boxSpawnThresholds = data.boxSpawnThresholds;
    holder->randomColorEntries = data.randomColorEntries;
    holder->phases = data.phases;
    auto* spawner = root.AddComponent<RuviPartLayerSpawner>();
    spawner->levelInfo = holder;
    // The player's drags and the idle spin turn the whole level root.
    root.AddComponent<ModelDragRotate>();

    // The model is the root's first child: the level manager turns and re-centres it.
    platform::GameObject* model = platform::GameObject::Create(data.model.name, &root.transform());
    model->transform().SetLocalPosition(data.model.position);
    // Reader::Rotation has refused near-zero lengths, so for a parsed level this never divides by
    // zero. [0, 0.7071, 0, 0.7071] is slightly short of length 1 and is corrected here.
    model->transform().SetLocalRotation(glm::normalize(data.model.rotation));
    model->transform().SetLocalScale(data.model.scale);
    model->AddComponent<RuviModel>();
    // Zero means the level has no core. Otherwise the sphere goes on the pieces' layer, so a ray
    // cast for pieces can meet the core as well.
    if (data.model.coreRadius > 0.f) {
        model->SetLayer(LevelTemplates::PieceLayer);
        model->AddComponent<platform::SphereCollider>()->SetRadius(data.model.coreRadius);
    }

    const auto& shapeBakes = bakes.shapes;
    // Names of shapes whose bake has been checked in this build, so that one bad bake is not
    // reported once for each piece using it.
    std::set<std::string> shapesChecked;
    // The template key of each shape met, worked out once a build rather than once a piece.
    std::map<std::string, std::string> shapeKeys;
    // The final size is known: one base part per piece, inner layers not included.
    holder->allBaseRuviParts.reserve(data.pieces.size());

    for (size_t i = 0; i < data.pieces.size(); ++i) {
        const LevelPieceData& p = data.pieces[i];
        // PieceTemplateKey also registers the template, so the lookup must come before the pool is
        // asked to build from that key.
        auto known = shapeKeys.find(p.shape);
        if (known == shapeKeys.end())
            known = shapeKeys.emplace(p.shape, LevelTemplates::PieceTemplateKey(data.shapes.at(p.shape))).first;
        const std::string& key = known->second;
        // A piece of the same shape kept from an earlier level stands in for a new build.
        platform::GameObject* object = InnerLayerPool::Build(key, &model->transform(), PieceName(i));
        RuviPart* part = object ? object->GetComponent<RuviPart>() : nullptr;
        // A missing object and an object without a RuviPart are treated alike, since nothing below
        // works without the part.
        if (!part) {
            platform::Debug::LogError("Level template '" + root.name() + "': piece template '" + key +
                                      "' could not be built");
            return false;
        }
        object->transform().SetLocalPosition(p.position);
        object->transform().SetLocalRotation(glm::normalize(p.rotation));
        object->transform().SetLocalScale(p.scale);

        part->initColor = p.initColor;
        part->totalInnerCount = p.totalInnerCount;
        part->innerColorTypes = p.innerColorTypes;
        part->innerFixedColors = p.innerFixedColors;
        // A piece from the file is the outermost layer: its own ancestor, with index 1. That fits
        // the inner lists, whose first entry describes layer 2.
        part->ancestor = part;
        part->layerIndex = 1;
        part->overrideRingCount = p.overrideRingCount;
        part->overrideRingSampleCount = p.overrideRingSampleCount;
        // Asked after the two override fields are set, because the count is worked out from the
        // part.
        const int32_t ringCount = RopeBakeUtil::RingCountFor(*part);
        const auto* filter = object->GetComponent<platform::MeshFilter>();
        const platform::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        // The piece's own bake takes precedence over its shape's. BakesOf fills bakes.pieces[i]
        // under the same condition, so the pointer is not null here.
        if (p.ropeBakeData) {
            part->ropeBakeData = bakes.pieces[i];
            WarnAboutRopeBake(root.name(), At("pieces", i), *p.ropeBakeData, mesh, ringCount);
        } else if (auto bake = shapeBakes.find(p.shape); bake != shapeBakes.end()) {
            part->ropeBakeData = bake->second;
            // A piece with a ring count of its own needs a bake of its own.
            if (ringCount != RopeBakeUtil::RING_SAMPLE_COUNT)
                WarnAboutRopeBake(root.name(), At("pieces", i) + " (its shape's)", *bake->second, mesh,
                                  ringCount);
            else if (shapesChecked.insert(p.shape).second)
                WarnAboutRopeBake(root.name(), "shape \"" + p.shape + "\"", *bake->second, mesh, ringCount);
        }
        part->lastLayerKeyThreshold = p.lastLayerKeyThreshold;
        part->popUpTime = p.popUpTime;
        part->popDownTime = p.popDownTime;
        part->popScaleFactor = p.popScaleFactor;
        if (p.tutorialMarker) {
            auto* marker = object->AddComponent<TutorialTargetMarker>();
            // The reader lets only 0 and 1 through, so the cast has to deal with no other number.
            marker->category = static_cast<MarkerCategory>(p.tutorialMarker->category);
            marker->order = p.tutorialMarker->order;
        }

        // Children of the piece, so position and scale are relative to it and the piece's own
        // scale applies on top. The names count from 1, and each one is also listed on the part.
        for (size_t k = 0; k < p.decorations.size(); ++k) {
            platform::GameObject* deco =
                platform::GameObject::Create("Decoration" + std::to_string(k + 1), &object->transform());
            deco->transform().SetLocalPosition(p.decorations[k].position);
            // The single number becomes the same scale on all three axes.
            deco->transform().SetLocalScale(Vector3(p.decorations[k].scale));
            deco->AddComponent<platform::MeshFilter>()->SetSharedMesh(
                platform::Mesh::Builtin(platform::PrimitiveType::Sphere));
            deco->AddComponent<platform::MeshRenderer>();
            part->decorations.emplace_back(deco->AddComponent<RuviDecoration>());
        }
        // A special decoration sits on the piece until it wakes, then leaves it for the model so
        // the piece's inner layers neither hide nor copy it. A kinematic body until it drops; its
        // collider, on the default layer, is never met by a tap (taps cast for the pieces' layer).
        for (size_t k = 0; k < p.specialDecorations.size(); ++k) {
            platform::GameObject* deco =
                platform::GameObject::Create("SpecialDecor" + std::to_string(k + 1), &object->transform());
            deco->transform().SetLocalPosition(p.specialDecorations[k].position);
            deco->transform().SetLocalScale(Vector3(p.specialDecorations[k].scale));
            deco->AddComponent<platform::MeshFilter>()->SetSharedMesh(
                platform::Mesh::Builtin(platform::PrimitiveType::Cube));
            deco->AddComponent<platform::MeshRenderer>();
            deco->AddComponent<platform::BoxCollider>();
            deco->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
            deco->AddComponent<SpecialDecor>();
        }
        // Added in file order, so entry i belongs to pieces[i].
        holder->allBaseRuviParts.emplace_back(part);
    }
    // Counts every layer: pieces with 2, 0 and 1 inner layers give 3 + 1 + 2 = 6.
    holder->totalRuviPartCount = data.TotalPieceCount();
    return true;
}

// Why the last Build gave no level (empty after a build that succeeded).
std::string& LastBuildErrorSlot() {
    // Made on first use, so it does not depend on the order in which statics are set up.
    static std::string reason;
    return reason;
}

// A level file read once: the level is built again on every retry and every return to it, and
// parsing is most of a build. The entry answers only for the exact text it was read from, so a
// file changed on disk is read afresh. The data is shared and never changed once parsed.
struct ParsedLevel {
    // The full file text, compared as a whole on each lookup; a changed byte is enough for a new
    // parse.
    std::string text;
    std::shared_ptr<const LevelTemplateData> data;
    std::shared_ptr<const LevelBakes> bakes;
    // Kept so that a level taken from the cache logs the same warnings as on its first read.
    std::vector<std::string> warnings;
};

std::map<std::string, ParsedLevel>& ParsedLevels() {
    static std::map<std::string, ParsedLevel> parsed;
    return parsed;
}

// The parsed level of the file text, from the cache when the text is the one parsed last time;
// none (with the reason in `error`) for text that is no level. A broken text is not kept.
std::shared_ptr<const LevelTemplateData> ParseCached(const std::string& file, std::string text,
                                                     std::string& error,
                                                     const std::vector<std::string>*& warnings,
                                                     std::shared_ptr<const LevelBakes>& bakes) {
    auto& cache = ParsedLevels();
    // One entry per file: a changed text replaces the old entry instead of standing beside it.
    if (auto found = cache.find(file); found != cache.end() && found->second.text == text) {
        warnings = &found->second.warnings;
        bakes = found->second.bakes;
        return found->second.data;
    }
    ParsedLevel entry;
    std::optional<LevelTemplateData> data = LevelTemplates::Parse(text, error, &entry.warnings);
    if (!data) {
        // Drops the last good parse too, so if that text comes back later it is parsed again.
        cache.erase(file);
        return nullptr;
    }
    // Moved only now, after Parse has finished reading it.
    entry.text = std::move(text);
    entry.data = std::make_shared<const LevelTemplateData>(std::move(*data));
    entry.bakes = BakesOf(*entry.data);
    // Pointers into a map entry stay valid while other files are added. The warnings pointer given
    // out lasts until this file's entry is replaced or erased, so it is for use right after the
    // call; data and bakes are shared and may be kept longer.
    ParsedLevel& kept = cache[file] = std::move(entry);
    warnings = &kept.warnings;
    bakes = kept.bakes;
    return kept.data;
}

}  // namespace

// ---------------------------------------------------------------- data

int32_t LevelTemplateData::TotalPieceCount() const {
    int32_t total = 0;
    // The added 1 is the outer layer, which totalInnerCount leaves out.
    for (const LevelPieceData& p : pieces) total += p.totalInnerCount + 1;
    return total;
}

// Gives one count per real colour, indexed by its number. Outer layers and Fixed inner layers
// count directly, and Random layers count through the pool entries. For example, a piece with
// initColor 4, one Fixed layer of 4 and a pool entry of colour 4 with count 1 give counts[4] = 3,
// one whole box.
std::vector<int32_t> LevelTemplateData::ColorCounts() const {
    std::vector<int32_t> counts(RuviRealColorCount, 0);
    auto add = [&](RuviColor c, int32_t n) {
        // Drops None and anything else outside the real colours, which would index past the list.
        if (IsRealRuviColor(c)) counts[static_cast<size_t>(c)] += n;
    };
    for (const LevelPieceData& p : pieces) {
        add(p.initColor, 1);
        // Stops at the shorter list, since data that did not come through Parse may have lists of
        // different length.
        for (size_t k = 0; k < p.innerColorTypes.size() && k < p.innerFixedColors.size(); ++k)
            if (p.innerColorTypes[k] == InnerColorType::Fixed) add(p.innerFixedColors[k], 1);
    }
    for (const ColorCountEntry& e : randomColorEntries) add(e.color, e.count);
    return counts;
}

int32_t LevelTemplateData::RandomLayerCount() const {
    int32_t n = 0;
    // The comparison adds 1 for a Random layer and 0 for another.
    for (const LevelPieceData& p : pieces)
        for (InnerColorType type : p.innerColorTypes) n += type == InnerColorType::Random;
    return n;
}

int32_t LevelTemplateData::RandomPoolCount() const {
    int32_t n = 0;
    for (const ColorCountEntry& e : randomColorEntries) n += e.count;
    return n;
}

// ---------------------------------------------------------------- format

std::optional<LevelTemplateData> LevelTemplates::Parse(const std::string& text, std::string& error,
                                                       std::vector<std::string>* warnings) {
    // Cleared first, so an old message in the caller's string cannot be taken for one from this
    // text.
    error.clear();
    std::string parseError;
    std::optional<JsonDocument> doc = platform::TryParseJson(text, &parseError);
    if (!doc) {
        error = "not JSON: " + parseError;
        return std::nullopt;
    }
    Reader r(warnings);
    LevelTemplateData data;
    // Each way out after the JSON step goes through here, so a refused file always has a reason
    // that is not empty.
    auto fail = [&]() -> std::optional<LevelTemplateData> {
        error = r.error.empty() ? "broken" : r.error;
        return std::nullopt;
    };
    if (!doc->is_object()) {
        r.Fail("file", "expected an object");
        return fail();
    }
    r.CheckKeys(*doc, "file", {"format", "holder", "model", "shapes", "pieces"});
    int32_t format = 0;
    if (!r.IntMember(*doc, "format", "file", 0, 1000000, format)) return fail();
    // Only an exact match is read; older and newer numbers are refused alike. The check comes
    // before the other sections so that a foreign format is reported as such and not as some
    // missing key.
    if (format != LevelTemplateData::Format) {
        r.Fail("file.format", std::to_string(format) + " is not a format this build reads (" +
                                  std::to_string(LevelTemplateData::Format) + ")");
        return fail();
    }
    const JsonDocument* holder = r.Member(*doc, "holder", "file", true);
    if (!holder || !ReadHolder(r, *holder, data)) return fail();
    const JsonDocument* model = r.Member(*doc, "model", "file", true);
    if (!model || !ReadModel(r, *model, data)) return fail();
    const JsonDocument* shapes = r.Member(*doc, "shapes", "file", true);
    // The order of these calls matters, not the order in the file: sections are found by key, but
    // the pieces need data.shapes to be complete.
    if (!shapes || !ReadShapes(r, *shapes, data)) return fail();
    const JsonDocument* pieces = r.Member(*doc, "pieces", "file", true);
    if (!pieces || !r.Array(*pieces, "pieces", kMaxPieces)) return fail();
    if (pieces->empty()) {
        r.Fail("pieces", "a level needs at least one piece");
        return fail();
    }
    for (size_t i = 0; i < pieces->size(); ++i) {
        // A new struct for each piece, so values left out fall back to the defaults and not to
        // those of the piece before.
        LevelPieceData piece;
        if (!ReadPiece(r, (*pieces)[i], At("pieces", i), data, piece)) return fail();
        data.pieces.push_back(std::move(piece));
    }
    return data;
}

// The counterpart of Parse, using the same keys and the current format number. It does not check
// the data, so values outside the ranges of Parse are written as they are and refused when read
// back.
std::string LevelTemplates::Write(const LevelTemplateData& data) {
    std::vector<std::string> entries, phases, shapes, pieces;
    for (const ColorCountEntry& e : data.randomColorEntries)
        entries.push_back("{\"color\": " + EnumInt(e.color) + ", \"count\": " + Int(e.count) + "}");
    for (const PhaseInfo& p : data.phases)
        phases.push_back("{\"PhaseId\": " + Int(p.PhaseId) + ", \"RuviCount\": " + Int(p.RuviCount) +
                         ", \"Difficults\": " + List(p.Difficults, EnumInt<PhaseDiffcult>) + "}");
    // Comes out in the map's order, sorted by name, so the order in the file that was read is not
    // kept.
    for (const auto& [name, s] : data.shapes)
        shapes.push_back(Quoted(name) + ": {\"kind\": " + Quoted(s.kind) + ", \"radius\": " + Num(s.radius) +
                         ", \"height\": " + Num(s.height) + ", \"segments\": " + Int(s.segments) +
                         (s.ropeBakeData
                              ? ",\n            \"ropeBakeData\": " +
                                    RopeBakeText(*s.ropeBakeData, "                ", "            ")
                              : std::string()) +
                         "}");
    for (const LevelPieceData& p : data.pieces) pieces.push_back(PieceLine(p));

    // Shapes form an object with named entries, so they are joined here; Lines would put them in
    // list brackets.
    std::string shapeText = "{\n";
    for (size_t i = 0; i < shapes.size(); ++i)
        shapeText += "        " + shapes[i] + (i + 1 < shapes.size() ? ",\n" : "\n");
    shapeText += "    }";

    const LevelModelData& m = data.model;
    std::ostringstream out;
    out << "{\n"
        << "    \"format\": " << LevelTemplateData::Format << ",\n"
        << "    \"holder\": {\n"
        << "        \"boxSpawnThresholds\": " << List(data.boxSpawnThresholds, Int) << ",\n"
        << "        \"randomColorEntries\": " << Lines(entries, "            ", "        ") << ",\n"
        << "        \"phases\": " << Lines(phases, "            ", "        ") << "\n"
        << "    },\n"
        << "    \"model\": {\n"
        << "        \"name\": " << Quoted(m.name) << ",\n"
        << "        \"position\": " << Vec(m.position) << ",\n"
        << "        \"rotation\": " << Rot(m.rotation) << ",\n"
        << "        \"scale\": " << Vec(m.scale) << ",\n"
        << "        \"surface\": {\"kind\": \"sphere\", \"radius\": " << Num(m.surfaceRadius) << "},\n"
        << "        \"coreRadius\": " << Num(m.coreRadius) << "\n"
        << "    },\n"
        << "    \"shapes\": " << shapeText << ",\n"
        << "    \"pieces\": " << Lines(pieces, "        ", "    ") << "\n"
        << "}\n";
    return out.str();
}

// ---------------------------------------------------------------- templates

LevelPieceGeometry LevelTemplates::PieceGeometry(const LevelPieceShape& shape) {
    // Uses only radius, height and segments. The kind is not looked at, as the puck is the one
    // kind ReadShapes accepts.
    return PuckGeometry(shape);
}

// Gives the template key of a shape and registers the template the first time. The key holds kind
// and dimensions, not the shape's name: radius 0.5, height 0.2 and 16 segments end in
// "puck-0.5-0.2-16". Shapes with equal numbers thus share one template, and since a rope bake is
// not part of the key, BuildLevel sets it on each part.
std::string LevelTemplates::PieceTemplateKey(const LevelPieceShape& shape) {
    const std::string key = std::string(PiecePrefix) + shape.kind + "-" + Num(shape.radius) + "-" +
                            Num(shape.height) + "-" + std::to_string(shape.segments);
    if (!platform::Templates::Has(key)) {
        // Key and shape are captured by value because the function outlives this call and its
        // arguments.
        platform::Templates::Register(key, [key, shape](platform::GameObject& root) {
            root.SetLayer(PieceLayer);
            // Fetched when a piece is built, not when the template is registered, so a mesh that
            // is gone is made anew.
            platform::Mesh* mesh = SharedMesh(key, shape);
            root.AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
            root.AddComponent<platform::MeshRenderer>();
            root.AddComponent<platform::MeshCollider>()->SetSharedMesh(mesh);
            root.AddComponent<RuviPart>();
        });
    }
    return key;
}

// Runs a level from path to finished tree and returns whether it worked. The steps go from cheap
// to costly, and each one that fails before the tree is built returns through the lambda below,
// which logs and stores the reason.
bool LevelTemplates::Build(const std::string& path, platform::GameObject& root) {
    std::string& reason = LastBuildErrorSlot();
    reason.clear();
    auto fail = [&](std::string why) {
        // Logged before the text is moved into the stored reason; the other way round the log line
        // would lose it.
        platform::Debug::LogError("Level template '" + path + "': " + why);
        reason = std::move(why);
        return false;
    };
    // Comes before the path is turned into a file name, so a refused path never reaches the disk.
    if (!IsLevelPath(path))
        return fail("not a level path (\"Levels/Level\" + id + letters or digits, or \"LevelNightmares/LevelNightmare\" + number)");
    const std::filesystem::path file = platform::Resources::FileFor(path);
    std::error_code ec;
    // The overload with an error code does not throw; a missing file shows up in ec.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("no level file " + file.string());
    if (size > kMaxFileBytes) return fail(file.string() + " is too large");
    // Binary mode keeps the bytes as they are on disk, with no line-end conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return fail("cannot read " + file.string());
    std::stringstream buffer;
    // An empty file puts nothing into the buffer, and the text handed to the parser is then empty.
    buffer << in.rdbuf();

    std::string error;
    const std::vector<std::string>* warnings = nullptr;
    std::shared_ptr<const LevelBakes> bakes;
    const std::shared_ptr<const LevelTemplateData> data =
        ParseCached(file.string(), std::move(buffer).str(), error, warnings, bakes);
    if (!data) return fail(error + " (" + file.string() + ")");
    // The pointer is set whenever ParseCached returns data, and the failed case has returned
    // above.
    for (const std::string& warning : *warnings)
        platform::Debug::LogWarning("Level template '" + path + "': " + warning);
    WarnAboutCounts(path, *data);
    // The builder logs which piece failed.
    if (!BuildLevel(*data, *bakes, root)) {
        // Set directly and not through fail, because BuildLevel has already logged an error that
        // names the piece's template.
        reason = "a piece template could not be built";
        return false;
    }
    return true;
}

// Returns the live string, not a copy: the next Build clears or changes it, so a caller that needs
// the text longer has to copy it.
const std::string& LevelTemplates::LastBuildError() {
    return LastBuildErrorSlot();
}

// Can be called more than once; only the first call has an effect. The piece templates are not
// registered here but by PieceTemplateKey, as levels need them.
void LevelTemplates::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Names the layer only if it has no name yet, so a name given elsewhere is kept.
    if (platform::LayerMask::LayerToName(PieceLayer).empty())
        platform::LayerMask::SetLayerName(PieceLayer, "RuviPart");
    platform::Templates::RegisterFamily(
        Prefix, [](const std::string& path, platform::GameObject& root) { return Build(path, root); });
    // Both families share one builder; IsLevelPath tells the two kinds of path apart by their
    // prefix.
    platform::Templates::RegisterFamily(
        NightmarePrefix, [](const std::string& path, platform::GameObject& root) { return Build(path, root); });
}
