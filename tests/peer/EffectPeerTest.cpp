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
#include "support/PeerSongs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef EffectPeer::Peer Peer;

	const std::vector<Peer> BOTH = {EffectPeer::OpenMPT, EffectPeer::XMP};
	const std::vector<Peer> XMP_ONLY = {EffectPeer::XMP};

	// The effect song of that name in its play mode.
	void expectAgreement(const std::string& name, const std::vector<Peer>& peers,
		int measures = EffectPeer::Loudness | EffectPeer::Pitch | EffectPeer::Onsets)
	{
		const PeerSongs::Song song = PeerSongs::effect(name);
		ASSERT_FALSE(song.bytes.empty()) << "no effect song " << name;
		for (PeerRender::Interpolation interpolation : PeerRender::INTERPOLATIONS)
		{
			const EffectPeer::Renders r = EffectPeer::renderAll(song.bytes, song.mode, interpolation, peers);
			EXPECT_TRUE(EffectPeer::agree(r, measures)) << name << ", " << PeerRender::name(interpolation);
		}
	}
}

// XM in FastTracker 2 mode against both peers ----------------------------------

TEST(EffectPeer, XMVolumeSlides)
{
	expectAgreement("XM volume slides", BOTH);
}

TEST(EffectPeer, XMPortamentos)
{
	expectAgreement("XM portamentos", BOTH);
}

TEST(EffectPeer, XMVibratoAndTremolo)
{
	expectAgreement("XM vibrato and tremolo", BOTH);
}

TEST(EffectPeer, XMArpeggio)
{
	for (int speed : {3, 6, 7})
		expectAgreement("XM arpeggio at speed " + std::to_string(speed), BOTH);
}

TEST(EffectPeer, XMRetriggersAndTremor)
{
	expectAgreement("XM retriggers", BOTH);
	expectAgreement("XM tremor", BOTH);
}

TEST(EffectPeer, XMGlobalVolume)
{
	expectAgreement("XM global volume", BOTH);
}

TEST(EffectPeer, XMPanning)
{
	expectAgreement("XM panning", BOTH, EffectPeer::Panning | EffectPeer::Pitch | EffectPeer::Onsets);
}

TEST(EffectPeer, XMNoteTiming)
{
	expectAgreement("XM note timing", BOTH);
}

TEST(EffectPeer, XMTempo)
{
	expectAgreement("XM tempo", BOTH, EffectPeer::Onsets);
}

// MOD in ProTracker 2 mode and S3M in ScreamTracker 3 mode against libxmp ------

TEST(EffectPeer, MODSlides)
{
	expectAgreement("MOD slides", XMP_ONLY);
}

TEST(EffectPeer, MODModulators)
{
	expectAgreement("MOD vibrato, tremolo, arpeggio", XMP_ONLY);
}

TEST(EffectPeer, MODNoteTiming)
{
	expectAgreement("MOD note timing", XMP_ONLY, EffectPeer::Loudness | EffectPeer::Onsets);
	expectAgreement("MOD tempo", XMP_ONLY, EffectPeer::Onsets);
}

TEST(EffectPeer, S3MSlides)
{
	expectAgreement("S3M slides", XMP_ONLY);
}

TEST(EffectPeer, S3MModulators)
{
	expectAgreement("S3M modulators", XMP_ONLY);
}

TEST(EffectPeer, S3MNoteTiming)
{
	expectAgreement("S3M note timing", XMP_ONLY, EffectPeer::Onsets);
}
