// The frame loop, the headless script runner and the run options.
#include "Engine.h"
#include "HeadlessEngine.h"
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Tests the script parser and runner, the frame loop, input, start-up, the log and the command
// line, mostly on a HeadlessEngine made anew in each test. Input goes in as script lines, direct
// IScriptSink calls or SDL events, and what the game would read is copied frame by frame into
// vectors that are checked after the loop. The recording functions take no arguments and reach the
// engine and their vectors through globals, so a test sets g_hge and clears the vector before it
// runs frames. Input sent during one frame is seen in the next.
TEST(ScriptParser, AcceptsEveryCommandForm)
{
    const std::vector<std::string> good = {
        "# a comment",
        "",
        "wait 0.5",
        "move 10 20.5",
        "down",
        "up right",
        "click 100 200",
        "click 1 2 right   # trailing comment",
        "key Enter",
        "key page up",
        "type Hello world",
        "shot title_screen",
        "  quit  ",
    };
    CScriptRunner r;
    std::string error;
    ASSERT_TRUE(r.Parse(good, &error)) << error;
    const auto& c = r.Commands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, CScriptRunner::Command::WAIT);
    EXPECT_FLOAT_EQ(c[0].a, 0.5f);
    EXPECT_EQ(c[0].line, 3);
    // A bare "down" means the left button; "up right" and the click with "right" name the other
    // one.
    EXPECT_EQ(c[2].key, HGEK_LBUTTON);
    EXPECT_EQ(c[3].key, HGEK_RBUTTON);
    EXPECT_EQ(c[5].key, HGEK_RBUTTON);
    EXPECT_EQ(c[6].key, HGEK_ENTER);
    EXPECT_EQ(c[7].key, HGEK_PGUP);
    EXPECT_EQ(c[8].text, "Hello world");
    EXPECT_EQ(c[9].text, "title_screen");
    EXPECT_EQ(c[10].kind, CScriptRunner::Command::QUIT);
}

TEST(ScriptParser, NamesTheFirstBadLine)
{
    // Covers missing, extra and malformed arguments, shot names that contain a path separator, and
    // unknown commands. The last line types a CJK character, which code page 1251 cannot hold.
    const char* bad[] = {
        "wait", "wait -1", "wait soon", "move 10", "move 10 20 30", "move x 20", "down middle", "up left now",
        "click 10", "click 10 20 middle", "key", "key NoSuchKey", "type", "shot", "shot ../escape", "shot a/b",
        "quit now", "jump 3", "type \xE6\x97\xA5",
    };
    for (const char* line : bad) {
        CScriptRunner r;
        std::string error;
        // The tested line stands third, after a comment and a valid command, so the error must
        // count file lines and not commands.
        EXPECT_FALSE(r.Parse({"# start", "wait 1", line, "quit"}, &error)) << line;
        EXPECT_NE(error.find("script line 3"), std::string::npos) << line << " -> " << error;
    }
}

// Records what the runner sends, frame by frame.
struct Recorder : IScriptSink {
    // Kept as text in call order, so one comparison checks the kind, the values and the order of
    // everything sent.
    std::vector<std::string> events;
    void ScriptMouseMove(float x, float y) override { events.push_back("move " + std::to_string(int(x)) + " " + std::to_string(int(y))); }
    void ScriptKey(int key, bool down) override { events.push_back((down ? "down " : "up ") + std::to_string(key)); }
    void ScriptChar(int chr) override { events.push_back("char " + std::to_string(chr)); }
    void ScriptShot(const std::string& name) override { events.push_back("shot " + name); }
    void ScriptQuit() override { events.push_back("quit"); }
};

