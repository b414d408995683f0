// A window built by the control factory from a window.ini fixture and a
// resource script: offsets from the window's section, sprites "spr" + name,
// shared sounds by section name, texts "%s.%s" from strCommon, listeners.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "GuiCoreTestUtil.h"
#include "HeadlessEngine.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/Dialog.h"
#include "gui/EventMap.h"
#include "gui/GuiButton.h"
#include "gui/GuiCheckBox.h"
#include "gui/GuiControl.h"
#include "gui/GuiImageButton.h"
#include "gui/GuiRadiusButton.h"
#include "hgeresource.h"

using namespace guitest;

namespace {

const char* const kWindowIni =
    "[Window.Sample]\nx=100\ny=50\n"
    "Button.Play=10,20\nCheck.Music=0,40\nImage.Logo=200,0\nTab.Leaves=5,5\nButton.Missing=1,1\nButton.Yes=7,8\n"
    "[Button.Play]\nhit_radius=1.5\nsound_over=\"0\"\nsound_press=Sound.Custom\n"
    "[Image.Logo]\nspr=sprOther\nscale=2\nsound_over=\"\"\nsound_press=Sound.Unknown\n"
    "[Tab.Leaves]\ncolor=80FFFFFF\nw=15\nsound_over=0abc\n"
    "[Button.Quiet]\nsound_press=sound.custom\n";

class SampleWindow : public CDialog {
public:
    SampleWindow() {
        SetSectionName("Window.Sample");
        SetPosFromIni();
        CControlFactory& f = *g_pControlFactory;
        {
            CCreatorListenerScope scope(f.GetCreator(CT_BUTTON), &events);
            CreateAndAddCtrl(1, GetSectionName(), "Button.Play", f.GetCreator(CT_BUTTON));
            CreateAndAddCtrl(5, GetSectionName(), "Button.Missing", f.GetCreator(CT_BUTTON));
            // Made from one look, placed by another key.
            AddCtrl(GetSectionName(), "Button.Yes", f.GetCreator(CT_BUTTON)->Create(6, "Button.Play"));
        }
        {
            CCreatorListenerScope scope(f.GetCreator(CT_CHECK_BOX), &events);
            CreateAndAddCtrl(2, GetSectionName(), "Check.Music", f.GetCreator(CT_CHECK_BOX));
        }
        CreateAndAddCtrl(3, GetSectionName(), "Image.Logo", f.GetCreator(CT_IMAGE_BUTTON));
        CreateAndAddCtrl(4, GetSectionName(), "Tab.Leaves", f.GetCreator(CT_RADIUS_BUTTON));
        events.Bind(1, GUI_EVENT_PRESS, &SampleWindow::OnPlay);
    }
    void OnPlay() { plays++; }
    CGuiControl* Ctrl(int id) const { return dynamic_cast<CGuiControl*>(GetGui()->GetCtrl(id)); }
    CEventMap<SampleWindow> events{this};
    int plays = 0;
};

class FactoryTest : public ::testing::Test {
protected:
    FactoryTest() : eng(1.0f / 60.0f, false) {
        std::ofstream(dir.Path() + "/window.ini", std::ios::binary) << kWindowIni;
        std::ofstream(dir.Path() + "/common.txt", std::ios::binary)
            << "Window.Sample.Title = \"Hello\"\n";
        std::ofstream(dir.Path() + "/test.res", std::ios::binary)
            << "[Sprite sprButton.Play]\nrect = 0,0,40,20\n"
               "[Sprite sprCheck.Music]\nrect = 0,0,16,16\n"
               "[Sprite sprImage.Logo]\nrect = 0,0,50,30\n"
               "[Sprite sprOther]\nrect = 0,0,8,8\n"
               "[Sprite sprTab.Leaves]\nrect = 10,20,30,12\n"
               "[StringTable strCommon]\nfile = "
            << dir.Path() << "/common.txt\n";
        g_Settings.Registry().SetFilesForTest({{"window", dir.Path() + "/window.ini"}});
        g_Settings.Registry().Load("");
        g_pResources = new hgeResourceManager((dir.Path() + "/test.res").c_str());
        g_pSoundManager = new CSoundManager;
        over = MakeSound(1);
        press = MakeSound(2);
        custom = MakeSound(3);
        g_pSoundManager->Register(over, "Sound.defaultButtonOver");
        g_pSoundManager->Register(press, "Sound.defaultButtonPress");
        g_pSoundManager->Register(custom, "Sound.Custom");
        g_pControlFactory = new CControlFactory;
    }
    ~FactoryTest() override {
        guisupport::DeleteGuiGlobals();
        g_Settings.Registry().SetFilesForTest({});
    }
    HeadlessEngine eng; // the engine instance the resource manager loads through
    EngineSwap swap;    // `hge`: reads the ini from disk, counts the sounds
    TempFolder dir;
    CSound *over, *press, *custom;
};

TEST_F(FactoryTest, WindowBuiltFromIni) {
    SampleWindow w;
    EXPECT_EQ(w.GetX(), 100);
    EXPECT_EQ(w.GetY(), 50);

    // Four-frame button: offset, hit radius, sounds "0" (none) and by name.
    CGuiButton* play = dynamic_cast<CGuiButton*>(w.Ctrl(1));
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->rect.x1, 110);
    EXPECT_FLOAT_EQ(play->rect.y1, 70);
    EXPECT_FLOAT_EQ(play->rect.x2, 170);
    EXPECT_FLOAT_EQ(play->rect.y2, 100);
    EXPECT_EQ(play->GetOverSound(), nullptr);
    EXPECT_EQ(play->GetPressSound(), custom);
    EXPECT_EQ(play->pListener, &w.events);

