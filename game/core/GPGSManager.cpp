/*
 * Scene start and the sign-in button both go through SignIntoGPGS and differ only in how often
 * they may prompt. The answer comes back in a callback to OnSignedIn, which shows one of the two
 * buttons and hides the other.
 */
#include "game/core/GPGSManager.h"

#include "engine/reflect/Reflect.h"

void GPGSManager::Awake() {
    // Must come before the sign-in, which initialises the client from clientConfiguration.
    ConfigureGPGS();
    SignIntoGPGS(engine::SignInInteractivity::CAN_PROMPT_ONCE, clientConfiguration);
}

void GPGSManager::ConfigureGPGS() {
    clientConfiguration = engine::GamesClientConfiguration{};
}

void GPGSManager::SignIntoGPGS(engine::SignInInteractivity interactivity,
                               const engine::GamesClientConfiguration& /*configuration*/) {
    engine::GamesService& client = engine::GamesService::Client();
    client.Initialize(clientConfiguration);
    // The client becomes active before the player has answered, so being active does not mean
    // being signed in.
    engine::GamesService::Activate(&client);
    // The answer may come frames later (the player reads the prompt); by then this
    // component may be gone with its scene.
    engine::Ref<GPGSManager> self(this);
    client.Authenticate(interactivity, [self](engine::SignInStatus status) {
        if (GPGSManager* manager = self.Get()) manager->OnSignedIn(status);
    });
}

void GPGSManager::SignIn() {
    SignIntoGPGS(engine::SignInInteractivity::CAN_PROMPT_ALWAYS, clientConfiguration);
}

void GPGSManager::OnSignedIn(engine::SignInStatus status) {
    // Every status but SUCCESS counts as signed out, which leaves the sign-in button there for
    // another try.
    const bool signedIn = status == engine::SignInStatus::SUCCESS;
    if (engine::GameObject* button = logInButton.Get()) button->SetActive(!signedIn);
    if (engine::GameObject* button = leaderboardsBt.Get()) button->SetActive(signedIn);
}

HORDA_REFLECT_COMPONENT(GPGSManager, "GPGSManager", engine::Component) {
    type.Field("logInButton", &GPGSManager::logInButton);
    type.Field("leaderboardsBt", &GPGSManager::leaderboardsBt);
    type.Method("SignIn", &GPGSManager::SignIn);
    type.Method("ConfigureGPGS", &GPGSManager::ConfigureGPGS);
}
