/*
 * Computes the wall's cells, speed steps, time text and snapshot names without keeping any state;
 * only the snapshot name looks at the disk.
 */
#include "views/WallGeometry.h"

#include <cstdio>
#include <string>

namespace wall {

int Columns(int count) {
  switch (count) {
    case 4: return 2;
    case 9: return 3;
    case 16: return 4;
    case 25: return 5;
    case 36: return 6;
    case 64: return 8;
    default: return 1;
  }
}

std::vector<CRect> Cells(const CRect& client, int count) {
  std::vector<CRect> cells;
  if (count <= 0) return cells;
  const int columns = Columns(count);
  const int rows = columns == 1 ? count : columns;
  // Whole division leaves spare pixels uncovered at the right and bottom: 1000 wide in 3 columns
  // gives 333 each and 1 over.
  const int width = client.Width() / columns;
  const int height = client.Height() / rows;
  for (int i = 0; i < count; ++i) {
    int left = client.left;
    int top = client.top;
    if (i % columns != 0) {
      left = cells[i - 1].left + width;
      top = cells[i - 1].top;
    } else if (i > 0) {
      top = cells[i - columns].top + height;
    }
    cells.emplace_back(left, top, left + width, top + height);
  }
  return cells;
}

double Slower(double speed) {
  if (speed > 1.01) {
    speed -= 1;
  } else if (speed > 0.01) {
    speed -= 0.1;
  }
  return speed < 0.09 ? 0.1 : speed;
}

// 0.9 goes to 1.0, 1.0 to 2.0 and 10 stays; a speed of 0.01 or less is returned unchanged.
double Faster(double speed) {
  if (speed > 0.9) {
    speed += 1;
  } else if (speed > 0.01) {
    speed += 0.1;
  }
  return speed > 10 ? 10 : speed;
}

CString TimeLabel(int position, int length) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d/%.2d:%.2d:%.2d", position / 3600,
                position % 3600 / 60, position % 60, length / 3600, length % 3600 / 60,
                length % 60);
  return CString(text);
}

CString SnapshotPath(const char* folder, const char* stamp) {
  const std::string base = std::string(folder) + "\\" + stamp;
  std::string path = base + ".bmp";
  for (int n = 1; GetFileAttributesW(AfxWide(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
    path = base + "_" + std::to_string(n) + ".bmp";
  }
  // The length is counted in wide characters, not in the bytes of the narrow text.
  if (AfxWide(path.c_str()).size() > MAX_PATH) return CString();
  return CString(path.c_str());
}

}  // namespace wall
