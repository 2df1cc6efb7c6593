// Reading and writing of input files.
#include "scenario/InputFile.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

#include <cerrno>

namespace kestramo {

namespace {

// A cursor over the file's text that reads as a text-file reader does: numbers are
// blank-separated tokens, line ends are CR LF, LF or CR, and a number past the end is 0.
class InputReader {
public:
    InputReader(std::string_view text, std::string name) : Text(text), Name(std::move(name)) {}

    bool AtEnd() const { return Pos >= Text.size(); }

    // The rest of the current line, without consuming its end.
    std::string RestOfLine()
    {
        const size_t start = Pos;
        while (Pos < Text.size() && Text[Pos] != '\r' && Text[Pos] != '\n') ++Pos;
        return std::string(Text.substr(start, Pos - start));
    }

    // The rest of the current line; its end is consumed.
    std::string ReadLine()
    {
        std::string s = RestOfLine();
        ConsumeLineEnd();
        return s;
    }

    void SkipLine() { ReadLine(); }

    // A number is at most 64 characters long, a whole number 32; a longer token is not one.
    double ReadReal(const char* field)
    {
        int line = 0;
        const std::string_view token = NextToken(line);
        if (token.empty()) return 0;
        double v = 0;
        if (token.size() > 64 || !TryParseReal(token, v)) Fail(token, line, field, "a number");
        return v;
    }

    int ReadInt(const char* field)
    {
        int line = 0;
        const std::string_view token = NextToken(line);
        if (token.empty()) return 0;
        int v = 0;
        if (token.size() > 32 || !TryParseInt(token, v)) Fail(token, line, field, "a whole number");
        return v;
    }

private:
    std::string_view Text;
    std::string Name;
    size_t Pos = 0;
    int Line = 1;

    void ConsumeLineEnd()
    {
        if (Pos >= Text.size()) return;
        if (Text[Pos] == '\r') {
            ++Pos;
            if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
            ++Line;
        } else if (Text[Pos] == '\n') {
            ++Pos;
            ++Line;
        }
    }

    static bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

    // The characters up to the next blank or line end, the whole token however long.
    std::string_view NextToken(int& tokenLine)
    {
        while (Pos < Text.size() && IsSeparator(Text[Pos])) {
            if (Text[Pos] == '\r' || Text[Pos] == '\n') ConsumeLineEnd();
            else ++Pos;
        }
        tokenLine = Line;
        const size_t start = Pos;
        while (Pos < Text.size() && !IsSeparator(Text[Pos])) ++Pos;
        return Text.substr(start, Pos - start);
    }

    [[noreturn]] void Fail(std::string_view token, int line, const char* field, const char* what)
    {
        throw ConversionError(Name + ", line " + std::to_string(line) + ": \"" + ShownText(token) +
                              "\" is not " + what + " (" + field + ")");
    }
};

// The lines a reader of text files counts: a last line without an end counts too.
int CountLines(std::string_view text)
{
    int count = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        ++count;
        if (i < n) {
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    return count;
}

}  // namespace

int ReadInputText(TScenario& d, std::string_view text, const std::string& name, Prompts& prompts)
{
    const int lineCount = CountLines(text);
    InputReader r(text, name);

    d.Title1 = r.ReadLine();
    d.Title2 = r.ReadLine();
    r.SkipLine();

    d.Area = r.ReadReal("Area");
    d.Nm = r.ReadInt("Nm");
    d.Kd = r.ReadInt("Kd");
    std::string token = r.RestOfLine();
    std::erase(token, ' ');
    if (token.empty()) prompts.ShowMessage(OlderInputFileMessage);
    d.Tst = "Month";
    if (token == "Week") d.Tst = "Week";
    if (token == "Day") d.Tst = "Day";

    auto nextGroup = [&r] {
        r.SkipLine();
        r.SkipLine();
    };
    const int ns = d.NS;
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.A[i] = r.ReadReal("A");
        d.B[i] = r.ReadReal("B");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.RcA[i] = r.ReadInt("RcA");
        d.RcB[i] = r.ReadInt("RcB");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.Lc[i] = r.ReadReal("Lc");
        d.Io[i] = r.ReadReal("Io");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.IaA[i] = r.ReadReal("IaA");
        d.EpA[i] = r.ReadReal("EpA");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.IaB[i] = r.ReadReal("IaB");
        d.EpB[i] = r.ReadReal("EpB");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.Pp[i] = r.ReadReal("Pp");
        d.EpU[i] = r.ReadReal("EpU");
    }
    nextGroup();
    for (int i = 1; i <= ns; ++i) {
        d.FsA[i] = r.ReadReal("FsA");
        d.FsB[i] = r.ReadReal("FsB");
        d.FsU[i] = r.ReadReal("FsU");
    }
    nextGroup();
    d.Gi[1] = r.ReadReal("Gi");
    d.Go[1] = r.ReadReal("Go");
    nextGroup();
    d.SiU[1] = r.ReadReal("SiU");
    d.SoU[1] = r.ReadReal("SoU");
    nextGroup();
    d.SoA[1] = r.ReadReal("SoA");
    d.SoB[1] = r.ReadReal("SoB");
    nextGroup();
    d.Gw[1] = r.ReadReal("Gw");
    d.Fw[1] = r.ReadReal("Fw");
    nextGroup();
    d.Dr = r.ReadReal("Dr");
    d.Ptr = r.ReadReal("Ptr");
    d.Dx = r.ReadReal("Dx");
    d.Ptx = r.ReadReal("Ptx");
    d.Dq = r.ReadReal("Dq");
    d.Ptq = r.ReadReal("Ptq");
    nextGroup();
    d.Per = r.ReadReal("Per");
    d.Flr = r.ReadReal("Flr");
    d.Pex = r.ReadReal("Pex");
    d.Flx = r.ReadReal("Flx");
    d.Peq = r.ReadReal("Peq");
    d.Flq = r.ReadReal("Flq");
    nextGroup();
    d.Cx0 = r.ReadReal("Cx0");
    d.Cq0 = r.ReadReal("Cq0");
    d.Cic = r.ReadReal("Cic");
    d.Ch = r.ReadReal("Ch");
    d.Cp = r.ReadReal("Cp");
    nextGroup();
    d.CA0 = r.ReadReal("CA0");
    d.CB0 = r.ReadReal("CB0");
    d.CU0 = r.ReadReal("CU0");
    d.Dw0 = r.ReadReal("Dw0");
    d.Dc = r.ReadReal("Dc");
    nextGroup();
    if (d.Kd == 1) {
        d.Dd = r.ReadReal("Dd");
        d.QH1 = r.ReadReal("QH1");
        d.QH2 = r.ReadReal("QH2");
        d.Gu[1] = r.ReadReal("Gu");
        nextGroup();
        d.Cxa0 = r.ReadReal("Cxa0");
        d.Cxb0 = r.ReadReal("Cxb0");
        d.Frd[1] = r.ReadReal("Frd");
        r.SkipLine();
    }
    return lineCount;
}

bool ReadInputFile(TScenario& d, const std::string& path, Prompts& prompts)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) {
        prompts.ShowMessage(CouldNotOpenMessage(path, true, reason));
        return false;
    }
    ReadInputText(d, text, FileNamePart(path), prompts);
    return true;
}

