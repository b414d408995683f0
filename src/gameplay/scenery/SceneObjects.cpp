/*
 * Turns a placed record into a live scene node. The record's name selects a settings section, the
 * section's flags select the class, and the class reads the rest of its settings in its
 * constructor. The record's placement is written on afterwards, so constructors can't rely on it.
 * The field reaches all this through the factory function installed at the end.
 */
#include "gameplay/scenery/SceneObjects.h"

#include <cstdio>
#include <cstring>

#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/field/Field.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "gameplay/scenery/SceneFireflies.h"
#include "gameplay/scenery/SceneMovingObject.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "gameplay/scenery/SceneRay.h"
#include "gameplay/scenery/SceneSwingObject.h"
#include "gameplay/scenery/SceneTinted.h"
#include "gameplay/scenery/SceneWaterfall.h"
#include "records/SceneRecord.h"
#include "scene/SceneSpriteGroup.h"

SceneObjectKind SceneObjectKindOf(const char* section) {
    struct Flag {
        const char* key;
        SceneObjectKind kind;
    };
    static const Flag kFlags[] = {
        {"type_tinted", SceneObjectKind::Tinted},   {"type_swingobj", SceneObjectKind::Swing},
        {"type_movingobj", SceneObjectKind::Moving}, {"type_ray", SceneObjectKind::Ray},
        {"type_waterfall", SceneObjectKind::Waterfall}, {"type_fireflies", SceneObjectKind::Fireflies},
        {"type_rainbow", SceneObjectKind::Rainbow},
    };
    // The table's order is the priority: a section with both type_tinted and type_ray set becomes
    // Tinted. A value other than 0 counts as set, negative ones too.
    for (const Flag& f : kFlags)
        if (g_Settings.GetInt(section, f.key, 0) != 0) return f.kind;
    return SceneObjectKind::Plain;
}

CSceneNode* CreateSceneObject(const char* section, CFieldSky* sky) {
    switch (SceneObjectKindOf(section)) {
    case SceneObjectKind::Tinted: return new CSceneTinted(section, sky);
    case SceneObjectKind::Swing: return new CSceneSwingObject(section, sky);
    case SceneObjectKind::Moving: return new CSceneMovingObject(section, sky);
    case SceneObjectKind::Ray: return new CSceneRay(section, sky);
    case SceneObjectKind::Waterfall: return new CSceneWaterfall(section, sky);
    case SceneObjectKind::Fireflies: return MakeSceneFireflies(section, sky);
    case SceneObjectKind::Rainbow: return new CSceneRainbow(section, sky);
    case SceneObjectKind::Plain: break;
    }
    // No sky is passed on here, so a plain object is not tinted by the hour.
    auto* plain = new CSceneSpriteGroup(0);
    plain->sprite = scenekit::SectionSprite(section);
    plain->rotationSpeed = g_Settings.GetFloat(section, "rotation_speed", 0.0f);
    return plain;
}

CSceneNode* CreateFieldDecoration(const CSceneObjectRecord& record, CField& field) {
    // The name is read from a file: only its 39 characters count, and it
    // need not end inside its field.
    char name[CSceneObjectRecord::kNameSize];
    // Copies the full size of the local array, whatever it holds, and then forces the last byte to
    // zero so the string functions below can't run past it.
    std::memcpy(name, record.name, sizeof name);
    name[sizeof name - 1] = '\0';
    if (!name[0]) return nullptr;
    char section[256];
    std::snprintf(section, sizeof section, "Scene.Object.%s", name);
    // The node may keep this pointer to the field's own sky, so the sky has to outlive the node.
    CSceneNode* node = CreateSceneObject(section, &field.Sky());
    if (!node) return nullptr;
    // A value that isn't finite is replaced one by one, so a bad x keeps the good y; scale falls
    // back to 1 rather than 0, which would make the object vanish.
    node->x = FiniteOr(record.x, 0.0f);
    node->y = FiniteOr(record.y, 0.0f);
    node->depth = FiniteOr(record.depth, 0.0f);
    node->hscale = FiniteOr(record.scale, 1.0f);
    node->rotation = FiniteOr(record.rotation, 0.0f);
    // The field gets a second pointer to the same node, not a separate object.
    if (auto* rainbow = dynamic_cast<CSceneRainbow*>(node)) field.SetRainbow(rainbow);
    return node;
}

void InstallSceneDecorations() { CField::SetDecorationFactory(&CreateFieldDecoration); }
