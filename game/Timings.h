#pragma once
// Every fixed duration of the table, in seconds, in one place.

namespace velmora::timings {

inline constexpr double kDealInterval = 0.03;    // between two cards of the deal
inline constexpr double kDealMove = 0.3;         // a dealt card's flight
inline constexpr double kDealSetupWait = 0.01;   // between the deal's set-up steps
inline constexpr double kRealignDelay = 0.5;     // re-layout after the deal
inline constexpr double kClockTick = 1.0;
inline constexpr int kClockPenaltyEvery = 10;    // seconds per clock penalty
inline constexpr int kClockPenalty = 50;

inline constexpr double kReturnToPlace = 0.03;   // a card that found no partner
inline constexpr double kPairSlide = 0.15;       // first card of a pair onto the second
inline constexpr double kKingDelay = 0.02;
inline constexpr double kLift = 0.2;             // fly-off: rise and spread
inline constexpr double kFall = 1.5;             // fly-off: fall off the screen
inline constexpr float kLiftHeight = 100;
inline constexpr float kSpread = 100;

inline constexpr double kDrawMove = 0.1;         // stock card onto the waste
inline constexpr double kRecycleMove = 0.05;     // waste card back to the stock

// Each card flies from its old slot to its new one; play goes on when all
// have landed, so no card is picked up in flight.
inline constexpr double kShuffleTravel = 0.3;

inline constexpr double kWinDelay = 1.5;
inline constexpr double kRowFlashFrame = 0.06;

inline constexpr double kPopupDelay = 0.2;       // a panel opened over the table
inline constexpr double kRateToWin = 1.0;

inline constexpr int kRemovalScore = 100;
inline constexpr int kRecycleCost = 100;
inline constexpr int kUndoCost = 200;

}  // namespace velmora::timings
