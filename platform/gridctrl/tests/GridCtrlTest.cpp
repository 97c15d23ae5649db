// The grid set up as the device table of the catalogue, in a dialog from a windres template:
// check-box cells, in-place editing with read-only and fixed cells, password cells, list-mode
// selection, the notices to the parent, and what lands on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridctrl/CGridCtrl.h"
#include "mfc/MfcWindows.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "GridTestIds.h"

namespace {

using namespace testing_support;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// One notification as the parent saw it. Comparing whole lists of these checks order and number as
// well as content.
struct Notice {
  UINT code;
  int row;
  int col;
  BOOL checked;  // the cell's check state when the parent was told
  bool operator==(const Notice& other) const {
    return code == other.code && row == other.row && col == other.col && checked == other.checked;
  }
};

std::ostream& operator<<(std::ostream& out, const Notice& n) {
  // The codes are small negative numbers held in a UINT; the cast makes a failed comparison print
  // -2 for GVN_CLICK instead of 4294967294.
  return out << "{" << static_cast<int>(n.code) << ", " << n.row << ", " << n.col << ", " << n.checked << "}";
}

// The grid's parent in these tests: it sets up the table and records the notifications it has map
// entries for.
class DeviceTable : public CDialog {
 public:
  DeviceTable() : CDialog(IDD_DEVICE_TABLE) {}
  CGridCtrl grid;
  std::vector<Notice> notices;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_DEVICE_GRID, grid); }

  // Nine columns, a header row and a number column; check boxes in column 1, passwords in 7,
  // columns 3, 6 and 7 white, columns 1, 2, 4 and 5 read-only; two devices and an empty row.
  BOOL OnInitDialog() override {
    // Comes first because in MFC this call runs the data exchange, which ties grid to the dialog's
    // control.
    CDialog::OnInitDialog();
    static const int widths[] = {32, 22, 75, 100, 100, 46, 85, 85, 32};
    static const char* captions[] = {"Row", "√", "DeviceID", "DeviceName*", "Domain/IP", "Port",
                                     "Viewing account*", "ViewingPassword*", "Series"};
    grid.SetColumnCount(9);
    grid.SetRowCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // The column rules are set before the device rows go in, so InsertRow can pass them on to the
    // new cells.
    grid.SetReadOnlyColumns("1,2,4,5,");
    grid.SetColumnType(1, GVCT_CHECK);
    grid.SetColumnType(7, GVCT_PASSWORD);
    for (int col : {3, 6, 7}) grid.SetColumnBkColor(col, kWhite);
    for (int col = 0; col < 9; ++col) {
      grid.SetColumnWidth(col, widths[col]);
      grid.SetItemText(0, col, captions[col]);
    }
    for (const char* address : {"192.168.1.10", "192.168.1.11"}) {
      // Inserts before the last row, which stays empty: with two rows the first device goes to
      // index 1, with three the second goes to 2. The table ends with four rows, the empty one at
      // index 3.
      const int row = grid.InsertRow("", grid.GetRowCount() - 1);
      grid.SetItemText(row, 0, std::to_string(row).c_str());
      grid.SetItemText(row, 4, address);
      grid.SetItemText(row, 5, "80");
    }
    return TRUE;
  }
  void OnGrid(NMHDR* header, LRESULT*) {
    // The cast works because NMHDR is the first member of NM_GRIDVIEW.
    const auto* notice = reinterpret_cast<NM_GRIDVIEW*>(header);
    // The check state is read while the notification is being handled, so the record shows whether
    // the cell toggled before or after it.
    notices.push_back({header->code, notice->iRow, notice->iColumn, grid.GetItemCheck(notice->iRow, notice->iColumn)});
  }
  DECLARE_MESSAGE_MAP()
};

// GVN_ENDLABELEDIT has no entry, so the end of an edit adds nothing to notices.
BEGIN_MESSAGE_MAP(DeviceTable, CDialog)
  ON_NOTIFY(GVN_CLICK, IDC_DEVICE_GRID, &DeviceTable::OnGrid)
  ON_NOTIFY(GVN_DBLCLK, IDC_DEVICE_GRID, &DeviceTable::OnGrid)
  ON_NOTIFY(GVN_RCLICK, IDC_DEVICE_GRID, &DeviceTable::OnGrid)
  ON_NOTIFY(GVN_BEGINDRAG, IDC_DEVICE_GRID, &DeviceTable::OnGrid)
