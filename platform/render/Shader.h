#pragma once
// Shaders by name. Nothing is compiled or drawn: a shader is a name with the
// properties it declares (type and default), registered by the code that owns the
// asset. A few general-purpose shaders exist from the start ("Standard",
// "Unlit/Color", "Unlit/Texture", "Sprites/Default", "UI/Default" and the error
// shader "Hidden/InternalErrorShader").
//
// Property ids are process-wide: the same name gives the same id everywhere, so
// callers look them up once and keep them. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture, Int };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultVector{0, 0, 0, 0};  // colours and vectors
    float defaultFloat = 0;             // floats, ranges and ints
    std::string defaultTexture;         // texture name; empty: none

    static ShaderProperty OfColor(std::string name, Color value = Color::white());
    static ShaderProperty OfVector(std::string name, Vector4 value = {0, 0, 0, 0});
    static ShaderProperty OfFloat(std::string name, float value = 0);
    static ShaderProperty OfTexture(std::string name, std::string value = {});
};

class Shader {
  public:
    // None when no shader of that name is registered.
    static const Shader* Find(std::string_view name);
    // Registers (or updates in place, so pointers stay valid) the shader of that name.
    static const Shader* Register(std::string name, std::vector<ShaderProperty> properties,
                                  int renderQueue = 2000);

    static int PropertyToID(std::string_view name);
    // The name behind an id; empty for an id never handed out.
    static std::string PropertyName(int id);

    const std::string& name() const { return name_; }
    bool isSupported() const { return true; }
    int renderQueue() const { return renderQueue_; }

    int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
    const ShaderProperty& GetProperty(int index) const { return properties_.at(static_cast<size_t>(index)); }
    // Index in the declaration list; -1 when not declared.
    int FindPropertyIndex(std::string_view name) const;
    bool HasProperty(int id) const { return FindById(id) != nullptr; }
    const ShaderProperty* FindById(int id) const;

    Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue);

  private:
    void Assign(std::vector<ShaderProperty> properties, int renderQueue);
    std::string name_;
    std::vector<ShaderProperty> properties_;
    std::vector<int> ids_;  // property id per declaration
    int renderQueue_ = 2000;
};

}  // namespace platform
