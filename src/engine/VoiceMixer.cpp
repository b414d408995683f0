// The voice mixer behind the engine's channels; see Audio.h.
#include "Audio.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kIndexBits = 8;
// A handle keeps the slot index in its low 8 bits and the slot's generation in the 24 above: slot
// 3 in generation 5 is (5 << 8) | 3 = 1283. kGenerationMask has to change along with kIndexBits.
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0xFFFFFFu;
constexpr size_t kBlock = 64; // frames mixed with one set of gains
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

static_assert(CVoiceMixer::kVoices <= (1 << kIndexBits), "voice index must fit the handle");

float ClampVolume(int v) { return static_cast<float>(std::clamp(v, 0, 100)); }
float ClampPan(int p) { return static_cast<float>(std::clamp(p, -100, 100)); }
float ClampPitch(float p)
{
    // The lower bound keeps the step above zero, so a playing voice moves forward in its clip and
    // a one-shot comes to its end.
    if (!(p >= kMinPitch)) // also NaN
        return kMinPitch;
    return std::min(p, kMaxPitch);
}

// One value on its way from one setting to another. The time is not kept here but in the voice,
// where its three ramps share it.
struct Ramp {
    bool on = false;
    float from = 0, to = 0;
};

// Frames of a clip, counted at its own rate.
double ClipFrames(const CAudioClip& clip)
{
    return clip.ogg ? static_cast<double>(clip.ogg->Frames()) : static_cast<double>(clip.Frames());
}

} // namespace

// One slot of the mixer, used again by later sounds. Only pos and the clip's length decide where
// an OGG voice stands for callers; its samples are read at windowPos, and the two move by the same
// step.
struct CVoiceMixer::Voice {
    std::shared_ptr<const CAudioClip> clip;
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;      // Pause
    bool pausedByAll = false; // PauseAll, undone by ResumeAll
    bool loop = false;
    Group group = GROUP_EFFECT;
    double pos = 0; // frames of the clip, at its own rate

    // An OGG voice decodes into a short window: frames from the one under
    // the voice (windowPos counts from the window's start) to the last one
    // the next block reaches. A file rate other than the mixer's is a step.
    std::unique_ptr<COggDecoder> decoder;
    // Interleaved left and right, so frame k sits at 2k and 2k + 1. The vector may be larger than
    // what is decoded; windowFrames says how much of it is valid.
    std::vector<int16_t> window;
    size_t windowFrames = 0;
    double windowPos = 0;
    double rateStep = 1;
    bool decodedAll = false; // a one-shot's decoder has given its last frame
    float volume = 100, pan = 0, pitch = 1;

    Ramp volRamp, panRamp, pitchRamp;
    float slideTime = 0, slideElapsed = 0;
    bool stopAtSlideEnd = false;

    bool Sliding() const { return volRamp.on || panRamp.on || pitchRamp.on; }
    // Leaves volume, pan and pitch at the values the slide had reached.
    void EndSlide()
    {
        volRamp.on = panRamp.on = pitchRamp.on = false;
        stopAtSlideEnd = false;
    }
};

// The slots are made once, here; Play fails when they are all in use instead of adding one.
CVoiceMixer::CVoiceMixer(int rate) : m_nRate(rate > 0 ? rate : kRate), m_Voices(kVoices) {}

CVoiceMixer::~CVoiceMixer() = default;

// Gives the voice a handle stands for, or null once that sound has ended, even if its slot plays
// another: after slot 3 goes on to generation 6, handle 1283 finds nothing. Handle 0 finds nothing
// either, as Play gives out no generation 0. The pointer holds only while the caller keeps m_Lock.
CVoiceMixer::Voice* CVoiceMixer::Find(uint32_t ch)
{
    const uint32_t index = ch & kIndexMask;
    const uint32_t generation = ch >> kIndexBits;
    if (index >= m_Voices.size())
        return nullptr;
    Voice& v = m_Voices[index];
    if (!v.active || v.generation != generation)
        return nullptr;
    return &v;
}

const CVoiceMixer::Voice* CVoiceMixer::Find(uint32_t ch) const
{
    return const_cast<CVoiceMixer*>(this)->Find(ch);
}

