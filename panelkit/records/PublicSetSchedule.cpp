// CPublicSet's schedule tables: the client's 100 CSch_dataSet behind g_pSchSet, entries 0-49
// for alarm schedules and 50-99 for record schedules. The client serialises their use.
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CSch_dataSet.h"

namespace {

constexpr int kTableSize = 50;

// The first entry of the kind's table, or null while the client has not handed the tables over.
CSch_dataSet* Table(int kind) {
  auto* entries = static_cast<CSch_dataSet*>(CPublicSet::g_pSchSet);
  if (!entries) return nullptr;
  return kind == 0 ? entries + kTableSize : entries;
}

}  // namespace

int CPublicSet::InsertSchData(CString name, double period, int kind) {
  CSch_dataSet* table = Table(kind);
  if (!table) return 0;
  for (int i = 0; i < kTableSize; ++i) {
    CSch_dataSet& entry = table[i];
    if (entry.FindName(name) || entry.IsEmpty()) {
      if (entry.IsEmpty()) entry.SetName(name);
      entry.AddDoubleData(period);
      return 1;
    }
  }
  return 0;
}

int CPublicSet::GetSchData(CString name, int index, double& out, int kind) {
  CSch_dataSet* table = Table(kind);
  if (!table) return 0;
  for (int i = 0; i < kTableSize; ++i) {
    if (table[i].FindName(name)) return table[i].GetTimeDouble(index, out);
  }
  return 0;
}

int CPublicSet::SchReset(int kind, CString name) {
  CSch_dataSet* table = Table(kind);
  if (!table) return 0;
  for (int i = 0; i < kTableSize; ++i) {
    if (name.IsEmpty()) {
      table[i].Reset();
      continue;
    }
    if (!table[i].FindName(name)) continue;
    table[i].Reset();
    if (i < kTableSize - 1) {
      table[i] = table[i + 1];
      table[i + 1].Reset();
    }
  }
  return 1;
}

int CPublicSet::GetSchName(CString& out, int index, int kind) {
  CSch_dataSet* table = Table(kind);
  if (!table || index < 0 || index >= kTableSize) return 0;
  out = table[index].GetNameStr();
  return out.IsEmpty() ? 0 : 1;
}
