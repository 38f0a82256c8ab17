// Effects against the peers, one small generated fixture per effect
// family: XM in FastTracker 2 mode against libopenmpt and libxmp, a
// 4-channel MOD in ProTracker 2 mode and an S3M in ScreamTracker 3 mode
// against libxmp's matching modes; 48 kHz, nearest and linear, no ramping.
// Per tick the loudness (after one gain fit), the pitch and the panning,
// and the onsets. Where the two peers disagree, ours must match one.
//
// Left out by design: glissando, E4x/E7x waveforms, EFx, arpeggio above
// speed 16, Amiga-mode finetune interpolation and auto-vibrato phase; and
// where our rules differ from both peers on purpose: a tremolo's last
// volume stays until the volume is set, a volume-column vibrato leaves its
// offset in the period (header flag 0x20), EAx and EBx share one memory,
// E9x without a note counts from the row's start, ProTracker fine
// portamentos repeat in a pattern delay, and ScreamTracker's Qxy and Ixy
// count as FastTracker 2's do. The fixtures steer clear of those.
#include "EffectPeer.h"
#include "support/ModBuilder.h"
#include "support/S3MBuilder.h"
#include "support/XMFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef PlayModeSettings::PlayModes Mode;
	typedef EffectPeer::Peer Peer;

	const std::vector<Peer> BOTH = {EffectPeer::OpenMPT, EffectPeer::XMP};
	const std::vector<Peer> XMP_ONLY = {EffectPeer::XMP};

	void expectAgreement(const std::string& family, const std::vector<qb_ubyte>& bytes, Mode mode, const std::vector<Peer>& peers,
		int measures = EffectPeer::Loudness | EffectPeer::Pitch | EffectPeer::Onsets)
	{
		for (PeerRender::Interpolation interpolation : PeerRender::INTERPOLATIONS)
		{
			const EffectPeer::Renders r = EffectPeer::renderAll(bytes, mode, interpolation, peers);
			EXPECT_TRUE(EffectPeer::agree(r, measures)) << family << ", " << PeerRender::name(interpolation);
		}
	}

	// XM ------------------------------------------------------------------

	struct XMRow
	{
		qb_ubyte note;
		qb_ubyte volume;
		qb_ubyte effect;
		qb_ubyte operand;
	};

	// A long square that fades towards its end, so that each restart
	// shows in the loudness.
	XMBuilder::Sample fading()
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < 40000; i++)
			sample.values.push_back(((i % 32) < 16 ? 1 : -1) * (120 - i * 110 / 40000));
		sample.volume = 48;
		return sample;
	}

	// One channel; a note plays instrument 1.
	std::vector<qb_ubyte> xm(qb_uword speed, const std::vector<XMRow>& rows, const XMBuilder::Sample& sample = XMFixtures::loopedSquare(48),
		const XMBuilder::Envelope& envelope = XMBuilder::Envelope())
	{
		XMBuilder::Song song = XMFixtures::fastTrackerSong(1, speed);
		XMBuilder::Instrument instrument(sample);
		instrument.volumeEnvelope = envelope;
		song.instruments.push_back(instrument);
		XMBuilder::Pattern pattern((qb_uint32)rows.size());
		for (size_t r = 0; r < rows.size(); r++)
		{
			XMBuilder::Cell cell;
			cell.note = rows[r].note;
			cell.instrument = rows[r].note && rows[r].note < 97 ? 1 : 0;
			cell.volume = rows[r].volume;
			cell.effect = rows[r].effect;
			cell.operand = rows[r].operand;
			pattern.set((qb_uint32)r, 0, cell);
		}
		song.patterns = {pattern};
		song.orders = {0};
		return XMBuilder::bytes(song);
	}

	const Mode FT2 = PlayModeSettings::PlayModeFastTracker2;
}

TEST(EffectPeer, XMVolumeSlides)
{
	expectAgreement("volume slides",
		xm(6, {{61, 0, 0xA, 0x04}, {0, 0, 0xA, 0}, {0, 0, 0xA, 0x30}, {0, 0, 0xA, 0x12}, {0, 0x62, 0, 0}, {0, 0x74, 0, 0}, {0, 0x83, 0, 0},
				  {0, 0x95, 0, 0}, {0, 0, 0xE, 0xA3}, {0, 0, 0xE, 0xB2}, {0, 0, 0x5, 0x02}, {0, 0, 0x6, 0x20}, {0, 0, 0xC, 0x10},
				  {0, 0x50, 0, 0}, {0, 0, 0, 0}}),
		FT2, BOTH);
}

