// How the grid draws: fixed cells raised in the button colour, other cells in their own, the
// column's or the grid's background; one image at the left; texts on one line, left-aligned,
// vertically centred and cut with an ellipsis; check-box cells as one centred box; password
// cells as one "*" per character, never the text itself.
#include <string>

#include "gridctrl/CGridCtrl.h"
#include "mfc/gdi/CBitmap.h"
#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CPaintDC.h"
#include "mfc/gdi/CPen.h"
#include "mfc/core/TextEdge.h"

namespace {

// Gap in pixels at both ends of a cell's content and between image and text. With a cell starting
// at x 100 and an image 16 wide, the image sits at 103 and the text starts at 103 + 16 + 3 = 122.
constexpr int kTextMargin = 3;
constexpr int kCheckBoxSize = 13;

// One "*" per character of a UTF-8 text.
std::wstring Mask(const CString& text) {
  // Counts the bytes that do not have the form 10xxxxxx, as those continue a UTF-8 character begun
  // earlier. "大门 A" is 3 + 3 + 1 + 1 = 8 bytes and gives four stars.
  size_t characters = 0;
  for (const char* p = text; *p; ++p) {
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++characters;
  }
  return std::wstring(characters, L'*');
}

}  // namespace

// TRUE tells Windows that the background is dealt with; OnPaint covers the whole client area
// itself.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // The paint context already exists here, so the update region is validated even when there is
  // nothing to draw; otherwise WM_PAINT would keep coming.
  if (client.IsRectEmpty()) return;
  // Drawn off screen first, so a redraw never flickers through the background.
  CDC memory;
  memory.CreateCompatibleDC(&paint);
  CBitmap canvas;
  // Made compatible with the window's context, not the memory one: a new memory context holds a
  // 1x1 monochrome bitmap, and a canvas matched to it would have no colours.
  canvas.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&canvas);
  DrawGrid(&memory, client);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The canvas is destroyed before the memory context, and GDI does not delete a bitmap that is
  // still selected, so the old one goes back first.
  memory.SelectObject(old);
}

// Fills the background, then draws the visible cells row by row with one font and a transparent
// text background, so that glyphs do not paint over the cell colours.
void CGridCtrl::DrawGrid(CDC* dc, const CRect& client) {
  dc->FillSolidRect(&client, m_bkColor);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, CurrentFont());
  dc->SetBkMode(TRANSPARENT);
  for (int row = 0; row < GetRowCount(); ++row) {
    CRect rowRect;
    // Skips the row instead of ending the loop: scrolled-away rows lie between the fixed rows and
    // the ones shown below them.
    if (!GetCellRect(row, 0, &rowRect)) continue;
    for (int col = 0; col < GetColumnCount(); ++col) {
      CRect rect;
      GetCellRect(row, col, &rect);
      // Nothing of a column that starts at or past the right edge can be seen.
      if (rect.left >= client.right) break;
      DrawCell(dc, row, col, rect);
    }
  }
  ::SelectObject(dc->m_hDC, oldFont);
}

// Settles the colours first, then paints background, edge or grid lines, and content, each over
// the one before.
void CGridCtrl::DrawCell(CDC* dc, int row, int col, const CRect& rect) {
  const Cell& cell = m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
  const bool fixed = IsFixed(row, col);
  const bool selected = !fixed && IsCellSelected(row, col);
  // CLR_DEFAULT means the cell has no colour of its own. The two lines below override the choice;
  // they cannot both apply, as a fixed cell never counts as selected here.
  COLORREF background = cell.bkColor != CLR_DEFAULT ? cell.bkColor : m_bkColor;
  if (fixed) background = ::GetSysColor(COLOR_BTNFACE);
  if (selected) background = ::GetSysColor(COLOR_HIGHLIGHT);
  COLORREF text = cell.textColor != CLR_DEFAULT ? cell.textColor : m_textColor;
  // A cell with its own text colour keeps it even while selected.
  if (selected && cell.textColor == CLR_DEFAULT) text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);

  dc->FillSolidRect(&rect, background);
  if (fixed) {
    // DrawEdge takes a writable rectangle, and rect is const.
    CRect edge = rect;
    dc->DrawEdge(&edge, BDR_RAISEDINNER, BF_RECT);
  } else {
    CPen line(PS_SOLID, 1, m_gridLineColor);
    CPen* oldPen = dc->SelectObject(&line);
    if (m_gridLines & GVL_VERT) {
      // A rectangle's right and bottom lie just outside it, so the line runs inside at right - 1:
      // x 199 for a cell from 100 to 200. LineTo leaves out its end point, so ending at
      // rect.bottom still fills the last pixel row.
      dc->MoveTo(rect.right - 1, rect.top);
      dc->LineTo(rect.right - 1, rect.bottom);
    }
    if (m_gridLines & GVL_HORZ) {
      dc->MoveTo(rect.left, rect.bottom - 1);
      dc->LineTo(rect.right, rect.bottom - 1);
    }
    // The pen must be out of the context before it is destroyed at the end of this block.
    dc->SelectObject(oldPen);
  }

  // A fixed cell falls through to the text drawing even if it has the check type, so a header can
  // show its caption.
  if (cell.type == GVCT_CHECK && !fixed) {
    CRect box(0, 0, kCheckBoxSize, kCheckBoxSize);
    // Centres the box: in a cell 22 wide it starts (22 - 13) / 2 = 4 pixels from the left.
    box.OffsetRect(rect.left + (rect.Width() - kCheckBoxSize) / 2, rect.top + (rect.Height() - kCheckBoxSize) / 2);
    ::DrawFrameControl(dc->m_hDC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (cell.checked ? DFCS_CHECKED : 0));
    return;
  }
  CRect content = rect;
  content.left += kTextMargin;
  content.right -= kTextMargin;
  // A negative index means no image. If the list is absent or does not know the index, the text
  // starts at the plain margin.
  if (cell.image >= 0 && m_images && m_images->GetSafeHandle()) {
    IMAGEINFO info{};
    if (m_images->GetImageInfo(cell.image, &info)) {
      const int width = info.rcImage.right - info.rcImage.left;
      const int height = info.rcImage.bottom - info.rcImage.top;
      const CPoint at(content.left, rect.top + (rect.Height() - height) / 2);
      m_images->Draw(dc, cell.image, at, ILD_TRANSPARENT);
      content.left += width + kTextMargin;
    }
  }
  DrawCellText(dc, cell, content, text);
}

// Takes the rectangle by value because DrawTextW wants a writable one. It is empty when margins
// and image have used up a narrow cell. DT_NOPREFIX keeps an "&" in the text as a character
// instead of an underline mark.
void CGridCtrl::DrawCellText(CDC* dc, const Cell& cell, CRect rect, COLORREF color) {
  if (cell.text.IsEmpty() || rect.IsRectEmpty()) return;
  // Only this temporary copy is masked; the cell keeps its real text for editing and reading.
  const std::wstring shown = cell.type == GVCT_PASSWORD ? Mask(cell.text) : AfxWide(cell.text);
  dc->SetTextColor(color);
  ::DrawTextW(dc->m_hDC, shown.c_str(), static_cast<int>(shown.size()), &rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
