// One event of a fixture's packed pattern: its row, channel and the fields
// it carries; fields at -1 are left out. The effect's parameter bytes
// follow it as given (its one operand in most formats; 0 when none given).
#ifndef QUIBBTESTS_PACKEDEVENTSPEC_H
#define QUIBBTESTS_PACKEDEVENTSPEC_H

#include <cstdint>
#include <vector>

struct PackedEventSpec
{
	int row;
	uint8_t channel;
	int note = -1;
	int instrument = -1;
	int volume = -1;
	int effect = -1;
	std::vector<uint8_t> parameters = {};

	uint8_t operand() const { return parameters.empty() ? 0 : parameters[0]; }
};

#endif
