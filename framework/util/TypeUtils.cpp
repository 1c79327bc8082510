/*
 * Keeps one process-wide registry of runtime types grouped by module, and answers look-ups by type
 * id, by name and by assignability, as well as field reads and writes by name. Add fills the
 * registry; the modules own the Type objects, while the id index and both caches only point at
 * them. A type names its base and interfaces by id, resolved through Find on each walk, so they
 * may be registered in either order. Whatever removes a type must also remove it from the index
 * and the caches.
 */
#include "framework/util/TypeUtils.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"

namespace {

struct Module {
    std::string name;
    // Held by pointer so that a Type keeps its address when these vectors grow or a module moves;
    // the index, the caches and callers keep raw pointers.
    std::vector<std::unique_ptr<TypeUtils::Type>> types;
};

struct Registry {
    std::vector<Module> modules;  // load order
    // One entry per id across all modules, which Add ensures by dropping the earlier one.
    std::unordered_map<std::type_index, TypeUtils::Type*> byId;
    // The caches: made empty on first use, kept for the run (entries naming an unloaded module's
    // types go with it).
    std::unordered_map<std::string, const TypeUtils::Type*> typeByName;
    std::map<std::type_index, std::vector<const TypeUtils::Type*>> implementing;
};

// Finds the module or appends an empty one. The reference holds only until another module is added
// or removed, since the vector may move its elements.
Module& ModuleNamed(Registry& r, const std::string& name) {
    for (auto& m : r.modules)
        if (m.name == name) return m;
    r.modules.push_back({name, {}});
    return r.modules.back();
}

// Exists only to give the root type an id of its own.
struct Root {};

// Kept to the end of the process: types register at static initialisation and may be asked
// about during static destruction.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

const TypeUtils::Type* FindInModule(const Module& module, const std::string& fullName) {
    for (const auto& t : module.types)
        if (t->FullName() == fullName) return t.get();
    return nullptr;
}

// Strips spaces only, not tabs; a string of nothing but spaces becomes empty.
std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

const std::string& TypeUtils::CoreModule() {
    static const std::string name = "Core";
    return name;
}

const TypeUtils::Type* TypeUtils::RootType() {
    static const Type* root = [] {
        // Add must not call RootType or Find: that would enter this static's initialiser again
        // while it is still running.
        Type* type = Add(typeid(Root), "object", CoreModule());
        return type;
    }();
    return root;
}

TypeUtils::Type* TypeUtils::Add(const std::type_info& id, const std::string& fullName, const std::string& module) {
    Registry& r = TheRegistry();
    if (auto it = r.byId.find(id); it != r.byId.end()) {
        // Registered again: the old entry goes, caches included, and the new one takes its place.
        const Type* old = it->second;
        for (auto& m : r.modules)
            std::erase_if(m.types, [&](const std::unique_ptr<Type>& t) { return t.get() == old; });
        std::erase_if(r.typeByName, [&](const auto& e) { return e.second == old; });
        // The old type may stand in any of the lists, so all are dropped and gathered anew when
        // asked for.
        r.implementing.clear();
        r.byId.erase(it);
    }
    auto type = std::make_unique<Type>();
    type->fullName_ = fullName;
    // "Game.UI.Panel" gets the short name "Panel"; a name without a dot is its own short name.
    const auto dot = fullName.rfind('.');
    type->name_ = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    type->module_ = module;
    type->id_ = std::type_index(id);
    // Taken before the move below, which leaves the unique_ptr empty.
    Type* raw = type.get();
    ModuleNamed(r, module).types.push_back(std::move(type));
    r.byId[std::type_index(id)] = raw;
    return raw;
}

void TypeUtils::UnregisterModule(const std::string& module) {
    if (module == CoreModule()) return;  // the root type stays
    Registry& r = TheRegistry();
    auto it = std::find_if(r.modules.begin(), r.modules.end(), [&](const Module& m) { return m.name == module; });
    if (it == r.modules.end()) return;
    auto gone = [&](const Type* t) {
        return std::any_of(it->types.begin(), it->types.end(), [&](const auto& own) { return own.get() == t; });
    };
    // The caches are cleaned while the module still owns its types, because the test above
    // searches that list.
    std::erase_if(r.typeByName, [&](const auto& e) { return gone(e.second); });
    // A list goes when the type it was gathered for belongs to the module, or when it contains one
    // of the module's types. The first test needs the id index, so the ids are erased only
    // afterwards.
    std::erase_if(r.implementing, [&](const auto& e) {
        if (auto k = r.byId.find(e.first); k != r.byId.end() && gone(k->second)) return true;
        return std::any_of(e.second.begin(), e.second.end(), gone);
    });
    // Reads the id from each type, so it has to come before the erase that frees them.
    for (const auto& t : it->types) r.byId.erase(t->id_);
    r.modules.erase(it);
}

const TypeUtils::Type* TypeUtils::Find(std::type_index type) {
    // Makes sure the root is registered before the index is read.
    RootType();
    Registry& r = TheRegistry();
    auto it = r.byId.find(type);
    return it == r.byId.end() ? nullptr : it->second;
}

const TypeUtils::Type* TypeUtils::Type::BaseType() const {
    // Without the root test the root would be its own base, and walks up the chain would never
    // end.
    if (isInterface_ || this == RootType()) return nullptr;
    if (base_) {
        if (const Type* base = TypeUtils::Find(*base_)) return base;
        // The named base is not registered: the walk cannot see past it.
    }
    return RootType();
}

bool TypeUtils::Type::IsAssignableTo(const Type* target) const {
    if (!target) return false;
    // Answered up front because an interface has no base, so its walk would never meet the root.
    if (target == RootType()) return true;
    for (const Type* t = this; t; t = t->BaseType()) {
        if (t == target) return true;
        for (const auto& id : t->interfaces_)
            if (const Type* i = TypeUtils::Find(id); i && i->IsAssignableTo(target)) return true;
    }
    return false;
}

std::string TypeUtils::NameOf(const std::type_info& type) {
    if (const Type* t = Find(type)) return t->FullName();
    return platform::TypeNameOf(type);
}

namespace {

// The field a look-up by name finds: on the type itself any field of the asked
// visibility; on a base above only public ones (public look-up) or protected ones (non-public
// look-up, a base's private fields being its own). Answers the field and the object as the
// declaring type's.
template <class Field>
const Field* FindField(const TypeUtils::Type* type, void*& object, const std::string& name, bool isPublic,
                       const std::vector<Field>& (*fieldsOf)(const TypeUtils::Type*),
                       void* (*toBase)(const TypeUtils::Type*, void*)) {
    bool own = true;
    for (const TypeUtils::Type* t = type; t; t = t->BaseType(), own = false) {
        for (const Field& f : fieldsOf(t)) {
            if (f.name != name) continue;
            // A field of the right name but the wrong visibility does not end the search; a base
            // may still supply a match. With a non-public look-up, a private field of Enemy is
            // found when asked on Enemy, but not on a type derived from it.
            const bool matches = isPublic ? f.visibility == TypeUtils::Visibility::Public
                                          : (f.visibility == TypeUtils::Visibility::Protected ||
                                             (own && f.visibility == TypeUtils::Visibility::Private));
            if (matches) return &f;
        }
        // A base part can lie at another address than the whole object, so the pointer moves up in
        // step with the type. A type without a conversion ends the search.
        object = toBase(t, object);
        if (!object) return nullptr;
    }
    return nullptr;
}

}  // namespace

// A null object throws, whereas an unknown type or field is logged under the caller's name and
// gives an empty std::any.
std::any TypeUtils::GetField(const Target& target, const std::string& fieldName, bool isPublic, const char* caller) {
    if (!target.object) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    void* object = target.object;
    const Type::Field* field = nullptr;
    if (target.type)
        field = FindField<Type::Field>(
            target.type, object, fieldName, isPublic, [](const Type* t) -> const std::vector<Type::Field>& { return t->fields_; },
            [](const Type* t, void* p) -> void* { return t->toBase_ ? t->toBase_(p) : nullptr; });
    if (!field) {
        platform::Debug::LogError(std::string(caller) + ": Error get field (" + fieldName + ") of " + target.typeName);
        return {};
    }
    // FindField has moved this pointer to the declaring type's part, which is what the accessor
    // receives.
    return field->get(object);
}

// Unlike GetField, stays silent: a missing object, type or field leaves everything as it was.
void TypeUtils::SetField(const Target& target, const std::string& fieldName, bool isPublic, const std::any& value) {
    if (!target.object || !target.type) return;
    void* object = target.object;
    const Type::Field* field = FindField<Type::Field>(
        target.type, object, fieldName, isPublic, [](const Type* t) -> const std::vector<Type::Field>& { return t->fields_; },
        [](const Type* t, void* p) -> void* { return t->toBase_ ? t->toBase_(p) : nullptr; });
    if (field) field->set(object, value);
}

const TypeUtils::Type* TypeUtils::GetDepthType(const std::string& typeName) {
    RootType();
    Registry& r = TheRegistry();
    if (auto it = r.typeByName.find(typeName); it != r.typeByName.end()) return it->second;
    // The default resolution: a module-qualified name, or a full name of the core module.
    if (const auto comma = typeName.find(','); comma != std::string::npos) {
        // "Game.Hero, Core" splits into "Game.Hero" and "Core". Only the first comma counts.
        const std::string fullName = Trim(typeName.substr(0, comma));
        const std::string moduleName = Trim(typeName.substr(comma + 1));
        for (const auto& m : r.modules)
            if (m.name == moduleName)
                if (const Type* t = FindInModule(m, fullName)) return t;
    } else {
        for (const auto& m : r.modules)
            if (m.name == CoreModule())
                if (const Type* t = FindInModule(m, typeName)) return t;
    }
    // Tries the name as given in every module in load order, so the earliest loaded one wins when
    // several have it. Only hits from this scan are cached.
    for (const auto& m : r.modules) {
        if (const Type* t = FindInModule(m, typeName)) {
            r.typeByName[typeName] = t;
            return t;
        }
    }
    // A miss is not remembered, so a module loaded later can still supply the name.
    return nullptr;
}

// For a chain C, B, A, root this gives A. The root and interfaces have no base and give
// themselves.
const TypeUtils::Type* TypeUtils::GetDeepestBaseType(const Type* type) {
    if (!type) return nullptr;
    const Type* root = RootType();
    const Type* t = type;
    while (t->BaseType() && t->BaseType() != root) t = t->BaseType();
    return t;
}

// Gathers the concrete types assignable to the given one, itself included when concrete, in module
// load order; an unregistered id gives an empty list. The reference points into the cache, so it
// lasts only until a repeated registration or a module's removal drops that entry.
const std::vector<const TypeUtils::Type*>& TypeUtils::ImplementingTypes(const std::type_info& id) {
    RootType();
    Registry& r = TheRegistry();
    const std::type_index key(id);
    if (auto it = r.implementing.find(key); it != r.implementing.end()) return it->second;
    std::vector<const Type*> found;
    if (const Type* target = Find(id))
        for (const auto& m : r.modules)
            for (const auto& t : m.types)
                if (!t->IsInterface() && !t->IsAbstract() && t->IsAssignableTo(target)) found.push_back(t.get());
    return r.implementing.emplace(key, std::move(found)).first->second;
}
