// The generator components: Generate() builds from the component's fields, hands a new mesh to its own
// object's MeshFilter (adding one when missing), replaces the previous mesh, and never moves the object;
// the merged shapes do not pick up the object's or its parents' placement.

#include <gtest/gtest.h>

#include <memory>

#include "../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "procedural/BoxGenerator.h"
#include "procedural/ChairGenerator.h"
#include "procedural/ConeGenerator.h"
#include "procedural/CylinderGenerator.h"
#include "procedural/IcoSphereGenerator.h"
#include "procedural/PrimitiveGenerator.h"
#include "procedural/SphereGenerator.h"
#include "procedural/StairsGenerator.h"
#include "procedural/TableGenerator.h"
#include "procedural/TorusGenerator.h"
#include "procedural/TorusKnotGenerator.h"
#include "procedural/WedgeGenerator.h"

namespace {

using engine::GameObject;
using engine::MeshFilter;
using engine::Quaternion;
using engine::Vector3;

// Runs the generator components on real game objects and checks the mesh that reaches the
// MeshFilter. A templated helper compares each default component with the free builder function
// behind it, called directly. The other tests change fields and generate again, put the object
// under a turned and unevenly scaled parent, or add the component that builds nothing. The fixture
// adds nothing to EngineTest but a suite name of its own.
class GeneratorComponentTest : public engine::testing::EngineTest {};

// Generates with the component's defaults and compares with the builder's output.
template <class Generator, class Settings>
void ExpectGeneratesBuilderMesh(engine::Mesh (*build)(const Settings&), const char* name) {
    // An ASSERT_ macro returns only from this helper, so the caller still goes on to the next
    // generator; the trace tells which one failed.
    SCOPED_TRACE(name);
    GameObject* object = GameObject::Create(name);
    auto* generator = object->AddComponent<Generator>();
    // Adding the component alone must not create a MeshFilter. Without this check, the filter
    // found below would not prove that Generate() added it.
    ASSERT_EQ(object->GetComponent<MeshFilter>(), nullptr);
    generator->Generate();
    auto* filter = object->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->GetMesh(), nullptr);
    // Default settings stand in for the component's untouched fields, so a default that differs
    // between the two and affects the mesh shows up here as a mismatch.
    const engine::Mesh expected = build(Settings{});
    EXPECT_EQ(filter->GetMesh()->vertices, expected.vertices);
    EXPECT_EQ(filter->GetMesh()->triangles, expected.triangles);
    EXPECT_EQ(filter->GetMesh()->uv, expected.uv);
    EXPECT_EQ(filter->GetMesh()->normals, expected.normals);
}

TEST_F(GeneratorComponentTest, EveryGeneratorHandsItsBuildersMeshToANewMeshFilter) {
    using namespace procedural;
    // Only the component type is spelled out; the settings type is deduced from the builder's
    // signature.
    ExpectGeneratesBuilderMesh<BoxGenerator>(BoxGenerate, "box");
    ExpectGeneratesBuilderMesh<ChairGenerator>(ChairGenerate, "chair");
    ExpectGeneratesBuilderMesh<TableGenerator>(TableGenerate, "table");
    ExpectGeneratesBuilderMesh<StairsGenerator>(StairsGenerate, "stairs");
    ExpectGeneratesBuilderMesh<WedgeGenerator>(WedgeGenerate, "wedge");
    ExpectGeneratesBuilderMesh<CylinderGenerator>(CylinderGenerate, "cylinder");
    ExpectGeneratesBuilderMesh<ConeGenerator>(ConeGenerate, "cone");
    ExpectGeneratesBuilderMesh<SphereGenerator>(SphereGenerate, "sphere");
    ExpectGeneratesBuilderMesh<IcoSphereGenerator>(icoSphereGenerate, "icosphere");
    ExpectGeneratesBuilderMesh<TorusGenerator>(TorusGenerate, "torus");
    ExpectGeneratesBuilderMesh<TorusKnotGenerator>(TorusKnotGenerate, "torusknot");
}

