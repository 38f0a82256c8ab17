// Record sizes and field offsets of XM files, shared by the XM reader, the XM
// writer, the XI instrument code and the event and sample-header conversions.
// Offsets are from the start of the record they belong to.
#ifndef QUIBBPLAY_XMLAYOUT_H
#define QUIBBPLAY_XMLAYOUT_H

#include "quibbplay/core/BasicTypes.h"

namespace XMLayout
{
	constexpr qb_uword VERSION_102 = 0x102;
	constexpr qb_uword VERSION_103 = 0x103;
	constexpr qb_uword VERSION_104 = 0x104;

	// File header: signature to the header size.
	constexpr qb_uint32 FILE_HEADER_SIZE = 64;
	constexpr qb_uint32 SIGNATURE_SIZE = 17;
	constexpr qb_uint32 TITLE_AT = 17;
	constexpr qb_uint32 TITLE_SIZE = 20;
	constexpr qb_uint32 TRACKER_AT = 38;
	constexpr qb_uint32 TRACKER_SIZE = 20;
	constexpr qb_uint32 VERSION_AT = 58;
	constexpr qb_uint32 HEADER_SIZE_AT = 60;
	// The header size counts from its own field on and includes it.
	constexpr qb_uint32 HEADER_SIZE_BASE = HEADER_SIZE_AT;
	constexpr qb_uint32 HEADER_SIZE_FIELD = 4;

	// Song header, after the file header: song length to the order table.
	constexpr qb_uint32 SONG_HEADER_SIZE = 272;
	constexpr qb_uint32 ORDER_COUNT_AT = 0;
	constexpr qb_uint32 RESTART_POSITION_AT = 2;
	constexpr qb_uint32 CHANNEL_COUNT_AT = 4;
	constexpr qb_uint32 PATTERN_COUNT_AT = 6;
	constexpr qb_uint32 INSTRUMENT_COUNT_AT = 8;
	constexpr qb_uint32 FREQUENCY_TABLE_AT = 10;
	constexpr qb_uint32 SPEED_AT = 12;
	constexpr qb_uint32 TEMPO_AT = 14;
	constexpr qb_uint32 ORDERS_AT = 16;
	constexpr qb_uint32 ORDER_TABLE_SIZE = 256;
	// The header size a writer stores: its own field and the song header.
	constexpr qb_uint32 HEADER_SIZE = HEADER_SIZE_FIELD + SONG_HEADER_SIZE;
	constexpr qb_uint32 CHANNELS = 32;

	// Pattern header; version 0x102 stores rows - 1 in one byte.
	constexpr qb_uint32 PATTERN_HEADER_SIZE = 9;
	constexpr qb_uint32 PATTERN_HEADER_SIZE_102 = 8;
	constexpr qb_uint32 PATTERN_PACKING_AT = 4;
	constexpr qb_uint32 PATTERN_ROWS_AT = 5;
	constexpr qb_uint32 PATTERN_PACKED_SIZE_AT = 7;
	constexpr qb_uint32 PATTERN_PACKED_SIZE_AT_102 = 6;
	constexpr qb_uint32 MAX_PACKED_SIZE = 0xFFFF;

	// Events: note, instrument, volume byte, effect, operand. A first byte
	// with bit 7 set is a mask naming the fields that follow.
	constexpr qb_uint32 EVENT_SIZE = 5;
	constexpr qb_uint32 EVENT_NOTE = 0;
	constexpr qb_uint32 EVENT_INSTRUMENT = 1;
	constexpr qb_uint32 EVENT_VOLUME = 2;
	constexpr qb_uint32 EVENT_EFFECT = 3;
	constexpr qb_uint32 EVENT_OPERAND = 4;
	constexpr qb_ubyte PACKED_EVENT = 0x80;
	constexpr qb_ubyte NOTE_LAST = 96;
	constexpr qb_ubyte NOTE_KEY_OFF = 97;

	// Instrument header: size, name, type, sample count (the short header
	// of an instrument without samples), then the sample header size.
	constexpr qb_uint32 INSTRUMENT_SIZE_FIELD = 4;
	constexpr qb_uint32 INSTRUMENT_NAME_AT = 4;
	constexpr qb_uint32 NAME_SIZE = 22;
	constexpr qb_uint32 INSTRUMENT_TYPE_AT = 26;
	constexpr qb_uint32 INSTRUMENT_SAMPLE_COUNT_AT = 27;
	constexpr qb_uint32 INSTRUMENT_SAMPLE_HEADER_SIZE_AT = 29;
	constexpr qb_uint32 INSTRUMENT_SHORT_HEADER_SIZE = 29;
	constexpr qb_uint32 INSTRUMENT_HEADER_SIZE = 33;

	// Instrument settings after the instrument header (XI files hold the
	// same block): note table to the reserved bytes.
	constexpr qb_uint32 INSTRUMENT_EXTRA_SIZE = 230;
	constexpr qb_uint32 NOTE_TABLE_SIZE = 96;
	constexpr qb_uint32 VOLUME_POINTS_AT = 96;
	constexpr qb_uint32 PANNING_POINTS_AT = 144;
	constexpr qb_uint32 ENVELOPE_POINTS = 12;
	constexpr qb_uint32 ENVELOPE_POINT_SIZE = 4;
	// Point counts, sustain and loop points of both envelopes, their types.
	constexpr qb_uint32 ENVELOPE_SETTINGS_AT = 192;
	constexpr qb_uint32 ENVELOPE_SETTINGS_SIZE = 10;
	constexpr qb_uint32 VIBRATO_TYPE_AT = 202;
	constexpr qb_uint32 VIBRATO_SWEEP_AT = 203;
	constexpr qb_uint32 VIBRATO_DEPTH_AT = 204;
	constexpr qb_uint32 VIBRATO_RATE_AT = 205;
	constexpr qb_uint32 FADEOUT_AT = 206;
	constexpr qb_uint32 INSTRUMENT_RESERVED_AT = 208;
	constexpr qb_uint32 INSTRUMENT_RESERVED_SIZE = 22;
	// The instrument header size a writer stores for an instrument with samples.
	constexpr qb_uint32 INSTRUMENT_FULL_SIZE = INSTRUMENT_HEADER_SIZE + INSTRUMENT_EXTRA_SIZE;

	// Sample header; lengths and loops in bytes.
	constexpr qb_uint32 SAMPLE_HEADER_SIZE = 40;
	constexpr qb_uint32 SAMPLE_LENGTH_AT = 0;
	constexpr qb_uint32 SAMPLE_LOOP_START_AT = 4;
	constexpr qb_uint32 SAMPLE_LOOP_LENGTH_AT = 8;
	constexpr qb_uint32 SAMPLE_VOLUME_AT = 12;
	constexpr qb_uint32 SAMPLE_FINETUNE_AT = 13;
	constexpr qb_uint32 SAMPLE_TYPE_AT = 14;
	constexpr qb_uint32 SAMPLE_PANNING_AT = 15;
	constexpr qb_uint32 SAMPLE_RELATIVE_NOTE_AT = 16;
	constexpr qb_uint32 SAMPLE_RESERVED_AT = 17;
	constexpr qb_uint32 SAMPLE_NAME_AT = 18;

	// 4-bit ADPCM data starts with a table of 16 deltas.
	constexpr qb_uint32 ADPCM_TABLE_SIZE = 16;
	// An optional chunk after the samples: a 4-byte id, a 4-byte length.
	constexpr qb_uint32 TEXT_CHUNK_HEADER_SIZE = 8;
}

#endif
