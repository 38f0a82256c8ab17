// A seeded random walk of keys, pointer events and menu commands over the
// pattern view in both layouts, with an owner that answers the edge
// notices as the application does (0, or 1 after setting a row itself).
// Every 25 events the walk stops: undoing back must give the module bytes
// saved at the last stop, and redoing must give the current ones.
#include "PatternViewFixture.h"

#include "support/files/TempDirectory.h"

#include "ui/UxContextMenu.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
struct WalkKey
{
	ux_uint16 key;
	ux_uint16 scanCode;
	ux_uint16 character;
};

// Navigation, editing, clipboard, mute, octave and note keys (undo and
// redo are left to the checks).
const WalkKey KEYS[] = {
	{37, 0, 0},      {38, 0, 0},     {39, 0, 0},     {40, 0, 0},     {33, 0, 0},      {34, 0, 0},
	{35, 0, 0},      {36, 0, 0},     {9, 15, 0},     {46, 83, 0},    {45, 82, 0},     {8, 14, 0},
	{16, 42, 0},     {17, 29, 0},    {255, 56, 0},   {'X', 45, 'x'}, {'C', 46, 'c'},  {'V', 47, 'v'},
	{'A', 30, 'a'},  {'M', 50, 'm'}, {'I', 23, 'i'}, {'Q', 16, 'q'}, {'D', 32, 'd'},  {'K', 37, 'k'},
	{'1', 2, '1'},   {'3', 4, '3'},  {'0', 11, '0'}, {'`', 41, '`'}, {'G', 34, 'g'},  {'-', 12, '-'},
	{'L', 38, 'l'},  {112, 59, 0},   {119, 66, 0},   {120, 67, 0},   {122, 87, 0},    {114, 61, 0},
	{115, 62, 0},    {116, 63, 0},   {117, 64, 0},   {'F', 33, 'F'}, {'Z', 44, 'z'},
};

const ux_int32 MENU_COMMANDS[] = {1, 2, 3, 4, 100, 101, 102, 103, 104, 105};

const EEventDescriptor POINTER_EVENTS[] = {EventLeftButtonDown, EventLeftButtonUp,   EventLeftButtonDrag,
                                           EventLeftButtonRepeat, EventRightButtonDown, EventRightButtonUp};

std::vector<char> saveBytes(PatternViewFixture& f, const TempDirectory& directory)
{
	const std::string path = directory.file("walk.xm");
	EXPECT_EQ(0, f.song.module().saveExtendedModule(path.c_str()));
	std::ifstream in(path, std::ios::binary);
	return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cells of the song's three patterns, to find the stop cheaply.
std::vector<qb_ubyte> cells(PatternViewFixture& f)
{
	std::vector<qb_ubyte> bytes;
	for (int p = 0; p < 3; p++)
	{
		const TXMPattern& pattern = f.song.module().patterns[p];
		if (pattern.data)
			bytes.insert(bytes.end(), pattern.data, pattern.data + pattern.dataSize());
	}
	return bytes;
}

void walk(EditModes mode, unsigned seed)
{
	TempDirectory directory;
	PatternViewFixture f;
	f.view->switchEditMode(mode);
	std::mt19937 random(seed);
	const auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
	f.owner.onNotice([&](ux_int32 code) {
		if (code == 6)
		{
			const ux_int32 row = f.editor.cursor.row;
			EXPECT_TRUE(row >= 0 && row < f.editor.getNumRows()) << "notice 6 on row " << row;
		}
		if (code >= 1 && code <= 5)
		{
			const int answer = pick(2);
			f.owner.answer(code, answer);
			if (answer == 1)
				f.editor.cursor.row = pick(f.editor.getNumRows());
		}
	});
	std::vector<char> checkpoint = saveBytes(f, directory);
	std::vector<qb_ubyte> checkpointCells = cells(f);
	std::string log;
	for (int event = 1; event <= 10000; event++)
	{
		ux_uint32 modifiers = (ux_uint32)pick(8);
		const int kind = pick(10);
		const WalkKey& key = KEYS[pick((int)(sizeof(KEYS) / sizeof(KEYS[0])))];
		// Z under Ctrl or Alt+Ctrl is the undo key; the checks undo.
		if (key.key == 'Z' && (modifiers & KeyModifierCtrl))
			modifiers = 0;
		setForceKeyModifier(modifiers);
		if (kind < 6)
		{
			UxEvent press = UxEvent::key(pick(5) == 0 ? EventKeyRelease : EventKeyPress, key.key, key.scanCode,
			                             key.character);
			f.view->dispatchEvent(&press);
			log += "key " + std::to_string(press.getID()) + " " + std::to_string(key.key) + " under " +
			       std::to_string(modifiers) + "\n";
		}
		else if (kind < 9)
		{
			UxEvent pointer(POINTER_EVENTS[pick(6)], UxPoint(pick(340) - 10, pick(140) - 10));
			f.view->dispatchEvent(&pointer);
			log += "pointer " + std::to_string(pointer.getID()) + "\n";
		}
		else
		{
			UxEvent command = UxEvent::withInt(EventAction, MENU_COMMANDS[pick(10)]);
			f.view->handleEvent(f.view->getChannelMenu(), &command);
			log += "menu " + std::to_string(command.getInt()) + "\n";
		}
		clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
		if (event % 25 != 0)
			continue;
		const std::vector<char> now = saveBytes(f, directory);
		int undone = 0;
		while (cells(f) != checkpointCells && f.editor.undo())
			undone++;
		ASSERT_EQ(checkpoint, saveBytes(f, directory))
			<< "undo back to the stop before event " << event << " over:\n" << log;
		for (int i = 0; i < undone; i++)
			f.editor.redo();
		ASSERT_EQ(now, saveBytes(f, directory)) << "redo up to event " << event;
		checkpoint = now;
		checkpointCells = cells(f);
		log.clear();
	}
}
}

TEST(PatternViewRandomWalk, BothLayoutsKeepUndoWholeAndRowsInside)
{
	walk(EditModeDefault, 20261214);
	walk(EditModeFastTracker2, 4242);
}
