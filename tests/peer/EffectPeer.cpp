#include "EffectPeer.h"

#include "SignalAnalysis.h"
#include "support/peers/PeerSongs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace
{
	const double PACKET = EffectPeer::RATE / 250;
	const double LEVEL_WINDOW = EffectPeer::TICK / 4;
	// Zero-crossing pitch is good to about 0.15 % over a tick; the peers
	// round periods and vibrato depths their own ways by up to 0.5 %.
	const double PITCH_TOLERANCE = 0.006;
	// Of the loudest tick.
	const double LOUDNESS_TOLERANCE = 0.025;
	const double PANNING_TOLERANCE = 4;
	// The replayers' clocks may differ this much (PAL Amiga against 8363 Hz).
	const double CLOCK_TOLERANCE = 0.012;
	const size_t REPORTED_FAILURES = 6;

	SignalAnalysis::Signal channel(const PeerRender::Audio& audio, size_t which)
	{
		SignalAnalysis::Signal out(audio.size() / 2);
		for (size_t i = 0; i < out.size(); i++)
			out[i] = audio[2 * i + which];
		return out;
	}

	// Our mixer's balance law gives the quieter side p / 128 (left: (255 -
	// p) / 128) of the louder one; the peers pan linearly.
	double panningOf(double left, double right, bool ourPanLaw)
	{
		if (left + right <= 0)
			return 128;
		if (!ourPanLaw)
			return 256 * right / (left + right);
		if (right < left)
			return 128 * right / left;
		if (left < right)
			return 255 - 128 * left / right;
		return 127.5;
	}

	size_t ticksIn(const PeerRender::Audio& audio)
	{
		const SignalAnalysis::Signal x = SignalAnalysis::mono(audio);
		const std::vector<size_t> onsets = SignalAnalysis::noteOnsets(x);
		return onsets.empty() ? 0 : (size_t)((double)(x.size() - onsets.front()) / EffectPeer::TICK);
	}

	// The factor that brings ours closest to a peer over the ticks where
	// both have a value.
	double fit(const std::vector<double>& ours, const std::vector<double>& theirs, bool ratio)
	{
		double sum = 0;
		double weight = 0;
		for (size_t k = 0; k < std::min(ours.size(), theirs.size()); k++)
		{
			if (ours[k] <= 0 || theirs[k] <= 0)
				continue;
			sum += ratio ? theirs[k] / ours[k] : ours[k] * theirs[k];
			weight += ratio ? 1 : ours[k] * ours[k];
		}
		return weight > 0 ? sum / weight : 1;
	}

	double at(const std::vector<double>& v, size_t k)
	{
		return k < v.size() ? v[k] : 0;
	}

	// How far a track (scaled by a fitted factor) is from another at a tick.
	typedef std::function<double(size_t tick, const EffectPeer::Track& a, double factor, const EffectPeer::Track& b)> Distance;
	// The value a failure report shows for a track at a tick.
	typedef std::function<double(size_t tick, const EffectPeer::Track& track)> Shown;

	// Per tick and measure, ours must be close to at least one peer and no
	// further from either than the other peer is (its levels and its
	// rounding are as much the peers' own as ours): where the peers agree,
	// that pins ours to both; where they disagree, ours may side with one.
	struct Judge
	{
		std::ostringstream failures;
		size_t failed = 0;

		void tick(const char* measure, size_t k, const EffectPeer::Renders& r, const Distance& distance, double tolerance, const Shown& shown,
			const std::vector<double>& factors, double peerFactor)
		{
			bool near = false;
			bool within = true;
			for (size_t p = 0; p < r.theirs.size(); p++)
			{
				const double d = distance(k, r.ours, factors[p], r.theirs[p]);
				near = near || d <= tolerance;
				if (r.theirs.size() == 2)
				{
					const double other = p == 0 ? distance(k, r.theirs[1], peerFactor, r.theirs[0]) : distance(k, r.theirs[0], 1 / peerFactor, r.theirs[1]);
					within = within && d <= other + tolerance;
				}
			}
			if (near && within)
				return;
			if (failed++ >= REPORTED_FAILURES)
				return;
			failures << "\n  " << measure << " at tick " << k << ":";
			for (size_t p = 0; p < r.theirs.size(); p++)
				failures << " " << EffectPeer::name(r.peers[p]) << " " << shown(k, r.theirs[p]) << " (ours " << shown(k, r.ours) * factors[p] << ")";
		}
	};

	// Every tick of every render, for looking into a failure.
	void dump(const EffectPeer::Renders& r)
	{
		for (size_t k = 0; k < r.ours.rms.size(); k++)
		{
			std::printf("%4zu  ours %8.1f %7.2f %5.1f", k, r.ours.rms[k], r.ours.pitch[k] * EffectPeer::RATE, r.ours.panning[k]);
			for (size_t p = 0; p < r.theirs.size(); p++)
			{
				std::printf("  %s %8.1f %7.2f %5.1f", EffectPeer::name(r.peers[p]), at(r.theirs[p].rms, k), at(r.theirs[p].pitch, k) * EffectPeer::RATE,
					at(r.theirs[p].panning, k));
			}
			std::printf("\n");
		}
	}
}

