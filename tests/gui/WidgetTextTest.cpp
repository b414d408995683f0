// Labels, the typewriter, the plant-name label, the text button and the edit
// box, with the shipped default font on the real engine (headless): typing
// goes through the GUI container as the engine hands it keys and characters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include <cstring>
#include <string>

#include "WidgetTestUtil.h"
#include "gui/GuiEditBox.h"
#include "gui/GuiPlantNameText.h"
#include "gui/GuiText.h"
#include "gui/GuiTextButton.h"
#include "gui/GuiTypewriterText.h"
#include "gui/Window.h"
#include "plants/DNATable.h"
#include "plants/PlantNameGenerator.h"

using namespace widgettest;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui.Ok());
        font = gui.Font();
        ASSERT_NE(font, nullptr);
    }
    ShippedGui gui;
    hgeFont* font = nullptr;
};

// An edit box of 200 x 20 at (10, 10) in a container, with a recorder.
struct EditFixture {
    explicit EditFixture(hgeFont* font, float w = 200) {
        box = new CGuiEditBox(7, font, w, 20);
        box->rect.Set(10, 10, 10 + w, 30);
        box->pListener = &rec;
        gui.AddCtrl(box);
    }
    void Frame(hgeGUIInput in) { gui.UpdateInput(0.01f, in); }
    void Click() {
        hgeGUIInput in;
        in.mx = 20;
        in.my = 20;
        Frame(in); // over
        in.lDown = in.lHeld = true;
        Frame(in);
        in.lDown = false;
        in.lHeld = false;
        in.lUp = true;
        Frame(in);
    }
    void Key(int key, int chr = 0) {
        hgeGUIInput in;
        in.mx = 20;
        in.my = 20;
        in.key = key;
        in.chr = chr;
        Frame(in);
    }
    void Type(const std::string& s) {
        for (char c : s) Key(c >= 'a' && c <= 'z' ? c - 32 : c, (unsigned char)c);
    }
    hgeGUI gui;
    CGuiEditBox* box;
    Recorder rec;
};

TEST_F(TextTest, EditBoxTypingCaretAndBackspace) {
    EditFixture f(font);
    f.Key('A', 'a');
    EXPECT_STREQ(f.box->GetText(), "") << "not editing before a click";
    f.Click();
    EXPECT_TRUE(f.box->IsEditing());
    EXPECT_EQ(f.rec.Take(), (Events{"7:1"})) << "editing begun";

    // Backspace on an untouched box sends nothing.
    f.Key(HGEK_BACKSPACE);
    EXPECT_TRUE(f.rec.Take().empty());

    f.Type("fern");
    EXPECT_STREQ(f.box->GetText(), "fern");
    EXPECT_EQ(f.box->GetCaret(), 4);
    EXPECT_EQ(f.rec.Take(), (Events{"7:0", "7:0", "7:0", "7:0"}));
    // Code page 1251: 0xE0 is a Cyrillic small a.
    f.Key('A', 0xE0);
    EXPECT_EQ((unsigned char)f.box->GetText()[4], 0xE0);
    // Control characters and the caret glyph never go in.
    f.Key(HGEK_TAB, 9);
    f.Key(0, 0x80);
    EXPECT_EQ(strlen(f.box->GetText()), 5u);
    f.rec.Take();

    f.Key(HGEK_BACKSPACE);
    f.Key(HGEK_BACKSPACE);
    EXPECT_STREQ(f.box->GetText(), "fer");
    EXPECT_EQ(f.box->GetCaret(), 3);
    EXPECT_EQ(f.rec.Take(), (Events{"7:0", "7:0"}));
    // Delete at the end removes nothing but, after an edit, reports again.
    f.Key(HGEK_DELETE);
    EXPECT_STREQ(f.box->GetText(), "fer");
    EXPECT_EQ(f.rec.Take(), (Events{"7:0"}));
    f.Key(HGEK_ESCAPE);
    EXPECT_TRUE(f.box->IsEditing());

    // The caret sits right after the last character.
    EXPECT_FLOAT_EQ(f.box->GetCaretX(), 10 + f.box->GetTextWidth("fer"));
    f.box->SetAlign(CGuiText::ALIGN_CENTER);
    EXPECT_FLOAT_EQ(f.box->GetCaretX(), 10 + 100 + f.box->GetTextWidth("fer") / 2);
    f.box->SetAlign(CGuiText::ALIGN_RIGHT);
    EXPECT_FLOAT_EQ(f.box->GetCaretX(), 10 + 200);

    // Enter ends editing, a click starts it again.
    f.Key(HGEK_ENTER);
    EXPECT_FALSE(f.box->IsEditing());
    EXPECT_EQ(f.rec.Take(), (Events{"7:1"}));
    f.Click();
    EXPECT_EQ(f.rec.Take(), (Events{"7:1"}));
    EXPECT_FALSE(f.box->IsChanged()) << "a new editing starts unchanged";

    // SetText puts the caret at the end; SetCaret outside the text does too.
    f.box->SetText("%s", "moss");
    EXPECT_EQ(f.box->GetCaret(), 4);
    f.box->SetCaret(2);
    EXPECT_EQ(f.box->GetCaret(), 2);
    f.box->SetCaret(9);
    EXPECT_EQ(f.box->GetCaret(), 4);
}

