#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// Registers the prefab component factories of every widget type (component types RectTransform, Image
// (UIImage), Text, HitArea, Button, Toggle, Canvas, CanvasScaler, CanvasGroup, RectMask, VerticalLayoutGroup,
// GridLayoutGroup, ScrollRect, InputField, WorldAnchor, EventTrigger, UICamera), and reads the
// value kinds widgets use. Node references are paths below the component's node.
//   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}      or  "stretch": [left, bottom, right, top]
//   {"type": "Image", "color": "#1E2A44", "cornerRadius": 32, "type": "filled", ...}
//   {"type": "Text", "text": "GO", "font": "display", "fontSize": 96, "alignment": "center"}
class UIPrefabComponents {
public:
    // Safe to call more than once.
    static void RegisterAll();

    static glm::vec2 ReadVec2(const nlohmann::json& value);
    static glm::vec4 ReadVec4(const nlohmann::json& value);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with 0..1 components.
    static glm::vec4 ReadColor(const nlohmann::json& value);
};

}  // namespace engine
