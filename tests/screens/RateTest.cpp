// The rating panel's stars, its ways out and the feedback e-mail link.

#include <gtest/gtest.h>

#include "screens/AppSettings.h"
#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

// Opens the rating panel as the first win does.
void OpenRating(ScreenScene& sc) {
  sc.StartGame();
  // Panel code 5 is the rating panel; it shows only after the menu's delay, hence the run that
  // follows.
  sc.t.game->ShowMenu(5);
  sc.t.Run(0.25);
  // ASSERT macros need a function that returns void, and a failure leaves this helper, not the
  // test that called it.
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().RatePanel));
  sc.Clicks();
  // Clicks and links are both emptied, so a test sees only those of its own presses.
  sc.t.device.TakeLinks();
}

int LitStars(const RateScript& r) {
  int n = 0;
  for (Node* s : r.stars) n += ScreenScene::Shown(s) ? 1 : 0;
  return n;
}

// The panel closes at once and the win panel follows 0.2 s later.
void ExpectWinFollows(ScreenScene& sc) {
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().RatePanel));
  // Nothing may run between the closing press and this helper: the win panel has to be still
  // hidden here to prove that it comes with a delay.
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().WinPanel));
  sc.t.Run(0.25);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().WinPanel));
}

TEST(Rating, OpensOnTheRatingPageWithTheRateButtonDimmed) {
  ScreenScene sc;
  OpenRating(sc);
  EXPECT_TRUE(ScreenScene::Shown(sc.rate->panels[0]));
  EXPECT_FALSE(ScreenScene::Shown(sc.rate->panels[1]));
  EXPECT_FALSE(sc.rate->rateBtn->GetComponent<Button>()->interactable);
}

TEST(Rating, StarsLightUpToTheChoiceSilentlyAndWakeTheRateButton) {
  ScreenScene sc;
  OpenRating(sc);
  // Kept to show that waking the button changes only its opacity: red, green and blue stay, and
  // alpha becomes 1.
  const Color before = sc.rate->rateBtn->GetComponent<Image>()->color;
  // The choices go down as well as up, so stars must also go out: from 5 to 1, four of them do.
  for (int n : {3, 5, 1, 4}) {
    SCOPED_TRACE(n);
    sc.rate->StarListener(n);
    // The stored choice counts from zero, so three stars are kept as 2.
    EXPECT_EQ(sc.rate->starSelected, n - 1);
    EXPECT_EQ(LitStars(*sc.rate), n);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ScreenScene::Shown(sc.rate->stars[size_t(i)]), i < n);
  }
  EXPECT_EQ(sc.Clicks(), 0);
  const Color after = sc.rate->rateBtn->GetComponent<Image>()->color;
  EXPECT_EQ(after, (Color{before.r, before.g, before.b, 1}));
  EXPECT_TRUE(sc.rate->rateBtn->GetComponent<Button>()->interactable);
}

TEST(Rating, ThreeThenFiveStarsOpensTheStorePage) {
  ScreenScene sc;
  OpenRating(sc);
  sc.rate->StarListener(3);
  sc.rate->StarListener(5);
  // The last choice decides: the three stars chosen first would have led to the feedback page.
  sc.rate->rateBtnFn();
  EXPECT_EQ(sc.Clicks(), 1);
  // Comparing the whole list also proves that just one link was opened.
  EXPECT_EQ(sc.t.device.TakeLinks(), std::vector<std::string>{DefaultAppSettings().storeLink});
  ExpectWinFollows(sc);
}

