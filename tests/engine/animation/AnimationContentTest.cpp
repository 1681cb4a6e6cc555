// Controllers and clips read from JSON: the game's own content loads and has the states and parameters the
// game and the framework use; bad files are rejected with the file, the key path and the reason.

#include <filesystem>
#include <fstream>

#include "../io/TempFolder.h"
#include "AnimationTestKit.h"
#include "engine/animation/AnimationContent.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Debug.h"
#include "engine/io/Resources.h"

namespace animtest {
namespace {

namespace fs = std::filesystem;

// Points resource loading at the content folder of the source tree, so that paths such as
// animation/guns/Gun.json name the real game files whatever the working directory is.
class AnimationContentTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Resources::SetRoot(fs::path(DEADSTOP_SOURCE_DIR) / "content");
    }
    void TearDown() override {
        AnimationTest::TearDown();
        // Set again because a test may have moved the root, as the one about files that are their
        // own base does with its temporary folder.
        Resources::SetRoot(fs::path(DEADSTOP_SOURCE_DIR) / "content");
    }
};

// Gives the JSON files below content/animation as paths relative to the content root with forward
// slashes, the form that the loaders and the prefix test in EveryContentFileLoads expect on any
// platform.
std::vector<std::string> AnimationFiles() {
    std::vector<std::string> files;
    const fs::path root = fs::path(DEADSTOP_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(root / "animation"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration comes in no specified order; sorting makes the order of loading and of
    // reported failures repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(AnimationContentTest, EveryContentFileLoads) {
    // Created before the first load, so that a message logged while loading is caught by the check
    // at the end.
    LogCapture log;
    const auto files = AnimationFiles();
    // Without a lower limit, an empty or misplaced folder would make the loop check nothing and
    // the test pass.
    ASSERT_GE(files.size(), 10u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string error;
        // The folder decides which loader is used: files under animation/clips/ are single clips,
        // the others are controllers. A clip file stored elsewhere would be read as a controller
        // and fail.
        const bool isClip = file.starts_with("animation/clips/");
        const bool loaded = isClip ? AnimationContent::LoadClip(file, &error) != nullptr
                                   : AnimationContent::LoadController(file, &error) != nullptr;
        EXPECT_TRUE(loaded);
        EXPECT_EQ(error, "");
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimationContentTest, TheGamesControllersHaveTheStatesAndParametersItUses) {
    // An empty list means that nothing of that kind is checked for the file, not that the
    // controller has none.
    struct Expectation {
        const char* file;
        std::vector<std::pair<int, const char*>> states;  // layer, state
        std::vector<const char*> parameters;
    };
    // These names are lookup keys and must match the JSON letter for letter, so spellings such as
    // TZ_aggresive_walk and GunProgressHundersPercent can only be changed in the content, the code
    // that uses them and this table together.
    const std::vector<Expectation> expectations = {
        {"animation/guns/Gun.json", {{0, "Idle"}, {0, "Fire"}, {0, "Reload"}}, {}},
        {"animation/guns/Shotgun.json", {{0, "Idle"}, {0, "Fire"}, {0, "Reload"}}, {}},
        {"animation/zombies/Zombie.json",
         {{0, "TZ_aggresive_walk"},
          {0, "TZ_aggresive_idle"},
          {0, "TZ_aggresive_attack_A"},
          {0, "TZ_aggresive_attack_B"},
          {0, "TZ_aggresive_bite"},
          {0, "TZ_aggresive_damage_A"},
          {0, "TZ_aggresive_damage_B"}},
         {}},
        {"animation/ui/HealthBar.json", {}, {"hit"}},
        {"animation/ui/NextGunProgress.json",
         {{0, "GunProgressTenPercent"}, {0, "GunProgressFiftyPercent"}, {0, "GunProgressHundersPercent"}},
         {}},
        {"animation/ui/Panel.json",
         {{0, "Hide"}},
         {"Show", "Hide", "Refresh", "Default Speed", "Show Speed", "Hide Speed", "Refresh Speed"}},
        {"animation/ui/WeaponPanel.json", {}, {"Show", "Ammo Consumed", "Fire Mode Changed"}},
        {"animation/arms/FirstPersonArms.json", {{0, "Wield"}}, {"Get Hit Amount",
                                                                 "Get Hit",
                                                                 "Wield Speed",
                                                                 "Unwield Speed",
                                                                 "Unwield",
                                                                 "Idle Index",
                                                                 "Fire Index",
                                                                 "Fire Speed",
                                                                 "Reload Speed",
                                                                 "Empty Reload Speed",
                                                                 "Fire",
                                                                 "Reload",
                                                                 "Start Reload",
                                                                 "End Reload",
                                                                 "Empty Reload",
                                                                 "Swing Speed",
                                                                 "Swing Index",
                                                                 "Swing",
                                                                 "Long Throw Speed",
                                                                 "Short Throw Speed",
                                                                 "Long Throw",
                                                                 "Short Throw",
                                                                 "ArmsAreVisible",
                                                                 "IsAirborne",
                                                                 "IsRunning",
                                                                 "Jumping",
                                                                 "RunSpeed",
                                                                 "PunchIndex",
                                                                 "Punch",
                                                                 "Hide",
                                                                 "Falling",
                                                                 "Use Speed",
                                                                 "Use"}},
    };
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.file);
        auto controller = AnimationContent::LoadController(e.file);
        // Stops the test here, because the next line reads through the pointer.
        ASSERT_NE(controller, nullptr);
        const AnimatorController& machine = controller->StateMachine();
        // A lookup that finds nothing gives a negative index, so zero or more means that the state
        // exists in the named layer.
        for (auto [layer, state] : e.states) EXPECT_GE(machine.StateIndex(layer, state), 0) << state;
        for (const char* p : e.parameters) EXPECT_GE(machine.ParameterIndex(p), 0) << p;
    }
}

// The event names of the clip a state plays.
std::vector<std::string> EventsOf(const AnimatorControllerBase& c, std::string_view state) {
    const AnimatorController& m = c.StateMachine();
    // Looks in layer 0 only, and the state has to exist there: a negative index cast to size_t
    // would become a huge one.
    const AnimatorState& s = m.Layers()[0].states[static_cast<size_t>(m.StateIndex(0, state))];
    std::vector<std::string> names;
    // The clip is asked of the controller by slot and not taken from the state, which holds just
    // the slot number. A state without a clip gives an empty list.
    if (const AnimationClip* clip = c.ClipAt(s.clipSlot))
        for (const AnimationEvent& e : clip->Events()) names.push_back(e.functionName);
    return names;
}

TEST_F(AnimationContentTest, TheGamesClipsCallTheGamesMethods) {
    using Names = std::vector<std::string>;
    for (const char* gun :
         {"animation/guns/Gun.json", "animation/guns/Shotgun.json", "animation/guns/Sniper.json"}) {
        SCOPED_TRACE(gun);
        auto c = AnimationContent::LoadController(gun);
        ASSERT_NE(c, nullptr);
        // Whole lists are compared, so an extra, missing or reordered event fails as well as a
        // renamed one.
        EXPECT_EQ(EventsOf(*c, "Fire"), (Names{"FireFX"}));
        EXPECT_EQ(EventsOf(*c, "Reload"),
                  (Names{"PlayReloadSoundOne", "PlayReloadSoundTwo", "PlayReloadSoundThree"}));
    }
    // The reload time is the length of the clip the gun's "Reload" state plays.
    auto gun = AnimationContent::LoadController("animation/guns/Gun.json");
    auto shotgun = AnimationContent::LoadController("animation/guns/Shotgun.json");
    ASSERT_NE(gun->StateClip(0, "Reload"), nullptr);
    EXPECT_FLOAT_EQ(gun->StateClip(0, "Reload")->Length(), 1.6f);
    // Differs from the 1.6 of the other gun, which shows that the two controllers do not end up
    // with the same reload clip.
    EXPECT_FLOAT_EQ(shotgun->StateClip(0, "Reload")->Length(), 2.0f);
    // An unknown state name gives null, so a caller has to test the result before asking for a
    // length.
    EXPECT_EQ(gun->StateClip(0, "Nope"), nullptr);
    auto zombie = AnimationContent::LoadController("animation/zombies/Zombie.json");
    ASSERT_NE(zombie, nullptr);
    // The same name twice stands for two footfalls in one walk cycle, the figure behind the
    // footstep count in the emerging zombie's test.
    EXPECT_EQ(EventsOf(*zombie, "TZ_aggresive_walk"),
              (Names{"TriggerFootstepSound", "TriggerFootstepSound"}));
    for (const char* attack : {"TZ_aggresive_attack_A", "TZ_aggresive_attack_B", "TZ_aggresive_bite"})
        EXPECT_EQ(EventsOf(*zombie, attack), (Names{"DamagePlayer"})) << attack;
}

TEST_F(AnimationContentTest, AGunFromContentFiresOncePerShot) {
    Rig gun = MakeRig(AnimationContent::LoadController("animation/guns/Gun.json"), "Gun");
    // The clips' curves look for a child of this name. It has to exist before the first Play, or
    // the failed lookup would be logged and the last check would fail.
    GameObject::Create("Model", &gun.object->GetTransform());
    // Routes the clip's FireFX event to the log's Ping method, which the count below reads. Being
    // a static local, it registers once even if the test body runs again in the same process.
    static const bool registered = Messages::Register<&EventLog::Ping>("FireFX");
    (void)registered;
    LogCapture log;
    for (int shot = 0; shot < 5; ++shot) {
        gun.animator->Play("Fire");
        Engine::StepFrames(12);  // 0.2 s between shots at 60 frames a second
    }
    // Five shots must give exactly five calls: a lost event would leave fewer, an event sent twice
    // in one shot would give more.
    EXPECT_EQ(gun.log->Count("Ping"), 5);
    EXPECT_TRUE(log.Lines().empty());  // every curve found the gun's Model
}

// Hears what the zombie's clips call.
class ZombieEars : public Behaviour {
public:
    // Kept apart by message, so that the test can tell a wrong event from a missing one.
    int footsteps = 0, hitable = 0, damage = 0;
    void Footstep() { ++footsteps; }
    void Hitable() { ++hitable; }
    void Damage() { ++damage; }
};
// Runs during static initialization, before a test can start. The && stops at the first
// registration that returns false, so the later names would then stay unregistered.
const bool kZombieEarsRegistered = Messages::Register<&ZombieEars::Footstep>("TriggerFootstepSound") &&
                                   Messages::Register<&ZombieEars::Hitable>("MakeZombieHitable") &&
                                   Messages::Register<&ZombieEars::Damage>("DamagePlayer");

TEST_F(AnimationContentTest, AZombieFromContentEmergesWalksAndAttacks) {
    GameObject* zombie = GameObject::Create("Zombie");
    // The limbs become direct children of this object, not of one another. Curves find their
    // targets by name and nesting, so a different layout would leave them without a target and
    // show up in the captured log.
    GameObject* model = GameObject::Create("Model", &zombie->GetTransform());
    // The limbs the clips swing (the rest of the rag doll is not animated).
    for (const char* limb :
         {"Thigh.L", "Shin.L", "Thigh.R", "Shin.R", "UpperArm.L", "Forearm.L", "UpperArm.R", "Forearm.R"})
        GameObject::Create(limb, &model->GetTransform());
    auto* ears = zombie->AddComponent<ZombieEars>();
    auto* animator =
        zombie->AddComponent<Animator>(AnimationContent::LoadController("animation/zombies/Zombie.json"));
    LogCapture log;
    // Checked before any frame has run: adding the Animator is enough to put it in its starting
    // state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("TZ_aggresive_emerge"));
    // Long enough for the emerging clip to end and hand over to idle by itself, as no Play is
    // called up to here.
    Engine::StepSeconds(3.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("TZ_aggresive_idle"));
    EXPECT_EQ(ears->hitable, 1);
    // The chase asks for the walk in every frame; the walk goes on and its feet keep falling.
    for (int frame = 0; frame < 144; ++frame) {  // 2.4 s: two walk cycles
        // If Play restarted a state that is already playing, the clip would be thrown back to its
        // start in each frame and its footstep events would not be reached.
        animator->Play("TZ_aggresive_walk");
        Engine::Step();
    }
    // 144 frames at 60 a second are 2.4 s, or two cycles of 1.2 s with two footfalls each.
    EXPECT_EQ(ears->footsteps, 4);
    // An attack every 1.3 s hits every time.
    for (int attack = 0; attack < 3; ++attack) {
        // Gives the order attack, bite, attack. The three calls change state each time and must
        // bring one DamagePlayer each, hence the count of 3.
        animator->Play(attack == 1 ? "TZ_aggresive_bite" : "TZ_aggresive_attack_A");
        Engine::StepSeconds(1.3f);
    }
    EXPECT_EQ(ears->damage, 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimationContentTest, TheHealthBarPunchesOnEveryHit) {
    GameObject* bar = GameObject::Create("HealthBar");
    auto* animator =
        bar->AddComponent<Animator>(AnimationContent::LoadController("animation/ui/HealthBar.json"));
    Engine::Step();
    // The second round shows that the bar is ready again: the first hit has to be used up and the
    // state back at Idle for the same growth to appear once more.
    for (int hit = 0; hit < 2; ++hit) {
        animator->SetTrigger("hit");
        // Five frames are about 0.08 s, which falls inside the punch while the bar is still
        // enlarged. Half a second later it must be back at its normal scale.
        Engine::StepFrames(5);
        EXPECT_GT(bar->GetTransform().LocalScale().x, 1.1f);
        Engine::StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 1.0f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    }
}

TEST_F(AnimationContentTest, FilesAreReadOnceAndSharedUntilShutdown) {
    auto a = AnimationContent::LoadController("animation/ui/HealthBar.json");
    auto b = AnimationContent::LoadController("animation/ui/HealthBar.json");
    // Compares pointers, so equal content is not enough: the second load has to return the very
    // object of the first.
    EXPECT_EQ(a, b);
    // Two controllers naming the same clip file share the clip itself.
    auto panel = AnimationContent::LoadController("animation/ui/Panel.json");
    // The clip is shared at a level below the controllers, so two different controllers get one
    // clip object from the same clip file.
    EXPECT_EQ(a->StateMachine().FindClip("UiPunch"), panel->StateMachine().FindClip("UiPunch"));
    // Shutdown is what must drop the stored files; the engine is then started again for the load
    // that follows.
    Engine::Shutdown();
    Engine::Initialize();
    // The old controller is still held by a, so its address cannot be reused and a different
    // pointer really means a different object.
    EXPECT_NE(AnimationContent::LoadController("animation/ui/HealthBar.json"), a);
}

TEST_F(AnimationContentTest, BadControllerFilesNameTheKeyAndTheReason) {
    // The error is a prefix of the expected message. The text is a std::string because one case is
    // put together from pieces.
    struct Case {
        std::string text;
        const char* error;
    };
    // A valid clips entry added to the case with the misspelt clip reference 'Idel', so that the
    // controller does have a clip and the name alone is at fault.
    const std::string ok = R"("clips": [{"name": "Idle", "length": 1}])";
    // A message gives the file, the path of the key and the reason, with list positions counted
    // from 0: layers[0].states[1].transitions[0] is the first transition of the second state. In
    // the first case the text ends after 12 characters, so the syntax error is reported at column
    // 13.
    const std::vector<Case> cases = {
        {R"({"layers": [)", "bad.json: line 1 column 13: syntax error"},
        {R"([])", "bad.json: expected an object"},
        {R"({"name": "X"})", "bad.json: layers: missing"},
        {R"({"layers": []})", "bad.json: layers: a controller needs at least one layer"},
        {R"({"layers": [{"states": []}]})", "bad.json: layers[0].states: a layer needs at least one state"},
        {R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Fire", "transitions": [{"destination": "Idle", "exitTme": 1}]}]}]})",
         "bad.json: layers[0].states[1].transitions[0].exitTme: unknown key (expected one of: destination, "
         "conditions, "
         "exitTime, duration, offset, canTransitionToSelf)"},
        {R"({"layers": [{"states": [{"name": "Idle", "transitions": [{"destination": "Fier", "exitTime": 1}]}]}]})",
         "bad.json: layers[0].states[0].transitions[0].destination: no state named 'Fier' in this layer"},
        {R"({"layers": [{"states": [{"name": "Idle", "transitions": [{"destination": "Idle"}]}]}]})",
         "bad.json: layers[0].states[0].transitions[0]: a transition needs a condition or an exit time"},
        {R"({"layers": [{"states": [{"name": "Idle", "clip": "Idel"}]}], )" + ok + "}",
         "bad.json: layers[0].states[0].clip: no clip named 'Idel'"},
        {R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Idle"}]}]})",
         "bad.json: layers[0].states[1].name: a state named 'Idle' comes earlier in this layer"},
        {R"({"layers": [{"weight": 2, "states": [{"name": "Idle"}]}]})",
         "bad.json: layers[0].weight: expected a number from 0 to 1"},
        {R"({"layers": [{"defaultState": "Walk", "states": [{"name": "Idle"}]}]})",
         "bad.json: layers[0].defaultState: no state named 'Walk'"},
        {R"({"parameters": [{"name": "hit", "type": "trigger"}], "layers": [{"states": [{"name": "Idle"}],
             "anyStateTransitions": [{"destination": "Idle", "conditions": [{"parameter": "hti"}]}]}]})",
         "bad.json: layers[0].anyStateTransitions[0].conditions[0].parameter: no parameter named 'hti'"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"states": [{"name": "Idle"}],
             "anyStateTransitions": [{"destination": "Idle", "conditions": [{"parameter": "b", "mode": "greater", "threshold": 1}]}]}]})",
         "bad.json: layers[0].anyStateTransitions[0].conditions[0].mode: 'greater' does not apply to the "
         "bool parameter 'b'"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "Idle"}],
             "anyStateTransitions": [{"destination": "Idle", "conditions": [{"parameter": "f", "mode": "less"}]}]}]})",
         "bad.json: layers[0].anyStateTransitions[0].conditions[0].threshold: missing"},
        {R"({"parameters": [{"name": "s", "type": "string"}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: parameters[0].type: expected \"float\", \"int\", \"bool\" or \"trigger\""},
        {R"({"parameters": [{"name": "t", "type": "trigger", "default": true}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: parameters[0].default: a trigger has no default: it always starts unset"},
        {R"({"parameters": [{"name": "i", "type": "int", "default": 1.5}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: parameters[0].default: expected a 32-bit integer"},
        {R"({"layers": [{"states": [{"name": "Idle", "speed": 1e17}]}]})",
         "bad.json: layers[0].states[0].speed: expected a number from -1000 to 1000"},
        {R"({"layers": [{"states": [{"name": "Idle", "speedParameter": "Speed"}]}]})",
         "bad.json: layers[0].states[0].speedParameter: no float parameter named 'Speed'"},
        {R"({"layers": [{"states": [{"name": "Idle"}], "entryTransitions": [{"destination": "Idle", "exitTime": 1}]}]})",
         "bad.json: layers[0].entryTransitions[0].exitTime: entry transitions take no exit time"},
        {R"({"clips": [{"name": "A"}, {"name": "A"}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[1]: a clip named 'A' comes earlier"},
        {R"({"clips": [{"name": "A", "curves": [{"path": "Arm", "property": "localPosition.w", "keys": [[0, 1]]}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].curves[0].property: expected one of localPosition.x/y/z"},
        {R"({"clips": [{"name": "A", "curves": [{"path": "Arm", "property": "localPosition.x", "keys": [[0, 1], [0, 2]]}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].curves[0].keys[1][0]: key times must increase from key to key"},
        {R"({"clips": [{"name": "A", "curves": [{"path": "Arm", "property": "localPosition.x", "keys": [[0, "a"]]}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].curves[0].keys[0][1]: expected a number"},
        {R"({"clips": [{"name": "A", "curves": [{"path": "Arm", "keys": [[0, 1]]}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].curves[0]: a curve needs either \"property\" or \"float\""},
        {R"({"clips": [{"name": "A", "length": 0.5, "events": [{"time": 0.75, "function": "FireFX"}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].events[0].time: expected a time within the clip's length (0.5)"},
        {R"({"clips": [{"name": "A", "events": [{"time": 0.1}]}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].events[0].function: missing"},
        {R"({"clips": [{"file": "animation/clips/Missing.json"}], "layers": [{"states": [{"name": "Idle"}]}]})",
         "bad.json: clips[0].file: animation/clips/Missing.json: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // A fresh capture for each case, so that the count of one line below is not added to by
        // earlier cases.
        LogCapture log;
        std::string error;
        // Here bad.json is only a label for messages; the content comes from the text, and no such
        // file has to exist.
        EXPECT_EQ(AnimationContent::ParseController(k.text, "bad.json", &error), nullptr);
        // Only the start is compared because some reasons end in text passed on from further down,
        // as with the missing clip file, whose expected message stops after the path.
        EXPECT_TRUE(error.starts_with(k.error)) << error;
        // Together with the next check, this requires one log line holding the same message that
        // the caller receives, so a failure deep in the file is not logged again on its way out.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count("Animation content rejected: " + error), 1);
    }
}

