/*
 * Helpers that pick apart the text of RTSP messages without changing or copying it for the caller.
 * A text that starts with none of the known method names counts as a reply, which is how requests
 * and replies are told apart. The two searches work on counted bytes, so the text needs no
 * terminating NUL.
 */
#include "RtspText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "DecimalText.h"
#include "LogSink.h"

namespace tolvakit {

RtspMethod RtspMethodOf(const char* text) {
  static const struct {
    const char* name;
    RtspMethod method;
  } kMethods[] = {{"OPTIONS", kRtspOptions},         {"DESCRIBE", kRtspDescribe},
                  {"SETUP", kRtspSetup},             {"PLAY", kRtspPlay},
                  {"PAUSE", kRtspPause},             {"TEARDOWN", kRtspTeardown},
                  {"GET_PARAMETER", kRtspGetParameter}, {"SET_PARAMETER", kRtspSetParameter},
                  {"ANNOUNCE", kRtspAnnounce}};
  // Only the start is compared, so whatever follows the name is not checked; no name in the table
  // begins another, so their order does not matter.
  if (!text) return kRtspReply;
  for (const auto& entry : kMethods)
    if (strncasecmp(text, entry.name, std::strlen(entry.name)) == 0) return entry.method;
  return kRtspReply;
}

int RtspCSeqOf(const char* text) {
  const char* found = text ? std::strstr(text, "\r\nCSeq: ") : nullptr;
  if (!found) {
    TK_LOG(kLogFailure, "no find CSeq in RTSP request:[%s]", text ? text : "");
    return 0;
  }
  // 8 is the length of "\r\nCSeq: ", so reading begins at the first digit.
  return ReadDecimalPrefix(found + 8, nullptr);
}

bool RtspStatusIs200(const char* reply) {
  if (!reply) return false;
  char version[64], status[64];
  // The width 63 leaves room for the NUL in each 64-byte array.
  if (std::sscanf(reply, "%63s %63s", version, status) != 2) return false;
  const char* end = nullptr;
  return ReadDecimalPrefix(status, &end) == 200 && end != status;
}

const char* FindBytes(const char* text, size_t length, const char* what, size_t n) {
  if (!text || n == 0 || length < n) return nullptr;
  for (const char* p = text; p + n <= text + length; ++p) {
    p = static_cast<const char*>(std::memchr(p, what[0], static_cast<size_t>(text + length - p)));
    // memchr can stop at a first letter too near the end to hold all n bytes; comparing there
    // would read past the text.
    if (!p || p + n > text + length) return nullptr;
    if (std::memcmp(p, what, n) == 0) return p;
  }
  return nullptr;
}

const char* FindBytesNoCase(const char* text, size_t length, const char* what, size_t n) {
  if (!text || n == 0 || length < n) return nullptr;
  for (const char* p = text; p + n <= text + length; ++p)
    if (strncasecmp(p, what, n) == 0) return p;
  return nullptr;
}

}  // namespace tolvakit