// Frees the slot with m_Lock held. The generation stays, so that the next Play can count on from
// it. The clip is let go here, so a mixing loop must not read its samples after this call.
void CVoiceMixer::StopVoice(Voice& v)
{
    v.active = false;
    v.EndSlide();
    v.clip.reset();
    v.decoder.reset();
    v.window.clear();
}

// Returns 0 when the clip is missing or empty, its decoder does not open, or no slot is free; a
// playing voice is not cut off to make room.
uint32_t CVoiceMixer::Play(std::shared_ptr<const CAudioClip> clip, Group group, int volume, int pan, float pitch,
                           bool loop)
{
    if (!clip || clip->Empty())
        return 0;
    // Opening a decoder reads the file's headers: done before the lock, so
    // the device's thread does not wait for it.
    std::unique_ptr<COggDecoder> decoder;
    if (clip->ogg) {
        decoder = std::make_unique<COggDecoder>(clip->ogg);
        if (!decoder->IsOpen())
            return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (size_t i = 0; i < m_Voices.size(); ++i) {
        Voice& v = m_Voices[i];
        if (v.active)
            continue;
        // Wraps within 24 bits and steps over 0: after 0xFFFFFF comes 1. This keeps every handle
        // different from the 0 that means failure.
        const uint32_t generation = ((v.generation + 1) & kGenerationMask) ? ((v.generation + 1) & kGenerationMask) : 1;
        // Clears what the last sound left (pauses, ramps, window), and the generation with it,
        // which is why the new one is worked out first.
        v = Voice();
        v.generation = generation;
        v.clip = std::move(clip);
        v.active = true;
        v.loop = loop;
        v.group = group == GROUP_STREAM ? GROUP_STREAM : GROUP_EFFECT;
        v.volume = ClampVolume(volume);
        v.pan = ClampPan(pan);
        v.pitch = ClampPitch(pitch);
        if (decoder) {
            // Read through v.clip because clip has been moved from above. A 22050 Hz file in a
            // 44100 Hz mixer gets a step of 0.5, two output frames for each of its own.
            v.rateStep = static_cast<double>(v.clip->ogg->Rate()) / m_nRate;
            v.decoder = std::move(decoder);
        }
        return (generation << kIndexBits) | static_cast<uint32_t>(i);
    }
    return 0;
}

void CVoiceMixer::SetVolume(uint32_t ch, int volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch)) {
        v->volume = ClampVolume(volume);
        v->volRamp.on = false;
        v->stopAtSlideEnd = false; // a fade-out to stop is a volume slide too
    }
}

void CVoiceMixer::SetPan(uint32_t ch, int pan)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch)) {
        v->pan = ClampPan(pan);
        // Only the pan stops sliding; a fade-out under way goes on and still ends the voice.
        v->panRamp.on = false;
    }
}

void CVoiceMixer::SetPitch(uint32_t ch, float pitch)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch)) {
        v->pitch = ClampPitch(pitch);
        v->pitchRamp.on = false;
    }
}

void CVoiceMixer::Pause(uint32_t ch)
{
    // MixInto passes over a paused voice, so its position and its slides stand still, while its
    // handle stays valid and IsPlaying stays true.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch))
        v->paused = true;
}

void CVoiceMixer::Resume(uint32_t ch)
{
    // Clears both flags, so a single voice can be started again while the others are still held by
    // PauseAll.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch))
        v->paused = v->pausedByAll = false;
}

void CVoiceMixer::Stop(uint32_t ch)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch))
        StopVoice(*v);
}

void CVoiceMixer::PauseAll()
{
    // Marks only the voices active now; one started later is heard, since Play resets the flag
    // with the slot.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (Voice& v : m_Voices)
        if (v.active)
            v.pausedByAll = true;
}

void CVoiceMixer::ResumeAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A voice paused on its own before PauseAll stays paused.
    for (Voice& v : m_Voices)
        v.pausedByAll = false;
}

void CVoiceMixer::StopAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (Voice& v : m_Voices)
        if (v.active)
            StopVoice(v);
}

