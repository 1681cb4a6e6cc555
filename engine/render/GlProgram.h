#pragma once
// Internal: one linked shader program and its uniform locations. The sources are written once in the
// GLSL subset shared by OpenGL 3.3 core and OpenGL ES 3.0; the version line is put in front here.

#include <string>
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message with the program's name and returns false.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               bool gles);
    void Use() const;
    // -1 when the program has no such uniform (setting it is then a no-op in GL).
    int Uniform(const char* name) const;
    unsigned Id() const { return id_; }

private:
    unsigned id_ = 0;
};

}  // namespace engine
