/*
 * Translates wide common control notifications into their narrow counterparts and carries the
 * answers back. The constructor picks a kind by notification code and builds a narrow copy, whose
 * texts live in buffers of this object; an unknown code leaves the original header in place.
 * Handlers then work on Header(), and Finish must follow before control returns to the sender,
 * while the original structure still exists. Since the copy points into the object, the object has
 * to stay alive throughout.
 */
#include "mfc/window/NotifyText.h"

#include <cstring>

#include "mfc/core/AfxState.h"
#include "mfc/core/TextEdge.h"

namespace {

struct CodePair {
  UINT wide;
  UINT narrow;
};

// The tables are grouped by the structure that accompanies the code, because the match also
// decides which union member is filled.
const CodePair kTreeView[] = {
    {TVN_SELCHANGINGW, TVN_SELCHANGINGA},   {TVN_SELCHANGEDW, TVN_SELCHANGEDA},
    {TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDINGA}, {TVN_ITEMEXPANDEDW, TVN_ITEMEXPANDEDA},
    {TVN_BEGINDRAGW, TVN_BEGINDRAGA},       {TVN_BEGINRDRAGW, TVN_BEGINRDRAGA},
    {TVN_DELETEITEMW, TVN_DELETEITEMA}};
const CodePair kTreeDispInfo[] = {{TVN_GETDISPINFOW, TVN_GETDISPINFOA},
                                  {TVN_SETDISPINFOW, TVN_SETDISPINFOA},
                                  {TVN_BEGINLABELEDITW, TVN_BEGINLABELEDITA},
                                  {TVN_ENDLABELEDITW, TVN_ENDLABELEDITA}};
const CodePair kListDispInfo[] = {{LVN_GETDISPINFOW, LVN_GETDISPINFOA},
                                  {LVN_SETDISPINFOW, LVN_SETDISPINFOA},
                                  {LVN_BEGINLABELEDITW, LVN_BEGINLABELEDITA},
                                  {LVN_ENDLABELEDITW, LVN_ENDLABELEDITA}};
const CodePair kHeader[] = {
    {HDN_ITEMCHANGINGW, HDN_ITEMCHANGINGA}, {HDN_ITEMCHANGEDW, HDN_ITEMCHANGEDA},
    {HDN_ITEMCLICKW, HDN_ITEMCLICKA},       {HDN_ITEMDBLCLICKW, HDN_ITEMDBLCLICKA},
    {HDN_DIVIDERDBLCLICKW, HDN_DIVIDERDBLCLICKA}, {HDN_BEGINTRACKW, HDN_BEGINTRACKA},
    {HDN_ENDTRACKW, HDN_ENDTRACKA},         {HDN_TRACKW, HDN_TRACKA}};

// Leaves narrow untouched on a miss, so the constructor can try one table after another with the
// same variable.
template <size_t N>
bool Lookup(const CodePair (&pairs)[N], UINT code, UINT& narrow) {
  for (const CodePair& pair : pairs) {
    if (pair.wide == code) {
      narrow = pair.narrow;
      return true;
    }
  }
  return false;
}

// LPSTR_TEXTCALLBACKW is a marker value, not an address; converting it as a string would read
// invalid memory.
bool IsCallback(const void* text) {
  return text == LPSTR_TEXTCALLBACKW || text == nullptr;
}

}  // namespace

