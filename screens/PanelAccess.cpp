#include "screens/PanelAccess.h"

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "platform/Node.h"
#include "screens/AndroidBackGame.h"
#include "table/SoundManagerScript.h"

namespace velmora {

void PanelAccess::PlayClick() const {
  if (sound) sound->PlayClickSound();
}

void PanelAccess::CloseThroughGamePanel(int i) const {
  if (gameBack) gameBack->BtnListener(i);
}

bool IsShown(const Node* panel) { return panel && panel->ActiveInHierarchy(); }

void PlayClick() {
  if (MasterScript::Instance && MasterScript::Instance->_soundHandle)
    MasterScript::Instance->_soundHandle->PlayClickSound();
}

SceneScript* Scenes() { return MasterScript::Instance ? MasterScript::Instance->_sceneHandle : nullptr; }

AndroidBackGame* GameBackHandler() {
  return GameScript::Instance ? GameScript::Instance->GetNode().GetComponent<AndroidBackGame>() : nullptr;
}

void CloseThroughGamePanel(int i) {
  if (AndroidBackGame* back = GameBackHandler()) back->BtnListener(i);
}

}  // namespace velmora
