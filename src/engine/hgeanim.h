// hgeAnimation: a sprite whose frames lie in its texture left to right from
// the first frame's rectangle, continuing on the next row (at the first
// frame's x) when the texture's width runs out. Update(dt) steps the frames
// at the frame rate in the play mode. A value like hgeSprite: copy it for an
// animation of your own.
#pragma once

#include "hgesprite.h"

// Play modes: a direction, optionally ping-pong, optionally looping.
#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite {
public:
    // nframes frames of w x h, the first at (x, y); FPS frames a second.
    hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& anim) = default;
    hgeAnimation& operator=(const hgeAnimation& anim) = default;

    // Starts from the first frame of the mode's direction.
    void Play();
    void Stop() { bPlaying = false; }
    void Resume() { bPlaying = true; }
    void Update(float fDeltaTime);
    bool IsPlaying() const { return bPlaying; }

    // Sets the mode and rewinds to its first frame (the last one in reverse).
    void SetMode(int mode);
    void SetSpeed(float FPS) { fSpeed = FPS; }
    // Any number: it wraps modulo the frame count (negative ones too).
    void SetFrame(int n);
    void SetFrames(int n);
    // A new texture keeps the frame layout; the frame rectangle is laid out again.
    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h);

    int GetMode() const { return nMode; }
    float GetSpeed() const { return fSpeed; } // frames a second
    int GetFrame() const { return nCurFrame; }
    int GetFrames() const { return nFrames; }

private:
    void Step();

    float origX = 0, origY = 0; // the first frame's position
    int nFrames = 1;
    int nCurFrame = 0;
    int nDelta = 1;
    int nMode = HGEANIM_FWD | HGEANIM_LOOP;
    float fSpeed = 0;
    float fSinceLastFrame = 0;
    bool bPlaying = false;
};
