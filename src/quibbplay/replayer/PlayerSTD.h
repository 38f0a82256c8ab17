// The replayer: every module type is played by it. Once per tick it reads
// the current pattern row into one channel record per song channel, runs
// the row and tick effects, the envelopes, fade-out and auto-vibrato,
// advances the row and the order position, detects the end of the song and
// turns each channel's state into voice calls of the channel mixer.
//
// The implementation is spread by topic: PlayerSTD.cpp (lifecycle, the tick
// and the flow of rows and orders, the voice update), PlayerSTDPitch.cpp
// (period and frequency tables, envelopes, vibrato), PlayerSTDNotes.cpp
// (reading cells, starting voices, live notes), PlayerSTDEffects.cpp
// (play-mode flags and the row pass of the effects) and
// PlayerSTDTickEffects.cpp (the tick pass: slides and modulators).
//
// Threads: everything below timerHandler, and the listener, runs on the
// audio thread.
#ifndef QUIBBPLAY_PLAYERSTD_H
#define QUIBBPLAY_PLAYERSTD_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/replayer/PlayerBase.h"

class XModule;
struct TEnvelope;
struct TXMSample;
struct TXMPattern;
struct TModuleInstrument;

class PlayerSTD : public PlayerBase
{
public:
	// Told of every timer step, every tick and every pattern end, on the
	// audio thread. Every operation does nothing unless overridden.
	class StatusEventListener
	{
	public:
		virtual ~StatusEventListener() {}
		// Right before each tick's row processing; live notes go in here.
		virtual void playerTickStarted(PlayerSTD& player, XModule& module) {}
		virtual void playerTickEnded(PlayerSTD& player, XModule& module) {}
		// At the start and end of each beat packet's timer step while the
		// player is not paused.
		virtual void timerTickStarted(PlayerSTD& player, XModule& module) {}
		virtual void timerTickEnded(PlayerSTD& player, XModule& module) {}
		// When the pattern ends or a jump or break ends the row:
		// nextPosition is the order position about to be played (in pattern
		// mode the current one) and may be changed; so may the pattern to
		// play.
		virtual void patternEndReached(PlayerSTD& player, XModule& module, qb_sint32& nextPosition) {}
	};

	// The four envelopes of a channel.
	enum EnvelopeSlots
	{
		EnvelopeSlotVolume = 0,
		EnvelopeSlotPanning,
		EnvelopeSlotFrequency,
		EnvelopeSlotVibrato,
		EnvelopeSlotCount
	};

	// Where an envelope stood at the start of one beat packet; a null
	// envelope when none was running.
	struct TEnvelopeRecord
	{
		const TEnvelope* envelope;
		qb_uword position;
	};

	// The running state of one envelope of a channel.
	struct TPrEnv
	{
		const TEnvelope* envelope;
		qb_sint32 currentPoint;
		qb_sint32 nextPoint;
		// In x units.
		qb_sint32 position;
		// Clock of an envelope with a speed of its own.
		qb_uint32 counter;
		qb_uint32 adder;
		// One per beat packet of the mix buffer; owned by the player.
		TEnvelopeRecord* records;
		qb_sint32 recordCount;
	};

	// The effect memories each effect column keeps: an effect with operand
	// 0 reuses its slot.
	enum EffectMemorySlots
	{
		MemoryPortamentoUp = 0,
		MemoryPortamentoDown,
		MemoryTonePortamento,
		MemoryFinePortamentoUp,
		MemoryFinePortamentoDown,
		MemoryExtraFinePortamentoUp,
		MemoryExtraFinePortamentoDown,
		MemoryVolumeSlide,
		MemoryFineVolumeSlide,
		MemoryGlobalVolumeSlide,
		MemoryPanningSlide,
		MemoryArpeggio,
		MemoryMultiRetrigger,
		MemoryTremor,
		MemorySampleOffset,
		MemoryTempoSlide,
		MemorySlotCount
	};

	static constexpr qb_sint32 MAX_EFFECT_COLUMNS = 4;
	// Bits of TModuleChannel::flags.
	static constexpr qb_sint32 CHANNEL_FLAG_FORWARD = 0x01;
	static constexpr qb_sint32 CHANNEL_FLAG_BACKWARD = 0x02;
	static constexpr qb_sint32 CHANNEL_FLAG_PINGPONG = 0x04;
	// Tremolo or tremor sets the voice volume itself this row.
	static constexpr qb_sint32 CHANNEL_FLAG_VOLUME_MODULATED = 0x10000;
	// Vibrato, arpeggio and their kin set the voice frequency this row.
	static constexpr qb_sint32 CHANNEL_FLAG_PITCH_MODULATED = 0x20000;