PeerRender::Audio EffectPeer::render(Peer peer, const std::vector<qb_ubyte>& bytes, PlayModeSettings::PlayModes mode,
	PeerRender::Interpolation interpolation)
{
	switch (peer)
	{
	case Ours:
		return PeerRender::quibb(bytes, RATE, interpolation, 192, mode);
	case OpenMPT:
		return PeerRender::openmpt(bytes, RATE, interpolation);
	default:
		return PeerRender::xmp(bytes, RATE, interpolation, mode);
	}
}

EffectPeer::Track EffectPeer::analyse(const PeerRender::Audio& audio, size_t ticks, bool ourPanLaw)
{
	Track track;
	const SignalAnalysis::Signal x = SignalAnalysis::mono(audio);
	const std::vector<size_t> onsets = SignalAnalysis::noteOnsets(x);
	if (onsets.empty())
		return track;
	const double start = (double)onsets.front();
	for (size_t onset : onsets)
		track.onsets.push_back(onset - onsets.front());
	const SignalAnalysis::Signal left = channel(audio, 0);
	const SignalAnalysis::Signal right = channel(audio, 1);
	for (size_t k = 0; k < ticks; k++)
	{
		// Loudness and panning from the tick's last quarter: the peers fade
		// new notes in, and libopenmpt glides to a new volume over the tick.
		const double end = start + TICK * (double)(k + 1) - LEVEL_WINDOW;
		track.rms.push_back(SignalAnalysis::rms(x, end, LEVEL_WINDOW, 1).front());
		track.panning.push_back(
			panningOf(SignalAnalysis::rms(left, end, LEVEL_WINDOW, 1).front(), SignalAnalysis::rms(right, end, LEVEL_WINDOW, 1).front(), ourPanLaw));
		// Pitch after the tick's first packet, away from restarts.
		track.pitch.push_back(SignalAnalysis::frequency(x, (size_t)(start + TICK * (double)k + PACKET), (size_t)(start + TICK * (double)(k + 1))));
	}
	return track;
}

EffectPeer::Renders EffectPeer::renderAll(const std::vector<qb_ubyte>& bytes, PlayModeSettings::PlayModes mode,
	PeerRender::Interpolation interpolation, const std::vector<Peer>& peers)
{
	const PeerRender::Audio ourAudio = render(Ours, bytes, mode, interpolation);
	std::vector<PeerRender::Audio> audio;
	size_t ticks = ticksIn(ourAudio);
	for (Peer peer : peers)
	{
		audio.push_back(render(peer, bytes, mode, interpolation));
		ticks = std::min(ticks, ticksIn(audio.back()));
	}
	Renders r;
	r.peers = peers;
	r.ours = analyse(ourAudio, ticks, true);
	for (const PeerRender::Audio& a : audio)
		r.theirs.push_back(analyse(a, ticks, false));
	return r;
}

