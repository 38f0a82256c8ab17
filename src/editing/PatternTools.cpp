/*
 * Translates between the stored cell form and the FT2 digits the editor shows, and reads or writes
 * one cell at a time. setPosition fixes a byte offset into the pattern's data; every note,
 * instrument and effect-pair accessor then works through that offset, and every write goes through
 * storeCellByte. The first/next effect calls share one pair counter, so getNextEffect reads the
 * pair after the last first or next call. The static converters map effect and operand in place in
 * both directions, and between an effect and an FT2 volume-column byte. The name and number
 * helpers fill caller buffers with display characters.
 */
#include "editing/PatternTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>

namespace
{
	// FT2 effect digits that differ from the stored codes of the same place.
	const int FT2_EXTENDED = 0x0E;
	const int FT2_SPEED_TEMPO = 0x0F;
	const int FT2_KEY_OFF = 0x14;
	const int FT2_EXTRA_FINE = 0x21;

	// FT2 volume-column bytes: 0x10..0x50 set volume, then one kind per
	// high nibble with its operand in the low nibble.
	const int VOLUME_SET_FIRST = 0x10;
	const int VOLUME_SET_LAST = 0x50;
	const int VOLUME_SLIDE_DOWN = 0x60;
	const int VOLUME_SLIDE_UP = 0x70;
	const int VOLUME_FINE_DOWN = 0x80;
	const int VOLUME_FINE_UP = 0x90;
	const int VOLUME_VIBRATO_SPEED = 0xA0;
	const int VOLUME_VIBRATO_DEPTH = 0xB0;
	const int VOLUME_PANNING = 0xC0;
	const int VOLUME_PANNING_LEFT = 0xD0;
	const int VOLUME_PANNING_RIGHT = 0xE0;
	const int VOLUME_TONE_PORTAMENTO = 0xF0;

	const int FT2_VOLUME_MAX = 64;

	// 0..64 onto 0..255: 64 gives 255.
	int scaleFrom64(int value)
	{
		// value times 255/64 with the fraction rounded up (261120 is 255 × 65536 / 64): 32 gives
		// 127.5, so 128, and 64 gives 255.
		return (int)(((qb_sint64)value * 261120 + 0xFFFF) >> 16);
	}

	// 0..255 onto 0..64, rounding down.
	int scaleTo64(int value)
	{
		// 128 gives 8192 / 255 = 32; within 0..255 only 255 reaches 64.
		return (int)((qb_sint64)value * 64 / 255);
	}

	void set(int& effect, int& operand, int newEffect, int newOperand)
	{
		effect = newEffect;
		operand = newOperand;
	}

	// Codes 67, 68, 71 and 72: portamentos whose top operand bands are
	// fine (0xF0..0xFF) and extra fine (0xE0..0xEF) slides; `extraFineShift`
	// is how far the extra-fine operand is scaled down.
	void convertBandedPortamento(int& effect, int& operand, bool up, int extraFineShift)
	{
		// High nibble 1 for up and 2 for down in both the E and X forms. With extraFineShift 1,
		// operand 0xE6 gives X13, 0xF6 gives E16, and 0x40 stays a plain portamento of 0x40.
		const int base = up ? 0x10 : 0x20;
		const int low = operand & 0xF;
		if (operand == 0)
			set(effect, operand, 0, 0);
		else if (operand < 0xE0)
			set(effect, operand, up ? EffectPortamentoUp : EffectPortamentoDown, operand);
		else if (operand < 0xF0)
			set(effect, operand, FT2_EXTRA_FINE, base + (low >> extraFineShift));
		else
			set(effect, operand, FT2_EXTENDED, base + low);
	}

	// Codes 69 and 70: volume slides whose top bands are fine slides.
	void convertBandedVolumeSlide(int& effect, int& operand, bool up)
	{
		// 0xA0 and 0xB0 pick E sub-commands A and B. Up 0x20 gives a volume slide of 0x80 and down
		// 0x20 gives 0x08; 0xE8 up gives EA2 and 0xF8 up gives EA8.
		const int fine = up ? 0xA0 : 0xB0;
		const int low = operand & 0xF;
		if (operand == 0)
			set(effect, operand, 0, 0);
		else if (operand < 0xE0)
			// Up keeps only the low 8 bits of its operand above 0x3F.
			set(effect, operand, EffectVolumeSlide, up ? ((operand / 4) * 16) & 0xFF : (operand / 4) & 0xF);
		else if (operand < 0xF0)
			set(effect, operand, FT2_EXTENDED, fine + low / 4);
		else
			set(effect, operand, FT2_EXTENDED, fine + low);
	}