	// One song channel. Volumes 0..255, pannings 0 (left)..255 (right).
	struct TModuleChannel
	{
		qb_sint32 flags;
		// 1-based, 0 none.
		qb_sint32 instrument;
		// Index into the song's samples, -1 none.
		qb_sint32 sample;
		qb_ubyte volumeSetThisRow;
		qb_sint32 volume;
		qb_sint32 volumeBase;
		qb_sint32 volumeTemp;
		qb_sint32 volumeSaved;
		qb_ubyte useVolumeTemp;
		// Multiplier 0..255.
		qb_sint32 instrumentVolume;
		qb_sint32 panning;
		qb_sint32 period;
		qb_sint32 periodTemp;
		qb_ubyte usePeriodTemp;
		qb_sint32 portamentoTarget;
		// The note of the current cell: 1..120, 121 key off, 122 cut, 0 none.
		qb_sint32 note;
		qb_sint32 relativeNote;
		qb_sint32 finetune;
		// In Hz.
		qb_sword frequencyAdjust;
		qb_sint32 lastNote;
		qb_sint32 portamentoNote;
		qb_sint32 previousNote;
		qb_ubyte noteValid;
		qb_ubyte effects[MAX_EFFECT_COLUMNS];
		qb_ubyte operands[MAX_EFFECT_COLUMNS];

		// Effect memories and per-column effect state.
		qb_ubyte memory[MAX_EFFECT_COLUMNS][MemorySlotCount];
		qb_sint32 vibratoSpeed[MAX_EFFECT_COLUMNS];
		qb_sint32 vibratoDepth[MAX_EFFECT_COLUMNS];
		qb_sint32 vibratoPosition[MAX_EFFECT_COLUMNS];
		qb_sint32 tremoloSpeed[MAX_EFFECT_COLUMNS];
		qb_sint32 tremoloDepth[MAX_EFFECT_COLUMNS];
		qb_sint32 tremoloPosition[MAX_EFFECT_COLUMNS];
		qb_sint32 tremorCounter[MAX_EFFECT_COLUMNS];
		qb_sint32 retriggerCounter[MAX_EFFECT_COLUMNS];
		qb_sint32 retriggerLimit[MAX_EFFECT_COLUMNS];
		qb_sint32 noteRetriggerCounter[MAX_EFFECT_COLUMNS];
		qb_sint32 noteRetriggerInterval[MAX_EFFECT_COLUMNS];

		// Pattern loop.
		qb_sint32 loopStartRow;
		qb_ubyte loopPending;
		qb_sint32 loopCounter;
		qb_ubyte looping;
		qb_sint32 loopOrder;

		// 1 while the key is held.
		qb_ubyte keyOn;
		TPrEnv envelopes[EnvelopeSlotCount];
		// 65536 is full.
		qb_sint32 fadeoutVolume;
		qb_sint32 fadeoutSpeed;

		// 0 off, else the sample's vibrato type + 1.
		qb_ubyte autoVibratoType;
		qb_ubyte autoVibratoRate;
		qb_ubyte autoVibratoDepth;
		qb_ubyte autoVibratoPosition;
		qb_ubyte autoVibratoSweep;
		qb_ubyte autoVibratoSweepCounter;

		// Every field 0, the envelope record arrays kept (their contents
		// cleared).
		void clear();
	};

	explicit PlayerSTD(qb_uint32 frequency, StatusEventListener* listener = nullptr);
	~PlayerSTD() override;

	qb_sint32 adjustFrequency(qb_uint32 rate) override;
	qb_sint32 setBufferSize(qb_uint32 frames) override;
	void timerHandler(qb_sint32 beatIndex) override;
	qb_sint32 allocateStructures() override;
	void clearEffectMemory() override;
	qb_sint32 getType() const override { return 0; }
	void restart(qb_uint32 startPosition = 0, qb_uint32 startRow = 0, bool resetMixer = true, const qb_ubyte* customPanning = nullptr,
		bool playOneRowOnly = false) override;
	void reset() override;
	void resetAllSpeed() override;
	bool grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const override;
	void playNote(qb_ubyte channel, qb_sint32 note, qb_sint32 instrument, qb_sint32 volume = -1) override;
	void setPanning(qb_ubyte channel, qb_ubyte panning) override;

