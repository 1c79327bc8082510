/*
 * Turns a skeleton description, given as a struct or as JSON text, into a shared asset.
 * ParseDescription checks the shape of the JSON and throws on the first mistake, while Create
 * checks the content, logs each faulty entry and carries on. FromJson and the resource loader both
 * run these two in that order. The finished data is handed out as const, and animations and skins
 * are then identified by their address, which is how the mix table finds its pairs.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

namespace detail {
// The resource-cache form of a skeleton asset; the asset itself is shared and
// outlives it.
class SkeletonDataFile : public ScriptableObject {
  public:
    std::shared_ptr<SkeletonDataAsset> asset;
};
}  // namespace detail

namespace {

using Json = nlohmann::json;

// Runs during static initialisation, so the loader for the resource type is registered as a side
// effect of setting this flag.
const bool kFileTypeRegistered = [] {
    // Nothing is caught here: a malformed text leaves this loader as an exception, unlike in
    // FromJson.
    TypeRegistry::Register<detail::SkeletonDataFile>([](std::string_view json, Object& target) {
        static_cast<detail::SkeletonDataFile&>(target).asset =
            SkeletonDataAsset::Create(SkeletonDataAsset::ParseDescription(json));
    });
    return true;
}();

[[noreturn]] void Malformed(const std::string& what) {
    throw ArgumentException("skeleton JSON: " + what);
}

// An explicit null counts as absent, so "scale": null gives the same fallback as no scale at all.
// The pointer refers into the document and lives only as long as it.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string ReadString(const Json& object, const char* key) {
    const Json* v = Member(object, key);
    if (!v) return {};
    if (!v->is_string()) Malformed(std::string("'") + key + "' must be a text");
    return v->get<std::string>();
}

float ReadFloat(const Json& object, const char* key, float fallback) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_number()) Malformed(std::string("'") + key + "' must be a number");
    return v->get<float>();
}

// Checks every entry before returning, so callers can read the items as objects or texts without
// testing them again. A missing list yields the shared empty one, which is static because a
// reference is returned. A null entry inside a list is still refused.
const Json& ReadList(const Json& object, const char* key, bool objects) {
    static const Json empty = Json::array();
    const Json* v = Member(object, key);
    if (!v) return empty;
    if (!v->is_array()) Malformed(std::string("'") + key + "' must be a list");
    for (auto& item : *v)
        if (objects ? !item.is_object() : !item.is_string())
            Malformed(std::string("every entry of '") + key +
                      (objects ? "' must be an object" : "' must be a text"));
    return *v;
}

Color ReadColor(const Json& object, const char* key) {
    const Json* v = Member(object, key);
    if (!v) return Color::white();
    if (!v->is_array() || v->size() < 3 || v->size() > 4)
        Malformed(std::string("'") + key + "' must be a list of 3 or 4 numbers");
    // Alpha starts at 1 and stays so when three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1).
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < v->size(); ++k) {
        if (!(*v)[k].is_number()) Malformed(std::string("'") + key + "' must be a list of numbers");
        c[k] = (*v)[k].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// The match is exact and case-sensitive. The pointer stays valid as long as the data does, because
// each animation has its own heap allocation.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (auto& a : animations_)
        if (a->name() == name) return a.get();
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (auto& s : skins_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Answers -1 when there is no such slot; Create uses that to detect duplicates.
int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].name == name) return static_cast<int>(k);
    return -1;
}

// Resolves both names first, so the table holds only pointers into this skeleton's data when
// filled this way.
void AnimationStateData::SetMix(std::string_view fromName, std::string_view toName, float duration) {
    const SkeletonAnimationData* from = skeletonData_->FindAnimation(fromName);
    const SkeletonAnimationData* to = skeletonData_->FindAnimation(toName);
    if (!from || !to) {
        Debug::LogError("Skeleton '" + skeletonData_->name() + "': no mix from '" + std::string(fromName) +
                        "' to '" + std::string(toName) + "': animation not found");
        return;
    }
    SetMix(from, to, duration);
}

void AnimationStateData::SetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to,
                                float duration) {
    // The pair is directed: a mix from A to B says nothing about B to A. Setting the same pair
    // again overwrites its duration, which keeps one entry per pair.
    for (auto& m : mixes_)
        if (m.from == from && m.to == to) {
            m.duration = duration;
            return;
        }
    mixes_.push_back({from, to, duration});
}

// An explicit entry wins even when its duration is 0, so a single pair can switch off a non-zero
// default mix.
float AnimationStateData::GetMix(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
    for (auto& m : mixes_)
        if (m.from == from && m.to == to) return m.duration;
    return defaultMix_;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Create(const SkeletonDescription& d) {
    auto error = [&](const std::string& message) {
        Debug::LogError("Skeleton '" + d.name + "': " + message);
    };
    auto data = std::make_shared<SkeletonData>();
    data->name_ = d.name;
    data->x_ = d.x;
    data->y_ = d.y;
    data->width_ = d.width;
    data->height_ = d.height;
    // Must come first: defaultSkin() returns the front of the list, which is therefore never empty
    // for data built here.
    data->skins_.push_back(std::make_unique<const Skin>("default"));
    for (auto& name : d.skins) {
        if (name.empty()) {
            error("a skin has no name; it is left out");
        } else if (!data->FindSkin(name)) {
            data->skins_.push_back(std::make_unique<const Skin>(name));
        } else if (name != "default") {
            error("skin '" + name + "' is described twice; the first is kept");
        }
    }
    for (auto& s : d.slots) {
        // The first slot of a name is kept and later ones are dropped, so slot indexes can differ
        // from positions in the description.
        if (s.name.empty() || data->FindSlotIndex(s.name) >= 0) {
            error("slot '" + s.name + "' has no name or is described twice; it is left out");
            continue;
        }
        data->slots_.push_back({s.name, s.attachment, s.color});
    }
    for (auto& a : d.animations) {
        if (a.name.empty() || data->FindAnimation(a.name)) {
            error("animation '" + a.name + "' has no name or is described twice; it is left out");
            continue;
        }
        float duration = a.duration;
        // Only the duration is corrected; the animation itself stays, with its events.
        if (duration < 0) {
            error("animation '" + a.name + "' has a negative duration; 0 is used");
            duration = 0;
        }
        std::vector<SkeletonEvent> events;
        for (auto& e : a.events) events.push_back({e.name, e.time, e.intValue, e.floatValue, e.stringValue});
        // A stable sort keeps events of equal time in their described order: A at 0.3, B at 0.1
        // and C at 0.3 become B, A, C.
        std::stable_sort(events.begin(), events.end(),
                         [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
        data->animations_.push_back(
            std::make_unique<const SkeletonAnimationData>(a.name, duration, std::move(events)));
    }
    auto asset = std::make_shared<SkeletonDataAsset>();
    asset->scale_ = d.scale;
    asset->data_ = data;
    // The state data shares the same SkeletonData object as the asset, so animation pointers found
    // through either one match in GetMix.
    asset->stateData_ = std::make_shared<AnimationStateData>(data);
    asset->stateData_->SetDefaultMix(d.defaultMix);
    // Mixes come after the animations because SetMix looks the names up in the finished data; an
    // unknown name is logged there and that mix skipped.
    for (auto& m : d.mixes) asset->stateData_->SetMix(m.from, m.to, m.duration);
    return asset;
}

SkeletonDescription SkeletonDataAsset::ParseDescription(std::string_view json) {
    // With exceptions turned off the parser returns a discarded value on bad syntax, which lets
    // the error be raised as an ArgumentException like the other mistakes.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) Malformed("not valid JSON");
    if (!doc.is_object()) Malformed("the text must be an object");
    SkeletonDescription d;
    d.name = ReadString(doc, "name");
    d.scale = ReadFloat(doc, "scale", 1);
    // Without bounds the rectangle stays all zero; with them, each side left out is 0.
    if (const Json* b = Member(doc, "bounds")) {
        if (!b->is_object()) Malformed("'bounds' must be an object");
        d.x = ReadFloat(*b, "x", 0);
        d.y = ReadFloat(*b, "y", 0);
        d.width = ReadFloat(*b, "width", 0);
        d.height = ReadFloat(*b, "height", 0);
    }
    // The entries are known to be texts, because ReadList was told not to expect objects.
    for (auto& s : ReadList(doc, "skins", false)) d.skins.push_back(s.get<std::string>());
    for (auto& s : ReadList(doc, "slots", true))
        d.slots.push_back({ReadString(s, "name"), ReadString(s, "attachment"), ReadColor(s, "color")});
    for (auto& a : ReadList(doc, "animations", true)) {
        SkeletonDescription::Animation animation{ReadString(a, "name"), ReadFloat(a, "duration", 0), {}};
        for (auto& e : ReadList(a, "events", true)) {
            animation.events.push_back({ReadString(e, "name"), ReadFloat(e, "time", 0),
                                        static_cast<int32_t>(ReadFloat(e, "int", 0)),
                                        ReadFloat(e, "float", 0), ReadString(e, "string")});
        }
        d.animations.push_back(std::move(animation));
    }
    d.defaultMix = ReadFloat(doc, "defaultMix", 0);
    for (auto& m : ReadList(doc, "mixes", true))
        d.mixes.push_back({ReadString(m, "from"), ReadString(m, "to"), ReadFloat(m, "duration", 0)});
    return d;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromJson(std::string_view json) {
    try {
        return Create(ParseDescription(json));
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Load(const std::string& path) {
    (void)kFileTypeRegistered;
    // The loaded object is only a wrapper around the asset, filled in by the loader registered
    // above; callers receive a share of the asset itself.
    auto* file = Resources::Load<detail::SkeletonDataFile>(path);
    return file ? file->asset : nullptr;
}

}  // namespace platform
