// CScriptRunner: plays a headless run's script (--script FILE), one step
// after every frame, feeding mouse, keys and typed text into the engine's
// input exactly where real events go. Owned by the engine for the length of
// one System_Start.
//
// One command a line, '#' starts a comment, blank lines are skipped:
//   wait SECONDS           nothing for that much frame time
//   move X Y               the mouse moves (800 x 600 screen coordinates)
//   down [left|right]      a mouse button goes down (left by default)
//   up [left|right]        ... and up
//   click X Y [left|right] move, button down for one frame, up the next
//   key NAME               key down for one frame, up the next (NAME as Input_GetKeyName gives it)
//   type TEXT              the characters of TEXT (UTF-8 in the file), one a frame
//   shot NAME              NAME.png of the last rendered frame into --shots
//   quit                   ends the loop as closing the window does
//
// Timing: a step runs after frame N; what it issues is seen by frame N+1.
// Every command except `shot` uses up the step it runs in (click and key use
// two: down, then up); `wait S` lets the following frames run until their
// time adds up to S.
#pragma once

#include <string>
#include <vector>

// Where the runner's input goes (the engine; tests use a recorder).
class IScriptSink {
public:
    virtual ~IScriptSink() = default;
    virtual void ScriptMouseMove(float x, float y) = 0;
    virtual void ScriptKey(int key, bool down) = 0; // virtual-key code, mouse buttons included
    virtual void ScriptChar(int chr) = 0;           // code page 1251
    virtual void ScriptShot(const std::string& name) = 0;
    virtual void ScriptQuit() = 0;
};

class CScriptRunner {
public:
    struct Command {
        enum Kind { WAIT, MOVE, DOWN, UP, CLICK, KEY, TYPE, SHOT, QUIT } kind = WAIT;
        float a = 0, b = 0; // seconds, or x and y
        int key = 0;        // button or key code
        std::string text;   // TYPE: code page 1251 characters; SHOT: the name
        int line = 0;       // 1-based line in the script
    };

    // Parses the whole script. On a bad line answers false and sets error to
    // "script line N: ..." naming the first bad line; nothing is kept then.
    bool Parse(const std::vector<std::string>& lines, std::string* error);

    // Back to the first command.
    void Rewind();

    // One step after a frame that took dt seconds.
    void Step(IScriptSink& sink, float dt);

    bool Finished() const { return m_nPc >= m_Commands.size() && !m_bPendingUp && !m_bWaiting; }
    const std::vector<Command>& Commands() const { return m_Commands; }

private:
    std::vector<Command> m_Commands;
    size_t m_nPc = 0;
    bool m_bWaiting = false;
    float m_fWaitLeft = 0;
    bool m_bPendingUp = false;
    int m_nPendingKey = 0;
    size_t m_nTypePos = 0;
};
