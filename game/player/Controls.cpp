/*
 * Builds the game's input actions from a JSON text held in the program, so no file is read here.
 * The constructor parses the text, keeps the resulting asset, finds the Player map in it and then
 * looks up the twenty actions by name. Each action lands in playerActions at the index its name
 * has in PLAYER_ACTION_NAMES, and that shared order is what ties a slot to an action. Dispose lets
 * go of the asset and clears the pointers found through it; nothing in the class's code here fills
 * them again afterwards.
 */
#include "game/player/Controls.h"

#include <cassert>

#include "engine/core/Log.h"

namespace {

// The action names in map order; accessors and callbacks follow this order.
constexpr std::array<std::string_view, Controls::PLAYER_ACTION_COUNT> PLAYER_ACTION_NAMES = {
    "Horizontal", "Vertical",         "DeltaCam",   "Run",    "Jump", "Shoot", "Aim",  "Reload",
    "Drop",       "DeltaCamX",        "DeltaCamY",  "Crouch", "Gun1", "Gun2",  "Gun3", "Buy",
    "Pause",      "DeltaCamNoMobile", "VRMovement", "VRGrab",
};

}  // namespace

// The json delimiter is needed because the text itself contains a parenthesis followed by a quote,
// as after factor=1.5, which would end a plain raw string. A binding names its action by text, so
// a rename must change the action, its bindings and PLAYER_ACTION_NAMES together. Rows marked
// isPartOfComposite belong to the composite row above them: A and D are the two ends of the PC
// axis for Horizontal. Scales sit on two levels: a mouse delta of 20 is 1 after the DeltaCam
// binding's 0.05 and 1.5 after the action's own 1.5.
const std::string_view Controls::assetJson = R"json({"name": "Controls",
 "maps": [{"name": "Player", "id": "c8cbbff0-0914-53a5-8f1a-ba5bd0e21a2f",
  "actions": [
   {"name": "Horizontal", "type": "Button", "id": "3ecb2cd0-0421-5049-b010-b50aa3101794", "expectedControlType": "Button", "processors": "Scale(factor=1.5)", "interactions": "", "initialStateCheck": false},
   {"name": "Vertical", "type": "Button", "id": "910d3a86-a099-5d35-88ef-26d847807a78", "expectedControlType": "Button", "processors": "Scale(factor=1.5)", "interactions": "", "initialStateCheck": false},
   {"name": "DeltaCam", "type": "Value", "id": "405cd81f-fdea-5177-adeb-322d67f878ad", "expectedControlType": "Vector2", "processors": "ScaleVector2(x=1.5,y=1.5)", "interactions": "", "initialStateCheck": true},
   {"name": "Run", "type": "Button", "id": "14a92b8a-978f-5c12-93f9-204eefc6f93d", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Jump", "type": "Button", "id": "45a9b8da-4fb8-5a66-9b34-34eafa1f3579", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Shoot", "type": "Button", "id": "edebfee0-4eba-5f91-a895-69b00a7b271c", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Aim", "type": "Button", "id": "d54a1ac0-eefc-569f-b46a-93add16c95b8", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Reload", "type": "Button", "id": "a2a63a30-799c-5c7d-a2b2-9aa9f1e43731", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Drop", "type": "Button", "id": "6aab0942-73dd-5a4a-879f-8f904ab4e973", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "DeltaCamX", "type": "Value", "id": "fdb86ea0-f7c1-5b6d-a32c-d92d58320f76", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "DeltaCamY", "type": "Value", "id": "a146f92a-6d13-5118-8bac-17b37938ec0d", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Crouch", "type": "Button", "id": "7b7cfdc4-c4e1-5794-93e4-8ae75d69dfee", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Gun1", "type": "Button", "id": "da43b3f3-b1c0-516b-a28d-05370b9c70ca", "expectedControlType": "Button", "processors": "", "interactions": "Press", "initialStateCheck": false},
   {"name": "Gun2", "type": "Button", "id": "9db13892-a8e7-50a6-a2e5-afb9ee4d2473", "expectedControlType": "Button", "processors": "", "interactions": "Press", "initialStateCheck": false},
   {"name": "Gun3", "type": "Button", "id": "a7710d2e-c0a6-5c4d-8ca4-777d5aafac05", "expectedControlType": "Button", "processors": "", "interactions": "Press", "initialStateCheck": false},
   {"name": "Buy", "type": "Button", "id": "65d785a9-349b-505c-9d97-4c87b1dfd37e", "expectedControlType": "Button", "processors": "", "interactions": "Hold", "initialStateCheck": false},
   {"name": "Pause", "type": "Button", "id": "b4b8af5b-c14e-5d5a-975e-9bec6012565a", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "DeltaCamNoMobile", "type": "Value", "id": "eccdc3fa-dbd6-551b-8940-8ecbafc813ba", "expectedControlType": "Vector2", "processors": "ScaleVector2(x=1.5,y=1.5)", "interactions": "", "initialStateCheck": true},
   {"name": "VRMovement", "type": "Value", "id": "182de1e3-6bb1-546a-b212-094a053a1539", "expectedControlType": "Vector2", "processors": "ScaleVector2(x=1.5,y=1.5)", "interactions": "", "initialStateCheck": true},
   {"name": "VRGrab", "type": "Button", "id": "119728b0-ca38-5f17-b4c4-5f06c0be2e77", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false}
  ],
  "bindings": [
   {"name": "PC", "id": "2f008c08-3598-57b3-8cdf-220b90814521", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "82dec08d-7b40-5f1d-9635-6ef092ad08ac", "path": "<Keyboard>/#(A)", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "0bab2c7d-ce6a-58eb-b831-a88493f66a5f", "path": "<Keyboard>/#(D)", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "Controller", "id": "a124e261-111a-5d8f-a6d2-5c66950aabcc", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "90f0dd12-7652-59ef-a853-c68de06b656e", "path": "<Gamepad>/leftStick/left", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "155e601e-f918-5f3c-ae1a-1cee5ee8536d", "path": "<Gamepad>/leftStick/right", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "PC", "id": "cd7ab9ea-1887-5a3e-8825-59d6cbfd31e5", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "e4f8f70c-acee-5a48-9e85-642e09206786", "path": "<Keyboard>/#(S)", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "170fdb14-8c6d-5a18-8456-bb804e543c68", "path": "<Keyboard>/#(W)", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "Controller", "id": "70d79496-c169-5b98-9666-11bfcdd28d6f", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "d44d4465-917a-5e4d-8a60-6fa59aace526", "path": "<Gamepad>/leftStick/down", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "8105a7c5-4acc-5a62-943a-3fb9379016ba", "path": "<Gamepad>/leftStick/up", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "", "id": "e0ad462f-f5a6-5c94-81d9-3fb6b5d61292", "path": "<Mouse>/delta", "interactions": "", "processors": "ScaleVector2(x=0.05,y=0.05)", "groups": "", "action": "DeltaCam", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "3105aee0-2278-5a92-9baa-1c4e9d51cf75", "path": "<Touchscreen>/delta", "interactions": "", "processors": "", "groups": "", "action": "DeltaCam", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "b7a72ab2-5d78-5ef4-8c62-03fd17f66637", "path": "<Gamepad>/rightStick", "interactions": "", "processors": "ScaleVector2(x=3,y=3)", "groups": "", "action": "DeltaCam", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "a2b8069d-ea90-50c6-a6e1-02076a1aad90", "path": "<Keyboard>/leftShift", "interactions": "", "processors": "", "groups": "", "action": "Run", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d183df1e-8a69-5e80-9678-a445c1993e50", "path": "<Gamepad>/leftStickPress", "interactions": "", "processors": "", "groups": "", "action": "Run", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "0c46550a-df6e-526c-b12d-ef386e97e604", "path": "<XRController>{LeftHand}/thumbstickClicked", "interactions": "", "processors": "", "groups": "", "action": "Run", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "dc9378c4-abe5-55d5-8e09-720c46a8e2f4", "path": "<Keyboard>/space", "interactions": "", "processors": "", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "83467cf5-4b7f-5433-a11b-9a400d174ff8", "path": "<Gamepad>/buttonSouth", "interactions": "", "processors": "", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "e617f715-f189-57ac-8a22-d0e1d5ba43af", "path": "<XRController>{RightHand}/primaryButton", "interactions": "", "processors": "", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "0c6100dd-02dc-5f07-8bfc-5b3143b3329f", "path": "<Gamepad>/rightTrigger", "interactions": "", "processors": "", "groups": "", "action": "Shoot", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "dc4cf9d2-132f-5e28-9b00-5990cb80df70", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": "", "action": "Shoot", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "20dce465-382f-5c5b-9e7c-5bc62ce9ed74", "path": "<XRController>{RightHand}/triggerPressed", "interactions": "", "processors": "", "groups": "", "action": "Shoot", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "109aa573-62e4-59df-a901-d3d90ba45acc", "path": "<Mouse>/rightButton", "interactions": "", "processors": "", "groups": "", "action": "Aim", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "14b13af7-dcbc-571c-bef2-903ee57f5066", "path": "<Gamepad>/leftTrigger", "interactions": "", "processors": "", "groups": "", "action": "Aim", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "08bb6cf8-6974-5ade-ae21-2f43e9eda22e", "path": "<Keyboard>/r", "interactions": "", "processors": "", "groups": "", "action": "Reload", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "cee00807-8d49-5be6-9675-430407f58aee", "path": "<Gamepad>/buttonWest", "interactions": "", "processors": "", "groups": "", "action": "Reload", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "f8eeac70-0ba5-54b3-a021-61aa1c9b18e3", "path": "<XRController>{RightHand}/secondaryButton", "interactions": "", "processors": "", "groups": "", "action": "Reload", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "5f0fd603-c715-5d89-82d4-d5b8c63493d8", "path": "<Keyboard>/g", "interactions": "", "processors": "", "groups": "", "action": "Drop", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "fadf79a7-d6ca-5953-b359-3c39554e03e9", "path": "<Gamepad>/buttonNorth", "interactions": "", "processors": "", "groups": "", "action": "Drop", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "579f8ac1-d6ac-5486-8691-980106f9b490", "path": "<Mouse>/delta/x", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamX", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "4dfdec4d-4d29-5b2d-b143-2b12df369ef9", "path": "<Touchscreen>/delta/x", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamX", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "9cdb7ffa-29b5-5c05-9d2b-bba53701593f", "path": "<Gamepad>/rightStick/x", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamX", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "1dfdd671-eacd-5389-88f1-6f10e5b2ed6e", "path": "<Mouse>/delta/y", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamY", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "f98f20b3-c74c-5f1e-918c-230aca25cf8e", "path": "<Touchscreen>/delta/y", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamY", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "1b7cb535-bfb0-59b8-a758-e216753e7a22", "path": "<Gamepad>/rightStick/y", "interactions": "", "processors": "", "groups": "", "action": "DeltaCamY", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "53451166-df1b-5918-938b-8fde88cec764", "path": "<Keyboard>/leftCtrl", "interactions": "", "processors": "", "groups": "", "action": "Crouch", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "e1f79b1b-407c-5caf-8daf-f0ff502d00ea", "path": "<Gamepad>/rightStickPress", "interactions": "", "processors": "", "groups": "", "action": "Crouch", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "daf67d5f-be41-5bac-9717-2373419286b9", "path": "<Keyboard>/1", "interactions": "", "processors": "", "groups": "", "action": "Gun1", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d64d5043-8982-5e8d-a4b5-a17eec967c25", "path": "<Gamepad>/dpad/down", "interactions": "", "processors": "", "groups": "", "action": "Gun1", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d224dd5f-e013-5e3e-a527-64bfc4d3adc6", "path": "<Keyboard>/2", "interactions": "", "processors": "", "groups": "", "action": "Gun2", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "9ce1902b-2d49-54c1-a89d-db39d0cef34d", "path": "<Gamepad>/dpad/left", "interactions": "", "processors": "", "groups": "", "action": "Gun2", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "ce6359f5-f613-5ac9-99da-15d7012d7a04", "path": "<Keyboard>/3", "interactions": "", "processors": "", "groups": "", "action": "Gun3", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "3304303a-f80d-5b27-9ee8-190d4307ed78", "path": "<Gamepad>/dpad/up", "interactions": "", "processors": "", "groups": "", "action": "Gun3", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "76644a16-3cab-5261-867f-1f76f6813b8e", "path": "<Keyboard>/f", "interactions": "", "processors": "", "groups": "", "action": "Buy", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "4d520af8-0bb4-5c7d-a656-a4a6e2902c3f", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "", "groups": "", "action": "Buy", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "bbbd8e8a-032f-54c7-98ef-ec181b59739b", "path": "<XRController>{LeftHand}/primaryButton", "interactions": "", "processors": "", "groups": "", "action": "Buy", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "9078c07a-8331-5b82-b3b2-23b3a515ae46", "path": "<Gamepad>/start", "interactions": "", "processors": "", "groups": "", "action": "Pause", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "ef2f4653-80e4-5866-93c3-f05a6a5bb2fd", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "", "action": "Pause", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d546b06a-0a78-54d4-95bf-51626c2df81b", "path": "<Mouse>/delta", "interactions": "", "processors": "ScaleVector2(x=0.05,y=0.05)", "groups": "", "action": "DeltaCamNoMobile", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "7714e81e-fdc1-57d3-9bfa-a9714f8c7032", "path": "<Gamepad>/rightStick", "interactions": "", "processors": "ScaleVector2(x=3,y=3)", "groups": "", "action": "DeltaCamNoMobile", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "41711d00-2c50-500e-8898-8cdfeef37ef5", "path": "<XRController>{LeftHand}/Primary2DAxis", "interactions": "", "processors": "StickDeadzone", "groups": "", "action": "VRMovement", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "b35d6aba-1907-5361-874e-9fc2dab6612f", "path": "<XRController>{RightHand}/gripPressed", "interactions": "", "processors": "", "groups": "", "action": "VRGrab", "isComposite": false, "isPartOfComposite": false}
  ]}],
 "controlSchemes": []})json";

