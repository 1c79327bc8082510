/*
 * Turns a path or key into a live object, by reading a JSON file through a registered type or by
 * running a registered builder. Types and templates are registered in process-wide tables first; a
 * load then looks its name up, builds the object and caches it by path with its life token, so the
 * next load of that path answers the same object while it lives. Instantiate copies an object by
 * running again the template recorded for its root. Asynchronous loads wait in a queue that
 * ProcessResourceLoads works off on a later frame.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/detail/AssetHeadScan.h"
#include "platform/engine/detail/EngineImpl.h"

#ifndef TANGLORY_INSTALLED_RESOURCE_DIR
// Taken relative to the binary's folder: for a binary in /opt/game/bin it gives
// /opt/game/bin/../share/tanglory/resources, which DefaultRoot normalizes to
// /opt/game/share/tanglory/resources.
#define TANGLORY_INSTALLED_RESOURCE_DIR "../share/tanglory/resources"
#endif

namespace platform {

// ---------------------------------------------------------------- type registry

namespace {

// The mutex guards the map itself. Map nodes do not move when other names are added and no name is
// erased here, so Find can hand out a pointer that outlasts its lock.
struct TypeTable {
    std::mutex mutex;
    std::map<std::string, TypeRegistry::Entry> entries;
};

// A static inside the function is built on first use, so registrations made from static
// initializers of other files work in whatever order those run.
TypeTable& Types() {
    static TypeTable table;
    return table;
}

struct TemplateEntry {
    Templates::Builder builder;
    // May be empty; the root is then created with no transform handed in.
    Templates::TransformFactory rootTransform;
};
// One builder for every key that starts with the prefix. It is given the whole key and answers
// whether it could build it.
struct FamilyEntry {
    std::string prefix;
    Templates::FamilyBuilder builder;
    Templates::TransformFactory rootTransform;
};
// Entries are shared, not copied, by a build: copying a builder copies everything it captured,
// at every build of a template built hundreds of times a load, while a build must still keep
// its builder alive through a re-registration or unregistration of its key from inside it.
struct TemplateTable {
    std::map<std::string, std::shared_ptr<const TemplateEntry>> builders;
    std::vector<std::shared_ptr<const FamilyEntry>> families;
};

TemplateTable& TemplateRegistry() {
    static TemplateTable table;
    return table;
}

// What loading an asset needs of its text before its reader runs: whether it is one JSON object,
// and the string its top-level "$type" key names (the last one, as a parsed document keeps it).
// Read by events, with no document built: the reader parses the text its own way after.
struct AssetHead {
    // Containers open around the current event: 1 means directly inside the outermost one, the
    // only level where "$type" counts.
    int depth = 0;
    // True until the first value or container arrives, so that isObject is decided by the
    // outermost one alone.
    bool first = true;
    bool isObject = false;
    bool typeKeyPending = false;
    std::optional<std::string> type;

    // Takes a null text for anything but a string. A "$type" that is no string clears an earlier
    // one: {"$type":"A","$type":3} first stores A, then ends with none, and the requested type is
    // used.
    bool Value(const std::string* text) {
        first = false;
        if (depth == 1 && typeKeyPending) {
            typeKeyPending = false;
            type = text ? std::optional<std::string>(*text) : std::nullopt;
        }
        return true;
    }
    // The container is itself the value of a pending key, so Value must run before the depth
    // grows; at depth 2 it would not see the pending "$type". The test of first comes before both,
    // as Value clears it.
    bool Open(bool object) {
        if (first) isObject = object;
        Value(nullptr);
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        return true;
    }

    // Names and signatures from here on are those the nlohmann SAX parser calls; answering true
    // lets it go on.
    bool null() { return Value(nullptr); }
    bool boolean(bool) { return Value(nullptr); }
    bool number_integer(nlohmann::json::number_integer_t) { return Value(nullptr); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(nullptr); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(nullptr); }
    bool string(std::string& text) { return Value(&text); }
    bool binary(nlohmann::json::binary_t&) { return Value(nullptr); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string& name) {
        if (depth == 1) typeKeyPending = name == "$type";
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    // Answering false makes sax_parse answer false, which LoadAsset reports as a broken asset.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// The whole of an open file, read into a string of its size at once (a string stream would copy
// it twice more on the way).
std::string ReadWhole(std::ifstream& in) {
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, so streams without a size, and empty files too, take the slower
    // path below.
    if (size > 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        // A file that shrank meanwhile gives fewer bytes than asked for; without the cut the text
        // would end in zero bytes.
        text.resize(static_cast<size_t>(in.gcount()));
        // A file that grew while read: the rest as well.
        if (in.gcount() == size && in.peek() != std::ifstream::traits_type::eof()) {
            std::ostringstream rest;
            rest << in.rdbuf();
            text += rest.str();
        }
        return text;
    }
    // No size to be had (not a regular file): read on to its end.
    in.clear();
    // Seeking does nothing on a stream in a failed state, hence the clear before it.
    in.seekg(0, std::ios::beg);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

void TypeRegistry::Register(const std::string& name, Factory factory, Reader reader) {
    auto& t = Types();
    std::lock_guard lock(t.mutex);
    // Replaces the whole entry of a known name. The null prototype makes the next Prototype call
    // build one from the new factory.
    t.entries[name] = Entry{name, std::move(factory), std::move(reader), nullptr};
}

const TypeRegistry::Entry* TypeRegistry::Find(const std::string& name) {
    auto& t = Types();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(name);
    return it == t.entries.end() ? nullptr : &it->second;
}

// The factory runs after Find has let go of the lock, so it may use the registry itself.
std::unique_ptr<Object> TypeRegistry::Create(const std::string& name) {
    auto* entry = Find(name);
    return entry && entry->factory ? entry->factory() : nullptr;
}

std::vector<std::string> TypeRegistry::Names() {
    auto& t = Types();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> names;
    for (auto& [name, _] : t.entries) names.push_back(name);
    return names;
}

// Builds one shared object per registration on first demand and keeps it in the entry. The pointer
// holds until the name is registered again; an unknown name or one without a factory gives null.
const Object* TypeRegistry::Prototype(const std::string& name) {
    auto& t = Types();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end() || !it->second.factory) return nullptr;
    // The factory runs under the lock here, and the mutex is not recursive: a factory must not
    // call back into TypeRegistry.
    if (!it->second.prototype) it->second.prototype = std::shared_ptr<Object>(it->second.factory());
    return it->second.prototype.get();
}

// ---------------------------------------------------------------- scriptable objects

ScriptableObject::~ScriptableObject() = default;

// The engine's list owns the asset before Awake runs. An exception from Awake or OnEnable goes on
// to the caller, unlike in LoadAsset, which logs it.
void ScriptableObject::Adopt(std::unique_ptr<ScriptableObject> asset) {
    auto& impl = detail::RequireImpl("ScriptableObject::CreateInstance");
    ScriptableObject* raw = asset.get();
    impl.assets.push_back(std::move(asset));
    raw->Awake();
    raw->enabledState_ = true;
    raw->OnEnable();
}

// Cache entries go first, so no path answers the object during its own teardown. An object missing
// from the asset list loses only its cache entries.
void Engine::Impl::FreeAsset(Object* asset) {
    for (auto it = resourceCache.begin(); it != resourceCache.end();) {
        if (it->second.object == asset)
            it = resourceCache.erase(it);
        else
            ++it;
    }
    auto it = std::find_if(assets.begin(), assets.end(), [&](auto& a) { return a.get() == asset; });
    if (it == assets.end()) return;
    // Taken out of the list before the callbacks run, as they may change the list. The object is
    // freed when this pointer leaves scope, also after a callback threw a standard exception.
    std::unique_ptr<Object> owned = std::move(*it);
    assets.erase(it);
    if (auto* so = dynamic_cast<ScriptableObject*>(owned.get())) {
        try {
            so->OnDisable();
            so->OnDestroy();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// ---------------------------------------------------------------- templates

namespace {

// Which template built a root, so a copy can be built the same way.
struct BuiltEntry {
    std::string key;
    // Tells a live root from a freed one, which the address in the map's key cannot, since
    // addresses are reused.
    std::shared_ptr<detail::LifeToken> token;
};
std::map<const GameObject*, BuiltEntry>& BuiltFrom() {
    static std::map<const GameObject*, BuiltEntry> map;
    return map;
}

// "ui/panels/Main" gives "Main"; a key without a slash is answered whole.
std::string LastSegment(const std::string& key) {
    auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

void Templates::Register(const std::string& key, Builder builder, TransformFactory rootTransform) {
    TemplateRegistry().builders[key] =
        std::make_shared<const TemplateEntry>(TemplateEntry{std::move(builder), std::move(rootTransform)});
}

// Families are added, not replaced: a prefix registered twice stays twice in the list, and Build
// takes the later one.
void Templates::RegisterFamily(const std::string& prefix, FamilyBuilder builder,
                               TransformFactory rootTransform) {
    TemplateRegistry().families.push_back(
        std::make_shared<const FamilyEntry>(FamilyEntry{prefix, std::move(builder), std::move(rootTransform)}));
}

// Removes the exact key only; a family whose prefix matches still answers for it.
void Templates::Unregister(const std::string& key) { TemplateRegistry().builders.erase(key); }

// Tells that a builder is registered, not that it will succeed: a family can still refuse the key
// in Build.
bool Templates::Has(const std::string& key) {
    auto& t = TemplateRegistry();
    if (t.builders.count(key)) return true;
    for (auto& f : t.families)
        if (key.rfind(f->prefix, 0) == 0) return true;
    return false;
}

// The reference points into the map or at a static empty string, so copy the key if it must
// outlast the root.
const std::string& Templates::KeyOf(const GameObject* root) {
    static const std::string none;
    if (!IsAlive(root)) return none;
    auto it = BuiltFrom().find(root);
    return it == BuiltFrom().end() || it->second.token->freed ? none : it->second.key;
}

// An exact key beats the families, even when its builder is empty: the answer is then null and no
// family is tried. A builder that throws a standard exception, or a family that answers false,
// also gives null, with the half-built root destroyed.
GameObject* Templates::Build(const std::string& key, Transform* parent, bool asAsset) {
    auto& impl = detail::RequireImpl("Templates::Build");
    auto& t = TemplateRegistry();
    // Holding the entries here keeps the builder alive if it registers or unregisters its own key
    // while running.
    std::shared_ptr<const TemplateEntry> entry;
    std::shared_ptr<const FamilyEntry> familyEntry;
    if (auto it = t.builders.find(key); it != t.builders.end()) {
        entry = it->second;
    } else {
        // The loop does not stop at a match, so the last one registered wins: with "ui/" and then
        // "ui/list/", the key "ui/list/row" goes to the second.
        for (auto& f : t.families)
            if (key.rfind(f->prefix, 0) == 0) familyEntry = f;
    }
    const Builder* builder = entry && entry->builder ? &entry->builder : nullptr;
    const FamilyBuilder* family = familyEntry && familyEntry->builder ? &familyEntry->builder : nullptr;
    if (!builder && !family) return nullptr;
    // With no exact entry a family must have matched, or the return above was taken, so
    // familyEntry is not null here.
    const TransformFactory& rootTransform = entry ? entry->rootTransform : familyEntry->rootTransform;

    // Set for the length of an asset's build. The matching pop comes after the catch, so a build
    // that failed with a standard exception is popped too.
    if (asAsset) impl.buildSceneOverride.push_back(0);
    GameObject* root = nullptr;
    bool ok = true;
    {
        ConstructionScope scope;
        // An asset has no parent, even when the caller passed one.
        root = GameObject::Create(LastSegment(key), asAsset ? nullptr : parent,
                                  rootTransform ? rootTransform() : nullptr);
        try {
            if (builder)
                (*builder)(*root);
            else
                ok = (*family)(key, *root);
        } catch (const std::exception& e) {
            Debug::LogError("template '" + key + "' failed to build: " + e.what());
            ok = false;
        }
        if (asAsset) impl.buildSceneOverride.pop_back();
        if (!ok) {
            // Done while the construction scope is still open, so the failed root is gone before
            // the scope ends.
            Object::DestroyImmediate(root);
            root = nullptr;
        }
    }
    if (root) {
        // Entries of freed roots are swept once the map has doubled since the last sweep, not at
        // every build: lookups skip them already, and a new root at a freed one's address
        // replaces its entry.
        static size_t sweptSize = 0;
        auto& built = BuiltFrom();
        // After a sweep that left 100 entries the next comes at 200; after one that left 20 it
        // comes at 64, the floor.
        if (built.size() >= std::max<size_t>(64, 2 * sweptSize)) {
            std::erase_if(built, [](auto& e) { return e.second.token->freed; });
            sweptSize = built.size();
        }
        built[root] = {key, root->LifeToken()};
    }
    return root;
}

// The copy is built afresh from the template. Only name, placement, scale and own active flag are
// taken from the original; other changes made to it since its build are not carried over.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!IsAlive(original)) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    auto it = BuiltFrom().find(original);
    if (it == BuiltFrom().end() || it->second.token->freed) {
        Debug::LogError("Instantiate: '" + original->name() +
                        "' was not built from a template and cannot be copied");
        return nullptr;
    }
    // Copied out, as Build below adds to the map and may sweep it.
    std::string key = it->second.key;
    GameObject* copy = nullptr;
    {
        ConstructionScope scope;  // placement is copied before the copy wakes
        copy = Templates::Build(key, parent, false);
        if (!copy) return nullptr;
        copy->SetName(original->name() + "(Clone)");
        const Transform& from = original->transform();
        Transform& to = copy->transform();
        // Without a parent the flag has no effect and the local values are copied.
        if (worldPositionStays && parent) {
            to.SetPosition(from.position());
            to.SetRotation(from.rotation());
        } else {
            to.SetLocalPosition(from.localPosition());
            to.SetLocalRotation(from.localRotation());
        }
        to.SetLocalScale(from.localScale());
        // Still inside the scope, so the copy of an inactive original is already inactive when the
        // scope ends.
        copy->SetActive(original->activeSelf());
    }
    return copy;
}

// The inner call copies the local placement, then position and rotation are overwritten in world
// space; the scale stays the original's.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) {
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    return copy;
}

GameObject* Instantiate(const std::string& templateKey, Transform* parent) {
    GameObject* copy = Templates::Build(templateKey, parent, false);
    if (!copy) {
        Debug::LogError("Instantiate: no template '" + templateKey + "'");
        return nullptr;
    }
    copy->SetName(copy->name() + "(Clone)");
    return copy;
}

// ---------------------------------------------------------------- resources

namespace detail {

// The friend through which the loader reaches the request's private parts. The asset is set before
// Finish, so a finished request already holds its result.
struct ResourceAccess {
    static void Complete(ResourceRequest& request, Object* asset) {
        request.asset_ = Ref<Object>(asset);
        request.Finish();
    }
};

// A load issued in frame 7 runs in frame 8 at the earliest. Due loads are moved to a list of their
// own first, because a running load may queue another and so invalidate iterators into the pending
// list.
void ProcessResourceLoads(Engine::Impl& impl) {
    if (impl.pendingResourceLoads.empty()) return;
    std::vector<PendingResourceLoad> due;
    for (auto it = impl.pendingResourceLoads.begin(); it != impl.pendingResourceLoads.end();) {
        if (impl.frameCount > it->issuedFrame) {
            due.push_back(std::move(*it));
            it = impl.pendingResourceLoads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : due) {
        Object* asset = nullptr;
        // A load that throws a standard exception still completes its request, with a null asset,
        // so whoever waits for it goes on.
        try {
            asset = load.load();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        ResourceAccess::Complete(*load.request, asset);
    }
}

}  // namespace detail

std::filesystem::path Resources::Root() {
    auto* impl = detail::CurrentImpl();
    return impl ? impl->resourceDir : std::filesystem::path();
}

// The suffix is appended rather than swapped in: "map.v2" becomes "map.v2.json" under the root.
std::filesystem::path Resources::FileFor(const std::string& path) {
    // Without a folder nothing is read, rather than files relative to the working directory.
    const std::filesystem::path root = Root();
    return root.empty() ? std::filesystem::path() : root / (path + ".json");
}

std::filesystem::path Resources::DefaultRoot() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the answer is an empty path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = exe.parent_path();
    for (const std::filesystem::path& candidate :
         {dir / "resources", dir / TANGLORY_INSTALLED_RESOURCE_DIR}) {
        if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
#if defined(TANGLORY_BUILD_DIR) && defined(TANGLORY_RESOURCE_DIR)
    // The source tree's folder is a build tree's convenience: a copied or installed binary must
    // not read a checkout that happens to be on the machine.
    const std::filesystem::path build = std::filesystem::weakly_canonical(TANGLORY_BUILD_DIR, ec);
    // Compares whole path components: a build folder /src/b matches a binary in /src/b/bin but not
    // one in /src/b2.
    if (!ec && std::mismatch(build.begin(), build.end(), dir.begin(), dir.end()).first == build.end())
        return TANGLORY_RESOURCE_DIR;
#endif
    return {};
}

// An entry whose object has died counts as not cached; it stays until a load or an unload sweep
// removes it.
bool Resources::IsCached(const std::string& path) {
    auto* impl = detail::CurrentImpl();
    if (!impl) return false;
    auto it = impl->resourceCache.find(path);
    return it != impl->resourceCache.end() && it->second.token->alive;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    auto& impl = detail::RequireImpl("Resources::Load");
    if (auto it = impl.resourceCache.find(path); it != impl.resourceCache.end()) {
        // Null when the path was cached as a configuration asset, since that is no GameObject.
        if (it->second.token->alive) return dynamic_cast<GameObject*>(it->second.object);
        impl.resourceCache.erase(it);
    }
    if (!Templates::Has(path)) {
        Debug::LogError("Resources: no template at '" + path + "'");
        return nullptr;
    }
    GameObject* root = Templates::Build(path, nullptr, true);
    if (!root) return nullptr;
    impl.resourceCache[path] = {root, root->LifeToken()};
    return root;
}

// The type comes from the file's "$type"; requestedType serves only when the file names none. The
// object enters the asset list and the cache only after its reader succeeded.
Object* Resources::LoadAsset(const std::string& path, const std::string& requestedType) {
    auto& impl = detail::RequireImpl("Resources::Load");
    if (auto it = impl.resourceCache.find(path); it != impl.resourceCache.end()) {
        if (it->second.token->alive) return it->second.object;
        impl.resourceCache.erase(it);
    }
    // Refuses two dots anywhere in the path, so a name like "a..b" is turned away as well.
    if (path.empty() || path.find("..") != std::string::npos) {
        Debug::LogError("Resources: refused asset path '" + path + "'");
        return nullptr;
    }
    auto file = FileFor(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A file wins over a template of the same path here. With no resource folder the open
        // fails too, and the templates are still reached.
        if (Templates::Has(path)) return LoadTemplate(path);
        Debug::LogError("Resources: no asset at '" + path + "'");
        return nullptr;
    }
    std::string text = ReadWhole(in);

    // The plain walk decides the usual asset; the full parser the rest (and words what is wrong).
    AssetHead head;
    if (const detail::ScannedAssetHead scanned = detail::ScanAssetHead(text); scanned.decided) {
        head.isObject = true;
        head.type = scanned.type;
    } else if (!nlohmann::json::sax_parse(text, &head) || !head.isObject) {
        Debug::LogError("Resources: asset '" + path + "' is broken (not a JSON object)");
        return nullptr;
    }
    std::string typeName = head.type.value_or(requestedType);
    const TypeRegistry::Entry* entry = TypeRegistry::Find(typeName);
    if (!entry || !entry->factory) {
        Debug::LogError("Resources: asset '" + path + "' has unknown type '" + typeName + "'");
        return nullptr;
    }
    // Owned locally until the reader is done, so a broken asset is freed on return and leaves no
    // trace in the cache.
    std::unique_ptr<Object> asset = entry->factory();
    try {
        if (entry->reader) entry->reader(text, *asset);
    } catch (const std::exception& e) {
        Debug::LogError("Resources: asset '" + path + "' is broken: " + e.what());
        return nullptr;
    }
    // Set after the reader ran, so the name from the path replaces one the reader may have set.
    asset->SetName(LastSegment(path));
    Object* raw = asset.get();
    impl.assets.push_back(std::move(asset));
    // Cached before Awake, so an Awake that loads its own path gets this object instead of reading
    // the file again without end.
    impl.resourceCache[path] = {raw, raw->LifeToken()};
    if (auto* so = dynamic_cast<ScriptableObject*>(raw)) {
        try {
            so->Awake();
            so->enabledState_ = true;
            so->OnEnable();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return raw;
}

// Answers paths relative to the root, not to the folder, so each can go straight to LoadAsset:
// cfg/a.json under the root gives "cfg/a".
std::vector<std::string> Resources::AssetPathsUnder(const std::string& folder) {
    std::vector<std::string> paths;
    if (folder.find("..") != std::string::npos) {
        Debug::LogError("Resources: refused asset folder '" + folder + "'");
        return paths;
    }
    const std::filesystem::path root = Root();
    if (root.empty()) return paths;
    // Trailing slashes are dropped: "cfg//" becomes "cfg", and "/" becomes empty, which lists the
    // whole root.
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    const std::filesystem::path dir = prefix.empty() ? root : root / prefix;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return paths;
    // Steps with an error code instead of exceptions: a failed step ends the walk, is logged
    // below, and the paths found so far are still answered.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::filesystem::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        // The generic form uses forward slashes on every platform, as the cache keys and
        // LastSegment expect.
        paths.push_back(relative.generic_string());
    }
    if (ec) Debug::LogError("Resources: cannot list asset folder '" + folder + "': " + ec.message());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The template is taken directly only when no file stands at the path; otherwise LoadAsset decides
// and logs what is missing.
Object* Resources::Load(const std::string& path) {
    if (Templates::Has(path) && !std::filesystem::exists(FileFor(path))) return LoadTemplate(path);
    return LoadAsset(path, "");
}

// Only queues the work, stamped with the current frame. The closure already carries the path, and
// the queue shares the request, so the load completes even if the caller drops it.
std::shared_ptr<ResourceRequest> Resources::StartAsync(const std::string& path,
                                                       std::function<Object*()> load) {
    auto& impl = detail::RequireImpl("Resources::LoadAsync");
    (void)path;
    auto request = std::make_shared<ResourceRequest>();
    impl.pendingResourceLoads.push_back({impl.frameCount, request, std::move(load)});
    return request;
}

namespace {

// Whether anything outside the cache holds a Ref to the object or, for a
// template, to any object or component in its tree. Each object holds its own
// token once and the cache one more for the root.
bool Referenced(const Object* object, long baseline) {
    if (object->LifeToken().use_count() > baseline) return true;
    // A configuration asset has no tree to walk, so its own token alone decides.
    if (auto* go = dynamic_cast<const GameObject*>(object)) {
        for (auto& c : go->components())
            if (c->LifeToken().use_count() > 1) return true;
        for (Transform* child : go->transform().children())
            if (Referenced(&child->gameObject(), 1)) return true;
    }
    return false;
}

}  // namespace

// Every asset is judged before one is destroyed, so an asset held only by another unused one
// survives this call and can go in the next.
int Resources::UnloadUnusedAssets() {
    auto* impl = detail::CurrentImpl();
    if (!impl) return 0;
    std::vector<Object*> unused;
    for (auto& [path, entry] : impl->resourceCache) {
        if (!entry.token->alive) continue;
        if (entry.object->dontUnloadUnusedAsset()) continue;
        if (Referenced(entry.object, 2)) continue;
        unused.push_back(entry.object);
    }
    std::erase_if(impl->resourceCache, [](auto& e) { return !e.second.token->alive; });
    for (Object* o : unused) {
        // The cache is keyed by path, so finding an object means searching all of it.
        for (auto it = impl->resourceCache.begin(); it != impl->resourceCache.end();)
            it = it->second.object == o ? impl->resourceCache.erase(it) : std::next(it);
        Object::DestroyImmediate(o);
    }
    return static_cast<int>(unused.size());
}

// Frees the asset whether or not it is still referenced or marked to be kept; only the sweep above
// looks at those.
void Resources::UnloadAsset(Object* asset) {
    auto* impl = detail::CurrentImpl();
    if (!impl || !IsAlive(asset)) return;
    if (auto* go = dynamic_cast<GameObject*>(asset); go && !go->IsAsset()) {
        Debug::LogError("UnloadAsset may only be used on individual assets, not on scene objects");
        return;
    }
    for (auto it = impl->resourceCache.begin(); it != impl->resourceCache.end();)
        it = it->second.object == asset ? impl->resourceCache.erase(it) : std::next(it);
    Object::DestroyImmediate(asset);
}

// Lists the live entries of both engine lists, assets first and then game objects, without a
// filter on scene or active state.
std::vector<Object*> Resources::AllLoaded() {
    std::vector<Object*> out;
    auto* impl = detail::CurrentImpl();
    if (!impl) return out;
    for (auto& a : impl->assets)
        if (a && a->IsAlive()) out.push_back(a.get());
    for (auto& go : impl->objects)
        if (go && go->IsAlive()) out.push_back(go.get());
    return out;
}

}  // namespace platform
