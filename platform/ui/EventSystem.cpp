/*
 * Turns touches and mouse input into pointer events on UI objects, and works out which graphic
 * lies under a screen point. Each frame EventSystem::Update picks one input module from its own
 * GameObject and runs it; the module keeps a PointerEventData per pointer, raycasts through
 * EventSystem::RaycastAll and sends press, hover and drag events to what was hit. RaycastAll
 * gathers hits from the enabled raycasters, found through a registry that OnEnable and OnDisable
 * maintain, and sorts them front to back. GraphicRaycaster reuses its target list and world
 * matrices between casts, so both are checked against version counters and stamps before use.
 * UIPointer drives the same path from code by injecting touches.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <optional>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenProjector.h"
#include "platform/ui/detail/UIKind.h"

namespace platform {

namespace {

// Raycasters and event systems register while enabled, in the order they were enabled.
template <class T>
std::vector<Ref<T>>& Registry() {
    // One list per T, built on first use, so registering does not depend on the initialization
    // order of statics elsewhere.
    static std::vector<Ref<T>> list;
    return list;
}

// An item already listed is taken out first, so it never appears twice and enabling it again moves
// it to the end. The order matters: EventSystem::current() takes the first usable entry, and
// RaycastAll keeps it between hits that compare equal.
template <class T>
void Register(T* item) {
    auto& list = Registry<T>();
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == item; });
    list.emplace_back(item);
}

// Does nothing for an item that is not listed. Entries whose object has gone are swept out on the
// same pass.
template <class T>
void Unregister(T* item) {
    std::erase_if(Registry<T>(), [&](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Returns a separate vector, so code run while a caller loops over it may register or unregister
// items without disturbing the loop.
template <class T>
std::vector<T*> Live() {
    auto& list = Registry<T>();
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list) out.push_back(r.Get());
    return out;
}

// A null candidate, such as the result of a point that hit nothing, gives false.
bool IsDescendantOrSelf(const GameObject* candidate, const GameObject& ancestor) {
    return candidate && candidate->transform().IsChildOf(&ancestor.transform());
}

// The world matrix of an object on a ray cast's walk, made from its parent's only when a hit test
// below needs it: most objects a walk passes are not tested (not this raycaster's, blocked, or no
// target), and building every matrix on the way down was most of a walk. The operations and their
// order are those of building each one on the way down, so the matrices are the same; one made in
// an earlier cast from the same outer matrix and the same local placement is taken as it is.
// The walk's top holds the matrix of what lies above it, known from the start.
using MatrixMemo = GraphicRaycaster::MatrixMemo;
using MatrixMemos = std::unordered_map<const Transform*, MatrixMemo>;

// Every matrix made gets a new stamp, so an entry knows whether the one above it changed.
uint64_t lastMatrixStamp = 0;
// Raycast compares the memo table with this limit only when an outermost cast starts, so a single
// cast may take the table past it.
constexpr size_t kMaxMatrixMemos = 4096;

// Compares bytes, not values: 0.0 and -0.0 count as different, which only costs a rebuild, and a
// NaN with the same bits counts as equal, so it does not force a rebuild on every cast. T must
// have no padding bytes.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One node of a cast, resolved on demand through the parent chain. The mutable fields are the
// state of the current cast and Raycast resets them before each one; parent, transform and memos
// are set once by FindTargets.
struct WalkMatrix {
    const WalkMatrix* parent = nullptr;
    const Transform* transform = nullptr;
    MatrixMemos* memos = nullptr;
    mutable MatrixMemo* memo = nullptr;  // the entry of a matrix known below the top
    mutable bool known = false;
    mutable uint64_t stamp = 0;
    mutable const Matrix4x4* world = nullptr;

    const Matrix4x4& Get() const {
        if (!known) {
            // Has to run before the stamp test below: resolving the parent is what sets
            // parent->stamp for this cast.
            const Matrix4x4& outer = parent->Get();
            const Vector3 position = transform->localPosition();
            const Quaternion rotation = transform->localRotation();
            const Vector3 scale = transform->localScale();
            // References into an unordered_map survive the insertion of other keys, so the memo
            // and world pointers kept below stay valid while more nodes are resolved. Clearing the
            // table would break them.
            MatrixMemo& m = (*memos)[transform];
            if (m.stamp == 0 || m.outerStamp != parent->stamp || !SameBits(m.localPosition, position) ||
                !SameBits(m.localRotation, rotation) || !SameBits(m.localScale, scale)) {
                // Read from right to left: a local point is scaled, then rotated, then moved.
                const Matrix4x4 local = glm::translate(Matrix4x4(1.f), position) * glm::mat4_cast(rotation) *
                                        glm::scale(Matrix4x4(1.f), scale);
                m.localPosition = position;
                m.localRotation = rotation;
                m.localScale = scale;
                // The pair of stamps passes changes down the tree. If the parent is rebuilt and
                // goes from stamp 5 to 9, this entry still holds outerStamp 5, so it is rebuilt
                // with stamp 10, which in turn makes its children's entries stale.
                m.outerStamp = parent->stamp;
                m.stamp = ++lastMatrixStamp;
                m.world = outer * local;
                // The stored inverse belongs to the world matrix just replaced.
                m.inverseKnown = false;
            }
            memo = &m;
            stamp = m.stamp;
            world = &m.world;
            known = true;
        }
        return *world;
    }
    // The inverse of the matrix, taken once per matrix.
    const Matrix4x4& Inverse() const {
        // Get() sets memo, which is read next. The top of the walk has no memo, so Inverse() is
        // only for nodes below it.
        Get();
        if (!memo->inverseKnown) {
            memo->inverse = glm::inverse(memo->world);
            memo->inverseKnown = true;
        }
        return memo->inverse;
    }
};

}  // namespace

// --- raycasters ------------------------------------------------------------------------

void BaseRaycaster::OnEnable() {
    Register<BaseRaycaster>(this);
}
void BaseRaycaster::OnDisable() {
    Unregister<BaseRaycaster>(this);
}
// Gives the registered raycasters in the order they were enabled.
std::vector<BaseRaycaster*> BaseRaycaster::All() {
    return Live<BaseRaycaster>();
}

// The component lookup is repeated only after hierarchyVersion has moved. A null result is
// remembered in the same way.
Canvas* GraphicRaycaster::canvas() const {
    if (canvasVersion_ != detail::hierarchyVersion) {
        canvas_ = GetComponent<Canvas>();
        canvasVersion_ = detail::hierarchyVersion;
    }
    return canvas_;
}

const ScreenProjector* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

// Only canvases whose root is a screen space overlay get a real priority. The others share the
// lowest int, so they normally sort behind overlays and tie with each other, leaving
// RaycastComparer to go on to the fields of the hits.
int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return std::numeric_limits<int>::min();
}

// Used by RaycastComparer when the sort order priorities are equal: between two overlays, the one
// whose sorting canvas has the higher creation order comes first.
int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay)
        return static_cast<int>(c->sortingCanvas()->creationOrder());
    return std::numeric_limits<int>::min();
}

// What a cast tests, found by one walk over the sorting canvas's tree in draw order, and the
// versions the walk read it at.
struct GraphicRaycaster::Targets {
    // Everything outside the Targets object that decides whether its list is still current.
    // Raycast compares the fields one by one, because some of them may differ without making the
    // list stale.
    struct Key {
        const Canvas* sorting = nullptr;
        uint64_t hierarchy = 0;
        uint64_t activation = 0;
        uint64_t structure = 0;
        uint64_t groups = 0;
        uint64_t setup = 0;
        bool operator==(const Key&) const = default;
    };
    // False until a walk has finished, and again after ForgetTargets(), which makes the next cast
    // walk anew.
    bool valid = false;
    Key key;
    // The top of the sorting canvas's tree and the count of noted tree changes at the walk.
    const Transform* top = nullptr;
    uint64_t treeChanges = 0;
    // The objects on the way down to a target, each after the one above it (-1: the top of the
    // walk, whose outer matrix is what lies above the sorting canvas).
    struct Node {
        const Transform* transform;
        int parent;
    };
    std::vector<Node> nodes;
    // One graphic that can be hit. node is an index into nodes and matrices, and filtersBegin up
    // to but not including filtersEnd is its range in filters.
    struct Target {
        int node;
        GameObject* gameObject;
        RectTransform* rectTransform;
        Graphic* graphic;
        int depth;
        uint32_t filtersBegin;
        uint32_t filtersEnd;
    };
    std::vector<Target> targets;
    // The raycast filters on each target's object and above it, from the top down, target by target.
    std::vector<ICanvasRaycastFilter*> filters;
    // A cast's world matrices, one per node, each made only when a test needs it.
    std::vector<WalkMatrix> matrices;
    // Stands in as the parent of the top nodes, with aboveWorld as its matrix. The entries of
    // matrices hold pointers to this member and to each other, so a Targets object must stay at
    // its address once FindTargets has filled it.
    WalkMatrix above;
    Matrix4x4 aboveWorld{1.f};
};

// Both are defined here because targets_ owns a Targets, a type that is complete only in this
// file.
GraphicRaycaster::GraphicRaycaster() = default;
GraphicRaycaster::~GraphicRaycaster() = default;

// Only drops the flag, so the vectors keep their storage for the next walk. Before the first cast
// there is nothing to forget.
void GraphicRaycaster::ForgetTargets() {
    if (targets_) targets_->valid = false;
}

// Works in three passes: walk the tree and collect nodes, targets and filters; drop the nodes that
// lead to no target; then link one WalkMatrix per remaining node to its parent's.
void GraphicRaycaster::FindTargets(Targets& into, const Canvas& sorting) {
    using namespace ui_detail;
    into.nodes.clear();
    into.targets.clear();
    into.filters.clear();
    // Depth counts every shown graphic (so nested canvases sort against their parent's graphics);
    // targets are only taken among the graphics this raycaster answers for: those whose nearest
    // canvas with a raycaster is its own. Canvas groups and raycast filters are gathered on the
    // way down. Every object walked gets a node; those no target lies under are dropped after.
    std::vector<ICanvasRaycastFilter*> filters;
    // Shared by the whole walk rather than counted per canvas or raycaster, so it gives each
    // enabled graphic it reaches a different number.
    int depth = 0;
    auto visit = [&](auto& self, Transform& t, int parentNode, const GraphicRaycaster* owner,
                     bool groupBlocked) -> void {
        GameObject& go = t.gameObject();
        // An inactive object ends its branch, and its graphics do not count towards depth.
        if (!go.IsAlive() || !go.activeSelf()) return;
        // filters works as a stack: it is cut back to this mark on leaving the object, so siblings
        // do not inherit each other's filters.
        size_t filterMark = filters.size();
        bool blockedHere = false, ignoreParents = false, anyGraphic = false;
        // All components are read before any graphic is handled below, so a group or filter
        // applies to a graphic on the same object whatever their order.
        for (auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            uint32_t kind = KindOf(*c);
            anyGraphic = anyGraphic || (kind & kGraphic) != 0;
            if (kind & kCanvasGroup) {
                auto& group = static_cast<const CanvasGroup&>(*c);
                blockedHere = blockedHere || !group.blocksRaycasts();
                ignoreParents = ignoreParents || group.ignoreParentGroups();
            } else if ((kind & kCanvas) && &t != &sorting.transform()) {
                auto& nested = static_cast<const Canvas&>(*c);
                if (!nested.enabled() || nested.overrideSorting()) {  // hidden, or sorts on its own
                    // This return skips the cleanup at the end of the walk function, so filters
                    // found on this object before the canvas have to be taken off here.
                    filters.resize(filterMark);
                    return;
                }
            } else if (kind & kGraphicRaycaster) {
                auto* r = static_cast<const GraphicRaycaster*>(c.get());
                // From here down the graphics belong to the nested raycaster. The sorting canvas
                // itself is left out because its raycaster was already passed in as the first
                // owner, and a raycaster with no canvas beside it takes nothing over.
                if (&t != &sorting.transform() && r->isActiveAndEnabled() && go.GetComponent<Canvas>())
                    owner = r;
            }
            if (kind & kRaycastFilter) {
                // A filter that is a switched-off behaviour has no say in the hit test.
                if ((kind & kBehaviour) && !static_cast<const Behaviour&>(*c).enabled()) continue;
                if (auto* filter = AsRaycastFilter(*c)) filters.push_back(filter);
            }
        }
        // With ignoreParents only the groups on this object count. Under a blocking parent, a
        // group that ignores parents and does not block itself makes its branch hittable again.
        bool blocked = ignoreParents ? blockedHere : (groupBlocked || blockedHere);
        // An index rather than a pointer, since nodes may move in memory as the walk adds
        // children.
        const int here = static_cast<int>(into.nodes.size());
        into.nodes.push_back({&t, parentNode});
        if (anyGraphic)
            for (auto& c : go.components()) {
                if (!c->IsAlive() || !Is(*c, kGraphic)) continue;
                auto* graphic = static_cast<Graphic*>(c.get());
                if (!graphic->enabled()) continue;
                // Counted before the target test. Of three graphics in draw order where the middle
                // one is no raycast target, the targets get depths 0 and 2.
                int graphicDepth = depth++;
                if (owner != this || blocked || !graphic->raycastTarget() || !Is(t, kRectTransform)) continue;
                const auto begin = static_cast<uint32_t>(into.filters.size());
                // Each target gets its own copy of the current stack, because the stack changes as
                // the walk moves on.
                into.filters.insert(into.filters.end(), filters.begin(), filters.end());
                into.targets.push_back({here, &go, &static_cast<RectTransform&>(t), graphic, graphicDepth, begin,
                                        static_cast<uint32_t>(into.filters.size())});
            }
        for (Transform* child : t.children()) self(self, *child, here, owner, blocked);
        filters.resize(filterMark);
    };

    Transform& root = sorting.transform();
    // If the sorting canvas has no active raycaster, rootOwner is null, and graphics outside
    // nested raycasters become nobody's targets though they still count for depth.
    auto* sortingRaycaster = sorting.gameObject().GetComponent<GraphicRaycaster>();
    const GraphicRaycaster* rootOwner =
        sortingRaycaster && sortingRaycaster->isActiveAndEnabled() ? sortingRaycaster : nullptr;
    // Groups above the sorting canvas still apply to it.
    bool blockedAbove = root.parent() && BlockedAbove(*root.parent());
    visit(visit, root, -1, rootOwner, blockedAbove);

    // Only the nodes on the way to a target stay; a node always comes after the one above it.
    std::vector<int> kept(into.nodes.size(), -1);
    // Marks each target's way up to the top, stopping at the first node already marked because
    // everything above it is marked too. Each node is therefore marked at most once.
    for (const Targets::Target& target : into.targets)
        for (int n = target.node; n >= 0 && kept[n] < 0; n = into.nodes[n].parent) kept[n] = 0;
    int count = 0;
    // Moves the kept nodes forward in place and turns kept into a map from old to new index. With
    // nodes 0 to 3, a target at 3 under 2 and 2 under 0, node 1 is dropped and 0, 2, 3 become 0,
    // 1, 2; node 3's parent is then stored as 1. A parent precedes its children, so its new index
    // is already known.
    for (size_t n = 0; n < into.nodes.size(); ++n) {
        if (kept[n] < 0) continue;
        const int parent = into.nodes[n].parent;
        into.nodes[count] = {into.nodes[n].transform, parent < 0 ? -1 : kept[parent]};
        kept[n] = count++;
    }
    into.nodes.resize(static_cast<size_t>(count));
    for (Targets::Target& target : into.targets) target.node = kept[target.node];
    // Sized in full before the loop takes addresses of elements; growing it later would leave the
    // parent pointers dangling.
    into.matrices.assign(into.nodes.size(), WalkMatrix{});
    for (size_t n = 0; n < into.nodes.size(); ++n) {
        WalkMatrix& m = into.matrices[n];
        const int parent = into.nodes[n].parent;
        m.parent = parent < 0 ? &into.above : &into.matrices[static_cast<size_t>(parent)];
        m.transform = into.nodes[n].transform;
        m.memos = &matrices_;
    }
}

// Appends this raycaster's hits to results, topmost first, and leaves what is already there alone.
// An inactive canvas or sorting canvas adds nothing.
void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    const Canvas* sorting = own->sortingCanvas();
    if (!sorting->isActiveAndEnabled() || !sorting->gameObject().activeInHierarchy()) return;
    const ScreenProjector* camera = eventCamera();
    Vector2 point = eventData.position;
    // Without a camera the screen point serves directly as world x and y, and the ray runs along
    // +z from far in front. With a camera, both values are replaced.
    Vector3 rayOrigin(point, -1.0e5f), rayDir(0, 0, 1);
    if (camera) camera->ScreenPointToRay(point, rayOrigin, rayDir);

    // The targets the last walk found while nothing it read has changed: no version moved, or
    // only by changes noted in other trees. A cast inside a cast (a filter that casts) walks on
    // its own, as the outer one is still going through its list.
    const Targets::Key key{sorting,
                           detail::hierarchyVersion,
                           detail::activationVersion,
                           detail::structureVersion,
                           ui_detail::groupVersion,
                           ui_detail::raycastSetupVersion};
    // Holds the list of a nested cast on the stack, so the outer cast's targets_ is not rebuilt
    // while it is being read.
    std::optional<Targets> inner;
    Targets* found = nullptr;
    if (castDepth_ == 0) {
        if (!targets_) targets_ = std::make_unique<Targets>();
        found = targets_.get();
    } else {
        found = &inner.emplace();
    }
    Transform& root = sorting->transform();
    const Transform* top = &root;
    while (top->parent()) top = top->parent();
    // Taken before the walk, like the versions in key. A change made during the walk then counts
    // as later than the list and is noticed by the next cast.
    const uint64_t changesNow = detail::treeChangeCount;
    const auto& was = found->key;
    // The canvas, group version, setup version and tree top must match exactly. The hierarchy,
    // activation and structure versions may have moved, as long as the changes noted since the
    // last cast all lie outside this tree.
    const bool kept = found->valid && was.sorting == key.sorting && was.groups == key.groups &&
                      was.setup == key.setup && found->top == top &&
                      ((was.hierarchy == key.hierarchy && was.activation == key.activation &&
                        was.structure == key.structure) ||
                       detail::ChangedOnlyElsewhere(found->treeChanges, top));
    if (!kept) {
        // Cleared first so that a walk that does not finish leaves no half-built list marked as
        // usable.
        found->valid = false;
        FindTargets(*found, *sorting);
        found->valid = true;
    }
    // Stored for a kept list too. The next cast can then pass on the plain version comparison, and
    // ChangedOnlyElsewhere has to look back only as far as this cast.
    found->key = key;
    found->top = top;
    found->treeChanges = changesNow;

    // The entries are checked, not trusted, so dropping them all now and then only costs a cast;
    // it keeps the table to the objects of the current screens.
    // (Never under a cast of its own that is still walking: a filter could cast again.)
    if (castDepth_ == 0 && matrices_.size() > kMaxMatrixMemos) matrices_.clear();
    found->aboveWorld = root.parent() ? root.parent()->localToWorldMatrix() : Matrix4x4(1.f);
    // The stamp is renewed only when the matrix above has really changed. A new stamp on each cast
    // would make every remembered matrix below it look stale.
    if (aboveStamp_ == 0 || !SameBits(found->aboveWorld, aboveWorld_)) {
        aboveWorld_ = found->aboveWorld;
        aboveStamp_ = ++lastMatrixStamp;
    }
    found->above.known = true;
    found->above.stamp = aboveStamp_;
    found->above.world = &found->aboveWorld;
    // The resolved state lasts for one cast. Objects may have moved since the last one, and the
    // memo table may just have been cleared, so each node must go through the check in Get()
    // again.
    for (WalkMatrix& m : found->matrices) {
        m.memo = nullptr;
        m.known = false;
        m.stamp = 0;
        m.world = nullptr;
    }

    // The targets in draw order, each one's world matrix built from its parent's only when a test
    // gets that far.
    size_t first = results.size();
    // Marks the target list and the memo table as in use. Filters and graphics run other code
    // inside this loop, and a cast started from there must neither rebuild the list nor clear the
    // table.
    ++castDepth_;
    for (const Targets::Target& target : found->targets) {
        const WalkMatrix& here = found->matrices[static_cast<size_t>(target.node)];
        const Matrix4x4& world = here.Get();
        // The graphic's local +z must point along the ray for its front to be seen; a graphic seen
        // edge-on gives 0 and is skipped too. With w = 0 only the direction is transformed, not
        // the position.
        if (ignoreReversed_ && glm::dot(Vector3(world * Vector4(0, 0, 1, 0)), rayDir) <= 0) continue;
        // The ray in the graphic's own space, met with its plane (z = 0).
        const Matrix4x4& inverse = here.Inverse();
        // The origin is a point, so w = 1 applies the translation; the direction uses w = 0 and is
        // not normalized again. That keeps the distance found below valid for the world ray as
        // well.
        Vector3 o(inverse * Vector4(rayOrigin, 1.f));
        Vector3 d(inverse * Vector4(rayDir, 0.f));
        // A ray parallel to the plane never meets it, and the division below would blow up.
        if (std::abs(d.z) < 1e-12f) continue;
        // Solves o.z + along * d.z = 0. With o.z = -100 and d.z = 2 the plane is met at along =
        // 50; a negative result means it lies behind the ray's start.
        float along = -o.z / d.z;
        if (along < 0) continue;
        Vector3 hitLocal = o + d * along;
        Rect r = target.rectTransform->rect();
        // Points exactly on an edge count as inside.
        if (hitLocal.x < r.xMin() || hitLocal.x > r.xMax() || hitLocal.y < r.yMin() || hitLocal.y > r.yMax())
            continue;
        bool accepted = true;
        // All filters from the top down must accept the point, and the first refusal ends the
        // test. They run only for points inside the rectangle, and the graphic itself is asked
        // last.
        for (uint32_t f = target.filtersBegin; f < target.filtersEnd; ++f)
            if (!found->filters[f]->IsRaycastLocationValid(point, camera)) {
                accepted = false;
                break;
            }
        if (!accepted || !target.graphic->AcceptsRaycastAt(point, camera)) continue;
        RaycastResult hit;
        hit.gameObject = target.gameObject;
        hit.module = this;
        hit.depth = target.depth;
        hit.sortingLayer = sorting->sortingLayerID();
        hit.sortingOrder = sorting->sortingOrder();
        hit.renderOrder = static_cast<int>(sorting->creationOrder());
        hit.screenPosition = point;
        // Zero without a camera, since the ray's start depth is arbitrary there. With one, it is
        // measured in lengths of rayDir.
        hit.distance = camera ? along : 0.f;
        hit.worldPosition = rayOrigin + rayDir * along;
        hit.worldNormal = glm::normalize(Vector3(world * Vector4(0, 0, -1, 0)));
        results.push_back(std::move(hit));
    }
    --castDepth_;

    // Only the part added by this cast is sorted. Depth rises in draw order, so the graphic drawn
    // last comes first.
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Numbering restarts at 0 for each raycaster; RaycastComparer uses it as its last tie-break.
    for (size_t k = first; k < results.size(); ++k) results[k].index = static_cast<float>(k - first);
}

// Remembers the answer for a single transform, good while both the hierarchy and the group version
// stand still.
bool GraphicRaycaster::BlockedAbove(const Transform& above) {
    GroupsAbove& g = groupsAbove_;
    if (g.above != &above || g.hierarchyVersion != detail::hierarchyVersion ||
        g.groupVersion != ui_detail::groupVersion) {
        g = GroupsAbove{&above, detail::hierarchyVersion, ui_detail::groupVersion,
                        !CanvasGroup::BlocksRaycasts(above)};
    }
    return g.blocked;
}

// --- EventSystem -----------------------------------------------------------------------

EventSystem* EventSystem::current() {
    // Read in place: nothing here can change the list, and game code asks for it every frame.
    auto& list = Registry<EventSystem>();
    // Dead entries go first, so the loop below can dereference each Ref without a check.
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    // With several event systems enabled, the one enabled first is used. Null if none is active.
    for (auto& r : list)
        if (r->isActiveAndEnabled()) return r.Get();
    return nullptr;
}

void EventSystem::OnEnable() {
    Register<EventSystem>(this);
}

void EventSystem::OnDisable() {
    // The module is told while it is still the current one and this object is still registered, so
    // its cleanup can work with the event system.
    if (BaseInputModule* module = currentModule_.Get()) module->DeactivateModule();
    currentModule_.Reset();
    Unregister<EventSystem>(this);
}

// For callers with no pointer event at hand: the handlers receive a fresh PointerEventData.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    PointerEventData data(this);
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, PointerEventData& eventData) {
    // Catches a select or deselect handler that tries to change the selection again. The nested
    // request is logged and dropped; the outer one carries on.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    // Selecting the current object again, or nothing when nothing is selected, sends no events.
    if (selected == selected_.Get()) return;
    selecting_ = true;
    // Sent before selected_ changes, so deselect handlers still see the old selection in place,
    // while select handlers see the new one.
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), eventData, &IDeselectHandler::OnDeselect);
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, eventData, &ISelectHandler::OnSelect);
    selecting_ = false;
}

// Returns true if a belongs in front of b. Higher layer, order, render order and depth win, but
// smaller distance and index do. Two hits in one canvas at depths 7 and 3 are settled by depth: 7
// comes first.
bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    BaseRaycaster* ma = a.module.Get();
    BaseRaycaster* mb = b.module.Get();
    // The raycasters' priorities are compared only between two different raycasters that both
    // still exist; otherwise the fields stored in the hits decide.
    if (ma != mb && ma && mb) {
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Replaces the contents of results. The stable sort keeps hits that compare equal in the order
// their raycasters were enabled.
void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::All()) {
        // Checked again at each step because a filter called by an earlier raycaster may have
        // switched this one off.
        if (!raycaster->isActiveAndEnabled()) continue;
        raycaster->Raycast(eventData, results);
    }
    std::stable_sort(results.begin(), results.end(), RaycastComparer);
}

// False while no module is current.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* module = currentModule_.Get();
    return module && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::Update() {
    // The same list GetComponents gives, in storage kept from the last frame.
    std::vector<BaseInputModule*> modules = std::move(modulesStorage_);
    // Keeps the capacity, so a frame normally allocates nothing.
    modules.clear();
    for (auto& c : gameObject().components())
        if (c->IsAlive() && detail::IsA<BaseInputModule>(*c))
            modules.push_back(detail::AsKnown<BaseInputModule>(c.get()));
    // Runs for each enabled module, not just the current one, so that a waiting module can keep up
    // with input and later ask to be activated.
    for (BaseInputModule* m : modules)
        if (m->isActiveAndEnabled()) m->UpdateModule();

    BaseInputModule* chosen = nullptr;
    // The first module in component order that asks for control gets it, even from one that is
    // already active.
    for (BaseInputModule* m : modules) {
        if (m->isActiveAndEnabled() && m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    BaseInputModule* active = currentModule_.Get();
    if (active && !active->isActiveAndEnabled()) active = nullptr;
    // With no module asking and none active, the first supported one is taken, so there is
    // something to process input.
    if (!chosen && !active) {
        for (BaseInputModule* m : modules)
            if (m->isActiveAndEnabled() && m->IsModuleSupported()) {
                chosen = m;
                break;
            }
    }
    // The old module is shut down before the new one starts, and currentModule_ is already set
    // when ActivateModule runs. Nothing happens if the chosen module is already current.
    if (chosen && chosen != active) {
        if (active) active->DeactivateModule();
        currentModule_ = chosen;
        chosen->ActivateModule();
        active = chosen;
    }
    // Handed back before the module runs: processing may destroy this object.
    modulesStorage_ = std::move(modules);
    if (active) active->Process();
}

// --- BaseInputModule -------------------------------------------------------------------

EventSystem* BaseInputModule::eventSystem() const {
    // Looks on the module's own GameObject, so it is null if no event system sits beside the
    // module. Callers check for that.
    return GetComponent<EventSystem>();
}

// The candidates come sorted, so the first whose object still exists is the topmost. If there is
// none, the empty result stands for hitting nothing.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const auto& c : candidates)
        if (c.gameObject) return c;
    return RaycastResult{};
}

// Finds the nearest shared ancestor, which may be a or b itself. Null if either is null or they
// lie in different trees.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = &a->transform(); ta; ta = ta->parent())
        for (Transform* tb = &b->transform(); tb; tb = tb->parent())
            if (ta == tb) return &ta->gameObject();
    return nullptr;
}

// Moves the hover from data.pointerEnter to the new target, telling only the objects whose state
// changes. Going from A/B/C to A/D sends exit to C and B and enter to D; A stays hovered and hears
// nothing. A null target leaves everything.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    if (!newEnterTarget || !data.pointerEnter) {
        // Loops over a copy, since an exit handler may change data.hovered.
        auto hovered = data.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter.Reset();
            return;
        }
    }
    // Still over the same object, so no events are sent.
    if (data.pointerEnter.Get() == newEnterTarget) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnterTarget);
    if (GameObject* old = data.pointerEnter.Get()) {
        for (Transform* t = &old->transform(); t; t = t->parent()) {
            if (commonRoot && &commonRoot->transform() == t) break;
            GameObject* go = &t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
            // Dead entries are dropped along with the object just left, as a handler may have
            // destroyed something.
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.Get() == go || !h; });
        }
    }
    data.pointerEnter = newEnterTarget;
    // Goes from the target upwards, so children hear before parents. Without a common root it runs
    // to the top of the tree.
    for (Transform* t = &newEnterTarget->transform(); t && &t->gameObject() != commonRoot; t = t->parent()) {
        GameObject* go = &t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(go);
    }
}

// --- PointerInputModule ----------------------------------------------------------------

bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    for (auto& p : pointers_)
        if (p->pointerId == id) {
            data = p.get();
            return false;
        }
    if (!create) {
        data = nullptr;
        return false;
    }
    // Each pointer has its own heap allocation, so addresses held by callers stay valid when
    // pointers_ grows.
    pointers_.push_back(std::make_unique<PointerEventData>(eventSystem()));
    data = pointers_.back().get();
    data->pointerId = id;
    return true;
}

// Matches by address, not by id. The reference passed in is dead afterwards.
void PointerInputModule::RemovePointerData(const PointerEventData& data) {
    std::erase_if(pointers_, [&](const std::unique_ptr<PointerEventData>& p) { return p.get() == &data; });
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
    for (auto& p : pointers_)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

// Stores only the topmost hit. Without an event system the result is empty, as if nothing were
// under the pointer.
void PointerInputModule::Raycast(PointerEventData& data) {
    EventSystem* es = eventSystem();
    raycastCache_.clear();
    if (es) es->RaycastAll(data, raycastCache_);
    data.pointerCurrentRaycast = FindFirstRaycast(raycastCache_);
    // Cleared again so that no references to hit objects are held between casts; the storage is
    // kept.
    raycastCache_.clear();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                               bool& released) {
    PointerEventData* data = nullptr;
    bool created = GetPointerData(touch.fingerId, data, true);
    data->Reset();
    // A finger not seen before counts as pressed whatever its phase, so a touch whose Began was
    // missed still starts properly.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // Must be computed before position is overwritten. A finger going from (100, 100) to (104, 97)
    // gives a delta of (4, -3).
    data->delta = pressed ? Vector2(0, 0) : touch.position - data->position;
    data->position = touch.position;
    data->button = PointerButton::Left;
    data->pressure = touch.pressure;
    data->altitudeAngle = touch.altitudeAngle;
    data->azimuthAngle = touch.azimuthAngle;
    data->radius = Vector2(touch.radius, touch.radius);
    data->radiusVariance = Vector2(touch.radiusVariance, touch.radiusVariance);
    // A cancelled touch is treated as being over nothing, so its release finds no object under the
    // finger.
    if (touch.phase == TouchPhase::Canceled) {
        data->pointerCurrentRaycast.Clear();
    } else {
        Raycast(*data);
    }
    return data;
}

// Only ever clears the selection, and does so when the object that would handle selection under
// the pointer is not the selected one. Pressing inside the selected object leaves it alone;
// pressing empty space deselects it.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo,
                                                    PointerEventData& pointerEvent) {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, pointerEvent);
}

void PointerInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    ProcessPress(pointerEvent, pressed, released, true);
}

// Handles the press first and then the release, so a pointer that goes down and up within one
// frame gets both in order.
void PointerInputModule::ProcessPress(PointerEventData& pointerEvent, bool pressed, bool released,
                                      bool isTouch) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        pointerEvent.eligibleForClick = true;
        pointerEvent.delta = Vector2(0, 0);
        pointerEvent.dragging = false;
        pointerEvent.useDragThreshold = true;
        pointerEvent.pressPosition = pointerEvent.position;
        pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;
        // Comes before the pointer-down event, so a handler that selects itself there does not
        // lose the selection again.
        DeselectIfSelectionChanged(currentOverGo, pointerEvent);
        // A finger has no hover before it lands, so enter events go out before the press. For the
        // mouse this is left to ProcessMove.
        if (isTouch && pointerEvent.pointerEnter.Get() != currentOverGo) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent.pointerEnter = currentOverGo;
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, pointerEvent, &IPointerDownHandler::OnPointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // An object that handles clicks but not pointer-down still counts as pressed.
        if (!newPressed) newPressed = newClick;
        float time = Time::unscaledTime();
        // Compares with the previous press, so it has to run before clickTime and lastPress are
        // updated. Presses on one object less than kDoubleClickTime apart count 1, 2, 3; a longer
        // gap or another object starts again at 1.
        if (newPressed && newPressed == pointerEvent.lastPress.Get()) {
            float diff = time - pointerEvent.clickTime;
            pointerEvent.clickCount = diff < kDoubleClickTime ? pointerEvent.clickCount + 1 : 1;
        } else {
            pointerEvent.clickCount = 1;
        }
        pointerEvent.clickTime = time;
        pointerEvent.pointerPress = newPressed;
        pointerEvent.rawPointerPress = currentOverGo;
        pointerEvent.pointerClick = newClick;
        pointerEvent.lastPress = newPressed;
        // Only picks the candidate for a drag. dragging stays false until ProcessDrag sees enough
        // movement.
        pointerEvent.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (pointerEvent.pointerDrag)
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                pointerEvent.pointerDrag.Get(), pointerEvent,
                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent.pointerPress.Get(), pointerEvent,
                                                  &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        GameObject* pointerClick = pointerEvent.pointerClick.Get();
        // A click needs the same handler under the pointer at press and at release. Pressing a
        // button and letting go elsewhere sends pointer-up but no click, and a drag may have
        // withdrawn eligibleForClick.
        if (pointerClick && pointerClick == clickHandler && pointerEvent.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(pointerClick, pointerEvent,
                                                         &IPointerClickHandler::OnPointerClick);
        // The drop goes to whatever lies under the pointer, and comes before the dragged object is
        // told that the drag has ended.
        if (pointerEvent.pointerDrag && pointerEvent.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, pointerEvent, &IDropHandler::OnDrop);
        pointerEvent.eligibleForClick = false;
        pointerEvent.pointerPress.Reset();
        pointerEvent.rawPointerPress.Reset();
        pointerEvent.pointerClick.Reset();
        // pointerDrag and dragging are still needed here, which is why they are reset only
        // afterwards.
        if (pointerEvent.pointerDrag && pointerEvent.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(pointerEvent.pointerDrag.Get(), pointerEvent,
                                                    &IEndDragHandler::OnEndDrag);
        pointerEvent.dragging = false;
        pointerEvent.pointerDrag.Reset();
        // A lifted finger hovers over nothing, so the hover state is emptied. The mouse remains on
        // screen: if it is over a different object now, it leaves everything and enters that one
        // afresh.
        if (isTouch) {
            ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(
                pointerEvent.pointerEnter.Get(), pointerEvent, &IPointerExitHandler::OnPointerExit);
            pointerEvent.pointerEnter.Reset();
            pointerEvent.hovered.clear();
        } else if (currentOverGo != pointerEvent.pointerEnter.Get()) {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
}

void PointerInputModule::ProcessMove(PointerEventData& pointerEvent) {
    HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject.Get());
}

// Compares squares, which avoids a square root. With a threshold of 10, a move of (6, 8) gives 100
// >= 100 and starts the drag, while (6, 7) gives 85 and does not.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    Vector2 d = pressPos - currentPos;
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& pointerEvent) {
    // A pointer that stands still sends no drag events, even in the middle of a drag.
    if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.f;
    if (!pointerEvent.dragging && ShouldStartDrag(pointerEvent.pressPosition, pointerEvent.position,
                                                  threshold, pointerEvent.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent.pointerDrag.Get(), pointerEvent,
                                                  &IBeginDragHandler::OnBeginDrag);
        // Stays set until the release, so the threshold applies only once and moving back towards
        // the press point does not stop the drag.
        pointerEvent.dragging = true;
    }
    if (!pointerEvent.dragging) return;
    // A drag takes the press away from a different pressed object: no click follows.
    if (pointerEvent.pointerPress.Get() != pointerEvent.pointerDrag.Get()) {
        // The pressed object gets its pointer-up now, because pointerPress is cleared and the
        // later release will not reach it. If the pressed object is the dragged one, this is
        // skipped and a click can still follow.
        ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent.pointerPress.Get(), pointerEvent,
                                                  &IPointerUpHandler::OnPointerUp);
        pointerEvent.eligibleForClick = false;
        pointerEvent.pointerPress.Reset();
        pointerEvent.rawPointerPress.Reset();
    }
    // Checked again because the handlers called above may have destroyed the dragged object. The
    // first drag event follows the begin event in the same call.
    if (pointerEvent.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(pointerEvent.pointerDrag.Get(), pointerEvent,
                                             &IDragHandler::OnDrag);
}

PointerEventData* PointerInputModule::GetMousePointerEventData() {
    PointerEventData* data = nullptr;
    bool created = GetPointerData(kMouseLeftId, data, true);
    data->Reset();
    Vector3 mouse = Input::mousePosition();
    Vector2 position(mouse.x, mouse.y);
    // Gives a zero delta on first sight of the mouse, instead of a jump from the default position.
    if (created) data->position = position;
    data->delta = position - data->position;
    data->position = position;
    data->scrollDelta = Vector2(0, 0);
    data->button = PointerButton::Left;
    Raycast(*data);
    return data;
}

// The press goes first because it records the press position and drag candidate that ProcessDrag
// reads.
void PointerInputModule::ProcessMouseEvent() {
    PointerEventData* data = GetMousePointerEventData();
    ProcessPress(*data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(*data);
    ProcessDrag(*data);
}

// --- StandaloneInputModule -------------------------------------------------------------

bool StandaloneInputModule::ShouldActivateModule() const {
    if (!isActiveAndEnabled()) return false;
    if (forceActive_ || Input::touchCount() > 0 || Input::GetMouseButtonDown(0)) return true;
    Vector3 mouse = Input::mousePosition();
    // Until a mouse position has been recorded there is nothing to compare with, so movement is
    // not reported.
    return hasMousePosition_ && Vector2(mouse.x, mouse.y) != lastMousePosition_;
}

void StandaloneInputModule::ActivateModule() {
    Vector3 mouse = Input::mousePosition();
    // Sets the starting point for detecting movement, so moves made before activation do not
    // count.
    lastMousePosition_ = Vector2(mouse.x, mouse.y);
    hasMousePosition_ = true;
    if (EventSystem* es = eventSystem()) {
        // An existing selection is kept, and selecting it again sends no events. Only if there is
        // none does the configured first object get selected.
        GameObject* toSelect = es->currentSelectedGameObject();
        if (!toSelect) toSelect = es->firstSelectedGameObject();
        es->SetSelectedGameObject(toSelect);
    }
}

void StandaloneInputModule::DeactivateModule() {
    // Pointers leave what they were over, and the selection clears.
    std::vector<PointerEventData*> live;
    for (int id : {kMouseLeftId}) {
        if (PointerEventData* d = GetLastPointerEventData(id)) live.push_back(d);
    }
    for (const Touch& t : Input::touches())
        if (PointerEventData* d = GetLastPointerEventData(t.fingerId)) live.push_back(d);
    // Must come before ClearPointerData(), as the exit events are sent from the data of those
    // pointers.
    for (PointerEventData* d : live) HandlePointerExitAndEnter(*d, nullptr);
    ClearPointerData();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr);
}

bool StandaloneInputModule::ProcessTouchEvents() {
    const auto touches = Input::touches();  // a copy: handlers may inject input
    for (const Touch& touch : touches) {
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        // ProcessPress has already ended the hover and drag of a released finger. Its data is
        // removed, so the next touch with the same id starts as a new pointer.
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            RemovePointerData(*data);
        }
    }
    // True also when the only touches are ending ones, which keeps the mouse out of that frame.
    return !touches.empty();
}

void StandaloneInputModule::Process() {
    Vector3 mouse = Input::mousePosition();
    Vector2 mousePosition(mouse.x, mouse.y);
    bool mouseUsed = (hasMousePosition_ && mousePosition != lastMousePosition_) || Input::GetMouseButton(0) ||
                     Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    // Touches are processed in any case; the mouse gets its turn only in a frame without them, and
    // only if it moved or its left button was involved.
    if (!ProcessTouchEvents() && mouseUsed) ProcessMouseEvent();
    // Recorded even when the mouse was not processed, so movement during a touch is not taken for
    // new movement later.
    lastMousePosition_ = mousePosition;
    hasMousePosition_ = true;
}

// --- UIPointer -------------------------------------------------------------------------

GameObject* UIPointer::Find(const std::string& path) {
    // For "Menu/Panel/Ok" the slash is at 4: the root name is "Menu" and "Panel/Ok" is searched
    // below it. Without a slash the whole path is the root name.
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (GameObject* go : FindObjectsOfType<GameObject>(true)) {
        // Only objects at the top of a tree can match. If several share the name, the search goes
        // on until one of them contains the rest of the path.
        if (go->transform().parent() || go->name() != rootName) continue;
        if (slash == std::string::npos) return go;
        if (Transform* t = go->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Empty if the object has no RectTransform or no canvas above it. Uses the middle of the
// rectangle, which need not be where the pivot is.
std::optional<Vector2> UIPointer::ScreenCenterOf(const GameObject& go) {
    auto* rt = dynamic_cast<RectTransform*>(&go.transform());
    if (!rt) return std::nullopt;
    Canvas* canvas = go.GetComponentInParent<Canvas>(true);
    if (!canvas) return std::nullopt;
    const ScreenProjector* camera = canvas->eventCamera();
    Vector2 center = rt->rect().center();
    Vector3 world = rt->TransformPoint(Vector3(center, 0.f));
    return RectTransformUtility::WorldToScreenPoint(camera, world);
}

// Casts with a temporary PointerEventData, so no events are sent and the modules' own pointers are
// untouched. Null without an active event system or a hit.
GameObject* UIPointer::TopmostAt(Vector2 screenPoint) {
    EventSystem* es = EventSystem::current();
    if (!es) return nullptr;
    PointerEventData data(es);
    data.position = screenPoint;
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// A hit on a descendant counts, so a label lying over its own button does not make the button
// unreachable. Only the centre point is tested.
bool UIPointer::IsReachable(const GameObject& go) {
    auto center = ScreenCenterOf(go);
    if (!center || !go.activeInHierarchy()) return false;
    return IsDescendantOrSelf(TopmostAt(*center), go);
}

bool UIPointer::Click(GameObject* go, int fingerId) {
    if (!go || !go->IsAlive()) {
        Debug::LogWarning("UIPointer.Click: no such object");
        return false;
    }
    if (!go->activeInHierarchy()) {
        Debug::LogWarning("UIPointer.Click: '" + go->name() + "' is not active");
        return false;
    }
    auto center = ScreenCenterOf(*go);
    if (!center) {
        Debug::LogWarning("UIPointer.Click: '" + go->name() + "' has no place on a canvas");
        return false;
    }
    // Asked before the touch is injected, so nothing the touch sets off can alter the answer.
    bool reachable = IsDescendantOrSelf(TopmostAt(*center), *go);
    // Sent even if something covers the object, in which case the touch lands on whatever is on
    // top and the result is false. The earlier returns give false without any touch.
    Input::TouchDown(fingerId, *center);
    Input::TouchUp(fingerId);
    return reachable;
}

bool UIPointer::Click(const std::string& path, int fingerId) {
    GameObject* go = Find(path);
    if (!go) {
        Debug::LogWarning("UIPointer.Click: nothing at '" + path + "'");
        return false;
    }
    return Click(go, fingerId);
}

void UIPointer::Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    // At least one move is needed to reach the end point, and this also keeps the division below
    // from dividing by zero.
    steps = std::max(1, steps);
    Input::TouchDown(fingerId, from);
    for (int k = 1; k <= steps; ++k) {
        // Runs from 1/steps to 1, so the last move ends at the target. From (0, 0) to (100, 0) in
        // 4 steps, the moves go to x = 25, 50, 75 and 100.
        float t = static_cast<float>(k) / static_cast<float>(steps);
        Input::TouchMove(fingerId, from + (to - from) * t);
    }
    Input::TouchUp(fingerId);
}

}  // namespace platform
