# The wallet and the buying spots.
add_executable(horda_tests_game_wallet
  ${CMAKE_CURRENT_LIST_DIR}/WalletTest.cpp
)
horda_target_defaults(horda_tests_game_wallet)
target_link_libraries(horda_tests_game_wallet PRIVATE horda_test_support horda_game_audio horda_game_weapons_inventory
                      horda_game_core_rounds horda_game_player_controller)
# The drop template is built through the type registry.
horda_link_whole(horda_tests_game_wallet PRIVATE horda_game_economy_wallet)
gtest_discover_tests(horda_tests_game_wallet PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)
