// A re-entrant lock over an SDL mutex: the thread that holds it may lock it
// again and then unlocks it as often (the quit path takes the UI lock a
// second time from inside an event handler).
#ifndef UI_BASE_UXMUTEX_H
#define UI_BASE_UXMUTEX_H

struct SDL_mutex;

class UxMutex
{
public:
	UxMutex();
	~UxMutex();

	UxMutex(const UxMutex&) = delete;
	UxMutex& operator=(const UxMutex&) = delete;

	void lock();
	void unlock();

private:
	SDL_mutex* mutex;
};

#endif
