// The base of the software effects: each renders one frame into a buffer
// of 3-byte pixels (red, green, blue), row after row, and advances with the
// time it is given.
#ifndef FX_FXABSTRACT_H
#define FX_FXABSTRACT_H

#include <cstdint>

class FXAbstract
{
public:
	virtual ~FXAbstract() {}

	// time: the elapsed time in the effect's own units.
	virtual void update(std::uint32_t time) {}
	virtual void render(std::uint8_t* buffer) = 0;
};

#endif
