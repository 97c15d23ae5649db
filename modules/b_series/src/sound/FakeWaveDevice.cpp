/*
 * Stands in for a sound card by moving bytes between wave headers and a folder's files, and posts
 * the same thread messages a real device would. Output is finished inside the write call itself,
 * while input needs both queued buffers and a start before bytes flow. The opening thread's id is
 * kept for each direction, and every later notification goes to it. Headers stay the caller's: the
 * queue holds bare pointers, so a header must outlive its stay there.
 */
#include "FakeWaveDevice.h"

#include <algorithm>
#include <cstring>

namespace bseries {

FakeWaveDevice::FakeWaveDevice(std::string folder) : files_(std::move(folder)) {}

bool FakeWaveDevice::OpenOutput(DWORD threadId, const WAVEFORMATEX&) {
  if (files_.OutputRefused()) return false;
  outputThread_ = threadId;
  outputOpen_ = true;
  PostThreadMessage(threadId, MM_WOM_OPEN, 0, 0);
  return true;
}

// Only the flag changes, since there is no driver to lock the memory for; a closed output refuses,
// as in the other calls that return success.
bool FakeWaveDevice::PrepareOutput(WAVEHDR* header) {
  if (!outputOpen_) return false;
  header->dwFlags |= WHDR_PREPARED;
  return true;
}

bool FakeWaveDevice::WriteOutput(WAVEHDR* header) {
  if (!outputOpen_) return false;
  files_.AppendPlayed(header->lpData, header->dwBufferLength);
  // Marked done before the message goes out, so the receiving thread finds the header already
  // finished.
  header->dwFlags |= WHDR_DONE;
  PostThreadMessage(outputThread_, MM_WOM_DONE, 0, reinterpret_cast<LPARAM>(header));
  return true;
}

void FakeWaveDevice::UnprepareOutput(WAVEHDR* header) { header->dwFlags &= ~WHDR_PREPARED; }

void FakeWaveDevice::CloseOutput() {
  if (!outputOpen_) return;
  outputOpen_ = false;
  PostThreadMessage(outputThread_, MM_WOM_CLOSE, 0, 0);
}

bool FakeWaveDevice::OpenInput(DWORD threadId, const WAVEFORMATEX&) {
  constexpr DWORD kLateInputOpenMs = 3000;
  if (files_.InputOpensLate()) Sleep(kLateInputOpenMs);
  inputThread_ = threadId;
  inputOpen_ = true;
  // The capture is read afresh and rewound at each open, and before the open message is posted.
  capture_ = files_.ReadCapture();
  captureOffset_ = 0;
  PostThreadMessage(threadId, MM_WIM_OPEN, 0, 0);
  return true;
}

bool FakeWaveDevice::PrepareInput(WAVEHDR* header) {
  if (!inputOpen_) return false;
  header->dwFlags |= WHDR_PREPARED;
  return true;
}

bool FakeWaveDevice::AddInputBuffer(WAVEHDR* header) {
  if (!inputOpen_) return false;
  header->dwFlags &= ~WHDR_DONE;
  inputQueue_.push_back(header);
  DeliverCapture();
  return true;
}

bool FakeWaveDevice::StartInput() {
  if (!inputOpen_) return false;
  capturing_ = true;
  DeliverCapture();
  return true;
}

// Runs after a buffer is added and after the start, because either may come last. With 2,500 bytes
// of capture and 1,000-byte buffers it delivers 1,000, 1,000 and 500; further buffers then wait in
// the queue until a reset.
void FakeWaveDevice::DeliverCapture() {
  while (capturing_ && !inputQueue_.empty() && captureOffset_ < capture_.size()) {
    WAVEHDR* header = inputQueue_.front();
    inputQueue_.pop_front();
    const size_t bytes = std::min<size_t>(header->dwBufferLength, capture_.size() - captureOffset_);
    std::memcpy(header->lpData, &capture_[captureOffset_], bytes);
    captureOffset_ += bytes;
    header->dwBytesRecorded = static_cast<DWORD>(bytes);
    header->dwFlags |= WHDR_DONE;
    PostThreadMessage(inputThread_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(header));
  }
}

// Hands waiting buffers back with zero bytes recorded. The read offset stays, so a later start
// goes on where the capture stopped.
void FakeWaveDevice::ResetInput() {
  capturing_ = false;
  for (WAVEHDR* header : inputQueue_) {
    header->dwBytesRecorded = 0;
    header->dwFlags |= WHDR_DONE;
    PostThreadMessage(inputThread_, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(header));
  }
  inputQueue_.clear();
}

void FakeWaveDevice::UnprepareInput(WAVEHDR* header) { header->dwFlags &= ~WHDR_PREPARED; }

void FakeWaveDevice::CloseInput() {
  if (!inputOpen_) return;
  // Buffers go back while the input still counts as open, so their messages precede the close
  // message.
  ResetInput();
  inputOpen_ = false;
  PostThreadMessage(inputThread_, MM_WIM_CLOSE, 0, 0);
}

}  // namespace bseries
