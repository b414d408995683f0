// CPictureBlit: a picture of the window's size copied onto the window by the
// GPU's own framebuffer copy rather than drawn as a textured quad. On Mesa's
// software rasteriser the copy takes about half of what drawing the quad
// does. Only on SDL's OpenGL and OpenGL ES renderers with a context of
// version 3 or later; anywhere else Open answers false and the picture is
// drawn as before.
//
// The copy goes round SDL's renderer, in its own GL context: what SDL has
// queued is drawn first, and the bindings and the scissor test are left as
// SDL had them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

class CPictureBlit {
public:
    CPictureBlit();
    ~CPictureBlit();
    CPictureBlit(const CPictureBlit&) = delete;
    CPictureBlit& operator=(const CPictureBlit&) = delete;

    // Takes the renderer's GL functions: true when the copy can be made.
    bool Open(SDL_Renderer* r);
    void Close() { m_bOpen = false; }
    bool IsOpen() const { return m_bOpen; }
    // The pixel format a picture must have for its copy to keep its colours.
    uint32_t PictureFormat() const { return m_nFormat; }

    // Copies the picture (a target texture of PictureFormat) over the whole
    // window, when the window is the renderer's target and has the
    // picture's size: false when it did not (then nothing was drawn).
    bool Copy(SDL_Renderer* r, SDL_Texture* picture);

private:
    struct Functions; // the GL calls taken from the renderer's context
    std::unique_ptr<Functions> m_pGl;
    bool m_bOpen = false;
    uint32_t m_nFormat = SDL_PIXELFORMAT_ARGB8888;
};
