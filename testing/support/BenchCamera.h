#pragma once
// What a benchmark's camera process answers its script or its parent: one line per question on
// standard input, "port" (the camera's port), "frames" (pictures sent so far), "cpu" (this
// process's CPU seconds; Wine answers GetProcessTimes for the calling process only), until
// "quit".
#include <cstdint>
#include <functional>

namespace testing_support {

// Answers until "quit" or the end of input; returns 0.
int AnswerCameraQuestions(unsigned short port, const std::function<uint64_t()>& framesSent);

// This process's user and kernel CPU seconds.
double ProcessCpuSeconds();

}  // namespace testing_support
