// Surfaces: reading and checking surface files, finding the surface under a hit (identity, terrain layer,
// mesh texture, default), and spawning the pooled effect of a shot at the hit point.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "framework/core/PoolingManager.h"
#include "framework/core/SurfaceEffect.h"
#include "framework/core/SurfaceIdentity.h"
#include "framework/core/SurfaceManager.h"

namespace Vardex {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::RaycastHit;
using engine::Vector3;

// Follows surfaces from their JSON files to the effect and sound a shot leaves at the hit point.
// The file tests parse text directly and check the messages. The manager tests write small files
// to a temporary content folder, start a SurfaceManager on it and ask which surface lies under
// hits built by hand; the last test uses the default content and real raycasts. Texture names join
// the two sides: a surface file lists them, and the helpers here make textures that carry them.
std::shared_ptr<engine::Texture2D> NamedTexture(const std::string& name) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    texture->name = name;
    return texture;
}

// Each call makes a new texture and material, so a match with a surface file can come only from
// the name, not from a shared object.
engine::MaterialPtr Textured(const std::string& name) {
    auto material = std::make_shared<engine::Material>(name);
    material->mainTexture = NamedTexture(name);
    return material;
}

// A surface file with one texture and a sound for every effect kind; bullet hits have particles.
std::string SurfaceText(const std::string& texture, const std::string& clip) {
    std::string effects;
    for (const char* kind : {"SoftFootstep", "HardFootstep", "FallImpact", "BulletHit", "Slash", "Stab"}) {
        // The comma goes in front of each entry but the first, because JSON allows none after the
        // last.
        if (!effects.empty()) effects += ",";
        effects += std::string("\"") + kind + "\": { \"sound\": { \"clips\": [\"" + clip + "\"] }";
        // Equal bounds fix the number of particles at three instead of leaving it to a random
        // draw.
        if (std::string(kind) == "BulletHit") effects += ", \"particles\": [ { \"count\": [3, 3] } ]";
        effects += "}";
    }
    return "{ \"textures\": [\"" + texture + "\"], \"effects\": {" + effects + "} }";
}

// The error field is a fragment that must occur in the message, not the whole text. The cut-off
// file, for one, fixes only the file name and leaves the parser's wording open.
struct BadFile {
    const char* text;
    const char* error;
};

