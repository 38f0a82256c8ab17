/*
 * Converts patterns in the internal effect numbering into XM events, then packs them.
 * convertPattern walks the pattern row by row and channel by channel. convertNote resolves each
 * note against the channel's instrument and note memories, and convertEffect maps every effect
 * column to one XM effect. With two or more columns, placeEntries shares those results between the
 * event's volume and effect columns, and song-wide commands that find no room move on to the next
 * cell. When a module is given, prepareState first replays the orders before the pattern's first
 * appearance into the shared TWorkBuffers. packPattern then turns the finished grid into XM's
 * packed bytes.
 */
#include "quibbplay/formats/PatternConversion.h"

#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
	// A BPM scale factor at this value leaves tempos as they are.
	const qb_sint32 TEMPO_BASE_NEUTRAL = 125;
	// Defaults that resetState installs. prepareState replaces the BPM and ticks per row with the
	// module header's tempo and speed when those are nonzero.
	const qb_sint32 DEFAULT_BPM = 125;
	const qb_sint32 DEFAULT_TICKS_PER_ROW = 6;
	const qb_sint32 MAX_XM_VOLUME = 64;
	// scaledBPM and slideTempo keep every tempo they produce within this range, so an F command
	// reads the result as a tempo and not as a speed.
	const qb_sint32 MIN_BPM = 32;
	const qb_sint32 MAX_BPM = 255;
	// Operands of 0x0F and 0x16 from here on are tempos, below are speeds.
	const qb_ubyte FIRST_TEMPO = 0x20;
	// The largest speed written for EffectSetSpeed. Larger operands are cut to it, because from
	// 0x20 on an F operand means a tempo.
	const qb_ubyte MAX_SPEED = 31;
	// Operands of the slides above this are their fine and extra fine forms.
	const qb_ubyte LAST_COARSE_SLIDE = 0xDF;
	const qb_ubyte NOTE_XM_LAST = XMLayout::NOTE_LAST;
	const qb_ubyte NOTE_XM_KEY_OFF = XMLayout::NOTE_KEY_OFF;
	// A packed event's mask when every field is present: the event is then
	// stored unpacked.
	const qb_ubyte ALL_FIELDS = (1 << XMLayout::EVENT_SIZE) - 1;

	// The upper and lower nibble of a byte: for 0xE3, high gives 0xE and low gives 3.
	qb_ubyte high(qb_ubyte value) { return value >> 4; }
	qb_ubyte low(qb_ubyte value) { return value & 15; }

	// Rescales 0..255 onto 0..64 and truncates: 255 gives 64, 128 gives 32 and 3 gives 0.
	qb_ubyte toXMVolume(qb_uint32 volume) { return (qb_ubyte)(volume * 64 / 255); }

	// A tempo of `a` scaled by the factor `b` / 125, limited to what XM's F
	// takes as a tempo.
	qb_ubyte scaledBPM(qb_sint32 a, qb_sint32 b)
	{
		// Worked example: a tempo of 150 at a factor of 100 gives 256 × 100 × 150 = 3840000, then
		// / 125 = 30720, then / 256 = 120. The product is formed in 64 bits.
		qb_sint64 q = ((qb_sint64)256 * a * b) / 125 / 256;
		if (q > MAX_BPM)
			return MAX_BPM;
		if (q < MIN_BPM)
			return MIN_BPM;
		return (qb_ubyte)q;
	}

	// A nonzero operand is remembered for the channel, 0 recalls it.
	qb_ubyte recall(qb_ubyte* memory, qb_sint32 channel, qb_ubyte operand)
	{
		// A channel outside the memories passes the operand through unchanged. A 0 then stays 0,
		// and the caller writes nothing.
		if (channel < 0 || channel >= TWorkBuffers::CHANNELS)
			return operand;
		if (operand)
			memory[channel] = operand;
		return memory[channel];
	}

	// Refers to the caller's effect and operand bytes, so a helper that receives an Output by
	// value still writes into the caller's event.
	struct Output
	{
		qb_ubyte& effect;
		qb_ubyte& operand;

		void set(qb_ubyte e, qb_ubyte o)
		{
			effect = e;
			operand = o;
		}
	};

	// Portamentos with fine (0xFy) and extra fine (0xEy) forms. Some formats
	// count extra fine steps in half units.
	void convertPortamento(qb_ubyte v, bool up, bool halfExtraFine, Output out)
	{
		// In both the fine and the extra fine form the high nibble carries the direction: 0x1y is
		// up and 0x2y is down, giving E1y/E2y or X1y/X2y.
		const qb_ubyte form = up ? 0x10 : 0x20;
		// Example: an upward v = 0xF4 gives E 0x14. An upward v = 0xE8 with halfExtraFine gives X
		// 0x14. v = 0x30 gives effect 1 with operand 0x30.
		if (v <= LAST_COARSE_SLIDE)
			out.set(up ? XMEffectPortamentoUp : XMEffectPortamentoDown, v);
		else if (high(v) == 0xE)
			out.set(XMEffectExtraFinePortamento, form + (halfExtraFine ? low(v) / 2 : low(v)));
		else
			out.set(XMEffectExtended, form + low(v));
	}

	// Volume slides in 0..255 units with fine and extra fine forms.
	void convertVolumeSlide255(qb_ubyte v, bool up, Output out)
	{
		const qb_ubyte fine = up ? 0xA0 : 0xB0;
		// Above 0xDF the high nibble picks the form. The extra fine 0xEy is quartered like a
		// coarse amount; the fine 0xFy is passed as it is.
		if (v <= LAST_COARSE_SLIDE)
		{
			// Coarse amounts are quartered to fit XM's nibble: v = 40 gives A 0xA0 upward and A
			// 0x0A downward. From v = 60 on, the nibble stays at 15.
			const qb_ubyte amount = (qb_ubyte)std::min(v / 4, 15);
			out.set(XMEffectVolumeSlide, up ? amount * 16 : amount);
		}
		else if (high(v) == 0xE)
			out.set(XMEffectExtended, fine + low(v) / 4);
		else
			out.set(XMEffectExtended, fine + low(v));
	}

	// ScreamTracker's Dxy: xF and Fy are fine slides, otherwise x wins.
	void convertST3VolumeSlide(qb_ubyte v, Output out)
	{
		const qb_ubyte x = high(v);
		const qb_ubyte y = low(v);
		// Example: 0x3F gives E 0xA3, 0xF2 gives E 0xB2, 0x40 gives A 0x40 and 0x34 gives A 0x30.
		// 0xFF counts as a fine slide up of 15, while 0x0F is a coarse slide down of 15.
		if (y == 15 && x != 0)
			out.set(XMEffectExtended, 0xA0 + x);
		else if (x == 15 && y != 0 && y != 15)
			out.set(XMEffectExtended, 0xB0 + y);
		else if (x != 0)
			out.set(XMEffectVolumeSlide, x * 16);
		else
			out.set(XMEffectVolumeSlide, y);
	}

	// Global-volume slide with fine forms: the fine ones become absolute
	// global volumes; the coarse ones follow the slide over one row.
	void convertGlobalVolumeSlide(qb_ubyte v, TWorkBuffers& wb, Output out)
	{
		const qb_sint32 x = high(v);
		const qb_sint32 y = low(v);
		// The tracked volume advances over the ticks after the row's first. At 6 ticks a row, 0x20
		// raises it by 5 × 2 = 10, clamped to 0..64.
		const qb_sint32 ticks = wb.ticksPerRow - 1;
		// A fine form changes the tracked global volume once and is written as G with the result.
		// For example, 0x3F at a volume of 40 writes G 43.
		if (y == 15 && x != 0)
		{
			wb.globalVolume = std::clamp(wb.globalVolume + x, 0, MAX_XM_VOLUME);
			out.set(XMEffectSetGlobalVolume, (qb_ubyte)wb.globalVolume);
		}
		else if (x == 15 && y != 0 && y != 15)
		{
			wb.globalVolume = std::clamp(wb.globalVolume - y, 0, MAX_XM_VOLUME);
			out.set(XMEffectSetGlobalVolume, (qb_ubyte)wb.globalVolume);
		}
		else if (x != 0)
		{
			out.set(XMEffectGlobalVolumeSlide, (qb_ubyte)(x * 16));
			wb.globalVolume = std::clamp(wb.globalVolume + ticks * x, 0, MAX_XM_VOLUME);
		}
		else
		{
			out.set(XMEffectGlobalVolumeSlide, (qb_ubyte)y);
			wb.globalVolume = std::clamp(wb.globalVolume - ticks * y, 0, MAX_XM_VOLUME);
		}
	}

	// A tempo slide (x: direction, y: amount per tick) over one row. The
	// result stays a tempo: below 32 XM's F would read it as a speed.
	void slideTempo(qb_ubyte v, TWorkBuffers& wb)
	{
		// Example: at 6 ticks a row, v = 0x13 slides 5 × 3 = 15 up. v = 0x03 starting from 40
		// would reach 25 and is held at 32.
		const qb_sint32 amount = (wb.ticksPerRow - 1) * low(v);
		const qb_sint32 slid = high(v) ? wb.bpm + amount : wb.bpm - amount;
		wb.bpm = std::clamp(slid, MIN_BPM, MAX_BPM);
	}

	void convertTempo(qb_ubyte operand, qb_sint32 channel, TWorkBuffers& wb, bool tempoSlides, Output out)
	{
		// Operands from 0x20 on set the tempo. The tempo is kept unscaled in bpm and written
		// scaled while the tempo base differs from 125.
		if (operand >= FIRST_TEMPO)
		{
			wb.bpm = operand;
			out.set(XMEffectSetSpeed, wb.tempoBase == TEMPO_BASE_NEUTRAL ? operand : scaledBPM(wb.tempoBase, operand));
			return;
		}
		// Lower operands are slides. Without tempoSlides they produce nothing.
		if (!tempoSlides)
			return;
		// A 0 repeats the channel's previous slide. With no slide remembered, nothing is written.
		const qb_ubyte v = recall(wb.tempoSlideMemory, channel, operand);
		if (!v)
			return;
		slideTempo(v, wb);
		// Written as an absolute tempo: the value the slide reaches by the end of the row.
		out.set(XMEffectSetSpeed, (qb_ubyte)wb.bpm);
	}
}

