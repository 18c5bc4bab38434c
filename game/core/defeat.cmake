# Defeat and leaderboard: the defeat sequence, the games-service sign-in, the best-round
# post and the local leaderboard list.
add_library(horda_game_core_defeat STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DoOnPlayerLost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamesConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPGSManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LeaderboardList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Leaderboards.cpp
)
horda_target_defaults(horda_game_core_defeat)
target_include_directories(horda_game_core_defeat PUBLIC ${CMAKE_SOURCE_DIR})
# The round manager and the player's controller are defined by list files read later; the
# names resolve once every folder is configured.
target_link_libraries(horda_game_core_defeat
  PUBLIC horda_game_core horda_game_core_rounds horda_game_player horda_game_player_controller
         horda_engine_platform horda_engine_scene horda_engine_ui horda_engine_reflect)
