// CEngine, graphics side: the persistent screen target and its letterboxed
// presentation, textures with CPU copies, render targets, batched textured
// geometry with per-vertex colour, the blend modes (colour-add in two
// passes), repeating texture coordinates, the CPU transform, clipping,
// read-back and the rebuild after a lost device.
//
// A frame on the screen is recorded (CFrameRecord) and drawn when it ends,
// only when it differs from the frame on screen: a still picture costs no
// drawing and no present. A window of the picture's own size gets the frame
// drawn straight into it; the screen target then catches up (the record is
// drawn into it) only when something needs it: a read-back, a present that
// scales, a texture the picture uses about to change. Pictures drawn at
// their own size on whole pixels are sampled with nearest filtering, which
// gives the same pixels as linear filtering there for less work; opaque
// pictures replace what is under them without blending.
#include "Engine.h"

#include "Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kMaxBatchVertices = 65536;

inline SDL_Color ToColor(DWORD c)
{
    return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24)};
}

inline bool InUnitRange(float v) { return v >= -1e-4f && v <= 1.0001f; }

// The most repeats of a texture one quad is split into along one side; a
// longer run is drawn clamped.
constexpr double kMaxRepeats = 4096;

// Parameters in (0, 1) where a coordinate running from a (at 0) to b (at 1)
// crosses a whole number. False (nothing added) for a run of more than
// kMaxRepeats: at large values k + 1 == k, and the steps would never end.
bool AddBreaks(double a, double b, std::vector<double>& out)
{
    if (a == b)
        return true;
    double lo = std::min(a, b), hi = std::max(a, b);
    if (!(hi - lo <= kMaxRepeats))
        return false;
    for (double k = std::floor(lo) + 1; k < hi; k += 1.0) {
        if (k <= lo)
            continue;
        out.push_back((k - a) / (b - a));
    }
    return true;
}

bool AllOpaque(const std::vector<uint32_t>& px)
{
    for (uint32_t p : px)
        if ((p >> 24) != 0xFF)
            return false;
    return !px.empty();
}

// The shortest run of opaque rows a picture is split for: a shorter one
// saves less than the extra commands cost.
constexpr int kMinOpaqueRun = 32;

bool Finite(const hgeVertex* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].tx) || !std::isfinite(v[i].ty))
            return false;
    return true;
}

template <class T>
T Bilerp(T v0, T v1, T v2, T v3, double s, double t)
{
    // v0 top left, v1 top right, v2 bottom right, v3 bottom left
    return T((1 - t) * ((1 - s) * v0 + s * v1) + t * ((1 - s) * v3 + s * v2));
}

