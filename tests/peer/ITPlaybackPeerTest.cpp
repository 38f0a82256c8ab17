// IT playback against libopenmpt and libxmp (in its IT mode): per effect
// family one small song in sample mode, played in the automatic mode at
// 48 kHz, nearest and linear, no ramping; per tick the loudness (after one
// gain fit), the pitch and the panning, and the onsets. Where the two
// peers disagree, ours must match one. The songs check the reader's
// command conversion by how the commands play.
//
// Differences by design, left out of the songs:
// - no new-note actions: a new note cuts the channel's old one (sample
//   mode, which the songs use, plays IT's own way the same);
// - IT's sample, instrument and channel volumes and the mix volume are not
//   applied (a constant level is taken out by the gain fit);
// - the channel volume (M, N), the IT panning slide (P) and panbrello (Y)
//   are kept in the song but not played;
// - speeds above 31 and the channel-volume command are lost when a song is
//   saved as XM (not a matter of playing);
// - tremor (I) and multi retrigger (Q) count their ticks as FastTracker
//   2's do, one tick apart from IT's (as for ScreamTracker 3).
// IT replay rules the replayer does not have (it plays these commands by
// FastTracker 2's rules), found by this comparison and left out:
// - vibrato (H, U, K, the volume column's vibrato) and tremolo (R): IT
//   without old effects swings half as deep, starts upwards and moves on
//   the row's first tick as well;
// - the global volume slide (W) moves in 128ths of the global volume, ours
//   in 64ths, twice as fast.
// IT instrument envelopes are compared on their own (ImpulseTrackerPeer).
#include "EffectPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const std::vector<EffectPeer::Peer> BOTH = {EffectPeer::OpenMPT, EffectPeer::XMP};
	void expectAgreement(const std::string& name, int measures = EffectPeer::Loudness | EffectPeer::Pitch | EffectPeer::Onsets)
	{
		EffectPeer::expectAgreement(name, BOTH, measures);
	}
}

// D with its fine forms, the volume column's set, slides and fine slides,
// V.
TEST(ITPlaybackPeer, VolumeSlides)
{
	expectAgreement("IT volume slides");
}

// E and F with fine and extra fine forms, the volume column's pitch slides
// and tone portamento, G and L.
TEST(ITPlaybackPeer, Portamentos)
{
	expectAgreement("IT portamentos");
}

TEST(ITPlaybackPeer, Arpeggio)
{
	for (int speed : {3, 6, 7})
		expectAgreement("IT arpeggio at speed " + std::to_string(speed));
}

// X, the volume column's panning, S8x.
TEST(ITPlaybackPeer, Panning)
{
	expectAgreement("IT panning", EffectPeer::Panning | EffectPeer::Pitch | EffectPeer::Onsets);
}

// ^^^, SCx, SDx, SEx, A, T (set and slides), SBx.
TEST(ITPlaybackPeer, NoteTiming)
{
	expectAgreement("IT note timing", EffectPeer::Loudness | EffectPeer::Onsets);
}

TEST(ITPlaybackPeer, SampleOffset)
{
	expectAgreement("IT sample offset");
}
