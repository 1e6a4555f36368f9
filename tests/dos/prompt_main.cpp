// vegadrv_dosbox_prompt: types the driver image's name at the DOSBox prompt,
// as a DOS user would, and checks that it prints its one line, ends with
// status 1 (ERRORLEVEL) and returns to the prompt instead of hanging.
//
//   vegadrv_dosbox_prompt --image VEGADRV.EXE --work DIR [--dosbox PROGRAM] [--seconds N]
//
// Exit status: 0 as expected; 1 not (what differs is printed); 2 a bad
// command line; 77 DOSBox does not run (the test is skipped).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/image_layout.hpp"
#include "tests/dos/dosbox_run.hpp"
#include "tests/dos/script_files.hpp"

namespace fs = std::filesystem;
using namespace vegadrv;

namespace {

constexpr int kSkipped = 77;

std::string ReadText(const fs::path& path) {
    if (!fs::exists(path)) return {};
    const std::vector<uint8_t> bytes = dos::ReadWholeFile(path.string());
    return std::string(bytes.begin(), bytes.end());
}

int Run(dos::DosboxSetup setup, const std::string& image, const std::string& work) {
    const fs::path folder = fs::absolute(fs::path(work));
    fs::create_directories(folder);
    for (const char* old : {"OUT.TXT", "AT1", "AT2"}) fs::remove(folder / old);
    fs::copy_file(image, folder / "VEGADRV.EXE", fs::copy_options::overwrite_existing);
    if (dos::DosboxVersion(setup.dosbox, folder.string()).empty()) {
        std::printf("%s does not run: skipped\n", setup.dosbox.c_str());
        return kSkipped;
    }
    setup.folder = folder.string();
    // The exit status as ERRORLEVEL: a folder AT1 when it is 1 or more, AT2
    // when it is 2 or more (DOSBox opens a redirection's file even when the
    // IF does not hold, so no file is written there).
    setup.command = "VEGADRV > OUT.TXT\nIF ERRORLEVEL 1 MD AT1\nIF ERRORLEVEL 2 MD AT2";
    const dos::DosboxOutcome run = dos::RunDosbox(setup);
    if (run.timedOut) {
        std::printf("VEGADRV typed at the prompt did not return within %d seconds\n", setup.seconds);
        return 1;
    }
    const std::string expected(image::kStartedAsProgramText, sizeof(image::kStartedAsProgramText) - 2);
    const std::string printed = ReadText(folder / "OUT.TXT");
    const std::string level = fs::exists(folder / "AT2") ? "2 or more" : fs::exists(folder / "AT1") ? "1" : "0";
    bool ok = true;
    if (printed != expected) {
        std::printf("printed \"%s\", expected \"%s\"\n", printed.c_str(), expected.c_str());
        ok = false;
    }
    if (level != "1") {
        std::printf("ended with ERRORLEVEL %s, expected 1\n", level.c_str());
        ok = false;
    }
    if (ok) std::printf("VEGADRV at the prompt: its line and ERRORLEVEL 1 (%.1f s)\n", run.seconds);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    dos::DosboxSetup setup;
    setup.seconds = 30;
    std::string image, work;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vegadrv_dosbox_prompt: %s needs a value\n", a.c_str());
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--image") image = v;
        else if (a == "--work") work = v;
        else if (a == "--dosbox") setup.dosbox = v;
        else if (a == "--seconds") setup.seconds = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "vegadrv_dosbox_prompt: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (image.empty() || work.empty() || setup.seconds <= 0) {
        std::fprintf(stderr, "usage: vegadrv_dosbox_prompt --image VEGADRV.EXE --work DIR [--dosbox PROGRAM] [--seconds N]\n");
        return 2;
    }
    try {
        return Run(setup, image, work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vegadrv_dosbox_prompt: %s\n", e.what());
        return 1;
    }
}
