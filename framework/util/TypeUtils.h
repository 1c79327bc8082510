#pragma once
// Types and fields by name over an explicit registry: C++ has no reflection, so a class that is
// to be found by name, walked up to its bases, listed among the types that derive from a base,
// or read and written field by field registers itself (next to its definition) with its full
// name, its module, its base, the interfaces it implements and the fields it offers. Only what is
// registered is seen: an unregistered class between two registered ones is invisible to the walk.
//
// Main thread only (registration at static initialisation included); nothing is locked.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Exceptions.h"

class TypeUtils {
  public:
    enum class Visibility { Public, Protected, Private };

    // One registered type.
    class Type {
      public:
        const std::string& FullName() const { return fullName_; }
        // Without the namespace: the text after the last '.'.
        const std::string& Name() const { return name_; }
        const std::string& Module() const { return module_; }
        bool IsAbstract() const { return isAbstract_; }
        bool IsInterface() const { return isInterface_; }
        // The registered base class; the root type for a class registered without one; none for
        // the root type and for interfaces.
        const Type* BaseType() const;
        // Whether a value of this type can stand where `target` is asked for: the type itself, a
        // base above it, or an interface it (or a base) implements.
        bool IsAssignableTo(const Type* target) const;

      private:
        friend class TypeUtils;
        struct Field {
            std::string name;
            Visibility visibility;
            std::function<std::any(const void*)> get;
            std::function<void(void*, const std::any&)> set;
        };
        std::string fullName_, name_, module_;
        std::type_index id_ = typeid(void);
        std::optional<std::type_index> base_;
        std::function<void*(void*)> toBase_;  // this type's object as its base's
        std::vector<std::type_index> interfaces_;
        std::vector<Field> fields_;
        bool isAbstract_ = false, isInterface_ = false;
    };

    // Fills in a registration; made by `Register`.
    template <class T>
    class Builder {
      public:
        template <class B>
        Builder& Base() {
            static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
            type_->base_ = std::type_index(typeid(B));
            type_->toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
            return *this;
        }
        template <class I>
        Builder& Implements() {
            static_assert(std::is_base_of_v<I, T>);
            type_->interfaces_.emplace_back(typeid(I));
            return *this;
        }
        // An interface: never listed as an implementing type, and has no base class.
        Builder& Interface() {
            type_->isInterface_ = true;
            return *this;
        }
        template <class M>
        Builder& Field(const std::string& name, M T::*member, Visibility visibility) {
            type_->fields_.push_back(
                {name, visibility,
                 [member](const void* p) { return std::any(static_cast<const T*>(p)->*member); },
                 [member, name](void* p, const std::any& value) {
                     const M* v = std::any_cast<M>(&value);
                     if (!v) throw platform::ArgumentException("Value of the wrong type for field " + name);
                     static_cast<T*>(p)->*member = *v;
                 }});
            return *this;
        }

      private:
        friend class TypeUtils;
        explicit Builder(Type* type) : type_(type) {}
        Type* type_;
    };

    // Registers T under its full name ("Namespace.Name") in a module (modules keep the order they
    // are first named in, types the order they are registered in). Registering T again replaces
    // its entry.
    template <class T>
    static Builder<T> Register(const std::string& fullName, const std::string& module = "Game") {
        RootType();  // the core module comes first in load order
        Type* type = Add(typeid(T), fullName, module);
        type->isAbstract_ = std::is_abstract_v<T>;
        return Builder<T>(type);
    }
    // Drops a module's types, and every cache entry that names one of them (a plug-in unloaded, or
    // a test's own types).
    static void UnregisterModule(const std::string& module);

    // The module of the root type, where a plain full name is resolved first.
    static const std::string& CoreModule();
    // The root of every class ("object", in the core module).
    static const Type* RootType();
    template <class T>
    static const Type* TypeOf() {
        return Find(typeid(T));
    }
    static const Type* Find(const std::type_info& type) { return Find(std::type_index(type)); }
    static const Type* Find(std::type_index type);

    // ---- fields by name ----

    // The non-public field of that name on the object's actual type (or a protected one of a base
    // above it). None, with the error "TypeExtension.GetFieldProtected: Error get field (name) of
    // Type", when there is no such field; a missing object is NullReferenceException.
    template <class P>
    static std::any GetFieldProtected(const P* parent, const std::string& fieldName) {
        return GetField(Actual(parent), fieldName, false, "TypeExtension.GetFieldProtected");
    }
    // Sets that field; nothing, silently, without an object or a field. A value of another type
    // than the field's is ArgumentException.
    template <class P>
    static void SetFieldProtected(P* parent, const std::string& fieldName, const std::any& value) {
        SetField(Actual(parent), fieldName, false, value);
    }
    // The same for public fields (declared on the type or on a base above it).
    template <class P>
    static std::any GetFieldPublic(const P* parent, const std::string& fieldName) {
        return GetField(Actual(parent), fieldName, true, "TypeExtension.GetFieldPublic");
    }
    template <class P>
    static void SetFieldPublic(P* parent, const std::string& fieldName, const std::any& value) {
        SetField(Actual(parent), fieldName, true, value);
    }

    // ---- types by name ----

    // A name found before; else the name resolved the default way ("Full.Name, Module", or a full
    // name of the core module), not cached; else the first module, in load order, that has a type
    // of that full name, cached. None when no module has it (nothing cached).
    static const Type* GetDepthType(const std::string& typeName);

    // The class directly below the root above `type` (the type itself when its base is the root).
    static const Type* GetDeepestBaseType(const Type* type);

    // Every registered type that is a T, neither interface nor abstract, modules in load order and
    // each module's types in registration order. Found once per T and kept (the same array is
    // answered after that).
    template <class T>
    static const std::vector<const Type*>& GetAllTypeThatImplement() {
        return ImplementingTypes(typeid(T));
    }
    // Their names without namespace, in the same order, in a new array.
    template <class T>
    static std::vector<std::string> GetAllNamesThatImplement() {
        std::vector<std::string> names;
        for (const Type* type : GetAllTypeThatImplement<T>()) names.push_back(type->Name());
        return names;
    }

  private:
    // The registered entry of an object's run-time type and the address of the whole object.
    struct Target {
        const Type* type = nullptr;
        void* object = nullptr;
        std::string typeName;
    };
    template <class P>
    static Target Actual(const P* parent) {
        if (!parent) return {};
        if constexpr (std::is_polymorphic_v<P>) {
            const std::type_info& dynamicType = typeid(*parent);
            return {Find(dynamicType), const_cast<void*>(dynamic_cast<const void*>(parent)), NameOf(dynamicType)};
        } else {
            return {Find(typeid(P)), const_cast<P*>(parent), NameOf(typeid(P))};
        }
    }
    static std::string NameOf(const std::type_info& type);
    static Type* Add(const std::type_info& id, const std::string& fullName, const std::string& module);
    static std::any GetField(const Target& target, const std::string& fieldName, bool isPublic,
                             const char* caller);
    static void SetField(const Target& target, const std::string& fieldName, bool isPublic, const std::any& value);
    static const std::vector<const Type*>& ImplementingTypes(const std::type_info& id);
};
