// The centre frequencies and bandwidths (Hz) of the equaliser's bands; the
// equaliser dialog labels its sliders from them.
#ifndef TRACKER_EDITING_EQCONSTANTS_H
#define TRACKER_EDITING_EQCONSTANTS_H

class EQConstants
{
public:
	static constexpr unsigned EQ3_BANDS = 3;
	static constexpr unsigned EQ10_BANDS = 10;

	static const float EQ3bands[EQ3_BANDS];
	static const float EQ3bandwidths[EQ3_BANDS];
	static const float EQ10bands[EQ10_BANDS];
	static const float EQ10bandwidths[EQ10_BANDS];
};

#endif
