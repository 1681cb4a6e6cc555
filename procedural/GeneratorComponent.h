#pragma once
// What every primitive generator component is: a behaviour whose public fields are the settings of one
// shape and whose Generate() builds a fresh mesh from them and hands it to the MeshFilter of its own
// object. The geometry itself lives in the shape's plain builder function, shared with tools and tests.
//
//   auto* torus = obj->AddComponent<TorusGenerator>();
//   torus->tubeRadius = 0.3f;
//   torus->Generate();  // obj's MeshFilter now holds the new torus

#include "engine/core/Behaviour.h"
#include "engine/geometry/Mesh.h"

namespace procedural {

// Wraps mesh in a shared handle and sets it on the MeshFilter of the generator's object, adding a
// MeshFilter there first when the object has none. The previous mesh is released by the holder.
void SetGeneratedMesh(engine::Component& generator, engine::Mesh mesh);

template <class Settings, engine::Mesh (*Build)(const Settings&)>
class GeneratorComponent : public engine::Behaviour, public Settings {
public:
    // Builds a new mesh from the current settings and replaces the holder's mesh with it. The object's
    // placement is never touched.
    void Generate() { SetGeneratedMesh(*this, Build(*this)); }
};

}  // namespace procedural