TEST(ScriptRunner, WaitCountsFrameTimeAndClickTakesTwoSteps)
{
    CScriptRunner r;
    ASSERT_TRUE(r.Parse({"wait 0.5", "click 3 4", "shot a", "type ab", "quit"}, nullptr));
    Recorder rec;
    int steps = 0;
    std::vector<int> stepOf;
    while (!r.Finished() && steps < 100) {
        // Step may send several events or none. Whatever was added past this size belongs to the
        // current step, so stepOf stays parallel to events.
        size_t before = rec.events.size();
        r.Step(rec, 0.1f);
        ++steps;
        for (size_t i = before; i < rec.events.size(); ++i)
            stepOf.push_back(steps);
    }
    // The click moves and presses in step 6 and releases in step 7. The shot does not use up a
    // step: "a" is typed in the same step 8, while "b" and the quit take steps 9 and 10.
    const std::vector<std::string> want = {"move 3 4", "down 1", "up 1", "shot a", "char 97", "char 98", "quit"};
    EXPECT_EQ(rec.events, want);
    // wait starts at step 1 and has used 0.5 s by step 6, which clicks.
    EXPECT_EQ(stepOf, (std::vector<int>{6, 6, 7, 8, 8, 9, 10}));
}

// Frame-by-frame input seen by the game.
struct Seen {
    // The first two are true only in the frame of the change; lHeld is the state and lasts as long
    // as the button is down.
    bool lDown, lUp, lHeld;
    float x, y;
    int key, chr;
};
std::vector<Seen> g_seen;
HGE* g_hge = nullptr;
bool RecordFrame()
{
    float x, y;
    g_hge->Input_GetMousePos(&x, &y);
    // The values fill Seen by position, so the calls must keep the order of its fields.
    g_seen.push_back({g_hge->Input_KeyDown(HGEK_LBUTTON), g_hge->Input_KeyUp(HGEK_LBUTTON), g_hge->Input_GetKeyState(HGEK_LBUTTON), x, y,
                      g_hge->Input_GetKey(), g_hge->Input_GetChar()});
    return g_seen.size() >= 200; // safety stop
}

// A person's quick click can press and release a button between two frames;
// the game still sees a press in one frame and the release in the next, and
// two quick clicks in one frame as two clicks, one change a frame.
TEST(EngineLoop, QuickClicksReachTheGameAsPressThenRelease)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage();
    // The engine object itself takes script input, so the test can send presses at a chosen frame
    // without a script.
    auto* sink = dynamic_cast<IScriptSink*>(eng.Get());
    ASSERT_NE(sink, nullptr);
    // Per frame (from 1): the left button as "D" down, "U" up, "h" held; the right one.
    std::vector<std::string> left, right;
    // Writes one frame as letters: "Dh" is the frame of a press, "U" that of a release, and an
    // empty string means nothing happened and the button is up.
    auto state = [&](int key) {
        return std::string(eng->Input_KeyDown(key) ? "D" : "") + (eng->Input_KeyUp(key) ? "U" : "") +
               (eng->Input_GetKeyState(key) ? "h" : "");
    };
    // The state is recorded before new input is sent, so a click sent in frame 3 first shows in
    // frame 4.
    eng.RunFrames(30, [&](int frame) {
        left.push_back(state(HGEK_LBUTTON));
        right.push_back(state(HGEK_RBUTTON));
        // What the next frame's events bring, all at once.
        auto click = [&](int key) {
            sink->ScriptKey(key, true);
            sink->ScriptKey(key, false);
        };
        if (frame == 3)
            click(HGEK_LBUTTON);
        if (frame == 10) {
            click(HGEK_LBUTTON);
            click(HGEK_LBUTTON);
        }
        if (frame == 20)
            click(HGEK_RBUTTON);
        return false;
    });
    ASSERT_EQ(left.size(), 30u);
    // Frames count from 1 and the vector from 0. Each frame ends in a bar, so an idle frame still
    // shows in the text.
    auto frames = [](const std::vector<std::string>& v, int from, int to) {
        std::string out;
        for (int f = from; f <= to; f++)
            out += v[size_t(f - 1)] + "|";
        return out;
    };
    // Frame 3 is idle, 4 has the press, 5 the release and 6 is idle again.
    EXPECT_EQ(frames(left, 3, 6), "|Dh|U||") << "one quick click";
    // Four changes sent together spread over frames 11 to 14, one each. If they were merged, the
    // second click would be lost.
    EXPECT_EQ(frames(left, 10, 15), "|Dh|U|Dh|U||") << "two quick clicks in one frame";
    EXPECT_EQ(frames(right, 20, 23), "|Dh|U||") << "the right button too";
}

