// Effects against the peers, one small generated fixture per effect
// family: XM in FastTracker 2 mode and S3M in ScreamTracker 3 mode against
// libopenmpt and libxmp (in its matching mode), a 4-channel MOD in
// ProTracker 2 mode against libxmp's; 48 kHz, nearest and linear, no
// ramping. The S3M songs check the reader's command conversion by how the
// commands play.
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

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef EffectPeer::Peer Peer;

	const std::vector<Peer> BOTH = {EffectPeer::OpenMPT, EffectPeer::XMP};
	const std::vector<Peer> XMP_ONLY = {EffectPeer::XMP};
	const std::vector<Peer> OPENMPT_ONLY = {EffectPeer::OpenMPT};
}

// XM in FastTracker 2 mode against both peers ----------------------------------

TEST(EffectPeer, XMVolumeSlides)
{
	EffectPeer::expectAgreement("XM volume slides", BOTH);
}

TEST(EffectPeer, XMPortamentos)
{
	EffectPeer::expectAgreement("XM portamentos", BOTH);
}

TEST(EffectPeer, XMVibratoAndTremolo)
{
	EffectPeer::expectAgreement("XM vibrato and tremolo", BOTH);
}

TEST(EffectPeer, XMArpeggio)
{
	for (int speed : {3, 6, 7})
		EffectPeer::expectAgreement("XM arpeggio at speed " + std::to_string(speed), BOTH);
}

TEST(EffectPeer, XMRetriggersAndTremor)
{
	EffectPeer::expectAgreement("XM retriggers", BOTH);
	EffectPeer::expectAgreement("XM tremor", BOTH);
}

TEST(EffectPeer, XMGlobalVolume)
{
	EffectPeer::expectAgreement("XM global volume", BOTH);
}

TEST(EffectPeer, XMPanning)
{
	EffectPeer::expectAgreement("XM panning", BOTH, EffectPeer::Panning | EffectPeer::Pitch | EffectPeer::Onsets);
}

TEST(EffectPeer, XMNoteTiming)
{
	EffectPeer::expectAgreement("XM note timing", BOTH);
}

TEST(EffectPeer, XMTempo)
{
	EffectPeer::expectAgreement("XM tempo", BOTH, EffectPeer::Onsets);
}

// MOD in ProTracker 2 mode against libxmp, S3M in ScreamTracker 3 mode against both

TEST(EffectPeer, MODSlides)
{
	EffectPeer::expectAgreement("MOD slides", XMP_ONLY);
}

TEST(EffectPeer, MODModulators)
{
	EffectPeer::expectAgreement("MOD vibrato, tremolo, arpeggio", XMP_ONLY);
}

TEST(EffectPeer, MODNoteTiming)
{
	EffectPeer::expectAgreement("MOD note timing", XMP_ONLY, EffectPeer::Loudness | EffectPeer::Onsets);
	EffectPeer::expectAgreement("MOD tempo", XMP_ONLY, EffectPeer::Onsets);
}

TEST(EffectPeer, S3MSlides)
{
	EffectPeer::expectAgreement("S3M slides", BOTH);
}

TEST(EffectPeer, S3MModulators)
{
	EffectPeer::expectAgreement("S3M modulators", BOTH);
}

TEST(EffectPeer, S3MNoteTiming)
{
	EffectPeer::expectAgreement("S3M note timing", BOTH, EffectPeer::Onsets);
}

TEST(EffectPeer, S3MSampleOffset)
{
	EffectPeer::expectAgreement("S3M sample offset", BOTH);
}

// S8x (ScreamTracker 3 ignores X, and so do we).
TEST(EffectPeer, S3MPanning)
{
	EffectPeer::expectAgreement("S3M panning", BOTH, EffectPeer::Panning | EffectPeer::Pitch | EffectPeer::Onsets);
}

TEST(EffectPeer, S3MPatternLoop)
{
	EffectPeer::expectAgreement("S3M pattern loop", BOTH, EffectPeer::Onsets);
}

// AMF channel panning against libopenmpt; libxmp keeps a panning of its own
// for these files. The bursts are too short for a pitch measure.
TEST(EffectPeer, AMFChannelPanning)
{
	EffectPeer::expectAgreement("AMF panning", OPENMPT_ONLY, EffectPeer::Panning | EffectPeer::Onsets);
}
