add_executable(horda_tests_game_weapons_flight
  ${CMAKE_CURRENT_LIST_DIR}/BulletFlightTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletTemplatesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnemyProjectileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunShooterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BeamSplashPoisonTest.cpp
)
horda_target_defaults(horda_tests_game_weapons_flight)
target_link_libraries(horda_tests_game_weapons_flight PRIVATE horda_test_support horda_engine_input horda_engine_ui
  horda_game_ui_hud)
# The fixtures and the game's bullet templates name types, shapes and meshes in data.
horda_link_whole(horda_tests_game_weapons_flight PRIVATE
  horda_game_weapons_flight horda_game_weapons_inventory horda_engine_effects horda_engine_physics
  horda_engine_render)
gtest_discover_tests(horda_tests_game_weapons_flight PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)