TEST(EngineLoop, ScriptClickKeyAndTypeReachTheGameOneFrameAtATime)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage();
    // The typed text is a Cyrillic capital Yo, two bytes in UTF-8, followed by a Latin z.
    eng.Options().scriptLines = {"wait 0.05", "click 100 200", "key Escape", "type \xD0\x81z", "quit"};
    // The vector outlives a test, so frames of an earlier run would be counted here if it were not
    // cleared.
    g_seen.clear();
    g_hge = eng.Get();
    eng->System_SetStateFunc(HGE_FRAMEFUNC, RecordFrame);
    EXPECT_TRUE(eng->System_Start());
    EXPECT_EQ(Platform_ExitStatus(), 0);
    ASSERT_LT(g_seen.size(), 200u) << "quit ends the loop";

    int downFrame = -1, downs = 0, ups = 0, upFrame = -1, keyFrames = 0;
    std::vector<int> chars;
    for (size_t i = 0; i < g_seen.size(); ++i) {
        if (g_seen[i].lDown) {
            ++downs;
            downFrame = int(i);
        }
        if (g_seen[i].lUp) {
            ++ups;
            upFrame = int(i);
        }
        // 0 from Input_GetKey means no key in this frame; Input_GetChar is read the same way
        // below.
        if (g_seen[i].key) {
            ++keyFrames;
            EXPECT_EQ(g_seen[i].key, HGEK_ESCAPE);
        }
        if (g_seen[i].chr)
            chars.push_back(g_seen[i].chr);
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Stops the test if no press was seen: downFrame is used as an index below, and -1 would
    // become a huge size_t.
    ASSERT_GE(downFrame, 0);
    EXPECT_EQ(upFrame, downFrame + 1) << "up on the frame after the down";
    EXPECT_TRUE(g_seen[size_t(downFrame)].lHeld);
    EXPECT_FALSE(g_seen[size_t(upFrame)].lHeld);
    // The pointer must already be at the click's place in the frame that reports the press, since
    // a game tests its buttons at that moment.
    EXPECT_FLOAT_EQ(g_seen[size_t(downFrame)].x, 100);
    EXPECT_FLOAT_EQ(g_seen[size_t(downFrame)].y, 200);
    EXPECT_EQ(keyFrames, 1);
    EXPECT_EQ(chars, (std::vector<int>{0xA8, 'z'})) << "UTF-8 text arrives in code page 1251";
}

std::vector<float> g_deltas;
bool RecordDelta()
{
    g_deltas.push_back(g_hge->Timer_GetDelta());
    // Answering true ends the loop, here after the third frame.
    return g_deltas.size() >= 3;
}

