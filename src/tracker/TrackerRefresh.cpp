/*
 * Refresh entry points the Tracker calls after the song, patterns, instruments or order list
 * change. Every body here is empty, so nothing on screen is redrawn by them. updateSpeed reports
 * that nothing changed.
 */
#include "tracker/Tracker.h"

void Tracker::updateSongTitle(bool)
{
}

void Tracker::updateSongLength(bool)
{
}

void Tracker::updateSongRepeat(bool)
{
}

void Tracker::updatePatternAddAndOctave(bool)
{
}

void Tracker::updatePatternIndex(bool)
{
}

void Tracker::updatePatternLength(bool)
{
}

void Tracker::updateJamMenuOrder(bool)
{
}

void Tracker::updatePatternEditorControl(bool, bool)
{
}

void Tracker::updatePattern(bool)
{
}

void Tracker::updateInstrumentsListBox(bool)
{
}

void Tracker::updateSamplesListBox(bool)
{
}

void Tracker::updateSampleEditor(bool, bool)
{
}

void Tracker::updateSampleEditorAndInstrumentSection(bool)
{
}

void Tracker::updateOrderlist(bool)
{
}

void Tracker::updateSongInfo(bool)
{
}

bool Tracker::updateSpeed(bool)
{
	// Always false, so callers that repaint only on a reported speed change never repaint from
	// here.
	return false;
}
