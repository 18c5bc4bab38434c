add_executable(horda_tests_game_rounds
  DamageObjectOnContactTest.cpp
  LevelManagerTest.cpp
  RoundsPeersTest.cpp
  ZombieTest.cpp
)
horda_target_defaults(horda_tests_game_rounds)
target_link_libraries(horda_tests_game_rounds PRIVATE horda_test_support)
# Templates and animation events name the components, so every registration must be linked.
horda_link_whole(horda_tests_game_rounds PRIVATE
  horda_game_core_rounds horda_game_core horda_game_economy
  horda_engine_nav horda_engine_anim horda_engine_physics horda_engine_scene horda_engine_render
  horda_engine_audio horda_game_audio)
gtest_discover_tests(horda_tests_game_rounds PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)