TEST(SurfaceFileTest, BadFilesAreRefusedNamingFileKeyAndReason) {
    // Array positions in the messages count from 0: ui_click is accepted as clips[0], so the
    // unknown sound is clips[1]. The volume pair 0.9, 0.2 has both numbers within 0 to 1 and is
    // refused for its order. The pitch 0.1 and the count 5000 break their limits, a lifetime may
    // not start at 0, and a color takes no leading #. An empty particle entry is accepted, which
    // is why the color error names particles[1].
    const std::vector<BadFile> cases = {
        {"{ \"textures\": 5 }", "Surfaces/Bad.json: textures: expected"},
        {"{ \"effects\": ", "Surfaces/Bad.json: "},
        {R"({ "effects": { "BulletHit": { "sound": { "clips": ["ui_click", "no_such_sound"] } } } })",
         "Surfaces/Bad.json: effects.BulletHit.sound.clips[1]: no sound named \"no_such_sound\" in the sound "
         "set"},
        {R"({ "effects": { "Slash": { "sound": { "volume": [0.9, 0.2] } } } })",
         "Surfaces/Bad.json: effects.Slash.sound.volume: expected two numbers from 0 to 1"},
        {R"({ "effects": { "Stab": { "sound": { "pitch": [0.1, 1] } } } })",
         "Surfaces/Bad.json: effects.Stab.sound.pitch: expected two numbers from 0.5 to 1.5"},
        {R"({ "effects": { "Stab": { "particles": [ {}, { "color": ["FFFFFF", "#FF0000"] } ] } } })",
         "Surfaces/Bad.json: effects.Stab.particles[1].color[1]: expected six hexadecimal digits (RRGGBB)"},
        {R"({ "effects": { "HardFootstep": { "particles": [ { "count": [5, 5000] } ] } } })",
         "Surfaces/Bad.json: effects.HardFootstep.particles[0].count: expected two whole numbers from 0 to "
         "200"},
        {R"({ "effects": { "FallImpact": { "particles": [ { "lifetime": [0, 1] } ] } } })",
         "Surfaces/Bad.json: effects.FallImpact.particles[0].lifetime: expected two numbers of seconds"},
    };
    for (const BadFile& c : cases) {
        std::string error;
        // A refused file gives no surface at all, not a partly filled one, and the reason comes
        // back through error.
        EXPECT_EQ(SurfaceInfo::FromJson("Surfaces/Bad.json", c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SurfaceFileTest, UnknownKeysAreReportedAndIgnored) {
    engine::LogCapture log;
    std::string error;
    auto surface = SurfaceInfo::FromJson("Surfaces/Mud.json",
                                         R"({ "textures": ["mud"], "effects": { "Bulethit": {} } })", error);
    ASSERT_NE(surface, nullptr) << error;
    // The JSON holds no name; it comes from the path without folder and extension, so
    // Surfaces/Mud.json gives Mud.
    EXPECT_EQ(surface->Name(), "Mud");
    EXPECT_TRUE(log.Contains("Surfaces/Mud.json: unknown key effects.Bulethit (ignored)"));
}

TEST(SurfaceFileTest, EveryShippedSurfaceHasSoundsForEveryEffectAndParticlesForHits) {
    engine::LogCapture log;
    const auto surfaces = SurfaceInfo::LoadFolder("Surfaces/");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    std::vector<std::string> names;
    for (const auto& s : surfaces) names.push_back(s->Name());
    // These six are the minimum; further surfaces in the folder are allowed and go through the
    // same checks below.
    for (const char* wanted : {"Concrete", "Flesh", "Grass", "Metal", "Water", "Wood"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const auto& s : surfaces) {
        EXPECT_FALSE(s->RegisteredTextures.empty()) << s->Name();
        for (int k = 0; k < kSurfaceEffectKinds; ++k) {
            const auto kind = static_cast<SurfaceEffects>(k);
            // Kinds numbered below kSurfaceEffectKinds are expected to have an effect pair. Hit,
            // checked after the loop, has none.
            const SurfaceInfo::EffectPair& pair = *s->GetEffect(kind);
            EXPECT_GT(pair.AudioEffect.ClipCount(), 0) << s->Name() << " " << SurfaceEffectName(kind);
            for (const auto& clip : pair.AudioEffect.m_Clips.List()) EXPECT_NE(clip, nullptr) << s->Name();
            // Particles are required only for these three kinds; footsteps and falls may have
            // sound alone.
            if (kind == SurfaceEffects::BulletHit || kind == SurfaceEffects::Slash ||
                kind == SurfaceEffects::Stab) {
                EXPECT_NE(pair.VisualEffect.Get(), nullptr) << s->Name() << " " << SurfaceEffectName(kind);
            }
        }
        EXPECT_EQ(s->GetEffect(SurfaceEffects::Hit), nullptr);
    }
}

// A scene with a pooling manager and a surface manager reading its surfaces from a content folder of its own.
class SurfaceManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One folder per test: ctest runs the tests of this program side by side.
        root = fs::path(::testing::TempDir()) /
               (std::string("surface_content_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run would be loaded as further surfaces and upset the counts
        // and ids the tests expect.
        fs::remove_all(root);
        fs::create_directories(root / "Surfaces");
        Write("Surfaces/Alpha.json", SurfaceText("a", "footstep_metal_1"));
        Write("Surfaces/Beta.json", SurfaceText("b", "footstep_grass_1"));
        Write("Surfaces/Gamma.json", SurfaceText("c", "footstep_concrete_1"));
        Write("Surfaces/Broken.json", "{ \"textures\": [1] }");
        // This has to come before the root changes, because the temporary folder holds surface
        // files only and clip names such as footstep_metal_1 could not be found there.
        engine::SoundBank::Main();  // the sound set comes from the real content folder
        engine::Resources::SetRoot(root);
        // The pooling manager is created before any test calls MakeManager, since starting the
        // surface manager puts its pools there.
        GameObject::Create("Pools")->AddComponent<PoolingManager>();
    }
    void TearDown() override {
        // The content root is shared by the whole process, so it is put back; otherwise later
        // tests would look for their content in this temporary folder.
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        EngineTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which closes the file, so
        // its text is complete before a manager reads it.
        std::ofstream(root / relative) << text;
    }

    // The component is added to an inactive object so that the default surface can be set before
    // activation starts the manager. The default is a new SurfaceInfo that carries only a name.
    SurfaceManager* MakeManager(const char* defaultSurface = nullptr) {
        GameObject* go = GameObject::Create("Surfaces");
        go->SetActive(false);
        auto* manager = go->AddComponent<SurfaceManager>();
        if (defaultSurface) manager->m_DefaultSurface = std::make_shared<SurfaceInfo>(defaultSurface);
        go->SetActive(true);
        return manager;
    }
    static GameObject* TexturedBox(const std::string& texture, const Vector3& position) {
        GameObject* go = GameObject::Create(texture + " box");
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3::one);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Textured(texture));
        return go;
    }
    // Fills in a hit without casting a ray. Fields not set here, such as the triangle index, keep
    // their defaults, and the object must already have its collider when this is called.
    static RaycastHit HitOn(GameObject* go, const Vector3& point = Vector3::zero) {
        RaycastHit hit;
        hit.collider = go->GetComponent<engine::Collider>();
        hit.point = point;
        hit.normal = Vector3::up;
        return hit;
    }
    // Turns a missing surface into the word nothing, so tests can compare plain strings and a
    // failure prints a readable name.
    static std::string NameUnder(const RaycastHit& hit) {
        const SurfaceInfo* s = SurfaceManager::GetSurfaceInfo(hit);
        return s ? s->Name() : "nothing";
    }

    fs::path root;
};

TEST_F(SurfaceManagerTest, LoadsTheGoodFilesAndBuildsOnePoolPerSurfaceAndKind) {
    // Capturing starts before the manager is made, because the bad file is reported while the
    // folder is loaded.
    engine::LogCapture log;
    SurfaceManager* manager = MakeManager();
    EXPECT_TRUE(log.Contains("Surfaces/Broken.json: textures[0]: expected"))
        << "a bad file is named and skipped";
    // Four files were written, and the broken one takes up no id, so valid ids run from 0 to 2.
    ASSERT_EQ(manager->SurfaceCount(), 3);
    EXPECT_EQ(manager->GetSurfaceWithId(0)->Name(), "Alpha");
    EXPECT_EQ(manager->GetSurfaceWithId(-1), nullptr);
    EXPECT_EQ(manager->GetSurfaceWithId(3), nullptr);

    PoolingManager* pools = PoolingManager::Instance();
    const SurfaceInfo* alpha = manager->GetSurfaceWithId(0);
    // A pool's id is the surface's instance id followed by the name of the effect kind. PoolId,
    // used further down, builds the same kind of key from a surface index.
    ObjectPool* hits = pools->GetPool(std::to_string(alpha->GetInstanceID()) + "BulletHit");
    ASSERT_NE(hits, nullptr);
    // The pool is filled when it is built. As its size already equals the maximum, it cannot grow
    // later and has to reuse objects.
    EXPECT_EQ(hits->CurrentSize(), 50);
    EXPECT_EQ(hits->MaxSize(), 50);
    EXPECT_TRUE(hits->AutoShrink());
    EXPECT_EQ(hits->AutoReleaseDelay(), 5.0f);
    ObjectPool* steps = pools->GetPool(manager->PoolId(0, SurfaceEffects::SoftFootstep));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->CurrentSize(), 25);
    EXPECT_EQ(manager->PoolId(0, SurfaceEffects::Hit), "");
    EXPECT_EQ(GameObject::Find("Alpha_BulletHit"), nullptr) << "the template is gone; the pool keeps a copy";
}

TEST_F(SurfaceManagerTest, AnIdentityOverridesTheTextureAndUnknownTexturesGetTheDefault) {
    MakeManager("Gamma");
    GameObject* crate = TexturedBox("a", {0, 0, 5});
    EXPECT_EQ(NameUnder(HitOn(crate)), "Alpha");
    auto* identity = crate->AddComponent<SurfaceIdentity>();
    // This is a new object that shares only its name with the loaded Beta, so the identity is
    // matched by name.
    identity->m_Surface = std::make_shared<SurfaceInfo>("Beta");
    EXPECT_EQ(NameUnder(HitOn(crate)), "Beta");
    identity->m_Surface = std::make_shared<SurfaceInfo>("Nowhere");
    EXPECT_EQ(NameUnder(HitOn(crate)), "Alpha") << "an unknown name falls back to the texture";
    // The unknown surface name is still set here. The order of the search is therefore: the
    // identity's surface if its name is known, then the identity's texture, then the material's
    // texture, and last the manager's default.
    identity->m_SurfaceTexture = NamedTexture("b");
    EXPECT_EQ(NameUnder(HitOn(crate)), "Beta") << "the identity's texture overrides the material's";

    EXPECT_EQ(NameUnder(HitOn(TexturedBox("zz", {}))), "Gamma");
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(NameUnder(HitOn(bare)), "Gamma") << "no renderer: untextured";
}

TEST_F(SurfaceManagerTest, WithoutADefaultUnknownHitsFindNothing) {
    MakeManager();
    EXPECT_EQ(NameUnder(HitOn(TexturedBox("zz", {}))), "nothing");
    // An empty hit has no collider, and the lookup must cope with that as well.
    EXPECT_EQ(NameUnder(RaycastHit{}), "nothing");
}

TEST_F(SurfaceManagerTest, ATerrainHitUsesTheLayerWithTheLargestWeightEvenOnItsEdges) {
    auto data = std::make_shared<engine::TerrainData>();
    data->size = {40, 10, 40};
    data->SetLayers({{"a", NamedTexture("a")}, {"b", NamedTexture("b")}, {"c", NamedTexture("c")}});
    data->SetAlphamapResolution(4, 4);
    // Sets the weights of all three layers for one cell of the map; the last index of SetWeight is
    // the layer.
    auto weights = [&](int x, int y, float a, float b, float c) {
        data->SetWeight(x, y, 0, a);
        data->SetWeight(x, y, 1, b);
        data->SetWeight(x, y, 2, c);
    };
    weights(1, 1, 0.3f, 0.3f, 0.4f);
    weights(2, 1, 0.0f, 0.5f, 0.5f);
    weights(3, 3, 0.0f, 1.0f, 0.0f);
    weights(0, 0, 0.0f, 0.0f, 0.0f);
    GameObject* ground = GameObject::Create("Ground");
    // The ground spans -20 to 20 on both axes. With 40 units over 4 cells, a cell covers 10 units,
    // and x = -5 falls into cell (-5 + 20) / 10 = 1.
    ground->GetTransform().SetPosition({-20, 0, -20});
    ground->AddComponent<engine::Terrain>()->SetData(data);
    ground->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{40, 1, 40});
    MakeManager("Gamma");

    EXPECT_EQ(NameUnder(HitOn(ground, {-5, 0, -5})), "Gamma") << "(0.3, 0.3, 0.4): layer 2";
    // Cell (2, 1) has a tie between layers 1 and 2, and the lower index wins.
    EXPECT_EQ(NameUnder(HitOn(ground, {5, 0, -5})), "Beta") << "(0, 0.5, 0.5): the first of the largest";
    EXPECT_EQ(NameUnder(HitOn(ground, {-15, 0, -15})), "Alpha") << "all 0: layer 0";
    // At 20 the cell would be (20 + 20) / 10 = 4, one past the last index, so it is held at 3. The
    // point at 35 is held there too, while -30 would give -1 and is held at 0.
    EXPECT_EQ(NameUnder(HitOn(ground, {20, 0, 20})), "Beta") << "the far edge reads the last cell";
    EXPECT_EQ(NameUnder(HitOn(ground, {35, 0, 35})), "Beta") << "outside beyond the far edge";
    EXPECT_EQ(NameUnder(HitOn(ground, {-30, 0, -30})), "Alpha") << "outside before the start";
}