bool CVoiceMixer::IsPlaying(uint32_t ch) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return Find(ch) != nullptr;
}

bool CVoiceMixer::IsSliding(uint32_t ch) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const Voice* v = Find(ch);
    return v && v->Sliding();
}

float CVoiceMixer::GetLength(uint32_t ch) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const Voice* v = Find(ch);
    return v ? static_cast<float>(v->clip->Seconds(m_nRate)) : 0.0f;
}

float CVoiceMixer::GetPos(uint32_t ch) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const Voice* v = Find(ch);
    if (!v)
        return 0.0f;
    // pos counts the clip's own frames, so pitch changes how fast the result grows but not its
    // unit: frame 22050 of a 44100 Hz file is 0.5 s at any pitch.
    return static_cast<float>(v->pos / (v->clip->ogg ? v->clip->ogg->Rate() : m_nRate));
}

void CVoiceMixer::SetPos(uint32_t ch, float seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (Voice* v = Find(ch)) {
        const double frames = ClipFrames(*v->clip);
        const double rate = v->clip->ogg ? v->clip->ogg->Rate() : m_nRate;
        // NaN and infinity go to the start; a NaN would pass through the clamp below and end up as
        // a frame index.
        double pos = std::isfinite(seconds) ? static_cast<double>(seconds) * rate : 0.0;
        v->pos = std::clamp(pos, 0.0, frames); // at the end: a one-shot ends on the next mix
        if (v->loop && v->pos >= frames)
            v->pos = 0;
        if (v->decoder) {
            // The decoder seeks to whole frames and the window keeps the rest: 1000.25 seeks to
            // 1000 and leaves windowPos at 0.25. The old window is dropped, and decodedAll is
            // cleared because there may be frames to read again.
            const double whole = std::floor(v->pos);
            v->decoder->Seek(static_cast<uint64_t>(whole));
            v->windowFrames = 0;
            v->windowPos = v->pos - whole;
            v->decodedAll = false;
        }
    }
}

// Values out of range mean "leave as it is": a negative volume other than -2, a pan below -100, a
// negative pitch. So (time 2, volume -1, pan -101, pitch 0.5) slides the pitch alone. Volume -2
// fades to silence and then stops the voice; a slide to volume 0 leaves it playing silently.
void CVoiceMixer::SlideTo(uint32_t ch, float time, int volume, int pan, float pitch)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Voice* v = Find(ch);
    if (!v)
        return;
    v->EndSlide(); // a new slide replaces a running one, from the current values

    const bool fadeStop = volume == -2;
    const bool setVolume = volume >= 0 || fadeStop;
    const bool setPan = pan >= -100;
    const bool setPitch = pitch >= 0;
    const float toVolume = fadeStop ? 0.0f : ClampVolume(volume);
    const float toPan = ClampPan(pan);
    const float toPitch = ClampPitch(pitch);

    // Zero, negative or NaN time takes effect at once, so StepSlide divides only by a slideTime
    // above zero.
    if (!(time > 0)) {
        if (fadeStop) {
            StopVoice(*v);
            return;
        }
        if (setVolume)
            v->volume = toVolume;
        if (setPan)
            v->pan = toPan;
        if (setPitch)
            v->pitch = toPitch;
        return;
    }
    if (setVolume)
        v->volRamp = {true, v->volume, toVolume};
    if (setPan)
        v->panRamp = {true, v->pan, toPan};
    if (setPitch)
        v->pitchRamp = {true, v->pitch, toPitch};
    v->stopAtSlideEnd = fadeStop;
    v->slideTime = time;
    v->slideElapsed = 0;
}

