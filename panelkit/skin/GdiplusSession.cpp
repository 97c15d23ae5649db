#include "panelkit/skin/GdiplusSession.h"

#include <memory>
#include <mutex>

void EnsureGdiplusStarted() {
  static std::once_flag once;
  std::call_once(once, [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  });
}

const Gdiplus::FontFamily& SansSerifFamily() {
  static std::unique_ptr<Gdiplus::FontFamily> arial;
  static std::once_flag once;
  std::call_once(once, [] { arial = std::make_unique<Gdiplus::FontFamily>(L"Arial"); });
  if (arial->IsAvailable()) return *arial;
  return *Gdiplus::FontFamily::GenericSansSerif();
}