TEST_F(SurfaceManagerTest, AMeshHitUsesTheMaterialOfTheHitTrianglesSubMesh) {
    auto mesh = std::make_shared<engine::Mesh>("Two quads");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}});
    mesh->SetSubMeshCount(2);
    // Each sub-mesh gets two triangles. Hits number them through the whole mesh, so 0 and 1 belong
    // to sub-mesh 0, and 2 and 3 to sub-mesh 1.
    mesh->SetTriangles({0, 2, 1, 1, 2, 3}, 0);
    mesh->SetTriangles({1, 3, 4, 4, 3, 5}, 1);
    GameObject* floor = GameObject::Create("Floor");
    auto* collider = floor->AddComponent<engine::MeshCollider>(mesh, false);
    // Materials are matched to sub-meshes by position: a covers the first quad and b the second.
    floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({Textured("a"), Textured("b")});
    MakeManager("Gamma");

    RaycastHit hit = HitOn(floor);
    hit.triangleIndex = 0;
    EXPECT_EQ(NameUnder(hit), "Alpha");
    hit.triangleIndex = 3;
    EXPECT_EQ(NameUnder(hit), "Beta");
    hit.triangleIndex = -1;
    EXPECT_EQ(NameUnder(hit), "Gamma") << "no readable triangle: untextured";
    // The mesh has only four triangles, so index 99 belongs to no sub-mesh and is treated like a
    // hit without a triangle.
    hit.triangleIndex = 99;
    EXPECT_EQ(NameUnder(hit), "Gamma");

    collider->SetSharedMesh(std::make_shared<engine::Mesh>("Empty"));
    hit.triangleIndex = 0;
    EXPECT_EQ(NameUnder(hit), "Gamma") << "a mesh without triangles: untextured";
    // The collider still holds the empty mesh, which shows that the triangle index is not needed
    // once it is convex.
    collider->SetConvex(true);
    EXPECT_EQ(NameUnder(hit), "Alpha") << "a convex collider uses the first material";
}

