// The ids of the main screen's containers and of the controls that the
// page switching, the flips and the list layouts find by id.
#ifndef TRACKER_MAINSCREENIDS_H
#define TRACKER_MAINSCREENIDS_H

#include "base/UxTypes.h"

namespace MainScreenIDs
{
	// Containers of the lower area and the bottom bar.
	constexpr ux_int32 CONTAINER_ORDERLIST = 3001;
	constexpr ux_int32 CONTAINER_SPEED = 3002;
	constexpr ux_int32 CONTAINER_PATTERN = 3003;
	constexpr ux_int32 CONTAINER_MAINOPTIONS = 3004;
	constexpr ux_int32 CONTAINER_TITLEAREA = 3005;
	constexpr ux_int32 CONTAINER_LISTS = 3007;
	constexpr ux_int32 CONTAINER_BOTTOMBAR = 3042;
	constexpr ux_int32 CONTAINER_LISTBUTTONS = 3043;
	constexpr ux_int32 CONTAINER_JAM = 3044;
	constexpr ux_int32 CONTAINER_INPUTDEFAULT = 3045;
	constexpr ux_int32 CONTAINER_INPUTEXTENDED = 3046;
	constexpr ux_int32 CONTAINER_SCOPEBAR = 65536;
	// The scopes, or what keeps their place until they exist.
	constexpr ux_int32 CONTROL_SCOPES = 10004;

	// The page buttons of the bottom bar: the first plus the page number.
	constexpr ux_int32 BUTTON_PAGE_FIRST = 100;

	// Order list container.
	constexpr ux_int32 LABEL_LENGTH = 0;
	constexpr ux_int32 LABEL_LENGTH_SHORT = 1;
	constexpr ux_int32 LABEL_REPEAT = 2;
	constexpr ux_int32 BUTTON_ORDERLIST_EXPAND = 189;
	constexpr ux_int32 BUTTON_SONGLENGTH_PLUS = 185;
	constexpr ux_int32 BUTTON_SONGLENGTH_MINUS = 186;
	constexpr ux_int32 BUTTON_REPEAT_PLUS = 187;
	constexpr ux_int32 BUTTON_REPEAT_MINUS = 188;
	constexpr ux_int32 STATICTEXT_SONGLENGTH = 10200;
	constexpr ux_int32 STATICTEXT_REPEAT = 10201;
	constexpr ux_int32 LISTBOX_ORDERLIST = 2001;

	// Tempo container: both faces.
	constexpr ux_int32 LABEL_BPM = 10300;
	constexpr ux_int32 LABEL_SPEED = 10301;
	constexpr ux_int32 LABEL_ROWADD = 10302;
	constexpr ux_int32 LABEL_OCTAVE = 10303;
	constexpr ux_int32 LABEL_MAINVOLUME = 10304;
	constexpr ux_int32 STATICTEXT_BPM = 10305;
	constexpr ux_int32 STATICTEXT_SPEED = 10306;
	constexpr ux_int32 STATICTEXT_ROWADD = 10307;
	constexpr ux_int32 STATICTEXT_OCTAVE = 10308;
	constexpr ux_int32 STATICTEXT_MAINVOLUME = 10309;
	constexpr ux_int32 BUTTON_BPM_PLUS = 210;
	constexpr ux_int32 BUTTON_BPM_MINUS = 211;
	constexpr ux_int32 BUTTON_SPEED_PLUS = 212;
	constexpr ux_int32 BUTTON_SPEED_MINUS = 213;
	constexpr ux_int32 BUTTON_ROWADD_PLUS = 214;
	constexpr ux_int32 BUTTON_ROWADD_MINUS = 215;
	constexpr ux_int32 BUTTON_OCTAVE_PLUS = 216;
	constexpr ux_int32 BUTTON_OCTAVE_MINUS = 217;

	// Jam page.
	constexpr ux_int32 PIANO_JAM = 10001;
	constexpr ux_int32 BUTTON_JAM_PIANO_SIZE = 207;

	// Instrument and sample lists.
	constexpr ux_int32 BUTTON_INSTRUMENTS = 229;
	constexpr ux_int32 STATICTEXT_SAMPLEHEADER = 226;
	constexpr ux_int32 STATICTEXT_SAMPLEHEADER_INSTRUMENT = 227;
	constexpr ux_int32 BUTTON_INSTRUMENT_PLUS = 230;
	constexpr ux_int32 BUTTON_INSTRUMENT_MINUS = 231;
	constexpr ux_int32 BUTTON_FLIP_LISTS = 228;
	constexpr ux_int32 BUTTON_INSTRUMENT_NEXT = 204;
	constexpr ux_int32 BUTTON_INSTRUMENT_PREVIOUS = 205;
	constexpr ux_int32 LISTBOX_INSTRUMENTS = 2002;
	constexpr ux_int32 LABEL_SAMPLES = 492;
	constexpr ux_int32 LISTBOX_SAMPLES = 2003;
	constexpr ux_int32 BUTTON_RENDER = 493;

