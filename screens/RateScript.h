#pragma once
// The rating panel shown after the first win: stars, the store page, or the
// feedback e-mail; the win panel follows either way.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "screens/PanelAccess.h"

namespace velmora {

class Node;
struct AppSettings;

class RateScript : public Component {
 public:
  // Set by the scene builder.
  PanelAccess access;
  // The chosen rating minus one (0 one star .. 4 five stars).
  int starSelected = 0;
  // The lit marker of each star, first to fifth.
  std::vector<Node*> stars;
  // [0] the rating page, [1] the feedback page.
  std::vector<Node*> panels;
  // The rate button: its Image and Button become fully opaque and usable once a star is chosen.
  Node* rateBtn = nullptr;
  // The store link and contact address come from here.
  const AppSettings* settings;

  RateScript();

  // Every showing starts on the rating page; the chosen stars stay.
  void OnEnable() override;
  // Chooses n stars (1..5); no click.
  void StarListener(int n);
  // Four or five stars: close, then the store page; one to three: the feedback page.
  void rateBtnFn();
  void NotNowBtn();
  // Closes the panel and opens the feedback e-mail to the contact address.
  void ContactListener();
  // Opens mailto:email?subject=...&body=... with subject and body escaped.
  void SendEmail(std::string email, std::string subject, std::string body);
  // Escapes a text for a link: spaces become %20, reserved and non-printable
  // bytes %xx in lower-case hex, everything else is copied.
  static std::string MyEscapeURL(const std::string& url);

 private:
  void OpenLink(const std::string& link);
};

}  // namespace velmora
