/*
 * Checks which materials and meshes a renderer ends up using. Materials start out shared between
 * renderers, and asking one for its own material splits it off from the rest. The other tests
 * cover the fallback for each sub-mesh and what a copied object keeps.
 */
#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

class RendererTest : public testing::EngineTest {};

TEST_F(RendererTest, GetMaterialMakesOneOwnCopyAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Barrel", Color::red);
    shared->mainTexture = std::make_shared<Texture2D>(2, 2);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes the copy and later calls return it, so recolouring it changes neither
    // the shared material nor what b uses.
    const MaterialPtr& own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Barrel (Instance)");
    EXPECT_EQ(own->mainTexture, shared->mainTexture);  // the copy shares the picture
    own->color = Color::green;
    EXPECT_EQ(shared->color, Color::red);
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->GetMaterial(), own);  // asked again: the same copy

    // A plain copy keeps the name; the copier names it (the debris fader appends " - Clone").
    Material copy(*shared);
    EXPECT_EQ(copy.name, "Barrel");
}

TEST_F(RendererTest, MaterialForEachSubMesh) {
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->MaterialForSubMesh(0), Material::DefaultLit().get());
    EXPECT_EQ(r->MaterialForSubMesh(1), nullptr);
    auto first = std::make_shared<Material>("first");
    // An empty slot differs from a missing one: index 1 is null in the list and falls back to the
    // default material, while index 2 lies past the end and gives null.
    r->SetSharedMaterials({first, nullptr});
    EXPECT_EQ(r->MaterialForSubMesh(0), first.get());
    EXPECT_EQ(r->MaterialForSubMesh(1), Material::DefaultLit().get());
    EXPECT_EQ(r->MaterialForSubMesh(2), nullptr);
}

TEST_F(RendererTest, CopiesShareMeshesAndMaterials) {
    GameObject* arms = GameObject::Create("Arms");
    auto* skin = arms->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>("arms");
    auto mat = std::make_shared<Material>("skin");
    skin->SetSharedMesh(mesh);
    skin->SetSharedMaterials({mat});
    // The copied renderer points to the same mesh and material objects, so an edit to either would
    // show on both.
    GameObject* copy = Instantiate(arms);
    auto* copied = copy->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copied->SharedMesh(), mesh);
    EXPECT_EQ(copied->SharedMaterial(), mat);
    EXPECT_EQ(copied->DrawnMesh(), mesh);
}

}  // namespace
}  // namespace engine
