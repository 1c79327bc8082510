#pragma once
// Types by name: C++ has no reflection, so the classes that are looked up by
// name (configuration assets by type name, popups by class name, every subtype
// of a base) register a factory next to their definition.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"

namespace platform {

class TypeRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Object>()>;
    // Fills an asset from its JSON text; throws on a text it cannot read.
    using Reader = std::function<void(std::string_view json, Object& target)>;

    struct Entry {
        std::string name;
        Factory factory;
        Reader reader;
        std::shared_ptr<Object> prototype;  // made on the first subtype query
    };

    // A small number per C++ type, from 1 in the order types are first asked for: the type
    // look-ups of components index flat tables with it instead of casting.
    using TypeId = uint32_t;
    static TypeId IdOf(const std::type_info& type);
    template <class T>
    static TypeId IdOf() {
        static const TypeId id = IdOf(typeid(T));
        return id;
    }

    static void Register(const std::string& name, Factory factory, Reader reader = {});
    static const Entry* Find(const std::string& name);
    static std::unique_ptr<Object> Create(const std::string& name);
    static std::vector<std::string> Names();

    template <class T>
    static void Register(Reader reader = {}) {
        Register(
            TypeName<T>(), [] { return std::unique_ptr<Object>(std::make_unique<T>()); }, std::move(reader));
    }

    // Every registered type that is a Base (including Base itself), by name.
    template <class Base>
    static std::vector<std::string> SubtypesOf() {
        std::vector<std::string> out;
        for (const auto& name : Names())
            if (auto* proto = Prototype(name); proto && dynamic_cast<const Base*>(proto)) out.push_back(name);
        return out;
    }

  private:
    static const Object* Prototype(const std::string& name);
};

// Registers T at static initialisation, e.g. PLATFORM_REGISTER_TYPE(GeneralConfig)
#define PLATFORM_REGISTER_TYPE(Type)                    \
    static const bool platform_registered_##Type = [] { \
        ::platform::TypeRegistry::Register<Type>();     \
        return true;                                    \
    }()

}  // namespace platform
