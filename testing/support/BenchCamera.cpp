/*
 * Serves a question loop on standard input from the given port, a frame counter supplied by the
 * caller and the process's own CPU times.
 */
#include "support/BenchCamera.h"

#include <windows.h>

#include <iostream>
#include <string>

namespace testing_support {

namespace {

double Seconds(const FILETIME& time) {
  // FILETIME counts 100-nanosecond units, so 25,000,000 becomes 2.5 seconds.
  return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
}

}  // namespace

double ProcessCpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  return Seconds(kernel) + Seconds(user);
}

int AnswerCameraQuestions(unsigned short port, const std::function<uint64_t()>& framesSent) {
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // endl flushes each answer, so an asker reading through a pipe is not left waiting. Unknown
    // questions get no answer.
    if (line == "port") std::cout << port << std::endl;
    else if (line == "frames") std::cout << framesSent() << std::endl;
    else if (line == "cpu") std::cout << ProcessCpuSeconds() << std::endl;
    else if (line == "quit") break;
  }
  std::cout << "bye" << std::endl;
  return 0;
}

}  // namespace testing_support
