#include "PeerSongs.h"

#include "support/formats/DMFBuilder.h"
#include "support/formats/ITBuilder.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/S3MBuilder.h"
#include "support/formats/XMFixtures.h"

namespace
{
	typedef PlayModeSettings::PlayModes Mode;

	const Mode FT2 = PlayModeSettings::PlayModeFastTracker2;
	const Mode PT2 = PlayModeSettings::PlayModeProTracker2;
	const Mode ST3 = PlayModeSettings::PlayModeScreamTracker3;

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

	std::vector<PeerSongs::Song> xmSongs()
	{
		std::vector<PeerSongs::Song> songs = {
			{"XM volume slides",
				xm(6, {{61, 0, 0xA, 0x04}, {0, 0, 0xA, 0}, {0, 0, 0xA, 0x30}, {0, 0, 0xA, 0x12}, {0, 0x62, 0, 0}, {0, 0x74, 0, 0}, {0, 0x83, 0, 0},
						  {0, 0x95, 0, 0}, {0, 0, 0xE, 0xA3}, {0, 0, 0xE, 0xB2}, {0, 0, 0x5, 0x02}, {0, 0, 0x6, 0x20}, {0, 0, 0xC, 0x10},
						  {0, 0x50, 0, 0}, {0, 0, 0, 0}}),
				FT2},
			{"XM portamentos",
				xm(6, {{61, 0, 0x1, 0x08}, {0, 0, 0x1, 0}, {0, 0, 0x2, 0x10}, {0, 0, 0x2, 0}, {0, 0, 0xE, 0x13}, {0, 0, 0xE, 0x25},
						  {0, 0, 0x21, 0x1A}, {0, 0, 0x21, 0x23}, {49, 0, 0x3, 0x08}, {0, 0, 0x3, 0}, {0, 0xF4, 0, 0}, {61, 0, 0x5, 0x03},
						  {0, 0, 0x5, 0x10}, {0, 0, 0, 0}}),
				FT2},
			// Five ticks a row and tremolo speed 8 start each tremolo row at a
			// zero of the wave: on a row's first tick the peers apply the
			// tremolo at its position, we the row's volume; and a volume set
			// ends each tremolo.
			{"XM vibrato and tremolo",
				xm(5, {{61, 0, 0x4, 0x48}, {0, 0, 0x4, 0}, {0, 0, 0x4, 0x83}, {0, 0, 0x6, 0x01}, {0, 0, 0, 0}, {0, 0xB6, 0, 0}, {61, 0, 0, 0},
						  {0, 0, 0x7, 0x84}, {0, 0x30, 0, 0}, {0, 0, 0x7, 0}, {0, 0x30, 0, 0}, {0, 0, 0x7, 0x8C}, {0, 0x30, 0, 0}}),
				FT2},
			{"XM retriggers",
				xm(6, {{61, 0, 0x1B, 0x83}, {0, 0, 0x1B, 0}, {61, 0, 0x1B, 0x12}, {61, 0x30, 0x1B, 0xA3}, {61, 0, 0x1B, 0x55}, {61, 0, 0xE, 0x93},
						  {61, 0, 0xE, 0x92}, {0, 0, 0, 0}},
					fading()),
				FT2},
			{"XM tremor", xm(6, {{61, 0, 0x1D, 0x21}, {0, 0, 0x1D, 0}, {61, 0, 0x1D, 0x13}, {61, 0, 0, 0}}), FT2},
			{"XM global volume",
				xm(6, {{61, 0, 0x10, 0x20}, {0, 0, 0x11, 0x02}, {0, 0, 0x11, 0}, {0, 0, 0x11, 0x30}, {0, 0, 0x10, 0x40}, {0, 0, 0x11, 0x0F},
						  {0, 0, 0, 0}}),
				FT2},
			{"XM panning",
				xm(6, {{61, 0, 0x8, 0x40}, {0, 0, 0x19, 0x03}, {0, 0, 0x19, 0}, {0, 0, 0x19, 0x20}, {0, 0xC8, 0, 0}, {0, 0xD2, 0, 0},
						  {0, 0xE3, 0, 0}, {0, 0, 0x8, 0xE0}, {0, 0, 0, 0}}),
				FT2},
			// Tempo changes move the onsets.
			{"XM tempo",
				xm(3, {{61, 0, 0xF, 0x50}, {61, 0, 0, 0}, {61, 0, 0xF, 0xC8}, {61, 0, 0, 0}, {61, 0, 0xF, 0x20}, {61, 0, 0xF, 0x07}, {61, 0, 0, 0}}),
				FT2},
		};
		for (qb_uword speed : {3, 6, 7})
		{
			songs.push_back({"XM arpeggio at speed " + std::to_string(speed),
				xm(speed, {{61, 0, 0x0, 0x47}, {0, 0, 0x0, 0x37}, {0, 0, 0x0, 0xC0}, {0, 0, 0, 0}}), FT2});
		}
		// Notes cut, delayed and released, envelope positions, pattern delays
		// and loops, speed changes: at one tempo, so that every tick is as
		// long.
		XMBuilder::Envelope envelope;
		envelope.points = {{0, 64}, {8, 16}, {16, 48}, {24, 8}};
		envelope.type = 1;
		songs.push_back({"XM note timing",
			xm(6, {{61, 0, 0xE, 0xC2}, {61, 0, 0xE, 0xD3}, {61, 0, 0x14, 0x03}, {61, 0, 0x15, 0x06}, {0, 0, 0x15, 0x14}, {61, 0, 0xE, 0xE1},
					  {61, 0, 0xE, 0x60}, {0, 0, 0xF, 0x03}, {61, 0, 0xE, 0x61}, {97, 0, 0xF, 0x06}, {61, 0, 0, 0}},
				XMFixtures::loopedSquare(48), envelope),
			FT2});
		return songs;
	}

