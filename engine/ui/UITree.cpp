/*
 * Runs the per-frame passes over the active screen-space canvases. Drawing and hit tests both
 * start from CollectItems, which walks each root canvas top-down, lays out every node it reaches
 * and records its enabled graphics as items, sorted back to front. BuildDrawList reads the items
 * forwards and the raycasts read them backwards, so the widget drawn last is hit first. Behaviour
 * updates use their own walk and do no layout, while RefreshLayout lays out a single chain of
 * ancestors on demand.
 */
#include "engine/ui/UITree.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/WorldAnchor.h"

namespace engine {
namespace {

// A laid-out node: its rectangle in local units, with the pivot at (0, 0) and y up, and the matrix
// from those units to screen pixels, where y points down.
struct Frame {
    UIRect rect;
    glm::mat3 toScreen{1.0f};
};

// The node's local rotation about z (radians) and scale in x and y.
glm::mat3 LocalRotationScale(const Node& n) {
    // Turns the x axis by the rotation and measures its angle in the xy plane, so only the turn
    // within the interface plane is kept.
    const glm::vec3 x = n.LocalRotation() * glm::vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec3& scale = n.LocalScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

glm::mat3 Translation(const glm::vec2& p) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(p, 1.0f);
    return m;
}

// Places the rectangle so that the pivot is the local origin. Size (100, 40) with pivot (0.5, 0)
// gives min (-50, 0) and max (50, 40).
UIRect RectAroundPivot(const glm::vec2& size, const glm::vec2& pivot) {
    return {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
}

// The nearest canvas with a camera wins, searching from the node itself up to the top of the tree.
const UICamera* CameraFor(const Node& n) {
    for (const Node* at = &n; at; at = at->Parent())
        if (const Canvas* c = at->Get<Canvas>(); c && c->WorldCamera()) return c->WorldCamera();
    return nullptr;
}

// A root (or scaler) node covers the screen area its camera draws to.
Frame RootFrame(const Node& n, const RectTransform* rt) {
    const float width = UIScreen::Width(), height = UIScreen::Height();
    glm::vec4 viewport{0, 0, 1, 1};
    if (const UICamera* camera = CameraFor(n)) viewport = camera->Viewport();
    // The viewport's y counts from the bottom while screen pixels count from the top. On a 1920
    // pixel high screen, y 0 and height 0.5 give a top edge at (1 - 0 - 0.5) * 1920 = 960.
    const glm::vec2 areaMin{viewport.x * width, (1.0f - viewport.y - viewport.w) * height};
    const glm::vec2 areaSize{viewport.z * width, viewport.w * height};
    const CanvasScaler* scaler = n.Get<CanvasScaler>();
    const float s = scaler && scaler->Enabled() ? scaler->ScaleFactor(areaSize) : 1.0f;
    const glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
    glm::mat3 base(1.0f);
    base[0] = glm::vec3(s, 0, 0);
    // The negative y column flips local y-up into screen y-down for the whole tree below.
    base[1] = glm::vec3(0, -s, 0);
    base[2] = glm::vec3(areaMin.x + pivot.x * areaSize.x, areaMin.y + (1.0f - pivot.y) * areaSize.y, 1);
    // Dividing by the scale keeps the covered pixels the same: a 1080 pixel wide area at scale 0.5
    // is laid out as 2160 units.
    return {RectAroundPivot(areaSize / s, pivot), base * LocalRotationScale(n)};
}

Frame ChildFrame(RectTransform& rt, const Frame& parent) {
    const Node& n = rt.GetNode();
    const glm::vec2 parentSize = parent.rect.Size();
    // The size is the parent's share between the anchors plus sizeDelta: a parent 1000 wide,
    // anchors 0.25 and 0.75 and a delta of 20 give 520.
    const glm::vec2 size = parentSize * (rt.AnchorMax() - rt.AnchorMin()) + rt.SizeDelta();
    const glm::vec2 anchorRef =
        parent.rect.min + parentSize * (rt.AnchorMin() + (rt.AnchorMax() - rt.AnchorMin()) * rt.Pivot());
    glm::vec2 pivotPos = anchorRef + rt.AnchoredPosition();
    // A visible world anchor replaces the anchored position: its screen point is taken back
    // through the parent's matrix into parent units. When it is not visible the normal position
    // stands, and Walk checks the anchor after layout to skip the node.
    if (auto* anchor = n.Get<WorldAnchor>(); anchor && anchor->Enabled()) {
        glm::vec2 screen;
        const bool visible = anchor->Project(screen);
        anchor->SetVisibleResult(visible);
        if (visible) {
            const glm::vec3 local = glm::inverse(parent.toScreen) * glm::vec3(screen, 1.0f);
            pivotPos = {local.x, local.y};
        }
    }
    return {RectAroundPivot(size, rt.Pivot()),
            parent.toScreen * Translation(pivotPos) * LocalRotationScale(n)};
}

bool IsLayoutRoot(const Node& n) {
    const CanvasScaler* scaler = n.Get<CanvasScaler>();
    if ((scaler && scaler->Enabled()) || !n.Parent()) return true;
    const Canvas* canvas = n.Get<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

// Lays out one node from its parent's frame (null for a root).
Frame LayoutNode(Node& n, const Frame* parent) {
    RectTransform* rt = RectTransform::Of(n);
    // A node without a RectTransform takes its parent's frame unchanged, so its children are laid
    // out against the nearest ancestor that has one.
    if (!rt) return parent ? *parent : RootFrame(n, nullptr);
    const bool root = !parent || IsLayoutRoot(n);
    Frame f = root ? RootFrame(n, rt) : ChildFrame(*rt, *parent);
    if (auto* group = n.Get<LayoutGroup>(); group && group->Enabled()) {
        const float needed = group->Arrange(f.rect);
        if (group->FitContentHeight() && !root && std::abs(needed - f.rect.Height()) > 0.01f) {
            // Height is the anchor share plus sizeDelta.y, so adding the difference reaches the
            // needed height exactly: needed 420 at height 300 turns a delta of 100 into 220. The
            // frame and the children are then redone for the new rectangle. Roots are excluded
            // because their size comes from the screen area.
            rt->SetSizeDelta({rt->SizeDelta().x, rt->SizeDelta().y + needed - f.rect.Height()});
            f = ChildFrame(*rt, *parent);
            group->Arrange(f.rect);
        }
    }
    rt->ApplyLayout(f.rect, f.toScreen);
    return f;
}

// Splits the matrix into an unrotated screen rectangle, an angle and a pivot to turn it about.
// Because y flips, the local top (max.y) becomes the screen min.y: origin y 960, scale 2 and local
// y -20..20 give 920..1000.
UIDrawPlacement Placement(const Frame& f) {
    UIDrawPlacement p;
    const glm::vec2 origin{f.toScreen[2].x, f.toScreen[2].y};
    const glm::vec2 ex{f.toScreen[0].x, f.toScreen[0].y};
    const glm::vec2 ey{f.toScreen[1].x, f.toScreen[1].y};
    const float sx = glm::length(ex), sy = glm::length(ey);
    p.rotationDegrees = glm::degrees(std::atan2(ex.y, ex.x));
    p.min = {origin.x + f.rect.min.x * sx, origin.y - f.rect.max.y * sy};
    p.max = {origin.x + f.rect.max.x * sx, origin.y - f.rect.min.y * sy};
    const glm::vec2 size = p.max - p.min;
    // The pivot is a fraction of the rectangle measured from its top-left corner; an empty side
    // falls back to 0.5 to avoid dividing by zero.
    p.pivot = {size.x > 0 ? (origin.x - p.min.x) / size.x : 0.5f,
               size.y > 0 ? (origin.y - p.min.y) / size.y : 0.5f};
    p.scale = sy;
    return p;
}

// What a node inherits from its ancestors. Walk takes it by value, so changes reach the node's
// descendants but not its siblings.
struct WalkState {
    int sortingOrder = 0;
    float alpha = 1;
    bool blocks = true;
    bool hasClip = false;
    UIRect clip;
};

struct Item {
    Graphic* graphic;
    RectTransform* rect;
    UIDrawPlacement placement;
    int sortingOrder;
    bool blocks;
    bool hasClip;
    UIRect clip;
};

void Walk(Node& n, const Frame* parent, WalkState st, bool isRoot, std::vector<Item>& items) {
    if (!n.ActiveSelf()) return;
    if (const Canvas* c = n.Get<Canvas>(); c && c->Enabled()) {
        // A world-space canvas nested in a screen tree is skipped with its whole subtree.
        if (c->GetRenderMode() == Canvas::RenderMode::WorldSpace && !isRoot) return;
        if (isRoot || c->OverrideSorting()) st.sortingOrder = c->SortingOrder();
    }
    if (const CanvasGroup* g = n.Get<CanvasGroup>(); g && g->Enabled()) {
        // Group alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25; a group that ignores
        // its parents starts again from its own values.
        st.alpha = g->IgnoreParentGroups() ? g->Alpha() : st.alpha * g->Alpha();
        st.blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : st.blocks && g->BlocksRaycasts();
    }
    const Frame f = LayoutNode(n, isRoot ? nullptr : parent);
    if (const WorldAnchor* anchor = n.Get<WorldAnchor>(); anchor && anchor->Enabled() && !anchor->IsVisible())
        return;
    if (RectTransform* rt = RectTransform::Of(n)) {
        UIDrawPlacement placement = Placement(f);
        placement.alpha = st.alpha;
        if (st.hasClip) {
            placement.clipMin = st.clip.min;
            placement.clipMax = st.clip.max;
        }
        for (const auto& a : n.Attachments())
            if (auto* g = Node::As<Graphic>(a.get()); g && g->Enabled())
                items.push_back({g, rt, placement, st.sortingOrder, st.blocks, st.hasClip, st.clip});
        // Comes after the node's own graphics are recorded, so a mask clips its descendants and
        // not itself. It needs LayoutNode to have run, since that stores the screen rectangle.
        if (const RectMask* mask = n.Get<RectMask>(); mask && mask->Enabled()) {
            const UIRect own = rt->ScreenRect();
            if (st.hasClip) {
                st.clip.min = glm::max(st.clip.min, own.min);
                st.clip.max = glm::min(st.clip.max, own.max);
                // Clips that do not overlap would come out inverted: 0..100 against 150..200 gives
                // min 150 and max 100. Raising max to min leaves an empty clip instead.
                st.clip.max = glm::max(st.clip.max, st.clip.min);
            } else {
                st.clip = own;
                st.hasClip = true;
            }
        }
    }
    for (int i = 0; i < n.ChildCount(); ++i) Walk(*n.Child(i), &f, st, false, items);
}

std::vector<Item> CollectItems() {
    std::vector<Item> items;
    for (Canvas* c : UITree::RootCanvases()) Walk(c->GetNode(), nullptr, WalkState{}, true, items);
    // The sort must be stable: items with equal sorting order keep their walk order, which puts
    // parents below children and later siblings on top.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    return items;
}

bool Hits(const Item& item, const glm::vec2& screen) {
    if (!item.blocks || !item.graphic->RaycastTarget()) return false;
    if (item.hasClip && !item.clip.Contains(screen)) return false;
    return item.rect->ContainsScreenPoint(screen);
}

// An inactive node hides its whole subtree. Disabled behaviours are still collected;
// UpdateBehaviours checks for them itself.
void CollectBehaviours(Node& n, std::vector<UIBehaviour*>& out) {
    if (!n.ActiveSelf()) return;
    for (const auto& a : n.Attachments())
        if (auto* b = Node::As<UIBehaviour>(a.get())) out.push_back(b);
    for (int i = 0; i < n.ChildCount(); ++i) CollectBehaviours(*n.Child(i), out);
}

}  // namespace

std::vector<Canvas*> UITree::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All())
        if (c->Enabled() && c->IsRootCanvas() && c->GetRenderMode() != Canvas::RenderMode::WorldSpace &&
            c->GetNode().ActiveInHierarchy())
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

void UITree::AwakeTree(Node& root) {
    std::vector<UIBehaviour*> behaviours;
    CollectBehaviours(root, behaviours);
    for (UIBehaviour* b : behaviours) b->EnsureAwake();
}

void UITree::UpdateBehaviours(float deltaTime, float realDeltaTime) {
    // Pass numbers start above 1 so a behaviour never live before is "not live in the pass
    // before" in the first pass too.
    static unsigned long pass = 1;
    ++pass;
    std::vector<UIBehaviour*> behaviours;
    for (Canvas* c : RootCanvases()) CollectBehaviours(c->GetNode(), behaviours);
    // Each step finishes for all behaviours before the next begins, so no Update runs before the
    // others are awake. Enabled is checked again in each loop because an earlier step may have
    // changed it.
    for (UIBehaviour* b : behaviours) b->EnsureAwake();
    for (UIBehaviour* b : behaviours)
        if (b->Enabled()) Log::Guard("interface enable", [&] { b->MarkLive(pass); });
    for (UIBehaviour* b : behaviours)
        if (b->Enabled()) Log::Guard("interface update", [&] { b->Update(deltaTime, realDeltaTime); });
}

void UITree::BuildDrawList(UIDrawList& out, UIDrawList* behindScene) {
    // Negative sorting orders go to the second list only if one was passed; otherwise everything
    // lands in out, still back to front.
    for (const Item& item : CollectItems())
        item.graphic->Draw(item.placement, behindScene && item.sortingOrder < 0 ? *behindScene : out);
}

std::vector<Node*> UITree::RaycastAll(const glm::vec2& screen) {
    const std::vector<Item> items = CollectItems();
    std::vector<Node*> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screen)) hits.push_back(&it->graphic->GetNode());
    return hits;
}

Node* UITree::Raycast(const glm::vec2& screen) {
    const std::vector<Item> items = CollectItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screen)) return &it->graphic->GetNode();
    return nullptr;
}

// Climbs to the nearest layout root, then lays out that chain from the top down, since each frame
// depends on its parent's. Siblings off the chain are not walked.
void UITree::RefreshLayout(Node& node) {
    std::vector<Node*> chain;
    for (Node* n = &node; n; n = n->Parent()) {
        chain.push_back(n);
        if (IsLayoutRoot(*n)) break;
    }
    Frame frame;
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        frame = LayoutNode(**it, first ? nullptr : &frame);
        first = false;
    }
}

}  // namespace engine
