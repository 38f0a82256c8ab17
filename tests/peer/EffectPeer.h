// Effect playback against the peers: one fixture rendered by this system's
// replayer in a chosen play mode and by libopenmpt and libxmp (libxmp in
// its matching mode), at 48 kHz without volume ramping, and reduced to what
// compares across replayers: per tick the loudness, the pitch and the
// panning, measured from the first onset, and the onsets themselves.
// Levels, pan laws and the Amiga clock differ between replayers, so
// loudness and pitch are compared after one fitted factor per pair. With
// QB_PEER_DUMP set in the environment every comparison prints its ticks.
#ifndef QUIBBPEER_EFFECTPEER_H
#define QUIBBPEER_EFFECTPEER_H

#include "PeerRender.h"
#include "quibbplay/replayer/PlayModeSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EffectPeer
{
public:
	enum Peer
	{
		Ours,
		OpenMPT,
		XMP
	};

	// Consecutive ticks from the first onset.
	struct Track
	{
		std::vector<double> rms;
		// Cycles per frame; 0 where fewer than two rising zero crossings.
		std::vector<double> pitch;
		// 0 (left) to 256 (right) by the replayer's pan law.
		std::vector<double> panning;
		// Onsets after silence, in frames from the first.
		std::vector<size_t> onsets;
	};

	enum Measures
	{
		Loudness = 1,
		Pitch = 2,
		Panning = 4,
		Onsets = 8
	};

	struct Renders
	{
		Track ours;
		std::vector<Peer> peers;
		std::vector<Track> theirs;
	};

	static constexpr qb_uint32 RATE = 48000;
	// Frames a tick at 125 BPM.
	static constexpr double TICK = RATE * 2.5 / 125;

	// mode: our play mode; libxmp gets its own matching one. Empty when the
	// bytes do not load.
	static PeerRender::Audio render(Peer peer, const std::vector<qb_ubyte>& bytes, PlayModeSettings::PlayModes mode,
		PeerRender::Interpolation interpolation);
	static Track analyse(const PeerRender::Audio& audio, size_t ticks, bool ourPanLaw);
	// Ours and the given peers, over the ticks all of them last.
	static Renders renderAll(const std::vector<qb_ubyte>& bytes, PlayModeSettings::PlayModes mode, PeerRender::Interpolation interpolation,
		const std::vector<Peer>& peers);
	// Tick by tick: where the peers agree with each other ours must agree
	// with both, where they disagree with at least one of them.
	static ::testing::AssertionResult agree(const Renders& renders, int measures);
	// The effect song of that name (PeerSongs) in its play mode, with each
	// interpolation: a test failure for each that does not agree.
	static void expectAgreement(const std::string& name, const std::vector<Peer>& peers, int measures = Loudness | Pitch | Onsets);
	static const char* name(Peer peer);
};

#endif