	// MOD -------------------------------------------------------------------------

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

	std::vector<PeerSongs::Song> modSongs()
	{
		return {
			// Slides and portamentos, and slides held at ProTracker's period range.
			{"MOD slides",
				mod({{428, 0xA, 0x04}, {0, 0xA, 0x20}, {0, 0xE, 0xA3}, {0, 0xE, 0xB2}, {0, 0x1, 0x08}, {0, 0x2, 0x10}, {0, 0xE, 0x13},
					{0, 0xE, 0x25}, {214, 0x3, 0x08}, {0, 0x3, 0}, {0, 0x5, 0x02}, {0, 0x1, 0x40}, {0, 0x1, 0x40}, {0, 0x2, 0x80},
					{0, 0x2, 0x80}, {0, 0x2, 0x80}, {0, 0xC, 0x20}}),
				PT2},
			// Five ticks a row and vibrato speed 8 bring the vibrato to a zero of
			// its wave at each row's end: libxmp plays a ProTracker row's first
			// tick without the offset.
			{"MOD vibrato, tremolo, arpeggio",
				mod({{428, 0x4, 0x84}, {0, 0x4, 0}, {0, 0x6, 0x01}, {0, 0xC, 0x28}, {0, 0x7, 0x84}, {0, 0xC, 0x28}, {0, 0x7, 0}, {0, 0xC, 0x28},
						{0, 0x0, 0x47}, {0, 0x0, 0x37}, {0, 0x0, 0x47}, {0, 0x0, 0x47}, {0, 0x0, 0x47}, {0, 0, 0}},
					false, {{0, 0xF, 0x05}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {0, 0xF, 0x03}, {0, 0xF, 0x06}, {0, 0xF, 0x07}}),
				PT2},
			// Retriggers, cuts, delays and the pattern delay that repeats a row's
			// fine volume slide.
			{"MOD note timing",
				mod({{428, 0xE, 0x93}, {428, 0xE, 0xC2}, {428, 0xE, 0xD2}, {428, 0xE, 0xA4}, {0, 0, 0}, {0, 0xA, 0x01}, {428, 0, 0}}, true,
					{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0xE, 0xE2}, {0, 0, 0}, {0, 0xE, 0xE1}}),
				PT2},
			{"MOD tempo", mod({{428, 0xF, 0x03}, {428, 0, 0}, {428, 0xF, 0x60}, {428, 0, 0}, {428, 0xF, 0x06}, {428, 0, 0}}), PT2},
		};
	}

	// S3M -------------------------------------------------------------------------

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

	// One channel; a note plays instrument 1, a looped square or, with fade,
	// a long square fading out.
	std::vector<qb_ubyte> s3m(const std::vector<S3MRow>& rows, bool fade = false)
	{
		S3MBuilder song;
		S3MInstrumentSpec instrument;
		instrument.dosName = "square";
		instrument.name = "square";
		const int length = fade ? 40000 : 64;
		for (int i = 0; i < length; i++)
			instrument.data.push_back((uint8_t)(((i % 32) < 16 ? 1 : -1) * (fade ? 120 - i * 110 / length : 100) ^ 0x80));
		instrument.length = (uint32_t)length;
		instrument.flags = fade ? 0 : 1;
		instrument.loopEnd = fade ? 0 : (uint32_t)length;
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

	std::vector<PeerSongs::Song> s3mSongs()
	{
		return {
			// D with its fine forms, E and F with fine and extra fine forms and
			// their shared memory, G and L.
			{"S3M slides",
				s3m({{C5, NONE, 'D', 0x04}, {NONE, NONE, 'D', 0}, {NONE, NONE, 'D', 0x20}, {NONE, NONE, 'D', 0x2F}, {NONE, NONE, 'D', 0xF3},
					{NONE, NONE, 'D', 0}, {NONE, NONE, 'F', 0xEF}, {NONE, NONE, 'E', 0x08}, {NONE, NONE, 'F', 0xF2}, {NONE, NONE, 'E', 0},
					{NONE, NONE, 'F', 0xE8}, {NONE, NONE, 'F', 0x04}, {C4, NONE, 'G', 0x08}, {NONE, NONE, 'L', 0x02}, {NONE, NONE, 'G', 0},
					{NONE, 30, 0, 0}}),
				ST3},
			{"S3M modulators",
				s3m({{C5, NONE, 'J', 0x37}, {NONE, NONE, 'H', 0x44}, {NONE, NONE, 'H', 0}, {NONE, NONE, 'K', 0x02}, {NONE, NONE, 'U', 0x44},
					{C5, NONE, 'R', 0x48}, {NONE, NONE, 'R', 0}, {NONE, 40, 0, 0}, {NONE, NONE, 'V', 0x20}, {NONE, NONE, 'A', 0x03},
					{NONE, NONE, 'J', 0x47}, {NONE, NONE, 'A', 0x07}, {NONE, NONE, 'J', 0x47}, {NONE, NONE, 0, 0}}),
				ST3},
			// On a long fading sample, so that each offset shows in the loudness.
			{"S3M sample offset",
				s3m({{C5, NONE, 'O', 0x40}, {NONE, NONE, 0, 0}, {C5, NONE, 'O', 0x80}, {C5, NONE, 'O', 0}, {C5, NONE, 'O', 0x20}, {NONE, NONE, 0, 0}},
					true),
				ST3},
			{"S3M panning",
				s3m({{C5, NONE, 'S', 0x80}, {NONE, NONE, 'S', 0x8C}, {NONE, NONE, 'S', 0x8F}, {NONE, NONE, 'S', 0x84}, {NONE, NONE, 0, 0}}), ST3},
			// A pattern loop.
			{"S3M pattern loop",
				s3m({{C5, NONE, 'S', 0xB0}, {C5, NONE, 0, 0}, {NONE, NONE, 'S', 0xB2}, {C5, NONE, 0, 0}, {C5, NONE, 0, 0}}), ST3},
			// Note cut and delay, pattern delay and tempo.
			{"S3M note timing",
				s3m({{C5, NONE, 'S', 0xC2}, {C5, NONE, 'S', 0xD3}, {C5, NONE, 'S', 0xE1}, {C5, NONE, 0, 0}, {C5, NONE, 'T', 0x60},
					{C5, NONE, 0, 0}, {C5, NONE, 'A', 0x03}, {C5, NONE, 0, 0}}),
				ST3},
		};
	}

	// IT --------------------------------------------------------------------------

	struct ITRow
	{
		int note;
		int volume;
		char command;
		int operand;
	};

	// IT numbers notes from C-0 = 0.
	const int IT_C5 = 60;
	const int IT_C4 = 48;
	const int IT_CUT = 254;

	// A looped square of period 32 or, with fade, a long square fading out.
	ITSampleSpec itSquare(bool fade)
	{
		ITSampleSpec sample;
		sample.name = "square";
		sample.length = fade ? 40000 : 64;
		sample.volume = 48;
		if (!fade)
		{
			sample.flags |= 0x10;
			sample.loopEnd = sample.length;
		}
		for (int i = 0; i < (int)sample.length; i++)
			sample.data.push_back((uint8_t)(((i % 32) < 16 ? 1 : -1) * (fade ? 120 - i * 110 / 40000 : 100)));
		return sample;
	}

	// One channel of a song in sample mode (no instruments, so that no
	// instrument envelope or new-note action takes part); a note plays
	// sample 1.
	std::vector<qb_ubyte> it(int speed, const std::vector<ITRow>& rows, bool fade = false)
	{
		ITBuilder song;
		song.title = "peer song";
		song.flags = 0x09;
		song.speed = (uint8_t)speed;
		song.orders = {0, 255};
		song.samples.push_back(itSquare(fade));
		std::vector<ITEventSpec> events;
		for (size_t r = 0; r < rows.size(); r++)
		{
			const ITRow& row = rows[r];
			events.push_back(itEvent((int)r, 0, row.note, row.note >= 0 && row.note < 120 ? 1 : -1, row.volume,
				row.command ? row.command - 'A' + 1 : -1, row.operand));
		}
		// A pattern break ends the song.
		events.push_back(itEvent((int)rows.size(), 0, NONE, -1, NONE, 'C' - 'A' + 1));
		song.patterns.push_back({true, (uint16_t)(rows.size() + 1), ITBuilder::pack(events, (int)rows.size() + 1)});
		return song.build();
	}

	// Volume column values.
	int fineVolumeUp(int x) { return 65 + x; }
	int fineVolumeDown(int x) { return 75 + x; }
	int volumeUp(int x) { return 85 + x; }
	int volumeDown(int x) { return 95 + x; }
	int pitchDown(int x) { return 105 + x; }
	int pitchUp(int x) { return 115 + x; }
	int panning(int x) { return 128 + x; }
	int tonePortamento(int x) { return 193 + x; }

	std::vector<PeerSongs::Song> itSongs()
	{
		const Mode AUTO = PlayModeSettings::PlayModeAuto;
		std::vector<PeerSongs::Song> songs = {
			{"IT volume slides",
				it(6, {{IT_C5, NONE, 'D', 0x04}, {NONE, NONE, 'D', 0}, {NONE, NONE, 'D', 0x20}, {NONE, NONE, 'D', 0xF2}, {NONE, NONE, 'D', 0x3F},
						  {NONE, 20, 0, 0}, {NONE, volumeUp(3), 0, 0}, {NONE, volumeDown(2), 0, 0}, {NONE, fineVolumeUp(5), 0, 0},
						  {NONE, fineVolumeDown(4), 0, 0}, {NONE, NONE, 'V', 0x40}, {NONE, NONE, 0, 0}, {NONE, NONE, 'V', 0x80}, {NONE, NONE, 0, 0}}),
				AUTO},
			{"IT portamentos",
				it(6, {{IT_C5, NONE, 'E', 0x08}, {NONE, NONE, 'E', 0}, {NONE, NONE, 'F', 0x10}, {NONE, NONE, 'E', 0xF3}, {NONE, NONE, 'F', 0xE8},
						  {NONE, pitchDown(2), 0, 0}, {NONE, pitchUp(3), 0, 0}, {IT_C4, NONE, 'G', 0x08}, {NONE, NONE, 'G', 0},
						  {IT_C5, tonePortamento(4), 0, 0}, {NONE, NONE, 'L', 0x02}, {NONE, NONE, 0, 0}}),
				AUTO},
			{"IT panning",
				it(6, {{IT_C5, NONE, 'X', 0x40}, {NONE, NONE, 0, 0}, {NONE, panning(10), 0, 0}, {NONE, NONE, 'S', 0x8C}, {NONE, NONE, 'X', 0xE0},
						  {NONE, NONE, 0, 0}}),
				AUTO},
			// Note cut, delay and pattern delay, speed, tempo set and slid, a
			// pattern loop.
			{"IT note timing",
				it(6, {{IT_C5, NONE, 'S', 0xC2}, {IT_C5, NONE, 'S', 0xD3}, {IT_C5, NONE, 'S', 0xE1}, {IT_CUT, NONE, 0, 0}, {IT_C5, NONE, 'A', 0x03},
						  {IT_C5, NONE, 'T', 0x60}, {IT_C5, NONE, 'S', 0xB0}, {IT_C5, NONE, 'S', 0xB1}, {IT_C5, NONE, 'T', 0x7D}, {IT_C5, NONE, 'T', 0x1F},
						  {IT_C5, NONE, 'T', 0x0A}, {IT_C5, NONE, 'T', 0}, {IT_C5, NONE, 0, 0}}),
				AUTO},
			// On a long fading sample, so that each offset shows in the loudness.
			{"IT sample offset",
				it(6, {{IT_C5, NONE, 'O', 0x40}, {NONE, NONE, 0, 0}, {IT_C5, NONE, 'O', 0x80}, {IT_C5, NONE, 'O', 0}, {IT_C5, NONE, 'O', 0x20},
						  {NONE, NONE, 0, 0}},
					true),
				AUTO},
		};
		for (int speed : {3, 6, 7})
		{
			songs.push_back({"IT arpeggio at speed " + std::to_string(speed),
				it(speed, {{IT_C5, NONE, 'J', 0x47}, {NONE, NONE, 'J', 0x37}, {NONE, NONE, 'J', 0}, {NONE, NONE, 0, 0}}), AUTO});
		}
		return songs;
	}

	// AMF -------------------------------------------------------------------

	// A burst on each of six channels in turn, each channel panned by the
	// file: left, inside the left half, centre, inside the right half, and
	// right by a value beyond the side. (libopenmpt plays surround with one
	// side inverted, which a mono measure does not hear.)
	std::vector<PeerSongs::Song> amfSongs()
	{
		const uint8_t channels = 6;
		DMFBuilder amf;
		amf.titled = true;
		amf.title = "panning";
		amf.channels = channels;
		amf.panning = {-64, -30, -5, 0, 37, 90};
		DMFSampleSpec burst;
		for (int i = 0; i < 300; i++)
			burst.data.push_back((uint8_t)((i % 20) < 10 ? 100 : -100));
		burst.data.resize(burst.data.size() + 16, 0);
		amf.samples = {burst};
		DMFOrderSpec order;
		order.rows = 2 * channels;
		for (uint8_t c = 0; c < channels; c++)
		{
			order.tracks.push_back((uint16_t)(c + 1));
			amf.trackMap.push_back((uint16_t)(c + 1));
			amf.tracks.push_back({DMFTrack::note(2 * c, 60, 64), DMFTrack::instrument(2 * c, 0)});
		}
		amf.orders = {order};
		return {{"AMF panning", amf.build(), PlayModeSettings::PlayModeAuto}};
	}

	// Playback ----------------------------------------------------------------

	// A short square burst that ends at 0, so that no replayer leaves an
	// offset behind the note and each note starts after silence.
	XMBuilder::Instrument burst()
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < 300; i++)
			sample.values.push_back((i % 20) < 10 ? 100 : -100);
		sample.values.resize(sample.values.size() + 16, 0);
		return XMBuilder::Instrument(sample);
	}

	XMBuilder::Cell note(qb_ubyte n, qb_ubyte instrument = 1)
	{
		XMBuilder::Cell cell;
		cell.note = n;
		cell.instrument = instrument;
		return cell;
	}

	XMBuilder::Cell withEffect(qb_ubyte number, qb_ubyte operand, XMBuilder::Cell cell = XMBuilder::Cell())
	{
		cell.effect = number;
		cell.operand = operand;
		return cell;
	}
}