void TWorkBuffers::reset()
{
	std::memset(noteShift, 0, sizeof(noteShift));
	resetState();
}

void TWorkBuffers::resetState()
{
	std::memset(arpeggioMemory, 0, sizeof(arpeggioMemory));
	std::memset(volumeSlideMemory, 0, sizeof(volumeSlideMemory));
	std::memset(globalVolumeSlideMemory, 0, sizeof(globalVolumeSlideMemory));
	std::memset(portamentoMemory, 0, sizeof(portamentoMemory));
	std::memset(tempoSlideMemory, 0, sizeof(tempoSlideMemory));
	std::memset(lastInstrument, 0, sizeof(lastInstrument));
	std::memset(lastNote, 0, sizeof(lastNote));
	// The global volume starts at the top of the XM scale. The tempo base starts at neutral, so no
	// tempo is scaled until an EffectSetTempoScale appears.
	globalVolume = MAX_XM_VOLUME;
	bpm = DEFAULT_BPM;
	tempoBase = TEMPO_BASE_NEUTRAL;
	ticksPerRow = DEFAULT_TICKS_PER_ROW;
}

void convertEffect(qb_ubyte effect, qb_ubyte operand, qb_ubyte& outEffect, qb_ubyte& outOperand,
	qb_sint32 channel, TWorkBuffers& wb, bool tempoSlides)
{
	// Both outputs are cleared first. Every case that writes nothing, including an unknown effect
	// or an empty memory, therefore leaves (0, 0).
	outEffect = 0;
	outOperand = 0;
	Output out{outEffect, outOperand};
	qb_ubyte v;

	switch (effect)
	{
		// These are written with the same number and operand they arrive with.
		case EffectPortamentoUp:
		case EffectPortamentoDown:
		case EffectTonePortamento:
		case EffectVibrato:
		case EffectTonePortamentoVolumeSlide:
		case EffectVibratoVolumeSlide:
		case EffectTremolo:
		case EffectSetPanning:
		case EffectSampleOffset:
		case EffectVolumeSlide:
		case EffectPositionJump:
		case EffectPatternBreak:
		case 0x0E:
		case EffectGlobalVolumeSlide:
		case EffectSetEnvelopePosition:
		case EffectPanningSlide:
		case EffectMultiRetrigger:
		case EffectTremor:
			out.set(effect, operand);
			break;
		case EffectSetVolume:
			out.set(XMEffectSetVolume, toXMVolume(operand));
			break;
		case EffectSetSpeedOrTempo:
			// A speed (below 0x20), or any value while the tempo base is neutral, passes through
			// as it is. Otherwise the tempo is remembered and written scaled.
			if (operand < FIRST_TEMPO || wb.tempoBase == TEMPO_BASE_NEUTRAL)
				out.set(XMEffectSetSpeed, operand);
			else
			{
				wb.bpm = operand;
				out.set(XMEffectSetSpeed, scaledBPM(wb.tempoBase, operand));
			}
			break;
		// The tracked global volume stays on the XM scale, so later global-volume slides start
		// from this value.
		case EffectSetGlobalVolume:
			wb.globalVolume = toXMVolume(operand);
			out.set(XMEffectSetGlobalVolume, (qb_ubyte)wb.globalVolume);
			break;
		case EffectKeyOff:
		case EffectKeyOffAtTick:
			out.set(XMEffectKeyOff, operand);
			break;
		case EffectSetTempo:
			convertTempo(operand, channel, wb, tempoSlides, out);
			break;
		case EffectSetSpeed:
			// A speed of 0 writes nothing. Speeds above 31 are cut to 31, since higher operands
			// would be read as tempos.
			if (operand)
				out.set(XMEffectSetSpeed, std::min(operand, MAX_SPEED));
			break;
		case EffectLongSampleOffset:
			out.set(XMEffectSampleOffset, operand);
			break;
		case EffectArpeggio:
			// Arpeggio 0 repeats the channel's last arpeggio and writes it out explicitly. XM's
			// own 000 would mean no effect.
			v = recall(wb.arpeggioMemory, channel, operand);
			if (v)
				out.set(XMEffectArpeggio, v);
			break;
		case EffectPositionJumpWithRow:
			out.set(XMEffectPositionJump, operand);
			break;
		case EffectExtraFinePortamentoUp:
			// Operands above 15 are held at the largest step: 20 gives X 0x1F.
			out.set(XMEffectExtraFinePortamento, operand <= 15 ? 0x10 + operand : 0x1F);
			break;
		case EffectExtraFinePortamentoDown:
			out.set(XMEffectExtraFinePortamento, operand <= 15 ? 0x20 + operand : 0x2F);
			break;
		case EffectST3PortamentoUp:
		case EffectST3PortamentoDown:
		case EffectFinePortamentoCapableUp:
		case EffectFinePortamentoCapableDown:
			// These four share one memory per channel. Only the ST3 pair counts extra fine steps
			// in half units; the Up variants slide upward.
			v = recall(wb.portamentoMemory, channel, operand);
			if (v)
				convertPortamento(v, effect == EffectST3PortamentoUp || effect == EffectFinePortamentoCapableUp,
					effect == EffectST3PortamentoUp || effect == EffectST3PortamentoDown, out);
			break;
		case EffectVolumeSlideUp:
		case EffectVolumeSlideDown:
			// Up and down share volumeSlideMemory with EffectST3VolumeSlide, so a 0 in any of the
			// three repeats the last of them.
			v = recall(wb.volumeSlideMemory, channel, operand);
			if (v)
				convertVolumeSlide255(v, effect == EffectVolumeSlideUp, out);
			break;
		case EffectST3VolumeSlide:
			v = recall(wb.volumeSlideMemory, channel, operand);
			if (v)
				convertST3VolumeSlide(v, out);
			break;
		case EffectFineVolumeSlideUp255:
			// The operand is in 0..255 units, quartered and capped at 15: 20 gives E 0xA5.
			out.set(XMEffectExtended, 0xA0 + std::min(operand / 4, 15));
			break;
		case EffectFineVolumeSlideDown255:
			out.set(XMEffectExtended, 0xB0 + std::min(operand / 4, 15));
			break;
		case EffectPortamentoUpPeriodUnits:
			// The operand is quartered: 0x40 gives effect 1 with operand 0x10.
			out.set(XMEffectPortamentoUp, operand / 4);
			break;
		case EffectPortamentoDownPeriodUnits:
			out.set(XMEffectPortamentoDown, operand / 4);
			break;
		case EffectSetTempoScale:
			// A new base at once rescales the tempo already in force. Setting the base back to 125
			// writes nothing.
			wb.tempoBase = operand;
			if (operand != TEMPO_BASE_NEUTRAL)
				out.set(XMEffectSetSpeed, scaledBPM(wb.bpm, operand));
			break;
		case EffectGlobalVolumeSlideFine:
			// This effect has its own memory per channel, so a 0 repeats only this channel's last
			// global-volume slide.
			v = recall(wb.globalVolumeSlideMemory, channel, operand);
			if (v)
				convertGlobalVolumeSlide(v, wb, out);
			break;
		case 0x70:
			// Only operands whose high nibble is 15 are kept, and they become speeds of their low
			// nibble: 0xF4 gives F 4.
			if (high(operand) == 15)
				out.set(XMEffectSetSpeed, low(operand));
			break;
		default:
			// Each internal number in this range names one E sub-command. EffectExtendedBase + 3
			// with operand 5 gives E 0x35.
			if (effect >= EffectExtendedBase && effect <= EffectExtendedLast)
				out.set(XMEffectExtended, (qb_ubyte)((effect - EffectExtendedBase) * 16 + low(operand)));
			break;
	}
}

