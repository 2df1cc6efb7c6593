// graph-font-table: measures the graph font (GraphFont(), as the Qt surface draws with it)
// and prints src/graph/GraphFontMetrics.cpp, the table of its advances, ligatures and kerning
// that the SVG surface measures texts with where there is no Qt (a browser):
//   QT_QPA_PLATFORM=offscreen build/src/graph/qt/graph-font-table > src/graph/GraphFontMetrics.cpp
// The graph tests hold the table equal to Qt's widths.
#include "graph/qt/QtSurface.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <vector>

namespace {

using kestramo::GraphFont;

// The characters of the table: ASCII and Latin-1 (the soft hyphen left out: Qt gives it no width
// inside a text) and Latin Extended-A; then the ligatures the font forms, longest first.
std::vector<QString> Tokens()
{
    std::vector<QString> tokens;
    for (char32_t c = 0x20; c < 0x7f; ++c) tokens.push_back(QString::fromUcs4(&c, 1));
    for (char32_t c = 0xa0; c < 0x180; ++c)
        if (c != 0xad) tokens.push_back(QString::fromUcs4(&c, 1));
    for (const char* ligature : {"ffi", "ffl", "ff", "fi", "fl"}) tokens.push_back(QString::fromLatin1(ligature));
    return tokens;
}

// The width of a text in 64ths of a pixel.
int Width64(const QFontMetricsF& m, const QString& text)
{
    return qRound(m.horizontalAdvance(text) * 64);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const std::vector<QString> tokens = Tokens();
    QImage image(8, 8, QImage::Format_RGB32);
    std::vector<int> advance[2];
    std::map<std::pair<size_t, size_t>, int> kerning[2];
    int height = 0, ascent = 0;
    for (int bold = 0; bold < 2; ++bold) {
        QFont font = GraphFont();
        font.setBold(bold != 0);
        QPainter painter(&image);
        painter.setFont(font);
        const QFontMetricsF m(painter.font(), &image);
        height = painter.fontMetrics().height();
        ascent = painter.fontMetrics().ascent();
        for (const QString& t : tokens) advance[bold].push_back(Width64(m, t));
        for (size_t a = 0; a < tokens.size(); ++a)
            for (size_t b = 0; b < tokens.size(); ++b) {
                // A pair that forms a ligature of its own is never measured as a pair.
                const QString pair = tokens[a] + tokens[b];
                bool joins = false;
                for (size_t l = tokens.size() - 5; l < tokens.size(); ++l)
                    if (l != a && l != b && pair.contains(tokens[l]) && !tokens[a].contains(tokens[l]) &&
                        !tokens[b].contains(tokens[l]))
                        joins = true;
                if (joins) continue;
                const int k = Width64(m, pair) - advance[bold][a] - advance[bold][b];
                if (k != 0) kerning[bold][{a, b}] = k;
            }
    }

    std::printf("// The graph font's metrics: its height, its ascent, the advance of every character of the\n"
                "// table and of the ligatures it forms, and the kerning of the pairs that have one, in 64ths\n"
                "// of a pixel, regular and bold. Made by graph-font-table (src/graph/qt/GraphFontTable.cpp)\n"
                "// from Qt's metrics of the graph font; the graph tests hold it equal to them.\n"
                "#include \"graph/GraphFont.h\"\n\nnamespace kestramo::graphfont {\n\n");
    std::printf("const int Height = %d;\nconst int Ascent = %d;\n\n", height, ascent);
    std::printf("const TToken Tokens[] = {\n");
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].size() == 1)
            std::printf("    {0x%04x, nullptr, %d, %d},\n", tokens[i].front().unicode(), advance[0][i], advance[1][i]);
        else
            std::printf("    {0, \"%s\", %d, %d},\n", tokens[i].toLatin1().constData(), advance[0][i], advance[1][i]);
    }
    std::printf("};\nconst size_t TokenCount = sizeof Tokens / sizeof Tokens[0];\n\n");
    std::map<std::pair<size_t, size_t>, std::pair<int, int>> pairs;
    for (int bold = 0; bold < 2; ++bold)
        for (const auto& [p, k] : kerning[bold]) (bold ? pairs[p].second : pairs[p].first) = k;
    std::printf("const TKerning Kerning[] = {\n");
    for (const auto& [p, k] : pairs) std::printf("    {%zu, %zu, %d, %d},\n", p.first, p.second, k.first, k.second);
    std::printf("};\nconst size_t KerningCount = sizeof Kerning / sizeof Kerning[0];\n\n}  // namespace kestramo::graphfont\n");
    return 0;
}