std::vector<PeerSongs::Song> PeerSongs::effectSongs()
{
	std::vector<Song> songs = xmSongs();
	for (std::vector<Song> more : {modSongs(), s3mSongs(), itSongs(), amfSongs()})
		songs.insert(songs.end(), more.begin(), more.end());
	return songs;
}

PeerSongs::Song PeerSongs::effect(const std::string& name)
{
	for (Song& song : effectSongs())
	{
		if (song.name == name)
			return song;
	}
	return Song();
}

std::vector<qb_ubyte> PeerSongs::rowFlow(bool jumpBack)
{
	XMBuilder::Song song = XMFixtures::fastTrackerSong(2, 3);
	song.instruments.push_back(burst());
	XMBuilder::Pattern first(8), second(8), third(8);
	for (int r : {0, 2, 4, 6})
		first.set(r, 0, note(49));
	first.set(5, 1, withEffect(0x0D, 0x03, note(49)));
	for (int r = 0; r < 8; r++)
		second.set(r, r % 2, note(49));
	second.set(4, 1, withEffect(0x0F, 0x96));
	second.set(6, 1, withEffect(0x0E, 0xE2));
	for (int r : {0, 1, 2, 3, 5, 7})
		third.set(r, 0, note(49));
	third.set(1, 1, withEffect(0x0E, 0x60));
	third.set(3, 1, withEffect(0x0E, 0x62));
	third.set(4, 1, withEffect(0x0F, 0x02));
	third.set(6, 0, withEffect(0x0E, 0xD1, note(49)));
	if (jumpBack)
		third.set(5, 1, withEffect(0x0B, 1));
	song.patterns = {first, second, third};
	song.orders = {0, 1, 2};
	return XMBuilder::bytes(song);
}