qb_ubyte convertToVolume(qb_ubyte xmEffect, qb_ubyte operand)
{
	const qb_ubyte x = high(operand);
	const qb_ubyte y = low(operand);
	switch (xmEffect)
	{
		case XMEffectSetVolume:
			// Volumes 0..64 become volume-column bytes 0x10..0x50: operand 40 gives 0x38.
			return operand + 0x10;
		case XMEffectVolumeSlide:
			if (operand == 0)
				return 0x60;
			// A down amount wins over an up amount, so 0x34 gives 0x64 and the 3 is lost. An
			// operand of 0 gives 0x60.
			return y ? 0x60 + y : 0x70 + x;
		case XMEffectExtended:
			// Only EAy and EBy fit: EAy maps to 0x90 + y and EBy to 0x80 + y.
			if (x == 0xA)
				return 0x90 + y;
			if (x == 0xB)
				return 0x80 + y;
			return 0;
		case XMEffectVibrato:
			// Only one of x and y can be carried. x alone gives 0xA0 + x; y alone, or neither,
			// gives 0xB0 + y; both nonzero give 0.
			if (x == 0)
				return 0xB0 + y;
			if (y == 0)
				return 0xA0 + x;
			return 0;
		case XMEffectSetPanning:
			// Only the high nibble of the panning is kept, so both 0x80 and 0x8F give 0xC8.
			return 0xC0 + x;
		case XMEffectPanningSlide:
			if (operand == 0)
				return 0xD0;
			return y ? 0xD0 + y : 0xE0 + x;
		case XMEffectTonePortamento:
			// Only the high nibble is kept. For this reason placeEntries keeps a first-column tone
			// portamento with a low nibble out of the volume column.
			return 0xF0 + x;
		default:
			return 0;
	}
}

