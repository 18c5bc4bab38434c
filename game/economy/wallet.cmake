# The player's purse and the buying spots.
add_library(horda_game_economy_wallet STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/BuyingDoors.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BuyingDrops.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BuyingSpot.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Wallet.cpp
)
horda_target_defaults(horda_game_economy_wallet)
target_include_directories(horda_game_economy_wallet PUBLIC ${CMAKE_SOURCE_DIR})
# The HUD and the sound table are built after this folder; they are linked by name.
target_link_libraries(horda_game_economy_wallet
  PUBLIC horda_game_economy horda_engine_core horda_engine_reflect horda_engine_anim horda_engine_physics
         horda_engine_scene horda_game_player horda_game_ui_hud
         horda_game_audio)