AfxNarrowNotify::AfxNarrowNotify(NMHDR* header) : original_(header), header_(header) {
  std::memset(&narrow_, 0, sizeof narrow_);
  if (!header) return;
  UINT code = 0;
  if (Lookup(kTreeView, header->code, code)) {
    kind_ = Kind::kTreeView;
    // The wide and narrow structures differ only in the type of the text pointer, so a byte copy
    // is valid. The pointer still refers to UTF-16 afterwards and must be replaced.
    std::memcpy(&narrow_.tree, header, sizeof(NMTREEVIEWW));
    const NMTREEVIEWW* wide = reinterpret_cast<const NMTREEVIEWW*>(header);
    narrow_.tree.itemOld.pszText = (wide->itemOld.mask & TVIF_TEXT) && !IsCallback(wide->itemOld.pszText)
                                       ? NarrowText(wide->itemOld.pszText) : nullptr;
    narrow_.tree.itemNew.pszText = (wide->itemNew.mask & TVIF_TEXT) && !IsCallback(wide->itemNew.pszText)
                                       ? NarrowText(wide->itemNew.pszText) : nullptr;
  } else if (Lookup(kTreeDispInfo, header->code, code)) {
    kind_ = Kind::kTreeDispInfo;
    std::memcpy(&narrow_.treeInfo, header, sizeof(NMTVDISPINFOW));
    const NMTVDISPINFOW* wide = reinterpret_cast<const NMTVDISPINFOW*>(header);
    if (wide->item.mask & TVIF_TEXT) {
      // A display request asks the handler to write text, so it gets an empty buffer; the other
      // codes deliver text, which is converted.
      narrow_.treeInfo.item.pszText = header->code == TVN_GETDISPINFOW
                                          ? OutputBuffer(wide->item.cchTextMax)
                                          : (IsCallback(wide->item.pszText) ? nullptr : NarrowText(wide->item.pszText));
      if (header->code == TVN_GETDISPINFOW) narrow_.treeInfo.item.cchTextMax = static_cast<int>(output_.size());
    }
  } else if (Lookup(kListDispInfo, header->code, code)) {
    kind_ = Kind::kListDispInfo;
    std::memcpy(&narrow_.listInfo, header, sizeof(NMLVDISPINFOW));
    const NMLVDISPINFOW* wide = reinterpret_cast<const NMLVDISPINFOW*>(header);
    if (wide->item.mask & LVIF_TEXT) {
      narrow_.listInfo.item.pszText = header->code == LVN_GETDISPINFOW
                                          ? OutputBuffer(wide->item.cchTextMax)
                                          : (IsCallback(wide->item.pszText) ? nullptr : NarrowText(wide->item.pszText));
      if (header->code == LVN_GETDISPINFOW) narrow_.listInfo.item.cchTextMax = static_cast<int>(output_.size());
    }
  } else if (Lookup(kHeader, header->code, code)) {
    kind_ = Kind::kHeader;
    std::memcpy(&narrow_.header, header, sizeof(NMHEADERW));
    const NMHEADERW* wide = reinterpret_cast<const NMHEADERW*>(header);
    if (wide->pitem) {
      // The item sits behind a pointer, so it needs its own copy; otherwise the handler would see
      // the control's wide item. Taking the smaller size keeps the copy inside headerItem_.
      std::memcpy(&headerItem_, wide->pitem, sizeof(HDITEMW) < sizeof headerItem_ ? sizeof(HDITEMW) : sizeof headerItem_);
      headerItem_.pszText = (wide->pitem->mask & HDI_TEXT) && !IsCallback(wide->pitem->pszText)
                                ? NarrowText(wide->pitem->pszText) : nullptr;
      narrow_.header.pitem = &headerItem_;
    }
  } else if (header->code == TTN_GETDISPINFOW) {
    code = TTN_GETDISPINFOA;
    kind_ = Kind::kToolTip;
    // Copied field by field: this structure embeds an 80-character array, so its wide and narrow
    // layouts differ in size.
    const NMTTDISPINFOW* wide = reinterpret_cast<const NMTTDISPINFOW*>(header);
    narrow_.tip.hdr = wide->hdr;
    narrow_.tip.hinst = wide->hinst;
    narrow_.tip.uFlags = wide->uFlags;
    narrow_.tip.lParam = wide->lParam;
    // The handler may write into szText or point lpszText elsewhere; Finish distinguishes the two
    // by address.
    narrow_.tip.lpszText = narrow_.tip.szText;
  } else {
    return;
  }
  // Writing through tree works for each kind, because the union's structures all begin with an
  // NMHDR.
  narrow_.tree.hdr.code = code;
  header_ = &narrow_.tree.hdr;
}

// Returns a writable pointer that stays valid while this object lives; adding to the back of a
// deque doesn't move earlier strings.
char* AfxNarrowNotify::NarrowText(const wchar_t* wide) {
  texts_.push_back(AfxUtf8(wide).Str());
  return &texts_.back()[0];
}

char* AfxNarrowNotify::OutputBuffer(int wideCapacity) {
  // A UTF-16 unit needs at most three UTF-8 bytes.
  output_.assign(static_cast<size_t>(wideCapacity > 0 ? wideCapacity : 1) * 3 + 1, '\0');
  outputBuffer_ = output_.data();
  return outputBuffer_;
}