// At and above C-4, where the 16.16 steps are fine enough.
const std::vector<PeerSongs::HeldNotes> PeerSongs::HELD_NOTE_CASES = {
	{true, 0, 0, {49, 52, 58, 61, 73, 85}},
	{true, 64, 0, {49, 55, 70}},
	{true, -72, 5, {49, 60, 84}},
	{true, 127, -12, {61, 66, 90}},
	{false, 0, 0, {37, 44, 49, 52, 58, 61}},
};

std::vector<qb_ubyte> PeerSongs::heldNotes(const HeldNotes& c)
{
	XMBuilder::Song song = XMFixtures::fastTrackerSong(1, HELD_NOTE_SPEED);
	song.flags = c.linear ? 1 : 0;
	XMBuilder::Sample sample = XMFixtures::loopedSquare(64);
	sample.finetune = c.finetune;
	sample.relativeNote = c.relativeNote;
	song.instruments.push_back(XMBuilder::Instrument(sample));
	XMBuilder::Pattern pattern((qb_uint32)c.notes.size());
	for (size_t r = 0; r < c.notes.size(); r++)
		pattern.set((qb_uint32)r, 0, note(c.notes[r]));
	song.patterns = {pattern};
	song.orders = {0};
	return XMBuilder::bytes(song);
}