// Works in three steps, each needing the one before: parse, find the map, fill the slots. A text
// that fails to parse ends it early with an error in the log, a null map leaves the slots
// unfilled, and a missing action leaves null in its own slot while the rest are still looked up.
// Asserts stop a debug build at the first of these; with NDEBUG defined the object is built
// anyway, so its users can meet null in the map and in the slots.
Controls::Controls() {
    // The result holds either an asset or an error text, so it has to be tested before Value is
    // taken from it. Each Controls object makes this call for itself.
    auto parsed = engine::InputActionAsset::FromJson(assetJson);
    if (!parsed) {
        // Logged before the assert, since the assert ends a debug build and its own message
        // carries no parse detail. With asserts compiled out, this line is the one trace of the
        // failure left here.
        engine::Log::Error("Controls: " + parsed.ErrorText());
        // A string literal is never null, so the condition is simply false, and the words are
        // there to appear in the assertion's message.
        assert(false && "the stored action asset must parse");
        // Reached when asserts are compiled out. Leaving now keeps Value from being called on a
        // failed result and skips the lookups, which would go through an assetPtr that has not
        // been given an asset.
        return;
    }
    // Moving the result lets Value hand the asset over instead of copying it, so parsed must not
    // be read after this line. From here on assetPtr holds the asset, and the lookups below go
    // through it.
    assetPtr = std::move(parsed).Value();
    // Player is the one map in assetJson. Its name is written out again here, so renaming the map
    // there means changing this line too.
    playerMap = assetPtr->FindActionMap("Player", true);
    // Tests the map in debug builds only; the loop condition below repeats the test, so that a
    // build without asserts does not look up actions through a null map.
    assert(playerMap);
    // The index links a name to its slot: 0 is Horizontal, 15 is Buy and 19 is VRGrab. Inserting a
    // name in the middle shifts each later slot, so code that picks slots by position has to
    // change with it. PLAYER_ACTION_COUNT bounds both the name list and this loop: too many names
    // do not compile, while a raised count without new names leaves blank names at the end. The
    // map does not change inside the loop; testing it in the condition means that a null map gives
    // no passes at all.
    for (std::size_t i = 0; i < PLAYER_ACTION_COUNT && playerMap; ++i) {
        // The lookup goes by name and not by position in the JSON, so actions can be reordered
        // there without changing the slots. Keeping the pointer spares later users of a slot the
        // search by text.
        playerActions[i] = playerMap->FindAction(PLAYER_ACTION_NAMES[i]);
        // Logged first because the assert below would show just its expression, not which name was
        // absent. With asserts off the loop carries on, so one run reports each missing name. The
        // view is turned into a std::string so that it can be joined with +.
        if (!playerActions[i])
            engine::Log::Error("Controls: no action \"" + std::string(PLAYER_ACTION_NAMES[i]) + "\"");
        // One missing action stops a debug build here; otherwise the null stays in slot i and the
        // loop goes on to the next name.
        assert(playerActions[i]);
    }
}

// Defined here rather than in the class body, so the members' destruction is compiled where the
// asset type is complete. It does not go through Dispose: the owning pointer releases its hold by
// itself, so calling Dispose first is optional.
Controls::~Controls() = default;

// Lets go of the asset before the object's own end. A second call changes nothing, as an empty
// pointer is reset and nulls are written over nulls. Afterwards the object still exists but has no
// actions, and since the constructor is what loads them, getting them back takes a new Controls.
void Controls::Dispose() {
    // Once this hold is released, the map and action pointers may refer to freed objects, so
    // nothing may read them until both clears below are done.
    assetPtr.reset();
    // The map was obtained from the asset, so its pointer must not outlive it.
    playerMap = nullptr;
    // Each slot gets the same value that a failed lookup leaves, so one null test covers both
    // cases.
    playerActions.fill(nullptr);
}
