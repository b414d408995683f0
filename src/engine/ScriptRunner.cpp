/*
 * Turns the lines of a script into a list of commands and plays that list into an IScriptSink, one
 * step per frame. Parse checks and converts every value up front, so Step does no text work and
 * has no failure path. Step keeps its place between calls in m_nPc, with side state for commands
 * that outlast one step: a wait running down, a key still to be released, the position inside
 * typed text. m_nPc moves on only when its command is complete, and a successful Parse resets all
 * of this together.
 */
#include "ScriptRunner.h"

#include "Engine.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        size_t b = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i > b)
            out.push_back(s.substr(b, i - b));
    }
    return out;
}

bool ToFloat(const std::string& s, float* out)
{
    // strtof on an empty string stops at the terminator at once and would pass the end test below
    // as 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The whole word must be a number: "5s" stops at 's' and is refused, and "1e50" overflows to
    // infinity and is refused as well.
    if (*end != '\0' || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// "left", "right" or nothing (left).
bool ToButton(const std::vector<std::string>& w, size_t at, int* key)
{
    if (w.size() <= at) {
        *key = HGEK_LBUTTON;
        return true;
    }
    // Only one word may follow: for click, at is 3, so "click 1 2 left right" with its 5 words is
    // refused.
    if (w.size() > at + 1)
        return false;
    if (w[at] == "left")
        *key = HGEK_LBUTTON;
    else if (w[at] == "right")
        *key = HGEK_RBUTTON;
    else
        return false;
    return true;
}

// A shot name is a bare file name: it must not reach outside --shots.
bool IsPlainName(const std::string& n)
{
    if (n.empty() || n[0] == '.')
        return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

} // namespace

// Commands gather in a local list that replaces m_Commands only after the last line has passed, so
// a bad line leaves the script parsed before, and its position, untouched.
bool CScriptRunner::Parse(const std::vector<std::string>& lines, std::string* error)
{
    std::vector<Command> commands;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t hash = line.find('#');
        // The cut is made at the first '#' wherever it stands, so the text of a type command ends
        // there too.
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (line.empty())
            continue;
        std::vector<std::string> w = Words(line);
        Command c;
        c.line = int(i + 1);
        const std::string& op = w[0];
        std::string why;
        bool ok = true;
        if (op == "wait") {
            c.kind = Command::WAIT;
            ok = w.size() == 2 && ToFloat(w[1], &c.a) && c.a >= 0;
            why = "wait SECONDS (a number of seconds, 0 or more)";
        } else if (op == "move") {
            c.kind = Command::MOVE;
            ok = w.size() == 3 && ToFloat(w[1], &c.a) && ToFloat(w[2], &c.b);
            why = "move X Y";
        } else if (op == "down" || op == "up") {
            c.kind = op == "down" ? Command::DOWN : Command::UP;
            ok = ToButton(w, 1, &c.key);
            why = op + " [left|right]";
        } else if (op == "click") {
            c.kind = Command::CLICK;
            ok = w.size() >= 3 && ToFloat(w[1], &c.a) && ToFloat(w[2], &c.b) && ToButton(w, 3, &c.key);
            why = "click X Y [left|right]";
        } else if (op == "key") {
            c.kind = Command::KEY;
            // Taken from the line and not from the words, so that a key name may contain spaces;
            // for a bare "key" substr(3) is the empty string.
            std::string name = Trim(line.substr(3));
            c.key = Engine_KeyFromName(name);
            ok = !name.empty() && c.key != 0;
            why = name.empty() ? "key NAME" : "unknown key name \"" + name + "\"";
        } else if (op == "type") {
            c.kind = Command::TYPE;
            // The text runs to the end of the line (inner spaces kept).
            std::string text = line.size() > 4 ? line.substr(5) : std::string();
            // The line is trimmed and its first word is exactly "type", so index 4 is the one
            // separator and the text starts at 5; further leading spaces belong to the text. Empty
            // text is refused because Step reads a character before it tests the length.
            ok = !text.empty() && Engine_Utf8ToCp1251(text.c_str(), &c.text);
            why = text.empty() ? "type TEXT" : "the text has characters outside code page 1251";
        } else if (op == "shot") {
            c.kind = Command::SHOT;
            ok = w.size() == 2 && IsPlainName(w[1]);
            if (ok)
                c.text = w[1];
            why = "shot NAME (letters, digits, '_', '-', '.')";
        } else if (op == "quit") {
            c.kind = Command::QUIT;
            ok = w.size() == 1;
            why = "quit takes nothing";
        } else {
            ok = false;
            why = "unknown command \"" + op + "\"";
        }
        if (!ok) {
            if (error)
                *error = "script line " + std::to_string(i + 1) + ": " + why + ": " + Trim(lines[i]);
            return false;
        }
        commands.push_back(std::move(c));
    }
    m_Commands = std::move(commands);
    Rewind();
    return true;
}

void CScriptRunner::Rewind()
{
    m_nPc = 0;
    m_bWaiting = false;
    m_fWaitLeft = 0;
    m_bPendingUp = false;
    m_nPendingKey = 0;
    m_nTypePos = 0;
}

void CScriptRunner::Step(IScriptSink& sink, float dt)
{
    if (m_bWaiting) {
        m_fWaitLeft -= dt;
        // A small allowance, so that 0.5 s at 1/60 s steps is 30 frames.
        if (m_fWaitLeft > 1e-5f)
            return;
        // Falls through on purpose: the step that ends a wait also runs the command after it.
        m_bWaiting = false;
        ++m_nPc;
    }
    if (m_bPendingUp) {
        sink.ScriptKey(m_nPendingKey, false);
        m_bPendingUp = false;
        ++m_nPc;
        return;
    }
    while (m_nPc < m_Commands.size()) {
        const Command& c = m_Commands[m_nPc];
        switch (c.kind) {
        case Command::WAIT:
            if (c.a <= 0) {
                ++m_nPc;
                continue;
            }
            m_bWaiting = true;
            m_fWaitLeft = c.a;
            return;
        case Command::MOVE:
            sink.ScriptMouseMove(c.a, c.b);
            ++m_nPc;
            return;
        case Command::DOWN:
        case Command::UP:
            sink.ScriptKey(c.key, c.kind == Command::DOWN);
            ++m_nPc;
            return;
        case Command::CLICK:
            sink.ScriptMouseMove(c.a, c.b);
            sink.ScriptKey(c.key, true);
            // m_nPc stays on this command; the next step sends the release and only then moves on.
            m_bPendingUp = true;
            m_nPendingKey = c.key;
            return;
        case Command::KEY:
            sink.ScriptKey(c.key, true);
            m_bPendingUp = true;
            m_nPendingKey = c.key;
            return;
        case Command::TYPE:
            // The cast keeps characters above 127 positive: byte 0xE0 arrives as 224, not as -32
            // where char is signed.
            sink.ScriptChar(static_cast<unsigned char>(c.text[m_nTypePos]));
            if (++m_nTypePos >= c.text.size()) {
                m_nTypePos = 0;
                ++m_nPc;
            }
            return;
        case Command::SHOT:
            sink.ScriptShot(c.text);
            ++m_nPc;
            continue;
        case Command::QUIT:
            sink.ScriptQuit();
            ++m_nPc;
            return;
        }
    }
}
