// Draws group tables made of arbitrary bytes (any key, row count, column count, applicability
// and values, NaN and infinities included): scaling and drawing must never overflow, read
// out of bounds or crash.
#include "graph/GraphRender.h"
#include "common/Prompts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace kestramo;

// Keeps the drawing calls' arguments alive without looking at them.
class NullSurface : public TDrawingSurface {
public:
    long long Sum = 0;
    int Width() const override { return 742; }
    int Height() const override { return 447; }
    void SetPenColor(TRgb) override {}
    void SetPenWidth(int) override {}
    void SetBrushColor(TRgb) override {}
    void SetFontBold(bool) override {}
    void SetFontColor(TRgb) override {}
    void Line(int x1, int y1, int x2, int y2) override { Sum += 0LL + x1 + y1 + x2 + y2; }
    void FillRect(int l, int t, int r, int b) override { Sum += 0LL + l + t + r + b; }
    void Text(int x, int y, const std::string& s) override { Sum += 0LL + x + y + static_cast<long long>(s.size()); }
    int TextWidth(const std::string& s) override { return 6 * static_cast<int>(s.size()); }
    int TextHeight(const std::string&) override { return 13; }
};

struct TBytes {
    const uint8_t* Data;
    size_t Size;
    uint8_t Byte() { return Size ? (--Size, *Data++) : 0; }
    double Real()
    {
        double v = 0;
        if (Size >= sizeof v) {
            std::memcpy(&v, Data, sizeof v);
            Data += sizeof v;
            Size -= sizeof v;
        }
        return v;
    }
};

const char* const Keys[] = {"CrA", "Cxf", "Zs", "Gd", "Dw", "LrA", "RrA", "It", "FfA", "EaU", "A", "Kr", "X"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBytes in{data, size};
    TOutputGroup d;
    d.GroupKey = Keys[in.Byte() % (sizeof Keys / sizeof Keys[0])];
    d.GroupColumnCount = static_cast<int8_t>(in.Byte());
    d.Nm = static_cast<int8_t>(in.Byte()) * 4;
    d.NS = in.Byte() % 3;
    const int rows = in.Byte();
    d.GroupRowCount = rows;
    for (int c = 1; c <= GroupColumns; ++c) {
        d.ColumnApplicable[c] = in.Byte() & 1;
        // Some columns come out shorter than the row count.
        const int length = rows - in.Byte() % 4;
        for (int k = 0; k < length; ++k) d.GroupData[c].push_back(in.Real());
    }
    TGraphScaling s;
    NullSurface surface;
    SilentPrompts prompts;
    DrawGraph(d, s, surface, prompts, ',');
    return 0;
}
