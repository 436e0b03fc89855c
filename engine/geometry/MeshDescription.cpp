/*
 * Reads mesh parts from JSON and builds them into one mesh. FromJson settles the list form and
 * hands its entries to ParsePart, which checks names and structure and fills in defaults. Many
 * geometric limits, such as a positive cylinder radius, are checked later by the ProceduralMesh
 * generators when Build runs. MeshPart::Build makes the shape in its own space and then moves it,
 * and MeshDescription::Build merges the results in list order.
 */
#include "engine/geometry/MeshDescription.h"

#include "engine/core/JsonValues.h"

#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;
constexpr auto& Number = JsonValues::Number;
constexpr auto& Flag = JsonValues::Flag;
constexpr auto& Text = JsonValues::Text;
constexpr auto& Vector3 = JsonValues::Vector3;

// Passes 0 as the lower limit because 0 segments has a meaning for strips. Stricter minimums, such
// as 3 for a cylinder, are left to the generators.
int Integer(const json& j, const char* key, int fallback) {
    return JsonValues::Integer(j, key, fallback, 0, ProceduralMesh::kMaxSegments);
}

glm::vec4 Color(const json& j, const glm::vec4& fallback) { return JsonValues::Color(j, "color", fallback); }

MeshPart ParsePart(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a mesh part must be an object");
    MeshPart p;
    const std::string shape = Text(j, "shape", "");
    // Read before the shape branches, because Strip and Loft copy p.color into their own
    // parameters.
    p.color = Color(j, p.color);
    p.position = Vector3(j, "position", p.position);
    p.rotation = Vector3(j, "rotation", p.rotation);
    if (shape == "Box") {
        p.shape = MeshPart::Shape::Box;
        p.size = Vector3(j, "size", p.size);
    } else if (shape == "RoundedBox") {
        p.shape = MeshPart::Shape::RoundedBox;
        p.size = Vector3(j, "size", p.size);
        // The fallbacks here are 0.1 and 3 rather than the member defaults of 0.5 and 16, which
        // match the cylinder.
        p.radius = Number(j, "radius", 0.1f);
        p.segments = Integer(j, "segments", 3);
    } else if (shape == "Cylinder") {
        p.shape = MeshPart::Shape::Cylinder;
        p.radius = Number(j, "radius", p.radius);
        p.width = Number(j, "width", p.width);
        p.segments = Integer(j, "segments", 16);
        const std::string axis = Text(j, "axis", "x");
        if (axis != "x" && axis != "y" && axis != "z") throw std::runtime_error("'axis' must be x, y or z");
        // The check above leaves one of three letters, so this gives 0, 1 or 2: 'z' - 'x' is 2.
        p.axis = axis[0] - 'x';
    } else if (shape == "Strip") {
        p.shape = MeshPart::Shape::Strip;
        // A reference, so the values below go straight into the part.
        StripShape& s = p.strip;
        const std::string orientation = Text(j, "orientation", "Horizontal");
        if (orientation == "Horizontal")
            s.orientation = StripShape::Orientation::Horizontal;
        else if (orientation == "Vertical")
            s.orientation = StripShape::Orientation::Vertical;
        else
            throw std::runtime_error("unknown strip orientation '" + orientation + "'");
        const std::string path = Text(j, "path", "Line");
        if (path == "Line") {
            s.path = StripPath::Line(Number(j, "length", 10.0f));
        } else if (path == "Arc") {
            const std::string bend = Text(j, "bend", "Horizontal");
            if (bend != "Horizontal" && bend != "Vertical")
                throw std::runtime_error("unknown arc bend '" + bend + "'");
            s.path = StripPath::Arc(
                Number(j, "radius", 20.0f), Number(j, "angle", 30.0f),
                bend == "Horizontal" ? StripPath::Bend::Horizontal : StripPath::Bend::Vertical);
        } else {
            throw std::runtime_error("unknown strip path '" + path + "'");
        }
        // Width and height are both read whatever the orientation. The generator uses width for a
        // horizontal strip and height for a vertical one.
        s.width = Number(j, "width", s.width);
        s.height = Number(j, "height", s.height);
        s.offset = Number(j, "offset", s.offset);
        s.elevation = Number(j, "elevation", s.elevation);
        s.flipped = Flag(j, "flipped", s.flipped);
        s.doubleSided = Flag(j, "doubleSided", s.doubleSided);
        // 0 lets SegmentCount choose: one segment for a line, or a number derived from the angle
        // for an arc.
        s.segments = Integer(j, "segments", 0);
        s.segmentAngle = Number(j, "segmentAngle", s.segmentAngle);
        s.crossSegments = Integer(j, "crossSegments", 1);
        s.uvLength = Number(j, "uvLength", 0.0f);
        s.color = p.color;
        // Beyond this many quads a prefab value is a typo, not a road.
        if (static_cast<long long>(s.SegmentCount()) * s.crossSegments > 1 << 20)
            throw std::runtime_error("strip has too many segments");
    } else if (shape == "Loft") {
        p.shape = MeshPart::Shape::Loft;
        LoftShape& l = p.loft;
        // A missing list and one of the wrong type get the same message. The number of stations
        // and their order in z are checked by the generator.
        auto it = j.find("stations");
        if (it == j.end() || !it->is_array())
            throw std::runtime_error("'stations' must be a list of [z, bottom, top, width]");
        for (const auto& station : *it) {
            if (!station.is_array() || station.size() != 4)
                throw std::runtime_error("'stations' must be a list of [z, bottom, top, width]");
            for (const auto& v : station)
                if (!v.is_number())
                    throw std::runtime_error("'stations' must be a list of [z, bottom, top, width]");
            l.stations.push_back({station[0].get<float>(), station[1].get<float>(), station[2].get<float>(),
                                  station[3].get<float>()});
        }
        l.topWidth = Number(j, "topWidth", l.topWidth);
        l.bottomWidth = Number(j, "bottomWidth", l.bottomWidth);
        l.belt = Number(j, "belt", l.belt);
        l.color = p.color;
        // Both extra colours fall back to the part's colour, so a loft that gives just "color"
        // comes out uniform.
        l.topColor = JsonValues::Color(j, "topColor", p.color);
        l.lowerColor = JsonValues::Color(j, "lowerColor", p.color);
    } else {
        throw std::runtime_error("unknown mesh shape '" + shape + "'");
    }
    return p;
}

}  // namespace

