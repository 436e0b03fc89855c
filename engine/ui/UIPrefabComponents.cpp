/*
 * Builds interface components from prefab JSON. RegisterAll runs RegisterWidgets once, which gives
 * PrefabComponents one factory per component type name; a factory attaches the component to the
 * node, then copies over the JSON keys that are present. Keys shared by several widgets go through
 * ReadGraphic, ReadSelectable and ReadLayoutGroup, names of enum values through ReadNamed, and
 * vectors and colours through the public readers. An absent key leaves the component's own
 * default, unknown keys are ignored, and a malformed value throws.
 */
#include "engine/ui/UIPrefabComponents.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/WorldAnchor.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Reads the keys common to Image, Text and HitArea. Each key is tested with contains first because
// indexing a const json with a missing key is not allowed: unlike the non-const form, it cannot
// insert a null.
void ReadGraphic(Graphic& g, const json& j) {
    if (j.contains("color")) g.SetColor(UIPrefabComponents::ReadColor(j["color"]));
    if (j.contains("raycastTarget")) g.SetRaycastTarget(j["raycastTarget"].get<bool>());
    if (j.contains("gray")) g.SetGray(j["gray"].get<bool>());
    if (j.contains("enabled")) g.SetEnabled(j["enabled"].get<bool>());
}

// Shared by Button, Toggle and InputField. The target graphic is handed over as a path string and
// is not looked up here, so the node it names need not exist yet when the component is read.
void ReadSelectable(Selectable& s, const json& j) {
    if (j.contains("interactable")) s.SetInteractable(j["interactable"].get<bool>());
    if (j.contains("targetGraphic")) s.SetTargetGraphicPath(j["targetGraphic"].get<std::string>());
    if (j.contains("pressedTint")) s.SetPressedTint(UIPrefabComponents::ReadColor(j["pressedTint"]));
    if (j.contains("disabledTint")) s.SetDisabledTint(UIPrefabComponents::ReadColor(j["disabledTint"]));
}

// The value a prefab names, from a list of (name, value); throws naming the kind and the text.
template <class E, size_t N>
E ReadNamed(const std::string& name, const std::pair<const char*, E> (&names)[N], const char* kind) {
    // The match is exact and case-sensitive, and the first entry wins. With the alignment table,
    // "topLeft" returns TopLeft, while "topleft" falls through the loop and throws: unknown
    // alignment "topleft".
    for (const auto& [n, value] : names)
        if (name == n) return value;
    throw std::runtime_error(std::string("unknown ") + kind + " \"" + name + "\"");
}

// The table is a function-local static, so it is built on the first call and reused. A new
// alignment needs an entry here before prefabs can name it.
Text::Alignment ReadAlignment(const std::string& name) {
    static const std::pair<const char*, Text::Alignment> names[] = {
        {"topLeft", Text::Alignment::TopLeft},        {"top", Text::Alignment::Top},
        {"topRight", Text::Alignment::TopRight},      {"left", Text::Alignment::Left},
        {"center", Text::Alignment::Center},          {"right", Text::Alignment::Right},
        {"bottomLeft", Text::Alignment::BottomLeft},  {"bottom", Text::Alignment::Bottom},
        {"bottomRight", Text::Alignment::BottomRight}};
    return ReadNamed(name, names, "alignment");
}

// Uses other words than text alignment does: upper and middle instead of top and plain left or
// right. There is no lower row, so "lowerLeft" throws.
LayoutGroup::Alignment ReadChildAlignment(const std::string& name) {
    static const std::pair<const char*, LayoutGroup::Alignment> names[] = {
        {"upperLeft", LayoutGroup::Alignment::UpperLeft},
        {"upperCenter", LayoutGroup::Alignment::UpperCenter},
        {"upperRight", LayoutGroup::Alignment::UpperRight},
        {"middleLeft", LayoutGroup::Alignment::MiddleLeft},
        {"middleCenter", LayoutGroup::Alignment::MiddleCenter},
        {"middleRight", LayoutGroup::Alignment::MiddleRight}};
    return ReadNamed(name, names, "child alignment");
}

// The prefab name "radial" stands for Radial360; the other two names match their enum values.
UIImage::FillMethod ReadFillMethod(const std::string& name) {
    static const std::pair<const char*, UIImage::FillMethod> names[] = {
        {"horizontal", UIImage::FillMethod::Horizontal},
        {"vertical", UIImage::FillMethod::Vertical},
        {"radial", UIImage::FillMethod::Radial360}};
    return ReadNamed(name, names, "fill method");
}

