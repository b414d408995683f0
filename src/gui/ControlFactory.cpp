/*
 * Keeps one creator per control type and supplies the lookups that creators share. The functions
 * at the top read a control's section, find its sprite and sounds, and return the new control; the
 * constructor wraps them in CFnCreator objects and then lets the widgets add theirs. Windows fetch
 * a creator with GetCreator, and the listener set on it at that moment goes to the control being
 * built. The name helpers need g_Settings, while sprite and sound lookups answer null without
 * their managers.
 */
#include "gui/ControlFactory.h"

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gui/GuiButton.h"
#include "gui/GuiCheckBox.h"
#include "gui/GuiControl.h"
#include "gui/GuiImageButton.h"
#include "gui/GuiRadiusButton.h"
#include "hgeresource.h"
#include "hgesprite.h"

namespace {

// Type 12: `spr`, `w`/`h` (only without a sprite), `hit_radius`, `scale`, sounds.
hgeGUIObject* MakeImageButton(int id, const char* name, IGuiListener* listener) {
    // The sprite is looked up first because its size is the default for w and h. Without a sprite
    // the button is still made, with a size of 0 unless the section gives one.
    hgeSprite* spr = CControlFactory::FindSprite(CControlFactory::ReadName(name, "spr", CControlFactory::ResName("spr", name)));
    float w = g_Settings.GetFloat(name, "w", spr ? spr->GetWidth() : 0.0f);
    float h = g_Settings.GetFloat(name, "h", spr ? spr->GetHeight() : 0.0f);
    float hitRadius = g_Settings.GetFloat(name, "hit_radius", 1.0f);
    float scale = g_Settings.GetFloat(name, "scale", 1.0f);
    CGuiImageButton* b = new CGuiImageButton(id, spr, scale, hitRadius, w, h);
    b->pListener = listener;
    CControlFactory::ReadSounds(b, name);
    return b;
}

// Type 13: the sprite is always "spr" + name; without it no control is made.
hgeGUIObject* MakeCheckBox(int id, const char* name, IGuiListener* listener) {
    hgeSprite* spr = CControlFactory::FindSprite(CControlFactory::ResName("spr", name));
    if (!spr) return nullptr;
    CGuiCheckBox* b = new CGuiCheckBox(id, spr);
    b->pListener = listener;
    // Only the default press sound is set; the section's sound keys are not read for this type.
    b->SetPressSound(CControlFactory::FindSound(kSoundButtonPress));
    return b;
}

// Type 15: the sprite is always "spr" + name; without it no control is made.
hgeGUIObject* MakeButton(int id, const char* name, IGuiListener* listener) {
    hgeSprite* spr = CControlFactory::FindSprite(CControlFactory::ResName("spr", name));
    // Returning before anything is allocated leaves nothing to free.
    if (!spr) return nullptr;
    CGuiButton::Desc desc;
    desc.fHitRadius = g_Settings.GetFloat(name, "hit_radius", 1.0f);
    desc.pSprite = spr;
    CGuiButton* b = new CGuiButton(id, desc);
    b->pListener = listener;
    CControlFactory::ReadSounds(b, name);
    return b;
}

// Type 18: `spr`, `hit_radius`, `w`/`h`, `color`; texture and texture
// position from the sprite (none without one); sounds.
hgeGUIObject* MakeRadiusButton(int id, const char* name, IGuiListener* listener) {
    hgeSprite* spr = CControlFactory::FindSprite(CControlFactory::ReadName(name, "spr", CControlFactory::ResName("spr", name)));
    float hitRadius = g_Settings.GetFloat(name, "hit_radius", 1.0f);
    float w = g_Settings.GetFloat(name, "w", spr ? spr->GetWidth() : 0.0f);
    float h = g_Settings.GetFloat(name, "h", spr ? spr->GetHeight() : 0.0f);
    // These zeros stay when there is no sprite, giving a button without a texture.
    HTEXTURE tex = 0;
    float tx = 0, ty = 0, tw = 0, th = 0;
    if (spr) {
        tex = spr->GetTexture();
        spr->GetTextureRect(&tx, &ty, &tw, &th);
    }
    CGuiRadiusButton* b = new CGuiRadiusButton(id, 0, 0, w, h, tex, tx, ty, hitRadius);
    if (spr && spr->GetTextureSource()) b->SetTextureSource(spr->GetTextureSource());
    b->color = g_Settings.GetColor(name, "color", "FFFFFFFF");
    b->pListener = listener;
    CControlFactory::ReadSounds(b, name);
    return b;
}

} // namespace

