// The stage of tests that run the nested modal loop: SDL's video (dummy
// driver) and timer, the event router on a screen in memory, and a
// watchdog that ends a run whose loop is never answered.
#ifndef QUIBBTEST_UI_MODALLOOPFIXTURE_H
#define QUIBBTEST_UI_MODALLOOPFIXTURE_H

#include "ScreenFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

class ModalLoopFixture : public ::testing::Test
{
protected:
	// Far beyond any run that is answered.
	static constexpr Uint32 WATCHDOG_MS = 20000;

	void SetUp() override;
	void TearDown() override;

	ScreenFixture stage;

private:
	SDL_TimerID watchdog = nullptr;
};

#endif
