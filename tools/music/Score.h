// A piece of the game's music as its score text describes it, read into the
// notes and controller changes a General MIDI synthesizer plays. One CScore a
// piece; the data build owns it while it renders the piece.
//
// The text, one statement a line ("#" at the start of a word begins a comment):
//   tempo 96                 quarter notes a minute
//   bar 4                    quarter notes a bar
//   reverb ROOM DAMP WIDTH LEVEL    the synthesizer's reverb (0..1 each)
//   loudness -20             mean level of the finished piece in dB
//   human SECONDS VELOCITY   the largest timing and velocity jitter
//   inst NAME PROGRAM|drums [vol V] [pan P] [rev R] [cho C] [legato L] [oct N] [vel V]
//   phrase NAME NOTES...     a melody used by name ($NAME, $NAME+12)
//   pattern NAME [step D] [base NOTE] [close] : STEPS...
//                            chord tones played on the chords of a section
//   drums NAME [step D] : KEY STEPS | KEY STEPS ...
//   section NAME bars N      then its lines, up to the next section or form:
//     chords | C | Am7 F/A | ...       the harmony, chords sharing a bar equally
//     TRACK [exp=A:B] [!VEL] NOTES|$PHRASE|PATTERN ...
//   form NAME NAME ...       the sections in playing order; the piece loops
//
// Notes: c4 (middle C), f#5, bb3, with a duration /4 (quarter), /8., /8t
// (triplet), kept until the next one; r a rest; - holds the note before;
// [c4 e4 g4]/2 a chord; !mf or !80 the velocity; | a bar line, checked to
// fall on a bar. Pattern steps: 1 2 3 ... the chord's tones counted upward
// from the root (or, with close, from the pattern's base note), B the bass
// note an octave below, [1 2 3] several at once, - hold, . rest.
#pragma once

#include <string>
#include <vector>

struct CScoreInstrument {
    std::string name;
    int program = 0; // General MIDI program 0..127
    bool drums = false;
    int channel = 0;
    int volume = 100, pan = 0, reverb = 40, chorus = 0; // pan -64..63
    double legato = 0.95;                               // share of a note's length it sounds
    int octave = 0;                                     // added to every note of the instrument
    int velocity = 85;                                  // of its lines, unless one says otherwise
};

struct CScoreNote {
    double time = 0, length = 0; // seconds
    int channel = 0, key = 60, velocity = 90;
};

struct CScoreControl {
    double time = 0;
    int channel = 0, control = 0, value = 0;
};

class CScore {
public:
    // Reads a score; false with a message naming the line on any fault.
    bool Parse(const std::string& text, const std::string& name);
    const std::string& Error() const { return m_error; }

    double Length() const { return m_length; } // seconds of one pass
    const std::vector<CScoreInstrument>& Instruments() const { return m_instruments; }
    const std::vector<CScoreNote>& Notes() const { return m_notes; }
    const std::vector<CScoreControl>& Controls() const { return m_controls; }
    const double* Reverb() const { return m_reverb; }
    double Loudness() const { return m_loudness; }
    // Start time in seconds of each section as the form plays them.
    const std::vector<std::pair<std::string, double>>& SectionStarts() const { return m_starts; }

private:
    struct Chord {
        int root = 0, bass = 0;     // pitch classes
        std::vector<int> intervals; // from the root, ascending, within an octave
    };
    struct Step {
        std::vector<int> tones; // chord-tone numbers, 0 for the bass note
        double beats = 0;       // length in quarter notes
        int velocity = 0;       // 0: the track's
        bool rest = false;
    };
    struct Pattern {
        double step = 1;
        int base = 60;
        bool close = false;
        bool drums = false;
        std::vector<std::vector<Step>> rows; // drums: one a key; else one
        std::vector<int> keys;               // drums: the key of each row
    };
    struct Line {
        std::string track;
        std::vector<std::string> tokens;
        int lineNo = 0;
    };
    struct Section {
        std::string name;
        int bars = 0;
        std::vector<Line> lines;
    };

    bool Fail(int lineNo, const std::string& what);
    bool ParseNotes(const std::vector<std::string>& tokens, int lineNo, double sectionBeats, int channel, int octave,
                    double legato, int startVelocity, double startBeat);
    bool ParseChords(const std::vector<std::string>& tokens, int lineNo, int bars,
                     std::vector<std::pair<double, Chord>>& out);
    bool ParsePattern(const std::vector<std::string>& tokens, int lineNo, bool drums);
    bool ParseSteps(const std::vector<std::string>& tokens, size_t from, int lineNo, double step,
                    std::vector<Step>& out);
    bool PlayPattern(const Pattern& p, const std::vector<std::pair<double, Chord>>& chords, double sectionStart,
                     double sectionBeats, const CScoreInstrument& inst, int startVelocity, int lineNo);
    bool Build();
    void AddNote(double beat, double beats, int channel, int key, int velocity, double legato);
    double Seconds(double beat) const { return beat * 60.0 / m_tempo; }
    const CScoreInstrument* FindInstrument(const std::string& name) const;

    std::string m_name, m_error;
    double m_tempo = 100, m_barBeats = 4, m_loudness = -20;
    double m_humanTime = 0.006;
    int m_humanVelocity = 5;
    double m_reverb[4] = {0.6, 0.4, 0.8, 0.6};
    std::vector<CScoreInstrument> m_instruments;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_phrases;
    std::vector<std::pair<std::string, Pattern>> m_patterns;
    std::vector<Section> m_sections;
    std::vector<std::string> m_form;
    int m_formLine = 0;

    std::vector<CScoreNote> m_notes;
    std::vector<CScoreControl> m_controls;
    std::vector<std::pair<std::string, double>> m_starts;
    double m_length = 0;
    unsigned m_jitter = 1; // the humanising sequence, the same on every build
};
