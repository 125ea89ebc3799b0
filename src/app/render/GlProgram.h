#pragma once
#include <string>

#include <epoxy/gl.h>

namespace app {

// A linked GLSL program; compile and link logs go to the error text. A software GL driver
// takes tens of milliseconds a program, so programs are built when first used: the sources
// are given up front (they must outlive the program) and Ready builds them once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void SetSources(const char* vertexSource, const char* fragmentSource) {
        vertexSource_ = vertexSource;
        fragmentSource_ = fragmentSource;
    }
    // True once built; a failed build is not tried again and keeps its message.
    bool Ready(std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    bool Build(std::string& error);

    const char* vertexSource_ = nullptr;
    const char* fragmentSource_ = nullptr;
    GLuint id_ = 0;
    bool built_ = false;
    std::string failure_;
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