// Prefabs use the short names, so "overlay" gives ScreenSpaceOverlay. The full enum names are not
// accepted and throw.
Canvas::RenderMode ReadRenderMode(const std::string& name) {
    static const std::pair<const char*, Canvas::RenderMode> names[] = {
        {"overlay", Canvas::RenderMode::ScreenSpaceOverlay},
        {"camera", Canvas::RenderMode::ScreenSpaceCamera},
        {"world", Canvas::RenderMode::WorldSpace}};
    return ReadNamed(name, names, "render mode");
}

// Reads what the vertical and grid groups have in common. Spacing is left to their factories
// because it is one number for a vertical group and an [x, y] pair for a grid.
void ReadLayoutGroup(LayoutGroup& g, const json& j) {
    if (j.contains("padding")) g.SetPadding(UIPrefabComponents::ReadVec4(j["padding"]));
    if (j.contains("childAlignment"))
        g.SetChildAlignment(ReadChildAlignment(j["childAlignment"].get<std::string>()));
    if (j.contains("fitContentHeight")) g.SetFitContentHeight(j["fitContentHeight"].get<bool>());
}

// The type names registered here are the strings prefabs use, so renaming one breaks the prefabs
// that name it. Each factory attaches before it reads, so when a value throws, the component is
// already on the node with the settings made so far.
void RegisterWidgets() {
    PrefabComponents::Register("RectTransform", [](Node& n, const json& j) {
        auto& rt = n.Attach<RectTransform>(n);
        if (j.contains("pivot")) rt.SetPivot(UIPrefabComponents::ReadVec2(j["pivot"]));
        // Applied before the separate anchor, position and size keys, so where a prefab gives
        // both, the more specific key has the last word.
        if (j.contains("stretch")) {
            // A boolean carries no numbers, so it means zero insets on all four sides. Otherwise
            // the array must hold four numbers, which are passed on in the order written.
            const glm::vec4 inset =
                j["stretch"].is_boolean() ? glm::vec4(0.0f) : UIPrefabComponents::ReadVec4(j["stretch"]);
            rt.SetStretch(inset.x, inset.y, inset.z, inset.w);
        }
        if (j.contains("anchorMin")) rt.SetAnchorMin(UIPrefabComponents::ReadVec2(j["anchorMin"]));
        if (j.contains("anchorMax")) rt.SetAnchorMax(UIPrefabComponents::ReadVec2(j["anchorMax"]));
        // Shorthand that puts both anchors on one point, so the size no longer depends on the
        // parent: in ChildFrame the anchor span becomes zero and only sizeDelta remains. It is
        // read after anchorMin and anchorMax and therefore replaces them.
        if (j.contains("anchor")) {
            const glm::vec2 a = UIPrefabComponents::ReadVec2(j["anchor"]);
            rt.SetAnchors(a, a);
        }
        if (j.contains("anchoredPosition"))
            rt.SetAnchoredPosition(UIPrefabComponents::ReadVec2(j["anchoredPosition"]));
        if (j.contains("sizeDelta")) rt.SetSizeDelta(UIPrefabComponents::ReadVec2(j["sizeDelta"]));
    });
    PrefabComponents::Register("Image", [](Node& n, const json& j) {
        auto& img = n.Attach<UIImage>(n);
        ReadGraphic(img, j);
        if (j.contains("sprite")) img.SetSprite(j["sprite"].get<std::string>());
        if (j.contains("preserveAspect")) img.SetPreserveAspect(j["preserveAspect"].get<bool>());
        if (j.contains("cornerRadius")) img.SetCornerRadius(j["cornerRadius"].get<float>());
        // Naming a fill method is what switches the image to Filled. Without this key the type
        // stays Simple, and Draw ignores the fill amount, origin and direction even though they
        // are stored below.
        if (j.contains("fillMethod")) {
            img.SetType(UIImage::Type::Filled);
            img.SetFillMethod(ReadFillMethod(j["fillMethod"].get<std::string>()));
        }
        // The setter clamps to 0..1, so 1.5 is stored as 1 and -0.2 as 0.
        if (j.contains("fillAmount")) img.SetFillAmount(j["fillAmount"].get<float>());
        if (j.contains("fillOrigin")) img.SetFillOrigin(j["fillOrigin"].get<int>());
        if (j.contains("fillClockwise")) img.SetFillClockwise(j["fillClockwise"].get<bool>());
    });
    PrefabComponents::Register("Text", [](Node& n, const json& j) {
        auto& t = n.Attach<Text>(n);
        ReadGraphic(t, j);
        if (j.contains("text")) t.SetText(j["text"].get<std::string>());
        if (j.contains("font")) {
            const std::string font = j["font"].get<std::string>();
            // Only these two font names are accepted. Checking here makes a misspelt name fail
            // while the prefab is being read instead of reaching the Text component.
            if (font != "display" && font != "body")
                throw std::runtime_error("unknown font \"" + font + "\"");
            t.SetFont(font);
        }
        if (j.contains("fontSize")) t.SetFontSize(j["fontSize"].get<float>());
        if (j.contains("alignment")) t.SetAlignment(ReadAlignment(j["alignment"].get<std::string>()));
        if (j.contains("outlineColor")) t.SetOutlineColor(UIPrefabComponents::ReadColor(j["outlineColor"]));
        if (j.contains("outlineWidth")) t.SetOutlineWidth(j["outlineWidth"].get<float>());
    });
    PrefabComponents::Register("HitArea",
                               [](Node& n, const json& j) { ReadGraphic(n.Attach<HitArea>(n), j); });
    PrefabComponents::Register("Button",
                               [](Node& n, const json& j) { ReadSelectable(n.Attach<Button>(n), j); });
    PrefabComponents::Register("Toggle", [](Node& n, const json& j) {
        auto& t = n.Attach<Toggle>(n);
        // The selectable keys are read first, then the toggle's own. The check mark is given as a
        // path, like the target graphic.
        ReadSelectable(t, j);
        if (j.contains("check")) t.SetCheckPath(j["check"].get<std::string>());
        if (j.contains("isOn")) t.SetIsOnWithoutNotify(j["isOn"].get<bool>());
    });
    PrefabComponents::Register("Canvas", [](Node& n, const json& j) {
        auto& c = n.Attach<Canvas>(n);
        if (j.contains("overrideSorting")) c.SetOverrideSorting(j["overrideSorting"].get<bool>());
        if (j.contains("sortingOrder")) c.SetSortingOrder(j["sortingOrder"].get<int>());
        if (j.contains("planeDistance")) c.SetPlaneDistance(j["planeDistance"].get<float>());
        // Goes through ReadRenderMode, so an unknown mode throws. A canvas in "world" mode is left
        // out of UITree's root canvases, and so out of its drawing, updates and hit tests.
        if (j.contains("renderMode")) c.SetRenderMode(ReadRenderMode(j["renderMode"].get<std::string>()));
    });
    PrefabComponents::Register("CanvasScaler", [](Node& n, const json& j) {
        auto& s = n.Attach<CanvasScaler>(n);
        if (j.contains("referenceResolution"))
            s.SetReferenceResolution(UIPrefabComponents::ReadVec2(j["referenceResolution"]));
        if (j.contains("match")) s.SetMatchWidthOrHeight(j["match"].get<float>());
    });
    PrefabComponents::Register("CanvasGroup", [](Node& n, const json& j) {
        auto& g = n.Attach<CanvasGroup>(n);
        if (j.contains("alpha")) g.SetAlpha(j["alpha"].get<float>());
        if (j.contains("blocksRaycasts")) g.SetBlocksRaycasts(j["blocksRaycasts"].get<bool>());
        if (j.contains("interactable")) g.SetInteractable(j["interactable"].get<bool>());
        if (j.contains("ignoreParentGroups")) g.SetIgnoreParentGroups(j["ignoreParentGroups"].get<bool>());
    });
    // Has no settings: the JSON parameter is unnamed and its keys are ignored. UITree clips to the
    // node's own rectangle.
    PrefabComponents::Register("RectMask", [](Node& n, const json&) { n.Attach<RectMask>(n); });
    PrefabComponents::Register("VerticalLayoutGroup", [](Node& n, const json& j) {
        auto& g = n.Attach<VerticalLayoutGroup>(n);
        ReadLayoutGroup(g, j);
        if (j.contains("spacing")) g.SetSpacing(j["spacing"].get<float>());
        if (j.contains("controlChildWidth")) g.SetControlChildWidth(j["controlChildWidth"].get<bool>());
    });
    PrefabComponents::Register("GridLayoutGroup", [](Node& n, const json& j) {
        auto& g = n.Attach<GridLayoutGroup>(n);
        ReadLayoutGroup(g, j);
        if (j.contains("cellSize")) g.SetCellSize(UIPrefabComponents::ReadVec2(j["cellSize"]));
        // Must be a pair here; a single number, as VerticalLayoutGroup takes, throws "expected [x,
        // y]".
        if (j.contains("spacing")) g.SetSpacing(UIPrefabComponents::ReadVec2(j["spacing"]));
        if (j.contains("columns")) g.SetColumnCount(j["columns"].get<int>());
    });
    PrefabComponents::Register("ScrollRect", [](Node& n, const json& j) {
        auto& s = n.Attach<ScrollRect>(n);
        // Content and viewport are stored as paths and not resolved while the prefab is read.
        if (j.contains("content")) s.SetContentPath(j["content"].get<std::string>());
        if (j.contains("viewport")) s.SetViewportPath(j["viewport"].get<std::string>());
        if (j.contains("horizontal")) s.SetHorizontal(j["horizontal"].get<bool>());
        if (j.contains("vertical")) s.SetVertical(j["vertical"].get<bool>());
        if (j.contains("inertia")) s.SetInertia(j["inertia"].get<bool>());
        if (j.contains("decelerationRate")) s.SetDecelerationRate(j["decelerationRate"].get<float>());
    });
    PrefabComponents::Register("InputField", [](Node& n, const json& j) {
        auto& f = n.Attach<InputField>(n);
        ReadSelectable(f, j);
        if (j.contains("characterLimit")) f.SetCharacterLimit(j["characterLimit"].get<int>());
        if (j.contains("textComponent")) f.SetTextComponentPath(j["textComponent"].get<std::string>());
        if (j.contains("placeholder")) f.SetPlaceholderPath(j["placeholder"].get<std::string>());
        // The initial text is set last, once the character limit and both paths are in place.
        if (j.contains("text")) f.SetTextWithoutNotify(j["text"].get<std::string>());
    });
    PrefabComponents::Register("WorldAnchor", [](Node& n, const json& j) {
        auto& a = n.Attach<WorldAnchor>(n);
        // A local reader, as WorldAnchor is the one component here that takes three-number
        // vectors. An array of any other length throws, and so does an element that is a string.
        const auto vec3 = [](const json& v) {
            if (!v.is_array() || v.size() != 3) throw std::runtime_error("expected [x, y, z]");
            return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        if (j.contains("worldPosition")) a.SetWorldPosition(vec3(j["worldPosition"]));
        if (j.contains("worldOffset")) a.SetWorldOffset(vec3(j["worldOffset"]));
        if (j.contains("screenOffset")) a.SetScreenOffset(UIPrefabComponents::ReadVec2(j["screenOffset"]));
    });
    PrefabComponents::Register("EventTrigger", [](Node& n, const json&) { n.Attach<EventTrigger>(n); });
    PrefabComponents::Register("UICamera", [](Node& n, const json& j) {
        // Attached without passing the node, unlike the other components here, whose attach call
        // hands it on.
        auto& c = n.Attach<UICamera>();
        if (j.contains("farClipPlane")) c.SetFarClipPlane(j["farClipPlane"].get<float>());
        // UITree reads these four as x, y, width and height in fractions of the screen, with y
        // from the bottom edge: [0, 0.5, 1, 0.5] is the upper half.
        if (j.contains("viewport")) c.SetViewport(UIPrefabComponents::ReadVec4(j["viewport"]));
    });
}

}  // namespace

void UIPrefabComponents::RegisterAll() {
    // The static's initialiser runs on the first call only, and the language makes concurrent
    // first calls wait for it. If registration throws, the static stays uninitialised and the next
    // call tries again.
    static const bool registered = [] {
        RegisterWidgets();
        return true;
    }();
    (void)registered;
}

// The length must be exactly two, so [1, 2, 3] throws instead of losing its last number. Integers
// are converted to float.
glm::vec2 UIPrefabComponents::ReadVec2(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2) throw std::runtime_error("expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Gives the four numbers no meaning of their own: callers use them as padding, stretch insets or a
// camera viewport, so the order is the caller's to define.
glm::vec4 UIPrefabComponents::ReadVec4(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 4) throw std::runtime_error("expected four numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// The parsing is left to JsonValues; the second argument only labels the value as a colour.
glm::vec4 UIPrefabComponents::ReadColor(const nlohmann::json& v) {
    return JsonValues::ColorValue(v, "colour");
}

}  // namespace engine
