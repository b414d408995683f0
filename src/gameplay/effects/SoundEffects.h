// The fire-and-forget sound effects of a field hole and of the ripe-seed
// marker: each plays one sound.ini section. A hole starts them at the event;
// the sound plays to its end (destroying the effect stops its channel).
#pragma once

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"

// Common body: one sound loaded from its section.
class CSoundEffect : public CEffect {
public:
    explicit CSoundEffect(const char* section) { m_Sound.Load(section); }
    CSound& Sound() { return m_Sound; }

protected:
    CSound m_Sound;
};

// "Sound.TreeDelete" when a plant is removed.
class CTreeDeleteEffect : public CSoundEffect {
public:
    CTreeDeleteEffect() : CSoundEffect("Sound.TreeDelete") {}
    void Start() override { m_Sound.Play(); }
};

// "Sound.TreePollen" when the plant is pollinated.
class CPollenEffect : public CSoundEffect {
public:
    CPollenEffect() : CSoundEffect("Sound.TreePollen") {}
    void Start() override { m_Sound.Play(); }
    void Stop() override { Deactivate(); }
};

// "Sound.TreePut" when a seed is planted.
class CPutEffect : public CSoundEffect {
public:
    CPutEffect() : CSoundEffect("Sound.TreePut") {}
    void Start() override { m_Sound.Play(); }
};

// "Sound.TakePollen" when pollen is taken from the plant.
class CTakePollenEffect : public CSoundEffect {
public:
    CTakePollenEffect() : CSoundEffect("Sound.TakePollen") {}
    void Start() override { m_Sound.Play(); }
    void Stop() override { Deactivate(); }
};

// "Sound.TreeSeed" of a ripe seed (owned by the ripe-seed marker).
class CSeedEffect : public CSoundEffect {
public:
    CSeedEffect() : CSoundEffect("Sound.TreeSeed") {}
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    void PlaySound() override { m_Sound.Play(); }
};
