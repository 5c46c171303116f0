// Compiling and linking the renderer's GLSL ES programs.
#include "backends/gl/shader_program.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace bs::gl {
namespace {

// Turns pairs of GLSL sources into linked programs, either at once through build() or on the first
// valid(), use() or location() after buildWhenUsed(). Both ways end in compileAndLink(), which
// swaps in the new program only once it has linked. Uniform setters reach the driver through
// location() and write to the program current in GL, so use() has to come before them.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log (length 0) still reads as an empty string.
    std::vector<char> text(size_t(std::max(length, 1)), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, const char* source, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log().error("renderer: " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                    " shader does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    name_ = name;
    waitingVertex_ = waitingFragment_ = nullptr;
    return compileAndLink(name, vertexSource, fragmentSource);
}

void ShaderProgram::buildWhenUsed(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    name_ = name;
    waitingVertex_ = vertexSource;
    waitingFragment_ = fragmentSource;
}

void ShaderProgram::buildIfWaiting() const {
    if (!waitingVertex_ || !waitingFragment_) return;
    const char* vertex = waitingVertex_;
    const char* fragment = waitingFragment_;
    // Cleared before compiling, so sources that fail are tried and logged once, not again on every
    // use.
    waitingVertex_ = waitingFragment_ = nullptr;
    compileAndLink(name_, vertex, fragment);
}

bool ShaderProgram::compileAndLink(const std::string& name, const char* vertexSource, const char* fragmentSource) const {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Checked only after both stages have compiled, so one attempt logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log().error("renderer: " + name + " program does not link: " + infoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program; those of the replaced one may differ.
    locations_.clear();
    return true;
}

GLint ShaderProgram::location(const char* uniform) {
    // Comes before the lookup because a build replaces the program and empties the cache.
    buildIfWaiting();
    const auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, uniform);
    // A missing uniform's -1 is cached too, so it costs one driver query per build.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace bs::gl
