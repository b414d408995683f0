// Plays a CScore on a General MIDI sound font through FluidSynth into one
// seamless stereo loop of exactly the score's length: what still sounds
// past the end (held notes, the reverb's tail) is laid over the start, as
// it sounds when the piece comes round again. The loop is then brought to
// the score's loudness under a soft peak limit. Its two channels stay in
// phase: the reverb is never wider than the score's width 0..1 and the
// chorus comes back narrowed (Music_AddNarrowed), so the music holds up
// on one speaker. One renderer a piece and a thread; the data build owns it.
#pragma once

#include "Score.h"

#include <string>
#include <vector>

class CScoreRenderer {
public:
    static constexpr int kRate = 44100;

    // Interleaved L R floats; false with a message when the sound font does
    // not load or the synthesizer cannot start. A loop is as described
    // above; otherwise the whole sound is kept, with its tail, as played.
    bool Render(const CScore& score, const std::string& soundFont, std::vector<float>& stereo, bool loop = true);
    const std::string& Error() const { return m_error; }

private:
    std::string m_error;
};

// Scales a loop to a mean level in dB (RMS of both channels) and rounds off
// peaks above 0.8 smoothly towards 1, sample by sample, so the loop's join
// stays as it was.
void Music_SetLoudness(std::vector<float>& stereo, double decibels);

// Adds an effect's stereo return to a mix, no wider than two unrelated
// channels: where the return's side (L - R) is stronger than its middle
// (L + R), as FluidSynth's chorus makes it by feeding each side the other's
// inverse, the side is brought down to the middle's level, so the effect no
// longer cancels when the two channels are heard together.
void Music_AddNarrowed(std::vector<float>& left, std::vector<float>& right, const std::vector<float>& effectLeft,
                       const std::vector<float>& effectRight);

// Lays frames past `frames` of a rendering back over its start, in turn,
// and cuts it to `frames`: the tail of a loop heard where it comes round.
void Music_WrapTail(std::vector<float>& stereo, size_t frames);
