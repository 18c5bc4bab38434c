#pragma once
// Signs the player into the games service when the scene starts and from the sign-in
// button, and shows whichever of the sign-in and leaderboard buttons fits the answer.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/GamesService.h"

class GPGSManager : public engine::Component {
public:
    /// The client's options; built with its defaults when the component is created.
    engine::GamesClientConfiguration clientConfiguration;
    /// Shown while the player is not signed in.
    engine::Ref<engine::GameObject> logInButton;
    /// Shown once the player is signed in.
    engine::Ref<engine::GameObject> leaderboardsBt;

    /// Configures the client, then signs in, asking the player at most once.
    void Awake() override;

    /// Builds clientConfiguration with the client's default options.
    void ConfigureGPGS();
    /// Initialises the client with clientConfiguration (whatever `configuration` says), makes
    /// it the engine's active social platform and signs in as far as `interactivity` allows.
    void SignIntoGPGS(engine::SignInInteractivity interactivity,
                      const engine::GamesClientConfiguration& configuration);
    /// The sign-in button: may ask the player every time.
    void SignIn();

private:
    void OnSignedIn(engine::SignInStatus status);
};