// Moves the slide on by dt seconds of output. A volume going from 100 to 0 over 2 s stands at 75
// after 0.5 s (t = 0.25).
void CVoiceMixer::StepSlide(Voice& v, float dt)
{
    if (!v.Sliding())
        return;
    v.slideElapsed += dt;
    const float t = std::min(1.0f, v.slideElapsed / v.slideTime);
    auto apply = [t](Ramp& r, float& value) {
        if (!r.on)
            return;
        // At the end the target is taken as it is, so rounding in the interpolation leaves no
        // remainder.
        value = t >= 1.0f ? r.to : r.from + (r.to - r.from) * t;
        if (t >= 1.0f)
            r.on = false;
    };
    apply(v.volRamp, v.volume);
    apply(v.panRamp, v.pan);
    apply(v.pitchRamp, v.pitch);
    if (t >= 1.0f) {
        // Read before EndSlide, which clears the flag.
        const bool stop = v.stopAtSlideEnd;
        v.EndSlide();
        if (stop)
            StopVoice(v);
    }
}

void CVoiceMixer::SetGroupVolume(Group group, int volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Gains indexes this array with the group's own value, so the two agree only while
    // GROUP_EFFECT is 0 and GROUP_STREAM is 1.
    m_nGroupVolume[group == GROUP_STREAM ? 1 : 0] = std::clamp(volume, 0, 100);
}

int CVoiceMixer::GroupVolume(Group group) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_nGroupVolume[group == GROUP_STREAM ? 1 : 0];
}

void CVoiceMixer::StopClip(const CAudioClip* clip)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (Voice& v : m_Voices)
        if (v.active && v.clip.get() == clip)
            StopVoice(v);
}

// The voice's gains on the left and the right: its volume, its group's and
// its pan.
void CVoiceMixer::Gains(const Voice& v, float& left, float& right) const
{
    // Pan only lowers the far side and never raises the near one. Volume 50, group volume 80 and
    // pan 50 give a gain of 0.4: right 0.4, left 0.4 * 0.5 = 0.2.
    const float gain = v.volume / 100.0f * static_cast<float>(m_nGroupVolume[v.group]) / 100.0f;
    const float p = v.pan / 100.0f;
    left = gain * std::min(1.0f, 1.0f - p);
    right = gain * std::min(1.0f, 1.0f + p);
}

// Adds the frame between frames i and j of s (frac of the way) at the gains.
void CVoiceMixer::AddFrame(int32_t* out, const int16_t* s, size_t i, size_t j, float frac, float gl, float gr)
{
    // With i equal to j the frame is taken unchanged, which is how the last frame of a one-shot is
    // read. Samples 100 and 200 at frac 0.5 give 150, and a gain of 0.5 adds 75.
    const float l = s[i * 2] + (s[j * 2] - s[i * 2]) * frac;
    const float r = s[i * 2 + 1] + (s[j * 2 + 1] - s[i * 2 + 1]) * frac;
    out[0] += static_cast<int32_t>(std::lrint(l * gl));
    out[1] += static_cast<int32_t>(std::lrint(r * gr));
}

// Adds one voice into the accumulator, block by block: gains are fixed within
// a block, slides step at its end. Ends the voice when a one-shot runs out.
void CVoiceMixer::MixVoice(Voice& v, int32_t* acc, size_t frames)
{
    if (v.decoder) {
        MixDecodedVoice(v, acc, frames);
        return;
    }
    const int16_t* s = v.clip->samples.data();
    const size_t n = v.clip->Frames();
    const double length = static_cast<double>(n);
    size_t done = 0;
    // StepSlide may stop the voice at the end of a fade and let its clip go, so v.active is
    // checked before s is read again.
    while (done < frames && v.active) {
        const size_t count = std::min(kBlock, frames - done);
        float gl = 0, gr = 0;
        Gains(v, gl, gr);
        const double step = v.pitch;
        int32_t* out = acc + done * 2;
        for (size_t f = 0; f < count; ++f) {
            // pos is below length here: MixInto sees to it before the first frame and the wrap
            // below after each step, so i is a valid frame.
            const size_t i = static_cast<size_t>(v.pos);
            const float frac = static_cast<float>(v.pos - static_cast<double>(i));
            // A loop blends its last frame into its first, so the seam does not click on its own
            // account; a one-shot holds its last frame.
            const size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            AddFrame(out + f * 2, s, i, j, frac, gl, gr);
            v.pos += step;
            if (v.pos >= length) {
                if (!v.loop) {
                    StopVoice(v);
                    return;
                }
                // A step can be longer than a short clip, so one subtraction might not do: 25.5 in
                // a clip of 10 frames becomes 5.5.
                v.pos = std::fmod(v.pos, length);
            }
        }
        done += count;
        // Slides run on output time, whatever the voice's pitch.
        StepSlide(v, static_cast<float>(count) / static_cast<float>(m_nRate));
    }
}

