#pragma once
// What differs between the two builds of this source: the B build (B_QivSDK.dll) and the L build
// (L_QivSDK.dll, compiled with WV_SERIES_L). The series letter, the texts and sizes that only one
// series uses, and the switches that pick a series' own way of doing a thing live here; every
// other file takes them from here.
#include <cstddef>

namespace bseries {

// The letter this build serves; it goes into every callback and into the device info.
#ifdef WV_SERIES_L
constexpr char kSeriesLetter = 'L';
#else
constexpr char kSeriesLetter = 'B';
#endif

constexpr bool kLSeries = kSeriesLetter == 'L';

// Live connection: two HTTP streams (live pictures and alarms; sound) for the L series, the
// binary "MO_O" command and "MO_V" video channels for the B series.
constexpr bool kHttpStreamTransport = kLSeries;

// The L build asks the display driver for FOURCC and stretching blits before Init takes its
// settings, and sets up a DirectDraw primary surface with a clipper at each live start.
constexpr bool kUsesDirectDraw = kLSeries;

// Devices that speak the binary command and video channels ("MO_O", "MO_V").
constexpr char kBinaryChannelLetter = 'B';

// The camera's decoder-control request (pan, tilt, zoom, presets, patrol).
constexpr const char* kDecoderControlFormat =
    kLSeries ? "GET /decoder_control.cgi?command=%d%s&sit=&user=%s&pwd=%s\r\n\r\n"
             : "GET /decoder_control.cgi?command=%d%s&user=%s&pwd=%s HTTP/1.1\r\n\r\n";
// Camera command codes of up, down, left and right.
constexpr int kPtzUpCode = kLSeries ? 0 : 2;
constexpr int kPtzDownCode = kLSeries ? 2 : 0;
constexpr int kPtzLeftCode = kLSeries ? 4 : 6;
constexpr int kPtzRightCode = kLSeries ? 6 : 4;
// The L cameras stop a move on their own: the stop operation sends nothing.
constexpr bool kPtzStopSendsNothing = kLSeries;

// How the brand value stands in the camera's "var mid=" reply line.
constexpr const char* kBrandValueFormat = kLSeries ? "\"%s\"" : "'%s'";
// L cameras quote texts in their replies with double quotes too; values are read without them.
constexpr bool kCgiValuesDropDoubleQuotes = kLSeries;

// The camera-parameter reply's keys for brightness and contrast, and how values map to the API:
// the B cameras' contrast runs 0..6 and their resolution is a code turned into an index 0..3; the
// L cameras report both as the API takes them.
constexpr const char* kBrightnessKey = kLSeries ? "var vbright" : "var brightness";
constexpr const char* kContrastKey = kLSeries ? "var vcontrast" : "var contrast";
constexpr bool kContrastScaled = !kLSeries;
constexpr bool kResolutionAsIndex = !kLSeries;
// The B cameras count the dynamic-DNS interval in hundredths of the record's unit.
constexpr bool kDdnsIntervalScaled = !kLSeries;

// LAN search and network settings (UDP).
constexpr unsigned short kSearchPort = kLSeries ? 8600 : 10000;
// An L camera answers a probe more than once: an answer from the address of the one before is
// not reported again.
constexpr bool kSearchSkipsRepeatedAddress = kLSeries;

// Sound. A received packet is played up to this many ADPCM bytes (four PCM bytes each).
constexpr size_t kAudioPacketAdpcmBytes = kLSeries ? 512 : 160;
constexpr size_t kAudioPacketPcmBytes = 4 * kAudioPacketAdpcmBytes;
// Decoded blocks waiting to be played beyond this many are dropped, with a pause after.
constexpr size_t kAudioMaxBlocks = kLSeries ? 50 : 160;
constexpr unsigned kAudioFullPauseMs = kLSeries ? 30 : 50;
constexpr unsigned kAudioIdlePauseMs = kLSeries ? 10 : 20;
// The L build guards its packet and block lists with the library's process-wide mutex.
constexpr bool kAudioListsUseDeviceListMutex = kLSeries;
// Each of the two sound-output buffers; the pending store holds two of them.
constexpr size_t kPlaybackBufferBytes = kLSeries ? 8192 : 2560;
// One microphone buffer, encoded into one talk packet (a quarter of its size).
constexpr size_t kTalkCaptureBytes = kLSeries ? 1024 : 640;
constexpr size_t kTalkAdpcmBytes = kTalkCaptureBytes / 4;
// The L cameras decode every talk packet from a fresh state; the B cameras carry it over.
constexpr bool kTalkEncoderRestartsPerBuffer = kLSeries;
// The recorder decodes each sound packet from a fresh state in the L build; the B build carries
// the state from packet to packet.
constexpr bool kRecordAudioDecoderRestarts = kLSeries;

}  // namespace bseries
