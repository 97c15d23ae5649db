#pragma once
// The client's schedule tables handed to the support library and emptied, for one test; emptied
// again afterwards.
#include "app/AppGlobals.h"
#include "panelkit/records/CPublicSet.h"

class EmptyScheduleTables {
 public:
  EmptyScheduleTables() {
    CPublicSet::g_pSchSet = g_scheduleTables;
    Empty();
  }
  ~EmptyScheduleTables() { Empty(); }
  EmptyScheduleTables(const EmptyScheduleTables&) = delete;
  EmptyScheduleTables& operator=(const EmptyScheduleTables&) = delete;

 private:
  static void Empty() {
    CPublicSet::SchReset(0, "");
    CPublicSet::SchReset(1, "");
  }
};
