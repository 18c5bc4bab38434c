# Physics cost: a fixed step of a busy round, and ray and sphere casts against a level mesh.
add_executable(horda_bench_physics ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
horda_target_defaults(horda_bench_physics)
target_link_libraries(horda_bench_physics PRIVATE benchmark::benchmark)
horda_link_whole(horda_bench_physics PRIVATE horda_engine_physics horda_engine_nav)
add_test(NAME bench.physics COMMAND horda_bench_physics --benchmark_min_time=0.05)
set_tests_properties(bench.physics PROPERTIES LABELS bench)
