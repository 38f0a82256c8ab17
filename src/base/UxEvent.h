// The toolkit's event record: an id, a payload of up to 256 bytes with its
// size, and a trailing word that is 0 except in the scopes' per-channel
// flags (1 for record flags). Id 0 marks an event a listener has consumed.
#ifndef UI_BASE_UXEVENT_H
#define UI_BASE_UXEVENT_H

#include "base/UxPoint.h"
#include "base/UxTypes.h"

#include <cstring>

enum EEventDescriptor
{
	EventInvalid = 0,
	EventLeftButtonDown = 1,
	EventLeftButtonUp,
	EventLeftDoubleClick,
	EventLeftButtonDrag,
	EventLeftButtonRepeat,
	EventRightButtonDown,
	EventRightButtonUp,
	EventRightDoubleClick,
	EventRightButtonDrag,
	EventRightButtonRepeat,
	EventPointerMove,
	EventPointerEnter,
	EventPointerLeave,
	EventWheel,
	EventScrollbarMoved,
	EventScrollbarStepBack,
	EventScrollbarStepForward,
	EventKeyPress,
	EventCharacter,
	EventKeyRelease,
	EventOpenFile,
	EventFilesChanged,
	EventFocusIn,
	EventFocusOut,
	EventFocusInQuiet,
	EventFocusOutQuiet,
	EventMenuDismissed,
	EventAction,
	EventActionRight,
	EventActionRepeat,
	EventSelectionChanging,
	EventSelectionMade,
	EventValueEdited,
	EventViewNotice,
	EventContentChanged,
	EventConfirm,
	EventCancel,
	EventTimerTick,
	EventToggleFullScreen,
	EventQuitting = 40
};

class UxEvent
{
public:
	static constexpr ux_uint32 MAX_DATA = 256;

	explicit UxEvent(EEventDescriptor id = EventInvalid);
	// Copies size bytes of data (at most MAX_DATA).
	UxEvent(EEventDescriptor id, const void* data, ux_uint32 size, ux_uint32 metaData = 0);
	// A pointer event: the point in screen coordinates (8 bytes).
	UxEvent(EEventDescriptor id, const UxPoint& point);
	// The wheel: the point, then +1 (up) or -1 (down) (12 bytes).
	static UxEvent wheel(const UxPoint& point, ux_int32 direction);
	// Key press and release: virtual key, PC scan code, character (6 bytes).
	static UxEvent key(EEventDescriptor id, ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character);
	// The character event of a key (2 bytes); from the dialog keypad also
	// its scan code (4 bytes).
	static UxEvent character(ux_uint16 character);
	static UxEvent character(ux_uint16 character, ux_uint16 scanCode);
	// A menu dismissed by a click: the click's id and point (12 bytes).
	static UxEvent menuDismissed(EEventDescriptor clickID, const UxPoint& point);
	// One int32 (4 bytes): list indices, menu entry ids, view notices.
	static UxEvent withInt(EEventDescriptor id, ux_int32 value, ux_uint32 metaData = 0);

	// A pointer payload (the opened file's path, an edited list entry):
	// all sizeof(void*) bytes of the address.
	template<class T>
	static UxEvent withPointer(EEventDescriptor id, T* pointer, ux_uint32 metaData = 0)
	{
		return UxEvent(id, &pointer, sizeof(pointer), metaData);
	}

	EEventDescriptor getID() const { return id; }
	void setID(EEventDescriptor newID) { id = newID; }
	// Consumed: no one routes the event further.
	void cancel() { id = EventInvalid; }

	const void* getDataPtr() const { return data; }
	ux_uint32 getDataSize() const { return dataSize; }
	ux_uint32 getMetaData() const { return metaData; }

	// Typed reads of the payload; bytes beyond the size read as 0.
	// The point at the start (pointer events) or at an offset (4 in event 27).
	UxPoint getPoint(ux_uint32 offset = 0) const { return UxPoint(readInt(offset), readInt(offset + 4)); }
	ux_int32 getInt(ux_uint32 offset = 0) const { return readInt(offset); }
	// Word index 0 virtual key, 1 scan code, 2 character.
	ux_uint16 getWord(ux_uint32 index) const;
	ux_int32 getWheelDirection() const { return readInt(8); }
	template<class T>
	T* getPointer() const
	{
		T* pointer = nullptr;
		if (dataSize >= sizeof(pointer))
			memcpy(&pointer, data, sizeof(pointer));
		return pointer;
	}

private:
	EEventDescriptor id;
	ux_uint8 data[MAX_DATA];
	ux_uint32 dataSize;
	ux_uint32 metaData;

	ux_int32 readInt(ux_uint32 offset) const;
};

#endif