	void setListener(StatusEventListener* listener) { this->listener = listener; }
	// A channel the caller drives directly on the mixer (a sample
	// preview): the ticks leave its voice's pitch, volume and panning alone.
	void setChannelExternal(qb_uint32 channel, bool external);
	bool isChannelExternal(qb_uint32 channel) const;
	// The state of a song channel; null outside the allocated channels.
	const TModuleChannel* getModuleChannel(qb_sint32 channel) const;
	// Stops the song where it stands: no tick comes any more.
	void halt();
	// The live order position, row and tick (for the listener).
	void getLivePosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick) const;
	// The record of the volume or panning envelope of a channel at beat
	// packet index; null for a channel or index outside the records.
	const TEnvelopeRecord* getEnvelopeRecord(qb_sint32 channel, EnvelopeSlots slot, qb_uint32 index) const;
	// A copy of that record, safe while the audio thread mixes; no envelope
	// outside the records.
	TEnvelopeRecord readEnvelopeRecord(qb_sint32 channel, EnvelopeSlots slot, qb_uint32 index) const;

	// Pitch tables.
	static const qb_uword lintab[769];
	static const qb_sint32 logtab[105];
	static const qb_sint32 vibtab[32];

	// A note's period: linear (64 units a semitone, 7680 at note 1) or Amiga
	// (four times the Amiga period).
	static qb_sint32 getlinperiod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune);
	static qb_sint32 getlogperiod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune);
	static qb_sint32 interpolate(qb_sint32 x, qb_sint32 x0, qb_sint32 x1, qb_sint32 y0, qb_sint32 y1);
	// Frequencies in Hz of periods in 1/256 units.
	static qb_sint32 getlinfreq(qb_sint32 period);
	// period must be positive; saturates instead of overflowing.
	static qb_sint32 getlogfreq(qb_sint32 period);

	// Envelopes: start, advance once, read (values 0..256).
	static void triggerEnvelope(TPrEnv& state, const TEnvelope* envelope, qb_sint32 bpmScale);
	static void prenvelope(TPrEnv& state, bool keyOn);
	static qb_sint32 getenvval(const TPrEnv& state, qb_sint32 defaultValue);
	static bool envelopeIsOn(const TPrEnv& state);
	// The period in 1/256 units with the vibrato envelope and auto-vibrato.
	static qb_sint32 getfinalperiod(const TModuleChannel& channel, qb_sint32 period);
	static qb_sint32 calcVibrato(const TModuleChannel& channel, qb_sint32 column);

