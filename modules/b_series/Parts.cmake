# The module's parts that stand on their own: sound (ADPCM, talk and listen), LAN search and
# the AVI recorder with snapshots. A static library that the module links, with its tests.
add_library(bseries_parts STATIC
  src/Adpcm.cpp
  src/AudioBlockAssembler.cpp
  src/CameraAudio.cpp
  src/FakeWaveDevice.cpp
  src/HttpCameraSearch.cpp
  src/NetworkSettingsPacket.cpp
  src/PlaybackBuffers.cpp
  src/SearchDestination.cpp
  src/SearchPackets.cpp
  src/SoundCardWaveDevice.cpp
  src/TalkPacket.cpp
  src/WaveDevice.cpp)
target_include_directories(bseries_parts PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(bseries_parts PUBLIC deviceinterface wvcommon winmm ws2_32)

wv_add_test(bseries_audio_test
  SOURCES tests/AdpcmTest.cpp tests/AudioBlockAssemblerTest.cpp tests/CameraAudioTest.cpp
  LIBS bseries_parts)

wv_add_test(bseries_search_test
  SOURCES tests/HttpCameraSearchTest.cpp tests/FakeSearchResponder.cpp
  LIBS bseries_parts)

# A real broadcast: only inside the test command's loopback-only network namespace.
wv_add_test(bseries_search_broadcast_test
  SOURCES tests/SearchBroadcastTest.cpp tests/FakeSearchResponder.cpp
  LIBS bseries_parts iphlpapi
  LABELS netns)
