/*
 * Builds Game Music Creator bytes: 15 sample headers of 16 bytes, three zeros, the order count at
 * 243, 100 big-endian order words, the patterns, then the listed samples' data. In sizeFields
 * every field except the count is marked big-endian.
 */
#include "GMCBuilder.h"

std::vector<uint8_t> GMCBuilder::build() const
{
	ByteWriter out;
	for (size_t i = 0; i < 15; i++)
	{
		// Slots past the list get a default header but no data.
		const GMCSampleSpec sample = i < samples.size() ? samples[i] : GMCSampleSpec();
		out.zeros(4);
		out.be16(sample.lengthWords);
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.zeros(4);
		out.be16(sample.loopA);
		out.be16(sample.loopB);
	}
	out.zeros(3);
	out.u8((uint8_t)orders.size());
	for (size_t i = 0; i < 100; i++)
		out.be16((uint16_t)(i < orders.size() ? orders[i] * 1024 : 0));
	out.append(patterns.bytes());
	for (const GMCSampleSpec& sample : samples)
		out.sampleData(sample.data, sample.lengthWords * 2u);
	return out.bytes;
}

std::vector<FieldLocation> GMCBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {{"order count", 243, 1, false}, {"order 0", 244, 2, true}, {"order 99", 244 + 198, 2, true}};
	for (size_t i = 0; i < 2; i++)
	{
		fields.push_back({"sample length", i * 16 + 4, 2, true});
		fields.push_back({"loop A", i * 16 + 12, 2, true});
		fields.push_back({"loop B", i * 16 + 14, 2, true});
	}
	return fields;
}
