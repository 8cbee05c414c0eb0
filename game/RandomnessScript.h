#pragma once
// Deal orders: the two fixed deals of the first games, then shuffled decks
// with cards of equal value pushed apart. With "Winnable deals only" on,
// random deals are drawn from the same random stream until the solver
// proves one winnable (the solving runs off the frame, through the worker).

#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"

namespace velmora {

class RandomnessScript : public Component {
 public:
  // Deals drawn before giving up and taking the last (never seen in practice:
  // about one random deal in twenty is lost).
  static constexpr int kMaxWinnableAttempts = 100;
  static constexpr int64_t kDealNodeBudget = 4'000'000;

  // The deal chosen beforehand (see ChooseWinnableDeal), else as the game stands.
  std::vector<int> GetPyramidSequence();
  static std::vector<int> GetPreDef(int i);
  std::vector<int> GetNot3();
  // The spreading passes alone, applied to a list in place.
  static void SpreadEqualValues(std::vector<int>& list);

  // Whether the next deal is random and must be proved winnable first.
  bool WantsWinnableDeal();
  // Starts drawing and solving deals; Choosing() stays true until one is chosen.
  void ChooseWinnableDeal();
  bool Choosing() const { return choosing_; }
  // Deals drawn for the last choice.
  int Attempts() const { return attempts_; }

  void OnDestroy() override;

 private:
  void TryNextDeal();

  std::optional<std::vector<int>> chosen_;
  bool choosing_ = false;
  int attempts_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmora
