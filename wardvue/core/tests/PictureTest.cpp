// Pictures through the system's OLE loader: the program's "JPG" resource, a file (also one
// another program holds open for reading), and what does not decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "panes/CPicture.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// The picture drawn into a 60 x 30 white bitmap at (10, 5)-(50, 25); the pixel at (x, y).
COLORREF PixelAfterDraw(const CPicture& picture, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's context because a new memory context holds a monochrome
  // bitmap, and one compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 30);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 60, 30};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  picture.Draw(dc, 10, 5, 50, 25);
  const COLORREF pixel = GetPixel(dc, x, y);
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

// JPEG is lossy, so the red is matched within limits rather than exactly.
bool NearRed(COLORREF c) {
  return GetRValue(c) > 170 && GetGValue(c) < 70 && GetBValue(c) < 70;
}

TEST(Picture, ResourceDrawsIntoItsRectangle) {
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(282));
  const SIZE size = picture.GetSize();
  EXPECT_GT(size.cx, size.cy) << "40 x 20 at the screen's resolution";
  // (30, 15) is the centre of the drawn rectangle; the next two points lie left of its edge at 10
  // and below its edge at 25.
  EXPECT_TRUE(NearRed(PixelAfterDraw(picture, 30, 15)));
  EXPECT_EQ(RGB(255, 255, 255), PixelAfterDraw(picture, 5, 15)) << "nothing outside";
  EXPECT_EQ(RGB(255, 255, 255), PixelAfterDraw(picture, 30, 27));
  EXPECT_FALSE(picture.LoadFromResource(283));
}

TEST(Picture, FileLoadsWhileAnotherReaderHoldsItAndBadBytesLeaveItEmpty) {
  TempDir folder;
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(282), L"JPG");
  ASSERT_NE(nullptr, found);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  const std::string logo = folder.File("Logo.jpg");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // opened again.
  std::ofstream(logo, std::ios::binary).write(bytes, SizeofResource(nullptr, found));

  // Sharing only for reading makes an open that asks for write access fail while this handle
  // lives.
  HANDLE reader = CreateFileA(logo.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  CPicture picture;
  EXPECT_TRUE(picture.LoadFromFile(logo.c_str()));
  CloseHandle(reader);
  EXPECT_TRUE(NearRed(PixelAfterDraw(picture, 12, 7)));

  const std::string junk = folder.File("junk.jpg");
  std::ofstream(junk, std::ios::binary) << "not a picture";
  // The result tells only whether the file opened; IsEmpty tells whether it decoded. The logo
  // loaded before must be gone too.
  EXPECT_TRUE(picture.LoadFromFile(junk.c_str())) << "opened, even though it did not decode";
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_FALSE(picture.LoadFromFile(folder.File("missing.jpg").c_str()));
  EXPECT_EQ(0, picture.GetSize().cx);
}

}  // namespace
