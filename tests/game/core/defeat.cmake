add_executable(horda_tests_game_defeat
  ${CMAKE_CURRENT_LIST_DIR}/DefeatTest.cpp
)
horda_target_defaults(horda_tests_game_defeat)
target_link_libraries(horda_tests_game_defeat PRIVATE horda_test_support)
# The defeat handler is called by name and the games settings load as a data asset, so the
# registrations must be linked in.
horda_link_whole(horda_tests_game_defeat PRIVATE horda_game_core_defeat horda_game_core horda_game_player
                 horda_game_player_controller horda_engine_ui)
gtest_discover_tests(horda_tests_game_defeat PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)
