// The toolkit's default colours. Controls keep pointers to the entries and
// read them at every paint, so a changed entry shows at the next repaint.
#ifndef UI_BASE_UXUICONFIG_H
#define UI_BASE_UXUICONFIG_H

#include "base/UxColor.h"
#include "base/UxSingleton.h"

class UxUIConfig
{
public:
	enum ColorIndex
	{
		ColorSelection,
		ColorGrayedOut,
		ColorDefaultButton,
		ColorDefaultButtonText,
		ColorContainer,
		ColorMessageBoxContainer,
		ColorMenuBackground,
		ColorMenuTextDark,
		ColorMenuTextBright,
		ColorFrame,
		ColorListBoxBackground,
		ColorRadioGroupButton,
		ColorStaticText,
		NUM_COLORS
	};

	static UxUIConfig* getInstance() { return UxSingleton<UxUIConfig>::getInstance(); }

	UxColor& getColor(ColorIndex index) { return colors[index]; }

private:
	friend class UxSingleton<UxUIConfig>;
	UxUIConfig();

	UxColor colors[NUM_COLORS];
};

#endif