TEST_F(TextTest, EditBoxLimits) {
    // The width: a character that would make the text as wide as the box is refused.
    {
        EditFixture f(font, 60);
        f.Click();
        f.rec.Take();
        for (int i = 0; i < 40; i++) f.Type("w");
        std::string text = f.box->GetText();
        EXPECT_GT(text.size(), 0u);
        EXPECT_LT(f.box->GetTextWidth(text.c_str()), 60);
        EXPECT_GE(f.box->GetTextWidth((text + "w").c_str()), 60);
        EXPECT_EQ(f.rec.Take().size(), text.size()) << "refused characters send nothing";
    }
    // 255 characters at most, however wide the box.
    {
        EditFixture f(font, 100000);
        f.Click();
        for (int i = 0; i < 300; i++) f.Type("i");
        EXPECT_EQ(strlen(f.box->GetText()), 255u);
        f.rec.Take();
        f.Type("i");
        EXPECT_TRUE(f.rec.Take().empty());
    }
    // Tracking counts in the measure, as it does on the screen.
    CGuiText t(1);
    t.SetFont(font);
    float plain = t.GetTextWidth("abcd");
    t.fTracking = 3;
    EXPECT_FLOAT_EQ(t.GetTextWidth("abcd"), plain + 3 * 3);
}

TEST_F(TextTest, LabelsAlignAndShowTextsVerbatim) {
    CGuiText t(2);
    t.SetFont(font);
    t.rect.Set(100, 50, 100, 50);
    t.SetWidth(80);
    t.SetHeight(20);
    struct Case {
        int flags;
        float dx;
    } cases[] = {{0, 0}, {1, 80}, {2, 40}, {3, 80}, {26, 40}};
    for (const Case& c : cases) {
        t.SetAlign(c.flags);
        EXPECT_FLOAT_EQ(t.GetTextOffsetX(), c.dx) << c.flags;
    }
    t.SetPos(5, 6);
    EXPECT_FLOAT_EQ(t.rect.x2, 85);
    EXPECT_FLOAT_EQ(t.rect.y2, 26);
    // A text with a percent sign is shown as it stands (the factory's "%s").
    t.SetText("%s", "100% sure %d %s");
    EXPECT_STREQ(t.GetText(), "100% sure %d %s");
    // Cut to 255 characters.
    t.SetText("%s", std::string(400, 'x').c_str());
    EXPECT_EQ(strlen(t.GetText()), 255u);
    // Tint x control colour.
    t.SetTint(0x80FF8000);
    t.SetColor(0x80FFFFFF);
    EXPECT_EQ(t.GetDrawColor(), 0x40FF8000u);
}

TEST_F(TextTest, TypewriterRevealsOneCharacterAnUpdate) {
    CGuiTypewriterText t(3);
    t.SetFont(font);
    EXPECT_FALSE(t.bEnabled);
    t.SetText("%s", "Rose");
    EXPECT_STREQ(t.GetText(), "") << "hidden until Restart";
    t.Restart();
    EXPECT_STREQ(t.GetText(), "");
    t.Update(0.005f);
    EXPECT_STREQ(t.GetText(), "") << "the interval is 0.01 s";
    t.Update(0.006f);
    EXPECT_STREQ(t.GetText(), "R");
    t.Update(0.1f); // a long frame still shows one character
    EXPECT_STREQ(t.GetText(), "Ro");
    t.Update(0.1f);
    t.Update(0.1f);
    EXPECT_STREQ(t.GetText(), "Rose");
    EXPECT_TRUE(t.IsDone());
    t.Update(0.1f);
    EXPECT_STREQ(t.GetText(), "Rose");

    // A new text during a reveal takes nothing of the old one.
    t.Restart();
    t.Update(0.02f);
    t.SetText("%s", "Ivy");
    t.Update(0.02f);
    t.Restart();
    for (int i = 0; i < 5; i++) t.Update(0.02f);
    EXPECT_STREQ(t.GetText(), "Ivy");
    // Reset restarts; an empty text is done at once.
    t.Reset();
    EXPECT_STREQ(t.GetText(), "");
    t.SetText("%s", "");
    t.Restart();
    EXPECT_TRUE(t.IsDone());
}

