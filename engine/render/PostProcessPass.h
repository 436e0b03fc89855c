#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// Parameters of a full-screen pass, by name ("_BlurWidth", "_BlurCenterX", "_BlurCenterY").
// Copyable, so one holder can keep a shared original while the pass animates its own copy.
struct PostProcessMaterial {
    std::string shader = "RadialBlur";
    std::map<std::string, float> floats{{"_BlurWidth", 0.3f}, {"_BlurCenterX", 0.5f}, {"_BlurCenterY", 0.5f}};

    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
};

// A full-screen pass over what the camera on the same node drew: applied to every finished
// frame while enabled and given a material (radial blur; high graphic quality only).
struct PostProcessPass final : Node::Attachment {
    bool enabled = false;
    std::shared_ptr<PostProcessMaterial> material;
};

}  // namespace engine
