// The control creators of the widgets (control types 0 to 11 and 14): each
// reads its control's look section of window.ini, with the defaults at the
// point of reading, and builds the control.
#include <string>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "gui/GuiColorSlider.h"
#include "gui/GuiEditBox.h"
#include "gui/GuiParticles.h"
#include "gui/GuiPicture.h"
#include "gui/GuiPlantNameText.h"
#include "gui/GuiPulsePicture.h"
#include "gui/GuiSlider.h"
#include "gui/GuiStretchSliderEx.h"
#include "gui/GuiText.h"
#include "gui/GuiTextButton.h"
#include "gui/GuiTextListBox.h"
#include "gui/GuiTypewriterText.h"
#include "gui/GuiValueSlider.h"
#include "hgefont.h"
#include "hgeparticle.h"
#include "hgesprite.h"

namespace {

using F = CControlFactory;

// The section's key names the sprite; its default is the resource name built from "spr", the
// control's name and the suffix. Parts of one control therefore need different suffixes to get
// different default sprites.
hgeSprite* ReadSprite(const char* name, const char* key, const char* suffix) {
    return F::FindSprite(F::ReadName(name, key, F::ResName("spr", name, suffix)));
}

// Callers allow for a null font wherever they take a default from it.
hgeFont* ReadFont(const char* name) { return F::FindFont(F::ReadName(name, "font", "defaultFont")); }

// Picture keys (types 0 and 1).
void ApplyPictureKeys(CGuiPicture* p, const char* name, IGuiListener* listener) {
    // The default 0 doubles as "no tint": the picture then keeps the tint it was constructed with,
    // so a section cannot ask for the colour value 0 itself.
    DWORD tint = g_Settings.GetColor(name, "color", "0");
    if (tint != 0) p->SetTint(tint);
    float xs = g_Settings.GetFloat(name, "xs", 1.0f);
    float ys = g_Settings.GetFloat(name, "ys", 1.0f);
    p->SetAngle(g_Settings.GetFloat(name, "ang", 0.0f));
    p->SetUseHotSpot(g_Settings.GetInt(name, "use_hotspot", 0) != 0);
    p->SetScale(xs, ys);
    p->pListener = listener;
}

hgeGUIObject* MakePicture(int id, const char* name, IGuiListener* listener) {
    CGuiPicture* p = new CGuiPicture(id, ReadSprite(name, "spr", ""));
    ApplyPictureKeys(p, name, listener);
    return p;
}

hgeGUIObject* MakePulsePicture(int id, const char* name, IGuiListener* listener) {
    CGuiPulsePicture* p = new CGuiPulsePicture(id, ReadSprite(name, "spr", ""));
    // The pulse picture is handled as a plain CGuiPicture here, so a key added to ApplyPictureKeys
    // reaches both kinds.
    ApplyPictureKeys(p, name, listener);
    return p;
}

// Text keys (types 2, 3 and 5); the initial text is shown as it stands.
void ApplyTextKeys(CGuiText* t, const char* name) {
    hgeFont* font = ReadFont(name);
    t->SetFont(font);
    float w = g_Settings.GetFloat(name, "w", 0.0f);
    float h = g_Settings.GetFloat(name, "h", 0.0f);
    t->fScale = g_Settings.GetFloat(name, "scale", 1.0f);
    t->fSpacing = g_Settings.GetFloat(name, "spacing", 1.0f);
    // Tracking defaults to the font's own value, while scale and spacing default to 1 whatever the
    // font.
    t->fTracking = g_Settings.GetFloat(name, "tracking", font ? font->GetTracking() : 0.0f);
    t->SetTint(g_Settings.GetColor(name, "color", "FFFFFFFF"));
    t->SetWidth(w);
    t->SetHeight(h);
    t->SetAlign(g_Settings.GetInt(name, "align", 0));
    // Passed as an argument of "%s", so a percent sign in the section's text stays plain text. It
    // comes after the font, size and alignment, so the text is set on a label that is already laid
    // out.
    t->SetText("%s", g_Settings.GetString(name, "text", ""));
}

// Labels take no listener; the unused parameter keeps the signature the same as that of the other
// makers, which are all wrapped by CFnCreator.
hgeGUIObject* MakeText(int id, const char* name, IGuiListener*) {
    CGuiText* t = new CGuiText(id);
    ApplyTextKeys(t, name);
    return t;
}

hgeGUIObject* MakeTypewriterText(int id, const char* name, IGuiListener*) {
    CGuiTypewriterText* t = new CGuiTypewriterText(id);
    // The label is already a full typewriter when its text is set here, so the text starts hidden
    // and needs Restart to appear.
    ApplyTextKeys(t, name);
    return t;
}

hgeGUIObject* MakePlantNameText(int id, const char* name, IGuiListener*) {
    CGuiPlantNameText* t = new CGuiPlantNameText(id);
    ApplyTextKeys(t, name);
    // The section's text becomes the one for the empty state, and then the label itself is
    // blanked. The order matters: blanking first would make GetText hand over an empty string.
    t->SetEmptyText("%s", t->GetText());
    t->SetText("%s", "");
    return t;
}

hgeGUIObject* MakeEditBox(int id, const char* name, IGuiListener* listener) {
    // Font and size are constructor arguments here, so they are read before the box exists, unlike
    // for labels, which get theirs through setters. The initial text comes from the key "default",
    // not "text".
    hgeFont* font = ReadFont(name);
    float w = g_Settings.GetFloat(name, "w", 200.0f);
    float h = g_Settings.GetFloat(name, "h", 20.0f);
    CGuiEditBox* e = new CGuiEditBox(id, font, w, h);
    e->fScale = g_Settings.GetFloat(name, "scale", 1.0f);
    e->fSpacing = g_Settings.GetFloat(name, "spacing", 1.0f);
    e->SetTint(g_Settings.GetColor(name, "color", "FFFFFFFF"));
    e->SetText("%s", g_Settings.GetString(name, "default", ""));
    e->pListener = listener;
    return e;
}

hgeGUIObject* MakeTextListBox(int id, const char* name, IGuiListener* listener) {
    CGuiTextListBox::Desc d;
    d.font = ReadFont(name);
    // The bar sprite goes by the control's name plus ".Bar" unless the section names another.
    d.bar = F::FindSprite(F::ReadName(name, "bar", F::ResName("spr", name, ".Bar")));
    d.rows = g_Settings.GetInt(name, "rows", 10);
    // Without item_height a row is as high as the font: a font 18 high gives 18, no font gives 0.
    // The value of font_scale does not enter this default.
    d.itemHeight = g_Settings.GetFloat(name, "item_height", d.font ? d.font->GetHeight() : 0.0f);
    d.fontScale = g_Settings.GetFloat(name, "font_scale", 1.0f);
    CGuiTextListBox* b = new CGuiTextListBox(id, d);
    b->dwTextColor = g_Settings.GetColor(name, "colorText", "FF000000");
    b->dwSelTextColor = g_Settings.GetColor(name, "colorTextSel", "FFFFFFFF");
    b->dwBarColor = g_Settings.GetColor(name, "colorBar", "FF000000");
    // A list without sounds of its own uses the same default sounds as the buttons.
    b->pOverSound = F::ReadSound(name, "sound_over", kSoundButtonOver);
    b->pPressSound = F::ReadSound(name, "sound_press", kSoundButtonPress);
    b->pListener = listener;
    return b;
}

hgeGUIObject* MakeParticles(int id, const char* name, IGuiListener*) {
    // The default name uses the prefix "par" and no suffix, as the control has only this one
    // resource.
    hgeParticleSystem* ps = F::FindParticles(F::ReadName(name, "par", F::ResName("par", name)));
    CGuiParticles* p = new CGuiParticles(id, ps);
    p->SetLifeTime(g_Settings.GetFloat(name, "life_time", -1.0f));
    return p;
}

// The keys that all the slider makers below have in common, read in one place so that a change of
// name or default reaches each of them.
struct SliderKeys {
    hgeSprite* back;
    hgeSprite* head;
    hgeSprite* stretch;
    hgeSprite* top;
    float headSpacing;
    float initPos;
};

// Each part has its own key and its own suffix: for a control named "A", the head is looked up by
// spr_head and defaults to the name built from "A" and ".Head".
SliderKeys ReadSliderKeys(const char* name) {
    SliderKeys k;
    k.back = ReadSprite(name, "spr_back", ".Back");
    k.head = ReadSprite(name, "spr_head", ".Head");
    k.stretch = ReadSprite(name, "spr_stretch", ".Stretch");
    k.top = ReadSprite(name, "spr_top", ".Top");
    k.headSpacing = g_Settings.GetFloat(name, "head_spacing", 0.0f);
    k.initPos = g_Settings.GetFloat(name, "stretch_init_pos", 0.0f);
    return k;
}

// A slider of the common kind (plain or value) from its section's keys.
template <class Slider>
Slider* MakeCommonSlider(int id, const char* name, IGuiListener* listener) {
    // Slider must offer this six-argument constructor, SetTop and pListener. CGuiValueSlider does,
    // since it inherits the constructors of CGuiSlider.
    SliderKeys k = ReadSliderKeys(name);
    Slider* s = new Slider(id, k.back, k.head, k.stretch, k.headSpacing, k.initPos);
    s->SetTop(k.top);
    s->pListener = listener;
    return s;
}

hgeGUIObject* MakeSlider(int id, const char* name, IGuiListener* listener) {
    return MakeCommonSlider<CGuiSlider>(id, name, listener);
}

// The slider comes out unbound: until its owner calls Bind, SetValue changes nothing and GetValue
// answers the minimum.
hgeGUIObject* MakeValueSlider(int id, const char* name, IGuiListener* listener) {
    return MakeCommonSlider<CGuiValueSlider>(id, name, listener);
}

hgeGUIObject* MakeColorSlider(int id, const char* name, IGuiListener* listener) {
    SliderKeys k = ReadSliderKeys(name);
    hgeSprite* colour = ReadSprite(name, "spr_color", ".Color");
    float sw = g_Settings.GetFloat(name, "color_spacing_w", 0.0f);
    float sh = g_Settings.GetFloat(name, "color_spacing_h", 0.0f);
    // The three extra arguments for the colour sprite and its spacing keep this slider out of
    // MakeCommonSlider.
    CGuiColorSlider* s = new CGuiColorSlider(id, k.back, k.head, k.stretch, k.headSpacing, k.initPos, colour, sw, sh);
    s->SetTop(k.top);
    s->pListener = listener;
    return s;
}

hgeGUIObject* MakeStretchSliderEx(int id, const char* name, IGuiListener* listener) {
    SliderKeys k = ReadSliderKeys(name);
    hgeSprite* pic = ReadSprite(name, "spr_stretch_pic", ".StretchPic");
    // Not to be confused with k.initPos: this is the sprite named by spr_init_pos, while k.initPos
    // is the number from stretch_init_pos.
    hgeSprite* initPos = ReadSprite(name, "spr_init_pos", ".InitPos");
    CGuiStretchSliderEx* s = new CGuiStretchSliderEx(id, k.back, k.head, k.stretch, k.headSpacing, k.initPos, pic);
    s->SetTop(k.top);
    s->SetInitPosSprite(initPos);
    s->SetAlphaRange(g_Settings.GetFloat(name, "alfa_min", 0.2f), g_Settings.GetFloat(name, "alfa_max", 1.0f));
    s->pListener = listener;
    return s;
}

hgeGUIObject* MakeTextButton(int id, const char* name, IGuiListener* listener) {
    hgeSprite* spr = ReadSprite(name, "spr", "");
    hgeFont* font = ReadFont(name);
    float w = g_Settings.GetFloat(name, "w", 0.0f);
    float h = g_Settings.GetFloat(name, "h", 0.0f);
    // A size of 0, or none, means "take it from the sprite": a sprite of 120 x 30 gives a button
    // of 120 x 30. Without a sprite the height falls back on the font, but the width stays 0 and
    // has to come from the section.
    if (w == 0) w = spr ? spr->GetWidth() : 0.0f;
    if (h == 0) h = spr ? spr->GetHeight() : (font ? font->GetHeight() : 0.0f);
    float ty = g_Settings.GetFloat(name, "txt_y", 0.0f);
    float tx = g_Settings.GetFloat(name, "txt_x", 0.0f); // left alignment below puts it back to 0
    CGuiTextButton* b = new CGuiTextButton(id, 0, 0, w, h, tx, ty, font, spr);
    b->fSpacing = g_Settings.GetFloat(name, "spacing", font ? font->GetSpacing() : 1.0f);
    b->dwTextColor = g_Settings.GetColor(name, "colorText", "FF000000");
    b->dwOverTextColor = g_Settings.GetColor(name, "colorTextOver", "FF000000");
    b->SetText(g_Settings.GetString(name, "text", ""), CGuiTextButton::ALIGN_LEFT);
    b->pListener = listener;
    F::ReadSounds(b, name);
    return b;
}

} // namespace

