// Turning pattern cells of the internal effect numbering into XM events, as
// every writer stores them (XM and MOD songs, pattern and track files).
//
// XM lacks many commands that other formats have (tempo and global-volume
// slides with fine forms, slides with their own memories, a BPM scale). The
// conversion rewrites them as absolute XM commands, which needs the state
// playback would have reached: TWorkBuffers carries per-channel effect
// memories and the song-wide values from cell to cell and from pattern to
// pattern for one save operation.
#ifndef QUIBBPLAY_PATTERNCONVERSION_H
#define QUIBBPLAY_PATTERNCONVERSION_H

#include "quibbplay/core/BasicTypes.h"

class XModule;
struct TXMPattern;

// One XM event: note (0 none, 1..96, 97 key off), instrument, volume-column
// byte, XM effect number (0..35) and operand.
struct TXMEvent
{
	qb_ubyte note;
	qb_ubyte instrument;
	qb_ubyte volume;
	qb_ubyte effect;
	qb_ubyte operand;
};

struct TWorkBuffers
{
	static constexpr qb_sint32 CHANNELS = 256;

	// Added to every note played with an instrument (index: instrument - 1).
	qb_sint32 noteShift[256];
	qb_ubyte arpeggioMemory[CHANNELS];
	qb_ubyte volumeSlideMemory[CHANNELS];
	qb_ubyte globalVolumeSlideMemory[CHANNELS];
	qb_ubyte portamentoMemory[CHANNELS];
	qb_ubyte tempoSlideMemory[CHANNELS];
	// On the XM scale 0..64.
	qb_sint32 globalVolume;
	qb_sint32 bpm;
	// 125 lets BPM values pass unscaled.
	qb_sint32 tempoBase;
	qb_sint32 ticksPerRow;
	qb_ubyte lastInstrument[CHANNELS];
	qb_ubyte lastNote[CHANNELS];

	// Everything zeroed, then the song-wide defaults.
	void reset();
	// As reset(), but the note shifts stay.
	void resetState();
};

// XM effect numbers that have no hexadecimal digit of their own.
enum XMEffectNumbers
{
	XMEffectArpeggio = 0x00,
	XMEffectPortamentoUp = 0x01,
	XMEffectPortamentoDown = 0x02,
	XMEffectTonePortamento = 0x03,
	XMEffectVibrato = 0x04,
	XMEffectTonePortamentoVolumeSlide = 0x05,
	XMEffectVibratoVolumeSlide = 0x06,
	XMEffectSetPanning = 0x08,
	XMEffectSampleOffset = 0x09,
	XMEffectVolumeSlide = 0x0A,
	XMEffectPositionJump = 0x0B,
	XMEffectSetVolume = 0x0C,
	XMEffectPatternBreak = 0x0D,
	XMEffectExtended = 0x0E,
	XMEffectSetSpeed = 0x0F,
	XMEffectSetGlobalVolume = 16,      // G
	XMEffectGlobalVolumeSlide = 17,    // H
	XMEffectKeyOff = 20,               // K
	XMEffectPanningSlide = 25,         // P
	XMEffectExtraFinePortamento = 33   // X
};

// Maps one internal (effect, operand) pair onto one XM effect; (0, 0) when
// nothing is to be written. The channel (0..255) selects the memories; a
// channel outside them neither recalls nor remembers anything. tempoSlides
// enables rewriting tempo slides as absolute tempos.
void convertEffect(qb_ubyte effect, qb_ubyte operand, qb_ubyte& outEffect, qb_ubyte& outOperand,
	qb_sint32 channel, TWorkBuffers& workBuffers, bool tempoSlides);

// The XM volume-column byte expressing an XM effect, 0 when none does.
qb_ubyte convertToVolume(qb_ubyte xmEffect, qb_ubyte operand);

// Converts a pattern into a grid of `width` events per row (zeroed by the
// caller, max(rows, 1) rows). The module may be null (pattern and track
// files): then there is no state reset, no tempo-slide rewriting and no
// format-specific rule. The last argument is unused. Returns 0.
qb_sint32 convertPattern(const XModule* module, const TXMPattern* pattern, TXMEvent* grid, qb_sint32 width,
	TWorkBuffers& workBuffers, bool flag = false);

// XM's pattern packing of rows x channels events, row after row: an event
// with all five fields set as its five bytes, any other as a byte 0x80 with
// one bit per nonzero field (note, instrument, volume, effect, operand)
// followed by those fields. `out` needs 5 bytes an event; returns the
// packed length.
qb_uint32 packPattern(const TXMEvent* events, qb_ubyte* out, qb_uint32 rows, qb_uint32 channels);

#endif
