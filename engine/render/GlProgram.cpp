/*
 * Compiles a vertex and a fragment shader and links them into one program, which the object owns
 * and deletes. Building, using and destroying it all call OpenGL, so the context must be current
 * each time. Build has to succeed before Use or Uniform has a program to work with.
 */
#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/GlApi.h"

namespace engine {

namespace {

GLuint Compile(GLenum kind, std::string_view name, std::string_view source, bool gles) {
    // The version line must come before everything else in a shader, so the sources can't carry
    // their own; ES also needs default precisions in fragment shaders.
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const std::string text = header + std::string(source);
    const char* ptr = text.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError("GraphicsDevice: the " + std::string(name) +
                        (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                        " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      bool gles) {
    GLuint vs = Compile(GL_VERTEX_SHADER, name, vertexSource, gles);
    // Skipped when the vertex shader failed, so only the first error is logged.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, name, fragmentSource, gles) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError("GraphicsDevice: the " + std::string(name) + " shader program does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only after the new one links, so a failed rebuild leaves it
    // usable. After a successful one, uniform locations must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine
