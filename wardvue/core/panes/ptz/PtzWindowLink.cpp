/*
 * Holds the single set of wall hooks and resets a window's facts before asking the wall to
 * describe it.
 */
#include "panes/ptz/PtzWindowLink.h"

namespace {
PtzWallHooks g_hooks;
}  // namespace

void SetPtzWallHooks(const PtzWallHooks& hooks) { g_hooks = hooks; }

const PtzWallHooks& PtzWall() { return g_hooks; }

bool DescribePtzWindow(CVideoPane* pane, PtzWindowFacts* facts) {
  *facts = PtzWindowFacts();
  if (!pane || !g_hooks.describe) return false;
  return g_hooks.describe(pane, facts);
}