    // A button whose sprite is missing is not made: nothing with id 5.
    EXPECT_EQ(w.GetGui()->GetCtrl(5), nullptr);
    // Made from "Button.Play", placed by "Button.Yes".
    ASSERT_NE(w.Ctrl(6), nullptr);
    EXPECT_FLOAT_EQ(w.Ctrl(6)->rect.x1, 107);
    EXPECT_FLOAT_EQ(w.Ctrl(6)->rect.y1, 58);

    CGuiCheckBox* check = dynamic_cast<CGuiCheckBox*>(w.Ctrl(2));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetPressSound(), press);
    EXPECT_EQ(check->GetOverSound(), nullptr);
    EXPECT_FLOAT_EQ(check->rect.y1, 90);

    // Image button: `spr` names another sprite; "" and an unknown sound give none.
    CGuiImageButton* img = dynamic_cast<CGuiImageButton*>(w.Ctrl(3));
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->rect.x2 - img->rect.x1, 16);
    EXPECT_EQ(img->GetOverSound(), nullptr);
    EXPECT_EQ(img->GetPressSound(), nullptr);
    EXPECT_EQ(img->pListener, nullptr) << "made after the scope ended";

    // Tab button: `w` from the ini, `h` from the sprite, colour, default press sound.
    CGuiRadiusButton* tab = dynamic_cast<CGuiRadiusButton*>(w.Ctrl(4));
    ASSERT_NE(tab, nullptr);
    EXPECT_FLOAT_EQ(tab->rect.x2 - tab->rect.x1, 15);
    EXPECT_FLOAT_EQ(tab->rect.y2 - tab->rect.y1, 12);
    EXPECT_EQ(tab->color, 0x80FFFFFFu);
    EXPECT_EQ(tab->GetOverSound(), nullptr) << "a value beginning with 0 means none";
    EXPECT_EQ(tab->GetPressSound(), press);

    // The texts: "<section>.<key>" of strCommon.
    EXPECT_STREQ(w.GetText("Title"), "Hello");
    EXPECT_EQ(w.GetText("Nope"), nullptr);

    // A press reaches the window's handler and plays the named sound.
    play->MouseLButton(true);
    play->MouseLButton(false);
    EXPECT_EQ(w.plays, 1);
    EXPECT_EQ(swap.engine.plays[3], 1);
}

TEST_F(FactoryTest, CreatorsAndListenerScope) {
    CControlFactory& f = *g_pControlFactory;
    EXPECT_EQ(f.GetCreator(-1), nullptr);
    EXPECT_EQ(f.GetCreator(CT_COUNT), nullptr);
    for (int t : {int(CT_IMAGE_BUTTON), int(CT_CHECK_BOX), int(CT_BUTTON), int(CT_RADIUS_BUTTON)}) {
        ASSERT_NE(f.GetCreator(t), nullptr) << t;
        EXPECT_EQ(f.GetCreator(t)->GetListener(), nullptr) << t;
    }

    Recorder outer, inner;
    CControlCreator* c = f.GetCreator(CT_BUTTON);
    {
        CCreatorListenerScope a(c, &outer);
        {
            CCreatorListenerScope b(c, &inner); // a window built inside another's construction
            EXPECT_EQ(c->GetListener(), &inner);
        }
        EXPECT_EQ(c->GetListener(), &outer);
    }
    EXPECT_EQ(c->GetListener(), nullptr);

    // Sound values: empty, "0...", unknown and miscased names give none.
    for (const char* v : {"", "0", "0abc", "Sound.Unknown", "sound.custom"}) EXPECT_EQ(CControlFactory::FindSound(v), nullptr) << v;
    EXPECT_EQ(CControlFactory::FindSound("Sound.Custom"), custom);
    EXPECT_EQ(CControlFactory::ReadSound("Button.Quiet", "sound_press", "Sound.Custom"), nullptr);

    // A check box without its sprite is not made; an image button without one is an empty area.
    EXPECT_EQ(f.GetCreator(CT_CHECK_BOX)->Create(1, "Check.None"), nullptr);
    std::unique_ptr<hgeGUIObject> area(f.GetCreator(CT_IMAGE_BUTTON)->Create(1, "Image.None"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->rect.x2, 0);

    // A replaced creator is deleted; an out-of-range type is refused.
    f.SetCreator(CT_BUTTON, new CFnCreator([](int, const char*, IGuiListener*) { return nullptr; }));
    EXPECT_EQ(f.GetCreator(CT_BUTTON)->Create(1, "Button.Play"), nullptr);
    struct Counted : CFnCreator {
        explicit Counted(bool* gone) : CFnCreator(nullptr), m_gone(gone) {}
        ~Counted() override { *m_gone = true; }
        bool* m_gone;
    };
    for (int type : {99, -1, int(CT_COUNT)}) {
        bool gone = false;
        f.SetCreator(type, new Counted(&gone));
        EXPECT_TRUE(gone) << type << ": refused and deleted, never kept";
        EXPECT_EQ(f.GetCreator(type), nullptr) << type;
    }
    bool replaced = false;
    f.SetCreator(CT_BUTTON, new Counted(&replaced));
    f.SetCreator(CT_BUTTON, new CFnCreator(nullptr));
    EXPECT_TRUE(replaced) << "a replaced creator is deleted";
}

} // namespace