namespace
{
	// One converted effect waiting for a place in the event. It is cleared once placed, so empty
	// entries mark the ones already handled.
	struct Entry
	{
		qb_ubyte effect;
		qb_ubyte operand;

		bool isEmpty() const { return effect == 0 && operand == 0; }
		void clear() { effect = operand = 0; }
	};

	// Commands that act on the whole song keep their meaning in another
	// channel of the row, so those that find no place move on to the next
	// cell: speed and tempo, pattern delay, position jump and pattern break.
	bool isCarried(const Entry& entry)
	{
		switch (entry.effect)
		{
			case XMEffectSetSpeed:
			case XMEffectPositionJump:
			case XMEffectPatternBreak:
				return true;
			case XMEffectExtended:
				return high(entry.operand) == 0xE;
			default:
				return false;
		}
	}

	// A tone portamento or vibrato that continues (operand 0) takes over a
	// volume slide of the same cell, which XM expresses as 5 or 6.
	void mergeSlides(std::vector<Entry>& entries)
	{
		// Every nonzero volume slide in the list is cleared, and the continuing slide takes the
		// operand of the last one found. A slide that was cleared is not found again, so a second
		// continuing portamento in the same cell keeps operand 0.
		for (Entry& entry : entries)
		{
			if (entry.operand != 0 || (entry.effect != XMEffectTonePortamento && entry.effect != XMEffectVibrato))
				continue;
			bool absorbed = false;
			qb_ubyte operand = 0;
			for (Entry& other : entries)
			{
				if (other.effect == XMEffectVolumeSlide && other.operand != 0)
				{
					operand = other.operand;
					other.clear();
					absorbed = true;
				}
			}
			if (absorbed)
			{
				entry.effect = entry.effect == XMEffectTonePortamento ? XMEffectTonePortamentoVolumeSlide : XMEffectVibratoVolumeSlide;
				entry.operand = operand;
			}
		}
	}

