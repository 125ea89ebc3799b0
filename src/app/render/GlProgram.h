#pragma once
#include <string>

#include <epoxy/gl.h>

namespace app {

// A linked GLSL program; compile and link logs go to the error text.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

// A texture holding one 8-bit channel, re-uploaded whole when its source changes.
class GlMaskTexture {
public:
    ~GlMaskTexture();
    void Upload(const unsigned char* pixels, int width, int height, bool mipmaps);
    void Bind(int unit) const;

private:
    GLuint id_ = 0;
};

}  // namespace app
