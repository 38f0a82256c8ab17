// The event wait under the dummy video driver: the ticker runs on the
// waiting thread and its event is taken; a signal ends the wait under way
// and every later one until the waits are resumed.
#include "ui/sdl/SDL_EventWait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace
{
	constexpr Uint8 TICK_CODE = 7;
	std::thread::id tickThread;

	void tick()
	{
		tickThread = std::this_thread::get_id();
		SDL_Event event {};
		event.type = SDL_USEREVENT;
		event.user.code = TICK_CODE;
		SDL_PushEvent(&event);
	}

	void endWaits(int)
	{
		SDL_endEventWaits();
	}

	class EventWaitTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 0);
			ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
		}

		void TearDown() override
		{
			SDL_setEventWaitTicker(0, nullptr);
			SDL_resumeEventWaits();
			SDL_Quit();
		}
	};
}

TEST_F(EventWaitTest, TheTickerRunsOnTheWaitingThreadAndItsEventIsTaken)
{
	tickThread = std::thread::id();
	SDL_setEventWaitTicker(5, tick);
	SDL_Event event;
	ASSERT_TRUE(SDL_waitForEvent(event));
	EXPECT_EQ(SDL_USEREVENT, event.type);
	EXPECT_EQ(TICK_CODE, event.user.code);
	EXPECT_EQ(std::this_thread::get_id(), tickThread);
}

TEST_F(EventWaitTest, ASignalEndsTheWaitUnderWayAndLaterOnesUntilResumed)
{
	struct sigaction action {}, previous {};
	action.sa_handler = endWaits;
	sigemptyset(&action.sa_mask);
	ASSERT_EQ(0, sigaction(SIGUSR1, &action, &previous));
	const pthread_t waiter = pthread_self();
	std::thread signaller([waiter] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		pthread_kill(waiter, SIGUSR1);
	});
	SDL_Event event;
	EXPECT_FALSE(SDL_waitForEvent(event));
	signaller.join();
	sigaction(SIGUSR1, &previous, nullptr);

	SDL_Event quit {};
	quit.type = SDL_QUIT;
	ASSERT_EQ(0, SDL_PushEvent(&quit));
	EXPECT_FALSE(SDL_waitForEvent(event));
	SDL_resumeEventWaits();
	ASSERT_TRUE(SDL_waitForEvent(event));
	EXPECT_EQ(SDL_QUIT, event.type);
}
