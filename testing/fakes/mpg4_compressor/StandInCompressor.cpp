/*
 * Acts as a video compressor driver whose messages all arrive at one static callback, which passes
 * them to the installed object through a global pointer. The handler records what the caller sends
 * and fills each output frame with a single repeated letter. One mutex guards the records, because
 * driver messages and the accessors may run on different threads. Accessors return copies, so a
 * result does not change as more messages come in.
 */
#include "mpg4_compressor/StandInCompressor.h"

#include <algorithm>
#include <cstring>

namespace fakes {

namespace {

const DWORD kHandler = mmioFOURCC('M', 'P', 'G', '4');
StandInCompressor* g_installed = nullptr;

}  // namespace

StandInCompressor::StandInCompressor(StandInOptions options) : options_(options), state_(options.stateSize, 0xAB) {
  // Set before ICInstall, so that a message sent during installation already finds its object.
  g_installed = this;
  installed_ = ICInstall(ICTYPE_VIDEO, kHandler, reinterpret_cast<LPARAM>(&StandInCompressor::DriverProc), nullptr,
                         ICINSTALL_FUNCTION) != FALSE;
}

StandInCompressor::~StandInCompressor() {
  // The driver is removed while g_installed still points here, so messages sent during removal are
  // still handled.
  if (installed_) ICRemove(ICTYPE_VIDEO, kHandler, 0);
  g_installed = nullptr;
}

LRESULT CALLBACK StandInCompressor::DriverProc(DWORD_PTR, HDRVR, UINT message, LPARAM first, LPARAM second) {
  return g_installed ? g_installed->Handle(message, first, second) : ICERR_UNSUPPORTED;
}

LRESULT StandInCompressor::Handle(UINT message, LPARAM first, LPARAM second) {
  // Held for the whole message. The mutex is not recursive, so no case here may call the public
  // accessors that lock it.
  std::lock_guard<std::mutex> hold(mutex_);
  switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_CLOSE:
      return 1;
    case DRV_OPEN:
      return 1;  // any non-zero id
    case ICM_COMPRESS_FRAMES_INFO:
      if (first) {
        framesInfo_ = *reinterpret_cast<const ICCOMPRESSFRAMES*>(first);
        hadFramesInfo_ = true;
      }
      return ICERR_OK;
    case ICM_GETSTATE:
      // A null buffer is a question about the size; the caller can then allocate and ask again.
      if (!first) return static_cast<LRESULT>(state_.size());
      // Copies no more than the caller's buffer length, yet the full size is returned below either
      // way.
      std::memcpy(reinterpret_cast<void*>(first), state_.data(),
                  std::min<size_t>(state_.size(), static_cast<size_t>(second)));
      return static_cast<LRESULT>(state_.size());
    case ICM_SETSTATE:
      if (!first) return 0;
      // Kept apart from state_: ICM_GETSTATE goes on returning the initial 0xAB bytes, and State()
      // shows just what the caller wrote.
      written_.assign(reinterpret_cast<const uint8_t*>(first),
                      reinterpret_cast<const uint8_t*>(first) + static_cast<size_t>(second));
      return static_cast<LRESULT>(written_.size());
    case ICM_COMPRESS_QUERY:
      return ICERR_OK;
    case ICM_COMPRESS_BEGIN:
      // Counted before the refusal is decided, so refused begins are included in Begins().
      ++begins_;
      return options_.refuseBegin ? ICERR_BADFORMAT : ICERR_OK;
    case ICM_COMPRESS_END:
      return ICERR_OK;
    case ICM_COMPRESS_GET_SIZE:
      // options_.frameBytes must not exceed this size, since a caller may allocate its output
      // buffer from it.
      return 4096;
    case ICM_COMPRESS: {
      auto* compress = reinterpret_cast<ICCOMPRESS*>(first);
      const bool key = (compress->dwFlags & ICCOMPRESS_KEYFRAME) != 0;
      // lpPrev is reduced to whether it was given, because the buffer belongs to the caller and
      // may be gone later.
      requests_.push_back({key, compress->lFrameNum, compress->dwFrameSize, compress->dwQuality,
                           compress->lpPrev != nullptr});
      // The fill letter lets a test tell a key frame from a delta frame by its data alone.
      std::memset(compress->lpOutput, key ? 'K' : 'D', options_.frameBytes);
      compress->lpbiOutput->biSizeImage = options_.frameBytes;
      // The flags pointer is optional for the caller, hence the check.
      if (compress->lpdwFlags) *compress->lpdwFlags = key ? AVIIF_KEYFRAME : 0;
      return ICERR_OK;
    }
    default:
      return ICERR_UNSUPPORTED;
  }
}

bool StandInCompressor::HadFramesInfo() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return hadFramesInfo_;
}

ICCOMPRESSFRAMES StandInCompressor::FramesInfo() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return framesInfo_;
}

std::vector<uint8_t> StandInCompressor::State() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return written_;
}

std::vector<CompressRequest> StandInCompressor::Requests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

int StandInCompressor::Begins() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return begins_;
}

}  // namespace fakes