// As MixVoice, reading from the voice's decoding window: before each block
// the frames behind the voice are dropped and the ones it will reach are
// decoded. A looping decoder runs on from the start by itself, so the
// window never sees the loop point.
void CVoiceMixer::MixDecodedVoice(Voice& v, int32_t* acc, size_t frames)
{
    const double length = ClipFrames(*v.clip);
    size_t done = 0;
    while (done < frames && v.active) {
        const size_t count = std::min(kBlock, frames - done);
        float gl = 0, gr = 0;
        Gains(v, gl, gr);
        const double step = v.pitch * v.rateStep;

        // The whole frames already passed. A one-shot may have stepped beyond its last decoded
        // frame, hence the limit to what the window holds.
        const size_t behind = std::min(static_cast<size_t>(v.windowPos), v.windowFrames);
        if (behind > 0) {
            std::copy(v.window.begin() + static_cast<std::ptrdiff_t>(behind * 2),
                      v.window.begin() + static_cast<std::ptrdiff_t>(v.windowFrames * 2), v.window.begin());
            v.windowFrames -= behind;
            v.windowPos -= static_cast<double>(behind);
        }
        // One frame past the block's end and one to blend with. From windowPos 0.5 at step 1, 64
        // frames need 66; the last is read at 63.5, between frames 63 and 64.
        const size_t need = static_cast<size_t>(v.windowPos + step * static_cast<double>(count)) + 2;
        if (need > v.windowFrames && !v.decodedAll) {
            if (v.window.size() < need * 2)
                v.window.resize(need * 2);
            const size_t want = need - v.windowFrames;
            const size_t got = v.decoder->Read(v.window.data() + v.windowFrames * 2, want, v.loop);
            v.windowFrames += got;
            // A short read marks the end, and the decoder is not asked again until SetPos moves
            // it.
            v.decodedAll = got < want;
        }

        // Taken only after the resize above, which may move the buffer.
        const int16_t* s = v.window.data();
        const size_t n = v.windowFrames;
        int32_t* out = acc + done * 2;
        for (size_t f = 0; f < count; ++f) {
            const size_t i = static_cast<size_t>(v.windowPos);
            if (i >= n) { // only a one-shot runs out of decoded frames
                StopVoice(v);
                return;
            }
            const float frac = static_cast<float>(v.windowPos - static_cast<double>(i));
            const size_t j = i + 1 < n ? i + 1 : i;
            AddFrame(out + f * 2, s, i, j, frac, gl, gr);
            v.windowPos += step;
            v.pos += step;
            // A one-shot's pos is held at the length while the window plays out; if frames are
            // left when this call ends, the next MixInto stops the voice.
            if (v.pos >= length)
                v.pos = v.loop ? std::fmod(v.pos, length) : length;
        }
        done += count;
        StepSlide(v, static_cast<float>(count) / static_cast<float>(m_nRate));
    }
}

// Fills out with frames * 2 samples, silence where nothing plays. The lock is held for the whole
// mix, so calls from other threads wait until it is done.
void CVoiceMixer::MixInto(int16_t* out, size_t frames)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Acc.assign(frames * 2, 0);
    for (Voice& v : m_Voices) {
        if (!v.active || v.paused || v.pausedByAll)
            continue;
        if (v.pos >= ClipFrames(*v.clip)) { // SetPos to the end
            if (!v.loop) {
                StopVoice(v);
                continue;
            }
            v.pos = 0;
            if (v.decoder) {
                v.decoder->Seek(0);
                v.windowFrames = 0;
                v.windowPos = 0;
            }
        }
        MixVoice(v, m_Acc.data(), frames);
    }
    // Limited only once all voices are added, so opposite peaks can cancel first: 30000 + 10000 -
    // 15000 stays 25000, while 40000 would become 32767.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp(m_Acc[i], -32768, 32767));
}
