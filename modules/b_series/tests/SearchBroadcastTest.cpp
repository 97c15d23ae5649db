// The B build's probe goes out for real to 255.255.255.255 port 10000.
#include <gtest/gtest.h>

#include "BroadcastSearch.h"
#include "b_camera/SearchResponder.h"

TEST(SearchBroadcastTest, ProbeBroadcastReachesACameraAndItsAnswerComesBack) {
  // Outside such a namespace the probe would go out on the real network, where other devices could
  // answer.
  if (!InLoopbackOnlyNamespace()) GTEST_SKIP() << "not inside a loopback-only network namespace";
  fakes::SearchResponder camera("0.0.0.0", 10000);
  ASSERT_TRUE(camera.Ok());
  const uint8_t address[4] = {10, 0, 0, 42};
  camera.AddAnswer(fakes::SearchResponder::MakeAnswer("BCAST01", "hall", address, 8080, 0));

  bseries::CHttpCameraSearch search(1500);
  // The expected address is the one written in the answer, not the responder's own, so it must
  // have been read from the packet.
  EXPECT_EQ(FirstBroadcastAnswer(search), "BCAST01@10.0.0.42:8080");
}
