/*
 * Turns formats and sample lists into the bytes of a WAV file. The chunk methods build a body and
 * pass it to Chunk, which appends it to chunks_ in call order, and Bytes puts the RIFF header in
 * front. Chunks are not checked against each other, so missing, reordered or contradictory ones
 * are written as asked.
 */
#include "WavBuilder.h"

namespace engine::test {
namespace {

// Writes the low byte first, as RIFF requires, and drops bits above the 16th: 0x1234 becomes 34
// 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::vector<std::uint8_t> FmtBody(const WavBuilder::Format& f) {
    // Only a negative value asks for the derived one, so 0 can be forced. Stereo 16-bit gives 2 *
    // (16 / 8) = 4, and the byte rate below follows whichever value is used.
    const int blockAlign = f.blockAlign >= 0 ? f.blockAlign : f.channels * (f.bits / 8);
    std::vector<std::uint8_t> body;
    Put16(body, f.tag);
    Put16(body, f.channels);
    Put32(body, f.sampleRate);
    Put32(body, f.sampleRate * static_cast<std::uint32_t>(blockAlign));
    Put16(body, static_cast<std::uint32_t>(blockAlign));
    Put16(body, f.bits);
    return body;
}

}  // namespace

const std::vector<std::uint8_t> WavBuilder::kPcmSubformat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const std::vector<std::uint8_t> WavBuilder::kFloatSubformat = {
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

WavBuilder& WavBuilder::Fmt(const Format& format, int extraBytes) {
    std::vector<std::uint8_t> body = FmtBody(format);
    if (extraBytes < 0) {
        // The body has 16 bytes, so extraBytes must not go below -16. Chunk declares the shortened
        // size, which keeps the following chunks readable.
        body.resize(body.size() - static_cast<std::size_t>(-extraBytes));
    } else {
        body.resize(body.size() + static_cast<std::size_t>(extraBytes), 0);
    }
    return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::ExtensibleFmt(const Format& format, const std::vector<std::uint8_t>& subformat) {
    Format tagged = format;
    tagged.tag = 0xFFFE;
    std::vector<std::uint8_t> body = FmtBody(tagged);
    // Counts the bytes after this field: 2 + 4 + 16 = 22, which holds for a 16-byte subformat.
    Put16(body, 22);           // cbSize
    Put16(body, format.bits);  // valid bits
    Put32(body, format.channels == 2 ? 0x3 : 0x4);
    body.insert(body.end(), subformat.begin(), subformat.end());
    return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::Data(const std::vector<int>& samples, int bits) {
    return Chunk("data", SampleBytes(samples, bits));
}

WavBuilder& WavBuilder::Chunk(const std::string& tag, const std::vector<std::uint8_t>& body,
                              long long declaredSize) {
    for (int i = 0; i < 4; ++i)
        chunks_.push_back(static_cast<std::uint8_t>(i < (int)tag.size() ? tag[i] : ' '));
    Put32(chunks_, static_cast<std::uint32_t>(declaredSize >= 0 ? declaredSize : (long long)body.size()));
    chunks_.insert(chunks_.end(), body.begin(), body.end());
    // Chunks start at even offsets. The pad byte follows the real body length and is not counted
    // in the size field: a 3-byte body declares 3 but takes up 4.
    if (body.size() % 2 == 1)
        chunks_.push_back(0);
    return *this;
}

std::vector<std::uint8_t> WavBuilder::Bytes(long long riffSize) const {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
    Put32(out, static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : (long long)(4 + chunks_.size())));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
}

std::vector<std::uint8_t> WavBuilder::SampleBytes(const std::vector<int>& samples, int bits) {
    std::vector<std::uint8_t> out;
    for (int sample : samples) {
        if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(sample));
        } else {
            Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)));
        }
    }
    return out;
}

}  // namespace engine::test
