#pragma once
// Common controls of the layer's (wide) windows send the wide form of their text-carrying
// notifications; the suite's handlers are written for the narrow codes (TVN_SELCHANGED,
// TTN_GETDISPINFO, ...) with UTF-8 texts. This turns such a notification into its narrow form
// for the handlers and, once handled, carries texts a handler filled in back to the control.
// Internal to the layer.
#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

class AfxNarrowNotify {
 public:
  explicit AfxNarrowNotify(NMHDR* header);
  AfxNarrowNotify(const AfxNarrowNotify&) = delete;
  AfxNarrowNotify& operator=(const AfxNarrowNotify&) = delete;

  // What the handlers see: the original header, or a narrow copy.
  NMHDR* Header() { return header_; }
  // Copies what a handler filled in back into the control's wide structure.
  void Finish(LRESULT result);

 private:
  enum class Kind { kNone, kTreeView, kTreeDispInfo, kListDispInfo, kHeader, kToolTip };

  char* NarrowText(const wchar_t* wide);
  char* OutputBuffer(int wideCapacity);
  void WriteBack(const char* utf8, wchar_t* wideBuffer, int wideCapacity);
  const wchar_t* KeepWide(const char* utf8);

  NMHDR* original_;
  NMHDR* header_;
  Kind kind_ = Kind::kNone;
  union {
    NMTREEVIEWA tree;
    NMTVDISPINFOA treeInfo;
    NMLVDISPINFOA listInfo;
    NMHEADERA header;
    NMTTDISPINFOA tip;
  } narrow_;
  HDITEMA headerItem_{};
  char* outputBuffer_ = nullptr;
  std::deque<std::string> texts_;  // stable addresses as texts are added
  std::vector<char> output_;
};
