// vegadrv_image_soak [--cases N] [--seed S] [--keep]
//
// Mutates the built vegadrv.exe (a header field, a relocation, the file cut
// short, random bytes in the code, flipped bits) and runs a short script on
// it through the command, on the x86 CPU, with --png and --trace. Whatever
// the image holds, the command must end by itself with exit 0 or 1 within a
// minute, with a message when it fails, a whole PNG when it succeeds, and no
// temporary file left. Case K of seed S is the same on every run; the first
// case that breaks a rule is named with its mutation, and its image is kept
// as image-soak-S-K.exe in the current folder. Exit 0 when no case broke a
// rule, 1 on a fault, 2 on a bad command line.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "command_process.hpp"
#include "image_mutation.hpp"
#include "scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using vegadrv::host::CommandProcess;
using vegadrv::host::FileText;

// A few calls through different paths of the driver, kept small: the trace
// of every bus operation is written too.
constexpr const char* kScript =
    "@load\n"
    "OpenDisplay 2\n"
    "SetColor 12\n"
    "FillRect 10 10 90 50\n"
    "DrawLine 0 0 200 90\n"
    "DrawOval 400 300 20 12 1\n"
    "DrawTrace 100 500 160 530 5 1\n"
    "DrawStrokeText 8 \"AB\" 600 100 10\n"
    "DrawText 4 \"Vega\" 20 700\n";

constexpr int kSecondsPerCase = 60;

void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

bool WholePng(const std::string& png) {
    static const std::string kSignature("\x89PNG\r\n\x1A\n", 8), kEnd("IEND\xAE\x42\x60\x82", 8);
    return png.size() > 20 && png.compare(0, 8, kSignature) == 0 && png.compare(png.size() - 8, 8, kEnd) == 0;
}

// What kind of end a failed case met, for the summary.
std::string Kind(const std::string& err) {
    static const std::pair<const char*, const char*> kKinds[] = {
        {"the CPU library ended the run", "the CPU library's fault, fenced"},
        {"driver image:", "image refused before running"},
        {"did not return within", "instruction budget"},
        {"memory grew past", "memory bound"},
        {"CPU exception", "CPU exception"},
        {"did not keep the host's registers", "host registers not kept"},
        {"Invalid instruction", "invalid instruction"},
        {"unexpected interrupt", "unexpected interrupt"},
        {"past the first megabyte", "an access past the first megabyte"},
        {"before the call returned", "stopped before the call returned"},
        {"removed", "parameters not removed as declared"},
    };
    for (const auto& [text, kind] : kKinds)
        if (err.find(text) != std::string::npos) return kind;
    return "another failure";
}

// Empty when the case kept every rule; otherwise the rule it broke.
std::string Judge(const std::optional<int>& status, const std::string& err, const fs::path& dir) {
    if (!status) return "did not end within " + std::to_string(kSecondsPerCase) + " s";
    if (WIFSIGNALED(*status)) return "ended by signal " + std::to_string(WTERMSIG(*status));
    const int code = WEXITSTATUS(*status);
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".out.", 0) == 0) return "left " + e.path().filename().string();
    if (code == 0) return WholePng(FileText((dir / "out.png").string())) ? "" : "exit 0 without a whole PNG";
    if (code != 1) return "exit " + std::to_string(code);
    if (err.empty()) return "exit 1 without a message";
    if (fs::exists(dir / "out.png")) return "exit 1, and a PNG was written";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long cases = 1000, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--cases" || a == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0') {
                std::fprintf(stderr, "vegadrv_image_soak: %s takes a number\n", a.c_str());
                return 2;
            }
            (a == "--cases" ? cases : seed) = v;
        } else {
            std::fprintf(stderr, "usage: vegadrv_image_soak [--cases N] [--seed S]\n");
            return 2;
        }
    }
    const std::string original = FileText(VEGADRV16_IMAGE);
    if (original.empty()) {
        std::fprintf(stderr, "vegadrv_image_soak: cannot read %s\n", VEGADRV16_IMAGE);
        return 2;
    }
    const std::vector<uint8_t> image(original.begin(), original.end());
    const vegadrv::ScratchDir scratch("vegadrv_image_soak_");
    const fs::path work = scratch.path() / "run", errFile = scratch.path() / "err";
    std::map<std::string, unsigned long> kinds;
    for (unsigned long k = 0; k < cases; ++k) {
        std::seed_seq seq{seed, k};
        std::mt19937_64 rng(seq);
        const vegadrv::soak::MutatedImage m = vegadrv::soak::MutateImage(image, rng);
        fs::remove_all(work);
        fs::create_directory(work);
        Write(work / "image.exe", std::string(m.file.begin(), m.file.end()));
        Write(work / "s.vgs", kScript);
        CommandProcess run(VEGADRV_COMMAND,
                           {"run", "--cpu", "x86", "--image", (work / "image.exe").string(), "--png",
                            (work / "out.png").string(), "--trace", (work / "out.trace").string(),
                            (work / "s.vgs").string()},
                           -1, errFile.string());
        const std::optional<int> status = run.waitAtMost(kSecondsPerCase);
        const std::string err = FileText(errFile.string());
        const std::string broken = Judge(status, err, work);
        if (!broken.empty()) {
            const std::string kept = "image-soak-" + std::to_string(seed) + "-" + std::to_string(k) + ".exe";
            Write(kept, std::string(m.file.begin(), m.file.end()));
            std::printf("seed %lu case %lu (%s): %s; the image is %s\n%s", seed, k, m.what.c_str(), broken.c_str(),
                        kept.c_str(), err.c_str());
            return 1;
        }
        ++kinds[status && WEXITSTATUS(*status) == 0 ? std::string("ran to the end") : Kind(err)];
    }
    std::printf("seed %lu, %lu mutated images: no fault\n", seed, cases);
    for (const auto& [kind, count] : kinds) std::printf("  %6lu  %s\n", count, kind.c_str());
    return 0;
}
