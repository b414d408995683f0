// FluidSynth rendering of a score; see ScoreRenderer.h.
#include "ScoreRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double kTailSeconds = 8.0; // reverb and releases after the last note

// FluidSynth's own warnings (a missing preset, a voice stolen) would end up in
// the build's output on every build; its errors still go through.
void QuietFluidSynth() {
    // FluidSynth's log handlers are global to the process, so they are set once however many
    // scores are rendered. A null handler drops the message.
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// One message to the synthesizer: a is the controller or key, b the value or velocity, and b goes
// unused for OFF.
struct Event {
    size_t frame;
    int order; // at one frame: controls, then note-offs, then note-ons
    int channel, a, b;
    enum Kind { CONTROL, OFF, ON } kind;
};

} // namespace

// Folds whatever rings on past the loop's end back onto its start, so the repeat sounds as if the
// previous pass were still dying away. With 100 frames kept of 250, frame 230 is added to frame
// 30. Sources all lie at or beyond frames and targets below it, so working in place never reads a
// sample already added to.
void Music_WrapTail(std::vector<float>& stereo, size_t frames) {
    if (frames == 0) return;
    const size_t total = stereo.size() / 2;
    for (size_t i = frames; i < total; ++i) {
        const size_t to = i % frames;
        stereo[to * 2] += stereo[i * 2];
        stereo[to * 2 + 1] += stereo[i * 2 + 1];
    }
    stereo.resize(std::min(total, frames) * 2);
}

// Adds the effect to the mix as mid and side, shrinking the side until its power is no more than
// the mid's. The mono sum of the two outputs holds only the mid, so narrowing leaves it unchanged.
void Music_AddNarrowed(std::vector<float>& left, std::vector<float>& right, const std::vector<float>& effectLeft,
                       const std::vector<float>& effectRight) {
    const size_t n = std::min({left.size(), right.size(), effectLeft.size(), effectRight.size()});
    auto mid = [&](size_t i) { return 0.5 * (double(effectLeft[i]) + effectRight[i]); };
    auto side = [&](size_t i) { return 0.5 * (double(effectLeft[i]) - effectRight[i]); };
    double midPower = 0, sidePower = 0;
    for (size_t i = 0; i < n; ++i) {
        midPower += mid(i) * mid(i);
        sidePower += side(i) * side(i);
    }
    // Powers go with the square of amplitude, hence the root: mid 1 and side 4 give 0.5, which
    // brings the side to 1. An effect with no mid at all is dropped, since keep becomes 0.
    const double keep = sidePower > midPower ? std::sqrt(midPower / sidePower) : 1.0;
    for (size_t i = 0; i < n; ++i) {
        left[i] += static_cast<float>(mid(i) + keep * side(i));
        right[i] += static_cast<float>(mid(i) - keep * side(i));
    }
}

void Music_SetLoudness(std::vector<float>& stereo, double decibels) {
    double sum = 0;
    for (float v : stereo) sum += static_cast<double>(v) * v;
    // Silence has no level to scale from, and the gain would divide by zero.
    if (stereo.empty() || sum <= 0) return;
    const double rms = std::sqrt(sum / static_cast<double>(stereo.size()));
    // -20 dB is an RMS of 0.1, so a piece measured at 0.05 is doubled.
    const double gain = std::pow(10.0, decibels / 20.0) / rms;
    constexpr double kKnee = 0.8;
    for (float& v : stereo) {
        const double x = v * gain;
        const double a = std::fabs(x);
        // Peaks above the knee bend smoothly towards 1 instead of clipping: 1.0 becomes about
        // 0.95. The curve leaves the knee with slope 1, so there is no corner. Bent peaks leave
        // the result slightly below the requested level.
        const double y = a <= kKnee ? a : kKnee + (1.0 - kKnee) * std::tanh((a - kKnee) / (1.0 - kKnee));
        v = static_cast<float>(x < 0 ? -y : y);
    }
}

