#pragma once

#include <string>

namespace game {

// Numeric ids of the shader properties the game sets, looked up once, when first used.
struct ShaderPropertyID {
    // The same name always gives the same id within a run.
    static int PropertyToId(const std::string& name);

    static inline const int MainTex = PropertyToId("_MainTex");
    static inline const int BlurWidth = PropertyToId("_BlurWidth");
    static inline const int InnerRadius = PropertyToId("_InnerRadius");
    static inline const int LightTexture = PropertyToId("_LightTexture");
};

}  // namespace game
