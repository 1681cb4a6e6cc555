deadstop_bench(bench_game_combat ${CMAKE_CURRENT_SOURCE_DIR}/game_combat_bench.cpp DEPS game_combat engine_platform)