TEST_F(TextTest, PlantNameText) {
    CDNATable table(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
    CDNARecord rec{};
    ASSERT_EQ(table.Set(rec, 0), 0);
    CDNARecord* stored = table.Get(0);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->hash, 0u);
    // A name from a player's plant file is shown as plain text.
    snprintf(stored->name, sizeof(stored->name), "%s", "Green 100% %s Fern");
    const uint32_t hash = stored->hash;

    CGuiPlantNameText t(5);
    t.pTable = &table;
    t.SetEmptyText("%s", "no plant");
    uint32_t watched = 0;
    t.Reset();
    EXPECT_STREQ(t.GetText(), "no plant") << "nothing watched";
    t.pWatched = &watched;
    t.Reset();
    EXPECT_STREQ(t.GetText(), "no plant") << "a hash of 0";
    watched = hash;
    t.Reset();
    EXPECT_STREQ(t.GetText(), "Green 100% %s Fern");
    watched = hash ^ 0x5A5A5A5Au;
    t.Reset();
    EXPECT_STREQ(t.GetText(), "Green 100% %s Fern") << "an unknown hash leaves the text";
}

// A text button made with no width and no sprite is as wide as its text,
// so a click on the text presses it.
TEST_F(TextTest, TextButtonWithoutWidthTakesItsTextsWidth) {
    auto* b = new CGuiTextButton(14, 0, 0, 0, 20, 0, 0, font, nullptr);
    b->SetText("Play", CGuiTextButton::ALIGN_LEFT);
    EXPECT_FLOAT_EQ(b->rect.x2 - b->rect.x1, font->GetStringWidth("Play"));
    Recorder r;
    b->pListener = &r;
    hgeGUI gui;
    gui.AddCtrl(b);
    hgeGUIInput in;
    in.mx = 3;
    in.my = 10;
    gui.UpdateInput(0.01f, in);
    in.lDown = in.lHeld = true;
    gui.UpdateInput(0.01f, in);
    EXPECT_EQ(r.Take(), Events({"14:2", "14:0"}));
    CGuiTextButton sized(15, 0, 0, 120, 20, 0, 0, font, nullptr);
    sized.SetText("Play", CGuiTextButton::ALIGN_LEFT);
    EXPECT_FLOAT_EQ(sized.rect.x2, 120) << "a width of its own stays";
}

TEST_F(TextTest, TextButton) {
    CGuiTextButton b(14, 10, 20, 120, 30, 5, 4, font, nullptr);
    b.SetText(std::string(80, 'a').c_str(), CGuiTextButton::ALIGN_CENTER);
    EXPECT_EQ(strlen(b.GetText()), 63u);
    EXPECT_FLOAT_EQ(b.fTextDx, 60);
    b.SetText("Play", CGuiTextButton::ALIGN_LEFT);
    EXPECT_FLOAT_EQ(b.fTextDx, 0);
    b.dwTextColor = 0x80102030;
    b.dwOverTextColor = 0xFF405060;
    b.SetColor(0x80FFFFFF);
    EXPECT_EQ(b.CurrentTextColor(), 0x40102030u);
    b.MouseOver(true);
    EXPECT_EQ(b.CurrentTextColor(), 0x80405060u);
    // A button: reports the press.
    Recorder r;
    b.pListener = &r;
    b.MouseLButton(true);
    b.MouseLButton(false);
    EXPECT_EQ(r.Take(), (Events{"14:0"}));
}

