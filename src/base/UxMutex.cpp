/*
 * Forwards lock and unlock to SDL's mutex calls on the one mutex made at construction.
 */
#include "base/UxMutex.h"

#include <SDL.h>

UxMutex::UxMutex() :
	mutex(SDL_CreateMutex())
{
}

UxMutex::~UxMutex()
{
	SDL_DestroyMutex(mutex);
}

void UxMutex::lock()
{
	SDL_mutexP(mutex);
}

void UxMutex::unlock()
{
	SDL_mutexV(mutex);
}