TEST(EffectPeer, XMPortamentos)
{
	expectAgreement("portamentos",
		xm(6, {{61, 0, 0x1, 0x08}, {0, 0, 0x1, 0}, {0, 0, 0x2, 0x10}, {0, 0, 0x2, 0}, {0, 0, 0xE, 0x13}, {0, 0, 0xE, 0x25},
				  {0, 0, 0x21, 0x1A}, {0, 0, 0x21, 0x23}, {49, 0, 0x3, 0x08}, {0, 0, 0x3, 0}, {0, 0xF4, 0, 0}, {61, 0, 0x5, 0x03},
				  {0, 0, 0x5, 0x10}, {0, 0, 0, 0}}),
		FT2, BOTH);
}

// Five ticks a row and tremolo speed 8 start each tremolo row at a zero of
// the wave: on a row's first tick the peers apply the tremolo at its
// position, we the row's volume; and a volume set ends each tremolo.
TEST(EffectPeer, XMVibratoAndTremolo)
{
	expectAgreement("vibrato and tremolo",
		xm(5, {{61, 0, 0x4, 0x48}, {0, 0, 0x4, 0}, {0, 0, 0x4, 0x83}, {0, 0, 0x6, 0x01}, {0, 0, 0, 0}, {0, 0xB6, 0, 0}, {61, 0, 0, 0},
				  {0, 0, 0x7, 0x84}, {0, 0x30, 0, 0}, {0, 0, 0x7, 0}, {0, 0x30, 0, 0}, {0, 0, 0x7, 0x8C}, {0, 0x30, 0, 0}}),
		FT2, BOTH);
}

TEST(EffectPeer, XMArpeggio)
{
	for (qb_uword speed : {3, 6, 7})
	{
		expectAgreement("arpeggio at speed " + std::to_string(speed),
			xm(speed, {{61, 0, 0x0, 0x47}, {0, 0, 0x0, 0x37}, {0, 0, 0x0, 0xC0}, {0, 0, 0, 0}}), FT2, BOTH);
	}
}

TEST(EffectPeer, XMRetriggersAndTremor)
{
	expectAgreement("retriggers",
		xm(6, {{61, 0, 0x1B, 0x83}, {0, 0, 0x1B, 0}, {61, 0, 0x1B, 0x12}, {61, 0x30, 0x1B, 0xA3}, {61, 0, 0x1B, 0x55}, {61, 0, 0xE, 0x93},
				  {61, 0, 0xE, 0x92}, {0, 0, 0, 0}},
			fading()),
		FT2, BOTH);
	expectAgreement("tremor", xm(6, {{61, 0, 0x1D, 0x21}, {0, 0, 0x1D, 0}, {61, 0, 0x1D, 0x13}, {61, 0, 0, 0}}), FT2, BOTH);
}

TEST(EffectPeer, XMGlobalVolume)
{
	expectAgreement("global volume",
		xm(6, {{61, 0, 0x10, 0x20}, {0, 0, 0x11, 0x02}, {0, 0, 0x11, 0}, {0, 0, 0x11, 0x30}, {0, 0, 0x10, 0x40}, {0, 0, 0x11, 0x0F},
				  {0, 0, 0, 0}}),
		FT2, BOTH);
}

TEST(EffectPeer, XMPanning)
{
	expectAgreement("panning",
		xm(6, {{61, 0, 0x8, 0x40}, {0, 0, 0x19, 0x03}, {0, 0, 0x19, 0}, {0, 0, 0x19, 0x20}, {0, 0xC8, 0, 0}, {0, 0xD2, 0, 0},
				  {0, 0xE3, 0, 0}, {0, 0, 0x8, 0xE0}, {0, 0, 0, 0}}),
		FT2, BOTH, EffectPeer::Panning | EffectPeer::Pitch | EffectPeer::Onsets);
}

// Notes cut, delayed and released, envelope positions, pattern delays and
// loops, speed changes: at one tempo, so that every tick is as long.
TEST(EffectPeer, XMNoteTiming)
{
	XMBuilder::Envelope envelope;
	envelope.points = {{0, 64}, {8, 16}, {16, 48}, {24, 8}};
	envelope.type = 1;
	expectAgreement("note timing",
		xm(6, {{61, 0, 0xE, 0xC2}, {61, 0, 0xE, 0xD3}, {61, 0, 0x14, 0x03}, {61, 0, 0x15, 0x06}, {0, 0, 0x15, 0x14}, {61, 0, 0xE, 0xE1},
				  {61, 0, 0xE, 0x60}, {0, 0, 0xF, 0x03}, {61, 0, 0xE, 0x61}, {97, 0, 0xF, 0x06}, {61, 0, 0, 0}},
			XMFixtures::loopedSquare(48), envelope),
		FT2, BOTH);
}

