/*
 * Keeps track of two clients: the installed one, for which the built-in local client stands in
 * when none is set, and the active one, which stays null until Activate is called. Both are plain
 * pointers that own nothing, so a client must outlive its use here.
 */
#include "engine/platform/GamesService.h"

#include "engine/platform/LocalGamesService.h"

namespace engine {
namespace {

// Never destroyed, so a sign-in answered during static destruction still finds its client.
LocalGamesService& BuiltIn() {
    static LocalGamesService* const local = new LocalGamesService();
    return *local;
}

GamesService* installed = nullptr;
GamesService* active = nullptr;

}  // namespace

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::SUCCESS:
            return "Success";
        case SignInStatus::UI_SIGN_IN_REQUIRED:
            return "UiSignInRequired";
        case SignInStatus::DEVELOPER_ERROR:
            return "DeveloperError";
        case SignInStatus::NETWORK_ERROR:
            return "NetworkError";
        case SignInStatus::INTERNAL_ERROR:
            return "InternalError";
        case SignInStatus::CANCELED:
            return "Canceled";
        case SignInStatus::ALREADY_IN_PROGRESS:
            return "AlreadyInProgress";
        case SignInStatus::FAILED:
            return "Failed";
        case SignInStatus::NOT_AUTHENTICATED:
            return "NotAuthenticated";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

GamesService& GamesService::Client() {
    return installed != nullptr ? *installed : BuiltIn();
}

void GamesService::SetClient(GamesService* client) {
    // Must come before `installed` changes, while Client() still names the outgoing client.
    // Installing the same client again also clears it as active.
    if (active == &Client()) active = nullptr;
    installed = client;
}

GamesService* GamesService::Active() {
    return active;
}

void GamesService::Activate(GamesService* service) {
    active = service;
}

}  // namespace engine
