// The game's table fixture, built into this test binary as well: the screen
// tests put their panels on the same minimal table scene.
#include "tests/game/TableFixture.cpp"
