# Gun and bullet data, the player's inventory, pickups and drops, gun presentation.
add_library(horda_game_weapons_inventory STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AmmoDrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChineloAnimationHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunDoOnDrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunDrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunShooterData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GunSlotSelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemDropper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemPicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Markers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerInventory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplatePose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WeaponData.cpp
)
horda_target_defaults(horda_game_weapons_inventory)
target_include_directories(horda_game_weapons_inventory PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(horda_game_weapons_inventory PUBLIC
  horda_game_core horda_game_player horda_engine_core horda_engine_reflect horda_engine_scene
  horda_engine_physics horda_engine_anim
  # The HUD reads the inventory and the inventory refreshes the HUD; static libraries allow the cycle.
  horda_game_ui_hud)

# The animation driver listens to the firing gun's events, so it sits above both halves.
add_library(horda_game_weapons_presentation STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GunAnimatorHandler.cpp
)
horda_target_defaults(horda_game_weapons_presentation)
target_include_directories(horda_game_weapons_presentation PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(horda_game_weapons_presentation PUBLIC
  horda_game_weapons_inventory horda_game_weapons_flight horda_engine_anim)
