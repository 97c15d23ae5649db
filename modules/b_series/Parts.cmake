# The module's parts that stand on their own: sound (ADPCM, talk and listen), LAN search and
# the AVI recorder with snapshots. A static library that the module links, with its tests.
add_library(bseries_parts STATIC
  src/Adpcm.cpp
  src/AudioBlockAssembler.cpp
  src/AviRecorder.cpp
  src/CameraAudio.cpp
  src/DiskSpace.cpp
  src/FakeWaveDevice.cpp
  src/HttpCameraSearch.cpp
  src/NetworkSettingsPacket.cpp
  src/PlaybackBuffers.cpp
  src/RecordFrameQueue.cpp
  src/RecordPaths.cpp
  src/SearchDestination.cpp
  src/SearchPackets.cpp
  src/SnapshotFile.cpp
  src/SoundCardWaveDevice.cpp
  src/TalkPacket.cpp
  src/WaveDevice.cpp)
target_include_directories(bseries_parts PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(bseries_parts PUBLIC avilib deviceinterface wvcommon winmm ws2_32)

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

wv_add_test(bseries_record_test
  SOURCES tests/AviRecorderTest.cpp tests/AviFacts.cpp
  LIBS bseries_parts)

# Recordings and snapshots must be read without error by a player's demuxer and decoders.
add_executable(bseries_record_sample tests/RecordSample.cpp tests/TestJpeg.cpp)
target_link_libraries(bseries_record_sample PRIVATE bseries_parts jpeg)
wv_add_host_test(bseries_record_ffprobe
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/record_ffprobe_test.sh $<TARGET_FILE:bseries_record_sample>
          ${PROJECT_SOURCE_DIR}/testing/host/check-avi)