TEST(EngineLoop, FixedStepFramesReportTheStepUncapped)
{
    HeadlessEngine eng(0.5f);
    ASSERT_TRUE(eng.Ok());
    g_hge = eng.Get();
    g_deltas.clear();
    eng->System_SetStateFunc(HGE_FRAMEFUNC, RecordDelta);
    eng->System_Start();
    // 0.5 has an exact float value, so the deltas can be compared without a tolerance. The clock
    // then shows their sum, 3 * 0.5 = 1.5.
    EXPECT_EQ(g_deltas, (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(eng->Timer_GetTime(), 1.5f);
}

TEST(EngineLoop, MaxSecondsStopsWithStatusThree)
{
    HeadlessEngine eng(0.1f);
    ASSERT_TRUE(eng.Ok());
    // Four frames of 0.1 s make 0.4 s, still below the limit, and the fifth passes it. A limit
    // halfway between two sums keeps float rounding from changing the count.
    eng.Options().maxSeconds = 0.45f;
    int frames = eng.RunFrames(1000, nullptr);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(Platform_ExitStatus(), 3);
}

bool RefuseExit() { return false; }

TEST(EngineLoop, OnFrameHookAndRefusedCloseAndBadScript)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    // The frame in which the hook answers true still counts, so the result is 4 and not 3.
    eng.Options().onFrame = [](HGE*, int frame) { return frame == 4; };
    EXPECT_EQ(eng.RunFrames(100, nullptr), 4);

    // An exit callback answering false keeps the game running after quit.
    eng.Options().onFrame = nullptr;
    eng.Options().scriptLines = {"quit"};
    eng->System_SetStateFunc(HGE_EXITFUNC, RefuseExit);
    // The quit is refused, so only the limit of 10 frames ends this run.
    EXPECT_EQ(eng.RunFrames(10, nullptr), 10);
    // Only the callback is removed. The script lines stay in the options and run from the start
    // again in the next RunFrames.
    eng->System_SetStateFunc(HGE_EXITFUNC, nullptr);
    EXPECT_EQ(eng.RunFrames(10, nullptr), 1) << "the quit issued after frame 1 ends the loop before frame 2";

    // The first line is valid, yet it does not run either: the whole script is parsed before the
    // first frame.
    eng.Options().scriptLines = {"wait 1", "fly away"};
    EXPECT_EQ(eng.RunFrames(10, nullptr), 0) << "a bad script runs no frame";
    EXPECT_EQ(Platform_ExitStatus(), 2);
}

struct FrameInput {
    bool aDown, aHeld, lDown;
    int key, chr, wheel;
    float x, y;
};
std::vector<FrameInput> g_frames;
bool RecordEvents()
{
    float x, y;
    g_hge->Input_GetMousePos(&x, &y);
    // As in RecordFrame, the order of the calls must match the order of the fields.
    g_frames.push_back({g_hge->Input_KeyDown(HGEK_A), g_hge->Input_GetKeyState(HGEK_A), g_hge->Input_KeyDown(HGEK_LBUTTON),
                        g_hge->Input_GetKey(), g_hge->Input_GetChar(), g_hge->Input_GetMouseWheel(), x, y});
    return false;
}

TEST(EngineLoop, SdlEventsReachTheGameAndQuitEndsTheLoop)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    g_hge = eng.Get();
    g_frames.clear();
    // What is pushed in frame 1 reaches the game in frame 2, which is g_frames[1] below. The quit
    // pushed in frame 3 ends the loop before a fourth frame.
    eng.Options().onFrame = [](HGE*, int frame) {
        SDL_Event e{};
        if (frame == 1) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_a;
            e.key.keysym.scancode = SDL_SCANCODE_A;
            SDL_PushEvent(&e);
            // SDL_Event is a union, so it is cleared before each new type; otherwise bytes of the
            // last event would show up as fields of the next. SDL_PushEvent copies the event,
            // which makes reusing the variable possible.
            e = SDL_Event{};
            e.type = SDL_TEXTINPUT;
            std::strcpy(e.text.text, "\xD0\x96"); // Cyrillic capital Zhe
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 10;
            e.motion.y = 20;
            SDL_PushEvent(&e);
            // A button carries the place of the last motion as SDL measured
            // it then; the pointer's place comes from motion alone.
            e = SDL_Event{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 300;
            e.button.y = 400;
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = 2;
            SDL_PushEvent(&e);
        } else if (frame == 3) {
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        return false;
    };
    EXPECT_EQ(eng.RunFrames(100, [](int) { return RecordEvents(); }), 3)
        << "the window's quit ends the loop before frame 4";
    ASSERT_EQ(g_frames.size(), 3u);
    const FrameInput& f = g_frames[1];
    EXPECT_TRUE(f.aDown);
    EXPECT_TRUE(f.aHeld);
    EXPECT_TRUE(f.lDown);
    EXPECT_EQ(f.key, HGEK_A) << "mouse buttons are not keys for Input_GetKey";
    // Zhe came in as the two UTF-8 bytes D0 96 and reaches the game as its single byte in code
    // page 1251.
    EXPECT_EQ(f.chr, 0xC6);
    EXPECT_EQ(f.wheel, 2);
    EXPECT_FLOAT_EQ(f.x, 10);
    EXPECT_FLOAT_EQ(f.y, 20);
    EXPECT_FALSE(g_frames[2].aDown) << "edges last one frame";
    EXPECT_TRUE(g_frames[2].aHeld);
    // The wheel is a movement within one frame, so it falls back to 0, while the held key stays
    // held.
    EXPECT_EQ(g_frames[2].wheel, 0);
}

TEST(EngineLoop, AKeyPressedDuringAnotherKeysRepeatIsTheFramesKey)
{
    // "Any key skips": the logo and intro screens take Input_GetKey and ask
    // Input_KeyDown of it; a held key's repeat must not hide a real press.
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    g_hge = eng.Get();
    g_frames.clear();
    eng.Options().onFrame = [](HGE*, int frame) {
        SDL_Event e{};
        // Every frame starts from a Space key-down; the branches below decide whether it is pushed
        // and whether it is a repeat.
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_SPACE;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        if (frame == 1) {
            SDL_PushEvent(&e); // Space goes down
        } else if (frame == 2) {
            // SDL sets repeat on key-downs that come from holding a key. The repeat is queued
            // before A, so both arrive in frame 3, and A must win.
            e.key.repeat = 1; // ... and repeats while A goes down
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_a;
            e.key.keysym.scancode = SDL_SCANCODE_A;
            SDL_PushEvent(&e);
        } else if (frame == 3) {
            e.key.repeat = 1; // only the repeat
            SDL_PushEvent(&e);
        }
        return false;
    };
    // The fourth frame is needed to see the lone repeat pushed in frame 3.
    eng.RunFrames(4, [](int) { return RecordEvents(); });
    ASSERT_EQ(g_frames.size(), 4u);
    EXPECT_EQ(g_frames[1].key, HGEK_SPACE);
    EXPECT_EQ(g_frames[2].key, HGEK_A);
    EXPECT_TRUE(g_frames[2].aDown);
    EXPECT_EQ(g_frames[3].key, HGEK_SPACE) << "a repeat alone is still the frame's key";
    EXPECT_FALSE(g_hge->Input_KeyDown(HGEK_SPACE)) << "but it did not go down again";
}

TEST(EngineLoop, ShotWritesAPngIntoTheShotsFolder)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    TempFolder shots;
    eng.Options().shotsDir = shots.Path();
    eng.Options().scriptLines = {"shot first", "quit"};
    eng.RunFrames(
        10, nullptr, [&] {
            eng->Gfx_BeginScene();
            // The colour is ARGB with different values for red, green and blue, so swapped
            // channels would fail the pixel check below.
            eng->Gfx_Clear(0xFF336699);
            eng->Gfx_EndScene();
        });
    const std::string path = shots.Path() + "/first.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    // Opened as binary because the PNG signature contains line end bytes that text mode may
    // change.
    std::ifstream file(path, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    HTEXTURE tex = eng->Texture_Load(path.c_str());
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(eng->Texture_GetWidth(tex), 800);
    EXPECT_EQ(eng->Texture_GetHeight(tex), 600);
    // Locks a single pixel, the middle of the 800 by 600 picture, for reading only. The pointer
    // holds only until Texture_Unlock.
    DWORD* p = eng->Texture_Lock(tex, true, 400, 300, 1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 0xFF336699u);
    eng->Texture_Unlock(tex);
}

TEST(EngineSystem, InitiateFailsCleanlyWithAnImpossibleDriverAndAFreshCycleWorks)
{
    {
        HeadlessEngine eng(1.0f / 60, false);
        // The driver has to be set before System_Initiate, which the test calls itself here. The
        // calls after the failure must answer 0 or false although no start-up has succeeded. The
        // inner block then ends this engine, so the check after it finds no instance.
        eng.Options().videoDriver = "no-such-video-driver";
        EXPECT_FALSE(eng->System_Initiate());
        EXPECT_STRNE(eng->System_GetErrorMessage(), "");
        EXPECT_EQ(eng->Texture_Create(4, 4), 0u);
        EXPECT_FALSE(eng->System_Start());
        EXPECT_FALSE(eng->Gfx_BeginScene());
    }
    EXPECT_EQ(hgeGetInstance(), nullptr) << "the last Release deletes the engine";
    // In the first cycle this is 0 and checks the empty handle; in the second it is the texture of
    // the engine that is gone.
    HTEXTURE earlier = 0;
    for (int cycle = 0; cycle < 2; ++cycle) {
        HeadlessEngine eng;
        ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage();
        EXPECT_EQ(hgeGetInstance(), eng.Get());
        EXPECT_EQ(eng->Texture_GetWidth(earlier), 0) << "a handle of an earlier run finds nothing";
        HTEXTURE tex = eng->Texture_Create(8, 8);
        // A new engine must not hand out the same number again, or a handle kept from the earlier
        // run would reach a different texture.
        EXPECT_NE(tex, earlier);
        earlier = tex;
        EXPECT_EQ(eng.RunFrames(3, nullptr), 3);
    }
}

TEST(EngineSystem, EngineIsOneReferenceCountedObject)
{
    HGE* a = hgeCreate(HGE_VERSION);
    HGE* b = hgeCreate(HGE_VERSION);
    EXPECT_EQ(a, b);
    // Any other version gives null and takes no reference: the two Release calls below are enough
    // to delete the engine.
    EXPECT_EQ(hgeCreate(0x170), nullptr);
    b->Release();
    EXPECT_EQ(hgeGetInstance(), a);
    a->Release();
    EXPECT_EQ(hgeGetInstance(), nullptr);
}

TEST(EngineSystem, StatesLogAndVolumes)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    // Volumes are held to 0 to 100, so 150 becomes 100 and -5 becomes 0.
    eng->System_SetStateInt(HGE_FXVOLUME, 150);
    EXPECT_EQ(eng->System_GetStateInt(HGE_FXVOLUME), 100);
    eng->System_SetStateInt(HGE_STREAMVOLUME, -5);
    EXPECT_EQ(eng->System_GetStateInt(HGE_STREAMVOLUME), 0);
    eng->System_SetStateBool(HGE_WINDOWED, false);
    EXPECT_FALSE(eng->System_GetStateBool(HGE_WINDOWED));
    EXPECT_NE(eng->System_GetStateHwnd(HGE_HWND), nullptr);

    // Lines logged before the log is named open it (the start-up reads the
    // settings first); Initiate's own line is one of them.
    eng->System_Log("Ini-file %s has incorrect format.", "data/common.ini");
    eng->System_SetStateString(HGE_LOGFILE, "../outside.log"); // stays in the user folder
    eng->System_Log("hello %d", 5);
    eng->System_Log("Ini-file %s has incorrect format.", "a\nb.ini"); // a file name may hold a line end
    eng->System_Log("ends with its own line end\n");
    // The engine is still running here, so a line must be in the file by the time System_Log
    // returns.
    const std::string log = ReadFileText(eng.UserDir() + "/outside.log");
    const std::string early = "Ini-file data/common.ini has incorrect format.\n";
    // If the early line were absent, find would give npos, and adding early.size() would wrap
    // round to early.size() - 1. With this size check substr then still gets a valid start, and
    // the test fails with a message instead of an exception.
    ASSERT_GE(log.size(), early.size());
    EXPECT_EQ(log.find("engine started"), 0u) << log;
    // The early line must begin right after the first line end, which makes it the second line,
    // behind "engine started".
    EXPECT_EQ(log.find(early), log.find('\n') + 1) << log;
    EXPECT_EQ(log.substr(log.find(early) + early.size()),
              "hello 5\nIni-file a b.ini has incorrect format.\nends with its own line end\n")
        << "one line per call, each ending in a line end";
    eng->System_SetStateString(HGE_LOGFILE, "outside.log");
    EXPECT_EQ(ReadFileText(eng.UserDir() + "/outside.log"), "") << "naming the log again starts it anew, without the early lines";
    EXPECT_EQ(eng->Effect_Load("no/such/sound.wav"), 0u);
    EXPECT_EQ(eng->Effect_Play(12345), 0u);
}

