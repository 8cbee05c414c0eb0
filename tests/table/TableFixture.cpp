// The table scene shared with the game's tests, built into this test binary
// as well (each test folder is its own binary).
#include "tests/game/TableFixture.cpp"  // NOLINT(bugprone-suspicious-include)
