/*
 * Builds GLSL programs from source pairs on first use and keeps one-channel textures on the GPU.
 * Ready runs Build at most once; Build compiles both stages through Compile, links them and leaves
 * the result in id_, or the reason in failure_, which later Ready calls report. Everything here
 * talks to GL, destructors included, so a context must be current.
 */
#include "app/render/GlProgram.h"

namespace app {

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Ready(std::string& error) {
    if (!built_) {
        built_ = true;
        // An empty failure_ means success, and Build returns false without text when a source is
        // null, so that case needs its own message.
        if (!Build(failure_) && failure_.empty()) failure_ = "shader program has no sources";
    }
    if (failure_.empty()) return true;
    error = failure_;
    return false;
}

bool GlProgram::Build(std::string& error) {
    if (!vertexSource_ || !fragmentSource_) return false;
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource_, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource_, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GlMaskTexture::~GlMaskTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void GlMaskTexture::Upload(const unsigned char* pixels, int width, int height, bool mipmaps) {
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are packed without padding. At the default alignment of 4, a width of 5 would be read
    // with a stride of 8 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // A mipmap filter without mipmap levels would leave the texture incomplete, so it depends on
    // the flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlMaskTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace app
