/*
 * Fills every ColorIndex entry below NUM_COLORS with its default colour when the singleton is
 * first created. Entries changed later through getColor keep their new values, since the
 * constructor runs only once.
 */
#include "base/UxUIConfig.h"

UxUIConfig::UxUIConfig()
{
	colors[ColorSelection] = UxColor(128, 128, 255);
	colors[ColorGrayedOut] = UxColor(128, 128, 128);
	colors[ColorDefaultButton] = UxColor(192, 192, 192);
	colors[ColorDefaultButtonText] = UxColor(0, 0, 0);
	colors[ColorContainer] = UxColor(128, 128, 128);
	colors[ColorMessageBoxContainer] = UxColor(120, 120, 120);
	colors[ColorMenuBackground] = UxColor(224, 224, 224);
	colors[ColorMenuTextDark] = UxColor(0, 0, 0);
	colors[ColorMenuTextBright] = UxColor(255, 255, 255);
	colors[ColorFrame] = UxColor(192, 192, 192);
	colors[ColorListBoxBackground] = UxColor(32, 32, 48);
	colors[ColorRadioGroupButton] = UxColor(128, 128, 0);
	colors[ColorStaticText] = UxColor(255, 255, 255);
}
