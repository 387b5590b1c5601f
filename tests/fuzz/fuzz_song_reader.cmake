quavorn_fuzzer(fuzz_song_reader quavorn_model)
target_include_directories(fuzz_song_reader PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