// Tempo changes move the onsets.
TEST(EffectPeer, XMTempo)
{
	expectAgreement("tempo",
		xm(3, {{61, 0, 0xF, 0x50}, {61, 0, 0, 0}, {61, 0, 0xF, 0xC8}, {61, 0, 0, 0}, {61, 0, 0xF, 0x20}, {61, 0, 0xF, 0x07}, {61, 0, 0, 0}}),
		FT2, BOTH, EffectPeer::Onsets);
}

// MOD -------------------------------------------------------------------------

namespace
{
	struct MODRow
	{
		qb_uword period;
		qb_ubyte effect;
		qb_ubyte operand;
	};

	// Four channels, the rows in the first; a period plays sample 1.
	std::vector<qb_ubyte> mod(const std::vector<MODRow>& rows, bool fade = false, const std::vector<MODRow>& second = {})
	{
		ModBuilder m("M.K.", 4);
		std::vector<uint8_t> data;
		for (int i = 0; i < (fade ? 40000 : 64); i++)
			data.push_back((uint8_t)(((i % 32) < 16 ? 1 : -1) * (fade ? 120 - i * 110 / 40000 : 100)));
		m.samples[0] = modSample("square", (uint16_t)(data.size() / 2), 0, 40, 0, fade ? 1 : 32, data);
		m.addPattern();
		for (size_t r = 0; r < rows.size(); r++)
			m.cell((int)r, 0, rows[r].period, rows[r].period ? 1 : 0, rows[r].effect, rows[r].operand);
		for (size_t r = 0; r < second.size(); r++)
			m.cell((int)r, 1, second[r].period, second[r].period ? 1 : 0, second[r].effect, second[r].operand);
		m.cell((int)rows.size(), 0, 0, 0, 0xD, 0);
		return m.build();
	}

	const Mode PT2 = PlayModeSettings::PlayModeProTracker2;
}

// Slides and portamentos, and slides held at ProTracker's period range.
TEST(EffectPeer, MODSlides)
{
	expectAgreement("slides",
		mod({{428, 0xA, 0x04}, {0, 0xA, 0x20}, {0, 0xE, 0xA3}, {0, 0xE, 0xB2}, {0, 0x1, 0x08}, {0, 0x2, 0x10}, {0, 0xE, 0x13}, {0, 0xE, 0x25},
			{214, 0x3, 0x08}, {0, 0x3, 0}, {0, 0x5, 0x02}, {0, 0x1, 0x40}, {0, 0x1, 0x40}, {0, 0x2, 0x80}, {0, 0x2, 0x80}, {0, 0x2, 0x80},
			{0, 0xC, 0x20}}),
		PT2, XMP_ONLY);
}

TEST(EffectPeer, MODModulators)
{
	// Five ticks a row and vibrato speed 8 bring the vibrato to a zero of
	// its wave at each row's end: libxmp plays a ProTracker row's first tick
	// without the offset.
	expectAgreement("vibrato, tremolo, arpeggio",
		mod({{428, 0x4, 0x84}, {0, 0x4, 0}, {0, 0x6, 0x01}, {0, 0xC, 0x28}, {0, 0x7, 0x84}, {0, 0xC, 0x28}, {0, 0x7, 0}, {0, 0xC, 0x28},
				{0, 0x0, 0x47}, {0, 0x0, 0x37}, {0, 0x0, 0x47}, {0, 0x0, 0x47}, {0, 0x0, 0x47}, {0, 0, 0}},
			false, {{0, 0xF, 0x05}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {0, 0xF, 0x03}, {0, 0xF, 0x06}, {0, 0xF, 0x07}}),
		PT2, XMP_ONLY);
}