	void convertST3VolumeSlide(int& effect, int& operand)
	{
		// DxF (x not 0) becomes EAx, DFy (y neither 0 nor F) EBy, D0y a slide of 0y, and any other
		// operand keeps only x: 0x4F gives EA4, 0xF3 gives EB3, 0x32 gives a slide of 0x30, and
		// 0xFF falls in the first case as EAF.
		const int x = (operand >> 4) & 0xF;
		const int y = operand & 0xF;
		if (operand == 0)
			set(effect, operand, 0, 0);
		else if (y == 0xF && x != 0)
			set(effect, operand, FT2_EXTENDED, 0xA0 + x);
		else if (x == 0xF && y != 0 && y != 0xF)
			set(effect, operand, FT2_EXTENDED, 0xB0 + y);
		else if (x == 0)
			set(effect, operand, EffectVolumeSlide, y);
		else
			set(effect, operand, EffectVolumeSlide, x * 16);
	}

	// Only the low nibble is used, so callers can pass a whole value.
	void writeHexDigit(char* at, int value)
	{
		*at = "0123456789ABCDEF"[value & 0xF];
	}
}

void PatternTools::setPosition(TXMPattern* newPattern, unsigned channel, unsigned row)
{
	// On failure the pattern pointer stays as before; only the negative offset stops later
	// accesses.
	if (!newPattern || !newPattern->data || channel >= newPattern->channels || row >= newPattern->rows)
	{
		offset = -1;
		return;
	}
	pattern = newPattern;
	// Byte offset of the cell's first byte; cell() reads from pattern->data at it.
	offset = (int)(row * newPattern->rowSize() + channel * newPattern->cellSize());
}

int PatternTools::getNote() const
{
	return offset < 0 ? 0 : cell().note();
}

void PatternTools::setNote(int note)
{
	if (offset >= 0)
		storeCellByte(cell().note(), (qb_ubyte)note);
}

int PatternTools::getInstrument() const
{
	return offset < 0 ? 0 : cell().instrument();
}

void PatternTools::setInstrument(int instrument)
{
	if (offset >= 0)
		storeCellByte(cell().instrument(), (qb_ubyte)instrument);
}

bool PatternTools::hasPair(int index) const
{
	// The index must be below the pattern's effect column count, so getNextEffect past the last
	// pair reads 0, 0 and setNextEffect writes nothing, while the counter still grows.
	return offset >= 0 && index >= 0 && index < pattern->effectColumns;
}

void PatternTools::getEffect(int index, int& effect, int& operand) const
{
	const bool valid = hasPair(index);
	effect = valid ? cell().effect((qb_uint32)index) : 0;
	operand = valid ? cell().operand((qb_uint32)index) : 0;
}

void PatternTools::setEffect(int index, int effect, int operand)
{
	if (!hasPair(index))
		return;
	storeCellByte(cell().effect((qb_uint32)index), (qb_ubyte)effect);
	storeCellByte(cell().operand((qb_uint32)index), (qb_ubyte)operand);
}

void PatternTools::getFirstEffect(int& effect, int& operand)
{
	pairCounter = 0;
	getEffect(pairCounter, effect, operand);
}

void PatternTools::setFirstEffect(int effect, int operand)
{
	pairCounter = 0;
	setEffect(pairCounter, effect, operand);
}

void PatternTools::getNextEffect(int& effect, int& operand)
{
	pairCounter++;
	getEffect(pairCounter, effect, operand);
}

void PatternTools::setNextEffect(int effect, int operand)
{
	pairCounter++;
	setEffect(pairCounter, effect, operand);
}