TEST_F(SurfaceManagerTest, WithoutAManagerTheStaticCallsDoNothingAndWarnOnce) {
    SurfaceManager* manager = MakeManager();
    GameObject* box = TexturedBox("a", {});
    // With the manager present the box has a surface, so the null result further down is due to
    // the manager's absence and not to the box.
    EXPECT_EQ(NameUnder(HitOn(box)), "Alpha");
    engine::DestroyImmediate(&manager->GetGameObject());

    engine::LogCapture log;
    EXPECT_EQ(SurfaceManager::GetSurfaceInfo(HitOn(box)), nullptr);
    SurfaceManager::SpawnEffect(HitOn(box), SurfaceEffects::BulletHit, 1.0f);
    SurfaceManager::SpawnEffect(0, SurfaceEffects::Slash, 1.0f, Vector3::zero, engine::Quaternion::identity);
    // Three static calls ran without a manager, through two overloads of SpawnEffect and the
    // lookup, yet they share one warning.
    EXPECT_EQ(log.Count("There is no SurfaceManager in the loaded scenes"), 1);
}

TEST_F(SurfaceManagerTest, TheFiftyFirstBulletHitReusesTheOldestInsteadOfGrowing) {
    SurfaceManager* manager = MakeManager();
    ObjectPool* hits = PoolingManager::Instance()->GetPool(manager->PoolId(0, SurfaceEffects::BulletHit));
    ASSERT_NE(hits, nullptr);
    // No engine step runs inside the loop, so no effect reaches its release delay and all 50 are
    // still in use when the last call comes.
    for (int i = 0; i < 51; ++i)
        SurfaceManager::SpawnEffect(0, SurfaceEffects::BulletHit, 1.0f, Vector3(0, 0, float(i)),
                                    engine::Quaternion::identity);
    EXPECT_EQ(hits->CurrentSize(), 50);
    EXPECT_EQ(hits->InUseCount(), 50);
    // Hit has no pool: nothing happens.
    SurfaceManager::SpawnEffect(0, SurfaceEffects::Hit, 1.0f, Vector3::zero, engine::Quaternion::identity);
    // Only ids 0 to 2 exist here, and an unknown one must be ignored just as quietly.
    SurfaceManager::SpawnEffect(7, SurfaceEffects::Slash, 1.0f, Vector3::zero, engine::Quaternion::identity);
}

