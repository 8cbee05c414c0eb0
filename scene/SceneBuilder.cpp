/*
 * Assembles the whole scene as a node tree under the engine's root. The builders share one
 * BuildContext: managers and panels leave their pointers in it, and WireMaster later copies those
 * pointers into the managers' scripts. BuildManagers therefore runs first and WireMaster after the
 * panels, since a pointer copied too early would not yet be set. Layout, keyboard and saver are
 * connected last, to nodes that exist by then, and BuildScene ends by choosing which screens start
 * active.
 */
#include "scene/SceneBuilder.h"

#include "game/CardsCreationScript.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/GlobalTimeScript.h"
#include "game/MasterScript.h"
#include "game/RandomnessScript.h"
#include "keyboard/KeyboardScript.h"
#include "layout/BackgroundScript.h"
#include "layout/OrientationDetector.h"
#include "layout/SceneLayout.h"
#include "platform/Engine.h"
#include "save/GameSaveScript.h"
#include "scene/BuilderParts.h"
#include "scene/Widgets.h"
#include "screens/SceneScript.h"
#include "table/CardCoverScript.h"
#include "table/CardImageManager.h"
#include "table/SoundManagerScript.h"

namespace velmora {

using namespace widgets;

// Starts from the silent set, so art and settings are the same either way and only the clips
// differ.
SceneAssets SceneAssets::Make(bool withMusic) {
  SceneAssets a = MakeSilent();
  a.clips = MakeGameClips(withMusic);
  return a;
}

SceneAssets SceneAssets::MakeSilent() {
  SceneAssets a;
  a.art = ArtCatalog::Make();
  a.settings = DefaultAppSettings();
  return a;
}

// Replaces all seven clips of the sound manager, so a second call overrides the first. The scene's
// sound handle must already be set, as it is once BuildManagers has run.
void AttachClips(const Scene& scene, const GameClips& clips) {
  SoundManagerScript& s = *scene.sound;
  s.BgSFX = clips.music;
  s.ClickSFX = clips.click;
  s.SwapSFX = clips.swap;
  s.DistSFX = clips.distribute;
  s.RevealSFX = clips.reveal;
  s.RefuseSFX = clips.refuse;
  s.WinSFX = clips.win;
}

void BuildManagers(BuildContext& c, Node& root) {
  Node& m = root.AddChild("Managers");
  c.managers = &m;
  c.scene.master = &m.AddComponent<MasterScript>();
  c.scene.scenes = &m.AddComponent<SceneScript>();
  c.scene.deck = &m.AddComponent<DeckManager>();
  c.cardsCreation = &m.AddComponent<CardsCreationScript>();
  m.AddComponent<RandomnessScript>();
  c.cardImages = &m.AddComponent<CardImageManager>();
  c.scene.sound = &m.AddComponent<SoundManagerScript>();
  m.AddComponent<GlobalTimeScript>();
  c.scene.saver = &m.AddComponent<GameSaveScript>();

  const CardArt& cards = c.assets.art.Cards();
  // The callback keeps its own copy of the faces handle, not a reference to the local `cards`.
  c.cardImages->faces = [faces = cards.faces](int set, int index) { return faces->Face(set, index); };
  c.cardImages->cardBacks = cards.backs;
  c.cardImages->coverImages.assign(cards.covers.begin(), cards.covers.end());
  c.cardImages->_deckManager = c.scene.deck;
  CardCoverScript& covers = m.AddComponent<CardCoverScript>();
  covers._deckManager = c.scene.deck;
  covers._master = c.scene.master;
  covers._cardImageManager = c.cardImages;

  c.cardsCreation->_cardImageManager = c.cardImages;
  const ArtCatalog* art = &c.assets.art;
  // Holds the catalogue's address, not a copy, so the art must outlive every call that makes a
  // card.
  c.cardsCreation->cardTemplate = [art](Node& parent) -> Card& { return MakeCardObject(*art, parent); };

  AttachClips(c.scene, c.assets.clips);
}

void BuildBackground(BuildContext& c, Node& root) {
  Node& bg = Stretch(root, "Background");
  AddImage(bg, c.assets.art.Background(0), false);
  c.background = &bg.AddComponent<BackgroundScript>();
  // Theme i is background i of the catalogue, reached through a pointer that must stay valid while
  // themes are looked up.
  c.background->themes = [art = &c.assets.art](int i) { return art->Background(i); };
  c.backgroundNode = &bg;
}

namespace {

// Copies plain pointers, so a panel stored in the context after this call would not reach the
// scripts.
void WireMaster(BuildContext& c) {
  MasterScript& m = *c.scene.master;
  SceneScript& s = *c.scene.scenes;
  m._sceneHandle = &s;
  m._cardsCreation = c.cardsCreation;
  m._deckManager = c.scene.deck;
  // BuildManagers keeps no pointer to this component, so it is looked up on the managers' node.
  m._randomManager = c.managers->GetComponent<RandomnessScript>();
  m._backgroundScript = c.background;
  m._soundHandle = c.scene.sound;
  c.background->HiderImg = c.hiderImage;
  c.background->SplashImg = c.scene.splash;

  s.HomePanel = c.homePanel;
  s.GamePanel = c.gamePanel;
  s.HelpPanel = c.helpPanel;
  s.SettingsPanel = c.settingsPanel;
  s.ConfirmPanel = c.confirmPanel;
  s.StatPanel = c.statPanel;
  s.WinPanel = c.winPanel;
  s.RatePanel = c.ratePanel;
  s.ExitPanel = c.exitPanel;
  s.HowToPanel = c.howToPanel;
  s.HiderPanel = c.hiderImage;
}

}  // namespace

Scene BuildScene(Engine& engine, const SceneAssets& assets, const SceneOptions& options) {
  BuildContext c{engine, assets, Scene{}};
  Node& root = engine.Root();
  c.scene.root = &root;
  // Managers first: their created hooks run before any panel's.
  BuildManagers(c, root);
  BuildBackground(c, root);
  BuildGamePanel(c, root);
  BuildHomePanel(c, root);
  BuildOverlayPanels(c, root);
  BuildExitPanel(c, root);
  BuildSplashPanel(c, root);
  BuildHiderPanel(c, root);
  BuildServicePanels(c, root);
  WireMaster(c);

  Node& layout = root.AddChild("Layout");
  SceneLayout& sl = layout.AddComponent<SceneLayout>();
  // These two are found by node name, so renaming the nodes where they are built detaches them
  // from the layout, which skips either one when it is null.
  sl.statusBar = root.Find("TopBar");
  sl.rowImage = root.Find("RowImg");
  sl.home = c.homePanel;
  // The list is copied, so the panel builders must have recorded their placements by now; later
  // additions to the scene's list would not reach the layout.
  sl.placements = c.scene.layoutPlacements;
  c.scene.master->_sceneLayout = &sl;
  root.Find("Managers")->AddComponent<OrientationDetector>();

  KeyboardScript& keys = root.Find("Managers")->AddComponent<KeyboardScript>();
  keys.scenes = c.scene.scenes;
  keys.splash = c.scene.splash;
  keys.ring = &KeyboardScript::MakeRing(root);
  c.scene.keyboard = &keys;
  c.scene.saver->scenes = c.scene.scenes;
  c.scene.saver->playBtn = c.homePanel->Find("PlayBtn");
  c.scene.saver->continueBtn = c.homePanel->Find("ContinueBtn");

  // By default only the splash of these three starts active; with startOnTable only the game panel
  // does. The home panel starts hidden in both cases.
  c.scene.splash->SetActive(!options.startOnTable);
  c.homePanel->SetActive(false);
  c.gamePanel->SetActive(options.startOnTable);
  return c.scene;
}

}  // namespace velmora
