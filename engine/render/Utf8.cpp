/*
 * Decodes UTF-8 in one pass, taking the sequence length from the lead byte and putting one U+FFFD
 * in place of each malformed sequence.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, so it is
        // rejected as overlong.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead from F8 upwards; only this byte is skipped.
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        bool valid = true;
        for (; taken < length; ++taken) {
            if (i + taken >= text.size()) {
                valid = false;
                break;
            }
            const unsigned char next = static_cast<unsigned char>(text[i + taken]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        result.push_back(valid ? code : kReplacement);
        // After a broken sequence, the byte that broke it is read again as a lead, so E2 41 gives
        // U+FFFD and then "A".
        i += valid ? length : taken;
    }
    return result;
}

}  // namespace engine
