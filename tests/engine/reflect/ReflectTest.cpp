/*
 * Declares a small family of components, a struct and an enum, registers them under string names,
 * and then drives the reflection layer through those names. The tests look types and members up,
 * check JSON and decode it into live objects, call methods by name, fire event lists and copy
 * fields between components. Loading takes two passes over the same JSON: a check that reports a
 * path and reason, then a decode that runs only if the check passed. Both passes resolve object
 * ids through one shared table, so they agree on what a reference means. Two further tests
 * exercise the JSON reader alone, without a runtime.
 */
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonReader.h"

namespace reflecttest {

// The gap between 0 and 5 is deliberate test data: the number 5 decodes to ANGRY, while 3 lies
// inside the range yet is refused because no enumerator has that value.
enum class Mood { CALM, ANGRY = 5 };

// Used both as a single nested field and as a vector element. The zero defaults matter, because a
// key left out of the JSON keeps its default: {"hp": 9, "levels": [1, 2]} leaves speed at 0.
struct Stats {
    int hp = 0;
    float speed = 0.0f;
    std::vector<int> levels;
};

// The middle of the inheritance chain. Its members are registered here only, so finding them from
// Critter proves that lookup walks up to the base type.
class Creature : public engine::Component {
public:
    int baseValue = 0;
    int pokes = 0;
    void Poke() { ++pokes; }
};

// Carries one field for each kind the reflection layer handles, plus setters for the method calls.
// Decoding and copying write the fields directly, whereas each setter also appends to calls, so an
// empty calls list shows that no setter ran.
class Critter : public Creature {
public:
    bool flag = false;
    int count = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    engine::Vector2 v2{0.0f};
    engine::Vector3 v3{0.0f};
    engine::Vector4 color{0.0f};
    engine::Quaternion q{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::CALM;
    std::vector<float> list;
    Stats stats;
    std::vector<Stats> statsList;
    engine::Ref<engine::GameObject> buddy;
    engine::Ref<engine::Transform> buddyTransform;
    engine::Ref<Critter> other;
    engine::EventList<int> onHit;
    engine::EventList<> onPing;

    // Holds one text per setter call, in call order. It is not registered as a field, so copying a
    // Critter does not carry the log over to the clone.
    std::vector<std::string> calls;
    void SetCount(int value) {
        count = value;
        calls.push_back("count " + std::to_string(value));
    }
    void SetF(float value) {
        f = value;
        // std::to_string prints a float with six decimals, so 1.5 is logged as "f 1.500000" and an
        // int 2 converted on the way in as "f 2.000000".
        calls.push_back("f " + std::to_string(value));
    }
    void SetS(const std::string& value) {
        s = value;
        calls.push_back("s " + value);
    }
    void SetFlag(bool value) {
        flag = value;
        calls.push_back(value ? "flag true" : "flag false");
    }
    // Null is a legal argument and is logged as "null", which lets a test tell a call with a null
    // reference from no call at all.
    void SetBuddy(engine::GameObject* value) {
        buddy = value;
        calls.push_back("buddy " + (value ? value->GetName() : std::string("null")));
    }
    void SetOther(Critter* value) {
        other = value;
        calls.push_back("other " + (value ? value->GetName() : std::string("null")));
    }
};

/// Registered without a factory-capable constructor to prove abstract types get none.
class Shape : public engine::Component {
public:
    virtual float Area() const = 0;
};

}  // namespace reflecttest

using reflecttest::Critter;

// These strings are the spellings accepted in JSON, and the first argument is the name that error
// messages use, as in "Mood has no value 3".
HORDA_REFLECT_ENUM(reflecttest::Mood, "Mood",
                   {{"CALM", reflecttest::Mood::CALM}, {"ANGRY", reflecttest::Mood::ANGRY}});

HORDA_REFLECT_STRUCT(reflecttest::Stats, "Stats") {
    type.Field("hp", &reflecttest::Stats::hp);
    type.Field("speed", &reflecttest::Stats::speed);
    type.Field("levels", &reflecttest::Stats::levels);
}

// Naming engine::Component as the base links the type chain, so members registered there, such as
// SetEnabled, can be reached from Creature and Critter too.
HORDA_REFLECT_COMPONENT(reflecttest::Creature, "Creature", engine::Component) {
    type.Field("baseValue", &reflecttest::Creature::baseValue);
    type.Method("Poke", &reflecttest::Creature::Poke);
}

// An empty body still registers the name, so the registry finds "Shape" although it adds no
// members and cannot create an instance.
HORDA_REFLECT_COMPONENT(reflecttest::Shape, "Shape", engine::Component) {}

// baseValue and Poke are not repeated here, since they come from the Creature registration. A
// public member missing from this list is unknown to the loader and to copying.
HORDA_REFLECT_COMPONENT(Critter, "Critter", reflecttest::Creature) {
    type.Field("flag", &Critter::flag)
        .Field("count", &Critter::count)
        .Field("f", &Critter::f)
        .Field("d", &Critter::d)
        .Field("s", &Critter::s)
        .Field("v2", &Critter::v2)
        .Field("v3", &Critter::v3)
        .Field("color", &Critter::color)
        .Field("q", &Critter::q)
        .Field("mood", &Critter::mood)
        .Field("list", &Critter::list)
        .Field("stats", &Critter::stats)
        .Field("statsList", &Critter::statsList)
        .Field("buddy", &Critter::buddy)
        .Field("buddyTransform", &Critter::buddyTransform)
        .Field("other", &Critter::other)
        .Field("onHit", &Critter::onHit)
        .Field("onPing", &Critter::onPing);
    type.Method("SetCount", &Critter::SetCount)
        .Method("SetF", &Critter::SetF)
        .Method("SetS", &Critter::SetS)
        .Method("SetFlag", &Critter::SetFlag)
        .Method("SetBuddy", &Critter::SetBuddy)
        .Method("SetOther", &Critter::SetOther);
}

namespace engine {
namespace {

using reflecttest::Creature;
using reflecttest::Mood;

// A tiny "file": objects by id, for the reference checks and resolution a loader does.
struct Objects {
    // The pointers are borrowed, and an entry stays in the map after its object is destroyed, so
    // an id must not be resolved after that. The transparent std::less<> lets a lookup use the
    // query's own string type without building a std::string first.
    std::map<std::string, GameObject*, std::less<>> byId;

