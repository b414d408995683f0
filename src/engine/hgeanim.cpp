#include "hgeanim.h"

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h)
{
    origX = x;
    origY = y;
    nFrames = nframes > 0 ? nframes : 1;
    fSpeed = FPS;
    SetFrame(0);
}

void hgeAnimation::Play()
{
    bPlaying = true;
    fSinceLastFrame = 0;
    if (nMode & HGEANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

void hgeAnimation::SetMode(int mode)
{
    nMode = mode;
    if (mode & HGEANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

void hgeAnimation::SetFrames(int n)
{
    nFrames = n > 0 ? n : 1;
    SetFrame(nCurFrame);
}

void hgeAnimation::SetTexture(HTEXTURE tex)
{
    hgeSprite::SetTexture(tex);
    SetFrame(nCurFrame);
}

void hgeAnimation::SetTextureRect(float x, float y, float w, float h)
{
    origX = x;
    origY = y;
    width = w;
    height = h;
    SetFrame(nCurFrame);
}

void hgeAnimation::SetFrame(int n)
{
    n %= nFrames;
    if (n < 0) n += nFrames;
    nCurFrame = n;

    // Frames per row: as many as fit from the first frame's x to the texture's
    // right edge (all of them in one row without a texture).
    int perRow = nFrames;
    if (quad.tex && width > 0) {
        perRow = int((texWidth - origX) / width);
        if (perRow < 1) perRow = 1;
    }
    float fx = origX + float(n % perRow) * width;
    float fy = origY + float(n / perRow) * height;
    hgeSprite::SetTextureRect(fx, fy, width, height);
}

void hgeAnimation::Step()
{
    if (nFrames < 2) return;
    int start = (nMode & HGEANIM_REV) ? -1 : 1; // the direction the mode starts in
    int next = nCurFrame + nDelta;
    if (next < 0 || next >= nFrames) {
        if (nMode & HGEANIM_PINGPONG) {
            // At the far end turn back; back at the start, loop or stop.
            if (nDelta != start && !(nMode & HGEANIM_LOOP)) {
                bPlaying = false;
                return;
            }
            nDelta = -nDelta;
            next = nCurFrame + nDelta;
        } else {
            if (!(nMode & HGEANIM_LOOP)) {
                bPlaying = false;
                return;
            }
            next = (next + nFrames) % nFrames;
        }
    }
    SetFrame(next);
}

void hgeAnimation::Update(float fDeltaTime)
{
    if (!bPlaying || fSpeed <= 0.0f) return;
    float frameTime = 1.0f / fSpeed;
    fSinceLastFrame += fDeltaTime;
    // A long frame steps several frames, but never spins for ever.
    int guard = 0;
    while (fSinceLastFrame >= frameTime && bPlaying && guard++ < 10000) {
        fSinceLastFrame -= frameTime;
        Step();
    }
    if (guard >= 10000) fSinceLastFrame = 0;
}