TEST(EngineInputNames, KeyNamesAndCodePage)
{
    const std::pair<int, const char*> names[] = {
        {HGEK_ENTER, "Enter"}, {HGEK_ESCAPE, "Escape"}, {HGEK_SPACE, "Space"}, {HGEK_A, "A"},
        {HGEK_F1, "F1"},       {HGEK_LEFT, "Left"},     {HGEK_9, "9"},         {HGEK_DELETE, "Delete"},
    };
    for (auto [key, name] : names)
        EXPECT_STREQ(Engine_KeyName(key), name);
    // Codes without a name answer "?" and are left out. Every other name must lead back to its own
    // code, so no two codes can share a name.
    for (int k = 1; k < 256; ++k) {
        const char* n = Engine_KeyName(k);
        if (std::string(n) != "?") {
            EXPECT_EQ(Engine_KeyFromName(n), k) << n;
        }
    }
    EXPECT_EQ(Engine_KeyFromName("escape"), HGEK_ESCAPE);
    EXPECT_EQ(Engine_KeyFromSDL(SDLK_RETURN, SDL_SCANCODE_RETURN), HGEK_ENTER);
    EXPECT_EQ(Engine_KeyFromSDL(SDLK_q, SDL_SCANCODE_Q), HGEK_Q);
    // The symbol is no Latin letter, so the key is found by its place on the keyboard, given by
    // the scancode.
    EXPECT_EQ(Engine_KeyFromSDL(0x0439 /* a Cyrillic layout's key */, SDL_SCANCODE_Q), HGEK_Q);

    std::string out;
    EXPECT_TRUE(Engine_Utf8ToCp1251("\xD0\x9F\xD1\x80\xD0\xB8 \xD0\x81\xD1\x91 ok", &out)); // "При Ёё ok"
    EXPECT_EQ(out, "\xCF\xF0\xE8 \xA8\xB8 ok");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it. The result is false, yet out holds the rest of the text and replaces what
    // the last call left there.
    EXPECT_FALSE(Engine_Utf8ToCp1251("a\xE6\x97\xA5" "b", &out)); // a CJK character is dropped
    EXPECT_EQ(out, "ab");
}

