// XM's own numbering (effect numbers, volume bytes) mapped into this
// system's, for peers whose libraries hand out XM values as read. The
// mapping is written from the XM format, not taken from our reader.
#ifndef QUIBBPEER_PEERXMMAPPING_H
#define QUIBBPEER_PEERXMMAPPING_H

class PeerXMMapping
{
public:
	// 0..64 to 0..255.
	static int volume(int value);
	// An XM effect number and operand to an internal effect and operand.
	static void effect(int xmEffect, int xmOperand, int& effect, int& operand);
	// The XM letter of an effect number ('0'..'9', 'A'..'Z'), -1 for none.
	static int effectNumber(char letter);
};

#endif
