// CEngine, input side: the per-frame latch of keys, buttons, wheel and
// typed characters, the mouse in screen coordinates, key codes from SDL,
// key names and the code page 1251 conversion of typed text.
#include "Engine.h"

#include "Platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <strings.h>

// ---------------------------------------------------------------- key names

namespace {

// The table is built once, on the first call, and shared after that. n{} sets every slot to null
// first, so a code without a name stays null and callers must test the pointer before using it.
const std::array<const char*, 256>& KeyNames()
{
    static const std::array<const char*, 256> names = [] {
        std::array<const char*, 256> n{};
        n[HGEK_LBUTTON] = "Left Mouse Button";
        n[HGEK_RBUTTON] = "Right Mouse Button";
        n[HGEK_MBUTTON] = "Middle Mouse Button";
        n[HGEK_BACKSPACE] = "Backspace";
        n[HGEK_TAB] = "Tab";
        n[HGEK_ENTER] = "Enter";
        n[HGEK_SHIFT] = "Shift";
        n[HGEK_CTRL] = "Ctrl";
        n[HGEK_ALT] = "Alt";
        n[HGEK_PAUSE] = "Pause";
        n[HGEK_CAPSLOCK] = "Caps Lock";
        n[HGEK_ESCAPE] = "Escape";
        n[HGEK_SPACE] = "Space";
        n[HGEK_PGUP] = "Page Up";
        n[HGEK_PGDN] = "Page Down";
        n[HGEK_END] = "End";
        n[HGEK_HOME] = "Home";
        n[HGEK_LEFT] = "Left";
        n[HGEK_UP] = "Up";
        n[HGEK_RIGHT] = "Right";
        n[HGEK_DOWN] = "Down";
        n[HGEK_INSERT] = "Insert";
        n[HGEK_DELETE] = "Delete";
        // Names of keys whose codes follow one another from first.
        auto run = [&n](int first, std::initializer_list<const char*> names) {
            // The index is not checked, so first plus the length of the list must stay within 256.
            // The lists below also rely on the codes being consecutive: for HGEK_0 the third name,
            // "2", lands in slot HGEK_0 + 2.
            for (const char* name : names)
                n[size_t(first++)] = name;
        };
        run(HGEK_0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        run(HGEK_A, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                     "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"});
        n[HGEK_LWIN] = "Left Win";
        n[HGEK_RWIN] = "Right Win";
        n[HGEK_APPS] = "Application";
        run(HGEK_NUMPAD0, {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                           "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"});
        n[HGEK_MULTIPLY] = "Numpad *";
        n[HGEK_ADD] = "Numpad +";
        n[HGEK_SUBTRACT] = "Numpad -";
        n[HGEK_DECIMAL] = "Numpad .";
        n[HGEK_DIVIDE] = "Numpad /";
        run(HGEK_F1, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"});
        n[HGEK_NUMLOCK] = "Num Lock";
        n[HGEK_SCROLLLOCK] = "Scroll Lock";
        n[HGEK_SEMICOLON] = ";";
        n[HGEK_EQUALS] = "=";
        n[HGEK_COMMA] = ",";
        n[HGEK_MINUS] = "-";
        n[HGEK_PERIOD] = ".";
        n[HGEK_SLASH] = "/";
        n[HGEK_GRAVE] = "`";
        n[HGEK_LBRACKET] = "[";
        n[HGEK_BACKSLASH] = "\\";
        n[HGEK_RBRACKET] = "]";
        n[HGEK_APOSTROPHE] = "'";
        return n;
    }();
    return names;
}

// Code page 1251, bytes 0x80 to 0xBF (0: unused); 0xC0 to 0xFF are U+0410 to U+044F.
const uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// These keys get the one change per frame rule in ApplyInputEvent. BeginInputFrame lists the same
// three by hand: a button added only here could wait in m_PendingButtons and never be replayed.
bool IsMouseKey(int key) { return key == HGEK_LBUTTON || key == HGEK_RBUTTON || key == HGEK_MBUTTON; }

} // namespace

// Never returns null: codes outside 1 to 255 and codes without a name both give "?". The range is
// tested first because the table is indexed without a check.
const char* Engine_KeyName(int key)
{
    if (key <= 0 || key > 255 || !KeyNames()[key])
        return "?";
    return KeyNames()[key];
}

// Searches the table by name, ignoring case, and returns the first match. 0 means no such key, so
// the "?" that Engine_KeyName gives for an unnamed key does not convert back to its code.
int Engine_KeyFromName(const std::string& name)
{
    if (name.empty())
        return 0;
    for (int k = 1; k < 256; ++k) {
        const char* n = KeyNames()[k];
        if (n && strcasecmp(n, name.c_str()) == 0)
            return k;
    }
    return 0;
}

// Tries the keycode first, which follows the user's layout, and the physical position only if that
// finds nothing. 0 means the key has no code here, and TakeInputEvent drops such events.
int Engine_KeyFromSDL(SDL_Keycode sym, SDL_Scancode scan)
{
    // SDL's letter keycodes are the lower case ASCII values, so the offset carries over: SDLK_c is
    // 2 past SDLK_a and gives HGEK_A + 2.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return HGEK_A + int(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return HGEK_0 + int(sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return HGEK_F1 + int(sym - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so the range covers 1 to 9 only and 0 is handled in the
    // switch.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return HGEK_NUMPAD1 + int(sym - SDLK_KP_1);
    switch (sym) {
    // Both Enter keys share one code, so the keypad one also gets character 13 in ApplyInputEvent.
    case SDLK_RETURN: case SDLK_KP_ENTER: return HGEK_ENTER;
    case SDLK_ESCAPE: return HGEK_ESCAPE;
    case SDLK_BACKSPACE: return HGEK_BACKSPACE;
    case SDLK_TAB: return HGEK_TAB;
    case SDLK_SPACE: return HGEK_SPACE;
    // Left and right Shift, and likewise Ctrl and Alt, become one code, so the latch cannot tell
    // the two sides apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return HGEK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return HGEK_CTRL;
    case SDLK_LALT: case SDLK_RALT: return HGEK_ALT;
    case SDLK_LGUI: return HGEK_LWIN;
    case SDLK_RGUI: return HGEK_RWIN;
    case SDLK_APPLICATION: return HGEK_APPS;
    case SDLK_PAUSE: return HGEK_PAUSE;
    case SDLK_CAPSLOCK: return HGEK_CAPSLOCK;
    case SDLK_NUMLOCKCLEAR: return HGEK_NUMLOCK;
    case SDLK_SCROLLLOCK: return HGEK_SCROLLLOCK;
    case SDLK_PAGEUP: return HGEK_PGUP;
    case SDLK_PAGEDOWN: return HGEK_PGDN;
    case SDLK_HOME: return HGEK_HOME;
    case SDLK_END: return HGEK_END;
    case SDLK_INSERT: return HGEK_INSERT;
    case SDLK_DELETE: return HGEK_DELETE;
    case SDLK_LEFT: return HGEK_LEFT;
    case SDLK_UP: return HGEK_UP;
    case SDLK_RIGHT: return HGEK_RIGHT;
    case SDLK_DOWN: return HGEK_DOWN;
    case SDLK_BACKQUOTE: return HGEK_GRAVE;
    case SDLK_MINUS: return HGEK_MINUS;
    case SDLK_EQUALS: return HGEK_EQUALS;
    case SDLK_BACKSLASH: return HGEK_BACKSLASH;
    case SDLK_LEFTBRACKET: return HGEK_LBRACKET;
    case SDLK_RIGHTBRACKET: return HGEK_RBRACKET;
    case SDLK_SEMICOLON: return HGEK_SEMICOLON;
    case SDLK_QUOTE: return HGEK_APOSTROPHE;
    case SDLK_COMMA: return HGEK_COMMA;
    case SDLK_PERIOD: return HGEK_PERIOD;
    case SDLK_SLASH: return HGEK_SLASH;
    case SDLK_KP_0: return HGEK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return HGEK_MULTIPLY;
    case SDLK_KP_DIVIDE: return HGEK_DIVIDE;
    case SDLK_KP_PLUS: return HGEK_ADD;
    case SDLK_KP_MINUS: return HGEK_SUBTRACT;
    case SDLK_KP_PERIOD: return HGEK_DECIMAL;
    default: break;
    }
    // Layouts whose keys carry other letters: go by the key's position.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z)
        return HGEK_A + int(scan - SDL_SCANCODE_A);
    // Scancodes run 1 to 9 and then 0, as on the keyboard, so 0 has to be a case of its own below.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9)
        return HGEK_1 + int(scan - SDL_SCANCODE_1);
    switch (scan) {
    case SDL_SCANCODE_0: return HGEK_0;
    case SDL_SCANCODE_GRAVE: return HGEK_GRAVE;
    case SDL_SCANCODE_MINUS: return HGEK_MINUS;
    case SDL_SCANCODE_EQUALS: return HGEK_EQUALS;
    case SDL_SCANCODE_BACKSLASH: return HGEK_BACKSLASH;
    case SDL_SCANCODE_LEFTBRACKET: return HGEK_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return HGEK_RBRACKET;
    case SDL_SCANCODE_SEMICOLON: return HGEK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return HGEK_APOSTROPHE;
    case SDL_SCANCODE_COMMA: return HGEK_COMMA;
    case SDL_SCANCODE_PERIOD: return HGEK_PERIOD;
    case SDL_SCANCODE_SLASH: return HGEK_SLASH;
    default: return 0;
    }
}

// Returns the code page byte, or 0 when the character has none. Values below 0x80 are the same in
// both sets, so U+0000 gives 0 as well.
int Engine_UnicodeToCp1251(uint32_t cp)
{
    if (cp < 0x80)
        return int(cp);
    // This block keeps its order in the code page, so an offset is enough: U+0416 is 6 past U+0410
    // and becomes 0xC6.
    if (cp >= 0x0410 && cp <= 0x044F)
        return int(0xC0 + (cp - 0x0410));
    // The position in the table is the byte less 0x80: U+0401 stands at index 40, which gives
    // 0xA8.
    for (int i = 0; i < 64; ++i)
        if (kCp1251High[i] && kCp1251High[i] == cp)
            return 0x80 + i;
    return 0;
}

// Replaces the contents of out, which must not be null. Characters that are malformed or not in
// the code page are left out and make the result false, but the rest of the text is still
// converted. A null input counts as empty text and succeeds.
bool Engine_Utf8ToCp1251(const char* utf8, std::string* out)
{
    out->clear();
    if (!utf8)
        return true;
    bool ok = true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a
            // character. Skip just that byte and try again at the next.
            ok = false;
            ++p;
            continue;
        }
        ++p;
        bool good = true;
        for (int i = 0; i < extra; ++i) {
            // The byte that breaks a sequence is not consumed, so it is read again as the start of
            // a character: 0xD0 followed by "a" loses only the 0xD0. The closing zero fails this
            // test too, which keeps p from running past the end of a text cut off in mid
            // character.
            if ((*p & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // Each continuation byte adds six bits. For 0xD0 0x96 the lead leaves 0x10, and 0x10
            // shifted by six with 0x16 added is 0x416.
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (!good) {
            ok = false;
            continue;
        }
        // Since 0 is dropped, the output never holds a zero byte.
        int c = Engine_UnicodeToCp1251(cp);
        if (c == 0) {
            ok = false;
            continue;
        }
        out->push_back(char(c));
    }
    return ok;
}

// ---------------------------------------------------------------- SDL's input events

void CEngine::TakeInputEvent(const SDL_Event& e)
{
    // Zeroed, so each case fills in only the fields its kind uses.
    InputEvent ev{};
    switch (e.type) {
    case SDL_MOUSEMOTION:
        ev.kind = InputEvent::MOVE;
        WindowToScreen(float(e.motion.x), float(e.motion.y), &ev.x, &ev.y);
        ApplyInputEvent(ev);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A button's place is not the pointer's: SDL gives it the place of
        // its last motion, measured against the window as it was then. After
        // the window went full screen or back under a still pointer, that is
        // a place the pointer left (RefreshPointer has the one it stands at).
        ev.kind = InputEvent::KEY;
        // Other buttons become 0 and are ignored.
        ev.key = e.button.button == SDL_BUTTON_LEFT     ? HGEK_LBUTTON
                 : e.button.button == SDL_BUTTON_RIGHT  ? HGEK_RBUTTON
                 : e.button.button == SDL_BUTTON_MIDDLE ? HGEK_MBUTTON
                                                        : 0;
        ev.down = e.type == SDL_MOUSEBUTTONDOWN;
        if (ev.key)
            ApplyInputEvent(ev);
        break;
    case SDL_MOUSEWHEEL:
        ev.kind = InputEvent::WHEEL;
        // SDL reports a flipped wheel with its sign reversed, and negating it restores the usual
        // direction. For WHEEL events the key field carries the amount, not a key code.
        ev.key = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        ApplyInputEvent(ev);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.kind = InputEvent::KEY;
        ev.key = Engine_KeyFromSDL(e.key.keysym.sym, e.key.keysym.scancode);
        ev.down = e.type == SDL_KEYDOWN;
        ev.repeat = e.key.repeat != 0;
        if (ev.key)
            ApplyInputEvent(ev);
        break;
    case SDL_TEXTINPUT: TypeText(e.text.text); break;
    default: break;
    }
}

void CEngine::TypeText(const char* utf8)
{
    std::string text;
    Engine_Utf8ToCp1251(utf8, &text); // characters outside the code page are dropped
    // The loop variable has to be unsigned: bytes from 0x80 up could be negative as plain char and
    // would fail the test for 32. Control characters are skipped here; Enter and Backspace get
    // theirs from the key event in ApplyInputEvent.
    for (unsigned char c : text) {
        if (c >= 32) {
            InputEvent ev{};
            ev.kind = InputEvent::CHAR;
            ev.key = c;
            ApplyInputEvent(ev);
        }
    }
}

// ---------------------------------------------------------------- per-frame latch

void CEngine::ClearFrameInput()
{
    // Only what lasts a single frame is reset. Held keys, waiting button changes and queued
    // presses carry over to the next frame.
    std::memset(m_bDown, 0, sizeof(m_bDown));
    std::memset(m_bUp, 0, sizeof(m_bUp));
    m_nFrameKey = 0;
    m_bFrameKeyRepeat = false;
    m_nFrameChar = 0;
    m_nWheel = 0;
}

// Has to run before the frame's new events are applied, since it wipes the down and up flags.
// Replaying the waiting changes first also makes a new event for the same button see those flags
// and line up behind them.
void CEngine::BeginInputFrame()
{
    ClearFrameInput();
    // A mouse button's changes that waited: the next one of each button.
    for (int k : {HGEK_LBUTTON, HGEK_RBUTTON, HGEK_MBUTTON}) {
        // Finds the oldest waiting change of this button. Two quick clicks in one frame show the
        // press at once and leave release, press, release waiting, which come out over the next
        // three frames.
        auto next = std::find_if(m_PendingButtons.begin(), m_PendingButtons.end(),
                                 [k](const std::pair<int, bool>& b) { return b.first == k; });
        if (next == m_PendingButtons.end())
            continue;
        // Copied before the erase, which invalidates the iterator.
        const bool down = next->second;
        m_PendingButtons.erase(next);
        ApplyKey(k, down);
    }
}

// Sets the down or up flag only when the held state really changes, so a second press or a stray
// release does nothing. k must be within 1 to 255, as it indexes the arrays directly. A keyboard
// key pressed and released in one frame ends with both flags set and not held.
void CEngine::ApplyKey(int k, bool down)
{
    if (down) {
        if (!m_bHeld[k]) {
            m_bHeld[k] = true;
            m_bDown[k] = true;
        }
    } else if (m_bHeld[k]) {
        m_bHeld[k] = false;
        m_bUp[k] = true;
    }
}

// Forgets held keys without reporting a release: m_bUp is cleared too. Waiting button changes must
// go as well, or BeginInputFrame would replay them afterwards. Presses in m_Presses stay queued.
void CEngine::ClearHeldInput()
{
    m_PendingButtons.clear();
    std::memset(m_bHeld, 0, sizeof(m_bHeld));
    ClearFrameInput();
}

void CEngine::ApplyInputEvent(const InputEvent& e)
{
    switch (e.kind) {
    case InputEvent::MOVE:
        // The last move wins; positions passed through within a frame are not kept.
        m_fMouseX = e.x;
        m_fMouseY = e.y;
        break;
    // Turns add up over the frame, so 1, 1 and -1 leave 1.
    case InputEvent::WHEEL: m_nWheel += e.key; break;
    case InputEvent::CHAR:
        if (e.key > 0 && e.key < 256)
            QueuePress(0, e.key, false);
        break;
    case InputEvent::KEY: {
        const int k = e.key;
        // Guards the arrays indexed by k here and in ApplyKey.
        if (k <= 0 || k > 255)
            break;
        if (IsMouseKey(k)) {
            // A mouse button changes once a frame at most: a click whose
            // release comes in the frame of its press (a quick click, or
            // several) is a press in this frame and a release in the next,
            // so the game sees every click as one.
            const bool waiting = std::any_of(m_PendingButtons.begin(), m_PendingButtons.end(),
                                             [k](const std::pair<int, bool>& b) { return b.first == k; });
            if (waiting || m_bDown[k] || m_bUp[k])
                m_PendingButtons.push_back({k, e.down});
            else
                ApplyKey(k, e.down);
            break;
        }
        if (e.down) {
            // A down event for a key already held counts as a repeat even if it is not marked as
            // one.
            const bool press = !e.repeat && !m_bHeld[k];
            if (press)
                ApplyKey(k, true);
            // The edit box reads Enter and Backspace as characters too.
            const int chr = k == HGEK_ENTER ? 13 : k == HGEK_BACKSPACE ? 8 : 0;
            QueuePress(k, chr, !press);
        } else {
            // Releases only change the latch; the press queue holds no entry for them.
            ApplyKey(k, false);
        }
        break;
    }
    }
}

// Adds to the queue of key presses and typed characters. A key of 0 marks a bare character. Once
// kMaxQueuedPresses entries are waiting, a new entry is dropped and the older ones stay.
void CEngine::QueuePress(int key, int chr, bool repeat)
{
    if (key == 0) {
        // A typed character belongs to the key press just before it, unless
        // that press has a character of its own or never types one.
        if (!m_Presses.empty()) {
            // Pressing A queues its key with no character, and the "a" that follows is stored in
            // that same entry. A further character finds chr taken and gets an entry of its own
            // with key 0.
            KeyPress& last = m_Presses.back();
            if (last.key && !last.chr && last.key != HGEK_ESCAPE && last.key != HGEK_DELETE && last.key != HGEK_TAB) {
                last.chr = chr;
                return;
            }
        }
    } else if (repeat) {
        // A held key repeats on its own: never let repeats pile up behind a slow frame.
        if (!m_Presses.empty())
            return;
    } else {
        // A key that really went down wins over repeats still waiting, so
        // that "a key went down this frame" (Input_GetKey with
        // Input_KeyDown) sees it.
        while (!m_Presses.empty() && m_Presses.back().repeat)
            m_Presses.pop_back();
    }
    if (m_Presses.size() < kMaxQueuedPresses)
        m_Presses.push_back(KeyPress{key, chr, repeat});
}

// Moves the oldest press into the frame fields, one per call, so several presses from a slow frame
// are handed out in order. ClearFrameInput resets those fields, so call this after
// BeginInputFrame. With an empty queue they keep their values.
void CEngine::TakeQueuedPress()
{
    if (m_Presses.empty())
        return;
    const KeyPress p = m_Presses.front();
    m_Presses.pop_front();
    m_nFrameKey = p.key;
    m_bFrameKeyRepeat = p.repeat;
    m_nFrameChar = p.chr;
}

// True only for the frame in which the key went down; Input_GetKeyState tells whether it is still
// held.
bool CEngine::Input_KeyDown(int key)
{
    return key > 0 && key < 256 && m_bDown[key];
}
bool CEngine::Input_KeyUp(int key)
{
    return key > 0 && key < 256 && m_bUp[key];
}
bool CEngine::Input_GetKeyState(int key)
{
    return key > 0 && key < 256 && m_bHeld[key];
}

// Either pointer may be null if the caller wants only one coordinate.
void CEngine::Input_GetMousePos(float* x, float* y)
{
    if (x)
        *x = m_fMouseX;
    if (y)
        *y = m_fMouseY;
}

// Maps a window position to game coordinates through the letterbox rectangle. Results stay from 0
// to just under the screen size, so cutting them to whole numbers still gives a pixel on the
// screen.
void CEngine::WindowToScreen(float wx, float wy, float* sx, float* sy) const
{
    // Without a real window, the window is taken to be as large as the screen.
    int w = m_screenW, h = m_screenH;
    if (m_pWindow && !Platform_Options().headless)
        SDL_GetWindowSize(m_pWindow, &w, &h);
    SDL_Rect box = Letterbox(w, h);
    // With a screen 800 wide shown in a box 1600 wide that starts at 100, window position 900
    // gives (900 - 100) * 800 / 1600 = 400. The test for a positive size avoids dividing by zero.
    float x = box.w > 0 ? (wx - box.x) * float(m_screenW) / float(box.w) : wx;
    float y = box.h > 0 ? (wy - box.y) * float(m_screenH) / float(box.h) : wy;
    // The bars beside a scaled picture are no place in the game: a pointer
    // there stands at the picture's edge.
    *sx = std::clamp(x, 0.0f, std::nextafter(float(m_screenW), 0.0f));
    *sy = std::clamp(y, 0.0f, std::nextafter(float(m_screenH), 0.0f));
}

// Asks where the pointer stands now and stores it directly, without waiting for a motion event.
void CEngine::RefreshPointer()
{
    if (!m_pWindow || Platform_Options().headless)
        return;
    // The X server knows where the pointer is in the window; SDL's idea of
    // where the window is may still be the old one.
    int x = 0, y = 0;
    if (!m_XWatch.PointerInWindow(&x, &y)) {
        int wx = 0, wy = 0;
        // The fallback works in desktop coordinates, so the window's corner is subtracted: a
        // pointer at 500 with the window at 120 is at 380 inside it.
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(m_pWindow, &wx, &wy);
        x -= wx;
        y -= wy;
    }
    WindowToScreen(float(x), float(y), &m_fMouseX, &m_fMouseY);
}

// Stores the position at once, so Input_GetMousePos agrees even without a window, then moves the
// real pointer there. The sum is WindowToScreen turned round, but x and y are not clamped, and the
// window position is cut to whole pixels.
void CEngine::Input_SetMousePos(float x, float y)
{
    m_fMouseX = x;
    m_fMouseY = y;
    if (m_pWindow && !Platform_Options().headless) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_pWindow, &w, &h);
        SDL_Rect box = Letterbox(w, h);
        SDL_WarpMouseInWindow(m_pWindow, int(box.x + x * box.w / m_screenW), int(box.y + y * box.h / m_screenH));
    }
}

// ---------------------------------------------------------------- script input

void CEngine::ScriptMouseMove(float x, float y)
{
    // The position is already in screen coordinates, so it does not go through WindowToScreen.
    // Like the other script calls, this only queues the event; the latch is unchanged when it
    // returns.
    InputEvent e{};
    e.kind = InputEvent::MOVE;
    e.x = x;
    e.y = y;
    m_Injected.push_back(e);
}

// The repeat flag stays false, so a down event counts as a real press unless the key is already
// held when it is applied. The code is not checked here; ApplyInputEvent has the range test.
void CEngine::ScriptKey(int key, bool down)
{
    InputEvent e{};
    e.kind = InputEvent::KEY;
    e.key = key;
    e.down = down;
    m_Injected.push_back(e);
}

// Takes a code page 1251 value, not Unicode, and does not filter control characters as TypeText
// does.
void CEngine::ScriptChar(int chr)
{
    InputEvent e{};
    e.kind = InputEvent::CHAR;
    e.key = chr;
    m_Injected.push_back(e);
}
