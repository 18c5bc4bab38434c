# A combat frame: the zombie template chasing the player on a nav mesh while bullets fly.
add_executable(horda_bench_weapons ${CMAKE_CURRENT_LIST_DIR}/WeaponsBench.cpp ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
horda_target_defaults(horda_bench_weapons)
target_link_libraries(horda_bench_weapons PRIVATE benchmark::benchmark)
horda_link_everything(horda_bench_weapons)
add_test(NAME bench.weapons COMMAND horda_bench_weapons --benchmark_min_time=0.05)
set_tests_properties(bench.weapons PROPERTIES LABELS bench
  ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;HORDA_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets")