bool CScoreRenderer::Render(const CScore& score, const std::string& soundFont, std::vector<float>& stereo, bool loop) {
    QuietFluidSynth();
    stereo.clear();
    const size_t loopFrames = static_cast<size_t>(std::llround(score.Length() * kRate));
    if (loopFrames == 0) {
        m_error = "the score has no length";
        return false;
    }

    fluid_settings_t* settings = new_fluid_settings();
    // Settings must be in place before the synthesizer is created, which reads the sample rate
    // then.
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.polyphony", 512);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    const double* rv = score.Reverb();
    fluid_settings_setnum(settings, "synth.reverb.room-size", rv[0]);
    fluid_settings_setnum(settings, "synth.reverb.damp", rv[1]);
    // The width as the score gives it, 0..1: above 1 the synthesizer feeds
    // each side the other's reverb inverted, and the mix cancels in mono.
    fluid_settings_setnum(settings, "synth.reverb.width", rv[2]);
    fluid_settings_setnum(settings, "synth.reverb.level", rv[3]);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        m_error = "the sound font " + soundFont + " does not load";
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    for (const CScoreInstrument& inst : score.Instruments()) {
        // Bank 128 holds the percussion kits. The bank takes effect with the program change that
        // follows, so this order matters.
        if (inst.drums) fluid_synth_bank_select(synth, inst.channel, 128);
        fluid_synth_program_change(synth, inst.channel, inst.program);
    }

    std::vector<Event> events;
    auto frameOf = [](double t) { return static_cast<size_t>(std::llround(std::max(0.0, t) * kRate)); };
    for (const CScoreControl& c : score.Controls())
        events.push_back({frameOf(c.time), 0, c.channel, c.control, c.value, Event::CONTROL});
    // Starting from the loop length keeps any rest at the end of the piece.
    size_t end = loopFrames;
    for (const CScoreNote& n : score.Notes()) {
        events.push_back({frameOf(n.time), 2, n.channel, n.key, n.velocity, Event::ON});
        // A note-off sorts before a note-on in the same frame, so a note rounded to no length
        // would be released before it began and then hang. One frame at least keeps them in order.
        const size_t off = std::max(frameOf(n.time + n.length), frameOf(n.time) + 1);
        events.push_back({off, 1, n.channel, n.key, 0, Event::OFF});
        end = std::max(end, off);
    }
    // Releasing before striking lets a key repeat without the old note's end cutting off the new
    // one.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });

    const size_t total = end + static_cast<size_t>(kTailSeconds * kRate);
    // The dry sound and the reverb go straight into the mix; the chorus
    // comes back apart, to be narrowed below.
    std::vector<float> left(total), right(total), chorusLeft(total), chorusRight(total);
    size_t done = 0;
    // Renders forward from done, so each event is sent once the sound before it exists. FluidSynth
    // adds into the buffers, which therefore have to start at zero.
    auto renderTo = [&](size_t frame) {
        while (done < frame) {
            const size_t n = std::min<size_t>(frame - done, 4096);
            float* dry[2] = {left.data() + done, right.data() + done};
            float* fx[4] = {dry[0], dry[1], chorusLeft.data() + done, chorusRight.data() + done};
            fluid_synth_process(synth, static_cast<int>(n), 4, fx, 2, dry);
            done += n;
        }
    };
    for (const Event& e : events) {
        renderTo(e.frame);
        if (e.kind == Event::CONTROL)
            fluid_synth_cc(synth, e.channel, e.a, e.b);
        else if (e.kind == Event::ON)
            fluid_synth_noteon(synth, e.channel, e.a, e.b);
        else
            fluid_synth_noteoff(synth, e.channel, e.a);
    }
    renderTo(total);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    Music_AddNarrowed(left, right, chorusLeft, chorusRight);
    stereo.resize(total * 2);
    for (size_t i = 0; i < total; ++i) {
        stereo[i * 2] = left[i];
        stereo[i * 2 + 1] = right[i];
    }
    // Wrapping comes first because the folded tail adds to the level being measured. Without loop
    // the tail stays on the end and the level is left as rendered.
    if (loop) {
        Music_WrapTail(stereo, loopFrames);
        Music_SetLoudness(stereo, score.Loudness());
    }
    return true;
}
