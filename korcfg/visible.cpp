/*
 * Makes text fit to print on a terminal in one pass from left to right: ASCII is settled by its
 * byte alone, higher bytes by whether a UTF-8 character starts there, and control bytes go through
 * one shared helper.
 */
#include "korcfg/visible.h"

#include "format/utf8.h"

namespace korcfg {
namespace {

// One byte as cat -v shows it.
void caret(std::string& out, unsigned char byte) {
    // The prefixes stack: 0x9B gives M-, then its low bits 0x1B give ^[, so M-^[.
    if (byte >= 0x80) out += "M-";
    const auto low = static_cast<unsigned char>(byte & 0x7F);
    if (low < 0x20) {
        out += '^';
        out += static_cast<char>(low + '@');
    } else if (low == 0x7F) {
        out += "^?";
    } else {
        out += static_cast<char>(low);
    }
}

}  // namespace

std::string visible(std::string_view text) {
    std::string out;
    // Only a starting size, since one byte can grow to four characters.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            caret(out, byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        const std::size_t length = config::utf8_length(text.substr(i));
        if (length == 0) {
            // A byte of no UTF-8 character: a C1 control where the terminal reads single bytes.
            if (byte <= 0x9F)
                caret(out, byte);
            else
                out += static_cast<char>(byte);
            ++i;
            continue;
        }
        // Reading text[i + 1] relies on the nonzero length covering the second byte. C2 9B becomes
        // M-BM-^[, while C2 A0 is kept.
        const bool c1 = byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) {
            caret(out, byte);
            caret(out, static_cast<unsigned char>(text[i + 1]));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace korcfg
