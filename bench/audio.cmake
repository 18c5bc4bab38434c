# Sound-table cost: PlaySound by name, a hit and a miss, headless and on OpenAL Soft's null
# device, with heap allocations per call (the steady state must show zero).
get_filename_component(horda_audio_bench_assets "${HORDA_SOUNDS_DIR}" DIRECTORY)
add_executable(horda_bench_audio ${CMAKE_CURRENT_LIST_DIR}/AudioBench.cpp ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
horda_target_defaults(horda_bench_audio)
target_compile_definitions(horda_bench_audio PRIVATE HORDA_BENCH_ASSET_ROOT="${horda_audio_bench_assets}")
target_link_libraries(horda_bench_audio PRIVATE benchmark::benchmark)
horda_link_whole(horda_bench_audio PRIVATE horda_game_audio)
add_dependencies(horda_bench_audio horda_sounds)
add_test(NAME bench.audio COMMAND horda_bench_audio --benchmark_min_time=0.05)
set_tests_properties(bench.audio PROPERTIES LABELS bench)
