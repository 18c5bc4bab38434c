add_executable(horda_tests_game_controller
  ${CMAKE_CURRENT_LIST_DIR}/ControllerTest.cpp
)
horda_target_defaults(horda_tests_game_controller)
target_link_libraries(horda_tests_game_controller PRIVATE horda_test_support)
horda_link_whole(horda_tests_game_controller PRIVATE horda_game_player_controller horda_game_player
                 horda_game_ui_touch horda_engine_ui horda_engine_physics)
gtest_discover_tests(horda_tests_game_controller PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)
