#pragma once
#include <windows.h>

// A critical section that lives as long as the process (for function-local statics, which are
// built once whichever thread comes first) and a guard that holds it for a scope.
class ProcessSection {
 public:
  ProcessSection() { InitializeCriticalSection(&section_); }
  ~ProcessSection() { DeleteCriticalSection(&section_); }
  ProcessSection(const ProcessSection&) = delete;
  ProcessSection& operator=(const ProcessSection&) = delete;
  CRITICAL_SECTION* Get() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};

class SectionGuard {
 public:
  explicit SectionGuard(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~SectionGuard() { LeaveCriticalSection(section_); }
  SectionGuard(const SectionGuard&) = delete;
  SectionGuard& operator=(const SectionGuard&) = delete;

 private:
  CRITICAL_SECTION* section_;
};
