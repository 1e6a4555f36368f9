#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/session/host_session.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

// The example scene, rendered and compared with its recorded screen hash.
// After a deliberate change to the scene or to what the driver draws, look at
// the picture (cmake --workflow --preset example), then record the new hash:
//   VEGADRV_UPDATE_GOLDEN=1 ./build/default/tests/vegadrv_tests --gtest_filter='ExampleScene.*'
// and commit tests/golden/board.hash with the change. Only that variable set
// to 1 writes the file; an ordinary run compares, and fails without it.

namespace vegadrv::host {
namespace {

const std::string kScene = std::string(VEGADRV_SOURCE_DIR) + "/examples/board.vgs";
const std::string kGolden = std::string(VEGADRV_SOURCE_DIR) + "/tests/golden/board.hash";

std::string Fnv1a64(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

TEST(ExampleScene, MatchesItsRecordedScreen) {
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
        if (f.exitStatus == kExitNotBuilt)
            FAIL() << "the example scene calls an entry the driver does not build: " << f.what()
                   << ". Build the entry, or keep the scene to the entries that are built.";
        FAIL() << f.what();
    }
    EXPECT_EQ(session.machine().adapter.counters.checkerFaults, 0u);

    const std::string hash = Fnv1a64(ReadScreen(session.machine().adapter));
    if (const char* update = std::getenv("VEGADRV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream recording(kGolden);
        recording << hash << "\n";
        ASSERT_TRUE(recording.flush()) << "cannot write " << kGolden;
        std::printf("recorded %s in %s\n", hash.c_str(), kGolden.c_str());
    }
    std::ifstream golden(kGolden);
    ASSERT_TRUE(golden) << "no recorded hash for the example scene: " << kGolden << " is missing; the screen hashes to "
                        << hash << ". Look at the picture, then record it with VEGADRV_UPDATE_GOLDEN=1.";
    std::string recorded;
    golden >> recorded;
    ASSERT_FALSE(recorded.empty()) << kGolden << " holds no hash; the screen hashes to " << hash
                                   << ". Look at the picture, then record it with VEGADRV_UPDATE_GOLDEN=1.";
    EXPECT_EQ(hash, recorded) << "the example scene's screen changed. If that is intended, look at the picture and "
                                 "record the new hash with VEGADRV_UPDATE_GOLDEN=1.";
}

}  // namespace
}  // namespace vegadrv::host
