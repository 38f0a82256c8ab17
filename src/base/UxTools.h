// Text services: fixed-width hex and decimal digits, hex parsing, byte
// arrays as text, splitting text into lines and file-name extensions.
#ifndef UI_BASE_UXTOOLS_H
#define UI_BASE_UXTOOLS_H

#include "base/UxSimpleVector.h"
#include "base/UxString.h"
#include "base/UxTypes.h"

class UxTools
{
public:
	// Hex digits of value, 1 for 0; values of 0x80000000 and above give 1.
	static ux_uint32 getHexNumDigits(ux_uint32 value);
	// Exactly n upper-case digits, most significant first, zero-padded,
	// higher digits dropped, then a NUL. The buffer holds n + 1 bytes.
	static char* convertToHex(char* buffer, ux_uint32 value, ux_uint32 n);
	static ux_uint32 getDecNumDigits(ux_uint32 value);
	// As convertToHex in decimal; n is at least 1.
	static char* convertToDec(char* buffer, ux_uint32 value, ux_uint32 n);

	// The hex digit at text[0] ("0"-"9", "A"-"F", "a"-"f"); anything else 0.
	static ux_uint32 getNibble(const char* text);
	static ux_uint32 getByte(const char* text);
	static ux_uint32 getWord(const char* text);
	static ux_uint32 getDWord(const char* text);

	// 8 hex digits of n, then 2 per byte.
	static UxString encodeByteArray(const ux_uint8* bytes, ux_uint32 n);
	// Decodes n bytes from the form above. False, with nothing written,
	// unless the text holds exactly 8 + 2n characters whose prefix is n:
	// the text comes from the configuration file.
	static bool decodeByteArray(ux_uint8* buffer, ux_uint32 n, const char* text);

	// The lines of text (split at line feeds, carriage returns kept); an
	// empty last line is dropped. The caller deletes the vector.
	static UxSimpleVector<UxString>* extractStringList(const char* text);

	// The extension of a path with its dot: the text from the last "." when
	// no "/" or "\" follows it, else "".
	static const char* getFileExtension(const char* path);
};

#endif
