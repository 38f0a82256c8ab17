/*
 * Static conversions of XM's raw volume bytes, effect numbers and effect letters into this
 * system's volume scale and effect numbering.
 */
#include "PeerXMMapping.h"

int PeerXMMapping::volume(int value)
{
	// Clamps to 64 and rounds up, so 64 gives exactly 255 and 32 gives 128.
	return ((value > 64 ? 64 : value) * 261120 + 65535) >> 16;
}

void PeerXMMapping::effect(int xmEffect, int xmOperand, int& effect, int& operand)
{
	effect = 0;
	operand = 0;
	int high = xmOperand >> 4;
	int low = xmOperand & 15;
	// An effect with no case below, or above 0x1D, leaves both outputs 0.
	switch (xmEffect)
	{
	case 0x00:
		if (xmOperand)
		{
			effect = 0x20;
			operand = xmOperand;
		}
		return;
	case 0x0C:
	case 0x10:
		effect = xmEffect;
		operand = volume(xmOperand);
		return;
	case 0x0E:
		effect = 0x30 + high;
		operand = low;
		return;
	case 0x21:
		if (high == 1 || high == 2)
		{
			effect = 0x40 + high;
			operand = low;
		}
		return;
	case 0x12:
	case 0x13:
	case 0x16:
	case 0x17:
	case 0x18:
	case 0x1A:
	case 0x1C:
	case 0x1E:
	case 0x1F:
	case 0x20:
		return;
	default:
		if (xmEffect <= 0x1D)
		{
			effect = xmEffect;
			operand = xmOperand;
		}
		return;
	}
}

int PeerXMMapping::effectNumber(char letter)
{
	// For example, 'C' gives 12.
	if (letter >= '0' && letter <= '9')
		return letter - '0';
	if (letter >= 'A' && letter <= 'Z')
		return letter - 'A' + 10;
	return -1;
}
