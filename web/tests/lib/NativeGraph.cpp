// The native build's SVG picture of a graph, for the web library's tests to hold its own
// equal to: native-graph KEY FILE.res NAME [DECIMAL [OBSERVED.csv]] prints the graph of the
// group KEY of the result file, the group naming NAME, as kestramo::GraphSvg draws it; for a
// group file FILE.prn (KEY "-") the graph kestramo::GroupFileGraphSvg draws of it.
#include "kestramo/Kestramo.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::cerr << "usage: native-graph KEY FILE.res NAME [DECIMAL [OBSERVED.csv]]\n";
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string res((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        std::optional<kestramo::TFieldObservations> observed;
        if (argc == 6) observed = kestramo::TFieldObservations::Read(argv[5]);
        const char sep = argc >= 5 ? argv[4][0] : '.';
        const std::string file = argv[2];
        if (file.size() > 4 && file.substr(file.size() - 4) == ".prn")
            std::cout << kestramo::GroupFileGraphSvg(res, argv[3], sep, observed ? &*observed : nullptr).Text;
        else
            std::cout << kestramo::GraphSvg(res, argv[3], argv[1], sep, observed ? &*observed : nullptr).Text;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 3;
    }
    return 0;
}
