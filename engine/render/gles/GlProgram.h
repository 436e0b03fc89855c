#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gles/GlApi.h"

namespace engine::gles {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Throws std::runtime_error with the compiler's log.
    void Build(const char* name, const char* vertex, const char* fragment);
    GLuint Id() const { return id; }
    GLint Uniform(const char* name);

private:
    GLuint id = 0;
    std::string programName;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace engine::gles
