#pragma once
// Materials and per-renderer property blocks. Nothing draws: a material is named
// data (a shader and values of colour, vector, float and texture-name properties
// by id) that tests and game code read back.
//
// Colours and vectors share one storage per property (a colour set is read as a
// vector and back), ints are stored as floats, textures are names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/render/Shader.h"

namespace platform {

// How an asset shows in the editor and whether it is saved; kept as data.
enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// Property values by id, shared by materials and property blocks.
class PropertySheet {
  public:
    enum class Kind { Float, Vector, Texture };
    struct Value {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 vector{0, 0, 0, 0};  // a float is kept in x
        std::string texture;
    };

    void SetFloat(int id, float value);
    void SetVector(int id, Vector4 value);
    void SetTexture(int id, std::string value);
    const Value* Find(int id) const;
    const Value* Find(int id, Kind kind) const;
    bool Remove(int id);
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    const std::vector<Value>& values() const { return values_; }

  private:
    Value& Slot(int id, Kind kind);
    std::vector<Value> values_;
};

// Values that override a renderer's materials for that renderer only, without
// touching the shared materials. A value type: renderers keep copies.
class MaterialPropertyBlock {
  public:
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { sheet_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, Vector4 value) { sheet_.SetVector(id, value); }
    void SetTexture(std::string_view name, std::string texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::string texture) { sheet_.SetTexture(id, std::move(texture)); }

    // Unset properties read as zero (an empty name for textures).
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::string GetTexture(int id) const;

    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return sheet_.Find(id) != nullptr; }
    bool HasFloat(int id) const { return sheet_.Find(id, PropertySheet::Kind::Float) != nullptr; }
    bool HasColor(int id) const { return HasVector(id); }
    bool HasVector(int id) const { return sheet_.Find(id, PropertySheet::Kind::Vector) != nullptr; }
    bool HasTexture(int id) const { return sheet_.Find(id, PropertySheet::Kind::Texture) != nullptr; }

    void Clear() { sheet_.Clear(); }
    bool isEmpty() const { return sheet_.empty(); }
    const PropertySheet& sheet() const { return sheet_; }

  private:
    PropertySheet sheet_;
};

// An engine-owned asset: made with Create (or loaded from resources/<path>.json,
// see below), freed by Object::Destroy or when the engine ends.
//
// JSON form: {"shader": "Standard", "renderQueue": 2000, "keywords": ["A"],
//   "properties": {"_Color": [1, 0, 0, 1], "_Glossiness": 0.2, "_MainTex": "wool"}}
// An array of four numbers is a colour or vector, a number a float, a text a
// texture name. An unknown shader is logged and the error shader used instead.
class Material : public ScriptableObject {
  public:
    static Material* Create(const Shader* shader, std::string name = {});
    // A runtime copy: shader, values, keywords and render queue; the same name.
    static Material* Create(const Material* source);
    // The shared white material of the built-in meshes (one per engine).
    static Material* Default();

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(Color value) { SetColor(ColorId(), value); }
    std::string mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::string texture) { SetTexture(MainTexId(), std::move(texture)); }

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { sheet_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, Vector4 value) { sheet_.SetVector(id, value); }
    void SetTexture(std::string_view name, std::string texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::string texture) { sheet_.SetTexture(id, std::move(texture)); }

    // A value set on the material, else the shader's default, else zero.
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    std::string GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::string GetTexture(int id) const;

    // Declared by the shader, or set on this material.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    void CopyPropertiesFromMaterial(const Material& other);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // -1 means the shader's queue.
    int renderQueue() const {
        return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 2000);
    }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    const PropertySheet& sheet() const { return sheet_; }

    // Default-constructed for the asset loader; game code uses Create.
    Material();

    static int ColorId();
    static int MainTexId();

  private:
    const Shader* shader_ = nullptr;
    PropertySheet sheet_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
    HideFlags hideFlags_ = HideFlags::None;
};

}  // namespace platform
