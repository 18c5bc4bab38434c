# Tests of the weapon data, the inventory, pickups and drops, and gun presentation.
set(horda_weapons_inventory_tests
  ${CMAKE_CURRENT_LIST_DIR}/GunAnimatorHandlerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunPresentationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PickupDropTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerInventoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShippedGunsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WeaponDataTest.cpp
)
set(horda_weapons_inventory_libs
  horda_game_weapons_inventory horda_game_ui_hud horda_game_player horda_engine_physics horda_engine_ui
  horda_engine_anim
  # The shipped guns name the firing components, their effects, models and sounds.
  horda_game_weapons_flight horda_game_weapons_presentation horda_engine_effects horda_engine_render
  horda_game_audio horda_engine_audio)
add_executable(horda_tests_game_weapons_inventory ${horda_weapons_inventory_tests})
horda_target_defaults(horda_tests_game_weapons_inventory)
target_link_libraries(horda_tests_game_weapons_inventory PRIVATE horda_test_support)
horda_link_whole(horda_tests_game_weapons_inventory PRIVATE ${horda_weapons_inventory_libs})
gtest_discover_tests(horda_tests_game_weapons_inventory PROPERTIES LABELS game DISCOVERY_TIMEOUT 60)
