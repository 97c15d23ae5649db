#pragma once
// A stand-in Video for Windows compressor for "MPG4", installed as a function for the life of
// the object (Wine ships none). It records what its user asks of it (frame information, state
// words, per-frame budgets and key-frame requests) and answers every frame with a small fixed
// frame. One at a time per process.
#include <windows.h>
#include <vfw.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace fakes {

struct CompressRequest {
  bool keyRequested;
  LONG frameNumber;
  DWORD budget;
  DWORD quality;
  bool hadPrevious;
};

struct StandInOptions {
  DWORD stateSize = 32;     // bytes of private state; under 24 leaves no room for the rate words
  bool refuseBegin = false;
  DWORD frameBytes = 64;    // size of every compressed frame
};

class StandInCompressor {
 public:
  explicit StandInCompressor(StandInOptions options = {});
  ~StandInCompressor();
  StandInCompressor(const StandInCompressor&) = delete;
  StandInCompressor& operator=(const StandInCompressor&) = delete;

  bool Installed() const { return installed_; }
  bool HadFramesInfo() const;
  ICCOMPRESSFRAMES FramesInfo() const;
  // The private state as last written by the user (empty until then).
  std::vector<uint8_t> State() const;
  std::vector<CompressRequest> Requests() const;
  int Begins() const;

  static LRESULT CALLBACK DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM first, LPARAM second);

 private:
  LRESULT Handle(UINT message, LPARAM first, LPARAM second);

  const StandInOptions options_;
  bool installed_ = false;
  mutable std::mutex mutex_;
  bool hadFramesInfo_ = false;
  ICCOMPRESSFRAMES framesInfo_{};
  std::vector<uint8_t> state_;
  std::vector<uint8_t> written_;
  std::vector<CompressRequest> requests_;
  int begins_ = 0;
};

}  // namespace fakes
