// The services' components on the managers, and their own screens: the house
// interstitial and the leaderboard. Both lie over everything else.

#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "scene/BuilderParts.h"
#include "scene/HouseAdArt.h"
#include "scene/Widgets.h"
#include "screens/SceneScript.h"
#include "services/AdManagerScript.h"
#include "services/AdPanelScript.h"
#include "services/GPGSIds.h"
#include "services/GPGSScript.h"
#include "services/LeaderboardPanelScript.h"
#include "services/NotificationScript.h"
#include "services/PlayServicesScript.h"

namespace velmora {

using namespace widgets;

namespace {

// Indexed by section number, so these stand in the order of the board's sections, and each section
// needs a title here.
constexpr const char* kScopeTitles[] = {"Today", "This week", "All time"};

// Builds the panel hidden, around an image that has no picture yet. The picture arrives through
// AdPanelScript::Show, called by the hook that BuildServicePanels installs.
Node& AdPanel(BuildContext& c, Node& root) {
  Node& panel = Stretch(root, "AdPanel");
  AddImage(panel, c.assets.art.Background(0));
  Node& shown = Place(panel, "AdPicture", {0, 0}, {kHouseAdWidth, kHouseAdHeight});
  AdPanelScript& ad = panel.AddComponent<AdPanelScript>();
  ad.access = c.Access();
  ad.picture = &AddImage(shown, nullptr, false);
  MakeButton(panel, "AdCloseBtn", {-70, -70}, {84, 84}, c.assets.art.Get("ui/button_round"),
             c.assets.art.Get("icon/close"), [&ad] { ad.CloseBtn(); }, {1, 1});
  panel.SetActive(false);
  return panel;
}

Node& LeaderboardPanel(BuildContext& c, Node& root) {
  Node& panel = Stretch(root, "LeaderboardPanel");
  Node& dim = Stretch(panel, "LeaderboardBackdrop");
  AddImage(dim, c.assets.art.Get("ui/dim"));
  const Vec2 size{640, 900};
  Node& content = Place(panel, "LeaderboardContent", {0, 0}, size);
  AddImage(content, c.assets.art.Panel(size.x, size.y));
  LeaderboardPanelScript& board = panel.AddComponent<LeaderboardPanelScript>();
  board.access = c.Access();
  board.leaderboardId = GPGSIds::leaderboard_high_scores;
  Title(content, "Leaderboard");
  CloseX(c, content, "LeaderboardCloseBtn", [&board] { board.CloseBtn(); });
  // y starts at 900 / 2 - 170 = 280 and falls as labels are added. The first title stands at 280
  // and its first row at 232; a section of n rows uses 48 + 38n + 70 units in all, so more rows or
  // sections need a taller panel.
  float y = size.y / 2 - 170;
  for (size_t s = 0; s < board.sections.size(); ++s) {
    const std::string tag = "Leaderboard" + std::to_string(s);
    Label(content, tag + "Title", {0, y}, {560, 44}, kScopeTitles[s], 34, kGold, true);
    y -= 48;
    for (size_t r = 0; r < board.sections[s].rows.size(); ++r, y -= 38)
      board.sections[s].rows[r] =
          &Label(content, tag + "Row" + std::to_string(r), {0, y}, {560, 36}, "", 28, kCream);
    // The row loop has already moved y one step past the last row, so this label takes the next
    // line down.
    board.sections[s].own = &Label(content, tag + "Own", {0, y}, {560, 36}, "", 26, kMuted);
    y -= 70;
  }
  panel.SetActive(false);
  return panel;
}

// Needs the managers' node and the master script in the context, so BuildManagers must have run.
void ServiceManagers(BuildContext& c) {
  Node& m = *c.managers;
  MasterScript& master = *c.scene.master;
  master._adHandle = &m.AddComponent<AdManagerScript>();
  master._adHandle->AdUnitId = c.assets.settings.adUnitId;
  m.AddComponent<PlayServicesScript>();
  master.gpgsHandle = &m.AddComponent<GPGSScript>();
  m.AddComponent<NotificationScript>();
}

}  // namespace

// Both panels are built and handed to the scene script even when the engine has no services; only
// the hooks below are then left out.
void BuildServicePanels(BuildContext& c, Node& root) {
  ServiceManagers(c);
  Node& ad = AdPanel(c, root);
  Node& board = LeaderboardPanel(c, root);
  c.scene.scenes->AdPanel = &ad;
  c.scene.scenes->LeaderboardPanel = &board;
  Services* services = c.engine.GetServices();
  if (!services) return;
  AdPanelScript* adScript = ad.GetComponent<AdPanelScript>();
  LeaderboardPanelScript* boardScript = board.GetComponent<LeaderboardPanelScript>();
  // The hooks hold plain pointers to the panel components, so they must not be called once the
  // scene's nodes are gone. The picture and the closing callback are moved on to Show, not copied.
  services->screens.showInterstitial = [adScript](PictureRef p, std::function<void()> closed) {
    adScript->Show(std::move(p), std::move(closed));
  };
  services->screens.showLeaderboard = [boardScript] { boardScript->Show(); };
  // Points into the art catalogue, which must live as long as this hook can be called.
  const CardArt* cards = &c.assets.art.Cards();
  services->screens.makeInterstitialPicture = [cards](int n) { return MakeHouseAdPicture(*cards, n); };
}

}  // namespace velmora
