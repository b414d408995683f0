// CControlFactory: the one registry of control creators, one for each of the
// 19 control types (g_pControlFactory, made by GameMain after the sound
// manager). A window takes the creator of a type, sets its listener to its
// event map, creates its controls (CWindow::CreateAndAddCtrl) and sets the
// listener back to null (CCreatorListenerScope does both).
//
// A control's name is at once the window.ini section of its look, the key of
// the window's section that places it ("dx,dy"), and the base of its default
// resource names: "spr" + name for its sprite, "par" + name for a particle
// system, "spr" + name + ".Back" (".Head", ".Stretch", ".Top", ".Color",
// ".StretchPic", ".InitPos", ".Bar") for the parts of sliders and list boxes.
//
// How a creator builds a control: the section is the name; the default
// resource names are formed from it; the keys are read from that section
// with g_Settings (their defaults at the point of reading); the control is
// made and given the values; the creator's listener is handed over when the
// type takes one (pListener of a CGuiControl, or the widget's own field);
// the sounds "sound_over" (default "Sound.defaultButtonOver") and
// "sound_press" (default "Sound.defaultButtonPress") are looked up with
// ReadSound. Some types answer null when a resource is missing.
//
// Registration: the constructor installs the button creators of this folder
// (types 12, 13, 15, 18), then calls RegisterWidgetCreators (defined in
// src/gui/WidgetCreators.cpp by the widgets: types 0 to 11 and 14), which
// installs its creators with SetCreator. Types 16 (CMenuLockButton) and 17
// (CMapLevelButton) are installed the same way by the screens that own those
// classes. A type nobody installed has no creator (GetCreator answers null)
// and CreateAndAddCtrl with a null creator adds nothing.
#pragma once

#include <functional>
#include <string>

#include "hge.h"

class CControlCreator;
class CGuiControl;
class CSound;
class IGuiListener;
class hgeGUIObject;
class hgeSprite;
class hgeFont;
class hgeParticleSystem;

enum EControlType {
    CT_PICTURE = 0,           // CGuiPicture
    CT_PULSE_PICTURE = 1,     // CGuiPulsePicture
    CT_TEXT = 2,              // CGuiText
    CT_TYPEWRITER_TEXT = 3,   // CGuiTypewriterText
    CT_EDIT_BOX = 4,          // CGuiEditBox
    CT_PLANT_NAME_TEXT = 5,   // CGuiPlantNameText
    CT_TEXT_LIST_BOX = 6,     // CGuiTextListBox
    CT_PARTICLES = 7,         // CGuiParticles
    CT_SLIDER = 8,            // CGuiSlider
    CT_VALUE_SLIDER = 9,      // CGuiValueSlider
    CT_COLOR_SLIDER = 10,     // CGuiColorSlider
    CT_STRETCH_SLIDER_EX = 11, // CGuiStretchSliderEx
    CT_IMAGE_BUTTON = 12,     // CGuiImageButton
    CT_CHECK_BOX = 13,        // CGuiCheckBox
    CT_TEXT_BUTTON = 14,      // CGuiTextButton
    CT_BUTTON = 15,           // CGuiButton
    CT_MENU_LOCK_BUTTON = 16, // CMenuLockButton
    CT_MAP_LEVEL_BUTTON = 17, // CMapLevelButton
    CT_RADIUS_BUTTON = 18,    // CGuiRadiusButton
    CT_COUNT = 19
};

class CControlCreator {
public:
    virtual ~CControlCreator() = default;
    // The listener the next controls get; null for none.
    virtual void SetListener(IGuiListener* listener) { m_pListener = listener; }
    // Builds a control from the section `name`; null when the type cannot be
    // made without a missing resource.
    virtual hgeGUIObject* Create(int id, const char* name) = 0;

    IGuiListener* GetListener() const { return m_pListener; }

protected:
    IGuiListener* m_pListener = nullptr;
};

// A creator from a function: fn (id, name, listener) builds the control.
class CFnCreator : public CControlCreator {
public:
    using Fn = std::function<hgeGUIObject*(int id, const char* name, IGuiListener* listener)>;
    explicit CFnCreator(Fn fn) : m_Fn(std::move(fn)) {}
    hgeGUIObject* Create(int id, const char* name) override {
        return (m_Fn && name) ? m_Fn(id, name, m_pListener) : nullptr;
    }

private:
    Fn m_Fn;
};

// Sets a creator's listener for a batch of controls and puts the previous
// one back at the end, so a window built inside another's construction never
// leaves its listener behind.
class CCreatorListenerScope {
public:
    CCreatorListenerScope(CControlCreator* creator, IGuiListener* listener)
        : m_pCreator(creator), m_pPrevious(creator ? creator->GetListener() : nullptr) {
        if (m_pCreator) m_pCreator->SetListener(listener);
    }
    ~CCreatorListenerScope() {
        if (m_pCreator) m_pCreator->SetListener(m_pPrevious);
    }
    CCreatorListenerScope(const CCreatorListenerScope&) = delete;
    CCreatorListenerScope& operator=(const CCreatorListenerScope&) = delete;

private:
    CControlCreator* m_pCreator;
    IGuiListener* m_pPrevious;
};

class CControlFactory {
public:
    static constexpr size_t kMaxFormedName = 79; // longest name formed from a control's name

    // Every creator starts with no listener.
    CControlFactory();
    ~CControlFactory(); // deletes the creators
    CControlFactory(const CControlFactory&) = delete;
    CControlFactory& operator=(const CControlFactory&) = delete;

    // The creator of a type; null when out of range or not installed.
    CControlCreator* GetCreator(int type) const;
    // Takes ownership; a creator already installed for the type is deleted.
    void SetCreator(int type, CControlCreator* creator);

    // Helpers for creators.
    // prefix + name + suffix ("spr", "Button.OK", ".Back").
    static std::string ResName(const char* prefix, const char* name, const char* suffix = "");
    // Resource lookups by name; null when there is no resource manager or no such resource.
    static hgeSprite* FindSprite(const std::string& name);
    static hgeFont* FindFont(const std::string& name);
    static hgeParticleSystem* FindParticles(const std::string& name);
    // The string `key` of the section read as a resource name, defaulting to def.
    static std::string ReadName(const char* section, const char* key, const std::string& def);
    // A shared sound by its value: empty, or beginning with '0', means none;
    // so does a name the sound manager does not know.
    static CSound* FindSound(const char* value);
    // FindSound of the string `key` of the section (default def).
    static CSound* ReadSound(const char* section, const char* key, const char* def);
    // "sound_over" and "sound_press" of the section into the control.
    static void ReadSounds(CGuiControl* ctrl, const char* section);

private:
    CControlCreator* m_Creators[CT_COUNT] = {};
};

// Installs the creators of the widgets (types 0 to 11 and 14); defined in
// src/gui/WidgetCreators.cpp. Called by the factory's constructor.
void RegisterWidgetCreators(CControlFactory& factory);