	bool effectFree(const TXMEvent& event) { return event.effect == 0 && event.operand == 0; }

	void placeEntries(std::vector<Entry>& entries, TXMEvent& event)
	{
		// Column 0 tries the volume column before the effect column; later entries try the effect
		// column first. An entry that fits neither stays in the list: isCarried decides whether it
		// moves on, and any other leftover is dropped.
		for (size_t k = 0; k < entries.size(); k++)
		{
			Entry& entry = entries[k];
			if (entry.isEmpty())
				continue;
			const qb_ubyte volume = convertToVolume(entry.effect, entry.operand);
			// The volume column's tone portamento has no low nibble.
			const bool volumeFits = volume != 0 && event.volume == 0 &&
				!(k == 0 && entry.effect == XMEffectTonePortamento && low(entry.operand) != 0);
			if (k == 0 && volumeFits)
				event.volume = volume;
			else if (effectFree(event))
			{
				event.effect = entry.effect;
				event.operand = entry.operand;
			}
			else if (k > 0 && volumeFits)
				event.volume = volume;
			else
				continue;
			entry.clear();
		}
	}

	bool isModulePattern(const XModule& module, const TXMPattern* pattern)
	{
		// std::less and std::less_equal give a total order over pointers. Asking about a pointer
		// that lies outside module.patterns is therefore well defined and answers false.
		std::less_equal<const TXMPattern*> notAfter;
		std::less<const TXMPattern*> before;
		return notAfter(module.patterns, pattern) && before(pattern, module.patterns + XModule::MAX_PATTERNS);
	}

