add_executable(horda_tests_scenario_screen ${CMAKE_CURRENT_LIST_DIR}/OnScreenTest.cpp)
horda_target_defaults(horda_tests_scenario_screen)
target_link_libraries(horda_tests_scenario_screen PRIVATE horda_test_support SDL2::SDL2)
horda_link_everything(horda_tests_scenario_screen)
add_test(NAME render.scenes
  COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/render/run-under-xvfb.sh $<TARGET_FILE:horda_tests_scenario_screen>)
set_tests_properties(render.scenes PROPERTIES LABELS render TIMEOUT 300 RESOURCE_LOCK xvfb)
