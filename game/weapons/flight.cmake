# Firing and flight: the gun's shooting, flying bullets, special bullets, the enemy projectile.
add_library(horda_game_weapons_flight STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BulletBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletTargetPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunShooter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaserBullet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoisonInitializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoisonObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RocketJumpBullet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashDamageEffect.cpp
)
horda_target_defaults(horda_game_weapons_flight)
target_include_directories(horda_game_weapons_flight PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(horda_game_weapons_flight PUBLIC
  horda_game_weapons_inventory horda_game_core horda_game_player
  horda_engine_core horda_engine_reflect horda_engine_scene horda_engine_physics horda_engine_anim
  horda_engine_effects horda_engine_render
  # The guns refresh the HUD's ammunition text.
  horda_game_ui_hud)