CControlFactory::CControlFactory() {
    SetCreator(CT_IMAGE_BUTTON, new CFnCreator(MakeImageButton));
    SetCreator(CT_CHECK_BOX, new CFnCreator(MakeCheckBox));
    SetCreator(CT_BUTTON, new CFnCreator(MakeButton));
    SetCreator(CT_RADIUS_BUTTON, new CFnCreator(MakeRadiusButton));
    // Runs last, so a widget creator registered for one of the types above would replace it.
    RegisterWidgetCreators(*this);
}

CControlFactory::~CControlFactory() {
    for (CControlCreator*& c : m_Creators) {
        delete c;
        c = nullptr;
    }
}

CControlCreator* CControlFactory::GetCreator(int type) const {
    return (type >= 0 && type < CT_COUNT) ? m_Creators[type] : nullptr;
}

// Ownership passes on every path, even when the type is refused, so the caller must not delete the
// creator afterwards. Replacing a creator also invalidates pointers that GetCreator gave out for
// that type earlier.
void CControlFactory::SetCreator(int type, CControlCreator* creator) {
    if (type < 0 || type >= CT_COUNT) {
        delete creator;
        return;
    }
    // Installing the same creator again must not delete the object that is about to be stored.
    if (m_Creators[type] != creator) delete m_Creators[type];
    m_Creators[type] = creator;
    // Clears a listener set before installation, so controls are not tied to it by accident.
    if (creator) creator->SetListener(nullptr);
}

std::string CControlFactory::ResName(const char* prefix, const char* name, const char* suffix) {
    // Null parts count as empty, since building a std::string from a null pointer is undefined.
    // "spr", "Button.OK" and ".Back" give "sprButton.OK.Back".
    return std::string(prefix ? prefix : "") + (name ? name : "") + (suffix ? suffix : "");
}

hgeSprite* CControlFactory::FindSprite(const std::string& name) {
    return (g_pResources && !name.empty()) ? g_pResources->GetSprite(name.c_str()) : nullptr;
}

hgeFont* CControlFactory::FindFont(const std::string& name) {
    return (g_pResources && !name.empty()) ? g_pResources->GetFont(name.c_str()) : nullptr;
}

hgeParticleSystem* CControlFactory::FindParticles(const std::string& name) {
    return (g_pResources && !name.empty()) ? g_pResources->GetParticleSystem(name.c_str()) : nullptr;
}

std::string CControlFactory::ReadName(const char* section, const char* key, const std::string& def) {
    const char* v = g_Settings.GetString(section, key, def.c_str());
    return v ? std::string(v) : def;
}

CSound* CControlFactory::FindSound(const char* value) {
    // Only the first character is tested, so "0" silences a control, but a sound whose name starts
    // with 0 can never be found either.
    if (!value || !value[0] || value[0] == '0' || !g_pSoundManager) return nullptr;
    return g_pSoundManager->Find(value);
}

CSound* CControlFactory::ReadSound(const char* section, const char* key, const char* def) {
    // The default applies through the settings lookup, so a section that writes "0" gets silence
    // and not the default sound.
    return FindSound(g_Settings.GetString(section, key, def));
}

void CControlFactory::ReadSounds(CGuiControl* ctrl, const char* section) {
    if (!ctrl) return;
    ctrl->SetOverSound(ReadSound(section, "sound_over", kSoundButtonOver));
    ctrl->SetPressSound(ReadSound(section, "sound_press", kSoundButtonPress));
}