protected:
	StatusEventListener* listener;
	std::unique_ptr<std::atomic<bool>[]> externalChannels;
	// Panning set by setPanning for the next tick, -1 none.
	std::unique_ptr<std::atomic<qb_sint32>[]> requestedPanning;
	std::unique_ptr<TModuleChannel[]> moduleChannels;
	qb_sint32 allocatedChannels;
	// The start offset in sample frames the next note of a channel uses.
	std::unique_ptr<qb_sint32[]> sampleOffsets;
	// The tick at which this row's cell of a channel is read.
	std::unique_ptr<qb_ubyte[]> noteDelays;
	std::unique_ptr<TEnvelopeRecord[]> envelopeRecordStore;
	qb_sint32 currentPattern;
	qb_sint32 effectColumns;
	qb_sint32 channelsInUse;

	// Row-end requests, cleared when a row starts. A slot is channel * 4 +
	// effect column.
	bool patternBreak;
	qb_sint32 patternBreakRow;
	qb_sint32 patternBreakSlot;
	bool positionJump;
	qb_sint32 positionJumpOrder;
	qb_sint32 positionJumpRow;
	qb_sint32 positionJumpSlot;
	// The row at which the next pattern starts, -1 for row 0.
	qb_sint32 nextPatternStartRow;
	bool patternDelayActive;
	qb_sint32 delayedRowTicks;
	bool haltAfterRow;
	// One bit per (order position, row).
	qb_ubyte visitedRows[8192];

	// Play-mode flags, worked out at the start of every tick.
	bool playModePT;
	bool playModeST3;
	bool playModePT2Swap;
	bool playModeKeepOffset;
	bool playModePTLimits;
	bool playModeFT2;
	bool playModeStrictOffset;

	// A cell of the row being played, copied with the shared cell loads:
	// the editor may write it while the row is read.
	struct RowCell
	{
		qb_ubyte bytes[TXMCell::size(MAX_EFFECT_COLUMNS)];
		TXMConstCell view() const { return TXMConstCell(bytes); }
	};

	// PlayerSTD.cpp: ticks, rows and orders, the voice update.
	void freeMemory();
	void timerStep(qb_sint32 beatIndex);
	void tickhandler();
	bool selectPattern();
	RowCell rowCell(const TXMPattern& pattern, qb_sint32 channel) const;
	void startRow(const TXMPattern& pattern);
	bool isSongEnd() const;
	void endRow();
	void applyRowFlow();
	void applyPatternLoops();
	void endPattern();
	qb_sint32 askNextPosition(qb_sint32 nextPosition);
	void changePosition(qb_sint32 newPosition);
	void resetLoopStates(qb_sint32 loopOrder);
	qb_sint32 songChannels() const;
	bool isVisited(qb_sint32 position, qb_sint32 row) const;
	void markVisited(qb_sint32 position, qb_sint32 row);
	void rebuildVisitedRows(qb_sint32 position, qb_sint32 row);
	void update();
	void writeEnvelopeRecords(qb_uint32 beatIndex);
	void stopVoice(qb_sint32 channel);
	// The voice's volume, panning and frequency from a channel's state.
	void applyVolume(qb_sint32 channel, qb_sint32 volume);
	void applyPanning(qb_sint32 channel);
	void applyFrequency(qb_sint32 channel, qb_sint32 period);
	bool linearFrequencies() const;

	// PlayerSTDPitch.cpp.
	void triggerEnvelopes(qb_sint32 channel);
	void triggerAutovibrato(qb_sint32 channel);
	void triggerInstrumentFX(qb_sint32 channel);
	void updateBPMIndependent();
	// vibtab[position] x depth >> shift of a column's vibrato, negative in
	// the wave's second half.
	static qb_sint32 vibratoOffset(const TModuleChannel& channel, qb_sint32 column, qb_sint32 shift);
	// The period of a note with the channel's finetune rounded the way
	// FastTracker 2 does in its mode.
	qb_sint32 notePeriod(qb_sint32 note, qb_sint32 relativeNote, qb_sint32 finetune) const;

	// PlayerSTDNotes.cpp.
	void progressRow();
	void readCell(qb_sint32 channel, TXMConstCell cell);
	// A note 1..120 of a cell: its sample, its period or tone portamento
	// target; a delayed tone portamento in FastTracker 2 mode is dropped.
	void takeNote(qb_sint32 channel, bool& tonePortamento, bool delayedNote, bool finetuneChosen, qb_sint32 chosenFinetune, qb_sint32 cellNote);
	void startNotePeriod(TModuleChannel& chn);
	void resetInstrument(qb_sint32 channel);
	void playInstrument(qb_sint32 channel, bool swap);
	// Null for a number outside the song's instruments.
	const TModuleInstrument* instrumentAt(qb_sint32 instrument) const;
	// The sample index a note maps to, -1 for none or one outside the table.
	qb_sint32 mappedSample(const TModuleInstrument& instrument, qb_sint32 note) const;
	// The sample of an index within the table / only when it has data.
	const TXMSample* sampleRecord(qb_sint32 sample) const;
	const TXMSample* sampleAt(qb_sint32 sample) const;
	// The sample's relative note with the song's offset added (IT songs
	// play an octave lower than their notes say in XM terms).
	qb_sint32 relativeNoteOf(const TXMSample& sample) const;
	bool instrumentMapsAnySample(const TModuleInstrument& instrument, qb_sint32 notes, bool withData) const;
	bool isUsable(const TModuleInstrument* instrument, qb_sint32 note) const;
	bool volumeEnvelopeOn(const TModuleChannel& channel) const;
	void silence(TModuleChannel& chn);
	void setVolume(TModuleChannel& chn, qb_sint32 volume);
	// What a note takes from its sample: the volume given (when the sample
	// sets the volume), the panning (with setPanning, when the sample sets
	// it), the instrument volume, envelopes, fade-out and auto-vibrato; the
	// modulators start over and the key goes down.
	void applySampleDefaults(qb_sint32 channel, const TXMSample& sample, qb_sint32 volume, bool setPanning);
	// A volume or panning held to 0..255.
	static qb_sint32 clampToByte(qb_sint32 value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

	// PlayerSTDEffects.cpp: play-mode flags, the row pass of the effects
	// and the helpers both passes share.
	void updatePlayModeFlags();
	// Flags and speed changes of a cell's effect at the start of its row.
	void markRowEffect(qb_sint32 channel, qb_ubyte effect, qb_ubyte operand);
	void doEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	// Runs the tick pass of every effect column, and during a ProTracker
	// style pattern delay the row pass again where that applies.
	void doTickeffects();
	// operand 0 takes the slot's memory, any other operand is remembered.
	static qb_ubyte recall(TModuleChannel& chn, qb_sint32 column, EffectMemorySlots slot, qb_ubyte operand);
	// The operand of the column after column; after the last, column 0's.
	qb_ubyte nextColumnOperand(const TModuleChannel& chn, qb_sint32 column) const;
	void patternLoop(TModuleChannel& chn, qb_ubyte count);
	void requestBreak(qb_sint32 slot, qb_sint32 row);
	void requestJump(qb_sint32 slot, qb_sint32 order, qb_sint32 row);
	// Operands from 0xE0 on are the fine (0xEx) and extra fine (0xFx)
	// forms of the fine-capable slides.
	static constexpr qb_ubyte FINE_FORMS = 0xE0;
	// Two-nibble slides with a fine form that acts on the row only: xF
	// (x not 0) rises by x, Fy (y not 0) falls by y.
	static bool isFineRise(qb_ubyte operand);
	static bool isFineFall(qb_ubyte operand);
	// Whether ProTracker's period range bounds the slides.
	bool proTrackerLimits() const;
	// Period slides toward higher pitch (smaller periods) and lower pitch,
	// each held at its limit.
	void slidePeriodUp(TModuleChannel& chn, qb_sint32 amount);
	void slidePeriodDown(TModuleChannel& chn, qb_sint32 amount);
	// A slide of the fine-capable kind that may run below period 1, which
	// stops the voice.
	void slidePeriodFree(qb_sint32 channel, TModuleChannel& chn, qb_sint32 amount);
	void setPeriod(TModuleChannel& chn, qb_sint32 period);
	// The channel volume moved by delta and held to 0..255.
	void changeVolume(TModuleChannel& chn, qb_sint32 delta);
	// Two nibbles: a rise by 4 x high, else a fall by 4 x low.
	void volumeSlide(TModuleChannel& chn, qb_ubyte operand);
	void changeMainVolume(qb_sint32 delta);
	// Set-tempo operands from here on are tempos; below, Impulse Tracker
	// songs slide the tempo (0x0x down by x, 0x1x up by x, each tick but
	// the row's first) and every other song ignores them.
	static constexpr qb_ubyte FIRST_TEMPO = 0x20;
	bool slidesTempo() const;
	void slideTempo(qb_ubyte memory);
	void changePanning(TModuleChannel& chn, qb_sint32 delta);
	// Whether volume slides act on this tick (the first only by a song flag).
	bool volumeSlidesNow() const;
	// The column whose tone portamento memory and vibrato state a column
	// uses: column 1 for all of them in songs that share it.
	qb_sint32 sharedColumn(qb_sint32 column) const;
	void setEnvelopePosition(TModuleChannel& chn, qb_ubyte position);
	void keyOffNow(TModuleChannel& chn);
	void multiRetriggerRow(TModuleChannel& chn, qb_sint32 column, qb_ubyte operand);
	void noteRetriggerRow(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column, qb_ubyte operand);
	void noteSlide(TModuleChannel& chn, qb_sint32 note);
	void loopControl(qb_sint32 channel, TModuleChannel& chn, qb_ubyte operand);
	void playDirection(qb_sint32 channel, TModuleChannel& chn, qb_ubyte operand);
	// What the effects change about a playing voice.
	void turnVoice(qb_sint32 channel, bool backward);
	void switchVoiceLoopOff(qb_sint32 channel);

	// PlayerSTDTickEffects.cpp: the tick pass and the modulators.
	void doTickEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	// Ticks of the current row, longer during a pattern delay.
	qb_sint32 rowTickCount() const;
	void tonePortamento(TModuleChannel& chn, qb_sint32 memoryColumn);
	// shift 5 for vibrato, 7 for fine vibrato.
	void vibrato(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column, qb_sint32 shift);
	void tremolo(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	void tremor(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	void arpeggio(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	void arpeggioVariant(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	// The voice plays note's pitch for this tick, relative to lastNote.
	void playArpeggioNote(qb_sint32 channel, TModuleChannel& chn, qb_sint32 note);
	void multiRetrigger(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	void noteRetrigger(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column);
	// Envelopes restart with the key held and the sample starts again.
	void retriggerNote(qb_sint32 channel, TModuleChannel& chn);
};

#endif
