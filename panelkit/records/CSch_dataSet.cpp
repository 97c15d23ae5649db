/*
 * Keeps a schedule's name with a fixed array of periods, in which adding fills the first empty
 * place and reading an empty place fails.
 */
#include "panelkit/records/CSch_dataSet.h"

#include <algorithm>

CSch_dataSet::CSch_dataSet() { Reset(); }

// Copies empty places too, so each period keeps its index in the copy.
CSch_dataSet::CSch_dataSet(const CSch_dataSet& other) : m_name(other.m_name) {
  std::copy(other.m_period, other.m_period + kPeriodCount, m_period);
}

CSch_dataSet& CSch_dataSet::operator=(const CSch_dataSet& other) {
  m_name = other.m_name;
  std::copy(other.m_period, other.m_period + kPeriodCount, m_period);
  return *this;
}

CSch_dataSet::~CSch_dataSet() = default;

// Equal periods are not looked for: adding one twice takes two places, so a caller that wants it
// once asks Find first.
int CSch_dataSet::AddDoubleData(double period) {
  for (double& place : m_period) {
    if (place == 0.0) {
      place = period;
      return 1;
    }
  }
  return 0;
}

int CSch_dataSet::GetTimeDouble(int index, double& out) const {
  if (index < 0 || index >= kPeriodCount || m_period[index] == 0.0) return 0;
  out = m_period[index];
  return 1;
}

int CSch_dataSet::Find(double period) const {
  return std::find(m_period, m_period + kPeriodCount, period) != m_period + kPeriodCount ? 1 : 0;
}

void CSch_dataSet::Reset() {
  m_name.Empty();
  std::fill(m_period, m_period + kPeriodCount, 0.0);
}
