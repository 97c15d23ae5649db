// The device description: what the camera's texts set, which events they raise, and the
// bounds a camera's claims cannot get past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board.h"

using tolvakit::CBoard;

namespace {

class EventLog : public tolvakit::IBoardSink {
 public:
  int OnBoardEvent(int code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class Board : public ::testing::Test {
 protected:
  Board() { board_.SetSink(&events_); }
  CBoard board_;
  EventLog events_;
};

std::string Get(const char* command) { return std::string("GET_PARAMETER RTSP/1.0\r\nCSeq: 5\r\n\r\ncmd=") + command; }
std::string Ok(const std::string& body) { return "RTSP/1.0 200 OK\r\nCSeq: 5\r\n\r\n" + body; }

TEST_F(Board, EachCommandKeepsItsValuesAndRaisesItsEvent) {
  struct Case {
    std::string text;
    int event;  // -1: none
  };
  const Case cases[] = {
      {"cmd=lightmode\r\nmode=2\r\n", 8},
      {"cmd=videomirror\r\nhmirror=1\r\nvmirror=0\r\n", 10},
      {"cmd=videocolor\r\nbrightness=1\r\ncontrast=2\r\nhue=3\r\nsaturation=4\r\n", 15},
      {"cmd=videomask\r\n", 18},
      {"cmd=fps\r\nfps=25\r\n", 16},
      {"cmd=fps\r\nfps=25\r\n", -1},  // the same rate again
      {"cmd=ptzspeed\r\nptzspeed=2\r\nmaxspeed=0\r\n", 17},
      {"cmd=videosize\r\nwidth=1280\r\nheight=720\r\n", 11},
      {"cmd=irled\r\nautomode=1\r\nopen=1\r\n", 19},
      {"cmd=ptzstatus\r\nstatus=EPTZSTATUS_MOVING\r\npresetId=3\r\nx=7\r\ny=8\r\n", 20},
      {"cmd=motiondetect\r\n", 12},
      {"cmd=startspeak\r\n", -1},
      {"cmd=somethingnew\r\n", -1},
      {"cmd=lightmode\r\nmode=0\r\nerror=1\r\nerror_desc=busy\r\n", -1},  // refused: nothing changes
      {"no pairs at all\r\n", -1},
  };
  for (const Case& c : cases) {
    events_.codes.clear();
    board_.Message(c.text.c_str());
    EXPECT_EQ(events_.codes, c.event < 0 ? std::vector<int>{} : std::vector<int>{c.event}) << c.text;
  }
  EXPECT_EQ(board_.LightMode(), 2);
  EXPECT_EQ(board_.Mirror(), std::make_pair(1, 0));
  const CBoard::Color color = board_.VideoColor();
  EXPECT_EQ(color.brightness + color.contrast * 10 + color.hue * 100 + color.saturation * 1000, 4321);
  EXPECT_EQ(board_.FrameRate(), 25);
  EXPECT_EQ(board_.Speed().speed, 2);
  EXPECT_EQ(board_.Speed().maximum, 5);
  EXPECT_EQ(board_.Speed().minimum, 1);
  EXPECT_EQ(board_.Speed().initial, 3);
  EXPECT_EQ(board_.VideoSize(), std::make_pair(1280, 720));
  EXPECT_EQ(board_.IrLed(), std::make_pair(1, 1));
  EXPECT_EQ(board_.Ptz().status, tolvakit::ePtzStatus_Moving);
  EXPECT_EQ(board_.Ptz().presetId, 3);
  EXPECT_NE(board_.MotionTick(), 0u);

  board_.Message("cmd=ptzstatus\r\nstatus=spinning\r\n");
  EXPECT_EQ(board_.Ptz().status, tolvakit::ePtzStatus_Unknown);
}

TEST_F(Board, TheActionReplyGrantsRightsByValue) {
  EXPECT_FALSE(board_.ActionReceived());
  ASSERT_EQ(board_.Response(Get("action\r\n").c_str(), Ok("cmd=action\r\nuserlevel=Operator\r\nPTZ=1\r\nvideocfg=0\r\n").c_str()), 0);
  EXPECT_EQ(events_.codes, std::vector<int>{5});
  EXPECT_TRUE(board_.ActionReceived());
  EXPECT_EQ(board_.HasRight("ptz"), 1);
  EXPECT_EQ(board_.HasRight("videocfg"), 0);
  EXPECT_EQ(board_.HasRight("talk"), 0);
  // A reply that is not 200 OK is not read.
  EXPECT_EQ(board_.Response(Get("lightmode\r\n").c_str(), "RTSP/1.0 500 Error\r\nCSeq: 5\r\n\r\ncmd=lightmode\r\nmode=1\r\n"),
            -1);
  EXPECT_EQ(board_.LightMode(), -1);
  board_.Reset();
  EXPECT_FALSE(board_.ActionReceived());
  EXPECT_EQ(board_.HasRight("ptz"), 0);
}

TEST_F(Board, TheOptionsReplyIsConnectedWithCapabilitiesAndBoard) {
  const char* options = "OPTIONS rtsp://h:1/ RTSP/1.0\r\nCSeq: 1\r\n\r\n";
  board_.Response(options, "RTSP/1.0 200 OK\r\nCSeq: 1\r\nDevCaps: VideoColor,LightMode,HardwareOsd,\r\nBoard: MIPS\r\n\r\n");
  EXPECT_EQ(events_.codes, std::vector<int>{4});
  EXPECT_EQ(board_.Caps(), 1 | 8 | 16);
  EXPECT_EQ(board_.BoardKind(), 3);
  board_.Response(options, "RTSP/1.0 200 OK\r\nCSeq: 1\r\n\r\n");
  EXPECT_EQ(board_.BoardKind(), 1);
}

TEST_F(Board, TheDescriptionGivesTracksSizeAndName) {
  const char* describe = "DESCRIBE rtsp://u:p@h:1/ RTSP/1.0\r\nCSeq: 2\r\n\r\n";
  struct Case {
    std::string reply;
    int encoding, width, height;
    bool audio;
    std::string name;
  };
  const std::string head = "RTSP/1.0 200 OK\r\nCSeq: 2\r\n";
  const Case cases[] = {
      {head + "DevName: RmFr ZSBDYW1l\tcmE=\r\n\r\nm=video 0 RTP/AVP 26\r\na=control:track0\r\n", 1, 352, 288,
       false, "Fake Camera"},
      {head + "DevName: not*base64\r\n\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
              "a=fmtp:96 sprop-parameter-sets=Z0I=,aM4=\r\na=framesize:96 640-480\r\n"
              "m=audio 0 RTP/AVP 0\r\na=control:track1\r\n",
       2, 640, 480, true, ""},
      {head + "\r\nm=video 0 RTP/AVP 26\r\na=videosize:800-600\r\n"
              "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 AMR/8000\r\na=fmtp:97 octet-align=0\r\n",
       1, 800, 600, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    board_.Response(describe, c.reply.c_str());
    EXPECT_EQ(board_.Video().encoding, c.encoding);
    EXPECT_TRUE(board_.Video().present);
    EXPECT_EQ(board_.VideoSize(), std::make_pair(c.width, c.height));
    EXPECT_EQ(board_.Audio().present, c.audio);
    EXPECT_EQ(board_.DeviceName(), c.name);
  }
  EXPECT_TRUE(events_.codes.empty());
}

TEST_F(Board, PresetAndStreamListsStopAtThePairsTheyHold) {
  board_.Message("cmd=ptzpreset\r\nsupport=1\r\npresetcount=1000000000\r\nid_1=4\r\nname_1=Gate\r\nx_1=1\r\ny_1=2\r\n");
  EXPECT_EQ(events_.codes, std::vector<int>{21});
  const auto presets = board_.Presets();
  ASSERT_LE(presets.size(), 256u);
  ASSERT_GE(presets.size(), 1u);
  EXPECT_EQ(presets[0].id, 4);
  EXPECT_EQ(presets[0].name, "Gate");

  board_.Message("cmd=livestreaminfo\r\nstreamcount=2000000\r\nstream0_name=main\r\nstream0_encoder=h264\r\n"
                 "stream0_url=live/main\r\nstream1_name=sub\r\nstream1_encoder=jpeg\r\nstream1_url=live/sub\r\n\r\n");
  const auto streams = board_.Streams();
  ASSERT_LE(streams.size(), 64u);
  ASSERT_GE(streams.size(), 2u);
  EXPECT_EQ(streams[1].url, "live/sub");
  EXPECT_EQ(board_.SelectStream("live/sub"), "live/sub");
  EXPECT_EQ(board_.SelectStream("live/other"), "live/main");
}

TEST_F(Board, TalkFollowsTheSpeakReplies) {
  const std::string request = "SET_PARAMETER RTSP/1.0\r\nCSeq: 9\r\n\r\ncmd=startspeak\r\n";
  board_.Response(request.c_str(), "RTSP/1.0 200 OK\r\nCSeq: 9\r\n\r\ncmd=startspeak\r\n");
  EXPECT_EQ(board_.TalkState(), 2);
  board_.Response(request.c_str(), "RTSP/1.0 200 OK\r\nCSeq: 9\r\n\r\ncmd=startspeak\r\nerror=1\r\nerror_desc=busy\r\n");
  EXPECT_EQ(board_.TalkState(), 0);
  EXPECT_EQ(events_.codes, (std::vector<int>{13, 13}));
}

}  // namespace