// The factory's text keys from the shipped window.ini.
TEST_F(TextTest, FactoryReadsTextKeys) {
    CControlCreator* text = g_pControlFactory->GetCreator(CT_TEXT);
    ASSERT_NE(text, nullptr);
    std::unique_ptr<hgeGUIObject> obj(text->Create(4, "Window.Text.Info"));
    auto* t = dynamic_cast<CGuiText*>(obj.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetAlign(), 26);
    EXPECT_FLOAT_EQ(t->rect.x2 - t->rect.x1, 260);
    EXPECT_EQ(t->GetTint(), 0xFF2B4434u);
    EXPECT_EQ(t->GetFont(), font);
    // Every widget type has a creator.
    for (int type = 0; type <= 14; type++) EXPECT_NE(g_pControlFactory->GetCreator(type), nullptr) << type;
    // A text box that wraps draws its text on more than one line inside it.
    t->SetText("%s", "A long line of text that the box wraps onto more lines.");
    const int x0 = 20, y0 = 100, w = 260, h = 200;
    t->rect.Set(float(x0), float(y0), float(x0 + w), float(y0 + h));
    ASSERT_TRUE(hge->Gfx_BeginScene(0));
    hge->Gfx_Clear(0xFFFFFFFF);
    t->Render();
    hge->Gfx_EndScene();
    std::vector<DWORD> px(size_t(w) * size_t(h));
    ASSERT_TRUE(hge->Gfx_ReadPixels(0, x0, y0, w, h, px.data()));
    int first = -1, last = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0) first = y;
                last = y;
            }
    ASSERT_GE(first, 0) << "the text is drawn";
    EXPECT_GT(float(last - first), font->GetHeight() * 1.2f) << "on two lines or more";
}

} // namespace

namespace {

// Typing through the engine's own input: the script's keys and characters
// reach the edit box as Input_GetKey and Input_GetChar give them.
TEST_F(TextTest, EditBoxTypedThroughTheEngine) {
    hgeGUI container;
    auto* box = new CGuiEditBox(9, font, 200, 20);
    box->rect.Set(10, 10, 210, 30);
    Recorder rec;
    box->pListener = &rec;
    container.AddCtrl(box);
    gui.eng.Options().scriptLines = {"click 20 20", "type Fern", "key Backspace", "key Enter", "wait 0.1"};
    gui.eng.RunFrames(40, [&](int) {
        container.Update(1.0f / 60.0f);
        return false;
    });
    EXPECT_STREQ(box->GetText(), "Fer");
    EXPECT_FALSE(box->IsEditing());
    EXPECT_EQ(rec.Take(), (Events{"9:1", "9:0", "9:0", "9:0", "9:0", "9:0", "9:1"}));
}

// A fast typist: whatever arrives within one frame (several Backspaces, a
// letter and a Backspace in either order) reaches the edit box in order.
TEST_F(TextTest, EditBoxLosesNoKeyTypedWithinOneFrame) {
    const struct {
        const char* burst; // '<' is Backspace, a letter is its key with its character
        const char* text;  // what "Fern" becomes
    } cases[] = {{"<<<", "F"}, {"<x", "Ferx"}, {"x<", "Fern"}, {"<<ab<", "Fea"}};
    for (const auto& c : cases) {
        hgeGUI container;
        auto* box = new CGuiEditBox(9, font, 200, 20);
        box->rect.Set(10, 10, 210, 30);
        container.AddCtrl(box);
        box->SetText("Fern");
        container.SetFocus(9);
        const std::string burst = c.burst;
        gui.eng.Options().onFrame = [&burst](HGE*, int frame) {
            if (frame != 2) return false;
            for (char k : burst) {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = k == '<' ? SDLK_BACKSPACE : SDL_Keycode(k);
                e.key.keysym.scancode = k == '<' ? SDL_SCANCODE_BACKSPACE : SDL_Scancode(SDL_SCANCODE_A + (k - 'a'));
                SDL_PushEvent(&e);
                if (k != '<') {
                    e = SDL_Event{};
                    e.type = SDL_TEXTINPUT;
                    e.text.text[0] = k;
                    SDL_PushEvent(&e);
                }
                e = SDL_Event{};
                e.type = SDL_KEYUP;
                e.key.keysym.sym = k == '<' ? SDLK_BACKSPACE : SDL_Keycode(k);
                e.key.keysym.scancode = k == '<' ? SDL_SCANCODE_BACKSPACE : SDL_Scancode(SDL_SCANCODE_A + (k - 'a'));
                SDL_PushEvent(&e);
            }
            return false;
        };
        gui.eng.RunFrames(12, [&](int) {
            container.Update(1.0f / 60.0f);
            return false;
        });
        gui.eng.Options().onFrame = nullptr;
        EXPECT_STREQ(box->GetText(), c.text) << "burst " << c.burst;
    }
}

} // namespace
