/*
 * Keeps property values by id in a sheet that both property blocks and materials read and write
 * through. A block answers zero or an empty name for a value it lacks, while a material asks its
 * own sheet first, then its shader's defaults, then falls back to zero. The getters match on kind
 * as well as id, so a value stored as one kind is not seen by a getter of another. Static
 * initialisation registers a JSON reader that fills a material through its public setters.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

// ---------------------------------------------------------------- property sheet

PropertySheet::Value& PropertySheet::Slot(int id, Kind kind) {
    // Reusing the entry keeps one value per id, whatever its kind: SetVector(7, ...) followed by
    // SetFloat(7, 2) leaves a single Float entry, and a Vector lookup of 7 then finds nothing.
    for (auto& v : values_)
        if (v.id == id) {
            v.kind = kind;
            return v;
        }
    values_.push_back({id, kind, {0, 0, 0, 0}, {}});
    // The reference points into the vector and can go stale once another entry is added or
    // removed, so the setters write through it at once.
    return values_.back();
}

void PropertySheet::SetFloat(int id, float value) {
    Slot(id, Kind::Float).vector = {value, 0, 0, 0};
}

void PropertySheet::SetVector(int id, Vector4 value) {
    Slot(id, Kind::Vector).vector = value;
}

void PropertySheet::SetTexture(int id, std::string value) {
    auto& slot = Slot(id, Kind::Texture);
    slot.vector = {0, 0, 0, 0};
    slot.texture = std::move(value);
}

const PropertySheet::Value* PropertySheet::Find(int id) const {
    for (auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// A kind mismatch gives the same null as a missing id, which is what sends the getters to their
// fallbacks.
const PropertySheet::Value* PropertySheet::Find(int id, Kind kind) const {
    const Value* v = Find(id);
    return v && v->kind == kind ? v : nullptr;
}

bool PropertySheet::Remove(int id) {
    auto it = std::find_if(values_.begin(), values_.end(), [id](const Value& v) { return v.id == id; });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

namespace {

// Undoes the packing done by SetColor, which stores r, g, b, a as x, y, z, w.
Color ToColor(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

}  // namespace

// ---------------------------------------------------------------- property block

float MaterialPropertyBlock::GetFloat(int id) const {
    // A property that holds a vector reads as 0 here, although HasProperty answers true for it.
    auto* v = sheet_.Find(id, PropertySheet::Kind::Float);
    return v ? v->vector.x : 0.f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
    return ToColor(GetVector(id));
}

Vector4 MaterialPropertyBlock::GetVector(int id) const {
    auto* v = sheet_.Find(id, PropertySheet::Kind::Vector);
    return v ? v->vector : Vector4(0);
}

std::string MaterialPropertyBlock::GetTexture(int id) const {
    auto* v = sheet_.Find(id, PropertySheet::Kind::Texture);
    return v ? v->texture : std::string();
}

// ---------------------------------------------------------------- material

namespace {

const Shader* ErrorShader() {
    return Shader::Find("Hidden/InternalErrorShader");
}

Ref<Material>& DefaultMaterialSlot() {
    static Ref<Material> slot;
    return slot;
}

// Text that does not parse, or a document or "properties" entry that is not an object, throws. An
// unknown shader or an unusable property value is logged and reading goes on.
void ReadMaterialJson(std::string_view text, Object& target) {
    auto& material = dynamic_cast<Material&>(target);
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw ArgumentException("a material is a JSON object");
    std::string shaderName = doc.value("shader", std::string("Standard"));
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) {
        Debug::LogError("Material: unknown shader '" + shaderName + "'; the error shader is used");
        shader = ErrorShader();
    }
    material.SetShader(shader);
    // A queue written as 2000.5 or as text is passed over without a message, and the material
    // keeps the queue it had.
    if (auto q = doc.find("renderQueue"); q != doc.end() && q->is_number_integer())
        material.SetRenderQueue(q->get<int>());
    if (auto k = doc.find("keywords"); k != doc.end() && k->is_array())
        for (auto& keyword : *k)
            if (keyword.is_string()) material.EnableKeyword(keyword.get<std::string>());
    auto props = doc.find("properties");
    if (props == doc.end()) return;
    if (!props->is_object()) throw ArgumentException("\"properties\" is not an object");
    for (auto& [name, value] : props->items()) {
        int id = Shader::PropertyToID(name);
        // The shape of the JSON value picks the kind, not the shader's declaration: 0.2 becomes a
        // float, "wool" a texture and [1, 0, 0, 1] a vector, while [1, 0, 0] fails the size test
        // and is logged.
        if (value.is_number()) {
            material.SetFloat(id, value.get<float>());
        } else if (value.is_string()) {
            material.SetTexture(id, value.get<std::string>());
        } else if (value.is_array() && value.size() == 4 &&
                   std::all_of(value.begin(), value.end(), [](auto& c) { return c.is_number(); })) {
            material.SetVector(id, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                    value[3].get<float>()});
        } else {
            Debug::LogError("Material: property '" + name + "' has a value that is not a number, a text or " +
                            "four numbers; it is skipped");
        }
    }
}

// The registration is a side effect of initialising this constant; its value carries no
// information.
const bool registered = [] {
    TypeRegistry::Register<Material>(ReadMaterialJson);
    return true;
}();

}  // namespace

Material::Material() : shader_(Shader::Find("Standard")) {
    (void)registered;
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material* Material::Create(const Shader* shader, std::string name) {
    auto* material = ScriptableObject::CreateInstance<Material>();
    if (!shader) {
        Debug::LogError("Material: made without a shader; the error shader is used");
        shader = ErrorShader();
    }
    // Replaces the standard shader that the constructor put there.
    material->shader_ = shader;
    material->SetName(std::move(name));
    return material;
}

Material* Material::Create(const Material* source) {
    if (!platform::IsAlive(source)) {
        Debug::LogError("Material: copy of a missing material; an empty material is made instead");
        return Create(ErrorShader());
    }
    auto* material = ScriptableObject::CreateInstance<Material>();
    material->shader_ = source->shader_;
    material->sheet_ = source->sheet_;
    material->keywords_ = source->keywords_;
    // Copied raw rather than through renderQueue(), so a source at -1 gives a copy that still
    // follows its shader's queue. Hide flags are not carried over.
    material->renderQueue_ = source->renderQueue_;
    material->SetName(source->name());
    return material;
}

Material* Material::Default() {
    auto& slot = DefaultMaterialSlot();
    // The material is built on the first call, and built again if the slot is ever found empty.
    if (!slot) {
        Material* m = Create(Shader::Find("Standard"), "Default-Material");
        m->SetDontUnloadUnusedAsset(true);
        slot = m;
    }
    return slot.Get();
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : ErrorShader();
}

float Material::GetFloat(int id) const {
    if (auto* v = sheet_.Find(id, PropertySheet::Kind::Float)) return v->vector.x;
    // Texture properties are left out, so asking for one as a float gives 0 rather than its float
    // default.
    if (shader_)
        if (auto* p = shader_->FindById(id); p && p->type != ShaderPropertyType::Texture)
            return p->defaultFloat;
    return 0.f;
}

Color Material::GetColor(int id) const {
    return ToColor(GetVector(id));
}

Vector4 Material::GetVector(int id) const {
    if (auto* v = sheet_.Find(id, PropertySheet::Kind::Vector)) return v->vector;
    if (shader_)
        if (auto* p = shader_->FindById(id)) return p->defaultVector;
    return Vector4(0);
}

std::string Material::GetTexture(int id) const {
    if (auto* v = sheet_.Find(id, PropertySheet::Kind::Texture)) return v->texture;
    if (shader_)
        if (auto* p = shader_->FindById(id)) return p->defaultTexture;
    return {};
}

bool Material::HasProperty(int id) const {
    return (shader_ && shader_->HasProperty(id)) || sheet_.Find(id) != nullptr;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Replaces the whole sheet and keyword list instead of merging: values set here but not in the
    // other material are lost. Shader, render queue and name stay.
    sheet_ = other.sheet_;
    keywords_ = other.keywords_;
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps the list free of duplicates, in the order the keywords were first enabled.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace platform