// Has to run before windows are built, because they fetch creators by type while they add their
// controls, as the constructor of COptionsWindow does. A new widget needs its maker above and a
// line here under its own type.
void RegisterWidgetCreators(CControlFactory& factory) {
    factory.SetCreator(CT_PICTURE, new CFnCreator(MakePicture));
    factory.SetCreator(CT_PULSE_PICTURE, new CFnCreator(MakePulsePicture));
    factory.SetCreator(CT_TEXT, new CFnCreator(MakeText));
    factory.SetCreator(CT_TYPEWRITER_TEXT, new CFnCreator(MakeTypewriterText));
    factory.SetCreator(CT_EDIT_BOX, new CFnCreator(MakeEditBox));
    factory.SetCreator(CT_PLANT_NAME_TEXT, new CFnCreator(MakePlantNameText));
    factory.SetCreator(CT_TEXT_LIST_BOX, new CFnCreator(MakeTextListBox));
    factory.SetCreator(CT_PARTICLES, new CFnCreator(MakeParticles));
    factory.SetCreator(CT_SLIDER, new CFnCreator(MakeSlider));
    factory.SetCreator(CT_VALUE_SLIDER, new CFnCreator(MakeValueSlider));
    factory.SetCreator(CT_COLOR_SLIDER, new CFnCreator(MakeColorSlider));
    factory.SetCreator(CT_STRETCH_SLIDER_EX, new CFnCreator(MakeStretchSliderEx));
    factory.SetCreator(CT_TEXT_BUTTON, new CFnCreator(MakeTextButton));
}