    // Returns null for an unknown id or when no component matches. Otherwise it gives the object
    // itself if the query wants one, or else the first component that passes both the name and the
    // type test.
    Object* Resolve(const RefQuery& q) const {
        auto it = byId.find(q.object);
        if (it == byId.end()) return nullptr;
        if (q.wantsObject) return it->second;
        for (const auto& c : it->second->Components()) {
            const TypeInfo* info = TypeRegistry::Instance().Of(*c);
            // An empty component name matches whatever the object holds. A given name must equal
            // the registered name exactly, with no regard for inheritance: asking for "Creature"
            // on object a fails even though its Critter derives from Creature.
            const bool named = q.component.empty() || (info && info->Name() == q.component);
            // The query's own predicate decides when it has one. Without it the registered type
            // chain is used, and then a component of an unregistered type never fits.
            const bool fits = q.accepts ? q.accepts(*c) : (info && q.type && info->IsA(*q.type));
            if (named && fits) return c.get();
        }
        return nullptr;
    }
};

// Supplies the reference check for the first pass. It separates an id that does not exist from an
// object that lacks a suitable component, because the two need different corrections in the JSON.
class TestCheck : public CheckContext {
public:
    TestCheck(const Objects& o) : CheckContext("test.json"), objects(o) {}
    bool CheckReference(const RefQuery& q) override {
        if (!objects.byId.count(q.object)) return Fail("no object with id \"" + std::string(q.object) + "\"");
        if (!objects.Resolve(q))
            return Fail("object \"" + std::string(q.object) + "\" has no such component");
        return true;
    }
    // Held by reference, so the table must outlive the context. Load keeps to this by creating
    // both contexts on its stack while the fixture owns the table.
    const Objects& objects;
};

// Supplies the second pass. It has no way to report an error and simply passes on a null result,
// so it depends on TestCheck having accepted the same references first.
class TestBuild : public BuildContext {
public:
    explicit TestBuild(const Objects& o) : objects(o) {}
    Object* ResolveReference(const RefQuery& q) const override { return objects.Resolve(q); }
    const Objects& objects;
};

// Gives each test a new runtime with two objects, "a" and "b", each holding a Critter. The ids
// double as object names, which is why tests can compare GetName() with an id.
class ReflectTest : public ::testing::Test {
protected:
    ReflectTest() {
        for (const char* id : {"a", "b"}) {
            GameObject& go = runtime.CreateGameObject(id);
            objects.byId[id] = &go;
        }
        a = &objects.byId["a"]->AddComponent<Critter>();
        b = &objects.byId["b"]->AddComponent<Critter>();
    }

