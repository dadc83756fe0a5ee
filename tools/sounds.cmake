# Sound clips: synthesised by our own generator; the WAVs it writes are committed in
# assets/sounds/, so nothing here is needed to play the game.
add_library(contrail_sound_synth STATIC ${CMAKE_CURRENT_LIST_DIR}/SoundSynth.cpp)
target_include_directories(contrail_sound_synth PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_executable(contrail_sound_generator ${CMAKE_CURRENT_LIST_DIR}/SoundGenerator.cpp)
target_link_libraries(contrail_sound_generator PRIVATE contrail_sound_synth)

# The generator's tests live beside it, outside tests/, so the main test glob leaves them be.
if(CONTRAIL_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  enable_testing()
  add_executable(contrail_sound_tests ${CMAKE_CURRENT_LIST_DIR}/tests/SoundSynth_test.cpp)
  target_link_libraries(contrail_sound_tests PRIVATE contrail_sound_synth GTest::gtest GTest::gtest_main)
  target_compile_definitions(contrail_sound_tests PRIVATE
    CONTRAIL_SOUND_ASSETS="${CMAKE_SOURCE_DIR}/assets/sounds")
  gtest_discover_tests(contrail_sound_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
