// The scene decorations of a level: a scene record's placed objects are
// built from their "Scene.Object.<name>" sections, whose first set type flag
// (in the order type_tinted, type_swingobj, type_movingobj, type_ray,
// type_waterfall, type_fireflies, type_rainbow) chooses the kind; a section
// without a flag (or no section) gives a plain sprite. The field loads them
// through its decoration factory (InstallSceneDecorations), keeps, updates,
// draws and deletes them.
#pragma once

class CField;
class CFieldSky;
class CSceneNode;
struct CSceneObjectRecord;

enum class SceneObjectKind { Plain, Tinted, Swing, Moving, Ray, Waterfall, Fireflies, Rainbow };

// The kind the section's type flags choose.
SceneObjectKind SceneObjectKindOf(const char* section);
// Builds the object of the section (null when it cannot be made); the sky
// is not owned and may be null.
CSceneNode* CreateSceneObject(const char* section, CFieldSky* sky);
// The field's decoration factory: the object of a placed entry, placed (x,
// y, depth, scale, rotation); a rainbow also becomes the field's rainbow.
CSceneNode* CreateFieldDecoration(const CSceneObjectRecord& record, CField& field);
// Makes every field load its scene's decorations.
void InstallSceneDecorations();
