#pragma once
// Reading the heads of RTSP requests and replies: method, CSeq and status.
#include <cstddef>

namespace tolvakit {

enum RtspMethod {
  kRtspReply = 0,
  kRtspOptions = 1,
  kRtspDescribe = 2,
  kRtspSetup = 3,
  kRtspPlay = 4,
  kRtspPause = 5,
  kRtspTeardown = 6,
  kRtspGetParameter = 7,
  kRtspSetParameter = 8,
  kRtspAnnounce = 9,
};

// The method whose name starts the text (any case), or kRtspReply.
RtspMethod RtspMethodOf(const char* text);
// The number after the first "\r\nCSeq: ", or 0 (logged) without one.
int RtspCSeqOf(const char* text);
// True when the first line's second word is the number 200.
bool RtspStatusIs200(const char* reply);

// The first occurrence of what (length n) in [text, text + length), or null.
const char* FindBytes(const char* text, size_t length, const char* what, size_t n);
// As FindBytes, comparing letters without regard to case.
const char* FindBytesNoCase(const char* text, size_t length, const char* what, size_t n);

}  // namespace tolvakit