TEST_F(AnimationContentTest, BadOverrideFilesNameTheKeyAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The key "base" makes a file an override, where a key such as "layers" is unknown. Overrides
    // go by clip name and not by state name: 'Fire' is a state of the gun and is refused, while
    // 'GunFire' is the clip it plays.
    const std::vector<Case> cases = {
        {R"({"base": "animation/guns/Nope.json"})", "bad.json: base: animation/guns/Nope.json: "},
        {R"({"base": "animation/guns/Gun.json", "overrides": [{"original": "Fire", "replacement": "GunIdle"}]})",
         "bad.json: overrides[0].original: the base controller plays no clip named 'Fire'"},
        {R"({"base": "animation/guns/Gun.json", "overrides": [{"original": "GunFire", "replacement": "Boom"}]})",
         "bad.json: overrides[0].replacement: no clip named 'Boom' in this file or the base"},
        {R"({"base": "animation/guns/Gun.json", "layers": []})",
         "bad.json: layers: unknown key (expected one of: name, base, clips, overrides)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::string error;
        EXPECT_EQ(AnimationContent::ParseController(k.text, "bad.json", &error), nullptr);
        EXPECT_TRUE(error.starts_with(k.error)) << error;
    }
    // A good override: the base's clips may also stand in for each other.
    auto swapped = AnimationContent::ParseController(
        R"({"base": "animation/guns/Gun.json", "overrides": [{"original": "GunFire", "replacement": "GunIdle"}]})",
        "swap.json");
    ASSERT_NE(swapped, nullptr);
    // The text has no name of its own, so the name comes from the file name without its extension.
    EXPECT_EQ(swapped->Name(), "swap");
    // The result must be an override controller on top of the base, not a plain controller with
    // the clips already exchanged.
    EXPECT_NE(dynamic_cast<const AnimatorOverrideController*>(swapped.get()), nullptr);
}

TEST_F(AnimationContentTest, FilesThatAreTheirOwnBaseAreRejected) {
    iotest::TempFolder folder;
    // An output file stream does not create missing folders, so without this the two files would
    // silently not be written.
    fs::create_directories(folder / "animation");
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(folder / "animation/A.json") << R"({"base": "animation/B.json"})";
    std::ofstream(folder / "animation/B.json") << R"({"base": "animation/A.json"})";
    // The paths inside the two files are looked up from the resource root, so the root has to move
    // to the temporary folder. TearDown moves it back.
    Resources::SetRoot(folder.Path());
    LogCapture log;
    std::string error;
    // Loading A asks for B, and B asks for A while A is still being loaded. The repeat is noticed
    // and ends the chain; each level adds its file and key to the front of the message, which
    // therefore shows the whole way round.
    EXPECT_EQ(AnimationContent::LoadController("animation/A.json", &error), nullptr);
    EXPECT_EQ(
        error,
        "animation/A.json: base: animation/B.json: base: animation/A.json: the file refers back to itself");
    // Two nested loads fail, but only the outermost one reports it.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimationContentTest, AClipFileLoadsOnItsOwn) {
    std::string error;
    auto clip = AnimationContent::ParseClip(
        R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Mark", "string": "half"}],
            "curves": [{"path": "", "property": "localPosition.x", "tangents": "linear", "keys": [[0, 0], [1, 2]]},
                       {"path": "", "property": "active", "keys": [[0, 1], [0.5, 0]]}]})",
        "animation/clips/Slide.json", &error);
    ASSERT_NE(clip, nullptr) << error;
    // The text gives no name, so it is taken from the file name in the path. As with controllers,
    // that path is not read here.
    EXPECT_EQ(clip->Name(), "Slide");
    EXPECT_TRUE(clip->Loop());
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    // Has to stop the test on a wrong count, because the next lines index the list directly.
    ASSERT_EQ(clip->Curves().size(), 2u);
    // The line from 0 to 2 over one second gives 0.5 at a quarter. A curve eased at both ends
    // would still be lower there, at about 0.31.
    EXPECT_FLOAT_EQ(clip->Curves()[0].curve.Evaluate(0.25f), 0.5f);  // linear, not eased
    // Just before the key at 0.5 the value is still the full 1; blending between the keys would
    // already have brought it down to 0.02.
    EXPECT_FLOAT_EQ(clip->Curves()[1].curve.Evaluate(0.49f), 1.0f);  // active flags step
    ASSERT_EQ(clip->Events().size(), 1u);
    // The argument can hold different types, and std::get throws if it is not a string, so this
    // checks the type as well as the text.
    EXPECT_EQ(std::get<std::string>(clip->Events()[0].argument), "half");
}

}  // namespace
}  // namespace animtest