TScenario ReadInputFileNoted(const std::string& path, std::vector<std::string>& notes)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, &reason)) throw FileError(CouldNotOpenMessage(path, true, reason));
    CollectedPrompts prompts(path + ": ");
    TScenario d;
    ReadInputText(d, text, path, prompts);
    notes.insert(notes.end(), prompts.Messages.begin(), prompts.Messages.end());
    return d;
}

namespace {

// A value line: the values right-aligned in their columns. A value that fills its column would
// run into the one before it; it alone gets one blank more, so that the reader, which splits
// the line at blanks, takes it for one value.
class TValueLine {
public:
    explicit TValueLine(std::string lead) : Text(std::move(lead)) {}
    // x as x:w:d: d decimals, right-aligned in w.
    TValueLine& X(double x, int w, int d) { return Put(FixedText(x, w, d)); }
    TValueLine& Int(long long n, int w) { return Put(IntText(n, w)); }
    TValueLine& Put(std::string_view value)
    {
        if (!value.empty() && value.front() != ' ' && !Text.empty() && Text.back() != ' ') Text += ' ';
        Text += value;
        return *this;
    }
    std::string Text;
};

}  // namespace

std::string InputFileText(const TScenario& d)
{
    std::string s;
    s.reserve(1400);
    auto line = [&s](const std::string& text) {
        s += text;
        s += CrLf;
    };
    auto labels = [&d](const char* head, const char* season) {
        std::string t = head;
        for (int i = 1; i <= d.NS; ++i) t += season;
        return t;
    };
    auto perSeason = [&d, &line](const char* lead, auto&& values) {
        TValueLine t(lead);
        for (int i = 1; i <= d.NS; ++i) values(t, i);
        line(t.Text);
    };

    line(d.Title1);
    line(d.Title2);
    line("1.      Area    Nm      Kd      Tst");
    line(TValueLine("    ").X(d.Area, 8, 1).Text + "    " + std::to_string(d.Nm) + "       " + std::to_string(d.Kd) +
         "       " + d.Tst);

    line(labels("2.   ", "   A       B   "));
    perSeason("    ", [&](TValueLine& t, int i) { t.X(d.A[i], 8, 2).X(d.B[i], 8, 2); });
    line(labels("3.   ", "   RcA     RcB "));
    perSeason(" ", [&](TValueLine& t, int i) { t.Int(d.RcA[i], 8).Int(d.RcB[i], 8); });
    line(labels("4.   ", "   Lc      Io  "));
    perSeason("     ", [&](TValueLine& t, int i) { t.X(d.Lc[i], 8, 3).X(d.Io[i], 8, 5); });
    line(labels("5.   ", "   IaA     EpA "));
    perSeason("     ", [&](TValueLine& t, int i) {
        if (d.A[i] > 0) t.X(d.IaA[i], 8, 5).X(d.EpA[i], 9, 5);
        else t.X(d.IaA[i], 5, 0).X(d.EpA[i], 8, 0);
    });
    line(labels("6.   ", "   IaB     EpB "));
    perSeason("     ", [&](TValueLine& t, int i) {
        if (d.B[i] > 0 && d.EpB[i] >= 0) t.X(d.IaB[i], 8, 5).X(d.EpB[i], 9, 5);
        else t.X(d.IaB[i], 5, 0).X(d.EpB[i], 8, 0);
    });
    line(labels("7.   ", "   Pp      EpU "));
    perSeason("     ", [&](TValueLine& t, int i) {
        t.X(d.Pp[i], 8, 5);
        if (CroppedFraction(d, i) < 1) t.X(d.EpU[i], 9, 5);
        else t.X(d.EpU[i], 5, 0);
    });
    line(labels("8.   ", "   FsA     FsB     FsU"));
    perSeason("    ", [&](TValueLine& t, int i) { t.X(d.FsA[i], 8, 2).X(d.FsB[i], 8, 2).X(d.FsU[i], 8, 2); });
    line(labels("9.   ", "   Gi      Go  "));
    perSeason("     ", [&](TValueLine& t, int i) { t.X(d.Gi[i], 8, 5).X(d.Go[i], 8, 5); });
    line(labels("10.  ", "   SiU     SoU "));
    perSeason("     ", [&](TValueLine& t, int i) {
        if (CroppedFraction(d, i) < 1) t.X(d.SiU[i], 8, 5).X(d.SoU[i], 9, 5);
        else t.X(d.SiU[i], 5, 0).X(d.SoU[i], 8, 0);
    });
    line(labels("11.  ", "   SoA     SoB "));
    perSeason("     ", [&](TValueLine& t, int i) {
        if (d.A[i] > 0 && d.SoA[i] >= 0) t.X(d.SoA[i], 8, 5);
        else t.X(d.SoA[i], 5, 0);
        if (d.B[i] > 0 && d.SoB[i] >= 0) t.X(d.SoB[i], 8, 5);
        else t.X(d.SoB[i], 5, 0);
    });
    line(labels("12.  ", "   Gw      Fw  "));
    perSeason("     ", [&](TValueLine& t, int i) { t.X(d.Gw[i], 8, 5).X(d.Fw[i], 8, 3); });

    line("13.     Dr      Ptr     Dx      Ptx     Dq      Ptq");
    TValueLine g13("    ");
    g13.X(d.Dr, 8, 2).X(d.Ptr, 8, 2).X(d.Dx, 8, 2).X(d.Ptx, 8, 2);
    if (d.Dq <= 9.999) g13.X(d.Dq, 8, 2).X(d.Ptq, 8, 2);
    else g13.X(d.Dq, 9, 2).X(d.Ptq, 7, 2);
    line(g13.Text);
    line("14.     Per     Flr     Pex     Flx     Peq     Flq");
    line(TValueLine("     ").X(d.Per, 8, 3).X(d.Flr, 7, 2).X(d.Pex, 9, 3).X(d.Flx, 7, 2).X(d.Peq, 9, 3).X(d.Flq, 7, 2).Text);
    line("15.     Cx0     Cq0     Cic     Ch      Cp");
    line(TValueLine(std::string(d.Cx0 >= 10 ? 4 : 3, ' '))
             .X(d.Cx0, 8, 3)
             .X(d.Cq0, 8, 3)
             .X(d.Cic, d.Cq0 >= 10 ? 7 : 8, 3)
             .X(d.Ch, d.Ch >= 10 ? 9 : 8, 3)
             .X(d.Cp, d.Ch >= 10 ? 7 : 8, 3)
             .Text);
    line("16.     CA0     CB0     CU0     Dw0     Dc");
    line(TValueLine("   ").X(d.CA0, 8, 3).X(d.CB0, 8, 3).X(d.CU0, 8, 3).X(d.Dw0, 9, 2).X(d.Dc, 8, 2).Text);
    if (d.Kd == 1) {
        line(labels("17.     Dd      QH1     QH2  ", "   Gu  "));
        TValueLine g17("    ");
        g17.X(d.Dd, 8, 2).X(d.QH1, 10, 4).X(d.QH2, 8, 4).X(d.Gu[1], 7, 3);
        for (int i = 2; i <= d.NS; ++i) g17.X(d.Gu[i], 8, 3);
        line(g17.Text);
        line(labels("18.     Cxa0    Cxb0 ", "   Frd "));
        TValueLine g18("   ");
        g18.X(d.Cxa0, 8, 3).X(d.Cxb0, 8, 3).Put(" ").X(d.Frd[1], 7, 3);
        for (int i = 2; i <= d.NS; ++i) g18.X(d.Frd[i], 8, 2);
        line(g18.Text);
    }
    line("");
    line("If the value -1 occurs it means: not applicable in this case.");
    return s;
}

bool WriteInputFile(const TScenario& d, const std::string& path, Prompts& prompts)
{
    if (!WriteFileSafely(path, InputFileText(d))) {
        prompts.ShowMessage(CouldNotOpenMessage(path, false, SystemReason(errno)));
        return false;
    }
    return true;
}

}  // namespace kestramo
