/*
 * Turns the JSON fields of a road piece into a checked description, and a description into a text
 * key. Parsing starts from the struct's defaults and replaces them step by step, throwing
 * std::runtime_error at the first bad value, so a caller never receives a half-read piece. The key
 * writes out path, width, finish line and look, so pieces can be matched by comparing text.
 */
#include "game/race/road/RoadPieceDescription.h"

#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"

namespace game {
namespace {

using engine::JsonValues;
using nlohmann::json;

// The match is exact and case-sensitive: "trees" throws instead of falling back to a default.
RoadStyleLook::Props PropsOf(const std::string& name) {
    if (name == "None") return RoadStyleLook::Props::None;
    if (name == "Trees") return RoadStyleLook::Props::Trees;
    if (name == "Cacti") return RoadStyleLook::Props::Cacti;
    if (name == "Pines") return RoadStyleLook::Props::Pines;
    throw std::runtime_error("'props' must be None, Trees, Cacti or Pines");
}

}  // namespace

RoadPieceDescription RoadPieceDescription::FromJson(const json& fields) {
    RoadPieceDescription d;
    if (!fields.is_object()) throw std::runtime_error("a road piece needs its fields");
    // The presence of "angle" alone decides between arc and line. Fields with a "radius" but no
    // "angle" give a straight piece, and the radius is not read.
    if (fields.contains("angle")) {
        const float radius = JsonValues::NonNegative(fields, "radius", 40);
        const float angle = JsonValues::Number(fields, "angle", 30);
        const std::string bend = JsonValues::Text(fields, "bend", "Horizontal");
        if (bend != "Horizontal" && bend != "Vertical")
            throw std::runtime_error("'bend' must be Horizontal or Vertical");
        // A negative angle is accepted and passed on with its sign; 0 is refused because an arc
        // that does not turn has no extent.
        if (radius <= 0 || angle == 0) throw std::runtime_error("a curve needs a radius and an angle");
        d.path = engine::StripPath::Arc(
            radius, angle,
            bend == "Horizontal" ? engine::StripPath::Bend::Horizontal : engine::StripPath::Bend::Vertical);
    } else {
        const float length = JsonValues::NonNegative(fields, "length", 40);
        if (length <= 0) throw std::runtime_error("'length' must be above 0");
        d.path = engine::StripPath::Line(length);
    }
    d.width = JsonValues::NonNegative(fields, "width", d.width);
    if (d.width <= 0) throw std::runtime_error("'width' must be above 0");
    d.finishLineAt = JsonValues::Number(fields, "finishLineAt", -1);
    // Without "look" the struct's defaults stay. A partial look replaces just what it names, since
    // each colour read passes the current value as its fallback.
    if (auto it = fields.find("look"); it != fields.end()) {
        const json& l = *it;
        if (!l.is_object()) throw std::runtime_error("'look' must be an object");
        RoadStyleLook& look = d.look;
        look.surfaceColor = JsonValues::Color(l, "surfaceColor", look.surfaceColor);
        look.laneColor = JsonValues::Color(l, "laneColor", look.laneColor);
        look.edgeColor = JsonValues::Color(l, "edgeColor", look.edgeColor);
        look.edgeAltColor = JsonValues::Color(l, "edgeAltColor", look.edgeAltColor);
        look.groundColor = JsonValues::Color(l, "groundColor", look.groundColor);
        look.propColor = JsonValues::Color(l, "propColor", look.propColor);
        look.propTrunkColor = JsonValues::Color(l, "propTrunkColor", look.propTrunkColor);
        look.props = PropsOf(JsonValues::Text(l, "props", "Trees"));
        look.propSpacing = JsonValues::NonNegative(l, "propSpacing", look.propSpacing);
        if (look.propSpacing < 2) throw std::runtime_error("'propSpacing' must be at least 2");
    }
    return d;
}

// A new field that changes the built meshes must be written here too, or pieces differing only in
// it would get equal keys. The default width and finish line give " w10 f-1", the default props "
// p1 12". The separators keep neighbouring numbers from running together, as 1 and 12 would with
// 11 and 2.
std::string RoadPieceDescription::Key() const {
    std::ostringstream key;
    key << (IsCurve() ? "arc " : "line ") << path.length << ' ' << path.radius << ' ' << path.angle << ' '
        << static_cast<int>(path.bend) << " w" << width << " f" << finishLineAt;
    for (const glm::vec4& c : {look.surfaceColor, look.laneColor, look.edgeColor, look.edgeAltColor,
                               look.groundColor, look.propColor, look.propTrunkColor})
        key << ' ' << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
    key << " p" << static_cast<int>(look.props) << ' ' << look.propSpacing;
    return key.str();
}

}  // namespace game
