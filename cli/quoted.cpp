// A size as drevalo-calc's messages quote it, cut short when long (quoted.h).
#include "cli/quoted.h"

#include "core/utf8.h"

namespace drevalo::cli {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

std::string Quoted(std::string_view bytes, std::size_t characters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string q = "\"";
    bool more = false;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < bytes.size(); ++taken) {
        if (taken == characters) {
            more = true;
            break;
        }
        const unsigned char b = s[i];
        char32_t c = 0;
        const std::size_t len = DecodeUtf8Sequence(bytes.substr(i), c);
        if (b == '"' || b == '\\') {
            q += '\\';
            q += static_cast<char>(b);
        } else if (b == '\t') {
            q += "\\t";
        } else if (b == '\r') {
            q += "\\r";
        } else if (len == 0 || IsControl(c)) {
            // one escaped byte: a control character or a byte that is not UTF-8
            const std::size_t count = len == 0 ? 1 : len;
            for (std::size_t k = 0; k < count; ++k) {
                q += "\\x";
                q += kHex[s[i + k] >> 4];
                q += kHex[s[i + k] & 0xF];
            }
            i += count;
            continue;
        } else {
            q.append(bytes.substr(i, len));
            i += len;
            continue;
        }
        ++i;
    }
    if (more)
        q += "\u2026";
    q += '"';
    return q;
}

bool EchoesQuoted(std::string_view bytes) {
    if (bytes.starts_with('"'))
        return true;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) { // most sizes are ASCII alone
            if (IsControl(b))
                return true;
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t len = DecodeUtf8Sequence(bytes.substr(i), c);
        if (len != 0 && IsControl(c))
            return true;
        i += len == 0 ? 1 : len; // a byte that is not UTF-8 is no control character
    }
    return false;
}

} // namespace drevalo::cli
