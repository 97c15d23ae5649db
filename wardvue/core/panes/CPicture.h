#pragma once
// A picture (JPEG, BMP, GIF ...) decoded by the system's OLE picture loader, from a file or a
// "JPG" resource of the program, drawn into any device context.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstddef>

class CDC;

class CPicture {
 public:
  CPicture() = default;
  ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // The "JPG" resource of that number in the program's module; FALSE when it is missing or
  // does not decode.
  BOOL LoadFromResource(UINT id);
  // TRUE once the file was opened (others may read it meanwhile), whether or not it decoded.
  BOOL LoadFromFile(const char* path);
  // Replaces the held picture by the one these bytes decode to (none when they do not).
  BOOL Load(const void* bytes, size_t size);

  bool IsEmpty() const { return picture_ == nullptr; }
  void Release();
  IPicture* GetPicture() const { return picture_; }

  // Renders the whole picture into the rectangle; with all four coordinates 0, at its own
  // size at (0, 0).
  BOOL Draw(HDC dc, int left, int top, int right, int bottom, const RECT* bounds = nullptr) const;
  BOOL Draw(CDC* dc, int left, int top, int right, int bottom, const RECT* bounds = nullptr) const;
  // Its size in device units of the context (the screen's when none); 0 x 0 when empty.
  SIZE GetSize(HDC dc = nullptr) const;

 private:
  IPicture* picture_ = nullptr;
};