TEST_F(SurfaceManagerTest, AnEffectThatWasNeverInitialisedSaysSoWhenPlayed) {
    engine::LogCapture log;
    // The component is added by hand, so nothing has set up its sound or particles before Play is
    // called.
    GameObject::Create("Stray")->AddComponent<SurfaceEffect>()->Play(1.0f);
    EXPECT_TRUE(log.Contains("Trying to play a surface effect, but it's not initialized!"));
}

// The effect objects the pooling manager has handed out and not yet taken back.
std::vector<GameObject*> EffectsInUse() {
    std::vector<GameObject*> out;
    // Objects waiting in a pool and objects in use are both looked for under the pooling manager;
    // being active is what tells them apart.
    for (engine::Transform* child : PoolingManager::Instance()->GetTransform().Children())
        if (child->GetGameObject().ActiveSelf() && child->GetGameObject().GetComponent<SurfaceEffect>())
            out.push_back(&child->GetGameObject());
    return out;
}

// This test does without the manager fixture because it needs the default content folder, so it
// has to initialize the engine and shut it down itself.
TEST(SurfaceSceneTest, ShotsOnThreeSurfacesSpawnTheirOwnPooledEffectAndSoundAtTheHitPoint) {
    engine::testing::RegisterTestSystems();
    engine::Engine::Initialize();
    GameObject::Create("Pools")->AddComponent<PoolingManager>();
    GameObject* services = GameObject::Create("Surfaces");
    services->SetActive(false);
    auto* manager = services->AddComponent<SurfaceManager>();
    manager->m_DefaultSurface = std::make_shared<SurfaceInfo>("Concrete");
    services->SetActive(true);

    struct Target {
        const char* texture;
        const char* surface;
        Vector3 position;
    };
    const std::vector<Target> targets = {
        {"steel", "Metal", {-3, 1, 8}}, {"planks", "Wood", {0, 1, 8}}, {"grass", "Grass", {3, 1, 8}}};
    for (const Target& t : targets) {
        GameObject* box = GameObject::Create(std::string(t.texture) + " crate");
        box->GetTransform().SetPosition(t.position);
        box->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{2, 2, 2});
        box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Textured(t.texture));
    }
    engine::Engine::Step(0.02f);

    for (const Target& t : targets) {
        SCOPED_TRACE(t.surface);
        // Clearing the history for each target makes the single record checked below the sound of
        // this shot.
        engine::AudioSystem::Get().ClearPlayHistory();
        RaycastHit hit;
        // The eye is level with the box centres, which lie 8 to about 8.5 units away, well within
        // the range of 50. The boxes are 2 wide and 3 apart, so none hides another.
        const Vector3 eye{0, 1, 0};
        ASSERT_TRUE(engine::Physics::Raycast(eye, (t.position - eye).Normalized(), hit, 50.0f));
        ASSERT_EQ(SurfaceManager::GetSurfaceInfo(hit)->Name(), t.surface);
        SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);

        const int id = manager->FindSurfaceId(t.surface);
        ObjectPool* pool =
            PoolingManager::Instance()->GetPool(manager->PoolId(id, SurfaceEffects::BulletHit));
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->InUseCount(), 1);
        GameObject* effect = nullptr;
        // Effects of the earlier targets are still active, since only a few hundredths of a second
        // have passed. The pool id picks out the one that belongs to this surface.
        for (GameObject* fx : EffectsInUse())
            if (fx->GetComponent<PoolableObject>()->PoolId() == pool->Id()) effect = fx;
        ASSERT_NE(effect, nullptr);
        EXPECT_LT(Vector3::Distance(effect->GetTransform().Position(), hit.point), 1e-4f);
        // The effect faces along the surface normal, so its forward axis points away from the
        // surface that was hit.
        EXPECT_LT(Vector3::Distance(effect->GetTransform().Forward(), hit.normal), 1e-4f);

        const auto plays = engine::AudioSystem::Get().PlayHistory();
        ASSERT_EQ(plays.size(), 1u);
        const auto& clips = manager->GetSurfaceWithId(id)->BulletHitEffect.AudioEffect.m_Clips.List();
        // A surface may list several clips, so any one of its bullet hit clips is accepted.
        EXPECT_NE(std::find(clips.begin(), clips.end(), plays[0].clip), clips.end()) << plays[0].clip->Name();
        EXPECT_LT(Vector3::Distance(plays[0].position, hit.point), 1e-4f);

        // The step gives the particle systems time to emit before their particles are counted.
        engine::Engine::Step(0.02f);
        int particles = 0;
        for (const auto& ps : effect->GetComponent<SurfaceEffect>()->Particles())
            particles += ps->ParticleCount();
        EXPECT_GT(particles, 0);
    }
    // The delay is 5 seconds, so 5.5 leaves a margin for the last shot and for steps of 0.1.
    engine::Engine::StepSeconds(5.5f, 0.1f);
    EXPECT_TRUE(EffectsInUse().empty()) << "every effect went back to its pool after 5 seconds";
    engine::Engine::Shutdown();
}

}  // namespace
}  // namespace Vardex