	// Brings the state to what playing the song from its start (the orders
	// walked one after the other) has reached when the pattern first plays.
	void prepareState(const XModule& module, const TXMPattern* pattern, TWorkBuffers& wb)
	{
		// If the pattern is not in the module's array, or not in the order list, the caller's
		// state is kept unchanged.
		if (!isModulePattern(module, pattern))
			return;
		const qb_uint32 index = (qb_uint32)(pattern - module.patterns);
		const qb_uint32 orderCount = std::min<qb_uint32>(module.header.orderCount, XModule::MAX_ORDERS);
		const qb_ubyte* orders = module.header.orders;
		// Only the first appearance in the order list counts; orders after it are never scanned.
		const qb_ubyte* first = std::find(orders, orders + orderCount, index);
		if (first == orders + orderCount)
			return;

		// resetState keeps the note shifts and clears everything else.
		wb.resetState();
		// The song starts at its own tempo and speed, which tempo slides
		// work from.
		if (module.header.tempo)
			wb.bpm = module.header.tempo;
		if (module.header.speed)
			wb.ticksPerRow = module.header.speed;
		qb_ubyte unusedEffect;
		qb_ubyte unusedOperand;
		// Every order before the first appearance is scanned in turn, repeats included, so a
		// pattern listed twice is replayed twice.
		for (const qb_ubyte* order = orders; order != first; order++)
		{
			const TXMPattern& scanned = module.patterns[*order];
			if (!scanned.data)
				continue;
			for (qb_uint32 row = 0; row < scanned.rows; row++)
			{
				for (qb_uint32 channel = 0; channel < scanned.channels; channel++)
				{
					const TXMConstCell cell = scanned.cellAt(row, channel);
					// The note and instrument memories are kept as convertNote keeps them, with
					// raw cell values.
					if (cell.note())
						wb.lastNote[channel] = cell.note();
					if (cell.instrument())
						wb.lastInstrument[channel] = cell.instrument();
					for (qb_uint32 column = 0; column < scanned.effectColumns; column++)
					{
						const qb_ubyte effect = cell.effect(column);
						const qb_ubyte operand = cell.operand(column);
						switch (effect)
						{
							case EffectSetSpeedOrTempo:
								if (operand >= FIRST_TEMPO)
									wb.bpm = operand;
								break;
							// convertEffect never changes ticksPerRow, so speed changes are
							// tracked here. Later tempo and global-volume slides scale by this
							// value.
							case EffectSetSpeed:
								if (operand)
									wb.ticksPerRow = operand;
								break;
							case EffectSetGlobalVolume:
							case EffectSetTempo:
							case EffectArpeggio:
							case EffectST3PortamentoUp:
							case EffectST3PortamentoDown:
							case EffectVolumeSlideUp:
							case EffectVolumeSlideDown:
							case EffectFinePortamentoCapableUp:
							case EffectFinePortamentoCapableDown:
							case EffectST3VolumeSlide:
							case EffectSetTempoScale:
							case EffectGlobalVolumeSlideFine:
								// Replayed with tempo slides enabled whatever the song type, and
								// with the outputs discarded.
								convertEffect(effect, operand, unusedEffect, unusedOperand, (qb_sint32)channel, wb, true);
								break;
							default:
								break;
						}
					}
				}
			}
		}
	}

