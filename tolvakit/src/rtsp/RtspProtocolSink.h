#pragma once
// How the RTSP protocol reports to its owner, which owns the socket.

namespace tolvakit {

class IRtspProtocolSink {
 public:
  // Queues bytes for sending: the number taken, or -1 (the owner then disconnects).
  virtual int WriteRtspData(const void* data, int length) = 0;
  // The session is broken; the owner disconnects.
  virtual int OnProtocolError() = 0;
  virtual int OnRtspResponse(const char* request, const char* reply) = 0;
  // A text message the camera sent by itself.
  virtual int OnRtspMessage(const char* text) = 0;
  // One whole frame: encoding 1 JPEG (a JFIF picture), 2 H.264 (an access unit with start
  // codes); width and height as the camera described them; the RTP time stamp of its last packet.
  virtual int OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                           unsigned timestamp) = 0;
  // One sound payload; encoding 2 is mu-law (the window hands on 16-bit PCM as encoding 1).
  virtual int OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned timestamp) = 0;

 protected:
  ~IRtspProtocolSink() = default;
};

}  // namespace tolvakit
