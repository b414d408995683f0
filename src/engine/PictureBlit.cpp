// CPictureBlit: the GL framebuffer copy of a picture onto the window.
#include "PictureBlit.h"

#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>

struct CPictureBlit::Functions {
    void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* BindFramebuffer)(GLenum, GLuint) = nullptr;
    void(APIENTRY* BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                    GLenum) = nullptr;
    void(APIENTRY* Enable)(GLenum) = nullptr;
    void(APIENTRY* Disable)(GLenum) = nullptr;
    GLboolean(APIENTRY* IsEnabled)(GLenum) = nullptr;
    GLenum(APIENTRY* GetError)() = nullptr;
};

CPictureBlit::CPictureBlit() : m_pGl(std::make_unique<Functions>()) {}
CPictureBlit::~CPictureBlit() = default;

namespace {

template <class F>
bool Take(F& f, const char* name)
{
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

// The major version in a GL_VERSION string ("4.5 (Compatibility Profile)
// Mesa ..." or "OpenGL ES 3.2 Mesa ...").
int MajorVersion(const char* version)
{
    if (!version)
        return 0;
    const char* es = std::strstr(version, "OpenGL ES ");
    const char* digits = es ? es + std::strlen("OpenGL ES ") : version;
    return std::atoi(digits);
}

} // namespace

bool CPictureBlit::Open(SDL_Renderer* r)
{
    m_bOpen = false;
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0)
        return false;
    const bool gl = std::strcmp(info.name, "opengl") == 0, gles = std::strcmp(info.name, "opengles2") == 0;
    if (!(gl || gles) || !SDL_GL_GetCurrentContext())
        return false;
    const GLubyte*(APIENTRY * getString)(GLenum) = nullptr;
    if (!Take(getString, "glGetString") || MajorVersion(reinterpret_cast<const char*>(getString(GL_VERSION))) < 3)
        return false;
    Functions& f = *m_pGl;
    if (!Take(f.GetIntegerv, "glGetIntegerv") || !Take(f.BindFramebuffer, "glBindFramebuffer") ||
        !Take(f.BlitFramebuffer, "glBlitFramebuffer") || !Take(f.Enable, "glEnable") || !Take(f.Disable, "glDisable") ||
        !Take(f.IsEnabled, "glIsEnabled") || !Take(f.GetError, "glGetError"))
        return false;
    // SDL's OpenGL ES renderer keeps ARGB pixels in RGBA textures and swaps
    // the channels as it draws them: a picture copied as it is must hold
    // its channels in the window's order.
    m_nFormat = gles ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    m_bOpen = true;
    return true;
}

bool CPictureBlit::Copy(SDL_Renderer* r, SDL_Texture* picture)
{
    if (!m_bOpen || !r || !picture || SDL_GetRenderTarget(r) != nullptr)
        return false;
    uint32_t format = 0;
    int w = 0, h = 0, ow = 0, oh = 0;
    if (SDL_QueryTexture(picture, &format, nullptr, &w, &h) != 0 || format != m_nFormat ||
        SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow != w || oh != h)
        return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(r, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != w || view.h != h)
        return false;

    // Everything queued is drawn first; SDL binds a target's framebuffer
    // as the target is set.
    SDL_RenderFlush(r);
    const Functions& f = *m_pGl;
    GLint window = 0, source = 0;
    f.GetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
    if (SDL_SetRenderTarget(r, picture) != 0)
        return false;
    f.GetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    SDL_SetRenderTarget(r, nullptr);
    if (source == window)
        return false;
    while (f.GetError() != GL_NO_ERROR) {}
    const bool scissor = f.IsEnabled(GL_SCISSOR_TEST) != 0;
    if (scissor)
        f.Disable(GL_SCISSOR_TEST);
    f.BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(source));
    f.BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(window));
    // A target texture holds its top row first, the window its bottom row.
    f.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f.BindFramebuffer(GL_FRAMEBUFFER, GLuint(window));
    if (scissor)
        f.Enable(GL_SCISSOR_TEST);
    if (f.GetError() != GL_NO_ERROR) {
        m_bOpen = false; // drawn otherwise from now on
        return false;
    }
    return true;
}
