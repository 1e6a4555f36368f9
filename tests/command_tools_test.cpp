// What the command offers beside the run itself: the entries' vocabulary,
// standard output that carries one thing, diff, pictures along the way and
// the heat map.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "command_test_support.hpp"
#include "entries/entry_table.hpp"
#include "host/cli/command_line.hpp"
#include "host/cli/entries_command.hpp"
#include "host/outputs/heat_map.hpp"
#include "host/outputs/screen_reader.hpp"
#include "host/session/entry_vocabulary.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

namespace vegadrv::host {
namespace {

namespace fs = std::filesystem;

// The window spans the whole 1024 by 768 screen, so window and screen coordinates agree. Later
// checks rely on the colour 12 and on where the rectangle lies: a change here also changes the
// expected pixel dump, the state report and the heat map samples.
constexpr const char* kScript = "OpenDisplay 1\nSetWindow 0 0 1023 767\nSetColor 12\nFillRect 10 10 300 200\n";

class CommandToolsTest : public ::testing::Test, public CommandRun {
protected:
    // The bytes as unsigned values, the type in which ScreenFile holds its pixels, so that the two
    // compare directly.
    std::vector<uint8_t> bytesOf(const std::string& name) {
        const std::string c = contents(name);
        return std::vector<uint8_t>(c.begin(), c.end());
    }
};

// The host's words and the core's table describe the same entries.
TEST(EntryVocabulary, AgreesWithTheEntryTable) {
    // Both tables are read with the same index, so the words must stand in the order of the entry
    // table, not merely hold the same names.
    for (int k = 0; k < image::kEntryCount; ++k) {
        SCOPED_TRACE(EntryTable[k].name);
        EXPECT_STREQ(kEntryWords[k].name, EntryTable[k].name);
        const std::vector<std::string_view> names = ParamNames(k);
        EXPECT_EQ(names.size(), EntryTable[k].paramCount);
        // A set drops duplicates, so equal sizes mean that no parameter name occurs twice within
        // an entry.
        EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
        EXPECT_NE(std::string(kEntryWords[k].summary), "");
    }
}

TEST(EntryVocabulary, DocsEntriesIsUpToDate) {
    std::ifstream in(std::string(VEGADRV_SOURCE_DIR) + "/docs/entries.md", std::ios::binary);
    std::stringstream committed, generated;
    committed << in.rdbuf();
    WriteEntriesMarkdown(generated);
    // Comparing inside EXPECT_TRUE keeps both whole documents out of the failure message, which
    // then shows just how to regenerate the file.
    EXPECT_TRUE(committed.str() == generated.str())
        << "docs/entries.md is not what the entry table gives; regenerate it with\n"
           "  cmake --build build/default --target entries_doc\nand commit it";
}

TEST_F(CommandToolsTest, EntriesListsEveryEntryAndTellsMoreOfOne) {
    ASSERT_EQ(run({"entries"}), 0);
    EXPECT_NE(out.str().find("  41  DrawTrace           -        12  x1:word y1:word x2:word y2:word width:word "
                             "style:byte\n"),
              std::string::npos)
        << out.str();
    // The lookup ignores case, and the answer uses the table's own spelling.
    ASSERT_EQ(run({"entries", "drawtrace"}), 0);
    EXPECT_NE(out.str().find("  script:     DrawTrace x1 y1 x2 y2 width style\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("style: 0 outline, 2 filled with round ends"), std::string::npos);
    EXPECT_EQ(run({"entries", "DrawTrase"}), 2);
    EXPECT_EQ(err.str(), "vegadrv: no entry is called 'DrawTrase'; did you mean 'DrawTrace'?\n"
                         "Try 'vegadrv entries' for the list.\n");
}

// --stats=- and --png -: standard output holds the one output, and the
// banner, the results and what @print directives print go to standard error.
TEST_F(CommandToolsTest, AnOutputOnStandardOutputIsAloneThere) {
    // The directive prints columns 10 and 11 of row 10, the first two pixels of the rectangle.
    // Each has colour 12, one hexadecimal digit C, hence the CC expected below.
    const std::string s = file("s.vgs", std::string(kScript) + "@print-pixels 10 10 11 10\n");
    ASSERT_EQ(run({"run", "--stats=-", s}), 0) << err.str();
    // An opening brace as the very first character and a closing one at the very end show that no
    // banner or result line surrounds the JSON.
    EXPECT_EQ(out.str().front(), '{');
    EXPECT_EQ(out.str().substr(out.str().size() - 2), "}\n");
    EXPECT_NE(err.str().find("OpenDisplay -> status=0"), std::string::npos);
    EXPECT_NE(err.str().find(" 10: CC\n"), std::string::npos);

    // The raw file from this run is the reference for the PNG of the next one: the same script on
    // a new machine must give the same colour indexes.
    ASSERT_EQ(run({"run", "--raw", path("s.raw"), s}), 0);
    ASSERT_EQ(run({"run", "--png", "-", s}), 0);
    const std::string png = out.str();
    const ScreenFile fromPng = ReadScreenBytes(std::vector<uint8_t>(png.begin(), png.end()), "stdout");
    ASSERT_EQ(fromPng.error, "");
    EXPECT_EQ(fromPng.pixels, bytesOf("s.raw"));
    // Standard output by its device name is standard output too.
    EXPECT_EQ(ParseCommandLine({"run", "--png", "/dev/stdout", s}).line.pngPath, std::optional<std::string>("-"));
}

TEST_F(CommandToolsTest, QuietLeavesStandardOutputToTheJson) {
    const std::string s = file("s.vgs", std::string(kScript) + "GetColor\n@print-pixels 10 10 11 10\n");
    ASSERT_EQ(run({"run", "-q", "--state", s}), 0) << err.str();
    // GetColor and the pixel dump would normally print before the state, so starting with the
    // brace proves them silenced. The empty error stream checked below shows they were not moved
    // there either.
    EXPECT_EQ(out.str().substr(0, 2), "{\n");
    EXPECT_EQ(out.str().substr(out.str().size() - 2), "}\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(CommandToolsTest, StatsAndStateGoToTheirFilesWhole) {
    const std::string s = file("s.vgs", kScript);
    ASSERT_EQ(run({"run", "--stats=" + path("stats.json"), "--state=" + path("state.json"), s}), 0) << err.str();
    EXPECT_EQ(out.str().find('{'), std::string::npos);
    EXPECT_NE(contents("stats.json").find("\"windowWrites\""), std::string::npos);
    EXPECT_NE(contents("state.json").find("\"colorIndex\": 12"), std::string::npos);
    // A failed step writes neither.
    const std::string bad = file("bad.vgs", "OpenDisplay 1\n@dos-largest 60000\nSetColor 1\n");
    // OpenDisplay on the first line succeeds and the second line fails, so the run ends with
    // status 1 after some calls were already counted.
    EXPECT_EQ(run({"run", "--stats=" + path("stats2.json"), bad}), 1);
    EXPECT_FALSE(fs::exists(path("stats2.json")));
}

TEST_F(CommandToolsTest, DiffCountsTheDifferingPixelsAndMarksThem) {
    std::string a(786432, '\0'), b = a;
    // Two rows of three columns differ, which gives the 6 pixels and the inclusive corners (100,
    // 5) and (102, 6) expected below.
    for (int y = 5; y <= 6; ++y)
        for (int x = 100; x <= 102; ++x) b[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] = 9;
    const std::string fa = file("a.raw", a), fb = file("b.raw", b);
    // The status tells the outcome: 0 for equal screens, 1 for differing ones and, as the next
    // test shows, 2 when they cannot be compared.
    EXPECT_EQ(run({"diff", fa, fa}), 0);
    EXPECT_EQ(out.str(), "0 pixels differ\n");
    EXPECT_EQ(run({"diff", fa, fb, "--png", path("d.png")}), 1);
    EXPECT_EQ(out.str(), "6 pixels differ, in (100, 5)-(102, 6)\n");

    png_image image{};
    // libpng's simplified reader wants the version set before the header is read. The format is
    // set between the two read calls and makes the library convert to three bytes a pixel, which
    // also settles the buffer size.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path("d.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // The red byte of a pixel in tightly packed rows: (101, 5) is at 3 * (5 * 1024 + 101) = 15663.
    auto at = [&](size_t x, size_t y) { return rgb[3 * (y * 1024 + x)]; };
    EXPECT_EQ(at(101, 5), 0xFF);  // marked
    EXPECT_EQ(at(103, 5), 0x00);

    // The same screen as a PNG compares equal to its raw file.
    const std::string s = file("s.vgs", kScript);
    ASSERT_EQ(run({"run", "--png", path("s.png"), "--raw", path("s.raw"), s}), 0);
    EXPECT_EQ(run({"diff", path("s.png"), path("s.raw")}), 0) << err.str();
}

TEST_F(CommandToolsTest, DiffRefusesWhatIsNotAScreenOfTheSameSize) {
    const std::string screen = file("a.raw", std::string(786432, '\0'));
    EXPECT_EQ(run({"diff", screen, file("t.vgs", kScript)}), 2);
    EXPECT_NE(err.str().find("is neither a PNG nor a raw screen of 786432 bytes (it has " +
                             std::to_string(std::string(kScript).size()) + ")"),
              std::string::npos)
        << err.str();
    // A valid PNG of 8 by 2 pixels, all of index 0 with a palette of one colour, so the refusal
    // comes from its size and not from a failure to read it.
    const std::vector<uint8_t> small =
        EncodePng(IndexedPicture{8, 2, std::vector<uint8_t>(16), std::vector<Rgb>{kDefaultPalette[0]}});
    const std::string smallPng = file("small.png", std::string(small.begin(), small.end()));
    EXPECT_EQ(run({"diff", screen, smallPng}), 2);
    EXPECT_NE(err.str().find("the screens differ in size"), std::string::npos) << err.str();
    EXPECT_EQ(run({"diff", screen}), 2);
}

TEST_F(CommandToolsTest, PngDirectiveAndFramesShowTheScreenAlongTheWay) {
    // The directive stands after OpenDisplay and before any drawing, so its picture must be all
    // zeros.
    const std::string s = file("s.vgs", "OpenDisplay 1\n@png " + path("open.png") + "\nSetWindow 0 0 1023 767\n" +
                                            "SetColor 12\nFillRect 10 10 300 200\n");
    ASSERT_EQ(run({"run", "--frames", path("frames"), "--raw", path("end.raw"), s}), 0) << err.str();
    // The load, then each of the four calls.
    std::vector<std::string> frames;
    for (const auto& e : fs::directory_iterator(path("frames"))) frames.push_back(e.path().filename().string());
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<std::string>{"000001.png", "000002.png", "000003.png", "000004.png", "000005.png"}));
    // Frame 1 is the load, 2 OpenDisplay, 3 SetWindow, 4 SetColor and 5 FillRect. The last frame
    // therefore equals the final screen, and frame 2 equals the picture the directive wrote.
    EXPECT_EQ(ReadScreenFile(path("frames/000005.png")).pixels, bytesOf("end.raw"));
    const ScreenFile open = ReadScreenFile(path("open.png"));
    EXPECT_EQ(open.pixels, std::vector<uint8_t>(786432, 0));
    EXPECT_EQ(ReadScreenFile(path("frames/000002.png")).pixels, open.pixels);

    // A folder that holds frames already is not written into.
    EXPECT_EQ(run({"run", "--frames", path("frames"), s}), 1);
    // The message names one of the frames found, and directory order is not fixed, so the expected
    // name comes from iterating over the same folder.
    EXPECT_EQ(err.str(), "vegadrv: --frames " + path("frames") + " already holds frames (" +
                             fs::directory_iterator(path("frames"))->path().filename().string() +
                             "); empty it or name another folder\n");
}

TEST_F(CommandToolsTest, PngDirectiveNeverOverwritesAnInput) {
    // The script names itself as the picture. Status 2 marks this as refused like a bad command
    // line, and the message points to the directive's line.
    const std::string s = file("s.vgs", "OpenDisplay 1\n@png " + path("s.vgs") + "\n");
    EXPECT_EQ(run({"run", s}), 2);
    EXPECT_EQ(err.str(), "vegadrv: " + s + ":2: @png " + s + " would overwrite the script " + s +
                             "\nTry 'vegadrv --help'.\n");
    // Here the directive and the --png option claim one file, which is refused as well because one
    // picture would replace the other.
    const std::string t = file("t.vgs", "OpenDisplay 1\n@png " + path("x.png") + "\n");
    EXPECT_EQ(run({"run", "--png", path("x.png"), t}), 2);
    EXPECT_NE(err.str().find("name the same file"), std::string::npos) << err.str();
    EXPECT_EQ(contents("s.vgs"), "OpenDisplay 1\n@png " + path("s.vgs") + "\n");
}

// Every window access lands on its byte, and counting them changes neither
// the counters nor the trace.
TEST(HeatMap, CountsEveryWindowAccessAndChangesNothingElse) {
    const ParseResult parsed = ParseScript(std::string(kScript) + "DrawLine 0 700 1023 767\nSaveRegion 0 0 63 15\n", "h");
    ASSERT_TRUE(parsed.ok());
    // Each run has a session of its own, so both start from the same state and differ only in
    // whether heat is counted.
    struct Run {
        HostSession session;
        std::ostringstream out, trace;
        WindowHeat heat;
    } plain, counted;
    for (Run* r : {&plain, &counted}) {
        ScriptRunner runner(r->session, r->out);
        runner.traceTo(r->trace);
        // The counter is attached before the run, since the total below must also include the
        // accesses made while loading and opening.
        if (r == &counted) runner.countHeatIn(r->heat);
        runner.run(parsed.script);
    }
    EXPECT_EQ(counted.trace.str(), plain.trace.str());
    const machine::BusCounters& c = counted.session.machine().adapter.counters;
    EXPECT_EQ(c.windowReads, plain.session.machine().adapter.counters.windowReads);
    EXPECT_EQ(c.windowWrites, plain.session.machine().adapter.counters.windowWrites);
    // The sum over both banks of 65536 offsets must equal reads plus writes, so an access that is
    // missed or counted twice shows. The offset is 32 bits wide because a 16-bit one would wrap to
    // 0 and never reach the limit.
    uint64_t total = 0;
    for (int bank = 0; bank < 2; ++bank)
        for (uint32_t offset = 0; offset < 0x10000; ++offset) total += counted.heat.count(bank, static_cast<uint16_t>(offset));
    EXPECT_EQ(total, c.windowReads + c.windowWrites);
    EXPECT_GT(counted.heat.count(1, 0x8000), 0u);  // the saved region's store

    const IndexedPicture p = HeatMapPicture(counted.heat);
    EXPECT_EQ(p.width, 1024);
    EXPECT_EQ(p.height, kHeatMapHeight);
    // The filled rectangle took more accesses than the cleared screen beside it.
    EXPECT_GT(p.pixels[20 * 1024 + 100], p.pixels[20 * 1024 + 900]);
}

TEST_F(CommandToolsTest, HeatMapIsWrittenAsAPng) {
    const std::string s = file("s.vgs", kScript);
    ASSERT_EQ(run({"run", "--heatmap", path("h.png"), s}), 0) << err.str();
    // A PNG file starts with one non-text byte followed by these three letters, so the comparison
    // begins at index 1.
    EXPECT_EQ(contents("h.png").substr(1, 3), "PNG");
}

#if defined(VEGADRV16_IMAGE)
// No --image is given, so the command has to find the image itself. The native run of the same
// script is the reference, and the two screens must match byte for byte.
TEST_F(CommandToolsTest, X86RunsTheImageThisBuildMadeWithoutImageOption) {
    const std::string s = file("s.vgs", kScript);
    ASSERT_EQ(run({"run", "--cpu", "x86", "--raw", path("x86.raw"), s}), 0) << err.str();
    ASSERT_EQ(run({"run", "--raw", path("native.raw"), s}), 0) << err.str();
    EXPECT_EQ(contents("x86.raw"), contents("native.raw"));
}
#endif

}  // namespace
}  // namespace vegadrv::host