// Retriggers, cuts, delays and the pattern delay that repeats a row's fine
// volume slide.
TEST(EffectPeer, MODNoteTiming)
{
	expectAgreement("note timing",
		mod({{428, 0xE, 0x93}, {428, 0xE, 0xC2}, {428, 0xE, 0xD2}, {428, 0xE, 0xA4}, {0, 0, 0}, {0, 0xA, 0x01}, {428, 0, 0}}, true,
			{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0xE, 0xE2}, {0, 0, 0}, {0, 0xE, 0xE1}}),
		PT2, XMP_ONLY, EffectPeer::Loudness | EffectPeer::Onsets);
	expectAgreement("tempo", mod({{428, 0xF, 0x03}, {428, 0, 0}, {428, 0xF, 0x60}, {428, 0, 0}, {428, 0xF, 0x06}, {428, 0, 0}}), PT2, XMP_ONLY,
		EffectPeer::Onsets);
}

// S3M -------------------------------------------------------------------------

namespace
{
	struct S3MRow
	{
		int note;
		int volume;
		char command;
		int operand;
	};

	const int C5 = 0x50;
	const int C4 = 0x40;
	const int NONE = -1;

	std::vector<qb_ubyte> s3m(const std::vector<S3MRow>& rows)
	{
		S3MBuilder song;
		S3MInstrumentSpec instrument;
		instrument.dosName = "square";
		instrument.name = "square";
		for (int i = 0; i < 64; i++)
			instrument.data.push_back((uint8_t)(((i % 32) < 16 ? 100 : -100) ^ 0x80));
		instrument.length = 64;
		instrument.flags = 1;
		instrument.loopEnd = 64;
		instrument.volume = 40;
		song.instruments.push_back(instrument);
		std::vector<S3MEvent> events;
		for (size_t r = 0; r < rows.size(); r++)
		{
			const S3MRow& row = rows[r];
			events.push_back(s3mEvent((int)r, 0, row.note, row.note >= 0 ? 1 : 0, row.volume, row.command ? row.command - 'A' + 1 : -1, row.operand));
		}
		// A pattern break ends the song.
		events.push_back(s3mEvent((int)rows.size(), 0, NONE, 0, NONE, 'C' - 'A' + 1));
		S3MPatternSpec pattern;
		pattern.packed = S3MBuilder::pack(events);
		song.patterns.push_back(pattern);
		song.orders = {0};
		return song.build();
	}

	const Mode ST3 = PlayModeSettings::PlayModeScreamTracker3;
}

// D with its fine forms, E and F with fine and extra fine forms and their
// shared memory, G and L.
TEST(EffectPeer, S3MSlides)
{
	expectAgreement("slides",
		s3m({{C5, NONE, 'D', 0x04}, {NONE, NONE, 'D', 0}, {NONE, NONE, 'D', 0x20}, {NONE, NONE, 'D', 0x2F}, {NONE, NONE, 'D', 0xF3},
			{NONE, NONE, 'D', 0}, {NONE, NONE, 'F', 0xEF}, {NONE, NONE, 'E', 0x08}, {NONE, NONE, 'F', 0xF2}, {NONE, NONE, 'E', 0},
			{NONE, NONE, 'F', 0xE8}, {NONE, NONE, 'F', 0x04}, {C4, NONE, 'G', 0x08}, {NONE, NONE, 'L', 0x02}, {NONE, NONE, 'G', 0},
			{NONE, 30, 0, 0}}),
		ST3, XMP_ONLY);
}

TEST(EffectPeer, S3MModulators)
{
	expectAgreement("modulators",
		s3m({{C5, NONE, 'J', 0x37}, {NONE, NONE, 'H', 0x44}, {NONE, NONE, 'H', 0}, {NONE, NONE, 'K', 0x02}, {NONE, NONE, 'U', 0x44},
			{C5, NONE, 'R', 0x48}, {NONE, NONE, 'R', 0}, {NONE, 40, 0, 0}, {NONE, NONE, 'V', 0x20}, {NONE, NONE, 'A', 0x03},
			{NONE, NONE, 'J', 0x47}, {NONE, NONE, 'A', 0x07}, {NONE, NONE, 'J', 0x47}, {NONE, NONE, 0, 0}}),
		ST3, XMP_ONLY);
}

// Note cut and delay, pattern delay and tempo.
TEST(EffectPeer, S3MNoteTiming)
{
	expectAgreement("note timing",
		s3m({{C5, NONE, 'S', 0xC2}, {C5, NONE, 'S', 0xD3}, {C5, NONE, 'S', 0xE1}, {C5, NONE, 0, 0}, {C5, NONE, 'T', 0x60}, {C5, NONE, 0, 0},
			{C5, NONE, 'A', 0x03}, {C5, NONE, 0, 0}}),
		ST3, XMP_ONLY, EffectPeer::Onsets);
}
