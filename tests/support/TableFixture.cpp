#include "tests/support/TableFixture.h"

#include <cmath>

#include "game/CardsCreationScript.h"
#include "game/PlayRowClearScript.h"
#include "game/RandomnessScript.h"
#include "layout/BottomPlaceAlignmentScript.h"
#include "layout/TopPlaceAlignmentScript.h"
#include "platform/Ui.h"
#include "table/CardImageManager.h"
#include "table/CardTouchHandler.h"
#include "table/ImageHolder.h"
#include "table/SoundManagerScript.h"

namespace velmora::testing {

namespace {

void Stretch(Node& n) {
  n.anchorMin = {0, 0};
  n.anchorMax = {1, 1};
  n.sizeDelta = {0, 0};
}

PictureRef MakePicture(std::string name) {
  auto p = std::make_shared<Picture>();
  p->name = std::move(name);
  p->width = 90;
  p->height = 126;
  return p;
}

AudioClipRef MakeClip(std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(4410, 0);
  return c;
}

Text& AddText(Node& parent, const std::string& name) { return parent.AddChild(name).AddComponent<Text>(); }

// A table button whose first child's first child is its count label.
Node& AddCountButton(Node& parent, const std::string& name) {
  Node& button = parent.AddChild(name);
  AddText(button.AddChild("Box"), "Label");
  return button;
}

Card& MakeCard(Node& parent) {
  Node& n = parent.AddChild("card");
  n.sizeDelta = {90, 126};
  auto& holder = n.AddComponent<ImageHolder>();
  Image* layers[4] = {};
  const char* names[4] = {"Shadow", "Base", "Face", "Glow"};
  for (int i = 0; i < 4; ++i) {
    Node& layer = n.AddChild(names[i]);
    Stretch(layer);
    layers[i] = &layer.AddComponent<Image>();
  }
  holder.shadow = layers[0];
  holder.baseImage = layers[1];
  holder.overrideImage = layers[2];
  holder.glowImage = layers[3];
  Card& card = n.AddComponent<Card>();
  card._imageHolder = &holder;
  n.AddComponent<CardTouchHandler>();
  return card;
}

}  // namespace

TableFixture::TableFixture(uint64_t seed) : audio([this] { return engine ? engine->Time() : 0.0; }) {
  device.SetScreen({720, 1280});
  engine = std::make_unique<Engine>(device, prefs, audio, seed);
  Node& root = engine->Root();

  // The managers come first: the game panel's shown step reaches them.
  Node& managers = root.AddChild("Managers");
  master = &managers.AddComponent<MasterScript>();
  deck = &managers.AddComponent<DeckManager>();
  auto& creation = managers.AddComponent<CardsCreationScript>();
  auto& randomness = managers.AddComponent<RandomnessScript>();
  auto& images = managers.AddComponent<CardImageManager>();
  auto& sound = managers.AddComponent<SoundManagerScript>();
  scene = &managers.AddComponent<SceneScript>();

  for (int set = 0; set < 5; ++set) {
    std::vector<PictureRef>* lists[5] = {&images.FaceImages_SDCH_1, &images.FaceImages_SDCH_2,
                                         &images.FaceImages_SDCH_3, &images.FaceImages_SDCH_4,
                                         &images.FaceImages_SDCH_5};
    for (int k = 0; k < 52; ++k) lists[set]->push_back(MakePicture("face" + std::to_string(set) + "/" + std::to_string(k)));
  }
  images.cardBacks = {MakePicture("back0"), MakePicture("back1")};
  sound.ClickSFX = MakeClip("click");
  sound.SwapSFX = MakeClip("swap");
  sound.RevealSFX = MakeClip("reveal");
  sound.DistSFX = MakeClip("distribute");
  sound.RefuseSFX = MakeClip("refuse");
  sound.WinSFX = MakeClip("win");
  creation._cardImageManager = &images;
  creation.cardTemplate = MakeCard;

  homePanel = &root.AddChild("HomePanel");
  gamePanel = &root.AddChild("GamePanel");
  Stretch(*gamePanel);
  Node& table = gamePanel->AddChild("Table");
  Stretch(table);
  Node& placeHolders = table.AddChild("PlaceHolders");
  Stretch(placeHolders);
  Node& pyramid = placeHolders.AddChild("Pyramid");
  Stretch(pyramid);
  for (int s = 0; s < 28; ++s) pyramid.AddChild("Slot " + std::to_string(s)).AddComponent<TopPlaceHolderData>();
  auto& top = pyramid.AddComponent<TopPlaceAlignmentScript>();
  Node& bottomGroup = placeHolders.AddChild("StockAndWaste");
  Stretch(bottomGroup);
  bottomGroup.AddChild("Stock");
  bottomGroup.AddChild("Waste");
  auto& bottom = bottomGroup.AddComponent<BottomPlaceAlignmentScript>();
  Node& dealer = table.AddChild("dealerDeck");
  dealer.anchoredPosition = {0, -560};
  Node& cardsParent = table.AddChild("MainCardsParent");
  Stretch(cardsParent);

  game = &gamePanel->AddComponent<GameScript>();
  back = &gamePanel->AddComponent<AndroidBackGame>();
  rows = &gamePanel->AddComponent<RowAnimationScript>();
  rows->master = master;
  top.game = game;
  game->timeTxt = &AddText(*gamePanel, "TimeTxt");
  game->scoreTxt = &AddText(*gamePanel, "ScoreTxt");
  game->movesTxt = &AddText(*gamePanel, "MovesTxt");
  game->ShuffleBtn = &AddCountButton(table, "ShuffleBtn");
  game->GiftBtn = &AddCountButton(table, "GiftBtn");
  bottom.ShuffleBtn = game->ShuffleBtn;
  bottom.GiftBtn = game->GiftBtn;
  rowImg = &gamePanel->AddChild("RowImg");
  rowImg->AddComponent<Image>();
  auto& flash = rowImg->AddComponent<PlayRowClearScript>();
  for (int f = 0; f < 8; ++f) flash.rowImages.push_back(MakePicture("row" + std::to_string(f)));
  rowImg->SetActive(false);
  rows->RowImg = rowImg;

  // The panels the game opens over the table, hidden until asked for.
  auto panel = [&root](const char* name) {
    Node& p = root.AddChild(name);
    p.SetActive(false);
    return &p;
  };
  scene->HomePanel = homePanel;
  scene->GamePanel = gamePanel;
  scene->HowToPanel = panel("HowToPanel");
  scene->ConfirmPanel = panel("ConfirmPanel");
  scene->SettingsPanel = panel("SettingsPanel");
  scene->StatPanel = panel("StatPanel");
  scene->HelpPanel = panel("HelpPanel");
  scene->RatePanel = panel("RatePanel");
  scene->WinPanel = panel("WinPanel");
  homePanel->SetActive(false);

  master->_sceneHandle = scene;
  master->_cardsCreation = &creation;
  master->_deckManager = deck;
  master->_randomManager = &randomness;
  master->_soundHandle = &sound;
  master->_topPlaceHandle = &top;
  master->_bottomPlaceHandle = &bottom;
  master->PlaceHolders = &placeHolders;
  deck->dealerDeck = &dealer;
  deck->MainCardsParent = &cardsParent;
}

TableFixture::~TableFixture() { engine.reset(); }

void TableFixture::Boot() { engine->Boot(); }

void TableFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Step(kFrame);
}