void PatternTools::convertEffectsToFT2(int& effect, int& operand)
{
	switch (effect)
	{
		case EffectPortamentoUp: case EffectPortamentoDown: case EffectTonePortamento: case EffectVibrato:
		case EffectTonePortamentoVolumeSlide: case EffectVibratoVolumeSlide: case EffectTremolo:
		case EffectSetPanning: case EffectSampleOffset: case EffectVolumeSlide: case EffectPositionJump:
		case EffectPatternBreak: case FT2_EXTENDED: case EffectSetSpeedOrTempo: case EffectGlobalVolumeSlide:
		case EffectKeyOff: case EffectSetEnvelopePosition: case EffectPanningSlide: case EffectMultiRetrigger:
		case EffectTremor:
			// These commands keep both digit and operand as stored.
			break;
		case EffectSetVolume: case EffectSetGlobalVolume:
			// Stored 0..255 onto FT2's 0..64: 128 gives 32.
			operand = scaleTo64(operand);
			break;
		case EffectSetTempo:
			// An F operand of 0x20 and above is a tempo, so a tempo is raised to at least 0x20 and
			// a speed capped at 0x1F, keeping each on its own side; operand 0 gives the empty
			// command instead of F00.
			if (operand == 0)
				set(effect, operand, 0, 0);
			else
				set(effect, operand, FT2_SPEED_TEMPO, std::max(operand, 0x20));
			break;
		case EffectSetSpeed:
			if (operand == 0)
				set(effect, operand, 0, 0);
			else
				set(effect, operand, FT2_SPEED_TEMPO, std::min(operand, 0x1F));
			break;
		case EffectLongSampleOffset:
			// The operand is kept unchanged.
			effect = EffectSampleOffset;
			break;
		case EffectArpeggio:
			// Digit 0 with its operand is the arpeggio; an operand of 0 leaves the empty command.
			effect = 0;
			break;
		case EffectPositionJumpWithRow:
			effect = EffectPositionJump;
			break;
		case EffectST3PortamentoUp: case EffectST3PortamentoDown:
			convertBandedPortamento(effect, operand, effect == EffectST3PortamentoUp, 1);
			break;
		case EffectVolumeSlideUp: case EffectVolumeSlideDown:
			convertBandedVolumeSlide(effect, operand, effect == EffectVolumeSlideUp);
			break;
		case EffectFinePortamentoCapableUp: case EffectFinePortamentoCapableDown:
			convertBandedPortamento(effect, operand, effect == EffectFinePortamentoCapableUp, 0);
			break;
		case EffectST3VolumeSlide:
			convertST3VolumeSlide(effect, operand);
			break;
		// Operand divided by 4 and capped at 15: 0x20 gives EA8 up or EB8 down, and 0xFF gives
		// EAF.
		case EffectFineVolumeSlideUp255: case EffectFineVolumeSlideDown255:
			set(effect, operand, FT2_EXTENDED,
				(effect == EffectFineVolumeSlideUp255 ? 0xA0 : 0xB0) + std::min(operand / 4, 15));
			break;
		case EffectPortamentoUpPeriodUnits: case EffectPortamentoDownPeriodUnits:
			set(effect, operand, effect == EffectPortamentoUpPeriodUnits ? EffectPortamentoUp : EffectPortamentoDown,
				operand / 4);
			break;
		case EffectKeyOffAtTick:
			effect = FT2_KEY_OFF;
			break;
		case EffectExtraFinePortamentoUp: case EffectExtraFinePortamentoDown:
			set(effect, operand, FT2_EXTRA_FINE,
				(effect == EffectExtraFinePortamentoUp ? 0x10 : 0x20) + (operand & 0xF));
			break;
		default:
			// The extended codes run in sub-command order: EffectExtendedBase + 5 with operand
			// 0x23 gives E53, keeping only the operand's low nibble. Any other code not handled
			// above is dropped to 0, 0.
			if (effect >= EffectExtendedBase && effect <= EffectExtendedLast)
				set(effect, operand, FT2_EXTENDED, (effect - EffectExtendedBase) * 16 + (operand & 0xF));
			else
				set(effect, operand, 0, 0);
			break;
	}
}

void PatternTools::convertEffectsFromFT2(int& effect, int& operand)
{
	if (!LoaderToolkit::isValidXMEffect(effect))
	{
		set(effect, operand, 0, 0);
		return;
	}
	switch (effect)
	{
		case 0:
			// 000 stays empty; only a nonzero operand becomes an arpeggio.
			if (operand != 0)
				effect = EffectArpeggio;
			break;
		case EffectSetVolume: case EffectSetGlobalVolume:
			// Clamped to 64 first, then 0..64 onto 0..255, so 0x40 and above give 255.
			operand = scaleFrom64(std::min(operand, FT2_VOLUME_MAX));
			break;
		case FT2_EXTENDED:
			set(effect, operand, EffectExtendedBase + ((operand >> 4) & 0xF), operand & 0xF);
			break;
		case FT2_EXTRA_FINE:
			// X0y and X3y..XFy give codes the pattern editor corrects.
			set(effect, operand, 0x40 + ((operand >> 4) & 0xF), operand & 0xF);
			break;
		default:
			break;
	}
}

