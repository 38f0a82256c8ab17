// Damaged XM files, made deterministically from the fixtures: every count
// and size field set to 0, 1, the largest signed and the largest unsigned
// value; truncation at every length; random byte changes from fixed seeds.
// Each must load into a consistent song or fail with a result, and never
// touch memory it does not own (the sanitizer build runs the same).
#include "ModuleLoading.h"
#include "SongConsistency.h"
#include "XMBuilder.h"
#include "XMFixtures.h"
#include "XModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// xorshift64*: the same sequence on every platform and library.
	class Random
	{
	public:
		explicit Random(qb_uint64 seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}

		qb_uint32 below(qb_uint32 limit)
		{
			state ^= state >> 12;
			state ^= state << 25;
			state ^= state >> 27;
			return (qb_uint32)((state * 0x2545F4914F6CDD1Dull) >> 32) % limit;
		}

	private:
		qb_uint64 state;
	};

	class Mutations : public ::testing::Test
	{
	protected:
		std::unique_ptr<XModule> module{new XModule()};

		void expectSafe(const std::vector<qb_ubyte>& bytes, const std::string& what)
		{
			qb_sint32 result = ModuleLoading::fromBytes(*module, bytes);
			if (result == MODULE_LOAD_OK)
			{
				ASSERT_EQ(SongConsistency::problems(*module), "") << what;
			}
			else
				ASSERT_TRUE(result == MODULE_LOAD_MALFORMED || result == MODULE_LOAD_OUT_OF_MEMORY || result == MODULE_LOAD_UNKNOWN_FORMAT)
					<< what << ": " << result;
		}
	};

	void putField(std::vector<qb_ubyte>& bytes, const XMBuilder::Field& field, qb_uint32 value)
	{
		for (qb_uint32 i = 0; i < field.width; i++)
			bytes[field.offset + i] = (qb_ubyte)(value >> (8 * i));
	}
}

TEST_F(Mutations, SizeFieldsAtTheirExtremes)
{
	const qb_uint32 values[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF};
	for (const XMBuilder::Song& song : XMFixtures::all())
	{
		XMBuilder::Image image = XMBuilder::build(song);
		for (const XMBuilder::Field& field : image.sizeFields)
		{
			for (qb_uint32 value : values)
			{
				std::vector<qb_ubyte> bytes = image.bytes;
				qb_uint32 widthMask = field.width == 4 ? 0xFFFFFFFF : (1u << (8 * field.width)) - 1;
				qb_uint32 fieldValue = value == 0x7FFFFFFF ? widthMask >> 1 : value & widthMask;
				putField(bytes, field, fieldValue);
				expectSafe(bytes, song.title + " " + field.name + " @" + std::to_string(field.offset) + " = " + std::to_string(fieldValue));
			}
		}
	}
}

TEST_F(Mutations, TruncationAtEveryLength)
{
	for (const XMBuilder::Song& song : XMFixtures::all())
	{
		std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);
		for (size_t size = 0; size < bytes.size(); size++)
			expectSafe(std::vector<qb_ubyte>(bytes.begin(), bytes.begin() + size), song.title + " cut at " + std::to_string(size));
	}
}

TEST_F(Mutations, RandomByteChangesFromFixedSeeds)
{
	const qb_uint32 runsPerFixture = 2000;
	qb_uint64 seed = 1;
	for (const XMBuilder::Song& song : XMFixtures::all())
	{
		std::vector<qb_ubyte> original = XMBuilder::bytes(song);
		for (qb_uint32 run = 0; run < runsPerFixture; run++, seed++)
		{
			Random random(seed);
			std::vector<qb_ubyte> bytes = original;
			qb_uint32 changes = 1 + random.below(8);
			for (qb_uint32 i = 0; i < changes; i++)
				bytes[random.below((qb_uint32)bytes.size())] = (qb_ubyte)random.below(256);
			// Keep the signature most of the time, so the reader itself is reached.
			if (random.below(8) != 0)
				std::copy(original.begin(), original.begin() + 17, bytes.begin());
			expectSafe(bytes, song.title + " seed " + std::to_string(seed));
		}
	}
}