// Cuts the text to fit and terminates it: five characters into a capacity of 4 leave three plus
// the terminator.
void AfxNarrowNotify::WriteBack(const char* utf8, wchar_t* wideBuffer, int wideCapacity) {
  if (!wideBuffer || wideCapacity <= 0) return;
  const std::wstring wide = AfxWide(utf8);
  const size_t length = wide.size() < static_cast<size_t>(wideCapacity - 1) ? wide.size()
                                                                             : static_cast<size_t>(wideCapacity - 1);
  wmemcpy(wideBuffer, wide.c_str(), length);
  wideBuffer[length] = L'\0';
}

// There is one string per thread, so a pointer returned here holds until the next call on that
// thread.
const wchar_t* AfxNarrowNotify::KeepWide(const char* utf8) {
  // A handler's own text must outlive the notification: the control reads it afterwards.
  static thread_local std::wstring kept;
  kept = AfxWide(utf8);
  return kept.c_str();
}

void AfxNarrowNotify::Finish(LRESULT) {
  switch (kind_) {
    case Kind::kTreeDispInfo: {
      NMTVDISPINFOW* wide = reinterpret_cast<NMTVDISPINFOW*>(original_);
      // Copied back so that flags a handler adds, such as TVIF_DI_SETITEM, reach the control.
      wide->item.mask = narrow_.treeInfo.item.mask;
      wide->item.iImage = narrow_.treeInfo.item.iImage;
      wide->item.iSelectedImage = narrow_.treeInfo.item.iSelectedImage;
      wide->item.cChildren = narrow_.treeInfo.item.cChildren;
      if (original_->code == TVN_GETDISPINFOW && (wide->item.mask & TVIF_TEXT) && narrow_.treeInfo.item.pszText) {
        // An unchanged pointer means the handler wrote into the supplied buffer, so the text goes
        // to the control's own. Otherwise the handler set its own string, and the control is
        // pointed at a kept wide copy.
        if (narrow_.treeInfo.item.pszText == outputBuffer_) {
          WriteBack(outputBuffer_, wide->item.pszText, wide->item.cchTextMax);
        } else {
          wide->item.pszText = const_cast<wchar_t*>(KeepWide(narrow_.treeInfo.item.pszText));
        }
      }
      break;
    }
    case Kind::kListDispInfo: {
      NMLVDISPINFOW* wide = reinterpret_cast<NMLVDISPINFOW*>(original_);
      wide->item.mask = narrow_.listInfo.item.mask;
      wide->item.iImage = narrow_.listInfo.item.iImage;
      wide->item.state = narrow_.listInfo.item.state;
      wide->item.iIndent = narrow_.listInfo.item.iIndent;
      if (original_->code == LVN_GETDISPINFOW && (wide->item.mask & LVIF_TEXT) && narrow_.listInfo.item.pszText) {
        if (narrow_.listInfo.item.pszText == outputBuffer_) {
          WriteBack(outputBuffer_, wide->item.pszText, wide->item.cchTextMax);
        } else {
          wide->item.pszText = const_cast<wchar_t*>(KeepWide(narrow_.listInfo.item.pszText));
        }
      }
      break;
    }
    case Kind::kToolTip: {
      NMTTDISPINFOW* wide = reinterpret_cast<NMTTDISPINFOW*>(original_);
      wide->hinst = narrow_.tip.hinst;
      wide->uFlags = narrow_.tip.uFlags;
      wide->lParam = narrow_.tip.lParam;
      const char* text = narrow_.tip.lpszText;
      // A small value is a string resource id, not an address, so it passes through unconverted
      // and is resolved with hinst.
      if (text && IS_INTRESOURCE(text)) {
        wide->lpszText = reinterpret_cast<LPWSTR>(const_cast<char*>(text));
      } else if (text == narrow_.tip.szText) {
        // 80 is the size of the wide szText. The narrow array holds 80 bytes including the
        // terminator, so its text can't need more room.
        WriteBack(narrow_.tip.szText, wide->szText, 80);
        wide->lpszText = wide->szText;
      } else if (text) {
        wide->lpszText = const_cast<wchar_t*>(KeepWide(text));
      }
      break;
    }
    default:
      break;
  }
}
