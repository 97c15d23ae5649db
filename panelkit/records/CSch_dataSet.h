#pragma once
// One named schedule: up to 100 periods, each the 8 bytes of a schedule period carried as a
// double; 0.0 marks an empty place. An empty name marks a free entry.
#include "mfc/core/CString.h"
#include "panelkit/PanelkitApi.h"

class PANELKIT_API CSch_dataSet {
 public:
  enum : int { kPeriodCount = 100 };

  CSch_dataSet();
  CSch_dataSet(const CSch_dataSet& other);
  CSch_dataSet& operator=(const CSch_dataSet& other);
  virtual ~CSch_dataSet();

  void SetName(CString name) { m_name = name; }
  CString GetNameStr() const { return m_name; }
  int IsEmpty() const { return m_name.IsEmpty() ? 1 : 0; }
  int FindName(CString name) const { return m_name == name ? 1 : 0; }

  // Stores the period in the first empty place; 0 when all 100 are used.
  int AddDoubleData(double period);
  // For index 0 to 99 holding a period: out = the period and 1; otherwise 0, out unchanged.
  int GetTimeDouble(int index, double& out) const;
  int Find(double period) const;
  void Reset();

 private:
  CString m_name;
  double m_period[kPeriodCount];
};
