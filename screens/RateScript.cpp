/*
 * Turns a star choice into one of two outcomes. Choosing stars lights their markers and enables
 * the rate button; pressing that button either closes the panel and opens the store link, or swaps
 * the rating page for the feedback page, whose contact button closes the panel and opens a mailto
 * link. The choice lives in starSelected, counted from zero, and outlasts a showing.
 */
#include "screens/RateScript.h"

#include "game/Codes.h"
#include <string_view>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "screens/AppSettings.h"
#include "screens/PanelAccess.h"

namespace velmora {

namespace {

constexpr int kRateCloseCode = Code(CloseCode::Rate);
constexpr int kStarCount = 5;
constexpr int kFirstStoreRating = 3;  // starSelected of four stars
constexpr const char* kFeedbackSubject = "Improvements for Velmora";

// Characters a link reserves; escaped even though they are printable.
constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

void SetShown(Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

// Writes the high four bits first, then the low four: byte 0x2f, the slash, becomes %2f.
void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '%';
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

// The link escape proper: spaces as "+", reserved and non-printable bytes as %xx.
std::string EscapeForLink(const std::string& text) {
  std::string out;
  // The bytes are taken as unsigned so that those above 126 compare as large numbers and are
  // escaped one by one: a two-byte UTF-8 letter c3 a9 gives %c3%a9.
  for (unsigned char byte : text) {
    if (byte == ' ')
      out += '+';
    else if (byte < 32 || byte > 126 || kReserved.find(char(byte)) != std::string_view::npos)
      AppendHex(out, byte);
    else
      out += char(byte);
  }
  return out;
}

// Works only on text that is already escaped. A real plus has become %2b by then, so each plus
// left stands for a space: "a+b c" goes through "a%2bb+c" to "a%2bb%20c".
std::string ReplacePlusWithSpaceCode(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

}  // namespace

RateScript::RateScript() : settings(&DefaultAppSettings()) {}

void RateScript::OnEnable() {
  if (panels.size() > 0) SetShown(panels[0], true);
  if (panels.size() > 1) SetShown(panels[1], false);
}

void RateScript::StarListener(int n) {
  if (n < 1 || n > kStarCount) return;
  starSelected = n - 1;
  // All markers go dark first, so a lower choice takes back the extra ones. With n = 3,
  // starSelected is 2 and markers 0 to 2 are lit.
  for (Node* star : stars) SetShown(star, false);
  for (int i = 0; i < n && i < int(stars.size()); ++i) SetShown(stars[i], true);
  if (!rateBtn) return;
  if (auto* img = rateBtn->GetComponent<Image>()) img->color.a = 1;
  if (auto* btn = rateBtn->GetComponent<Button>()) btn->interactable = true;
}

void RateScript::rateBtnFn() {
  access.PlayClick();
  if (starSelected >= kFirstStoreRating) {
    access.CloseThroughGamePanel(kRateCloseCode);
    OpenLink(settings->storeLink);
  } else if (starSelected >= 0) {
    if (panels.size() > 0) SetShown(panels[0], false);
    if (panels.size() > 1) SetShown(panels[1], true);
  }
}

void RateScript::NotNowBtn() {
  access.PlayClick();
  access.CloseThroughGamePanel(kRateCloseCode);
}

void RateScript::ContactListener() {
  access.PlayClick();
  access.CloseThroughGamePanel(kRateCloseCode);
  SendEmail(settings->contactAddress, kFeedbackSubject, "");
}

void RateScript::SendEmail(std::string email, std::string subject, std::string body) {
  // The address goes in as it is, because escaping would turn its @ into %40; the subject and body
  // are escaped so that an & or ? in them cannot split the link.
  OpenLink("mailto:" + email + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

std::string RateScript::MyEscapeURL(const std::string& url) { return ReplacePlusWithSpaceCode(EscapeForLink(url)); }

void RateScript::OpenLink(const std::string& link) { GetEngine().GetDevice().OpenLink(link); }

}  // namespace velmora
