// A player who follows the hint only: each turn presses HintBtn, reads the
// hint from the dump and plays just that (the cards it names, or the draw
// button when it names the stock). On deal 0 that wins the game.

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

// Feeds the driver its script a few lines at a time, each batch chosen from
// the last dump the game wrote.
class HintFollower : public std::streambuf {
 public:
  explicit HintFollower(const std::ostringstream& out) : out_(out) {}

  int turns = 0;
  bool won = false;
  std::string stuck;  // why the player stopped early, if it did

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    buffer_ = NextLines();
    if (buffer_.empty()) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  static constexpr int kMaxTurns = 400;

  std::string NextLines() {
    if (!started_) {
      started_ = true;
      return "set FirstTime 0\nwait 3.6\nclick PlayBtn\nwait 2.5\nclick HintBtn\ndump\n";
    }
    if (done_) return "";
    const Json dump = LastDump();
    if (dump.is_null()) return Stop("no dump");
    if (dump.at("gameState") == "gamewon") {
      won = true;
      return Stop("");
    }
    if (++turns > kMaxTurns) return Stop("too many turns");
    const Json& hint = dump.at("hint");
    if (hint.is_null()) return Stop("no hint shown");
    if (hint.at("lost").get<bool>()) return Stop("the hint says the table is lost");
    std::string lines;
    if (hint.at("stock").get<bool>()) {
      lines += "click DrawBtn\n";
    } else {
      for (const Json& card : hint.at("cards")) lines += "tap card " + std::to_string(card.get<int>()) + "\n";
    }
    return lines + "wait 0.3\nclick HintBtn\ndump\n";
  }

  std::string Stop(const std::string& why) {
    stuck = why;
    done_ = true;
    return "";
  }

  Json LastDump() const {
    const std::string text = out_.str();
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return nullptr;
    const size_t newline = text.rfind('\n', end);
    const size_t from = newline == std::string::npos ? 0 : newline + 1;
    return Json::parse(text.substr(from, end + 1 - from));
  }

  const std::ostringstream& out_;
  std::string buffer_;
  bool started_ = false;
  bool done_ = false;
};

TEST(HintPlay, FollowingTheHintAloneWinsDealZero) {
  std::string error;
  const auto options = ParseOptions({"--headless", "--script", "-", "--seed", "3"}, error);
  ASSERT_TRUE(options) << error;
  std::ostringstream out, err;
  HintFollower follower(out);
  std::istream in(&follower);
  const int status = RunHeadless(*options, in, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_TRUE(follower.won) << follower.stuck << " after " << follower.turns << " turns";
  EXPECT_GT(follower.turns, 20);
}

}  // namespace
}  // namespace velmora::apptest