int PatternTools::getVolumeFromEffect(int effect, int operand)
{
	// Each volume byte holds one nibble of data, so an operand with both nibbles in use may have
	// no form.
	const int high = (operand >> 4) & 0xF;
	const int low = operand & 0xF;
	switch (effect)
	{
		case EffectTonePortamento:
			return VOLUME_TONE_PORTAMENTO + high;
		case EffectVibrato:
			// Vibrato 04 gives depth byte 0xB4, 40 gives speed byte 0xA4, and 45 gives 0.
			if (operand < 0x10)
				return VOLUME_VIBRATO_DEPTH + operand;
			return low ? 0 : VOLUME_VIBRATO_SPEED + high;
		case EffectSetPanning:
			return VOLUME_PANNING + high;
		case EffectVolumeSlide:
			// An empty slide becomes 0x60; with both nibbles set the low (down) one wins, so 0x23
			// gives 0x63.
			if (operand == 0)
				return VOLUME_SLIDE_DOWN;
			return low ? VOLUME_SLIDE_DOWN + low : VOLUME_SLIDE_UP + high;
		case EffectSetVolume:
			// Expects the FT2 operand 0..64, giving 0x10..0x50.
			return (operand + VOLUME_SET_FIRST) & 0xFF;
		case FT2_EXTENDED:
			// EAx becomes fine up 0x9x and EBx fine down 0x8x; every other E command gives 0.
			if (high == 0xA)
				return VOLUME_FINE_UP + low;
			return high == 0xB ? VOLUME_FINE_DOWN + low : 0;
		case EffectPanningSlide:
			// Same choice as the volume slide: an empty slide gives 0xD0 and the low nibble wins,
			// so 0x23 gives 0xD3.
			if (operand == 0)
				return VOLUME_PANNING_LEFT;
			return low ? VOLUME_PANNING_LEFT + low : VOLUME_PANNING_RIGHT + high;
		default:
			return 0;
	}
}

void PatternTools::convertVolumeToEffect(int volume, int& effect, int& operand)
{
	// 0x10..0x50 is a volume of 0..64, scaled to 0..255: 0x30 gives 128.
	if (volume >= VOLUME_SET_FIRST && volume <= VOLUME_SET_LAST)
	{
		set(effect, operand, EffectSetVolume, scaleFrom64(volume - VOLUME_SET_FIRST));
		return;
	}
	const int x = volume & 0xF;
	// Bytes below 0x10 and 0x51..0x5F reach the default and clear the pair.
	switch (volume & ~0xF)
	{
		case VOLUME_SLIDE_DOWN: set(effect, operand, EffectVolumeSlide, x); break;
		case VOLUME_SLIDE_UP: set(effect, operand, EffectVolumeSlide, x * 16); break;
		case VOLUME_FINE_DOWN: set(effect, operand, EffectFineVolumeSlideDown, x); break;
		case VOLUME_FINE_UP: set(effect, operand, EffectFineVolumeSlideUp, x); break;
		case VOLUME_VIBRATO_SPEED: set(effect, operand, EffectVibrato, x * 16); break;
		case VOLUME_VIBRATO_DEPTH: set(effect, operand, EffectVibrato, x); break;
		// One nibble onto 0..255 panning: 0xF gives 255 and 0x8 gives 136.
		case VOLUME_PANNING: set(effect, operand, EffectSetPanning, x * 17); break;
		case VOLUME_PANNING_LEFT: set(effect, operand, EffectPanningSlide, x); break;
		case VOLUME_PANNING_RIGHT: set(effect, operand, EffectPanningSlide, x * 16); break;
		case VOLUME_TONE_PORTAMENTO: set(effect, operand, EffectTonePortamento, x * 16); break;
		default: set(effect, operand, 0, 0); break;
	}
}

