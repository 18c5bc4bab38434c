#pragma once
// Move-only owners of GL object names: each frees its name when it goes, so no path can
// forget one or free one twice. They must go while the context that made them is current.
// Only engine/render includes this.

#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

template <class Kind>
class Owned {
public:
    Owned() = default;
    /// Takes over a name made elsewhere (programs and shaders are created, not generated).
    explicit Owned(GLuint name) : id(name) {}
    ~Owned() { Reset(); }
    Owned(Owned&& other) noexcept : id(std::exchange(other.id, 0)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset();
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    /// A fresh name of this kind.
    static Owned Generate() { return Owned(Kind::Generate()); }

    GLuint get() const { return id; }
    explicit operator bool() const { return id != 0; }
    void Reset() {
        if (id) Kind::Free(id);
        id = 0;
    }

private:
    GLuint id = 0;
};

struct BufferKind {
    static GLuint Generate() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void Free(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayKind {
    static GLuint Generate() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void Free(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureKind {
    static GLuint Generate() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void Free(GLuint id) { glDeleteTextures(1, &id); }
};
struct FramebufferKind {
    static GLuint Generate() {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        return id;
    }
    static void Free(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferKind {
    static GLuint Generate() {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        return id;
    }
    static void Free(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct ProgramKind {
    static GLuint Generate() { return glCreateProgram(); }
    static void Free(GLuint id) { glDeleteProgram(id); }
};
struct ShaderKind {
    static void Free(GLuint id) { glDeleteShader(id); }
};

using Buffer = Owned<BufferKind>;
using VertexArray = Owned<VertexArrayKind>;
using Texture = Owned<TextureKind>;
using Framebuffer = Owned<FramebufferKind>;
using Renderbuffer = Owned<RenderbufferKind>;
using Program = Owned<ProgramKind>;
using Shader = Owned<ShaderKind>;

/// A colour texture with an optional depth renderbuffer, drawn into through a framebuffer.
struct RenderTarget {
    Framebuffer fbo;
    Texture color;
    Renderbuffer depth;
    int width = 0, height = 0;
};

}  // namespace engine::gl