	// Scope click-mode bar: Mute, Solo, Rec. for click modes 0, 1, 2.
	constexpr ux_int32 BUTTON_SCOPES_MUTE = 65537;
	constexpr ux_int32 BUTTON_SCOPES_SOLO = 65538;
	constexpr ux_int32 BUTTON_SCOPES_REC = 65539;

	// The rest of the main screen's controls, as its construction names
	// them.
	constexpr ux_int32 LABEL_PLAIN = 0;
	constexpr ux_int32 BUTTON_EXIT = 110;
	constexpr ux_int32 BUTTON_ORDERLIST_INSERT = 180;
	constexpr ux_int32 BUTTON_ORDERLIST_NEXT_PATTERN = 181;
	constexpr ux_int32 BUTTON_ORDERLIST_PREVIOUS_PATTERN = 182;
	constexpr ux_int32 BUTTON_ORDERLIST_DELETE = 184;
	constexpr ux_int32 BUTTON_ORDERLIST_SEQ = 190;
	constexpr ux_int32 BUTTON_ORDERLIST_CLONE = 191;
	constexpr ux_int32 BUTTON_JAM_ORDER_NEXT = 200;
	constexpr ux_int32 BUTTON_JAM_ORDER_PREVIOUS = 201;
	constexpr ux_int32 STATICTEXT_JAM_ORDER = 202;
	constexpr ux_int32 STATICTEXT_JAM_PATTERN = 203;
	constexpr ux_int32 STATICTEXT_JAM_INSTRUMENT = 206;
	constexpr ux_int32 BUTTON_SPEED_FLIP = 218;
	constexpr ux_int32 BUTTON_PATTERN_NEXT = 220;
	constexpr ux_int32 BUTTON_PATTERN_PREVIOUS = 221;
	constexpr ux_int32 BUTTON_PATTERN_SIZE_PLUS = 222;
	constexpr ux_int32 BUTTON_PATTERN_SIZE_MINUS = 223;
	constexpr ux_int32 BUTTON_PATTERN_EXPAND = 224;
	constexpr ux_int32 BUTTON_PATTERN_SHRINK = 225;
	constexpr ux_int32 STATICTEXT_PATTERN_INDEX = 10400;
	constexpr ux_int32 STATICTEXT_PATTERN_LENGTH = 10401;
	// Main options; the play buttons also stand in the title area, the
	// compact column, the jam page and the scope bar.
	constexpr ux_int32 BUTTON_ZAP = 530;
	constexpr ux_int32 BUTTON_LOAD = 531;
	constexpr ux_int32 BUTTON_SAVE = 532;
	constexpr ux_int32 BUTTON_DISK_MENU = 533;
	constexpr ux_int32 BUTTON_SAMPLE_EDITOR = 534;
	constexpr ux_int32 BUTTON_INSTRUMENT_EDITOR = 535;
	constexpr ux_int32 BUTTON_ADVANCED_EDIT = 536;
	constexpr ux_int32 BUTTON_TRANSPOSE = 537;
	constexpr ux_int32 BUTTON_ABOUT = 538;
	constexpr ux_int32 BUTTON_OPTIMIZE = 539;
	constexpr ux_int32 BUTTON_OPTIONS = 540;
	constexpr ux_int32 BUTTON_CONFIG = 541;
	constexpr ux_int32 BUTTON_PLAY_SONG = 542;
	constexpr ux_int32 BUTTON_PLAY_PATTERN = 543;
	constexpr ux_int32 BUTTON_STOP = 544;
	constexpr ux_int32 BUTTON_PLAY_POSITION = 550;
	constexpr ux_int32 BUTTON_SAVE_AS = 551;
	constexpr ux_int32 BUTTON_RECORD = 552;
	constexpr ux_int32 BUTTON_ADD_CHANNELS = 560;
	constexpr ux_int32 BUTTON_SUB_CHANNELS = 561;
	// Title area.
	constexpr ux_int32 BUTTON_TITLEPAGE_TITLE = 600;
	constexpr ux_int32 BUTTON_TITLEPAGE_PEAK = 601;
	constexpr ux_int32 BUTTON_TITLEPAGE_TIME = 602;
	constexpr ux_int32 BUTTON_FOLLOW_SONG = 603;
	constexpr ux_int32 BUTTON_LIVE_SWITCH = 606;
	constexpr ux_int32 STATICTEXT_TITLE_HEADING = 610;
	constexpr ux_int32 STATICTEXT_PLAYTIME = 611;
	constexpr ux_int32 BUTTON_ESTIMATE = 612;
	constexpr ux_int32 LISTBOX_SONGTITLE = 2000;
	constexpr ux_int32 CONTROL_PATTERN_VIEW = 10000;
	constexpr ux_int32 CONTROL_PEAK_METER = 10003;
}

#endif
