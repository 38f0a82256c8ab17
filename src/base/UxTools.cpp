/*
 * Converts between numbers and digit text, and between byte arrays and their hex text form.
 * countDigits and writeDigits serve both bases from one digit table. Each get* parser builds its
 * value from two halves of the next narrower width. Decoding a byte array checks the length and
 * the count prefix before writing any byte.
 */
#include "base/UxTools.h"

#include <cstring>

namespace
{
	const char HEX_DIGITS[] = "0123456789ABCDEF";
	const ux_uint32 LENGTH_DIGITS = 8;

	ux_uint32 countDigits(ux_uint32 value, ux_uint32 base)
	{
		// Example: 255 in base 16 divides once, to 15, giving 2 digits.
		ux_uint32 digits = 1;
		while (value >= base)
		{
			value /= base;
			digits++;
		}
		return digits;
	}

	char* writeDigits(char* buffer, ux_uint32 value, ux_uint32 n, ux_uint32 base)
	{
		buffer[n] = '\0';
		// Fills from the right, so digits beyond n are dropped: 0x1234 with n 2 gives "34".
		for (ux_uint32 i = n; i > 0; i--)
		{
			buffer[i - 1] = HEX_DIGITS[value % base];
			value /= base;
		}
		return buffer;
	}
}

ux_uint32 UxTools::getHexNumDigits(ux_uint32 value)
{
	if (value >= 0x80000000u)
		return 1;
	return countDigits(value, 16);
}

char* UxTools::convertToHex(char* buffer, ux_uint32 value, ux_uint32 n)
{
	return writeDigits(buffer, value, n, 16);
}

ux_uint32 UxTools::getDecNumDigits(ux_uint32 value)
{
	return countDigits(value, 10);
}

char* UxTools::convertToDec(char* buffer, ux_uint32 value, ux_uint32 n)
{
	return writeDigits(buffer, value, n, 10);
}

ux_uint32 UxTools::getNibble(const char* text)
{
	char c = text[0];
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return 0;
}

ux_uint32 UxTools::getByte(const char* text)
{
	return getNibble(text) * 16 + getNibble(text + 1);
}

ux_uint32 UxTools::getWord(const char* text)
{
	return getByte(text) * 256 + getByte(text + 2);
}

ux_uint32 UxTools::getDWord(const char* text)
{
	return getWord(text) * 65536 + getWord(text + 4);
}

UxString UxTools::encodeByteArray(const ux_uint8* bytes, ux_uint32 n)
{
	char digits[LENGTH_DIGITS + 1];
	// Example: the bytes AB 01 give "00000002", then "AB" and "01": "00000002AB01".
	UxString result(convertToHex(digits, n, LENGTH_DIGITS));
	for (ux_uint32 i = 0; i < n; i++)
		result.append(convertToHex(digits, bytes[i], 2));
	return result;
}

bool UxTools::decodeByteArray(ux_uint8* buffer, ux_uint32 n, const char* text)
{
	size_t length = strlen(text);
	// The length test runs first, so getDWord never reads past a text shorter than 8 characters.
	if (length < LENGTH_DIGITS || getDWord(text) != n || length - LENGTH_DIGITS != (size_t)n * 2)
		return false;
	for (ux_uint32 i = 0; i < n; i++)
		buffer[i] = (ux_uint8)getByte(text + LENGTH_DIGITS + i * 2);
	return true;
}

UxSimpleVector<UxString>* UxTools::extractStringList(const char* text)
{
	UxSimpleVector<UxString>* lines = new UxSimpleVector<UxString>(true);
	UxString line;
	for (const char* c = text; *c; c++)
	{
		if (*c == '\n')
		{
			lines->add(new UxString(line));
			line = "";
		}
		else
			line.append(*c);
	}
	// Example: "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a".
	if (line.length())
		lines->add(new UxString(line));
	return lines;
}

const char* UxTools::getFileExtension(const char* path)
{
	const char* dot = strrchr(path, '.');
	// The result points into path, so it lives only as long as path does.
	if (dot == nullptr || strchr(dot, '/') != nullptr || strchr(dot, '\\') != nullptr)
		return "";
	return dot;
}