DWORD BilerpColor(const hgeVertex* v, double s, double t)
{
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double c = Bilerp<double>((v[0].col >> shift) & 0xFF, (v[1].col >> shift) & 0xFF, (v[2].col >> shift) & 0xFF,
                                  (v[3].col >> shift) & 0xFF, s, t);
        int ci = int(std::lround(c));
        out |= DWORD(std::clamp(ci, 0, 255)) << shift;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- records

CEngine::Texture* CEngine::FindTexture(HTEXTURE tex)
{
    if (tex <= m_texBase || tex - m_texBase >= m_textures.size())
        return nullptr;
    return m_textures[tex - m_texBase].get();
}

HTEXTURE CEngine::AddTexture(std::unique_ptr<Texture> t)
{
    m_textures.push_back(std::move(t));
    return HTEXTURE(m_texBase + m_textures.size() - 1);
}

CEngine::Target* CEngine::FindTarget(HTARGET t)
{
    if (t <= m_targetBase || t - m_targetBase >= m_targets.size())
        return nullptr;
    return m_targets[t - m_targetBase].get();
}

SDL_Texture* CEngine::TargetSDL(HTARGET t)
{
    if (t == 0)
        return m_screen;
    Target* tg = FindTarget(t);
    Texture* tx = tg ? FindTexture(tg->texture) : nullptr;
    return tx ? tx->sdl : m_screen;
}

void CEngine::ApplyClip(const SceneState& s)
{
    SDL_RenderSetClipRect(m_renderer, s.clipping ? &s.clip : nullptr);
}

void CEngine::SetRenderTargetOf(const SceneState& s)
{
    SDL_SetRenderTarget(m_renderer, TargetSDL(s.target));
    ApplyClip(s);
}

void CEngine::ClearSDLTexture(SDL_Texture* t, uint32_t argb)
{
    Flush();
    SDL_SetRenderTarget(m_renderer, t);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    CFrameRecord::DrawClear(m_renderer, argb, nullptr);
    SetRenderTargetOf(m_current);
}

SDL_Texture* CEngine::UploadTexture(int w, int h, const uint32_t* pixels)
{
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t)
        return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, m_bTextureFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

bool CEngine::CreateScreenTarget()
{
    if (m_textures.empty()) {
        m_texBase = s_texBaseNext;
        m_textures.emplace_back();
    }
    if (m_targets.empty()) {
        m_targetBase = s_targetBaseNext;
        m_targets.emplace_back();
    }
    m_verts.reserve(kMaxBatchVertices);
    m_indices.reserve(kMaxBatchVertices / 4 * 6);
    m_stills.SetSize(m_screenW, m_screenH);
    m_stills.SetTexelSource([this](const SDL_Texture* sdl, int* w, int* h) -> const uint32_t* {
        for (const auto& t : m_textures)
            if (t && t->sdl == sdl && !t->target && t->pixels.size() == size_t(t->width) * size_t(t->height)) {
                *w = t->width, *h = t->height;
                return t->pixels.data();
            }
        return nullptr;
    });
    UsePictureBlit(true);
    m_screen = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_screenW, m_screenH);
    if (!m_screen) {
        Fail(std::string("cannot create the screen target: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(m_screen, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_screen, SDL_ScaleModeLinear);
    m_current = SceneState{};
    m_scenes.clear();
    ClearSDLTexture(m_screen, 0xFF000000);
    // Make sure the renderer really draws: a blank setup is a failed start.
    uint32_t probe = 0;
    SDL_Rect r{0, 0, 1, 1};
    if (SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ARGB8888, &probe, 4) != 0 || probe != 0xFF000000) {
        Fail(std::string("the renderer does not draw into targets: ") + SDL_GetError());
        return false;
    }
    return true;
}

void CEngine::UsePictureBlit(bool on)
{
    if (on && m_blit.Open(m_renderer))
        m_stills.SetCopier([this](SDL_Renderer* r, SDL_Texture* picture) { return m_blit.Copy(r, picture); },
                           m_blit.PictureFormat());
    else
        m_stills.SetCopier(nullptr, SDL_PIXELFORMAT_ARGB8888);
}

void CEngine::DestroyAllGraphics()
{
    m_verts.clear();
    m_indices.clear();
    m_batchTex = nullptr;
    m_recording = false;
    m_screenBehind = false;
    m_record.Clear();
    m_shown.Clear();
    m_stills.Drop();
    TexturesChanged();
    for (auto& t : m_textures) {
        if (!t)
            continue;
        if (t->sdl)
            SDL_DestroyTexture(t->sdl);
        if (t->silhouette)
            SDL_DestroyTexture(t->silhouette);
    }
    s_texBaseNext = std::max<uint32_t>(s_texBaseNext, m_texBase + uint32_t(m_textures.size()));
    s_targetBaseNext = std::max<uint32_t>(s_targetBaseNext, m_targetBase + uint32_t(m_targets.size()));
    m_textures.clear();
    m_targets.clear();
    if (m_screen)
        SDL_DestroyTexture(m_screen);
    m_screen = nullptr;
    m_scenes.clear();
    m_current = SceneState{};
}

void CEngine::RebuildGraphics(bool recreateTextures)
{
    if (!m_renderer)
        return;
    // Whatever was queued or recorded was drawn into the lost device, and
    // the picture on screen is gone with it.
    m_verts.clear();
    m_indices.clear();
    m_batchTex = nullptr;
    m_recording = false;
    m_screenBehind = false;
    m_record.Clear();
    m_shown.Clear();
    m_stills.Drop();
    TexturesChanged();
    for (auto& t : m_textures) {
        if (!t)
            continue;
        if (t->silhouette)
            SDL_DestroyTexture(t->silhouette);
        t->silhouette = nullptr;
        if (recreateTextures) {
            if (t->sdl)
                SDL_DestroyTexture(t->sdl);
            if (t->target) {
                t->sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t->width, t->height);
                if (t->sdl) {
                    SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t->sdl, m_bTextureFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                }
            } else {
                t->sdl = UploadTexture(t->width, t->height, t->pixels.data());
            }
        }
        if (t->target && t->sdl)
            ClearSDLTexture(t->sdl, 0);
    }
    if (recreateTextures) {
        if (m_screen)
            SDL_DestroyTexture(m_screen);
        m_screen = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_screenW, m_screenH);
        if (m_screen) {
            SDL_SetTextureBlendMode(m_screen, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(m_screen, SDL_ScaleModeLinear);
        }
    }
    if (m_screen)
        ClearSDLTexture(m_screen, 0xFF000000);
    SetRenderTargetOf(m_current);
}

void CEngine::Gfx_SimulateDeviceLoss()
{
    if (!m_renderer)
        return;
    RebuildGraphics(true);
    if (hgeCallback f = Callback(HGE_GFXRESTOREFUNC))
        f();
}

// ---------------------------------------------------------------- textures

HTEXTURE CEngine::Texture_Create(int width, int height)
{
    if (!m_renderer || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return 0;
    auto t = std::make_unique<Texture>();
    t->width = width;
    t->height = height;
    t->pixels.assign(size_t(width) * height, 0);
    t->sdl = UploadTexture(width, height, t->pixels.data());
    if (!t->sdl)
        return 0;
    return AddTexture(std::move(t));
}

HTEXTURE CEngine::Texture_Load(const char* filename, DWORD size, bool)
{
    if (!m_renderer || !filename)
        return 0;
    const void* data = filename;
    DWORD n = size;
    void* block = nullptr;
    if (size == 0) {
        block = Resource_Load(filename, &n);
        if (!block)
            return 0;
        data = block;
    }
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data, int(n)), 1);
    Resource_Free(block);
    if (!loaded) {
        System_Log("cannot read the picture %s: %s", size ? "(memory)" : filename, IMG_GetError());
        return 0;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s)
        return 0;
    auto t = std::make_unique<Texture>();
    t->width = s->w;
    t->height = s->h;
    t->pixels.resize(size_t(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&t->pixels[size_t(y) * s->w], static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    t->opaque = AllOpaque(t->pixels);
    SetOpaqueRows(*t);
    t->sdl = UploadTexture(t->width, t->height, t->pixels.data());
    if (!t->sdl)
        return 0;
    return AddTexture(std::move(t));
}

void CEngine::Texture_Free(HTEXTURE tex)
{
    Texture* t = FindTexture(tex);
    if (!t || t->target)
        return; // a target's texture goes with Target_Free
    StopRecording();
    Flush();
    ChangingTexture(*t);
    if (t->sdl)
        SDL_DestroyTexture(t->sdl);
    if (t->silhouette)
        SDL_DestroyTexture(t->silhouette);
    m_textures[tex - m_texBase].reset();
}

int CEngine::Texture_GetWidth(HTEXTURE tex, bool)
{
    Texture* t = FindTexture(tex);
    return t ? t->width : 0;
}

int CEngine::Texture_GetHeight(HTEXTURE tex, bool)
{
    Texture* t = FindTexture(tex);
    return t ? t->height : 0;
}

DWORD* CEngine::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    Texture* t = FindTexture(tex);
    if (!t || t->locked)
        return nullptr;
    if (width <= 0)
        width = t->width - left;
    if (height <= 0)
        height = t->height - top;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > t->width || top + height > t->height)
        return nullptr;
    if (t->target) {
        // A target's pixels live on the device: bring them over first.
        t->pixels.resize(size_t(t->width) * t->height);
        SDL_Rect all{0, 0, t->width, t->height};
        if (!ReadSDLTexture(t->sdl, all, t->pixels.data()))
            return nullptr;
    }
    t->locked = true;
    t->lockReadOnly = bReadOnly;
    t->lockX = left;
    t->lockY = top;
    t->lockW = width;
    t->lockH = height;
    return &t->pixels[size_t(top) * t->width + left];
}