TEST(Rating, OneToThreeStarsTurnToTheFeedbackPage) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ScreenScene sc;
    OpenRating(sc);
    // Starting the game may write preferences too, so the list is emptied here; turning to the
    // feedback page must write none.
    sc.t.prefs.writes.clear();
    sc.rate->StarListener(n);
    sc.rate->rateBtnFn();
    EXPECT_EQ(sc.Clicks(), 1);
    // Unlike the other ways on, this one keeps the rating panel open and only swaps its inner
    // pages; no link opens yet.
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().RatePanel));
    EXPECT_FALSE(ScreenScene::Shown(sc.rate->panels[0]));
    EXPECT_TRUE(ScreenScene::Shown(sc.rate->panels[1]));
    EXPECT_TRUE(sc.t.device.TakeLinks().empty());
    EXPECT_TRUE(sc.t.prefs.writes.empty());
    // Shown again later, the panel starts on the rating page.
    sc.scene().RateVisibility(false);
    sc.scene().RateVisibility(true);
    EXPECT_TRUE(ScreenScene::Shown(sc.rate->panels[0]));
    EXPECT_FALSE(ScreenScene::Shown(sc.rate->panels[1]));
  }
}

TEST(Rating, NotNowClosesAndTheWinPanelFollows) {
  ScreenScene sc;
  OpenRating(sc);
  sc.rate->NotNowBtn();
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_TRUE(sc.t.device.TakeLinks().empty());
  ExpectWinFollows(sc);
}

TEST(Rating, ContactOpensTheFeedbackMail) {
  ScreenScene sc;
  OpenRating(sc);
  sc.rate->StarListener(2);
  sc.rate->rateBtnFn();
  sc.Clicks();
  sc.rate->ContactListener();
  EXPECT_EQ(sc.Clicks(), 1);
  // Spaces in the subject become %20 and not a plus sign. The body is empty, but its parameter is
  // still part of the link.
  const std::string expected =
      "mailto:" + DefaultAppSettings().contactAddress + "?subject=Improvements%20for%20Velmora&body=";
  EXPECT_EQ(sc.t.device.TakeLinks(), std::vector<std::string>{expected});
  ExpectWinFollows(sc);
}

TEST(Rating, SettingsHandedOverByTheSceneAreUsed) {
  ScreenScene sc;
  const AppSettings custom{"https://other.example/app", "", "", "someone@other.example", "", ""};
  // The script keeps a pointer, so the settings object must outlive its use. The fourth value is
  // the address that the mail link below takes.
  sc.rate->settings = &custom;
  OpenRating(sc);
  sc.rate->ContactListener();
  EXPECT_EQ(sc.t.device.TakeLinks(),
            std::vector<std::string>{"mailto:someone@other.example?subject=Improvements%20for%20Velmora&body="});
}

TEST(Rating, SendEmailEscapesSubjectAndBodyButNotTheAddress) {
  ScreenScene sc;
  OpenRating(sc);
  // In the body the plus, equals and ampersand signs become %2b, %3d and %26; a bare ampersand
  // would begin another parameter. The plus in the address has to stay as it is.
  sc.rate->SendEmail("a+b@x.example", "Hi there", "1+1=2 & more");
  EXPECT_EQ(sc.t.device.TakeLinks(),
            std::vector<std::string>{"mailto:a+b@x.example?subject=Hi%20there&body=1%2b1%3d2%20%26%20more"});
}

TEST(EscapeUrl, EscapesLikeTheFeedbackLinkNeeds) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Letters, digits and ~-_.*() pass unchanged; everything else becomes a percent sign and two
  // lower-case hex digits. The escape works byte by byte, so the two UTF-8 bytes of an accented e
  // give %c3%a9. In the row with "tab\there", \t is a tab character followed by the word "here".
  const Case cases[] = {
      {"", ""},
      {"Improvements for Velmora", "Improvements%20for%20Velmora"},
      {"a+b", "a%2bb"},
      {"  ", "%20%20"},
      {"x&y=z", "x%26y%3dz"},
      {"a/b\\c", "a%2fb%5cc"},
      {"@;:<>?\"'!#%$,{}|^[]`", "%40%3b%3a%3c%3e%3f%22%27%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {"tab\there\x7f", "tab%09here%7f"},
      {"~-_.*()AZaz09", "~-_.*()AZaz09"},
  };
  for (const Case& c : cases) EXPECT_EQ(RateScript::MyEscapeURL(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace velmora::testing
