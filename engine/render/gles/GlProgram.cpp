/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers uniform
 * locations by name. Build must run before Uniform, because a location asked of id 0 comes back as
 * -1 and stays cached. Building, first lookups and destroying a built program need the GL context
 * current.
 */
#include "engine/render/gles/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::gles {
namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a valid empty string when the driver gives no
        // log.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + " does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id) glDeleteProgram(id);
}

void GlProgram::Build(const char* name, const char* vertex, const char* fragment) {
    programName = name;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, programName);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, programName);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(id, length, nullptr, log.data());
        throw std::runtime_error("shader " + programName + " does not link: " + log.data());
    }
}

// A name the program lacks is cached as -1, which the glUniform calls silently ignore.
GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint at = glGetUniformLocation(id, name);
    uniforms.emplace(name, at);
    return at;
}

}  // namespace engine::gles