int PatternTools::normalizeVol(int volume)
{
	// A value whose low 26 bits exceed 254 snaps to step 64 (255); others round down, then up: 130
	// gives step 32 and so 128.
	const int step = (volume & 0x3FFFFFF) > 254 ? FT2_VOLUME_MAX : scaleTo64(volume);
	return scaleFrom64(step);
}

void PatternTools::getNoteName(char* buffer, int note, bool terminate)
{
	static const char names[12][3] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
	if (note <= 0)
	{
		buffer[0] = buffer[1] = buffer[2] = GLYPH_EMPTY;
		buffer[3] = 0;
		return;
	}
	if (note >= NOTE_OFF)
	{
		buffer[0] = GLYPH_KEY_OFF_LEFT;
		buffer[1] = GLYPH_KEY_OFF_MIDDLE;
		buffer[2] = GLYPH_KEY_OFF_RIGHT;
		buffer[3] = 0;
		return;
	}
	// Note 49 gives "C-4" and 120 gives "B-9"; without terminate only 3 characters are written.
	buffer[0] = names[(note - 1) % 12][0];
	buffer[1] = names[(note - 1) % 12][1];
	buffer[2] = (char)('0' + (note - 1) / 12);
	if (terminate)
		buffer[3] = 0;
}

void PatternTools::getEffectName(char* buffer, int effect)
{
	static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	// 0..9, then A..Z for 10..35 (20 gives K); anything else shows the unknown glyph.
	buffer[0] = effect >= 0 && effect < 36 ? digits[effect] : GLYPH_UNKNOWN_EFFECT;
	buffer[1] = 0;
}

void PatternTools::getVolumeName(char* buffer, int volume)
{
	// The kind shown for the high nibbles 6..F; 5 has none.
	static const char kinds[10] = {'-', '+', GLYPH_FINE_DOWN, GLYPH_FINE_UP, 'S', 'V', 'P', '<', '>', 'M'};
	// Terminator first; convertToHex rewrites it at the same index.
	buffer[2] = 0;
	if (volume < VOLUME_SET_FIRST)
	{
		buffer[0] = buffer[1] = GLYPH_EMPTY;
		return;
	}
	if (volume <= VOLUME_SET_LAST)
	{
		// 0x50 shows 40, the highest FT2 volume.
		convertToHex(buffer, (unsigned)(volume - VOLUME_SET_FIRST), 2);
		return;
	}
	// Bytes 0x51..0x5F (never made by the conversions) get their second
	// character only.
	const int kind = std::min(volume >> 4, 0xF);
	if (kind >= 6)
		buffer[0] = kinds[kind - 6];
	writeHexDigit(buffer + 1, volume);
}

char* PatternTools::convertToHex(char* buffer, unsigned value, int digits)
{
	for (int i = 0; i < digits; i++)
	{
		// Position i shows nibble digits-1-i; nibbles 8 and up read 0 instead of shifting a 32-bit
		// value by 32 or more. 0x1AB with 2 digits gives "AB".
		const int nibble = digits - 1 - i;
		writeHexDigit(buffer + i, nibble < 8 ? (int)(value >> (nibble * 4)) : 0);
	}
	// The buffer must hold digits + 1 characters; digits of 0 or less write only the terminator.
	buffer[std::max(digits, 0)] = 0;
	return buffer;
}

char* PatternTools::convertToDec(char* buffer, unsigned value, int digits)
{
	for (int i = 0; i < digits; i++)
	{
		qb_uint64 divisor = 1;
		// divisor grows to 10^(digits-1-i) but stops once it exceeds value, where the digit is 0
		// either way, so it cannot overflow on long widths. 7 with 3 digits gives "007"; 1234 with
		// 2 gives "34".
		for (int k = 0; k < digits - 1 - i && divisor <= value; k++)
			divisor *= 10;
		buffer[i] = (char)('0' + (value / divisor) % 10);
	}
	buffer[std::max(digits, 0)] = 0;
	return buffer;
}

int PatternTools::getHexNumDigits(unsigned value)
{
	int digits = 1;
	// 0 gives 1 and 0x100 gives 3.
	while (value >>= 4)
		digits++;
	return digits;
}

int PatternTools::getDecNumDigits(unsigned value)
{
	int digits = 1;
	while (value /= 10)
		digits++;
	return digits;
}
