#pragma once
// Keeps the last picture a DirectShow graph decodes, for snapshots: a sample grabber set between
// the video decoder and the video renderer of a rendered graph. A snapshot taken from it holds
// the video itself, whatever covers the video window on the screen at that moment.
#include <windows.h>

#include <cstdint>
#include <vector>

struct IGraphBuilder;
struct IBaseFilter;
struct ISampleGrabber;

class CFrameGrabber {
 public:
  CFrameGrabber() = default;
  ~CFrameGrabber() { Release(); }
  CFrameGrabber(const CFrameGrabber&) = delete;
  CFrameGrabber& operator=(const CFrameGrabber&) = delete;

  // Sets the grabber into the stopped graph, in front of its video renderer. False when it cannot
  // (no video, no grabber, no format both sides take): the graph is then connected as it was,
  // unless even that fails (broken set false).
  bool Insert(IGraphBuilder* graph, bool* broken);
  bool Inserted() const { return grabber_ != nullptr; }

  // The last decoded picture as a packed device-independent bitmap (header, then pixels); empty
  // when none has come yet or its format is not a plain RGB one.
  std::vector<uint8_t> LastPicture() const;

  void Release();

 private:
  IBaseFilter* filter_ = nullptr;
  ISampleGrabber* grabber_ = nullptr;
};
