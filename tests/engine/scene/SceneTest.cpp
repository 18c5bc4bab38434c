/*
 * Checks how JSON files become game objects: scenes, templates, shared data assets and clones, and
 * the errors for files that are refused. A Recorder component writes its lifecycle and event calls
 * to one static list, which the tests empty and compare to prove the order of events. The fixture
 * points the asset root at a folder of sample files; the error tests swap in a scratch folder and
 * write their own. Asset root, caches, time scale and that list outlive a single test, so the
 * fixtures reset them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Templates.h"

namespace scenetest {

// A plain struct loaded as a data asset. Its drop field can name a template that in turn names
// this asset, so the loader has to cope with a circle.
struct Stats {
    int damage = 0;
    float rate = 0.0f;
    engine::TemplateRef drop;
};

/// Writes its lifecycle and calls to one shared list, with the field values Awake sees.
class Recorder : public engine::Component {
public:
    // Static, so entries from different objects fall into one order. It also survives from test to
    // test, which is why the fixture clears it.
    static inline std::vector<std::string> log;

    int hp = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> peer;
    engine::EventList<int> onHit;
    engine::AssetRef<Stats> stats;

    // Logging the fields here, not later, is what proves that they were filled in before Awake
    // ran. A null target is written as "-".
    void Awake() override {
        log.push_back("Awake " + GetName() + " hp=" + std::to_string(hp) +
                      " target=" + (target ? target->GetName() : std::string("-")));
    }
    void OnEnable() override { log.push_back("Enable " + GetName()); }
    void OnDisable() override { log.push_back("Disable " + GetName()); }
    void OnDestroy() override { log.push_back("Destroy " + GetName()); }
    void Hit(int amount) { log.push_back("Hit " + GetName() + " " + std::to_string(amount)); }
    void Hello() { log.push_back("Hello " + GetName()); }
};

}  // namespace scenetest

// The names given here are the keys used in the JSON files; a key that is not registered, such as
// "hq" below, is refused.
HORDA_REFLECT_STRUCT(scenetest::Stats, "Stats") {
    type.Field("damage", &scenetest::Stats::damage)
        .Field("rate", &scenetest::Stats::rate)
        .Field("drop", &scenetest::Stats::drop);
}

HORDA_REFLECT_COMPONENT(scenetest::Recorder, "Recorder", engine::Component) {
    type.Field("hp", &scenetest::Recorder::hp)
        .Field("target", &scenetest::Recorder::target)
        .Field("peer", &scenetest::Recorder::peer)
        .Field("onHit", &scenetest::Recorder::onHit)
        .Field("stats", &scenetest::Recorder::stats);
    // Event entries in the files name these as "Recorder.Hit" and "Recorder.Hello". One takes an
    // int and the other nothing, so both kinds of call are covered.
    type.Method("Hit", &scenetest::Recorder::Hit).Method("Hello", &scenetest::Recorder::Hello);
}

namespace engine {
namespace {

using scenetest::Recorder;
using scenetest::Stats;
namespace fs = std::filesystem;

// Built from the source folder, so the tests find their files whatever directory they are started
// from.
const fs::path FIXTURES = fs::path(HORDA_SOURCE_DIR) / "tests/engine/scene/data";

class SceneTest : public ::testing::Test {
protected:
    // The root has to be set before the build list is loaded, because scenes/build.json is looked
    // up under it. The cache is cleared as well, since the same relative path may have been loaded
    // from another root.
    SceneTest() {
        SetAssetRoot(FIXTURES);
        Templates::ClearCache();
        SceneManager::LoadBuildList();
        Recorder::log.clear();
    }
    // Runs while the runtime member still exists, as members are destroyed after this body. What
    // it resets is shared by the whole process.
    ~SceneTest() override {
        Time::SetTimeScale(1.0f);
        SetAssetRoot({});
        Templates::ClearCache();
    }

    // Gives the first object with that name in the runtime's order, or null. The pointer is
    // borrowed and goes bad once the object is destroyed, for example by loading another scene.
    static GameObject* Named(const std::string& name) {
        for (const auto& o : Runtime::Find()->Objects())
            if (o->GetName() == name) return o.get();
        return nullptr;
    }
    // Empties the list as it reads, so each check sees only what happened since the last one. Some
    // tests call it just to throw setup entries away.
    static std::vector<std::string> TakeLog() {
        auto taken = Recorder::log;
        Recorder::log.clear();
        return taken;
    }

    Runtime runtime;
};

TEST_F(SceneTest, SceneBuildsWithFieldsSetBeforeAwakeInFileOrder) {
    // Builds the scene at once: the log is compared below without a step in between.
    ASSERT_TRUE(SceneManager::LoadScenePath("scenes/main.json").Ok());
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
    // Roots in file order, each before its children; the inactive lamp waits; the disabled
    // component awakes without being enabled; the template instance takes its override.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{
                  "Awake Boss hp=10 target=Door", "Enable Boss", "Awake Eye hp=1 target=-", "Enable Eye",
                  "Awake Door hp=3 target=Boss", "Enable Door", "Awake Quiet hp=0 target=-",
                  "Awake SceneMinion hp=99 target=Door", "Enable SceneMinion",
                  "Awake MinionEye hp=0 target=SceneMinion", "Enable MinionEye"}));

    GameObject* boss = Named("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->tag(), "Enemy");
    EXPECT_EQ(boss->layer(), 9);
    EXPECT_EQ(boss->transform().localPosition(), Vector3(1, 2, 3));
    // The direction comes from a rotation, so it is compared with a small tolerance, unlike the
    // position and scale, which are stored as read.
    EXPECT_NEAR(glm::length(boss->transform().forward() - Vector3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(boss->transform().localScale(), Vector3(2));
    GameObject* eye = Named("Eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->transform().parent(), &boss->transform());
    EXPECT_EQ(boss->GetComponent<Recorder>()->peer.Get(), eye->GetComponent<Recorder>());
    EXPECT_FALSE(Named("Quiet")->GetComponent<Recorder>()->IsEnabled());

    // The template instance's references stay inside it, away from the scene's own "eye".
    GameObject* minion = Named("SceneMinion");
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->tag(), "Enemy");
    EXPECT_EQ(minion->transform().localPosition(), Vector3(5, 0, 0));
    // Goes from the component to its object, so it proves that the reference leads to the
    // instance's own child.
    EXPECT_EQ(&minion->GetComponent<Recorder>()->peer->gameObject(), Named("MinionEye"));

    // Event wiring: dynamic argument, no argument, the built-in SetActive.
    boss->GetComponent<Recorder>()->onHit.Invoke(42);
    // 42 is the value given to Invoke. Lamp was inactive when the scene was built, so its Awake
    // runs only now, when the event switches it on.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Hit Door 42", "Hello Door", "Awake Lamp hp=0 target=-",
                                                   "Enable Lamp"}));
    EXPECT_TRUE(Named("Lamp")->activeSelf());
}

TEST_F(SceneTest, TemplateInstancesAwakeBeforeInstantiateReturnsAndKeepTheirOwnReferences) {
    auto loaded = Templates::Load("templates/minion.json");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const TemplateRef minion = loaded.Value();
    // Loading the same path again must give an equal reference.
    EXPECT_EQ(Templates::Load("templates/minion.json").Value(), minion);
    EXPECT_EQ(minion.path(), "templates/minion.json");

    GameObject& holder = runtime.CreateGameObject("Holder");
    // The holder is raised to y = 10 while the instances are asked for at y = 0. The position
    // check below would see 10 if the given position were taken as relative to the parent.
    holder.transform().SetPosition(Vector3(0, 10, 0));
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject* instance = Instantiate(minion, Vector3(static_cast<float>(i), 0, 0),
                                           Math::Euler(Vector3(0, 90, 0)), &holder.transform());
        ASSERT_NE(instance, nullptr);
        // Compared inside the loop and without a step, so the whole instance, child included, must
        // be awake by the time Instantiate returns.
        EXPECT_EQ(TakeLog(),
                  (std::vector<std::string>{"Awake Minion hp=5 target=-", "Enable Minion",
                                            "Awake MinionEye hp=0 target=Minion", "Enable MinionEye"}));
        made.push_back(instance);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& instance = *made[static_cast<std::size_t>(i)];
        EXPECT_EQ(instance.transform().parent(), &holder.transform());
        EXPECT_NEAR(glm::length(instance.transform().position() - Vector3(static_cast<float>(i), 0, 0)), 0.0f,
                    1e-5f);
        Recorder* root = instance.GetComponent<Recorder>();
        Recorder* eye = instance.transform().GetChild(0)->gameObject().GetComponent<Recorder>();
        // The three instances have the same names, so the log could not tell a crossed reference;
        // comparing pointers can.
        EXPECT_EQ(root->peer.Get(), eye);
        EXPECT_EQ(eye->target.Get(), &instance);
        root->onHit.Invoke(0);
    }
    // The template gives this call a fixed argument of 7, which wins over the 0 passed to Invoke.
    // There is one entry for each of the three instances.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>(3, "Hit MinionEye 7")));

    // At the template's own pose.
    GameObject* own = Instantiate(minion);
    ASSERT_NE(own, nullptr);
    // Without a pose argument the instance stands where the template's own transform puts it, and
    // without a parent it becomes a root.
    EXPECT_EQ(own->transform().position(), Vector3(0, 0, 1));
    EXPECT_EQ(own->transform().parent(), nullptr);
}

TEST_F(SceneTest, CloneCopiesRegisteredFieldsAndRemapsInnerReferences) {
    GameObject& outsider = runtime.CreateGameObject("Outsider");
    GameObject* original = Instantiate(Templates::Load("templates/minion.json").Value());
    ASSERT_NE(original, nullptr);
    Recorder* root = original->GetComponent<Recorder>();
    // The template says hp 5. Changing the live object first shows that the clone is made from the
    // object as it is now, not from the file.
    root->hp = 77;
    root->target = &outsider;
    // Drops the entries of the original, so the next check holds only those of the clone.
    TakeLog();

    GameObject* copy = Instantiate(*original, Vector3(4, 0, 0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Awake Minion hp=77 target=Outsider", "Enable Minion",
                                        "Awake MinionEye hp=0 target=Minion", "Enable MinionEye"}));
    Recorder* copyRoot = copy->GetComponent<Recorder>();
    ASSERT_EQ(copy->transform().childCount(), 1);
    Recorder* copyEye = copy->transform().GetChild(0)->gameObject().GetComponent<Recorder>();
    EXPECT_EQ(copy->transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copyRoot->target.Get(), &outsider);  // outside the hierarchy: kept
    EXPECT_EQ(copyRoot->peer.Get(), copyEye);      // inside: the copy's own
    EXPECT_EQ(copyEye->target.Get(), copy);
    // The asset is shared between original and copy, not duplicated.
    EXPECT_EQ(copyRoot->stats, root->stats);
    copyRoot->onHit.Invoke(0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Hit MinionEye 7"});
    // Both eyes are called MinionEye, so the log line above would look the same if the event still
    // pointed at the original. This checks the target itself.
    EXPECT_EQ(copyRoot->onHit.PersistentCalls()[0].target.Get(), copyEye);
}

TEST_F(SceneTest, DataAssetLoadsOnceAndIsShared) {
    auto first = Assets::Load<Stats>("data/stats.json");
    ASSERT_TRUE(first) << first.ErrorText();
    auto second = Assets::Load<Stats>("data/stats.json");
    ASSERT_TRUE(second);
    // Compares addresses: the second load must return the object already in memory.
    EXPECT_EQ(first.Value().Get(), second.Value().Get());
    EXPECT_EQ(first.Value()->damage, 4);
    EXPECT_EQ(first.Value()->rate, 0.5f);
    // The asset and the template name each other; both end up complete.
    EXPECT_TRUE(first.Value()->drop);
    EXPECT_EQ(first.Value()->drop, Templates::Load("templates/minion.json").Value());

    GameObject* minion = Instantiate(first.Value()->drop);
    ASSERT_NE(minion, nullptr);
    // The template's own reference to the asset leads back to the same object, so the circle is
    // closed without a second copy.
    EXPECT_EQ(minion->GetComponent<Recorder>()->stats.Get(), first.Value().Get());
}

/// Each error case writes its files into a scratch assets folder and loads "scenes/case.json".
class SceneErrorTest : public SceneTest {
protected:
    SceneErrorTest()
        : root(fs::temp_directory_path() / ("horda_scene_errors_" + std::to_string(::getpid()))) {
        // The process id in the name keeps test programs running side by side apart. A folder left
        // by an earlier run with the same id is removed first.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // One template with an unknown field and one that is valid but has no Recorder; the cases
        // below refer to both.
        Write("templates/bad.json",
              R"({"name": "Bad", "components": [{"type": "Recorder", "fields": {"hq": 1}}]})");
        Write("templates/plain.json", R"({"name": "Plain"})");
        // The base constructor has already chosen the fixture folder, so this replaces it for the
        // rest of the test.
        SetAssetRoot(root);
    }
    ~SceneErrorTest() override { fs::remove_all(root); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next load. An existing file is replaced; the folder must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    fs::path root;
};

TEST_F(SceneErrorTest, RefusesTheWholeFileWithFilePathAndReason) {
    // One refused file. The expected error has three parts: the file at fault, the place in it as
    // a path counted from 0, and the reason. For a scene using templates/bad.json the first part
    // is the template, and the place is counted from the template's root.
    struct Case {
        const char* scene;  // null: the file is not written
        const char* error;
        // Only the case that tries to leave the assets folder needs a path of its own.
        const char* path = "scenes/case.json";
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": }\n]}",
         "scenes/case.json: /: parse error at line 2, column 12: syntax error while parsing value - "
         "unexpected '}'; "
         "expected '[', '{', or a literal"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "scenes/case.json: /objects/0/components/0/type: unknown type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"hq": 1}}]}]})",
         "scenes/case.json: /objects/0/components/0/fields/hq: Recorder has no field \"hq\""},
        {R"({"objects": [{"name": "A"}, {"children": [{"components": [{"type": "Recorder", "fields": {"hp": "x"}}]}]}]})",
         "scenes/case.json: /objects/1/children/0/components/0/fields/hp: expected a number, got a string"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"target": {"object": "ghost"}}}]}]})",
         "scenes/case.json: /objects/0/components/0/fields/target: no object with id \"ghost\""},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"peer": {"object": "b"}}}]}, {"id": "b"}]})",
         "scenes/case.json: /objects/0/components/0/fields/peer: object \"b\" has no Recorder component"},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "scenes/case.json: /objects/1/id: duplicate id \"a\""},
        {R"({"objects": [{"template": "../outside.json"}]})",
         "scenes/case.json: /objects/0/template: path \"../outside.json\" leaves the assets folder"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"stats": "/etc/passwd"}}]}]})",
         "scenes/case.json: /objects/0/components/0/fields/stats: path \"/etc/passwd\" leaves the assets "
         "folder"},
        {R"({"objects": [{"template": "templates/none.json"}]})",
         "scenes/case.json: /objects/0/template: cannot open \"templates/none.json\""},
        {R"({"objects": [{"template": "templates/bad.json"}]})",
         "templates/bad.json: /components/0/fields/hq: Recorder has no field \"hq\""},
        {R"({"objects": [{"template": "templates/plain.json", "overrides": {"Recorder": {"hp": 1}}}]})",
         "scenes/case.json: /objects/0/overrides/Recorder: template \"templates/plain.json\" has no "
         "component "
         "\"Recorder\" on its root"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"onHit": [{"target": "a", "method": "Recorder.Heal"}]}}]}]})",
         "scenes/case.json: /objects/0/components/0/fields/onHit/0/method: unknown method \"Recorder.Heal\""},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"onHit": [{"target": "a", "method": "Recorder.Hit", "arg": "x"}]}}]}]})",
         "scenes/case.json: /objects/0/components/0/fields/onHit/0/arg: method \"Recorder.Hit\" takes an int "
         "argument, "
         "got a string"},
        {R"({"objects": [{"nmae": "x"}]})", "scenes/case.json: /objects/0/nmae: unknown key \"nmae\""},
        {R"({"objects": [{"layer": 32}]})",
         "scenes/case.json: /objects/0/layer: expected a layer from 0 to 31, got 32"},
        {R"({"objects": [{"components": [{"type": "Transform"}]}]})",
         "scenes/case.json: /objects/0/components/0/type: the transform is set by the object's \"transform\" "
         "entry"},
        {nullptr, "scenes/case.json: /: cannot open \"scenes/case.json\""},
        {nullptr, "../case.json: /: path \"../case.json\" leaves the assets folder", "../case.json"},
    };
    for (const Case& test : cases) {
        // Removes the file of the case before, so that a case with a null scene really meets a
        // missing file.
        fs::remove(root / "scenes/case.json");
        if (test.scene) Write("scenes/case.json", test.scene);
        runtime.Clear();
        // Stands for the scene already loaded. Comparing its address afterwards shows that it was
        // left alone, not destroyed and rebuilt.
        GameObject& sentinel = runtime.CreateGameObject("Sentinel");
        Recorder::log.clear();

        Status loaded = SceneManager::LoadScenePath(test.path);
        EXPECT_EQ(loaded.ErrorText(), test.error) << (test.scene ? test.scene : test.path);
        // Nothing was built and the current scene stays.
        ASSERT_EQ(runtime.Objects().size(), 1u) << test.error;
        EXPECT_EQ(runtime.Objects()[0].get(), &sentinel);
        EXPECT_TRUE(Recorder::log.empty());
    }
}

TEST_F(SceneErrorTest, RefusesFilesTheReaderCannotHoldSafely) {
    // The value goes in as raw text, so numbers too large for the program's own types can still be
    // written into the file.
    const auto hp = [](const std::string& value) {
        return R"({"objects": [{"components": [{"type": "Recorder", "fields": {"hp": )" + value + "}}]}]}";
    };
    // The limits of a 32-bit int. The cases go past them by one on the negative side, by a whole
    // number of 2^64 - 1 and by floating-point numbers; 1e309 is too big even for a double and has
    // its own message.
    const std::string range = "expected a whole number from -2147483648 to 2147483647, got ";
    const std::string hpAt = "scenes/case.json: /objects/0/components/0/fields/hp: ";
    // Nested far deeper than the limit, so the reader must stop early with an error instead of
    // following the brackets down and running out of stack.
    std::string deepArrays = "{\"objects\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string deepPointer = "/objects";
    // The root object is level 1 and the objects array level 2, so 255 further steps lead to level
    // 257, the first one past the limit.
    for (int i = 0; i < 255; ++i) deepPointer += "/0";
    std::string children = "{\"objects\": [";
    // The same limit reached through child objects, which take two levels each: an object and its
    // children array.
    for (int i = 0; i < 50000; ++i) children += "{\"children\": [";
    for (int i = 0; i < 50000; ++i) children += "]}";
    children += "]}";
    std::string childPointer = "/objects";
    // The children array after 127 rounds is level 2 + 2 * 127 = 256, still allowed; the "/0"
    // added in the expected error is level 257.
    for (int i = 0; i < 127; ++i) childPointer += "/0/children";
    // Longer than the 200 characters of file text that a message may quote. The parser's message
    // counts the opening quote too, which leaves 199 of the x's.
    const std::string longName(300, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {hp("1e309"), hpAt + "number 1e309 is out of range"},
        {hp("-1e309"), hpAt + "number -1e309 is out of range"},
        {hp("3000000000"), hpAt + range + "3000000000"},
        {hp("-2147483649"), hpAt + range + "-2147483649"},
        {hp("1e20"), hpAt + range + "1e+20"},
        {hp("1e300"), hpAt + range + "1e+300"},
        {hp("18446744073709551615"), hpAt + range + "18446744073709551615"},
        {R"({"objects": [{"layer": 1e300}]})", "scenes/case.json: /objects/0/layer: " + range + "1e+300"},
        {deepArrays, "scenes/case.json: " + deepPointer + ": nested deeper than 256 levels"},
        {children, "scenes/case.json: " + childPointer + "/0: nested deeper than 256 levels"},
        {"{\"objects\": [{\"name\": \"a\",\n\n \"name\": \"b\"}]}",
         "scenes/case.json: /objects/0/name: duplicate key \"name\" (first at line 1, again at line 3)"},
        {"{\"objects\": [],\n\"objects\": []}",
         "scenes/case.json: /objects: duplicate key \"objects\" (first at line 1, again at line 2)"},
        {R"({"objects": [{"components": [{"type": ")" + longName + R"("}]}]})",
         "scenes/case.json: /objects/0/components/0/type: unknown type \"" + longName.substr(0, 200) +
             "...\""},
        {R"({"objects": [{"name": ")" + longName,
         "scenes/case.json: /: parse error at line 1, column 324: syntax error while parsing value - invalid "
         "string: missing closing quote; last read: '\"" +
             longName.substr(0, 199) + "...'"},
    };
    for (const auto& [scene, error] : cases) {
        Write("scenes/case.json", scene);
        runtime.Clear();
        Status loaded = SceneManager::LoadScenePath("scenes/case.json");
        // Only the start of the input is printed on failure, as the nested cases run to hundreds
        // of thousands of characters.
        EXPECT_EQ(loaded.ErrorText(), error) << scene.substr(0, 100);
        EXPECT_TRUE(runtime.Objects().empty());
    }
}

TEST_F(SceneErrorTest, AFailedLoadDropsTheFilesThatNamedIt) {
    // b.json loads fine while a.json is still being checked, holding a.json's unfinished slot;
    // a.json then fails, so b.json must not stay cached as if it were complete.
    fs::create_directories(root / "data");
    // The fault is in the child, while the reference to data/b.json is in the root component, so
    // b.json is reached before the load fails.
    Write("templates/a.json", R"({"components": [{"type": "Recorder", "fields": {"stats": "data/b.json"}}],
                                  "children": [{"components": [{"type": "Recorder", "fields": {"hp": "x"}}]}]})");
    Write("data/b.json", R"({"type": "Stats", "fields": {"drop": "templates/a.json"}})");
    const std::string error =
        "templates/a.json: /children/0/components/0/fields/hp: expected a number, got a string";
    EXPECT_EQ(Templates::Load("templates/a.json").ErrorText(), error);
    // Asking for b.json must report the fault in a.json, because b.json names it and cannot be
    // complete without it.
    EXPECT_EQ(Assets::Load<Stats>("data/b.json").ErrorText(), error);

    Write("templates/a.json",
          R"({"components": [{"type": "Recorder", "fields": {"stats": "data/b.json"}}]})");
    // b.json was not rewritten and the cache was not cleared by hand. Loading can succeed now only
    // if the failed attempts left neither file behind.
    auto fixed = Assets::Load<Stats>("data/b.json");
    ASSERT_TRUE(fixed) << fixed.ErrorText();
    EXPECT_TRUE(fixed.Value()->drop);
}

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    // The immediate form: the new scene is there when the call returns, and the result tells
    // whether it worked.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_EQ(SceneManager::SceneCount(), 3);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    ASSERT_NE(Named("Second"), nullptr);
    // Stops game time, to show that a requested scene still arrives while the game is paused and
    // that loading leaves the time scale alone, as checked below.
    Time::SetTimeScale(0.0f);
    TakeLog();

    SceneManager::LoadScene(0);
    EXPECT_NE(Named("Second"), nullptr);  // still there until the frame ends
    EXPECT_TRUE(TakeLog().empty());
    runtime.Step();
    auto log = TakeLog();
    ASSERT_GE(log.size(), 3u);
    // The old scene is disabled and destroyed completely before the first object of the new one
    // wakes.
    EXPECT_EQ(log[0], "Disable Second");
    EXPECT_EQ(log[1], "Destroy Second");
    EXPECT_EQ(log[2], "Awake Boss hp=10 target=Door");
    EXPECT_EQ(Named("Second"), nullptr);
    EXPECT_NE(Named("Boss"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // A scene with an error changes nothing, now or at the end of the frame.
    LogCapture capture;
    // Entry 2 is a scene with a wrong field and 7 lies past the end of the list of three. Both are
    // asked for in one frame, and both must be reported, so the second request may not hide the
    // first.
    SceneManager::LoadScene(2);
    SceneManager::LoadScene(7);
    runtime.Step();
    EXPECT_TRUE(capture.Has(
        LogLevel::ERROR,
        "scenes/broken.json: /objects/0/components/0/fields/hp: expected a number, got a string"));
    EXPECT_TRUE(capture.Has(LogLevel::ERROR,
                            "scenes/build.json: /scenes: no scene with build index 7 (the list has 3)"));
    EXPECT_NE(Named("Boss"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 0);
    // The immediate form refuses the broken scene through its result and likewise leaves the
    // current one standing.
    EXPECT_FALSE(SceneManager::LoadSceneNow(2));
    EXPECT_NE(Named("Boss"), nullptr);
}

}  // namespace
}  // namespace engine
