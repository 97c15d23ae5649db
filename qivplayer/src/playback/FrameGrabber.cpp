// DirectShow's header pulls in windowsx.h, whose macros clash with the window layer's names.
#define NO_DSHOW_STRSAFE
#include <dshow.h>
#include <qedit.h>
#undef SubclassWindow
#undef CopyRgn

#include "playback/FrameGrabber.h"

#include <cstring>

#include "playback/PackedDibFile.h"

namespace {

// The sample grabber filter of the system's DirectShow editing services.
const CLSID kSampleGrabberFilter = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// Clearing the pointer after the release makes a second call harmless. CFrameGrabber::Release
// counts on that, as it runs after a failed Insert and again from the destructor.
template <class T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// Frees what a media type filled in by a pin or the grabber hands to its receiver: the format
// block and the reference in pUnk. The structure itself belongs to the caller, here a local
// variable.
void FreeMediaType(AM_MEDIA_TYPE& type) {
  if (type.cbFormat && type.pbFormat) ::CoTaskMemFree(type.pbFormat);
  type.cbFormat = 0;
  type.pbFormat = nullptr;
  if (type.pUnk) type.pUnk->Release();
  type.pUnk = nullptr;
}

// The pin comes back with a reference that the caller must release; null means the filter has no
// pin in that direction. Whether the pin is connected plays no part.
IPin* FirstPin(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins)) || !pins) return nullptr;
  IPin* found = nullptr;
  IPin* pin = nullptr;
  while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted) {
      found = pin;
    } else {
      pin->Release();
    }
  }
  pins->Release();
  return found;
}

// An unconnected pin has no connection type, so the call fails and the pin counts as carrying no
// video.
bool CarriesVideo(IPin* pin) {
  AM_MEDIA_TYPE type = {};
  if (FAILED(pin->ConnectionMediaType(&type))) return false;
  const bool video = type.majortype == MEDIATYPE_Video;
  FreeMediaType(type);
  return video;
}

// The connected input pin of the graph's video renderer: a filter without outputs whose input
// carries video.
IPin* VideoRendererInput(IGraphBuilder* graph) {
  IEnumFilters* filters = nullptr;
  if (FAILED(graph->EnumFilters(&filters)) || !filters) return nullptr;
  IPin* found = nullptr;
  IBaseFilter* filter = nullptr;
  while (!found && filters->Next(1, &filter, nullptr) == S_OK) {
    // An output pin marks a source or a transform, not a renderer. The pin is wanted just for this
    // test, so its reference goes back at once.
    IPin* output = FirstPin(filter, PINDIR_OUTPUT);
    if (output) {
      output->Release();
    } else if (IPin* input = FirstPin(filter, PINDIR_INPUT)) {
      if (CarriesVideo(input)) {
        found = input;
      } else {
        input->Release();
      }
    }
    filter->Release();
  }
  filters->Release();
  return found;
}

}  // namespace