END_MESSAGE_MAP()

class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(IDD_DEVICE_TABLE));
    // Header, two devices and the empty row. Both checks are ASSERTs, as a test body makes no
    // sense without this table.
    ASSERT_EQ(grid().GetRowCount(), 4);
  }
  void TearDown() override { dialog.DestroyWindow(); }

  CGridCtrl& grid() { return dialog.grid; }
  // For cells on screen: a hidden one fails the test here, though the rectangle is still returned.
  CRect Cell(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid().GetCellRect(row, col, &rect));
    return rect;
  }
  LPARAM At(CPoint point) { return MAKELPARAM(point.x, point.y); }
  // Posts a mouse message at a cell's centre and waits until the parent heard of it.
  void Mouse(UINT message, WPARAM flags, int row, int col) {
    // Counted before posting, so that only a notice caused by this message ends the wait. The
    // helper therefore suits only messages the grid answers with a notice.
    const size_t before = dialog.notices.size();
    ::PostMessageW(grid().m_hWnd, message, flags, At(Cell(row, col).CenterPoint()));
    ASSERT_TRUE(WaitFor([&] { return dialog.notices.size() > before; }));
  }
  // The button release is posted without waiting for a notice; pumping the queue afterwards lets
  // the grid finish with it before the next step.
  void Click(int row, int col) {
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, row, col);
    ::PostMessageW(grid().m_hWnd, WM_LBUTTONUP, 0, At(Cell(row, col).CenterPoint()));
    PumpPending();
  }
  Capture Shot() {
    // Repaints first, so the capture shows the state the test has just set.
    grid().RedrawWindow();
    return CaptureWindow(grid().m_hWnd);
  }

  DeviceTable dialog;
};

// Cell (1,1) goes on, then off, and (2,1) goes on. The expected check states are those read inside
// the parent's handler, so TRUE for the very first click shows that the toggle came before the
// notice.
TEST_F(Grid, CheckCellTogglesItselfBeforeTheParentHearsOfTheClick) {
  Click(1, 1);
  Click(2, 1);
  Click(1, 1);
  Click(1, 2);  // another column of the row: no box there
  Click(0, 1);  // the header's cell of the column stays text
  EXPECT_EQ(dialog.notices, (std::vector<Notice>{{GVN_CLICK, 1, 1, TRUE},
                                                 {GVN_CLICK, 2, 1, TRUE},
                                                 {GVN_CLICK, 1, 1, FALSE},
                                                 {GVN_CLICK, 1, 2, FALSE},
                                                 {GVN_CLICK, 0, 1, FALSE}}));
  EXPECT_FALSE(grid().GetItemCheck(1, 1));
  EXPECT_TRUE(grid().GetItemCheck(2, 1));
  // Setting the state from the program must work on a cell that a click had changed.
  grid().SetItemCheck(2, 1, FALSE);  // the program's own invert
  EXPECT_FALSE(grid().GetItemCheck(2, 1));

  // A quick second click arrives as a double click: it toggles as well, and says so.
  dialog.notices.clear();
  Click(1, 1);
  // The one double-click message yields two notices but one toggle: the click before it turned the
  // box on, this turns it off, and both notices already read FALSE.
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 1, 1);
  EXPECT_EQ(dialog.notices, (std::vector<Notice>{{GVN_CLICK, 1, 1, TRUE},
                                                 {GVN_CLICK, 1, 1, FALSE},
                                                 {GVN_DBLCLK, 1, 1, FALSE}}));
}

