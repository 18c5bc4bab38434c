/*
 * Loads the settings asset at PATH and hands out a shared reference; a failed load gives a null
 * one, so callers test the result before reading a field.
 */
#include "game/core/GamesConfig.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Assets.h"

engine::AssetRef<GamesConfig> GamesConfig::Load() {
    auto loaded = engine::Assets::Load<GamesConfig>(PATH);
    if (!loaded) {
        engine::Log::Error("Games service not configured: " + loaded.ErrorText());
        return {};
    }
    return std::move(loaded).Value();
}

HORDA_REFLECT_STRUCT(GamesConfig, "GamesConfig") {
    type.Field("applicationId", &GamesConfig::applicationId);
    type.Field("bestRoundLeaderboard", &GamesConfig::bestRoundLeaderboard);
}
