// Fixed-width integer types of the player library and its assertion macro.
#ifndef QUIBBPLAY_BASICTYPES_H
#define QUIBBPLAY_BASICTYPES_H

#include <cstdint>

typedef uint8_t qb_ubyte;
typedef int8_t qb_sbyte;
typedef uint16_t qb_uword;
typedef int16_t qb_sword;
typedef uint32_t qb_uint32;
typedef int32_t qb_sint32;
typedef uint32_t qb_dword;
typedef uint64_t qb_uint64;
typedef int64_t qb_sint64;

// Paths handed to the player library use the platform's narrow characters.
typedef char SYSCHAR;

// Invariants that must hold whatever the input; a failure names the source
// file and line and stops the program.
[[noreturn]] void qbAssertFailed(const char* expression, const char* file, int line);

#define QB_ASSERT(expression) \
	((expression) ? (void)0 : qbAssertFailed(#expression, __FILE__, __LINE__))

#endif