void CEngine::Texture_Unlock(HTEXTURE tex)
{
    Texture* t = FindTexture(tex);
    if (!t || !t->locked)
        return;
    t->locked = false;
    if (t->lockReadOnly || !t->sdl)
        return;
    // What was drawn before the lock shows the old picture.
    StopRecording();
    Flush();
    ChangingTexture(*t);
    SDL_Rect r{t->lockX, t->lockY, t->lockW, t->lockH};
    SDL_UpdateTexture(t->sdl, &r, &t->pixels[size_t(t->lockY) * t->width + t->lockX], t->width * 4);
    t->opaque = !t->target && AllOpaque(t->pixels);
    SetOpaqueRows(*t);
    t->fits.clear();
    if (t->silhouette) {
        SDL_DestroyTexture(t->silhouette);
        t->silhouette = nullptr;
    }
}

void CEngine::SetOpaqueRows(Texture& t)
{
    t.opaqueRows.clear();
    if (t.target || t.opaque || t.pixels.size() != size_t(t.width) * size_t(t.height))
        return;
    std::vector<uint8_t> rows(size_t(t.height), 0);
    int run = 0, longest = 0;
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* p = &t.pixels[size_t(y) * size_t(t.width)];
        bool all = true;
        for (int x = 0; x < t.width && all; ++x)
            all = (p[x] >> 24) == 0xFF;
        rows[size_t(y)] = all;
        run = all ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest >= kMinOpaqueRun)
        t.opaqueRows = std::move(rows);
}

SDL_Texture* CEngine::Silhouette(Texture& t)
{
    if (t.silhouette)
        return t.silhouette;
    std::vector<uint32_t> px;
    if (t.target) {
        px.resize(size_t(t.width) * t.height);
        SDL_Rect all{0, 0, t.width, t.height};
        if (!ReadSDLTexture(t.sdl, all, px.data()))
            return nullptr;
    } else {
        px = t.pixels;
    }
    for (uint32_t& p : px)
        p = (p & 0xFF000000u) | 0x00FFFFFFu;
    t.silhouette = UploadTexture(t.width, t.height, px.data());
    if (t.silhouette)
        SDL_SetTextureBlendMode(t.silhouette, SDL_BLENDMODE_ADD);
    return t.silhouette;
}

// ---------------------------------------------------------------- targets

