#include "panelkit/skin/GdiplusSession.h"

#include <memory>
#include <mutex>
#include <vector>

void EnsureGdiplusStarted() {
  static std::once_flag once;
  std::call_once(once, [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  });
}

const Gdiplus::FontFamily& SansSerifFamily() {
  static std::unique_ptr<Gdiplus::FontFamily> chosen;
  static std::once_flag once;
  std::call_once(once, [] {
    // Arial, else a face drawn to Arial's measures, else another sans-serif face. A family that
    // is not installed draws no text at all, and the generic family can be missing too, so a
    // machine without any of these takes its first installed family: captions never vanish.
    for (const wchar_t* name : {L"Arial", L"Liberation Sans", L"Arimo", L"DejaVu Sans", L"Tahoma",
                                L"Microsoft Sans Serif"}) {
      auto family = std::make_unique<Gdiplus::FontFamily>(name);
      if (family->IsAvailable()) {
        chosen = std::move(family);
        return;
      }
    }
    Gdiplus::InstalledFontCollection installed;
    const INT count = installed.GetFamilyCount();
    std::vector<Gdiplus::FontFamily> families(count > 0 ? static_cast<size_t>(count) : 0);
    INT found = 0;
    if (count > 0 && installed.GetFamilies(count, families.data(), &found) == Gdiplus::Ok && found > 0) {
      chosen.reset(families[0].Clone());
    }
    if (!chosen) chosen = std::make_unique<Gdiplus::FontFamily>(L"Arial");
  });
  return *chosen;
}
