deadstop_bench(bench_game_loop ${CMAKE_CURRENT_SOURCE_DIR}/game_loop_bench.cpp DEPS game_loop game_services engine_platform)