    /// Checks `fields` on Critter, then decodes them into `target`; returns the check error.
    std::string Load(const char* fields, Critter& target) {
        const Json parsed = Json::parse(fields);
        const TypeInfo* info = TypeOf<Critter>();
        TestCheck check(objects);
        // Puts "fields" at the front of the error path, which is why messages read /fields/count.
        // The scope has to be alive while the check runs.
        CheckContext::Scope at(check, "fields");
        // Returning here leaves the target untouched, so a bad document is never half applied.
        if (!info->CheckFields(parsed, check)) return check.ErrorText();
        TestBuild build(objects);
        info->DecodeFields(static_cast<Component*>(&target), parsed, build);
        return "";
    }

    Runtime runtime;
    Objects objects;
    Critter* a = nullptr;
    Critter* b = nullptr;
};

TEST_F(ReflectTest, RegistryFindsTypesAndInheritedMembers) {
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* critter = registry.Find("Critter");
    ASSERT_NE(critter, nullptr);
    // Pointers are compared, not names: lookup by name, by static type and by live object must all
    // reach the same TypeInfo instance.
    EXPECT_EQ(critter, TypeOf<Critter>());
    EXPECT_EQ(critter, registry.Of(*a));
    EXPECT_EQ(critter->Base(), registry.Find("Creature"));
    EXPECT_EQ(critter->Base()->Base(), registry.Find("Component"));
    EXPECT_TRUE(critter->IsA(*registry.Find("Component")));
    // IsA runs one way only: a Critter is a Creature, but a Creature is not a Critter.
    EXPECT_FALSE(registry.Find("Creature")->IsA(*critter));

    // Base members are found from the derived type and listed first.
    ASSERT_NE(critter->FindField("baseValue"), nullptr);
    EXPECT_EQ(critter->Fields().front()->name, "baseValue");
    EXPECT_NE(critter->FindMethod("Poke"), nullptr);
    EXPECT_NE(critter->FindMethod("SetEnabled"), nullptr);
    EXPECT_EQ(critter->FindField("nope"), nullptr);

    auto made = critter->CreateComponent();
    EXPECT_NE(dynamic_cast<Critter*>(made.get()), nullptr);
    // These types are registered, so Find succeeds, but CreateComponent answers null. Callers
    // therefore have to test its result even for a known type name.
    for (const char* noFactory : {"Component", "Transform", "Shape"}) {
        ASSERT_NE(registry.Find(noFactory), nullptr) << noFactory;
        EXPECT_EQ(registry.Find(noFactory)->CreateComponent(), nullptr) << noFactory;
    }
    EXPECT_EQ(registry.Of(a->transform()), registry.Find("Transform"));
    EXPECT_NE(registry.Find("Stats")->CreateStruct(), nullptr);
    EXPECT_EQ(registry.FindEnum("Mood"), registry.EnumOf(typeid(Mood)));
}

TEST_F(ReflectTest, ComponentsAnswerTheNameTheirTypeWasRegisteredWith) {
    struct Unregistered : Creature {};
    const Component& plain = objects.byId["a"]->AddComponent<Unregistered>();
    EXPECT_STREQ(a->TypeName(), "Critter");
    EXPECT_STREQ(a->transform().TypeName(), "Transform");
    // Only the most derived type counts: a registered base lends it no name.
    EXPECT_STREQ(plain.TypeName(), "Component");
}

TEST_F(ReflectTest, DecodesEveryFieldKind) {
    struct Case {
        const char* fields;
        std::function<bool(const Critter&)> holds;
    };
    // An int field takes 4.0 because nothing is lost. A rotation may be three Euler angles in
    // degrees or four quaternion numbers: [0, 90, 0] and [0, 0.7071068, 0, 0.7071068] both turn
    // (0, 0, 1) into (1, 0, 0), compared with a tolerance because of float rounding.
    const Case cases[] = {
        {R"({"flag": true})", [](const Critter& c) { return c.flag; }},
        {R"({"count": -7, "baseValue": 3})",
         [](const Critter& c) { return c.count == -7 && c.baseValue == 3; }},
        {R"({"count": 4.0})", [](const Critter& c) { return c.count == 4; }},
        {R"({"f": 2, "d": 0.25})", [](const Critter& c) { return c.f == 2.0f && c.d == 0.25; }},
        {R"({"s": "olá"})", [](const Critter& c) { return c.s == "olá"; }},
        {R"({"v2": [1, 2], "v3": [1, 2, 3], "color": [0.5, 0, 1, 1]})",
         [](const Critter& c) {
             return c.v2 == Vector2(1, 2) && c.v3 == Vector3(1, 2, 3) && c.color == Vector4(0.5f, 0, 1, 1);
         }},
        {R"({"q": [0, 90, 0]})",
         [](const Critter& c) { return glm::length(c.q * Vector3(0, 0, 1) - Vector3(1, 0, 0)) < 1e-5f; }},
        {R"({"q": [0, 0.7071068, 0, 0.7071068]})",
         [](const Critter& c) { return glm::length(c.q * Vector3(0, 0, 1) - Vector3(1, 0, 0)) < 1e-5f; }},
        {R"({"mood": "ANGRY"})", [](const Critter& c) { return c.mood == Mood::ANGRY; }},
        {R"({"mood": 5})", [](const Critter& c) { return c.mood == Mood::ANGRY; }},
        {R"({"list": [1, 2.5]})",
         [](const Critter& c) {
             return c.list == std::vector<float>{1.0f, 2.5f};
         }},
        {R"({"stats": {"hp": 9, "levels": [1, 2]}})",
         [](const Critter& c) {
             return c.stats.hp == 9 && c.stats.speed == 0.0f && c.stats.levels.size() == 2;
         }},
        {R"({"statsList": [{"hp": 1}, {"speed": 3}]})",
         [](const Critter& c) { return c.statsList.size() == 2 && c.statsList[1].speed == 3.0f; }},
        {R"({"buddy": {"object": "b"}, "buddyTransform": {"object": "b"}, "other": {"object": "b", "component": "Critter"}})",
         [](const Critter& c) {
             // The same {"object": "b"} form yields the object, its Transform or its Critter,
             // depending on the declared type of the field.
             return c.buddy.Get() && c.buddy->GetName() == "b" && c.buddyTransform.Get() &&
                    &c.buddyTransform->gameObject() == &c.other->gameObject() && c.other->GetName() == "b";
         }},
        {R"({"buddy": null, "other": null})", [](const Critter& c) { return !c.buddy && !c.other; }},
    };
    for (const Case& test : cases) {
        GameObject& go = runtime.CreateGameObject("subject");
        Critter& target = go.AddComponent<Critter>();
        // Both references start out non-null so that the case decoding null proves they are
        // cleared. With a default Critter that case would pass even if null were ignored.
        target.buddy = &go;
        target.other = &target;
        EXPECT_EQ(Load(test.fields, target), "") << test.fields;
        EXPECT_TRUE(test.holds(target)) << test.fields;
    }
}

TEST_F(ReflectTest, CheckReportsPathAndReason) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // Each nested key or zero-based array index extends the path, so /fields/statsList/1/hp is hp
    // in the second element. A "dynamic" call passes on the event's own argument, and its type
    // must match the parameter: an int event is refused for SetF, although a direct call by name
    // accepts an int for a float.
    const Case cases[] = {
        {R"({"count": "x"})", "test.json: /fields/count: expected a number, got a string"},
        {R"({"count": 1.5})", "test.json: /fields/count: expected an integer, got 1.5"},
        {R"({"flag": 1})", "test.json: /fields/flag: expected a boolean, got a number"},
        {R"({"s": 3})", "test.json: /fields/s: expected a string, got a number"},
        {R"({"nope": 3})", "test.json: /fields/nope: Critter has no field \"nope\""},
        {R"({"v3": [1, 2]})", "test.json: /fields/v3: expected an array of 3 numbers, got an array of 2"},
        {R"({"v2": [1, "y"]})", "test.json: /fields/v2/1: expected a number, got a string"},
        {R"({"q": [1, 2]})",
         "test.json: /fields/q: expected 3 Euler angles or 4 quaternion numbers, got an array of 2"},
        {R"({"mood": "SAD"})", "test.json: /fields/mood: Mood has no value \"SAD\""},
        {R"({"mood": 3})", "test.json: /fields/mood: Mood has no value 3"},
        {R"({"mood": true})", "test.json: /fields/mood: expected a Mood name, got a boolean"},
        {R"({"list": {}})", "test.json: /fields/list: expected an array, got an object"},
        {R"({"statsList": [{}, {"hp": "x"}]})",
         "test.json: /fields/statsList/1/hp: expected a number, got a string"},
        {R"({"stats": {"mana": 1}})", "test.json: /fields/stats/mana: Stats has no field \"mana\""},
        {R"({"buddy": {"object": "zz"}})", "test.json: /fields/buddy: no object with id \"zz\""},
        {R"({"buddy": "a"})",
         "test.json: /fields/buddy: expected a reference {\"object\": id}, got a string"},
        {R"({"buddy": {"object": "a", "component": "Critter"}})",
         "test.json: /fields/buddy/component: a GameObject reference names no component"},
        {R"({"other": {"object": "a", "component": "Creature"}})",
         "test.json: /fields/other: object \"a\" has no such component"},
        {R"({"other": {"id": "a"}})", "test.json: /fields/other/id: unknown key \"id\""},
        {R"({"onHit": [{"target": "a", "method": "Critter.Nope"}]})",
         "test.json: /fields/onHit/0/method: unknown method \"Critter.Nope\""},
        {R"({"onHit": [{"target": "a", "method": "Ghost.Poke"}]})",
         "test.json: /fields/onHit/0/method: unknown method \"Ghost.Poke\""},
        {R"({"onHit": [{"target": "a", "method": "Poke"}]})",
         "test.json: /fields/onHit/0/method: method \"Poke\" is not \"Type.Method\""},
        {R"({"onHit": [{"target": "zz", "method": "Critter.Poke"}]})",
         "test.json: /fields/onHit/0/target: no object with id \"zz\""},
        {R"({"onHit": [{"target": "a", "method": "Critter.SetF", "arg": "x"}]})",
         "test.json: /fields/onHit/0/arg: method \"Critter.SetF\" takes a float argument, got a string"},
        {R"({"onHit": [{"target": "a", "method": "Critter.SetCount"}]})",
         "test.json: /fields/onHit/0: missing \"arg\": method \"Critter.SetCount\" takes an int argument"},
        {R"({"onHit": [{"target": "a", "method": "Critter.Poke", "arg": 1}]})",
         "test.json: /fields/onHit/0/arg: method \"Critter.Poke\" takes no argument"},
        {R"({"onHit": [{"target": "a", "method": "Critter.SetF", "dynamic": true}]})",
         "test.json: /fields/onHit/0/dynamic: method \"Critter.SetF\" takes a float argument, the event "
         "passes an int"},
        {R"({"onPing": [{"target": "a", "method": "Critter.SetCount", "dynamic": true}]})",
         "test.json: /fields/onPing/0/dynamic: this event has no argument to pass on"},
        {R"({"onHit": [{"target": "a", "method": "Critter.SetOther", "arg": {"object": "zz"}}]})",
         "test.json: /fields/onHit/0/arg: no object with id \"zz\""},
        {R"({"onHit": [{"target": "a", "method": "GameObject.SetActive", "arg": 1}]})",
         "test.json: /fields/onHit/0/arg: method \"GameObject.SetActive\" takes a bool argument, got a "
         "number"},
        {R"({"onHit": [{"target": "a", "method": "Critter.Poke", "when": 1}]})",
         "test.json: /fields/onHit/0/when: unknown key \"when\""},
    };
    for (const Case& test : cases) {
        // This Critter belongs to no object, which is enough here because each case stops at the
        // check and nothing is decoded into it.
        Critter target;
        EXPECT_EQ(Load(test.fields, target), test.error) << test.fields;
    }
}

TEST(JsonReader, NamesFilePointerAndTheFirstReason) {
    // Reads {"a/b~": {"n": number, "flag": bool, "name": non-empty string}}, then fails once more.
    const auto read = [](std::string_view text) {
        JsonReader reader("t.json");
        Json doc;
        if (!reader.Parse(text, doc, JsonComments::REFUSED) || !reader.Object(doc, {"a/b~"}))
            return reader.ErrorText();
        JsonReader::Scope at(reader, "a/b~");
        const Json& inner = doc["a/b~"];
        float n = 0.0f;
        bool flag = false;
        std::string name;
        // The && chain stops at the first failing read. An absent number or bool is accepted and
        // keeps its initial value, while an absent name is an error, so {} is reported as a
        // missing name.
        if (reader.Object(inner, {"n", "flag", "name"}) && reader.Number(inner, "n", n) &&
            reader.Bool(inner, "flag", flag) && reader.Name(inner, "name", name))
            reader.Fail("a later fault");
        // The reader keeps its first failure, so this text must never surface. When the reads
        // succeed, "a later fault" is the first failure and is the one reported.
        reader.Fail("never shown");
        return reader.ErrorText();
    };
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "t.json: /: expected an object"},
        {R"({"x": 1})", "t.json: /x: unknown key"},
        {R"({"a/b~": []})", "t.json: /a~1b~0: expected an object"},
        {R"({"a/b~": {"n": "1"}})", "t.json: /a~1b~0/n: expected a number"},
        {R"({"a/b~": {"flag": 0}})", "t.json: /a~1b~0/flag: expected true or false"},
        {R"({"a/b~": {}})", "t.json: /a~1b~0/name: missing"},
        {R"({"a/b~": {"name": ""}})", "t.json: /a~1b~0/name: must not be empty"},
        {R"({"a/b~": {"n": 1, "flag": true, "name": "x"}})", "t.json: /a~1b~0: a later fault"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(read(text), error) << text;
    // rfind with position 0 acts as a starts-with test, leaving the parser's own wording after the
    // prefix unchecked.
    EXPECT_EQ(read("{\"a/b~\": // no comments here\n{}}").rfind("t.json: /: parse error at line 1", 0), 0u);
}

TEST(JsonReader, RefusesWholeNumbersPastAnIntAndNestingPast256Levels) {
    const auto read = [](const std::string& text) {
        JsonReader reader("t.json");
        Json doc;
        int i = 0;
        // Integer is asked for only when the root is an object. The nested arrays skip it, so an
        // accepted depth shows up as the untouched "0".
        if (reader.Parse(text, doc, JsonComments::REFUSED) && doc.is_object()) reader.Integer(doc, "i", i);
        return reader.Failed() ? reader.ErrorText() : std::to_string(i);
    };
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    std::string deepest;
    // The root is level 1 and has no path segment, so level 257 sits 256 segments deep. That is
    // these 255 plus one more: a trailing "/0" for plain nesting, or a leading "/1" when the
    // nesting starts in the second element of an outer array.
    for (int i = 0; i < 255; ++i) deepest += "/0";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"i": 2147483647})", "2147483647"},
        {R"({"i": -2147483648})", "-2147483648"},
        {R"({"i": 2147483648})",
         "t.json: /i: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        {R"({"i": -2147483649})",
         "t.json: /i: expected a whole number from -2147483648 to 2147483647, got -2147483649"},
        {nested(256), "0"},
        {nested(257), "t.json: " + deepest + "/0: nested deeper than 256 levels"},
        {"[1, " + nested(300) + "]", "t.json: /1" + deepest + ": nested deeper than 256 levels"},
    };
    for (const auto& [text, result] : cases) EXPECT_EQ(read(text), result) << text.substr(0, 40);
}