	qb_ubyte convertNote(TXMConstCell cell, qb_uint32 channel, TWorkBuffers& wb)
	{
		qb_ubyte instrument = cell.instrument();
		// A cell without an instrument plays with the channel's last instrument, so the note shift
		// still applies. With a shift of 12, note 30 under instrument 2 becomes 42.
		if (instrument)
			wb.lastInstrument[channel] = instrument;
		else
			instrument = wb.lastInstrument[channel];
		qb_sint32 note = cell.note();
		if (note)
			wb.lastNote[channel] = (qb_ubyte)note;
		if (instrument && note >= 1 && note <= XModule::NOTE_LAST)
		{
			note += wb.noteShift[instrument - 1];
			// A note shifted outside 1..NOTE_LAST is dropped to 0.
			if (note < 1 || note > XModule::NOTE_LAST)
				note = 0;
		}
		// Note off and note cut both become XM's key off. Anything above XM's last note becomes 0.
		if (note == XModule::NOTE_OFF || note == XModule::NOTE_CUT)
			return NOTE_XM_KEY_OFF;
		return note <= NOTE_XM_LAST ? (qb_ubyte)note : 0;
	}

	// The row that a PLM jump (0x2B) in this cell lands on, or -1.
	qb_sint32 plmJumpRow(TXMConstCell cell, qb_uint32 columns)
	{
		// Example: with 2 columns and the jump in column 1, the row comes from column 0's operand.
		// With one column, it is the jump's own operand.
		for (qb_uint32 column = 0; column < columns; column++)
		{
			if (cell.effect(column) == EffectPositionJumpWithRow)
				return cell.operand((column + 1) % columns);
		}
		return -1;
	}

	// A note-less instrument number resets the volume in songs that ask for
	// it; XM needs that spelt out in the volume column.
	void applyInstrumentVolume(const XModule& module, TXMConstCell cell, TXMEvent& event)
	{
		// Nothing happens when the cell names no instrument, or when the event already has a note
		// or a volume.
		if (!cell.instrument() || event.note || event.volume)
			return;
		// The volume comes from the sample that the instrument's first map entry names. A sample
		// volume of 255 gives 0x50.
		const TModuleInstrument& instrument = module.instruments[cell.instrument() - 1];
		const qb_sint32 sample = instrument.sampleMap[0];
		if (instrument.sampleCount == 0 || sample < 0 || sample >= (qb_sint32)XModule::MAX_SAMPLES)
			return;
		event.volume = 0x10 + toXMVolume(module.samples[sample].volume);
	}

	// XM has no jump to a row of another order: add a pattern break, to
	// the right of the jump, in the first channel with a free effect.
	void addPatternBreak(TXMEvent* row, qb_sint32 width, qb_sint32 jumpChannel, qb_sint32 targetRow)
	{
		// The decimal digits go into the two nibbles: row 23 becomes 0x23.
		const qb_ubyte operand = (qb_ubyte)((targetRow / 10) * 16 + targetRow % 10);
		// The jump's channel is passed over because its effect is set. If every channel's effect
		// is taken, no break is added.
		for (qb_sint32 channel = 0; channel < width; channel++)
		{
			if (row[channel].effect != 0)
				continue;
			// A free channel to the left of the jump takes over the jump, and the jump's channel
			// takes the break, so the break still comes after the jump.
			if (channel < jumpChannel)
			{
				row[channel].effect = XMEffectPositionJump;
				row[channel].operand = row[jumpChannel].operand;
				row[jumpChannel].effect = XMEffectPatternBreak;
				row[jumpChannel].operand = operand;
			}
			else
			{
				row[channel].effect = XMEffectPatternBreak;
				row[channel].operand = operand;
			}
			return;
		}
	}
}