// Covers what opens an editor and the three ways to end it: Enter and focus loss keep the text,
// Escape drops it.
TEST_F(Grid, DoubleClickEditsOnlyEditableCellsAndEnterKeepsTheText) {
  struct Case {
    int row;
    int col;
    bool opens;
  };
  const Case cases[] = {{1, 3, true},  {2, 6, true},  {1, 8, true},   // editable, white or not
                        {1, 2, false}, {2, 5, false},                 // read-only columns
                        {1, 1, false},                                // check box
                        {0, 3, false}, {2, 0, false}};                // fixed row and column
  for (const Case& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.row) + "," + std::to_string(c.col));
    // Kept so that the cell can be put back after the edit.
    const CString before = grid().GetItemText(c.row, c.col);
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, c.row, c.col);
    // The parent hears of the double click whether or not an editor opens.
    EXPECT_EQ(dialog.notices.back(), (Notice{GVN_DBLCLK, c.row, c.col, grid().GetItemCheck(c.row, c.col)}));
    ASSERT_EQ(grid().IsEditing(), c.opens);
    if (!c.opens) continue;
    // The handle is kept because the box must be gone after Enter, which is checked with IsWindow
    // below.
    HWND editor = grid().GetEditor()->m_hWnd;
    // Text outside ASCII, so the trip through the edit control and back also tests the conversion
    // between UTF-8 and UTF-16.
    SetText(editor, "大门 A");
    PostKey(editor, VK_RETURN);
    // The box only posts its end message, so the grid is still editing until the queue has been
    // pumped.
    ASSERT_TRUE(WaitFor([&] { return !grid().IsEditing(); }));
    EXPECT_STREQ(grid().GetItemText(c.row, c.col), "大门 A");
    EXPECT_FALSE(::IsWindow(editor));
    grid().SetItemText(c.row, c.col, before);
  }

  // Escape drops what was typed.
  grid().SetItemText(1, 3, "Hall");
  ASSERT_TRUE(grid().EditCell(1, 3));
  SetText(grid().GetEditor()->m_hWnd, "Yard");
  PostKey(grid().GetEditor()->m_hWnd, VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !grid().IsEditing(); }));
  EXPECT_STREQ(grid().GetItemText(1, 3), "Hall");

  // Leaving the box keeps what was typed.
  ASSERT_TRUE(grid().EditCell(2, 6));
  SetText(grid().GetEditor()->m_hWnd, "operator");
  // A read-only cell: the click takes the focus from the box without opening another editor.
  Click(1, 4);
  ASSERT_TRUE(WaitFor([&] { return !grid().IsEditing(); }));
  EXPECT_STREQ(grid().GetItemText(2, 6), "operator");
}

// A row added after the set-up must get the columns' read-only flags, types and backgrounds.
TEST_F(Grid, NewRowsInheritTheColumnsRules) {
  // With four rows the new one goes to index 3, in front of the trailing empty row.
  const int row = grid().InsertRow("3", grid().GetRowCount() - 1);
  ASSERT_EQ(row, 3);
  EXPECT_EQ(grid().GetRowHeight(row), CGridCtrl::kDefaultRowHeight);
  for (int col = 1; col < 9; ++col) {
    SCOPED_TRACE(col);
    const bool editable = col == 3 || col == 6 || col == 7 || col == 8;
    // Column 1 counts as not editable on two grounds: it is listed as read-only and holds check
    // boxes.
    EXPECT_EQ(grid().IsCellEditable(row, col) != FALSE, editable);
  }
  EXPECT_EQ(grid().GetCellType(row, 1), GVCT_CHECK);
  EXPECT_EQ(grid().GetCellType(row, 7), GVCT_PASSWORD);
  EXPECT_EQ(grid().GetItemBkColor(row, 3), kWhite);
  // Column 4 was given no background, so its cells report CLR_DEFAULT and not a real colour.
  EXPECT_EQ(grid().GetItemBkColor(row, 4), CLR_DEFAULT);
  // The trailing empty row moved down.
  EXPECT_EQ(grid().GetRowCount(), 5);
  EXPECT_STREQ(grid().GetItemText(row, 0), "3");
  EXPECT_TRUE(grid().DeleteRow(row));
  EXPECT_FALSE(grid().DeleteRow(0));  // the header stays
  EXPECT_EQ(grid().GetRowCount(), 4);
}