void TableFixture::Run(double seconds) { Frames(int(std::lround(seconds / kFrame))); }

void TableFixture::StartGame(int totalPlayedBefore) {
  P().Set(Key::TotalPlayed, totalPlayedBefore);
  P().Set(Key::FirstTime, 0);
  Boot();
  // The deal takes about 1.7 s; its re-layout follows 0.5 s after it.
  Run(2.5);
  Sounds();
  prefs.writes.clear();
}

Card* TableFixture::CardAt(int index) const { return deck->cardsList.at(size_t(index)); }

Card* TableFixture::CardInSlot(int s) const { return CardAt(Slot(s).CardHolded); }

TopPlaceHolderData& TableFixture::Slot(int s) const { return *master->SlotData(s); }

Vec3 TableFixture::SlotPos(int s) const { return master->SlotPlaceholder(s)->LocalPosition(); }

Vec3 TableFixture::WastePos() const { return master->WastePlaceholder()->LocalPosition(); }

Vec3 TableFixture::StockPos() const { return master->StockPlaceholder()->LocalPosition(); }

Vec3 TableFixture::PosOf(const Card* card) { return card->GetNode().LocalPosition(); }

void TableFixture::EmptySlots(std::initializer_list<int> slots) {
  for (int s : slots) {
    Slot(s).IsEmpty = true;
    CardInSlot(s)->GetNode().SetLocalPosition({0, -5000, 0});
  }
  game->ClearUndoData();
  game->SetMemory();
}

void TableFixture::Draw(int n) {
  for (int i = 0; i < n; ++i) game->OpenOneTopCard();
}

}  // namespace velmora::testing