TEST_F(ReflectTest, CallsMethodsByNameWithEachArgumentKind) {
    TypeRegistry& registry = TypeRegistry::Instance();
    Critter& target = *a;
    struct Case {
        const char* method;
        MethodArgument argument;
        const char* call;
    };
    const Case cases[] = {
        {"SetCount", 3, "count 3"},
        {"SetF", 1.5f, "f 1.500000"},
        {"SetF", 2, "f 2.000000"},  // an int passes for a float
        {"SetS", std::string("hey"), "s hey"},
        {"SetFlag", true, "flag true"},
        {"SetBuddy", static_cast<Object*>(b), "buddy b"},  // a component stands for its object
        {"SetOther", static_cast<Object*>(objects.byId["b"]), "other b"},  // an object gives its Critter
        {"SetOther", static_cast<Object*>(nullptr), "other null"},
    };
    for (const Case& test : cases) {
        // Cleared before each call so that the comparison below also catches a setter that ran
        // twice or a call that reached the wrong one.
        target.calls.clear();
        Status s = registry.CallMethod(target, test.method, test.argument);
        EXPECT_TRUE(s) << test.method << ": " << s.ErrorText();
        EXPECT_EQ(target.calls, std::vector<std::string>{test.call}) << test.method;
    }
    EXPECT_TRUE(registry.CallMethod(target, "Poke", 7));  // no parameter: the argument is ignored
    EXPECT_EQ(target.pokes, 1);
    EXPECT_TRUE(registry.CallMethod(target, "SetEnabled", false));
    EXPECT_FALSE(target.IsEnabled());

    // Conversion goes one way: an int widens to a float, but 1.5 is refused for an int parameter.
    // A refusal comes back as a Status with text.
    EXPECT_EQ(registry.CallMethod(target, "SetCount", 1.5f).ErrorText(),
              "Critter.SetCount takes an int argument");
    EXPECT_EQ(registry.CallMethod(target, "Jump", {}).ErrorText(), "Critter has no method \"Jump\"");
}

