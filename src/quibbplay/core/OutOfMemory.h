// Memory that runs out in a load, an unpack or a save is that operation's
// failure, not the program's: the operation's entry point runs its work
// through here and answers its own failure value. A container asked for an
// impossible size (std::length_error) has run out the same way. The work
// leaves nothing half-done when it is cut short: objects own what they
// allocate, and the caller's document changes only once nothing can fail.
#ifndef QUIBBPLAY_OUTOFMEMORY_H
#define QUIBBPLAY_OUTOFMEMORY_H

#include <new>
#include <stdexcept>
#include <type_traits>

class OutOfMemory
{
public:
	// What `work` answers, or `failure` when memory ran out on the way.
	template <class Work>
	static std::invoke_result_t<Work> failingWith(std::invoke_result_t<Work> failure, Work work)
	{
		try
		{
			return work();
		}
		catch (const std::bad_alloc&)
		{
			return failure;
		}
		catch (const std::length_error&)
		{
			return failure;
		}
	}
};

#endif
