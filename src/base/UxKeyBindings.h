// A table of key bindings: a key (a virtual key, or a PC scan code in the
// tables that go by scan code), a modifier mask and a handler, looked up by
// the first entry whose key matches and whose mask equals the modifiers
// held exactly, or is ANY_MODIFIERS. Handler is whatever the owner calls,
// usually a pointer to one of its member functions.
#ifndef UI_BASE_UXKEYBINDINGS_H
#define UI_BASE_UXKEYBINDINGS_H

#include "base/UxTypes.h"

template<class Handler>
class UxKeyBindings
{
public:
	static constexpr ux_int32 MAX_BINDINGS = 256;
	static constexpr ux_uint32 ANY_MODIFIERS = 0xFFFF;

	struct Binding
	{
		ux_uint16 key = 0;
		ux_uint32 modifierMask = 0;
		Handler handler = nullptr;
	};

	// Appends one entry; a full table drops it.
	void addBinding(ux_uint16 key, ux_uint32 modifierMask, Handler handler)
	{
		if (count >= MAX_BINDINGS)
			return;
		bindings[count].key = key;
		bindings[count].modifierMask = modifierMask;
		bindings[count].handler = handler;
		count++;
	}

	ux_int32 getCount() const { return count; }
	const Binding& getBinding(ux_int32 index) const { return bindings[index]; }

	// The handler of the first match for the key under the modifiers, null
	// when none matches; an entry without a handler ends the table.
	Handler find(ux_uint16 key, ux_uint32 modifiers) const
	{
		for (ux_int32 i = 0; i < count && bindings[i].handler; i++)
		{
			const Binding& binding = bindings[i];
			if (binding.key == key &&
			    (binding.modifierMask == ANY_MODIFIERS || binding.modifierMask == modifiers))
				return binding.handler;
		}
		return nullptr;
	}

private:
	Binding bindings[MAX_BINDINGS];
	ux_int32 count = 0;
};

#endif
