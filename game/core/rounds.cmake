# Rounds and zombies: the round manager, its companions, the zombie's steering and melee,
# and the contact damage object.
add_library(horda_game_core_rounds STATIC
  AnimationAttack.cpp
  DamageObjectOnContact.cpp
  GeneralDictionary.cpp
  LevelManager.cpp
  RandomSpeedSetter.cpp
  ZombieAnimationHandler.cpp
  ZombieBehaviour.cpp
  ZombieStatCounter.cpp
)
horda_target_defaults(horda_game_core_rounds)
target_include_directories(horda_game_core_rounds PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(horda_game_core_rounds
  PUBLIC horda_game_core horda_game_economy horda_engine_nav horda_engine_anim horda_engine_physics
         horda_engine_scene)
# The zombies chase the inventory's object and the round shows on the HUD; both libraries
# link back to this one, which static libraries allow.
target_link_libraries(horda_game_core_rounds PUBLIC horda_game_weapons_inventory horda_game_ui_hud)