HTARGET CEngine::Target_Create(int width, int height, bool)
{
    if (!m_renderer || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return 0;
    SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!sdl) {
        System_Log("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, m_bTextureFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ClearSDLTexture(sdl, 0);

    auto tg = std::make_unique<Target>();
    tg->width = width;
    tg->height = height;
    const HTARGET th = HTARGET(m_targetBase + m_targets.size());
    auto tx = std::make_unique<Texture>();
    tx->sdl = sdl;
    tx->width = width;
    tx->height = height;
    tx->target = th;
    tg->texture = AddTexture(std::move(tx));
    m_targets.push_back(std::move(tg));
    return th;
}

void CEngine::Target_Free(HTARGET target)
{
    Target* tg = FindTarget(target);
    if (!tg)
        return;
    StopRecording();
    Flush();
    if (Texture* tx = FindTexture(tg->texture)) {
        ChangingTexture(*tx);
        if (tx->sdl)
            SDL_DestroyTexture(tx->sdl);
        if (tx->silhouette)
            SDL_DestroyTexture(tx->silhouette);
        m_textures[tg->texture - m_texBase].reset();
    }
    m_targets[target - m_targetBase].reset();
}

HTEXTURE CEngine::Target_GetTexture(HTARGET target)
{
    Target* tg = FindTarget(target);
    return tg ? tg->texture : 0;
}

// ---------------------------------------------------------------- scenes

bool CEngine::Gfx_BeginScene(HTARGET target)
{
    if (!m_renderer)
        return false;
    Target* tg = nullptr;
    if (target != 0) {
        tg = FindTarget(target);
        if (!tg)
            return false;
    }
    Flush();
    // A frame on the screen is recorded; a scene opened inside it (a
    // picture drawn into a target, which the frame may use) needs what the
    // frame drew so far on the device first.
    if (m_recording)
        StopRecording();
    const bool frame = target == 0 && m_scenes.empty();
    m_scenes.push_back(m_current);
    m_current = SceneState{};
    m_current.target = target;
    if (frame) {
        m_record.Clear();
        m_recording = true;
    }
    if (tg) {
        // The picture is about to change: its colour-add silhouette is stale.
        if (Texture* tx = FindTexture(tg->texture)) {
            ChangingTexture(*tx);
            if (tx->silhouette)
                SDL_DestroyTexture(tx->silhouette);
            tx->silhouette = nullptr;
        }
    }
    SetRenderTargetOf(m_current);
    return true;
}

void CEngine::Gfx_EndScene()
{
    if (m_scenes.empty() || !m_renderer)
        return;
    Flush();
    const bool screen = m_current.target == 0;
    m_current = m_scenes.back();
    m_scenes.pop_back();
    if (screen && m_recording)
        FinishRecordedFrame();
    else if (screen)
        Present();
    SetRenderTargetOf(m_current);
}

void CEngine::StopRecording()
{
    if (!m_recording)
        return;
    Flush();
    m_recording = false;
    // The rest of the frame is drawn over what the screen target shows.
    ReplayOntoScreen();
    SetRenderTargetOf(m_current);
}

void CEngine::ReplayOntoScreen()
{
    CatchUpScreen();
    SDL_SetRenderTarget(m_renderer, m_screen);
    m_record.Replay(m_renderer);
    m_record.Clear(); // not a whole frame: the next one is drawn in any case
    m_shown.Clear();
    m_stills.Detach();
}

void CEngine::FinishRecordedFrame()
{
    m_recording = false;
    m_record.generation = m_generation;
    m_record.complete = true;
    m_record.DropHidden(m_screenW, m_screenH);
    if (m_record.Empty()) {
        // Nothing drawn: the picture stays as it is.
        if (PresentWanted())
            Present();
        return;
    }
    if (!m_record.Whole()) {
        // Drawn over the picture there: on the screen target, which holds it.
        m_stills.Interrupt();
        ReplayOntoScreen();
        Present();
        return;
    }
    const bool sameDrawing = m_shown.complete && m_record.SameAs(m_shown);
    m_stills.Observe(m_record, sameDrawing);
    const bool same = sameDrawing && m_shown.generation == m_generation;
    std::swap(m_record, m_shown);
    m_record.Clear();
    if (same) {
        if (PresentWanted())
            Present();
    } else if (WindowAtPictureSize()) {
        m_stills.Replay(m_renderer, m_stills.ToDraw(m_renderer, m_shown));
        PresentWindow();
        m_screenBehind = true;
    } else {
        SDL_SetRenderTarget(m_renderer, m_screen);
        m_stills.Replay(m_renderer, m_stills.ToDraw(m_renderer, m_shown));
        m_screenBehind = false;
        Present();
    }
}

void CEngine::CatchUpScreen()
{
    if (!m_screenBehind || !m_screen)
        return;
    m_screenBehind = false;
    Flush();
    SDL_SetRenderTarget(m_renderer, m_screen);
    m_stills.Replay(m_renderer, m_stills.Again(m_shown));
    SetRenderTargetOf(m_current);
}

void CEngine::ChangingTexture(const Texture& t)
{
    if (m_screenBehind && (m_shown.Uses(t.sdl) || m_shown.Uses(t.silhouette)))
        CatchUpScreen();
    m_stills.TextureChanging(t.sdl);
    m_stills.TextureChanging(t.silhouette);
    TexturesChanged();
}

bool CEngine::WindowAtPictureSize()
{
    // SDL answers a target's size while one is set: the window's is asked for
    // with none.
    SDL_SetRenderTarget(m_renderer, nullptr);
    int ow = 0, oh = 0;
    return SDL_GetRendererOutputSize(m_renderer, &ow, &oh) == 0 && ow == m_screenW && oh == m_screenH;
}

void CEngine::PresentWindow()
{
    SDL_RenderPresent(m_renderer);
    ++m_presented;
    if (Platform_Options().headless) {
        // Nothing shows a headless window, and nothing would make the
        // frame be drawn: one pixel read back does, as a display would.
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
}

SDL_Rect CEngine::Letterbox(int outW, int outH) const
{
    if (outW <= 0 || outH <= 0)
        return SDL_Rect{0, 0, m_screenW, m_screenH};
    double scale = std::min(double(outW) / m_screenW, double(outH) / m_screenH);
    int w = int(std::lround(m_screenW * scale)), h = int(std::lround(m_screenH * scale));
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

void CEngine::Present()
{
    if (!m_renderer || !m_screen)
        return;
    Flush();
    if (m_screenBehind && WindowAtPictureSize()) {
        // The window's picture again, drawn as it was.
        SDL_RenderSetClipRect(m_renderer, nullptr);
        m_stills.Replay(m_renderer, m_stills.Again(m_shown));
        PresentWindow();
        SetRenderTargetOf(m_current);
        return;
    }
    CatchUpScreen();
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    SDL_Rect box = Letterbox(ow, oh);
    // The picture replaces what it covers; only the bars beside it (full
    // screen on a display of another shape) are filled.
    if (ow > 0 && oh > 0) {
        SDL_Rect bars[2];
        int n = 0;
        if (box.w < ow) {
            bars[n++] = SDL_Rect{0, 0, box.x, oh};
            bars[n++] = SDL_Rect{box.x + box.w, 0, ow - box.x - box.w, oh};
        } else if (box.h < oh) {
            bars[n++] = SDL_Rect{0, 0, ow, box.y};
            bars[n++] = SDL_Rect{0, box.y + box.h, ow, oh - box.y - box.h};
        }
        if (n) {
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRects(m_renderer, bars, n);
        }
    }
    // At its own size the picture is copied pixel for pixel.
    const SDL_ScaleMode scale = box.w == m_screenW && box.h == m_screenH ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = scale;
    if (SDL_GetTextureScaleMode(m_screen, &now) != 0 || now != scale)
        SDL_SetTextureScaleMode(m_screen, scale);
    SDL_RenderCopy(m_renderer, m_screen, nullptr, &box);
    PresentWindow();
    SetRenderTargetOf(m_current);
}

void CEngine::Gfx_Clear(DWORD color)
{
    if (!m_renderer)
        return;
    Flush();
    // With clipping only the clipping rectangle is cleared.
    const SDL_Rect* clip = m_current.clipping ? &m_current.clip : nullptr;
    if (m_recording)
        m_record.AddClear(color, clip);
    else
        CFrameRecord::DrawClear(m_renderer, color, clip);
}

void CEngine::Gfx_SetClipping(int x, int y, int w, int h)
{
    if (!m_renderer)
        return;
    Flush();
    if (x == 0 && y == 0 && w == 0 && h == 0) {
        m_current.clipping = false;
    } else {
        int tw = m_screenW, th = m_screenH;
        if (Target* tg = FindTarget(m_current.target)) {
            tw = tg->width;
            th = tg->height;
        }
        int x0 = std::clamp(x, 0, tw), y0 = std::clamp(y, 0, th);
        int x1 = std::clamp(x + std::max(w, 0), 0, tw), y1 = std::clamp(y + std::max(h, 0), 0, th);
        m_current.clipping = true;
        m_current.clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    ApplyClip(m_current);
}

void CEngine::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    if (x == 0 && y == 0 && dx == 0 && dy == 0 && rot == 0 && hscale == 0 && vscale == 0) {
        m_current.transform = false;
        return;
    }
    // v' = R(rot) * S(hscale, vscale) * (v - (x, y)) + (x + dx, y + dy), where
    // R(rot) turns a vector the way hgeVector::Rotate(-rot) does. The field's
    // holes rely on this: a hole builds its own transform from the camera by
    // turning its offset from the camera centre by -rotation, and picking
    // turns the mouse offset back by +rotation.
    const float c = std::cos(rot), s = std::sin(rot);
    float* m = m_current.m;
    m[0] = c * hscale;
    m[1] = s * vscale;
    m[2] = -s * hscale;
    m[3] = c * vscale;
    m[4] = x + dx - (m[0] * x + m[1] * y);
    m[5] = y + dy - (m[2] * x + m[3] * y);
    m_current.transform = true;
}

// ---------------------------------------------------------------- drawing

void CEngine::Flush()
{
    if (m_indices.empty() || !m_renderer) {
        m_verts.clear();
        m_indices.clear();
        return;
    }
    if (m_recording) {
        // Does an opaque picture replace the whole screen?
        const bool covers = m_batchMode == SDL_BLENDMODE_NONE && !m_current.clipping &&
                            CoversScreen(m_verts.data(), m_indices.data(), int(m_indices.size()));
        m_record.AddGeometry(m_batchTex, m_batchMode, m_batchScale, m_current.clipping ? &m_current.clip : nullptr,
                             m_verts.data(), int(m_verts.size()), m_indices.data(), int(m_indices.size()), covers);
    } else {
        CFrameRecord::DrawGeometry(m_renderer, m_batchTex, m_batchMode, m_batchScale, m_verts.data(),
                                   int(m_verts.size()), m_indices.data(), int(m_indices.size()));
    }
    m_verts.clear();
    m_indices.clear();
}

bool CEngine::CoversScreen(const SDL_Vertex* v, const int* indices, int count) const
{
    CFrameRecord::Box b;
    return CFrameRecord::FirstQuadIsBox(v, indices, count, &b) && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= float(m_screenW) &&
           b.y1 >= float(m_screenH);
}

namespace {

// Pixel centres fall on texel centres: an upright rectangle (or its mirror)
// whose texels are one screen pixel each, with its corner on a whole pixel
// of the texture's grid. Nearest filtering then gives what linear gives.
bool PixelForTexel(const SDL_Vertex* o, int texW, int texH)
{
    constexpr float kEps = 1e-3f;
    auto near = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    auto whole = [](float a) { return std::fabs(a - std::round(a)) <= kEps; };
    const SDL_FPoint &p0 = o[0].position, &p1 = o[1].position, &p2 = o[2].position, &p3 = o[3].position;
    const SDL_FPoint &t0 = o[0].tex_coord, &t1 = o[1].tex_coord, &t2 = o[2].tex_coord, &t3 = o[3].tex_coord;
    if (!near(p0.y, p1.y) || !near(p3.y, p2.y) || !near(p0.x, p3.x) || !near(p1.x, p2.x))
        return false;
    if (t0.y != t1.y || t3.y != t2.y || t0.x != t3.x || t1.x != t2.x)
        return false;
    const float dx = p1.x - p0.x, dy = p3.y - p0.y;
    const float du = (t1.x - t0.x) * float(texW), dv = (t3.y - t0.y) * float(texH);
    if (!near(std::fabs(dx), std::fabs(du)) || !near(std::fabs(dy), std::fabs(dv)) || std::fabs(dx) < 0.5f ||
        std::fabs(dy) < 0.5f)
        return false;
    const float sx = (du < 0) == (dx < 0) ? 1.0f : -1.0f, sy = (dv < 0) == (dy < 0) ? 1.0f : -1.0f;
    return whole(t0.x * float(texW) - sx * p0.x) && whole(t0.y * float(texH) - sy * p0.y);
}

} // namespace

bool CEngine::SplitAtOpaqueRows(const Texture& t, SDL_Texture* tex, const SDL_Vertex* o)
{
    if (t.opaqueRows.size() != size_t(t.height) || t.height <= 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (o[i].color.a != 0xFF)
            return false;
    // Upright with one texel a pixel (the quad is sampled nearest): a pixel
    // row's centre falls on one texel row.
    const float py = o[0].position.y, dy = o[3].position.y - py;
    const float ty = o[0].tex_coord.y * float(t.height), dv = (o[3].tex_coord.y - o[0].tex_coord.y) * float(t.height);
    if (dy == 0 || dv == 0)
        return false;
    const float dir = (dy > 0) == (dv > 0) ? 1.0f : -1.0f;
    SDL_Rect clip = m_current.clipping ? m_current.clip : SDL_Rect{0, 0, m_screenW, m_screenH};
    const int top = std::max(clip.y, int(std::lround(std::min(py, py + dy))));
    const int bottom = std::min(clip.y + clip.h, int(std::lround(std::max(py, py + dy))));
    auto opaqueRow = [&](int y) {
        const int row = int(std::floor(ty + dir * (float(y) + 0.5f - py)));
        return row >= 0 && row < t.height && t.opaqueRows[size_t(row)];
    };
    // The longest run of screen rows on opaque texel rows, a row short at
    // each end.
    int bestA = 0, bestB = 0;
    for (int y = top; y < bottom;) {
        if (!opaqueRow(y)) {
            ++y;
            continue;
        }
        int e = y;
        while (e < bottom && opaqueRow(e))
            ++e;
        if (e - y > bestB - bestA)
            bestA = y, bestB = e;
        y = e;
    }
    bestA += 1;
    bestB -= 1;
    if (bestB - bestA < kMinOpaqueRun)
        return false;
    Flush();
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    auto record = [&](int y0, int y1, SDL_BlendMode mode) {
        if (y1 <= y0 || clip.w <= 0)
            return;
        const SDL_Rect part{clip.x, y0, clip.w, y1 - y0};
        m_record.AddGeometry(tex, mode, SDL_ScaleModeNearest, &part, o, 4, indices, 6, false);
    };
    record(top, bestA, SDL_BLENDMODE_BLEND);
    record(bestA, bestB, SDL_BLENDMODE_NONE);
    record(bestB, bottom, SDL_BLENDMODE_BLEND);
    return true;
}

// Queues one triangle (n = 3) or quad (n = 4) of already transformed vertices.
// whiteColour: keep only the alpha of the vertex colours (colour-add, first pass).
namespace {

// A quad smaller than this on the screen is drawn whole: its few pixels
// cost less than more triangles.
constexpr float kMinFitPixels = 96.0f;
// What one more triangle costs against one more pixel drawn.
constexpr float kTrianglePixels = 64.0f;

float QuadArea(const SDL_Vertex* o)
{
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint &p = o[i].position, &q = o[(i + 1) % 4].position;
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

SDL_Vertex Lerp(const SDL_Vertex& a, const SDL_Vertex& b, float k)
{
    SDL_Vertex v;
    v.position.x = a.position.x + (b.position.x - a.position.x) * k;
    v.position.y = a.position.y + (b.position.y - a.position.y) * k;
    v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * k;
    v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * k;
    auto ch = [k](Uint8 x, Uint8 y) { return Uint8(std::lround(float(x) + (float(y) - float(x)) * k)); };
    v.color = SDL_Color{ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b),
                        ch(a.color.a, b.color.a)};
    return v;
}

// The point of weights wa, wb, wc of three vertices.
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float wa, float wb, float wc)
{
    SDL_Vertex v;
    v.position.x = a.position.x * wa + b.position.x * wb + c.position.x * wc;
    v.position.y = a.position.y * wa + b.position.y * wb + c.position.y * wc;
    v.tex_coord.x = a.tex_coord.x * wa + b.tex_coord.x * wb + c.tex_coord.x * wc;
    v.tex_coord.y = a.tex_coord.y * wa + b.tex_coord.y * wb + c.tex_coord.y * wc;
    auto ch = [&](Uint8 x, Uint8 y, Uint8 z) {
        return Uint8(std::clamp(std::lround(float(x) * wa + float(y) * wb + float(z) * wc), 0L, 255L));
    };
    v.color = SDL_Color{ch(a.color.r, b.color.r, c.color.r), ch(a.color.g, b.color.g, c.color.g),
                        ch(a.color.b, b.color.b, c.color.b), ch(a.color.a, b.color.a, c.color.a)};
    return v;
}

} // namespace

bool CEngine::EmitFitted(Texture& t, SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* o)
{
    if ((mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) || t.target || t.width <= 0 || t.height <= 0 ||
        t.pixels.size() != size_t(t.width) * size_t(t.height))
        return false;
    const float area = QuadArea(o);
    if (!(area >= kMinFitPixels))
        return false;
    // The quad shows a rectangle of whole texels, one corner of it at each
    // of its corners.
    constexpr float kEps = 1e-3f;
    const float tw = float(t.width), th = float(t.height);
    float u0 = o[0].tex_coord.x * tw, u1 = u0, v0 = o[0].tex_coord.y * th, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, o[i].tex_coord.x * tw), u1 = std::max(u1, o[i].tex_coord.x * tw);
        v0 = std::min(v0, o[i].tex_coord.y * th), v1 = std::max(v1, o[i].tex_coord.y * th);
    }
    const float ru0 = std::round(u0), ru1 = std::round(u1), rv0 = std::round(v0), rv1 = std::round(v1);
    if (std::fabs(u0 - ru0) > kEps || std::fabs(u1 - ru1) > kEps || std::fabs(v0 - rv0) > kEps ||
        std::fabs(v1 - rv1) > kEps || ru1 - ru0 < 1 || rv1 - rv0 < 1)
        return false;
    int s[4], tt[4], corner[2][2] = {{-1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        const float u = o[i].tex_coord.x * tw, v = o[i].tex_coord.y * th;
        s[i] = std::fabs(u - u0) <= kEps ? 0 : (std::fabs(u - u1) <= kEps ? 1 : -1);
        tt[i] = std::fabs(v - v0) <= kEps ? 0 : (std::fabs(v - v1) <= kEps ? 1 : -1);
        if (s[i] < 0 || tt[i] < 0 || corner[s[i]][tt[i]] >= 0)
            return false;
        corner[s[i]][tt[i]] = i;
    }
    if (s[0] == s[2] || tt[0] == tt[2])
        return false;
    const int x = int(ru0), y = int(rv0), w = int(ru1 - ru0), h = int(rv1 - rv0);
    const uint64_t key = (uint64_t(uint16_t(x)) << 48) | (uint64_t(uint16_t(y)) << 32) | (uint64_t(uint16_t(w)) << 16) |
                         uint64_t(uint16_t(h));
    auto found = t.fits.find(key);
    if (found == t.fits.end())
        found = t.fits.emplace(key, CTexelFit::Build(t.pixels.data(), t.width, t.height, x, y, w, h)).first;
    const CTexelFit& fit = found->second;
    if (fit.Empty())
        return true; // nothing to draw
    // A parallelogram on the screen, in its texture and in its colours: one
    // mapping takes all of it, and the pieces need not be cut.
    constexpr float kPixelEps = 1e-3f;
    auto sum = [](Uint8 a, Uint8 b) { return int(a) + int(b); };
    const bool flat = std::fabs(o[0].position.x + o[2].position.x - o[1].position.x - o[3].position.x) <= kPixelEps &&
                      std::fabs(o[0].position.y + o[2].position.y - o[1].position.y - o[3].position.y) <= kPixelEps &&
                      sum(o[0].color.r, o[2].color.r) == sum(o[1].color.r, o[3].color.r) &&
                      sum(o[0].color.g, o[2].color.g) == sum(o[1].color.g, o[3].color.g) &&
                      sum(o[0].color.b, o[2].color.b) == sum(o[1].color.b, o[3].color.b) &&
                      sum(o[0].color.a, o[2].color.a) == sum(o[1].color.a, o[3].color.a);
    // The cover that costs the least, against the quad drawn whole.
    const CTexelFit::Cover* cover = nullptr;
    float best = area + 2 * kTrianglePixels;
    for (const CTexelFit::Cover& c : fit.Covers()) {
        const float cost = area * c.covered + kTrianglePixels * float(flat ? c.triangles : c.splitTriangles);
        if (cost < best)
            best = cost, cover = &c;
    }
    if (!cover)
        return false;
    const int triangles = flat ? cover->triangles : cover->splitTriangles;
    if (tex != m_batchTex || mode != m_batchMode || scale != m_batchScale ||
        m_verts.size() + size_t(triangles) * 3 + 8 > kMaxBatchVertices) {
        Flush();
        m_batchTex = tex;
        m_batchMode = mode;
        m_batchScale = scale;
    }
    // A point of the rectangle: on one of its edges, on the quad's edge
    // between its two corners; inside, through the mapping of the triangle.
    auto point = [&](const CTexelFit::Point& p, const int* tri, float as, float at, float bs, float bt, float cs,
                     float ct, float det) {
        if (p.s == 0.0f || p.s == 1.0f) {
            const int e = int(p.s);
            return Lerp(o[corner[e][0]], o[corner[e][1]], p.t);
        }
        if (p.t == 0.0f || p.t == 1.0f) {
            const int e = int(p.t);
            return Lerp(o[corner[0][e]], o[corner[1][e]], p.s);
        }
        const float ds = p.s - as, dt = p.t - at;
        const float wb = (ds * ct - cs * dt) / det, wc = (bs * dt - ds * bt) / det;
        return Mix(o[tri[0]], o[tri[1]], o[tri[2]], 1.0f - wb - wc, wb, wc);
    };
    auto pieces = [&](const std::vector<CTexelFit::Piece>& list, const int* tri) {
        const float as = float(s[tri[0]]), at = float(tt[tri[0]]);
        const float bs = float(s[tri[1]]) - as, bt = float(tt[tri[1]]) - at;
        const float cs = float(s[tri[2]]) - as, ct = float(tt[tri[2]]) - at;
        const float det = bs * ct - cs * bt;
        for (const CTexelFit::Piece& piece : list) {
            const int base = int(m_verts.size());
            for (const CTexelFit::Point& p : piece)
                m_verts.push_back(point(p, tri, as, at, bs, bt, cs, ct, det));
            for (int k = 2; k < int(piece.size()); ++k) {
                m_indices.push_back(base);
                m_indices.push_back(base + k - 1);
                m_indices.push_back(base + k);
            }
        }
    };
    const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
    if (flat) {
        pieces(cover->pieces, first);
        return true;
    }
    // The quad's triangles (0, 1, 2) and (0, 2, 3) split the rectangle along
    // the diagonal through corners 0 and 2; each side takes its triangle's
    // mapping.
    const int diagonal = s[0] == tt[0] ? 0 : 1;
    const int sideOf1 = diagonal == 0 ? (s[1] == 1 && tt[1] == 0 ? 0 : 1) : (s[1] == 0 && tt[1] == 0 ? 0 : 1);
    pieces(cover->split[diagonal][sideOf1], first);
    pieces(cover->split[diagonal][1 - sideOf1], second);
    return true;
}

void CEngine::Emit(SDL_Texture* tex, int texW, int texH, SDL_BlendMode mode, const hgeVertex* v, int n,
                   bool transformed, bool whiteColour, Texture* source)
{
    SDL_Vertex o[4];
    const bool xf = !transformed && m_current.transform;
    const float* m = m_current.m;
    for (int i = 0; i < n; ++i) {
        if (xf) {
            o[i].position.x = m[0] * v[i].x + m[1] * v[i].y + m[4];
            o[i].position.y = m[2] * v[i].x + m[3] * v[i].y + m[5];
        } else {
            o[i].position.x = v[i].x;
            o[i].position.y = v[i].y;
        }
        o[i].color = ToColor(whiteColour ? (v[i].col | 0x00FFFFFFu) : v[i].col);
        o[i].tex_coord.x = v[i].tx;
        o[i].tex_coord.y = v[i].ty;
    }
    const SDL_ScaleMode scale = !m_bTextureFilter || (tex && n == 4 && PixelForTexel(o, texW, texH))
                                    ? SDL_ScaleModeNearest
                                    : SDL_ScaleModeLinear;
    if (source && m_recording && n == 4 && mode == SDL_BLENDMODE_BLEND && scale == SDL_ScaleModeNearest &&
        !whiteColour && SplitAtOpaqueRows(*source, tex, o))
        return;
    if (source && tex && n == 4 && EmitFitted(*source, tex, mode, scale, o))
        return;
    if (tex != m_batchTex || mode != m_batchMode || (tex && scale != m_batchScale) ||
        m_verts.size() + 4 > kMaxBatchVertices) {
        Flush();
        m_batchTex = tex;
        m_batchMode = mode;
        m_batchScale = scale;
    }
    const int base = int(m_verts.size());
    m_verts.insert(m_verts.end(), o, o + n);
    m_indices.push_back(base);
    m_indices.push_back(base + 1);
    m_indices.push_back(base + 2);
    if (n == 4) {
        m_indices.push_back(base);
        m_indices.push_back(base + 2);
        m_indices.push_back(base + 3);
    }
}

void CEngine::SubmitPolygon(HTEXTURE htex, int blend, const hgeVertex* v, int n)
{
    Texture* t = htex ? FindTexture(htex) : nullptr;
    if (htex && !t)
        return; // a freed texture (a thumbnail target being rebuilt): nothing, not a white box
    SDL_Texture* tex = t ? t->sdl : nullptr;
    const int w = t ? t->width : 0, h = t ? t->height : 0;
    SDL_BlendMode mode = (blend & BLEND_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
    if (!(blend & BLEND_COLORADD) || !tex) {
        // Alpha blending of what is opaque everywhere only replaces what is
        // under it: the same pixels without reading them first.
        if (mode == SDL_BLENDMODE_BLEND && (!t || t->opaque) &&
            std::all_of(v, v + n, [](const hgeVertex& p) { return (p.col >> 24) == 0xFF; }))
            mode = SDL_BLENDMODE_NONE;
        // What adds nothing, or blends in with no weight, leaves every pixel
        // as it is.
        const bool add = mode == SDL_BLENDMODE_ADD;
        if (mode != SDL_BLENDMODE_NONE && std::all_of(v, v + n, [add](const hgeVertex& p) {
                return (p.col >> 24) == 0 || (add && (p.col & 0x00FFFFFFu) == 0);
            }))
            return;
        Emit(tex, w, h, mode, v, n, false, false, t);
        return;
    }
    if (std::all_of(v, v + n, [](const hgeVertex& p) { return (p.col >> 24) == 0; }))
        return;
    // Colour-add: (texel + colour) * alpha. First the texel with the vertex
    // alpha, then the texture's white silhouette tinted by the vertex colour,
    // added on top.
    SDL_Texture* silhouette = Silhouette(*t);
    Emit(tex, w, h, mode, v, n, false, true, t);
    if (silhouette)
        Emit(silhouette, w, h, SDL_BLENDMODE_ADD, v, n, false, false, t);
}

void CEngine::SubmitQuadSplit(HTEXTURE tex, int blend, const hgeVertex* v)
{
    // Which parameter each texture coordinate follows: s runs left to right
    // (v0 -> v1), t top to bottom (v0 -> v3).
    const bool uOnS = v[0].tx == v[3].tx && v[1].tx == v[2].tx;
    const bool uOnT = v[0].tx == v[1].tx && v[3].tx == v[2].tx;
    const bool vOnS = v[0].ty == v[3].ty && v[1].ty == v[2].ty;
    const bool vOnT = v[0].ty == v[1].ty && v[3].ty == v[2].ty;
    if (!(uOnS || uOnT) || !(vOnS || vOnT)) {
        SubmitPolygon(tex, blend, v, 4); // not axis-aligned in the texture: drawn clamped
        return;
    }
    std::vector<double> sb{0.0, 1.0}, tb{0.0, 1.0};
    bool fits = true;
    if (uOnS && !uOnT)
        fits = AddBreaks(v[0].tx, v[1].tx, sb) && fits;
    if (uOnT && !uOnS)
        fits = AddBreaks(v[0].tx, v[3].tx, tb) && fits;
    if (vOnS && !vOnT)
        fits = AddBreaks(v[0].ty, v[1].ty, sb) && fits;
    if (vOnT && !vOnS)
        fits = AddBreaks(v[0].ty, v[3].ty, tb) && fits;
    if (!fits || sb.size() * tb.size() > 4096) {
        // Too many repeats to draw: the texture's edge stretched over the quad.
        hgeVertex clamped[4];
        for (int i = 0; i < 4; ++i) {
            clamped[i] = v[i];
            clamped[i].tx = std::clamp(v[i].tx, 0.0f, 1.0f);
            clamped[i].ty = std::clamp(v[i].ty, 0.0f, 1.0f);
        }
        SubmitPolygon(tex, blend, clamped, 4);
        return;
    }
    std::sort(sb.begin(), sb.end());
    std::sort(tb.begin(), tb.end());
    sb.erase(std::unique(sb.begin(), sb.end()), sb.end());
    tb.erase(std::unique(tb.begin(), tb.end()), tb.end());

    auto at = [&](double s, double t, double ku, double kv) {
        hgeVertex o;
        o.x = float(Bilerp<double>(v[0].x, v[1].x, v[2].x, v[3].x, s, t));
        o.y = float(Bilerp<double>(v[0].y, v[1].y, v[2].y, v[3].y, s, t));
        o.z = v[0].z;
        o.col = BilerpColor(v, s, t);
        o.tx = float(std::clamp(Bilerp<double>(v[0].tx, v[1].tx, v[2].tx, v[3].tx, s, t) - ku, 0.0, 1.0));
        o.ty = float(std::clamp(Bilerp<double>(v[0].ty, v[1].ty, v[2].ty, v[3].ty, s, t) - kv, 0.0, 1.0));
        return o;
    };
    for (size_t j = 0; j + 1 < tb.size(); ++j) {
        for (size_t i = 0; i + 1 < sb.size(); ++i) {
            const double s0 = sb[i], s1 = sb[i + 1], t0 = tb[j], t1 = tb[j + 1];
            const double sm = (s0 + s1) / 2, tm = (t0 + t1) / 2;
            const double ku = std::floor(Bilerp<double>(v[0].tx, v[1].tx, v[2].tx, v[3].tx, sm, tm));
            const double kv = std::floor(Bilerp<double>(v[0].ty, v[1].ty, v[2].ty, v[3].ty, sm, tm));
            hgeVertex q[4] = {at(s0, t0, ku, kv), at(s1, t0, ku, kv), at(s1, t1, ku, kv), at(s0, t1, ku, kv)};
            SubmitPolygon(tex, blend, q, 4);
        }
    }
}

void CEngine::Gfx_RenderQuad(const hgeQuad* quad)
{
    if (!quad || !m_renderer || m_scenes.empty())
        return;
    const hgeVertex* v = quad->v;
    // A quad with an infinite or undefined coordinate has nowhere to be drawn.
    if (!Finite(v, 4))
        return;
    if (quad->tex && !(InUnitRange(v[0].tx) && InUnitRange(v[1].tx) && InUnitRange(v[2].tx) && InUnitRange(v[3].tx) &&
                       InUnitRange(v[0].ty) && InUnitRange(v[1].ty) && InUnitRange(v[2].ty) && InUnitRange(v[3].ty))) {
        SubmitQuadSplit(quad->tex, quad->blend, v);
        return;
    }
    SubmitPolygon(quad->tex, quad->blend, v, 4);
}

void CEngine::Gfx_RenderTriple(const hgeTriple* triple)
{
    if (!triple || !m_renderer || m_scenes.empty() || !Finite(triple->v, 3))
        return;
    SubmitPolygon(triple->tex, triple->blend, triple->v, 3);
}

void CEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    if (!m_renderer || m_scenes.empty())
        return;
    if (m_current.transform) {
        const float* m = m_current.m;
        float ax = m[0] * x1 + m[1] * y1 + m[4], ay = m[2] * x1 + m[3] * y1 + m[5];
        float bx = m[0] * x2 + m[1] * y2 + m[4], by = m[2] * x2 + m[3] * y2 + m[5];
        x1 = ax, y1 = ay, x2 = bx, y2 = by;
    }
    // A one-pixel-wide quad along the line, through the pixel centres.
    x1 += 0.5f, y1 += 0.5f, x2 += 0.5f, y2 += 0.5f;
    float dx = x2 - x1, dy = y2 - y1;
    float len = std::sqrt(dx * dx + dy * dy);
    float nx, ny, ex, ey;
    if (len < 1e-4f) {
        nx = 0, ny = 0.5f, ex = 0.5f, ey = 0;
    } else {
        nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
        ex = 0, ey = 0;
    }
    hgeVertex q[4];
    q[0] = {x1 - ex + nx, y1 - ey + ny, z, color, 0, 0};
    q[1] = {x2 + ex + nx, y2 + ey + ny, z, color, 0, 0};
    q[2] = {x2 + ex - nx, y2 + ey - ny, z, color, 0, 0};
    q[3] = {x1 - ex - nx, y1 - ey - ny, z, color, 0, 0};
    Emit(nullptr, 0, 0, SDL_BLENDMODE_BLEND, q, 4, true, false);
}

// ---------------------------------------------------------------- read-back

bool CEngine::ReadSDLTexture(SDL_Texture* t, const SDL_Rect& r, uint32_t* out)
{
    if (!t)
        return false;
    StopRecording();
    Flush();
    if (t == m_screen)
        CatchUpScreen();
    SDL_SetRenderTarget(m_renderer, t);
    int rc = SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ARGB8888, out, r.w * 4);
    SetRenderTargetOf(m_current);
    return rc == 0;
}

bool CEngine::Gfx_ReadPixels(HTARGET target, int x, int y, int width, int height, DWORD* out)
{
    if (!m_renderer || !out || width <= 0 || height <= 0)
        return false;
    int tw = m_screenW, th = m_screenH;
    SDL_Texture* t = m_screen;
    if (target) {
        Target* tg = FindTarget(target);
        Texture* tx = tg ? FindTexture(tg->texture) : nullptr;
        if (!tx)
            return false;
        tw = tg->width;
        th = tg->height;
        t = tx->sdl;
    }
    if (x < 0 || y < 0 || x + width > tw || y + height > th)
        return false;
    return ReadSDLTexture(t, SDL_Rect{x, y, width, height}, out);
}
