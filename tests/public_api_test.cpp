// The public API as a program that embeds vegadrv uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/api/api_access.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/host_session.hpp"
#include "machine/x86_cpu.hpp"
#include "scratch_dir.hpp"
#include "vegadrv/vegadrv.hpp"

namespace vegadrv {
namespace {

using Param = EntryInfo::Param;

// Maps a C++ parameter type to the kind an entry declares. The comparison is of exact types, and
// whatever is not listed counts as Bytes: a const Text& or a plain int would end up there. A new
// kind of parameter needs its own branch.
template <class T> Param ParamOf() {
    if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t>) return Param::Word;
    else if constexpr (std::is_same_v<T, uint8_t>) return Param::Byte;
    else if constexpr (std::is_same_v<T, Text>) return Param::Text;
    else if constexpr (std::is_same_v<T, Points>) return Param::Points;
    else return Param::Bytes;
}

// One typed method reduced to what can be compared with the entry table: the entry's name and the
// kinds of its parameters, in order.
struct Member {
    const char* entry;
    std::vector<Param> params;
};
// The method is never called. Its pointer is passed only so that the compiler deduces A..., which
// is then expanded into one ParamOf per parameter. The pattern matches non-const methods only.
template <class R, class... A> Member Typed(const char* entry, R (Session::*)(A...)) {
    return Member{entry, {ParamOf<A>()...}};
}

// Each typed member takes the written parameters its entry declares, in order
// and of the same kinds; every entry but the reserved one has a member.
TEST(PublicApi, TypedMembersTakeWhatTheirEntriesDeclare) {
    // A new typed method needs a line here, under the name its entry has in the table, or the
    // count below no longer agrees.
    const Member members[] = {
        Typed("OpenDisplay", &Session::openDisplay), Typed("CloseDisplay", &Session::closeDisplay),
        Typed("AllocateBuffers", &Session::allocateBuffers), Typed("FreeBuffers", &Session::freeBuffers),
        Typed("GetWorkBuffer", &Session::getWorkBuffer), Typed("ShowBanner", &Session::showBanner),
        Typed("GetScreenExtent", &Session::getScreenExtent), Typed("GetColor", &Session::getColor),
        Typed("SetColor", &Session::setColor), Typed("GetZoom", &Session::getZoom),
        Typed("SetZoom", &Session::setZoom), Typed("SetWindow", &Session::setWindow),
        Typed("SetViewOrigin", &Session::setViewOrigin), Typed("ShowCursor", &Session::showCursor),
        Typed("SetCursorStyle", &Session::setCursorStyle), Typed("SaveDrawState", &Session::saveDrawState),
        Typed("RestoreDrawState", &Session::restoreDrawState), Typed("FillArcBand", &Session::fillArcBand),
        Typed("DrawBoldLine", &Session::drawBoldLine), Typed("DrawBoldLineRel", &Session::drawBoldLineRel),
        Typed("DrawOval", &Session::drawOval), Typed("DrawOvalRel", &Session::drawOvalRel),
        Typed("DrawDashedLine", &Session::drawDashedLine), Typed("DrawDashedLineRel", &Session::drawDashedLineRel),
        Typed("DrawGrid", &Session::drawGrid), Typed("DrawGridOffset", &Session::drawGridOffset),
        Typed("DrawPointList", &Session::drawPointList), Typed("DrawLine", &Session::drawLine),
        Typed("DrawLineRel", &Session::drawLineRel), Typed("MoveTo", &Session::moveTo),
        Typed("MoveRel", &Session::moveRel), Typed("DrawBitmap", &Session::drawBitmap),
        Typed("DrawText", &Session::drawText), Typed("DrawTextRel", &Session::drawTextRel),
        Typed("DrawStrokeText", &Session::drawStrokeText), Typed("DrawStrokeTextRel", &Session::drawStrokeTextRel),
        Typed("DrawPText", &Session::drawPText), Typed("DrawPTextRel", &Session::drawPTextRel),
        Typed("DrawStrokePText", &Session::drawStrokePText),
        Typed("DrawStrokePTextRel", &Session::drawStrokePTextRel), Typed("DrawTrace", &Session::drawTrace),
        Typed("DrawTraceRel", &Session::drawTraceRel), Typed("EraseRect", &Session::eraseRect),
        Typed("FillRect", &Session::fillRect), Typed("InvertRect", &Session::invertRect),
        Typed("SetHighlightMode", &Session::setHighlightMode), Typed("SetNormalMode", &Session::setNormalMode),
        Typed("SetXorMode", &Session::setXorMode), Typed("SaveRegion", &Session::saveRegion),
        Typed("RestoreRegion", &Session::restoreRegion), Typed("ReadScreenRows", &Session::readScreenRows),
    };
    // One less than the table, for the reserved entry that has no typed method.
    EXPECT_EQ(std::size(members), Session::Entries().size() - 1);
    for (const Member& m : members) {
        const EntryInfo* info = nullptr;
        for (const EntryInfo& e : Session::Entries())
            if (e.name == m.entry) info = &e;
        // Stops the test on a name the table lacks, before info is dereferenced below.
        ASSERT_NE(info, nullptr) << m.entry;
        // Out parameters are dropped before comparing, because a caller does not pass them:
        // openDisplay takes one argument and hands back status and workSegment in its result.
        std::vector<Param> written;
        for (const Param p : info->params)
            if (p != Param::Out) written.push_back(p);
        EXPECT_EQ(m.params, written) << m.entry;
    }
}

// Opened as binary so that the length is the exact number of bytes in the file. A file that cannot
// be opened gives an empty string, which the size check of the caller then catches.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Typed members draw what the same calls draw in a script: strings placed
// with their NUL or length byte, point lists as words, 8-bit values, and
// the state they leave.
TEST(PublicApi, DrawsWhatTheSameScriptDraws) {
    // The calls on this session and the lines of the script further down must stay the same, in
    // the same order, because both the pixels and the state left behind are compared.
    Session s;
    const CallResult opened = s.openDisplay(1);
    EXPECT_EQ(opened.outValue("status"), 0u);
    char segment[8];
    // The expected report is built from the returned segment, so the test does not depend on where
    // the buffer was placed. Four hexadecimal digits and the NUL fit in the eight characters.
    std::snprintf(segment, sizeof segment, "%04X", opened.outValue("workSegment"));
    EXPECT_EQ(opened.report, std::string(" status=0 workSegment=0x") + segment);
    s.setWindow(0, 0, 1023, 767);
    s.setViewOrigin(0, 0);
    s.setColor(9);
    s.drawOval(500, 400, 60, 30, 1);
    s.setColor(14);
    s.drawText(10, "U1", 184, 150);
    s.drawPText("VG", 20, 40);
    // The second pair is an offset from the first, so the points are (40, 700) and (42, 700).
    s.drawPointList(2, {{40, 700}, {2, 0}});
    s.setXorMode();
    s.drawTrace(10, 650, 300, 600, 4, 1);

    host::HostSession session;
    std::ostringstream out;
    host::ScriptRunner runner(session, out);
    const host::ParseResult parsed = host::ParseScript(
        "OpenDisplay 1\nSetWindow 0 0 1023 767\nSetViewOrigin 0 0\nSetColor 9\nDrawOval 500 400 60 30 1\nSetColor 14\nDrawText 10 \"U1\" 184 150\n"
        "DrawPText \"VG\" 20 40\nDrawPointList 2 (40,700) (2,0)\nSetXorMode\nDrawTrace 10 650 300 600 4 1\n",
        "t.vgs");
    ASSERT_TRUE(parsed.ok());
    runner.run(parsed.script);
    // Gives the script's session the public methods, so that both sides are read in the same way.
    // It refers to a session declared before it, which therefore outlives it.
    Session view = host::ApiAccess::Borrow(session);
    const std::vector<uint8_t> screen = s.screen();
    EXPECT_EQ(screen, view.screen());
    // The size less the number of zero bytes is the number of pixels drawn. Without this check two
    // blank screens would pass as equal.
    EXPECT_GT(screen.size() - static_cast<size_t>(std::count(screen.begin(), screen.end(), 0)), 2000u);
    EXPECT_EQ(s.stateJson(), view.stateJson());
    EXPECT_EQ(s.getColor(), 14);
    // XOR mode is still on from the comparison above. The pixel checks below expect the plain
    // colour, whatever lies underneath.
    s.setNormalMode();

    const CallResult extent = s.getScreenExtent();
    EXPECT_EQ(extent.outValue("maxX"), 1023u);
    EXPECT_EQ(extent.outValue("maxY"), 767u);
    EXPECT_THROW(extent.outValue("maxZ"), Error);

    s.setColor(3);
    // The line starts ten pixels left of the window. Its visible part runs from x = 0 to x = 20,
    // both ends included, so 21 stays 0.
    s.call("DrawLine", {-10, 5, 20, 5});
    EXPECT_EQ(s.pixel(0, 5), 3);
    EXPECT_EQ(s.pixel(20, 5), 3);
    EXPECT_EQ(s.pixel(21, 5), 0);
    // Only the first pair is absolute. The second is an offset and lands at (82, 14), so just the
    // pixel at (40, 7) is checked.
    s.drawPointList(2, {{40, 7}, {42, 7}});
    EXPECT_EQ(s.pixel(40, 7), 3);
}

// A call that must be refused and the exact message expected. Where script is null, only the API's
// own message is checked.
struct BadCall {
    const char* name;
    const char* entry;
    std::vector<Arg> args;
    const char* message;
    const char* script;  // the same call in a script, or null
};

// A call that does not fit its entry is refused before anything runs, with
// the message the command prints for the same line of a script.
TEST(PublicApi, RefusesBadCallsBeforeAnythingRuns) {
    // Several cases sit just past a limit. A length byte counts to 255, so 256 characters are
    // refused. The image of FFF0h = 65520 bytes is reported as 65521 handed over, one above the
    // most a call takes. A byte parameter accepts -128 to 255, covering signed and unsigned use,
    // so 300 fails. UINT64_MAX does not fit a signed 64-bit number and is reported as the largest
    // one, 9223372036854775807.
    const BadCall cases[] = {
        {"Misspelt", "DrawLin", {1, 2, 3, 4}, "unknown entry 'DrawLin'; did you mean 'DrawLine'?", "DrawLin 1 2 3 4"},
        {"Load", "LoadEntry", {}, "LoadEntry is called by load()", nullptr},
        {"TooFew", "DrawLine", {1, 2, 3}, "DrawLine takes 4 parameters (x1 y1 x2 y2), got 3", "DrawLine 1 2 3"},
        {"TooMany", "SetColor", {1, 2}, "SetColor takes 1 parameter (color), got 2", "SetColor 1 2"},
        {"ByteRange", "SetColor", {300}, "parameter 1 of SetColor: 300 is out of range (-128 to 255)", "SetColor 300"},
        {"WordRange", "DrawLine", {1, 2, 3, -40000},
         "parameter 4 of DrawLine: -40000 is out of range (-32768 to 65535)", "DrawLine 1 2 3 -40000"},
        {"Huge", "SetZoom", {UINT64_MAX}, "parameter 1 of SetZoom: 9223372036854775807 is out of range (-32768 to 65535)",
         nullptr},
        {"TextForNumber", "DrawLine", {1, "two", 3, 4}, "parameter 2 of DrawLine must be a number",
         "DrawLine 1 \"two\" 3 4"},
        {"NumberForText", "DrawText", {10, 5, 0, 0}, "parameter 2 of DrawText must be text or bytes", nullptr},
        {"TextForPoints", "DrawPointList", {1, "xy"}, "parameter 2 of DrawPointList must be points or bytes", nullptr},
        {"LongPrefixedText", "DrawPText", {std::string(256, 'a'), 0, 0},
         "parameter 1 of DrawPText: a length-prefixed string holds at most 255 characters, this one has 256", nullptr},
        {"TooMuchData", "DrawBitmap", {Bytes(std::vector<uint8_t>(0xFFF0)), 1, 1, 0, 0, 0, 0, 0},
         "DrawBitmap hands over 65521 bytes; a call takes at most 65520", nullptr},
    };
    for (const BadCall& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so that loaded() below tells about this call alone.
        Session s;
        try {
            s.call(c.entry, c.args);
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::BadCall);
            EXPECT_EQ(e.exitStatus(), 2);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The refusal has to come before the driver is loaded, not only before the entry runs.
        EXPECT_FALSE(s.loaded());
        if (c.script) {
            // Parsing alone must find the mistake. The text is the same but for the file name and
            // line number in front.
            const host::ParseResult parsed = host::ParseScript(std::string(c.script) + "\n", "t.vgs");
            ASSERT_EQ(parsed.errors.size(), 1u);
            EXPECT_EQ(parsed.errors.front().text(), std::string("t.vgs:1: error: ") + c.message);
        }
    }
}

TEST(PublicApi, ReportsWhatCannotBeDoneAsErrors) {
    Session s;
    try {
        // Columns run from 0 to 1023, so 1024 is the first one off the screen.
        s.pixel(1024, 0);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "pixel (1024,0) lies off the screen (0-1023, 0-767)");
    }
    const ScratchDir dir("vegadrv_api_");
    // The directory "missing" is never created, so the file cannot be opened for writing. The
    // error has to name the path.
    const std::string png = (dir.path() / "missing" / "s.png").string();
    try {
        s.writePng(png);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Failed);
        EXPECT_NE(std::string(e.what()).find(png), std::string::npos) << e.what();
    }
    s.writeRaw((dir.path() / "s.raw").string());
    // The raw file holds one byte per pixel and nothing else: 1024 * 768 = 786432 bytes.
    EXPECT_EQ(ReadFile((dir.path() / "s.raw").string()).size(), 1024u * 768u);

    try {
        Session x86({SessionOptions::Cpu::X86, ""});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // Status 2 is expected whether or not the build has the x86 CPU, so there is no branch
        // here as there is below.
        EXPECT_EQ(e.exitStatus(), 2);
    }
    const std::string image = (dir.path() / "none.exe").string();
    try {
        Session x86({SessionOptions::Cpu::X86, image});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The image does not exist. A build with the x86 CPU gets as far as failing to read it,
        // while one without reports the lack of the CPU instead. In both the constructor throws,
        // before any load().
        if (machine::X86CpuBuilt()) {
            EXPECT_EQ(e.kind(), Error::Kind::Failed);
            EXPECT_EQ(std::string(e.what()), "cannot read the driver image " + image);
        } else {
            EXPECT_EQ(e.kind(), Error::Kind::NoX86Cpu);
            EXPECT_EQ(e.exitStatus(), 2);
        }
    }
}

#ifdef VEGADRV16_IMAGE
// The 16-bit image on the x86 CPU draws as the native core does, and its
// counts of instructions show in the stats.
TEST(PublicApi, RunsTheImageOnTheX86Cpu) {
    // The image is known when the test is compiled, but whether the CPU was built in is asked at
    // run time, so the test skips itself instead of failing.
    if (!machine::X86CpuBuilt()) GTEST_SKIP() << "this build has no x86 CPU";
    Session native;
    Session x86({SessionOptions::Cpu::X86, VEGADRV16_IMAGE});
    // Both sessions get the same calls, so any difference in screen or state comes from the CPU
    // that ran them. load() is called here for the colour count it returns; openDisplay works
    // without it, as the tests above show.
    for (Session* s : {&native, &x86}) {
        EXPECT_EQ(s->load().colors, 16);
        s->openDisplay(1);
        s->setColor(9);
        s->drawOval(500, 400, 60, 30, 1);
    }
    EXPECT_EQ(native.screen(), x86.screen());
    EXPECT_EQ(native.stateJson(), x86.stateJson());
    EXPECT_NE(x86.statsJson().find("instructions"), std::string::npos);
}
#endif

}  // namespace
}  // namespace vegadrv