MeshData MeshPart::Build() const {
    // Holds the shape before position and rotation are applied. The generators throw
    // std::invalid_argument for values they cannot use.
    MeshData local;
    switch (shape) {
        case Shape::Box:
            local = ProceduralMesh::Box(size, color);
            break;
        case Shape::RoundedBox:
            local = ProceduralMesh::RoundedBox(size, radius, segments, color);
            break;
        case Shape::Cylinder:
            local = ProceduralMesh::Cylinder(radius, width, segments, axis, color);
            break;
        case Shape::Strip:
            local = ProceduralMesh::Strip(strip);
            break;
        case Shape::Loft:
            local = ProceduralMesh::Loft(loft);
            break;
    }
    // An unmoved part is returned as generated, without another pass through Append.
    if (position == glm::vec3(0.0f) && rotation == glm::vec3(0.0f)) return local;
    const glm::vec3 r = glm::radians(rotation);
    // The rightmost factor acts first, which gives the order Z, X, Y. With rotation (90, 0, 90)
    // the point (1, 0, 0) goes to (0, 1, 0) by Z and then to (0, 0, 1) by X; the reverse order
    // would end at (0, 1, 0).
    const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    MeshData moved;
    // Rotation is applied before translation, so a part turns about its own origin and position is
    // not rotated.
    moved.Append(local, glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q));
    return moved;
}

MeshData MeshDescription::Build() const {
    try {
        // A single part needs no merging, so its mesh is returned directly.
        if (parts.size() == 1) return parts[0].Build();
        MeshData mesh;
        for (const auto& p : parts) mesh.Append(p.Build());
        return mesh;
    } catch (const std::invalid_argument& e) {
        // Descriptions come from prefabs: report bad values the way other load errors go.
        throw std::runtime_error(e.what());
    }
}

MeshDescription MeshDescription::FromJson(const json& j) {
    MeshDescription d;
    // Points into the caller's JSON to avoid copying the list. It stays null when the description
    // is a single part.
    const json* list = nullptr;
    if (j.is_array())
        list = &j;
    else if (j.is_object() && j.contains("parts"))
        list = &j["parts"];
    if (list) {
        if (!list->is_array()) throw std::runtime_error("'parts' must be a list");
        for (const auto& part : *list) d.parts.push_back(ParsePart(part));
    } else {
        // Anything that is neither an array nor an object with "parts" comes here, so ParsePart
        // has to reject values that are not objects.
        d.parts.push_back(ParsePart(j));
    }
    // Reached with an empty list, which would otherwise build a mesh without triangles.
    if (d.parts.empty()) throw std::runtime_error("mesh has no parts");
    return d;
}

}  // namespace engine