bool CFrameGrabber::Insert(IGraphBuilder* graph, bool* broken) {
  *broken = false;
  // A second Insert is refused while a grabber is held, and the graph stays untouched.
  if (!graph || grabber_) return false;
  IPin* rendererIn = VideoRendererInput(graph);
  if (!rendererIn) return false;
  IPin* upstream = nullptr;
  if (FAILED(rendererIn->ConnectedTo(&upstream)) || !upstream) {
    rendererIn->Release();
    return false;
  }
  bool inserted = false;
  IPin* grabberIn = nullptr;
  IPin* grabberOut = nullptr;
  // filter_ and grabber_ are two interfaces of one object, each with its own reference. A failure
  // at any step leaves inserted false, and the clean-up below copes with whichever pointers were
  // set.
  if (SUCCEEDED(::CoCreateInstance(kSampleGrabberFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&filter_))) &&
      SUCCEEDED(filter_->QueryInterface(__uuidof(ISampleGrabber), reinterpret_cast<void**>(&grabber_))) &&
      SUCCEEDED(graph->AddFilter(filter_, L"Frame grabber"))) {
    // Plain 32-bit RGB: any decoder's pictures reach it (through a converter if need be), and
    // every renderer takes it.
    AM_MEDIA_TYPE wanted = {};
    // The type has to be set before the pins are connected, because the grabber accepts or refuses
    // a connection by it.
    wanted.majortype = MEDIATYPE_Video;
    wanted.subtype = MEDIASUBTYPE_RGB32;
    grabber_->SetMediaType(&wanted);
    // Buffering keeps a copy of the latest sample for GetCurrentBuffer. One-shot mode would end
    // the stream after the first sample.
    grabber_->SetBufferSamples(TRUE);
    grabber_->SetOneShot(FALSE);
    grabberIn = FirstPin(filter_, PINDIR_INPUT);
    grabberOut = FirstPin(filter_, PINDIR_OUTPUT);
    if (grabberIn && grabberOut) {
      // Disconnect breaks one side only, so both pins of the old connection need a call before
      // either can be connected anew.
      graph->Disconnect(upstream);
      graph->Disconnect(rendererIn);
      inserted = SUCCEEDED(graph->Connect(upstream, grabberIn)) && SUCCEEDED(graph->Connect(grabberOut, rendererIn));
    }
  }
  if (grabberIn) grabberIn->Release();
  if (grabberOut) grabberOut->Release();
  if (!inserted) {
    if (filter_) graph->RemoveFilter(filter_);  // takes its connections along
    Release();
    // If the failure came before the disconnecting, the renderer still has its old connection and
    // nothing needs mending. Otherwise upstream may still hang on a converter that Connect put in
    // front of the grabber, so it is freed before the direct connection is made again.
    IPin* connected = nullptr;
    if (SUCCEEDED(rendererIn->ConnectedTo(&connected)) && connected) {
      connected->Release();
    } else {
      graph->Disconnect(upstream);
      *broken = FAILED(graph->Connect(upstream, rendererIn));
    }
  }
  upstream->Release();
  rendererIn->Release();
  return inserted;
}

std::vector<uint8_t> CFrameGrabber::LastPicture() const {
  if (!grabber_) return {};
  AM_MEDIA_TYPE type = {};
  if (FAILED(grabber_->GetConnectedMediaType(&type))) return {};
  BITMAPINFOHEADER header = {};
  // The block's type and size are checked before the cast, and the header is copied out because
  // FreeMediaType frees the memory it lies in.
  const bool plain = type.formattype == FORMAT_VideoInfo && type.pbFormat && type.cbFormat >= sizeof(VIDEOINFOHEADER);
  if (plain) header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
  FreeMediaType(type);
  if (!plain || header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32) ||
      header.biWidth <= 0 || header.biHeight == 0) {
    return {};
  }
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) &
  // ~3 gives 16.
  const size_t stride = (static_cast<size_t>(header.biWidth) * header.biBitCount / 8 + 3) & ~size_t{3};
  // A negative height marks a top-down picture. Widening before the negation keeps the smallest
  // LONG from overflowing.
  const size_t rows = static_cast<size_t>(header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight);
  const size_t pixels = stride * rows;
  if (pixels == 0 || pixels > packed_dib::kLargestImage) return {};
  // With no buffer, the first call just reports the size needed; it also fails when no sample has
  // been buffered yet.
  long size = 0;
  if (FAILED(grabber_->GetCurrentBuffer(&size, nullptr)) || size <= 0 || static_cast<size_t>(size) < pixels) return {};
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(size));
  // The samples go behind the space left for the header. The size is checked again because this
  // call writes it anew.
  if (FAILED(grabber_->GetCurrentBuffer(&size, reinterpret_cast<long*>(dib.data() + sizeof(BITMAPINFOHEADER)))) ||
      static_cast<size_t>(size) < pixels) {
    return {};
  }
  // Bytes beyond the computed picture are cut off, so that the length agrees with biSizeImage.
  dib.resize(sizeof(BITMAPINFOHEADER) + pixels);
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biSizeImage = static_cast<DWORD>(pixels);
  header.biClrUsed = 0;
  std::memcpy(dib.data(), &header, sizeof header);
  return dib;
}

// Drops this object's references but does not take the filter out of a graph; Insert does that
// itself before calling here on failure.
void CFrameGrabber::Release() {
  ReleaseInterface(grabber_);
  ReleaseInterface(filter_);
}
