// Where a recorded key lands: the position of the controller at the audible
// point, order -1 during a pattern play. With rounding, a key in the second
// half of a row counts for the next row (and past the last row for row 0 of
// the next order, or of the same pattern in a pattern play).
#ifndef TRACKER_EDITING_RECPOSPROVIDER_H
#define TRACKER_EDITING_RECPOSPROVIDER_H

class PlayerController;

class RecPosProvider
{
public:
	explicit RecPosProvider(PlayerController& controller, bool roundToNearestRow = false)
		: controller(controller), roundToNearestRow(roundToNearestRow)
	{
	}

	void getPosition(int& order, int& row);
	void getPosition(int& order, int& row, int& tick);

private:
	PlayerController& controller;
	bool roundToNearestRow;

	void roundToNextRow(int& order, int& row, int& tick);
	int rowsAt(int order) const;
};

#endif
