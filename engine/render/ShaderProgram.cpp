/*
 * Compiles a vertex and a fragment source, links them and keeps the GL program for the life of the
 * object. Build stores the handle only after a successful link, so a non-zero handle means a
 * program that can be used. Building, using and destroying a program all need its GL context to be
 * current.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating zero in this length, so 1 also means an empty log.
    if (length <= 1)
        return "no details";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("ShaderProgram: " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader failed to compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves the object invalid instead of still
    // drawing with the old shaders.
    if (program_) {
        glDeleteProgram(program_);
        program_ = 0;
    }
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before either is checked, so one call logs the errors of both; a
    // stage that did compile has to be freed here.
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        if (fragment)
            glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("ShaderProgram: " + name + " failed to link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Location(const char* uniform) const {
    return program_ ? glGetUniformLocation(program_, uniform) : -1;
}

}  // namespace engine