std::vector<qb_ubyte> PeerSongs::loudness()
{
	XMBuilder::Song song = XMFixtures::fastTrackerSong(1, LOUDNESS_SPEED);
	XMBuilder::Instrument held(XMFixtures::loopedSquare(48));
	held.volumeEnvelope.points = {{0, 64}, {10, 20}, {20, 50}, {40, 10}};
	held.volumeEnvelope.sustain = 2;
	held.volumeEnvelope.type = 1 | 2;
	held.fadeout = 0x200;
	XMBuilder::Instrument looped = held;
	looped.samples[0].volume = 64;
	looped.volumeEnvelope.points = {{0, 0}, {8, 64}, {16, 32}};
	looped.volumeEnvelope.type = 1 | 4;
	looped.volumeEnvelope.loopStart = 0;
	looped.volumeEnvelope.loopEnd = 2;
	XMBuilder::Instrument plain(XMFixtures::loopedSquare(32));
	song.instruments = {held, looped, plain};
	XMBuilder::Pattern pattern(LOUDNESS_ROWS);
	pattern.set(0, 0, note(49, 1));
	pattern.set(12, 0, note(97, 0));
	pattern.set(18, 0, note(56, 2));
	pattern.set(26, 0, note(97, 0));
	pattern.set(32, 0, note(61, 3));
	pattern.set(36, 0, note(97, 0));
	song.patterns = {pattern};
	song.orders = {0};
	return XMBuilder::bytes(song);
}

std::vector<PeerSongs::Song> PeerSongs::all()
{
	std::vector<Song> songs = effectSongs();
	songs.push_back({"row flow", rowFlow(false), PlayModeSettings::PlayModeAuto});
	songs.push_back({"row flow with jump back", rowFlow(true), PlayModeSettings::PlayModeAuto});
	for (size_t c = 0; c < HELD_NOTE_CASES.size(); c++)
		songs.push_back({"held notes " + std::to_string(c + 1), heldNotes(HELD_NOTE_CASES[c]), PlayModeSettings::PlayModeAuto});
	songs.push_back({"loudness", loudness(), PlayModeSettings::PlayModeAuto});
	return songs;
}
