/*
 * Keeps two process-wide tables, shaders by name and property names by integer id. The shader
 * table is filled with the built-in shaders on first use, and Register adds an entry or rewrites
 * an existing one. Assign turns a shader's declared names into ids through PropertyToID, so
 * FindById compares integers instead of strings. Nothing is removed from either table, so an id
 * keeps its meaning for the life of the process.
 */
#include "platform/render/Shader.h"

#include <map>
#include <unordered_map>

namespace platform {

namespace {

// The two members are inverse maps and must grow together: the name at names[i] has id i + 1 in
// byName.
struct PropertyIds {
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names;
};

PropertyIds& Ids() {
    // Built on first call, which matters because filling the shader registry already asks for ids
    // through the Shader constructor.
    static PropertyIds ids;
    return ids;
}

using ShaderMap = std::map<std::string, std::unique_ptr<Shader>, std::less<>>;

ShaderMap& Registry() {
    static ShaderMap registry = [] {
        ShaderMap map;
        auto* r = &map;
        auto add = [r](std::string name, std::vector<ShaderProperty> props, int queue = 2000) {
            // The name is copied here because the next line moves it into the map key.
            auto shader = std::make_unique<Shader>(name, std::move(props), queue);
            (*r)[std::move(name)] = std::move(shader);
        };
        add("Standard", {ShaderProperty::OfColor("_Color"), ShaderProperty::OfTexture("_MainTex"),
                         ShaderProperty::OfFloat("_Glossiness", 0.5f), ShaderProperty::OfFloat("_Metallic"),
                         ShaderProperty::OfColor("_EmissionColor", Color::black())});
        add("Unlit/Color", {ShaderProperty::OfColor("_Color")});
        add("Unlit/Texture", {ShaderProperty::OfTexture("_MainTex")});
        add("Sprites/Default", {ShaderProperty::OfTexture("_MainTex"), ShaderProperty::OfColor("_Color")},
            3000);
        add("UI/Default", {ShaderProperty::OfTexture("_MainTex"), ShaderProperty::OfColor("_Color")}, 3000);
        add("Hidden/InternalErrorShader", {});
        return map;
    }();
    return registry;
}

}  // namespace

// Each of these factories sets the type and the one default field that goes with it; the other
// defaults stay zero or empty.
ShaderProperty ShaderProperty::OfColor(std::string name, Color value) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = ShaderPropertyType::Color;
    p.defaultVector = {value.r, value.g, value.b, value.a};
    return p;
}

ShaderProperty ShaderProperty::OfVector(std::string name, Vector4 value) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = ShaderPropertyType::Vector;
    p.defaultVector = value;
    return p;
}

ShaderProperty ShaderProperty::OfFloat(std::string name, float value) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = ShaderPropertyType::Float;
    p.defaultFloat = value;
    return p;
}

ShaderProperty ShaderProperty::OfTexture(std::string name, std::string value) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = ShaderPropertyType::Texture;
    p.defaultTexture = std::move(value);
    return p;
}

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : name_(std::move(name)) {
    Assign(std::move(properties), renderQueue);
}

void Shader::Assign(std::vector<ShaderProperty> properties, int renderQueue) {
    properties_ = std::move(properties);
    renderQueue_ = renderQueue;
    // ids_ runs parallel to properties_, and FindById uses an index from one in the other. Without
    // the clear, an update from three properties to two would leave five ids.
    ids_.clear();
    for (auto& p : properties_) ids_.push_back(PropertyToID(p.name));
}

const Shader* Shader::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second.get();
}

const Shader* Shader::Register(std::string name, std::vector<ShaderProperty> properties, int renderQueue) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end()) {
        // The Shader object stays where it is, but its property list is replaced, so pointers and
        // references from FindById or GetProperty must not be kept across this call.
        it->second->Assign(std::move(properties), renderQueue);
        return it->second.get();
    }
    auto shader = std::make_unique<Shader>(name, std::move(properties), renderQueue);
    // Taken before ownership moves into the map; the object itself does not move, so the pointer
    // stays valid.
    const Shader* raw = shader.get();
    registry.emplace(std::move(name), std::move(shader));
    return raw;
}

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    std::string key(name);
    if (auto it = ids.byName.find(key); it != ids.byName.end()) return it->second;
    // Taken from the size before the push: the first name gets id 1 and lands at names[0].
    int id = static_cast<int>(ids.names.size()) + 1;  // 0 stays free as "no property"
    ids.names.push_back(key);
    ids.byName.emplace(std::move(key), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& ids = Ids();
    // Rejects 0 and negative ids before the subtraction below, as well as ids beyond the last one
    // given out.
    if (id < 1 || id > static_cast<int>(ids.names.size())) return {};
    return ids.names[static_cast<size_t>(id - 1)];
}

int Shader::FindPropertyIndex(std::string_view name) const {
    for (size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i].name == name) return static_cast<int>(i);
    return -1;
}

// If a name is declared twice, both entries have the same id and the first one is returned.
const ShaderProperty* Shader::FindById(int id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return &properties_[i];
    return nullptr;
}

}  // namespace platform
