# Navigation crowd cost: agents chasing one moving target on a built mesh.
add_executable(horda_bench_nav ${CMAKE_CURRENT_LIST_DIR}/NavBench.cpp)
horda_target_defaults(horda_bench_nav)
target_link_libraries(horda_bench_nav PRIVATE benchmark::benchmark)
horda_link_whole(horda_bench_nav PRIVATE horda_engine_nav)
add_test(NAME bench.nav COMMAND horda_bench_nav --benchmark_min_time=0.05)
set_tests_properties(bench.nav PROPERTIES LABELS bench)
