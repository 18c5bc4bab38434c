#pragma once
// SceneLoader: JSON data files → checked descriptions. Nothing is built here; a file with any
// error is refused whole, so a bad file never leaves half an object in the scene.
//
// Paths in data are relative to the assets folder ("templates/zombie.json") and may not
// leave it. Every error reads "<file>: <JSON pointer>: <reason>", the pointer being "/"
// for the file as a whole, e.g.
//   scenes/level1.json: /objects/3/components/0/fields/hp: expected a number, got a string
//
// Object (a scene object, a template's root, a child):
//   {
//     "id": "player",               optional, unique in the file; only objects with an id
//                                   can be referenced
//     "name": "Player", "tag": "Player", "layer": 7 (0..31), "active": true,
//     "transform": {"position": [x, y, z],
//                   "rotation": [ex, ey, ez] (Euler degrees) or [x, y, z, w],
//                   "scale": [x, y, z]},                        all local to the parent
//     "components": [{"type": "TypeName", "id": "optional", "enabled": true,
//                     "fields": {"field": value, ...}}],       values: see reflect/Codec.h
//     "children": [ ...objects... ],
//     "template": "templates/x.json",   optional: the object is an instance of that template;
//                                       its own name, tag, layer, active and transform parts
//                                       replace the template's, its components and children
//                                       are added after the template's
//     "overrides": {"<component type or id>": {fields}}   patches components of the
//                                                         template's root
//   }
// References in fields name objects of the same file: {"object": "<id>"}, optionally with
// "component": "<type name or component id>". A template instance's references stay
// inside the instance: a template's objects are not visible to the file using it.
//
// Scene file:     {"objects": [ ...objects... ]}
// Template file:  one object at the top level.
// Data asset:     {"type": "GunInfo", "fields": { ... }}  (a registered struct)
// Scene list:     assets/scenes/build.json {"scenes": ["scenes/menu.json", ...]}, the build indices.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

struct AssetSlot;
struct DataFile;
struct ObjectDesc;
struct SceneDesc;
class TypeInfo;

class SceneLoader {
public:
    /// Reads and checks a scene file (loading the templates and assets it names).
    static Result<std::shared_ptr<const SceneDesc>> ReadScene(std::string_view path);
    /// Checks a parsed template file into `root`.
    static Status ReadTemplate(const DataFile& file, ObjectDesc& root);
    /// Checks a parsed data asset file and fills `slot` with the struct; `expected` may be null.
    static Status ReadAsset(const DataFile& file, const TypeInfo* expected, AssetSlot& slot);
};

}  // namespace engine
