/*
 * The header is read before anything is stored, so a frame with an unreadable one leaves the last
 * size in place; a null recorder means measuring only.
 */
#include "RtspJpgVideo.h"

#include "picture/JpegHeader.h"

namespace cseries {

bool CRtspJpgVideo::Draw(const uint8_t* data, size_t length, camshared::CAviRecorder* recorder) {
  int width = 0;
  int height = 0;
  if (!wvpicture::ReadJpegSize(data, length, &width, &height)) return false;
  frameSeen_ = true;
  width_ = width;
  height_ = height;
  if (recorder) recorder->PutFrame(data, length, width, height);
  return true;
}

void CRtspJpgVideo::Reset() {
  width_ = 0;
  height_ = 0;
  frameSeen_ = false;
}

}  // namespace cseries