::testing::AssertionResult EffectPeer::agree(const Renders& r, int measures)
{
	if (r.ours.rms.empty() || r.theirs.empty())
		return ::testing::AssertionFailure() << "nothing to compare";
	const size_t ticks = r.ours.rms.size();
	const std::vector<double> ones(r.theirs.size(), 1);
	Judge judge;

	if (measures & Loudness)
	{
		std::vector<double> gains;
		for (const Track& t : r.theirs)
			gains.push_back(fit(r.ours.rms, t.rms, false));
		const double peerGain = r.theirs.size() > 1 ? fit(r.theirs[1].rms, r.theirs[0].rms, false) : 1;
		// Relative to the peer's loudest tick.
		const Distance distance = [](size_t k, const Track& a, double g, const Track& b) {
			const double peak = *std::max_element(b.rms.begin(), b.rms.end());
			return std::fabs(g * at(a.rms, k) - at(b.rms, k)) / peak;
		};
		const Shown shown = [](size_t k, const Track& t) { return at(t.rms, k); };
		for (size_t k = 0; k < ticks; k++)
			judge.tick("loudness", k, r, distance, LOUDNESS_TOLERANCE, shown, gains, peerGain);
	}
	if (measures & Pitch)
	{
		std::vector<double> ratios;
		for (const Track& t : r.theirs)
		{
			ratios.push_back(fit(r.ours.pitch, t.pitch, true));
			if (std::fabs(ratios.back() - 1) > CLOCK_TOLERANCE)
				return ::testing::AssertionFailure() << "pitch off by a factor of " << ratios.back();
		}
		const double peerRatio = r.theirs.size() > 1 ? fit(r.theirs[1].pitch, r.theirs[0].pitch, true) : 1;
		// Silence is judged by the loudness.
		const Distance distance = [](size_t k, const Track& a, double ratio, const Track& b) {
			const double x = at(a.pitch, k) * ratio;
			const double y = at(b.pitch, k);
			return x <= 0 || y <= 0 ? 0 : std::fabs(x / y - 1);
		};
		const Shown shown = [](size_t k, const Track& t) { return at(t.pitch, k) * EffectPeer::RATE; };
		for (size_t k = 0; k < ticks; k++)
			judge.tick("pitch (Hz)", k, r, distance, PITCH_TOLERANCE, shown, ratios, peerRatio);
	}
	if (measures & Panning)
	{
		const Distance distance = [](size_t k, const Track& a, double, const Track& b) {
			return at(a.rms, k) <= 0 || at(b.rms, k) <= 0 ? 0 : std::fabs(at(a.panning, k) - at(b.panning, k));
		};
		const Shown shown = [](size_t k, const Track& t) { return at(t.panning, k); };
		for (size_t k = 0; k < ticks; k++)
			judge.tick("panning", k, r, distance, PANNING_TOLERANCE, shown, ones, 1);
	}
	if (measures & Onsets)
	{
		// The onsets as one measure: the largest timing difference, or
		// infinitely far for another count.
		const Distance distance = [](size_t, const Track& a, double, const Track& b) {
			if (a.onsets.size() != b.onsets.size())
				return HUGE_VAL;
			double worst = 0;
			for (size_t i = 0; i < a.onsets.size(); i++)
				worst = std::max(worst, std::fabs((double)a.onsets[i] - (double)b.onsets[i]));
			return worst;
		};
		const Shown shown = [](size_t, const Track& t) { return (double)t.onsets.size(); };
		judge.tick("onset count or timing", 0, r, distance, PACKET, shown, ones, 1);
	}
	if (std::getenv("QB_PEER_DUMP"))
		dump(r);
	if (judge.failed)
		return ::testing::AssertionFailure() << judge.failed << " differences:" << judge.failures.str();
	return ::testing::AssertionSuccess();
}

void EffectPeer::expectAgreement(const std::string& name, const std::vector<Peer>& peers, int measures)
{
	const PeerSongs::Song song = PeerSongs::effect(name);
	ASSERT_FALSE(song.bytes.empty()) << "no effect song " << name;
	for (PeerRender::Interpolation interpolation : PeerRender::INTERPOLATIONS)
		EXPECT_TRUE(agree(renderAll(song.bytes, song.mode, interpolation, peers), measures)) << name << ", " << PeerRender::name(interpolation);
}

const char* EffectPeer::name(Peer peer)
{
	switch (peer)
	{
	case Ours:
		return "ours";
	case OpenMPT:
		return "libopenmpt";
	default:
		return "libxmp";
	}
}
