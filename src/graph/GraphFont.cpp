// The graph font's metrics; see GraphFont.h.
#include "graph/GraphFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestramo {

using namespace graphfont;

// Decodes one sequence per pass: the lead byte gives the length n and the top bits of the code,
// and each continuation byte adds six more. The bytes C3 A9 give n = 2, then 3, then (3 << 6) |
// 0x29 = E9.
std::vector<char32_t> GraphTextCharacters(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        char32_t code = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        // The length is checked first, so a sequence cut off by the end of the text is never read
        // past it.
        bool valid = n > 0 && i + static_cast<size_t>(n) <= text.size();
        for (int k = 1; valid && k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (d & 0xc0) == 0x80;
            code = (code << 6) | (d & 0x3f);
        }
        // The smallest code that needs n bytes. A longer form than necessary is refused: C0 80
        // decodes to 0, below 0x80.
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < Least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            // One bad sequence discards everything decoded so far, so a text is never a mix of the
            // two readings.
            out.assign(text.begin(), text.end());
            // Where char is signed, bytes from 0x80 up arrive sign-extended; the mask brings them
            // back to 0 to 255.
            for (char32_t& x : out) x &= 0xff;
            return out;
        }
        out.push_back(code);
        i += static_cast<size_t>(n);
    }
    return out;
}

namespace {

// The token of a character, or the question mark's for one outside the table.
size_t TokenOf(char32_t code)
{
    // The index of the first ligature, found once. The binary search must stop there, because the
    // ligatures' Code 0 would break the ascending order.
    static const size_t characters =
        static_cast<size_t>(std::find_if(Tokens, Tokens + TokenCount, [](const TToken& t) { return t.Code == 0; }) - Tokens);
    const TToken* end = Tokens + characters;
    const TToken* t = std::lower_bound(Tokens, end, code, [](const TToken& x, char32_t c) { return x.Code < c; });
    // The table must hold the question mark itself, or this call would never end.
    if (t == end || t->Code != code) return TokenOf(U'?');
    return static_cast<size_t>(t - Tokens);
}

// The ligature that begins at chars[i], as the font forms them (the longest first), or none.
const TToken* LigatureAt(const std::vector<char32_t>& chars, size_t i)
{
    // The first match wins, so a longer ligature must stand in the table before one that it begins
    // with.
    for (const TToken* t = Tokens; t != Tokens + TokenCount; ++t) {
        if (t->Code != 0) continue;
        const size_t n = std::strlen(t->Ligature);
        if (i + n > chars.size()) continue;
        bool match = true;
        for (size_t k = 0; match && k < n; ++k) match = chars[i + k] == static_cast<unsigned char>(t->Ligature[k]);
        if (match) return t;
    }
    return nullptr;
}

// A pair without an entry has no kerning and gives 0.
int KerningOf(size_t first, size_t second, bool bold)
{
    const TKerning* end = Kerning + KerningCount;
    const TKerning* k = std::lower_bound(Kerning, end, std::make_pair(first, second), [](const TKerning& x, std::pair<size_t, size_t> p) {
        return std::make_pair(static_cast<size_t>(x.First), static_cast<size_t>(x.Second)) < p;
    });
    if (k == end || k->First != first || k->Second != second) return 0;
    return bold ? k->Bold : k->Regular;
}

}  // namespace

// Adds advances and kerning in 64ths and rounds only the total: 95 gives 1 pixel, 96 gives 2.
int GraphFontWidth(std::string_view text, bool bold)
{
    const std::vector<char32_t> chars = GraphTextCharacters(text);
    int width = 0;  // in 64ths of a pixel
    // TokenCount is no token's index, so it marks that nothing precedes the first token.
    size_t previous = TokenCount;
    for (size_t i = 0; i < chars.size();) {
        const TToken* ligature = LigatureAt(chars, i);
        const size_t token = ligature ? static_cast<size_t>(ligature - Tokens) : TokenOf(chars[i]);
        i += ligature ? std::strlen(ligature->Ligature) : 1;
        width += bold ? Tokens[token].Bold : Tokens[token].Regular;
        if (previous != TokenCount) width += KerningOf(previous, token, bold);
        previous = token;
    }
    // Qt rounds the sum of the advances to whole pixels.
    return (width + 32) >> 6;
}

int GraphFontHeight() { return Height; }
int GraphFontAscent() { return Ascent; }

}  // namespace kestramo