TEST_F(ReflectTest, InvokeByNameCallsEveryComponentThatHasTheMethod) {
    GameObject& go = runtime.CreateGameObject("many");
    Critter& first = go.AddComponent<Critter>();
    Creature& second = go.AddComponent<Creature>();
    EXPECT_EQ(TypeRegistry::Instance().FindMethodTargets(go, "Poke").size(), 2u);
    // The result counts the calls that were made, so a method nobody has gives 0. The Critter is
    // counted through its inherited Poke, the Creature through its own.
    EXPECT_EQ(TypeRegistry::Instance().InvokeByName(go, "Poke", {}), 2);
    EXPECT_EQ(first.pokes + second.pokes, 2);
    EXPECT_EQ(TypeRegistry::Instance().InvokeByName(go, "Missing", {}), 0);

    // The capture has to exist before the call, because InvokeByName returns only a count and
    // reports a wrong argument type through the log.
    LogCapture log;
    EXPECT_EQ(TypeRegistry::Instance().InvokeByName(go, "SetFlag", 3), 0);
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "Critter.SetFlag takes a bool argument"));
}

TEST_F(ReflectTest, EventListCallsResolvedTargetsAndSkipsRemovedOnes) {
    ASSERT_EQ(Load(R"({"onHit": [
        {"target": "b", "method": "Critter.SetCount", "dynamic": true},
        {"target": "b", "method": "Critter.SetS", "arg": "fixed"},
        {"target": "b", "method": "Creature.Poke"},
        {"target": "b", "method": "Critter.SetOther", "arg": {"object": "a"}},
        {"target": "a", "method": "Critter.SetFlag", "arg": true},
        {"target": "b", "method": "GameObject.SetActive", "arg": false}
    ]})",
                   *a),
              "");
    ASSERT_EQ(a->onHit.PersistentCount(), 6u);
    EXPECT_EQ(a->onHit.PersistentCalls()[0].description, "Critter.SetCount");

    // Calls run in list order, as b's log shows. The dynamic entry receives 42, while the others
    // use their stored argument or none.
    a->onHit.Invoke(42);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"count 42", "s fixed", "other a"}));
    EXPECT_EQ(b->pokes, 1);
    EXPECT_TRUE(a->flag);
    EXPECT_FALSE(objects.byId["b"]->activeSelf());

    // Once b is gone only the call on a still runs.
    objects.byId["b"]->SetActive(true);
    runtime.Destroy(objects.byId["b"]);
    // Stepping between Destroy and the second Invoke gives a removal that waits for the frame to
    // be carried out.
    runtime.Step();
    // The first Invoke already set this flag, so without the reset the final check would pass even
    // if no call ran.
    a->flag = false;
    a->onHit.Invoke(1);
    EXPECT_TRUE(a->flag);
}

