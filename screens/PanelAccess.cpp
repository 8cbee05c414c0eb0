/*
 * Forwards clicks and close codes to the sound manager and the close dispatcher, and answers false
 * for the visibility of a null panel.
 */
#include "screens/PanelAccess.h"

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

}  // namespace velmora
