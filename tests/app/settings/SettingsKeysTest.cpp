// The table of settings keys against what the configuration file really
// holds: the first run writes the built-in keys in their order, and every
// key the program writes is one the table names, so no copy of a key's
// text can drift from it.
#include "app/support/BuiltInSettings.h"
#include "app/support/TrackerFixture.h"

#include "app/settings/ConfigurationFile.h"
#include "app/settings/SettingsKeys.h"
#include "ui/UxFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A single key of the table, a member of one of its families, or a
	// font family's name.
	bool inTable(const std::string& key)
	{
		for (int k = 0; k < SettingsKeys::NUM_KEYS; k++)
		{
			if (key == SettingsKeys::KEYS[k])
				return true;
		}
		for (int f = 0; f < SettingsKeys::NUM_FAMILY_FORMATS; f++)
		{
			ux_int32 index;
			if (SettingsKeys::familyIndex(key.c_str(), SettingsKeys::FAMILY_FORMATS[f], index))
				return true;
		}
		for (ux_uint32 family = 0; family < UxFont::NUM_FAMILIES; family++)
		{
			if (key == UxFont::getFamilyInternalName(family))
				return true;
		}
		return false;
	}

	std::vector<std::string> keysOf(const Entries& entries)
	{
		std::vector<std::string> keys;
		for (const auto& entry : entries)
			keys.push_back(entry.first);
		return keys;
	}

	// The keys of the configuration file, in its order.
	std::vector<std::string> keysWritten()
	{
		std::string message;
		TrackerSettingsDatabase file = ConfigurationFile().read(TrackerSettingsDatabase(), message);
		EXPECT_EQ("", message);
		return keysOf(entriesOf(file));
	}

	void expectAllInTable(const std::vector<std::string>& keys)
	{
		for (const std::string& key : keys)
			EXPECT_TRUE(inTable(key)) << key;
	}

	TEST(SettingsKeysTest, TheFirstRunWritesTheBuiltInKeysInTheirOrderAllFromTheTable)
	{
		TrackerFixture fixture;
		ASSERT_TRUE(fixture.tracker().shutDown());
		const std::vector<std::string> keys = keysWritten();
		EXPECT_EQ(120u, keys.size());
		EXPECT_EQ(keysOf(builtInSettings()), keys);
		expectAllInTable(keys);
	}

	// Opening the configuration screen adds the song's frequency table.
	TEST(SettingsKeysTest, TheKeyTheConfigurationScreenAddsIsWrittenLastAndIsInTheTable)
	{
		TrackerFixture fixture;
		fixture.tracker().eventKeyDownBinding_InvokeSectionSettings();
		ASSERT_TRUE(fixture.tracker().shutDown());
		std::vector<std::string> expected = keysOf(builtInSettings());
		expected.push_back("FREQTAB");
		const std::vector<std::string> keys = keysWritten();
		EXPECT_EQ(expected, keys);
		expectAllInTable(keys);
	}
}
