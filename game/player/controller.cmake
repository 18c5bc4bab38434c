# The first-person controller: look, zoom, movement by velocity changes, sprint and
# stamina bar, jump, ground check and head bob.
add_library(horda_game_player_controller STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FirstPersonController.cpp
)
horda_target_defaults(horda_game_player_controller)
target_include_directories(horda_game_player_controller PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(horda_game_player_controller
  PUBLIC horda_game_player horda_game_core horda_engine_physics horda_engine_ui horda_engine_reflect
         horda_engine_render)