// Proves the masking by pixels: the password cell must look exactly like a plain cell that holds
// the same number of stars.
TEST_F(Grid, PasswordCellShowsOnlyStarsAndEditsMasked) {
  const CRect secret = Cell(1, 7);
  const CRect plain = Cell(1, 6);  // same width and background
  // Columns 6 and 7 are both 85 wide and white, so the cells can be compared point by point at
  // equal offsets.
  ASSERT_EQ(CSize(secret.Size()), CSize(plain.Size()));
  auto sameLook = [&] {
    const Capture shot = Shot();
    // The loops leave out the outermost pixels, where edges and grid lines are drawn.
    for (int y = 1; y < secret.Height() - 1; ++y) {
      for (int x = 1; x < secret.Width() - 2; ++x) {
        if (shot.At(secret.left + x, secret.top + y) != shot.At(plain.left + x, plain.top + y)) return false;
      }
    }
    return true;
  };
  grid().SetItemText(1, 7, "s3cret");
  // Six stars for the six characters of the password beside it.
  grid().SetItemText(1, 6, "******");
  EXPECT_TRUE(sameLook());
  grid().SetItemText(1, 6, "s3cret");
  EXPECT_FALSE(sameLook());  // the comparison sees a difference when there is one
  // Masking concerns the drawing only; the program still reads the real text.
  EXPECT_STREQ(grid().GetItemText(1, 7), "s3cret");

  ASSERT_TRUE(grid().EditCell(1, 7));
  HWND editor = grid().GetEditor()->m_hWnd;
  EXPECT_TRUE(::GetWindowLongW(editor, GWL_STYLE) & ES_PASSWORD);
  // Checks the character itself, since a password edit control can also use a bullet.
  EXPECT_EQ(::SendMessageW(editor, EM_GETPASSWORDCHAR, 0, 0), '*');
  SetText(editor, "n3w pass");
  PostKey(editor, VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !grid().IsEditing(); }));
  EXPECT_STREQ(grid().GetItemText(1, 7), "n3w pass");
}

TEST_F(Grid, ListModeSelectsWholeRows) {
  grid().SetListMode(TRUE);
  Click(2, 4);
  CCellRange range = grid().GetSelectedCellRange();
  // The selection runs from column 1 to 8: the fixed column 0 is not part of it.
  EXPECT_EQ(std::vector<int>({range.minRow, range.minCol, range.maxRow, range.maxCol}),
            std::vector<int>({2, 1, 2, 8}));
  EXPECT_TRUE(grid().IsCellSelected(2, 1));
  EXPECT_FALSE(grid().IsCellSelected(1, 4));
  // Shift extends from the row clicked before.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 1, 6);
  ::PostMessageW(grid().m_hWnd, WM_LBUTTONUP, 0, 0);
  range = grid().GetSelectedCellRange();
  // The row clicked before stays the anchor, so a Shift click above it gives rows 1 to 2, with the
  // smaller row first.
  EXPECT_EQ(std::vector<int>({range.minRow, range.maxRow, range.maxCol}), std::vector<int>({1, 2, 8}));
  EXPECT_TRUE(grid().IsCellSelected(1, 3));

  // Without list mode a click selects a single cell, so its neighbour in the row is not selected.
  grid().SetListMode(FALSE);
  Click(1, 4);
  EXPECT_TRUE(grid().IsCellSelected(1, 4));
  EXPECT_FALSE(grid().IsCellSelected(1, 3));
}

TEST_F(Grid, DragAndRightClickTellTheirCell) {
  // The moves are given relative to the point of the press, as the distance from there is what
  // makes a drag.
  const CPoint start = Cell(2, 3).CenterPoint();
  auto offset = [&](int dx, int dy) { return At(CPoint(start.x + dx, start.y + dy)); };
  ::PostMessageW(grid().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(start));
  // A small jitter is no drag; moving farther is.
  ::PostMessageW(grid().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, offset(1, 0));
  ::PostMessageW(grid().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, offset(0, 30));
  ::PostMessageW(grid().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, offset(0, 40));
  ::PostMessageW(grid().m_hWnd, WM_LBUTTONUP, 0, offset(0, 40));
  // Waits for the click and the drag, then pumps the rest, so that a wrong second drag notice
  // would be recorded before the right click.
  ASSERT_TRUE(WaitFor([&] { return dialog.notices.size() >= 2; }));
  PumpPending();
  Mouse(WM_RBUTTONDOWN, MK_RBUTTON, 1, 4);
  // The drag names the cell where the button went down, although the pointer was 30 pixels lower
  // by then, and the further move to 40 adds no second notice.
  EXPECT_EQ(dialog.notices, (std::vector<Notice>{{GVN_CLICK, 2, 3, FALSE},
                                                 {GVN_BEGINDRAG, 2, 3, FALSE},
                                                 {GVN_RCLICK, 1, 4, FALSE}}));
}

