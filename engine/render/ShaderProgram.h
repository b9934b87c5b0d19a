#pragma once

#include <string>

namespace engine {

// A linked GLSL ES 3.00 program. Build failures log the compiler's message and leave the program
// invalid, so callers can fall back instead of drawing garbage.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool IsValid() const { return program_ != 0; }
    void Use() const;
    // -1 for uniforms the compiler removed; GL ignores writes to -1, so that is safe to pass on.
    int Location(const char* uniform) const;
    unsigned Handle() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
