# The module's parts that stand on their own: sound (ADPCM, talk and listen), LAN search and
# the AVI recorder with snapshots. A static library that the module links, with its tests.
add_library(bseries_parts STATIC
  src/Adpcm.cpp
  src/AudioBlockAssembler.cpp
  src/CameraAudio.cpp
  src/FakeWaveDevice.cpp
  src/PlaybackBuffers.cpp
  src/SoundCardWaveDevice.cpp
  src/TalkPacket.cpp
  src/WaveDevice.cpp)
target_include_directories(bseries_parts PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(bseries_parts PUBLIC wvcommon winmm)

wv_add_test(bseries_audio_test
  SOURCES tests/AdpcmTest.cpp tests/AudioBlockAssemblerTest.cpp tests/CameraAudioTest.cpp
  LIBS bseries_parts)