TEST_F(Grid, ManyRowsScrollUnderTheFixedRow) {
  // Adds 60 rows to the four, so the last index is 63. The labels start at 3 because the devices
  // are 1 and 2.
  for (int i = 0; i < 60; ++i) grid().InsertRow(std::to_string(i + 3).c_str(), grid().GetRowCount() - 1);
  const int last = grid().GetRowCount() - 1;
  CRect rect;
  EXPECT_FALSE(grid().GetCellRect(last, 3, &rect));  // below the window
  // Must scroll just as far as needed for the whole row to fit, which the bottom edges below
  // confirm.
  grid().EnsureVisible(last, 3);
  ASSERT_TRUE(grid().GetCellRect(last, 3, &rect));
  CRect client;
  grid().GetClientRect(&client);
  EXPECT_LE(rect.bottom, client.bottom);
  EXPECT_FALSE(grid().GetCellRect(1, 3, &rect));  // scrolled away
  EXPECT_EQ(Cell(0, 3).top, 0);                   // the header stays
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  ASSERT_TRUE(::GetScrollInfo(grid().m_hWnd, SB_VERT, &info));
  EXPECT_GT(info.nPos, 0);

  // A click lands on the row shown there; scrolling back up shows row 1 under the header.
  grid().SetListMode(TRUE);
  // Clicks by screen position while scrolled, so the grid has to add the scroll offset to find the
  // row.
  Click(last - 1, 4);
  EXPECT_EQ(grid().GetSelectedCellRange().minRow, last - 1);
  // Sends the message a scroll bar would send for a jump to the top.
  grid().SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(Cell(1, 3).top, Cell(0, 3).bottom);
}

TEST_F(Grid, CellsDrawTheirColoursAndImages) {
  CImageList images;
  // A strip of images 16 pixels wide; magenta marks the points that are not to be drawn.
  ASSERT_TRUE(images.Create(IDB_CELL_IMAGES, 16, 0, RGB(255, 0, 255)));
  grid().SetImageList(&images);
  grid().SetItemImage(1, 2, 1);  // the blue square
  // Colours the whole row, the fixed cell in column 0 included.
  for (int col = 0; col < 9; ++col) grid().SetItemTextColor(2, col, kGreen);
  // Wide letters give many pixels in the pure text colour, which the count below relies on.
  grid().SetItemText(2, 3, "WWWWWWWW");
  grid().SetGridLines(GVL_VERT);
  const COLORREF standard = grid().GetBkColor();
  // If the grid's own background were white too, the colour checks below could not tell the
  // columns apart.
  ASSERT_NE(standard, kWhite);

  const Capture shot = Shot();
  // A COLORREF holds red in its lowest byte, while the capture is compared as 0xRRGGBB, so red and
  // blue change places: blue is 0xFF0000 as a COLORREF and 0x0000FF here.
  auto rgb = [](COLORREF c) { return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
  const CRect white = Cell(1, 3);
  const CRect plain = Cell(1, 4);
  // Points right of the cells' texts.
  EXPECT_EQ(shot.At(white.right - 5, white.top + 2), rgb(kWhite));
  EXPECT_EQ(shot.At(plain.right - 5, plain.top + 2), rgb(standard));
  // Vertical grid lines only: the bottom line of a cell is its background.
  EXPECT_EQ(shot.At(plain.right - 5, plain.bottom - 1), rgb(standard));
  // The vertical line takes the last pixel column inside the cell.
  EXPECT_NE(shot.At(plain.right - 1, plain.top + 5), rgb(standard));

  const CRect image = Cell(1, 2);
  // 3 is the text margin and 8 half the image's width, so this is the middle of the image.
  EXPECT_EQ(shot.At(image.left + 3 + 8, image.top + image.Height() / 2), 0x0000FFu);
  EXPECT_NE(shot.At(image.left + 3 + 1, image.top + image.Height() / 2), 0xFF00FFu);  // mask not drawn

  const CRect green = Cell(2, 3);
  // Counts exact colour matches only; smoothed glyph edges have mixed colours, so the test asks
  // for more than ten green pixels and not for a fixed number.
  int greenPixels = 0;
  int blackPixels = 0;
  for (int y = green.top + 1; y < green.bottom - 1; ++y) {
    for (int x = green.left + 1; x < green.right - 2; ++x) {
      greenPixels += shot.At(x, y) == 0x00FF00u;
      blackPixels += shot.At(x, y) == 0;
    }
  }
  EXPECT_GT(greenPixels, 10);
  // Black pixels would mean that text was drawn in another colour than the cell's own.
  EXPECT_EQ(blackPixels, 0);
  // The image list is a local and dies before TearDown destroys the grid's window, so the grid
  // must let go of it here.
  grid().SetImageList(nullptr);
}

}  // namespace