TEST(PlatformOptions, CommandLine)
{
    HeadlessOptions keep("");
    // Resets the options first, so no case sees values of the one before. The arguments are taken
    // by value because argv needs writable char pointers into them. No null pointer closes argv,
    // so the parser must go by the count.
    auto parse = [](std::vector<std::string> args) {
        Platform_Options() = PlatformOptions{};
        std::vector<char*> argv;
        static std::string prog = "verdigrove";
        argv.push_back(prog.data());
        for (auto& a : args)
            argv.push_back(a.data());
        return Platform_ParseCommandLine(int(argv.size()), argv.data());
    };
    TempFolder dir;
    const std::string script = dir.Path() + "/run.txt";
    std::ofstream(script) << "wait 1\nclick 1 2\nquit\n";
    EXPECT_EQ(parse({"--headless", "--dt", "0.02", "--script", script, "--shots", dir.Path() + "/shots", "--user-dir", dir.Path(),
                     "--max-seconds", "30", "--trace"}),
              0);
    const PlatformOptions& o = Platform_Options();
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    // The script is read while the command line is parsed, so its lines are already here before an
    // engine exists.
    EXPECT_EQ(o.scriptLines.size(), 3u);
    // Only the temporary folder existed before; parsing the option created the subfolder.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/shots"));
    EXPECT_EQ(Platform_UserDataFolder(), dir.Path());
    EXPECT_FLOAT_EQ(o.maxSeconds, 30);
    EXPECT_TRUE(o.trace);

    const std::string badScript = dir.Path() + "/bad.txt";
    std::ofstream(badScript) << "wait 1\nhop\n";
    // An unknown option, missing values, a step of zero, text for a number, a negative limit, a
    // script that is missing or does not parse, and a word without an option must each give 2.
    // "hop" is refused here, before a frame runs.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"--dt"}, {"--dt", "0"}, {"--dt", "fast"}, {"--max-seconds", "-1"},
        {"--script", dir.Path() + "/missing.txt"}, {"--script", badScript}, {"stray"}, {"--user-dir"},
    };
    for (const auto& args : bad)
        EXPECT_EQ(parse(args), 2) << args[0];
}

} // namespace