TEST_F(GeneratorComponentTest, GenerateReadsTheFieldsAndReplacesTheHoldersMesh) {
    GameObject* object = GameObject::Create("torus");
    auto* filter = object->AddComponent<MeshFilter>();
    auto* torus = object->AddComponent<TorusGenerator>();
    torus->Generate();
    // A weak pointer watches the mesh without owning it. A shared pointer here would keep the mesh
    // alive and make the expired() check below fail.
    std::weak_ptr<engine::Mesh> first = filter->GetMesh();
    EXPECT_EQ(first.lock()->VertexCount(), 561);

    // The fields change after a first Generate(), so the second call has to read them afresh.
    torus->radialSegments = 8;
    torus->tubularSegments = 6;
    torus->flatShading = true;
    torus->Generate();
    EXPECT_EQ(object->GetComponents<MeshFilter>().size(), 1u);  // the existing holder is used
    // Flat shading gives each triangle three vertices of its own: 8 by 6 quads, two triangles
    // each, make 96 triangles and 288 vertices.
    EXPECT_EQ(filter->GetMesh()->VertexCount(), 3 * 2 * 8 * 6);
    EXPECT_TRUE(first.expired());  // the previous mesh was released
}

TEST_F(GeneratorComponentTest, MergedShapesIgnoreAndKeepTheObjectsPlacement) {
    GameObject* parent = GameObject::Create("parent");
    // Rotation combined with uneven scale at both levels would visibly distort the vertices if
    // either placement leaked into the merge.
    parent->GetTransform().SetPosition({5, -2, 1});
    parent->GetTransform().SetLocalEulerAngles({10, 70, 30});
    parent->GetTransform().SetLocalScale({2, 0.5f, 3});
    GameObject* object = GameObject::Create("chair", &parent->GetTransform());
    engine::Transform& t = object->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 45, 20});
    t.SetLocalScale({1.5f, 2, 0.5f});
    // These are copies taken before any Generate(), so the comparisons in the loop are against the
    // original placement and not the live transform.
    const Vector3 position = t.LocalPosition(), scale = t.LocalScale();
    const Quaternion rotation = t.LocalRotation();

    struct Merged {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets three
        // different component types share one table.
        void (*generate)(GameObject*);
        engine::Mesh expected;
    };
    const Merged shapes[] = {
        {"chair", [](GameObject* o) { o->AddComponent<ChairGenerator>()->Generate(); },
         procedural::ChairGenerate({})},
        {"table", [](GameObject* o) { o->AddComponent<TableGenerator>()->Generate(); },
         procedural::TableGenerate({})},
        {"stairs", [](GameObject* o) { o->AddComponent<StairsGenerator>()->Generate(); },
         procedural::StairsGenerate({})},
    };
    // The three components pile up on the same object and share its filter, so each later shape
    // must also replace the mesh of the one before it.
    for (const Merged& shape : shapes) {
        SCOPED_TRACE(shape.name);
        shape.generate(object);
        EXPECT_EQ(t.LocalPosition(), position);
        EXPECT_EQ(t.LocalRotation(), rotation);
        EXPECT_EQ(t.LocalScale(), scale);
        EXPECT_EQ(object->GetComponent<MeshFilter>()->GetMesh()->vertices, shape.expected.vertices);
        EXPECT_EQ(object->GetComponent<MeshFilter>()->GetMesh()->normals, shape.expected.normals);
    }
}

TEST_F(GeneratorComponentTest, PrimitiveGeneratorIsAnEmptyComponent) {
    GameObject* object = GameObject::Create("empty");
    // The component can be added like the others, but it leaves the object without a MeshFilter.
    EXPECT_NE(object->AddComponent<PrimitiveGenerator>(), nullptr);
    EXPECT_EQ(object->GetComponent<MeshFilter>(), nullptr);
}

}  // namespace
