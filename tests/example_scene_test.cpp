#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/outputs/indexed_png.hpp"
#include "host/outputs/screen_diff.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/outputs/screen_reader.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/host_session.hpp"

// The example scene, rendered and compared with its recorded picture. After a
// deliberate change to the scene or to what the driver draws, look at the
// pictures a failing run writes (named in its message), then record the new one:
//   VEGADRV_UPDATE_GOLDEN=1 ./build/default/tests/vegadrv_tests --gtest_filter='ExampleScene.*'
// and commit tests/golden/board.png with the change. Only that variable set
// to 1 writes the file; an ordinary run compares, and fails without it.

namespace vegadrv::host {
namespace {

const std::string kScene = std::string(VEGADRV_SOURCE_DIR) + "/examples/board.vgs";
const std::string kGolden = std::string(VEGADRV_SOURCE_DIR) + "/tests/golden/board.png";
const std::string kActual = std::string(VEGADRV_BINARY_DIR) + "/example_scene_actual.png";
const std::string kDiff = std::string(VEGADRV_BINARY_DIR) + "/example_scene_diff.png";

TEST(ExampleScene, MatchesItsRecordedPicture) {
    std::ifstream in(kScene);
    ASSERT_TRUE(in) << kScene;
    std::stringstream text;
    text << in.rdbuf();
    const ParseResult parsed = ParseScript(text.str(), "examples/board.vgs");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().text();

    HostSession session;
    std::ostringstream out;
    ScriptRunner runner(session, out);
    try {
        runner.run(parsed.script);
    } catch (const RunFailure& f) {
        FAIL() << f.what();
    }
    EXPECT_EQ(session.machine().adapter.counters.checkerFaults, 0u);

    const std::vector<uint8_t> screen = ReadScreen(session.machine().adapter);
    if (const char* update = std::getenv("VEGADRV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        WritePngFile(kGolden, screen);
        std::printf("recorded %s\n", kGolden.c_str());
    }
    const ScreenFile golden = ReadScreenFile(kGolden);
    if (!golden.error.empty()) WritePngFile(kActual, screen);
    ASSERT_EQ(golden.error, "") << "no recorded picture of the example scene; the screen is in " << kActual
                                << ". Look at it, then record it with VEGADRV_UPDATE_GOLDEN=1.";
    const ScreenDiff d = CompareScreens(golden.pixels, screen, kScreenWidth);
    if (d.differing) {
        WritePngFile(kActual, screen);
        const std::vector<uint8_t> marked = EncodePng(DiffPicture(golden.pixels, screen, kScreenWidth, kScreenHeight));
        std::ofstream(kDiff, std::ios::binary).write(reinterpret_cast<const char*>(marked.data()),
                                                     static_cast<std::streamsize>(marked.size()));
    }
    EXPECT_EQ(d.differing, 0u) << "the example scene's screen changed: " << d.text() << ". The screen is in " << kActual
                               << ", the changed pixels marked on it in " << kDiff
                               << ". If the change is intended, record it with VEGADRV_UPDATE_GOLDEN=1.";
}

}  // namespace
}  // namespace vegadrv::host
