// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.
//
// Implements:
//  [x] compile + link from vertex and fragment source, with the driver's log on failure
//  [x] uniform lookup cached per name; unknown names are ignored (location -1)
//  [x] setters for the uniform types the passes use
//  [x] built when first used, for programs a launch's first frame does not need
#pragma once

#include <string>
#include <unordered_map>

#include "backends/gl/gl_api.h"
#include "platform/math.h"

namespace bs::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False (and one log line naming the program) when compiling or linking fails.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Keeps the sources (which must outlive the program) and builds the program the first time it
    // is used or asked whether it is valid; a failure is logged then, and the program draws nothing.
    void buildWhenUsed(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool valid() const {
        buildIfWaiting();
        return program_ != 0;
    }
    void use() const {
        buildIfWaiting();
        glUseProgram(program_);
    }

    GLint location(const char* uniform);
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, const Vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Color& c) { glUniform4f(location(uniform), c.r, c.g, c.b, c.a); }
    void set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, m.m); }
    void setMat3(const char* uniform, const float* m) { glUniformMatrix3fv(location(uniform), 1, GL_FALSE, m); }
    void set(const char* uniform, float x, float y, float z, float w) { glUniform4f(location(uniform), x, y, z, w); }

private:
    void buildIfWaiting() const;
    bool compileAndLink(const std::string& name, const char* vertexSource, const char* fragmentSource) const;

    mutable GLuint program_ = 0;
    mutable const char* waitingVertex_ = nullptr;
    mutable const char* waitingFragment_ = nullptr;
    std::string name_;
    mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace bs::gl