qb_sint32 convertPattern(const XModule* module, const TXMPattern* pattern, TXMEvent* grid, qb_sint32 width,
	TWorkBuffers& wb, bool flag)
{
	// Nothing is written when the pattern or grid is missing or the width is not positive.
	if (!pattern || !grid || width <= 0)
		return 0;
	const bool tempoSlides = module && module->type == XModule::ModuleType_IT;
	const bool instrumentVolume = module && (module->header.flags & TModuleHeader::FLAG_SCREAM_TRACKER3_RULES);
	const bool plm = module && module->type == XModule::ModuleType_PLM;
	const bool mtm = module && module->type == XModule::ModuleType_MTM;
	// This runs before the data check, so even a pattern without data brings the state to its
	// place in the song.
	if (module)
		prepareState(*module, pattern, wb);
	if (!pattern->data)
		return 0;

	// Channels beyond width are not converted. Grid columns beyond the pattern's channels stay as
	// the caller zeroed them.
	const qb_uint32 channels = std::min<qb_uint32>(pattern->channels, (qb_uint32)width);
	const qb_uint32 columns = pattern->effectColumns;
	std::vector<Entry> entries;
	std::vector<Entry> carried;

	for (qb_uint32 row = 0; row < pattern->rows; row++)
	{
		// Rows are width events apart, whatever the pattern's channel count.
		TXMEvent* events = grid + (size_t)row * (size_t)width;
		qb_sint32 jumpChannel = -1;
		qb_sint32 targetRow = -1;
		for (qb_uint32 channel = 0; channel < channels; channel++)
		{
			const TXMConstCell cell = pattern->cellAt(row, channel);
			TXMEvent& event = events[channel];
			event.note = convertNote(cell, channel, wb);
			event.instrument = cell.instrument();

			if (columns == 1)
				convertEffect(cell.effect(0), cell.operand(0), event.effect, event.operand, (qb_sint32)channel, wb, tempoSlides);
			else if (columns >= 2)
			{
				// Shrinking the list back to columns drops whatever the previous cell appended.
				entries.resize(columns);
				for (qb_uint32 column = 0; column < columns; column++)
					convertEffect(cell.effect(column), cell.operand(column), entries[column].effect, entries[column].operand,
						(qb_sint32)channel, wb, tempoSlides);
				// Entries carried from the previous cell come after this cell's own, so they only
				// get the room that is left.
				entries.insert(entries.end(), carried.begin(), carried.end());
				carried.clear();
				if (entries.size() > 2)
					mergeSlides(entries);
				placeEntries(entries, event);
				// Unplaced commands that act on the whole song move on to the next converted cell.
				std::copy_if(entries.begin(), entries.end(), std::back_inserter(carried), isCarried);
			}

			// Only the row's first jump gets a pattern break.
			if (plm && event.effect == XMEffectPositionJump && targetRow < 0 && columns > 0)
			{
				targetRow = plmJumpRow(cell, columns);
				jumpChannel = (qb_sint32)channel;
			}
			if (instrumentVolume)
				applyInstrumentVolume(*module, cell, event);
			// In MTM songs, a sample offset without a note reuses the channel's last note.
			// lastNote holds raw cell notes, so a note above XM's range is not used.
			if (mtm && event.note == 0 && event.effect == XMEffectSampleOffset)
			{
				const qb_ubyte last = wb.lastNote[channel];
				if (last <= NOTE_XM_LAST)
					event.note = last;
			}
		}
		if (targetRow >= 0)
			addPatternBreak(events, width, jumpChannel, targetRow);
	}
	return 0;
}

qb_uint32 packPattern(const TXMEvent* events, qb_ubyte* out, qb_uint32 rows, qb_uint32 channels)
{
	const qb_uint32 count = rows * channels;
	qb_uint32 size = 0;
	for (qb_uint32 i = 0; i < count; i++)
	{
		const TXMEvent& event = events[i];
		const qb_ubyte fields[XMLayout::EVENT_SIZE] = {event.note, event.instrument, event.volume, event.effect, event.operand};
		qb_ubyte present = 0;
		for (qb_uint32 f = 0; f < XMLayout::EVENT_SIZE; f++)
		{
			if (fields[f])
				present |= (qb_ubyte)(1 << f);
		}
		// Example: note 49 with F 06 sets bits 0, 3 and 4, giving 0x80 | 0x19 = 0x99 followed by
		// 49, 0x0F and 6. An empty event is the single byte 0x80.
		if (present != ALL_FIELDS)
			out[size++] = XMLayout::PACKED_EVENT | present;
		for (qb_uint32 f = 0; f < XMLayout::EVENT_SIZE; f++)
		{
			if (fields[f])
				out[size++] = fields[f];
		}
	}
	return size;
}
