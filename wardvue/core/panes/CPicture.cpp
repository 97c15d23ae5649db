/*
 * Turns picture bytes into one COM picture object and renders it. The resource and file loaders
 * only fetch bytes; both end in Load, which copies them into a memory stream for the OLE decoder.
 * Load releases the held picture before it decodes, so a failed decode leaves the object empty,
 * and drawing then returns FALSE. A missing resource or a file that cannot be opened returns
 * before Load, so the earlier picture stays.
 */
#include "panes/CPicture.h"

#include <vector>

#include "mfc/MfcWindows.h"

CPicture::~CPicture() { Release(); }

void CPicture::Release() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
}

BOOL CPicture::Load(const void* bytes, size_t size) {
  Release();
  if (!bytes || size == 0) return FALSE;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return FALSE;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return FALSE;
  }
  CopyMemory(target, bytes, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // TRUE gives the memory block to the stream, whose last release frees it; only when this call
  // fails is it freed by hand.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return FALSE;
  }
  void* picture = nullptr;
  const HRESULT result = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        &picture);
  stream->Release();
  if (FAILED(result)) return FALSE;
  picture_ = static_cast<IPicture*>(picture);
  return TRUE;
}

BOOL CPicture::LoadFromResource(UINT id) {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(id), L"JPG");
  if (!found) return FALSE;
  HGLOBAL loaded = LoadResource(program, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return FALSE;
  return Load(bytes, SizeofResource(program, found));
}

BOOL CPicture::LoadFromFile(const char* path) {
  HANDLE file = CreateFileW(AfxWide(path ? path : "").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  LARGE_INTEGER size{};
  std::vector<char> bytes;
  // A logo of more than 64 MiB is no logo: it is not read.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64ll << 20)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
  }
  CloseHandle(file);
  // A failed read or a file outside the size limits arrives here as zero bytes, which clears the
  // held picture.
  Load(bytes.data(), bytes.size());
  return TRUE;
}

SIZE CPicture::GetSize(HDC dc) const {
  SIZE size{0, 0};
  if (!picture_) return size;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  HDC measure = dc ? dc : GetDC(nullptr);
  // OLE gives sizes in hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96 dots
  // per inch becomes 5080 * 96 / 2540 = 192.
  size.cx = MulDiv(width, GetDeviceCaps(measure, LOGPIXELSX), 2540);
  size.cy = MulDiv(height, GetDeviceCaps(measure, LOGPIXELSY), 2540);
  if (!dc) ReleaseDC(nullptr, measure);
  return size;
}

BOOL CPicture::Draw(HDC dc, int left, int top, int right, int bottom, const RECT* bounds) const {
  if (!picture_ || !dc) return FALSE;
  // Four zeros select the natural size, measured with this same dc so that the result fits its
  // resolution.
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    const SIZE size = GetSize(dc);
    right = size.cx;
    bottom = size.cy;
  }
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  // The source starts at the picture's bottom with a negative height, so it is not upside down.
  return SUCCEEDED(picture_->Render(dc, left, top, right - left, bottom - top, 0, height, width,
                                    -height, bounds));
}

BOOL CPicture::Draw(CDC* dc, int left, int top, int right, int bottom, const RECT* bounds) const {
  return Draw(dc ? dc->GetSafeHdc() : nullptr, left, top, right, bottom, bounds);
}