TEST_F(ReflectTest, CopyFieldsRemapsReferencesAndEventTargets) {
    ASSERT_EQ(Load(R"({"count": 5, "stats": {"hp": 2}, "other": {"object": "a"}, "buddy": {"object": "b"},
                      "onPing": [{"target": "a", "method": "Critter.SetOther", "arg": {"object": "a"}}]})",
                   *a),
              "");
    GameObject& cloneObject = runtime.CreateGameObject("clone");
    Critter& clone = cloneObject.AddComponent<Critter>();

    // Swaps exactly one pointer and returns the rest unchanged, including null. This stands for
    // cloning a part of the scene that contains only the Critter on a.
    struct OneToOne : CloneContext {
        Object* from;
        Object* to;
        Object* Remap(Object* original) const override { return original == from ? to : original; }
    } remap;
    remap.from = a;
    remap.to = &clone;
    TypeOf<Critter>()->CopyFields(static_cast<Component*>(a), static_cast<Component*>(&clone), remap);

    EXPECT_EQ(clone.count, 5);
    EXPECT_EQ(clone.stats.hp, 2);
    EXPECT_EQ(clone.other.Get(), &clone);             // inside the cloned part: remapped
    EXPECT_EQ(clone.buddy.Get(), objects.byId["b"]);  // outside: kept
    ASSERT_EQ(clone.onPing.PersistentCount(), 1u);
    // Both the call's target and its object argument pointed at a, and both must be remapped.
    // Invoking the clone then runs clone.SetOther(&clone), logged as "other clone", and leaves a's
    // log empty.
    EXPECT_EQ(clone.onPing.PersistentCalls()[0].target.Get(), &clone);
    clone.onPing.Invoke();
    EXPECT_EQ(clone.calls, std::vector<std::string>{"other clone"});
    EXPECT_TRUE(a->calls.empty());
}

}  // namespace
}  // namespace engine
