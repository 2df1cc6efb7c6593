// The input checks and the error list.
#include "scenario/InputCheck.h"

#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/Messages.h"
#include "common/SafeWrite.h"
#include "common/TextLines.h"

#include <cerrno>

namespace kestramo {

// Judges the area sums first and the drain depth only when those raised nothing, so the list holds
// either one message for each season with a bad sum or at most the single drain message. An empty
// list means the scenario passed.
std::vector<TMessage> QuickCheck(const TScenario& d)
{
    std::vector<TMessage> messages;
    for (int i = 1; i <= d.NS; ++i) {
        // The two fractions are added as they stand, with both bounds allowed: 0.6 and 0.4 give 1
        // and pass, 0.7 and 0.4 give 1.1 and are reported. An A of -1 beside a B of 0.5 gives -0.5
        // and is reported too.
        const double s = d.A[i] + d.B[i];
        if (s < 0 || s > 1) messages.push_back(Message(TMessageId::AreaSumOutOfRange, {std::to_string(i)}));
    }
    // The drain depth counts only with Kd at 1 and must lie strictly inside the zone. With Dr 1
    // and Dx 4, a Dd of 1 or 5 is refused and 4.9 passes.
    if (messages.empty() && d.Kd == 1 && (d.Dd <= d.Dr || d.Dd >= d.Dr + d.Dx))
        messages.push_back(Message(TMessageId::DrainsOutsideTransitionZone));
    return messages;
}

std::vector<std::string> QuickCheckTexts(const TScenario& d)
{
    std::vector<std::string> texts;
    // The list returned by QuickCheck lives until the loop ends and belongs to nobody else, so its
    // texts can be moved out instead of copied.
    for (TMessage& m : QuickCheck(d)) texts.push_back(std::move(m.Text));
    return texts;
}

// Runs QuickCheck once, shows every message in list order and returns true only when there was
// none to show.
bool CheckBeforeSave(const TScenario& d, Prompts& prompts)
{
    const std::vector<TMessage> messages = QuickCheck(d);
    for (const TMessage& m : messages) prompts.ShowMessage(m);
    return messages.empty();
}

// Runs through all rules without stopping at the first violation and returns the texts in rule
// order; an empty list means none was broken. The rules are independent, so one bad value can give
// several lines: a Ptr of 0 breaks its own rule and also the Per rule for any positive Per.
std::vector<std::string> InputViolations(const TScenario& d)
{
    // The texts are built only for the rules that are violated: the check runs before every
    // time step of a series.
    std::vector<std::string> out;
    auto add = [&out](bool condition, const char* text) {
        if (condition) out.emplace_back(text);
    };
    // The season number is put between the two halves of the text, and only once the condition
    // holds.
    auto addInSeason = [&out](bool condition, const char* first, int i, const char* second) {
        if (condition) out.push_back(first + IntText(i, 2) + second);
    };
    const int ns = d.NS;

    // The limit on Nm depends on the kind of time step, and both ends are allowed: 1 and 120
    // months pass, 0 and 121 do not. A Tst other than these three leaves Nm unchecked.
    add(d.Tst == "Month" && (d.Nm < 1 || d.Nm > 120), " Number of months must be > 1 and < 120.");
    add(d.Tst == "Week" && (d.Nm < 1 || d.Nm > 132), " Number of weeks must be > 1 and < 132.");
    add(d.Tst == "Day" && (d.Nm < 1 || d.Nm > 365), " Number of days must be > 1 and < 365.");

    for (int i = 1; i <= ns; ++i) {  // a
        const double a = d.A[i], b = d.B[i];
        // Exactly -1 is let through the range test for A and B; any other negative value, such as
        // -0.5, is reported.
        addInSeason(a != -1 && (a < 0 || a > 1), " Irrigated area fraction A in season", i, " must be between 0 and 1.");
        addInSeason(b != -1 && (b < 0 || b > 1), " Irrigated area fraction B in season", i, " must be between 0 and 1.");
        addInSeason(CroppedFraction(d, i) > 1, " Sum of area fractions A+B in season", i, " must not be greater than 1.");
    }
    for (int i = 1; i <= ns; ++i) {  // b
        // The index is compared exactly with 0 and 1, and only where the crop covers more than
        // 0.001 of the area. With A at 0.0005 any RcA passes, whereas the tests on IaA and EpA
        // below apply to any A above 0.
        addInSeason(d.A[i] > 0.001 && d.RcA[i] != 0 && d.RcA[i] != 1, " The rice crop index RcA in season", i, " must be 0 or 1.");
        addInSeason(d.B[i] > 0.001 && d.RcB[i] != 0 && d.RcB[i] != 1, " The rice crop index RcB in season", i, " must be 0 or 1.");
    }
    for (int i = 1; i <= ns; ++i)  // c
        addInSeason(d.Lc[i] < 0 || d.Io[i] < 0, " Irrigation data Lc and Io in season", i, " must be >= 0");
    for (int i = 1; i <= ns; ++i) {  // d
        addInSeason(d.A[i] > 0 && d.IaA[i] < 0, " Irrigation application IaA in season", i, " must be >= 0.");
        addInSeason(d.A[i] > 0 && d.EpA[i] < 0, " Potential evaporation EpA in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i) {  // e
        addInSeason(d.B[i] > 0 && d.IaB[i] < 0, " Irrigation application IaB in season", i, " must be >= 0.");
        addInSeason(d.B[i] > 0 && d.EpB[i] < 0, " Potential evaporation EpB in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i) {  // f
        addInSeason(d.Pp[i] < 0, " Rainfall in season", i, " must be >= 0.");
        // EpU matters only while some land is left uncropped; with A and B filling the whole area
        // it may hold anything.
        addInSeason(CroppedFraction(d, i) < 1 && d.EpU[i] < 0, " Potential evaporation EpU in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i) {  // g
        const double u = UnirrigatedFraction(d, i);
        // Zero is refused and 1 is allowed for the storage efficiencies, each judged only where
        // its own land type covers more than 0.001 of the area.
        addInSeason(d.A[i] > 0.001 && (d.FsA[i] <= 0 || d.FsA[i] > 1), " Storage efficiency FsA in season ", i, " must be > 0 and < 1.");
        addInSeason(d.B[i] > 0.001 && (d.FsB[i] <= 0 || d.FsB[i] > 1), " Storage efficiency FsB in season ", i, " must be > 0 and < 1.");
        addInSeason(u > 0.001 && (d.FsU[i] <= 0 || d.FsU[i] > 1), " Storage efficiency FsU in season ", i, " must be > 0 and < 1.");
    }
    for (int i = 1; i <= ns; ++i) {  // h
        addInSeason(d.Gi[i] < 0, " Incoming groundwater flow Gi in season", i, " must be >= 0.");
        addInSeason(d.Go[i] < 0, " Outgoing groundwater flow Go in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i) {  // i
        const double u = UnirrigatedFraction(d, i);
        addInSeason(u > 0 && d.SiU[i] < 0, " Incoming surface flow SiU in season", i, " must be >= 0.");
        addInSeason(u > 0 && d.SoU[i] < 0, " Outgoing surface runoff SoU in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i) {  // j
        addInSeason(d.A[i] > 0 && d.SoA[i] < 0, " Outgoing surface runoff SoA in season", i, " must be >= 0.");
        addInSeason(d.B[i] > 0 && d.SoB[i] < 0, " Outgoing surface runoff SoB in season", i, " must be >= 0.");
    }
    for (int i = 1; i <= ns; ++i)  // k
        addInSeason(d.Gw[i] > 0 && (d.Fw[i] < 0 || d.Fw[i] > 1), " Fraction Fw for use of well water in season", i, " must be >= 0 and =< 1.");

    add(d.Dr < 0.1, " Rootzone thickness Dr must be greater than 0.1 m.");
    add(d.Ptr <= 0 || d.Ptr > 1, " The porespace Ptr must be > 0 and < 1.");
    add(d.Dx < 0.1, " Transition zone thickness Dx must be > 0.1.");
    add(d.Ptx <= 0 || d.Ptx > 1, " The porespace Ptx must be > 0 and < 1.");
    add(d.Dq < 0.1, " Aquifer thickness Dq must be > 0.1.");
    add(d.Ptq <= 0 || d.Ptq > 1, " The porespace Ptq must be > 0 and < 1.");
    for (int i = 1; i <= ns; ++i)  // l
        addInSeason(d.Dq < 1 && (d.Gi[i] > 0.01 || d.Go[i] > 0.01),
                    " Aquifer thickness Dq and ground water flow Gi and/or Go in season", i,
                    " are not in proportion.");
    // Each drainable porosity is measured against the total porosity of its own layer and may
    // equal it: with Ptr 0.4, a Per of 0.4 passes and 0.41 is reported.
    add(d.Per <= 0 || d.Per > d.Ptr, " Drainable porosity Per must be < total pore space Ptr and > 0.");
    add(d.Pex <= 0 || d.Pex > d.Ptx, " Drainable porosity Pex must be < total pore space Ptx and > 0.");
    add(d.Peq <= 0 || d.Peq > d.Ptq, " Drainable porosity Peq must be < total pore space Ptq and > 0.");
    add(d.Flr <= 0 || d.Flx <= 0 || d.Flq <= 0, " Leaching efficiencies Flr, Flt, and Flq must be > 0.");
    // The three thicknesses add up to the depth of the aquifer's bottom. With 1, 4 and 10, a Dw0
    // of 15 still passes and 15.5 is reported.
    add(d.Dr + d.Dx + d.Dq < d.Dw0, " The watertable must be above bottom of aquifer.");
    add(d.Dc <= d.Dr, " Critical depth Dc must be > rootzone depth Dr.");
    // Kd selects which starting salinities are judged: Cx0 with 0, Cxa0 and Cxb0 with 1.
    add(d.Kd == 0 && d.Cx0 < 0, " Salinity of the transition zone must be > 0");
    add(d.Kd == 1 && (d.Cxa0 < 0 || d.Cxb0 < 0), " Salinities in the transition zone must be > 0");
    add(d.Kd == 1 && (d.Dd <= d.Dr || d.Dd > d.Dr + d.Dx), " Drains must be in the transition zone: Dr < Dd < Dr+Dx");
    add(d.Kd == 1 && (d.QH1 < 0 || d.QH2 < 0), " QH1 and/or QH2 values must be > 0");
    if (d.Kd == 1) {
        for (int i = 1; i <= ns; ++i)  // m
            addInSeason(d.Frd[i] < 0 || d.Frd[i] > 1, " The drainage control factor Frd in season", i, " must be between 0 and 1.");
    }

    // Values that cannot be, judged where the field applies; they come after the rules above,
    // so a scenario that breaks none of these gives the same list as before.
    add(d.Kd != 0 && d.Kd != 1, " The drainage index Kd must be 0 or 1.");
    // Written as a negated comparison so that a NaN, for which every ordered comparison is false,
    // is reported as well.
    add(!(d.Area > 0), " The total area Area must be > 0.");
    for (int i = 1; i <= ns; ++i) {
        addInSeason(d.Gw[i] < 0, " Pumping from wells Gw in season", i, " must be >= 0.");
        addInSeason(d.Kd == 1 && d.Gu[i] < 0, " Reuse of drainage water Gu in season", i, " must be >= 0.");
    }
    add(d.Cq0 < 0, " The initial salinity Cq0 of the aquifer must be >= 0.");
    add(d.Cic < 0, " The salinity Cic of the irrigation water must be >= 0.");
    add(ns >= 1 && d.Gi[1] > 0 && d.Ch < 0, " The salinity Chi of the incoming ground water must be >= 0.");
    add(d.Cp < 0, " The salinity Cp of the rain water must be >= 0.");
    // The starting salinities are judged by the land shares of season 1, and the test on ns skips
    // them when there are no seasons.
    add(ns >= 1 && d.A[1] > 0 && d.CA0 < 0, " The initial salinity Ca0 of the root zone of A land must be >= 0.");
    add(ns >= 1 && d.B[1] > 0 && d.CB0 < 0, " The initial salinity Cb0 of the root zone of B land must be >= 0.");
    add(ns >= 1 && UnirrigatedFraction(d, 1) > 0 && d.CU0 < 0,
        " The initial salinity Cu0 of the root zone of U land must be >= 0.");
    return out;
}

// Puts the heading and an empty line before the violations, so even an empty list gives two lines.
std::vector<std::string> ErrorListLines(const std::vector<std::string>& violations)
{
    std::vector<std::string> lines{ErrorListHeading, ""};
    lines.insert(lines.end(), violations.begin(), violations.end());
    return lines;
}

void WriteErrorList(const std::string& path, const std::vector<std::string>& violations)
{
    std::string text;
    // Every line gets a line end, the last one included, and the whole text is built before
    // anything is written.
    for (const std::string& line : ErrorListLines(violations)) text += line + CrLf;
    WriteFilePlain(path, text);
}

}  // namespace kestramo
