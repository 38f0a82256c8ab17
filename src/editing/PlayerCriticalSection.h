// The pause bracket a player controller lends to its document: while it is
// entered the audio thread does not read the song. `owned` marks a pause
// the bracket made itself; only such a pause is ended when it is left, so
// a bracket never resumes a pause someone else holds.
#ifndef TRACKER_EDITING_PLAYERCRITICALSECTION_H
#define TRACKER_EDITING_PLAYERCRITICALSECTION_H

class PlayerController;

struct PlayerCriticalSection
{
	PlayerController* controller = nullptr;
	bool entered = false;
	bool owned = false;
};

#endif
