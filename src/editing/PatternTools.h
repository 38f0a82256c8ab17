// The one place that knows a pattern cell's layout and how stored commands
// translate to the Fasttracker 2 (FT2) digits the user sees and types.
// A cell: note (0 empty, 1..120, 121 key off), instrument, then (effect,
// operand) per effect column, the volume column first, in the stored
// numbering (ModuleEffectCodes).
#ifndef TRACKER_EDITING_PATTERNTOOLS_H
#define TRACKER_EDITING_PATTERNTOOLS_H

#include "quibbplay/model/TXMPattern.h"

class PatternTools
{
public:
	PatternTools() : offset(-1), pairCounter(0), pattern(nullptr) {}

	// Valid when channel and row lie inside the pattern; otherwise every
	// get reads 0 and every set does nothing until the next valid position.
	void setPosition(TXMPattern* pattern, unsigned channel, unsigned row);
	bool isValid() const { return offset >= 0; }

	int getNote() const;
	void setNote(int note);
	int getInstrument() const;
	void setInstrument(int instrument);

	// Pair 0 (the volume column); the pair counter goes back to 0.
	void getFirstEffect(int& effect, int& operand);
	void setFirstEffect(int effect, int operand);
	// The pair after the counter's; the counter moves on to it.
	void getNextEffect(int& effect, int& operand);
	void setNextEffect(int effect, int operand);
	// Pair index directly (0 volume column, 1 effect column).
	void getEffect(int index, int& effect, int& operand) const;
	void setEffect(int index, int effect, int operand);

	// Stored effect and operand to an FT2 digit (0..35) and operand, in place.
	static void convertEffectsToFT2(int& effect, int& operand);
	// An FT2 digit and operand to the stored form, in place; a digit XM
	// does not know gives 0, 0.
	static void convertEffectsFromFT2(int& effect, int& operand);
	// The FT2 volume-column byte an FT2 effect can be written as; 0 when none.
	static int getVolumeFromEffect(int effect, int operand);
	// An FT2 volume-column byte to the stored effect and operand.
	static void convertVolumeToEffect(int volume, int& effect, int& operand);
	// A 0..255 volume snapped onto the 65 FT2 volume steps and back.
	static int normalizeVol(int volume);

	// 3 characters, then a terminator when asked (always for empty and
	// key-off notes).
	static void getNoteName(char* buffer, int note, bool terminate = true);
	// 1 character and a terminator.
	static void getEffectName(char* buffer, int effect);
	// 2 characters and a terminator.
	static void getVolumeName(char* buffer, int volume);
	// Exactly `digits` digits, high ones dropped, and a terminator.
	static char* convertToHex(char* buffer, unsigned value, int digits);
	static char* convertToDec(char* buffer, unsigned value, int digits);
	// Digits the value needs, at least 1.
	static int getHexNumDigits(unsigned value);
	static int getDecNumDigits(unsigned value);
	static int getNoteOffNote() { return NOTE_OFF; }

	static constexpr int NOTE_OFF = 121;
	// Glyphs of the pattern fonts.
	static constexpr char GLYPH_EMPTY = (char)244;
	static constexpr char GLYPH_KEY_OFF_LEFT = (char)241;
	static constexpr char GLYPH_KEY_OFF_MIDDLE = (char)242;
	static constexpr char GLYPH_KEY_OFF_RIGHT = (char)243;
	static constexpr char GLYPH_UNKNOWN_EFFECT = (char)250;
	static constexpr char GLYPH_FINE_DOWN = (char)253;
	static constexpr char GLYPH_FINE_UP = (char)254;

private:
	int offset;
	int pairCounter;
	TXMPattern* pattern;

	// The current cell; only while the offset is valid.
	TXMCell cell() const { return TXMCell(pattern->data + offset); }
	bool hasPair(int index) const;
};

#endif
