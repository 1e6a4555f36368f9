// vegadrv_dosbox_check: runs scripts on the real driver image under DOSBox,
// a PC emulator written elsewhere, and on the native core in the emulated
// PC, and requires the same results: every value handed back (segments
// aside), the host's registers kept, the same port, bank-register and window
// counts per call, the same readback images, the same video memory at the
// end and before every CloseDisplay (both banks, with the off-screen save
// areas), the same text printed.
//
//   vegadrv_dosbox_check --host VDHOST.COM --image VEGADRV.EXE --work DIR
//       [--dosbox PROGRAM] [--seconds N] [--machine M] [--core C]
//       [--untraced] [--expect-difference] [--random SEED:CALLS]... [SCRIPT...]
//
// Each script and each random seed is one DOSBox run in DIR/NAME, which
// keeps the call file, the results and DOSBox's log; a random seed's script
// is written there as random-SEED.vgs. --untraced runs the calls without
// the trap flag: then DOSBox does not see the bank register, and only bank 0
// (rows 0-511) and no counts are compared. --expect-difference turns the
// verdict round (the check of the check). Exit status: 0 the same; 1 a
// difference or a failed run; 2 a bad command line; 77 DOSBox is not
// installed (the test is skipped).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "host/session/mz_image.hpp"
#include "tests/dos/call_file.hpp"
#include "tests/dos/compare_runs.hpp"
#include "tests/dos/dosbox_run.hpp"
#include "tests/dos/native_replay.hpp"
#include "tests/dos/random_script.hpp"
#include "tests/dos/script_files.hpp"

namespace fs = std::filesystem;
using namespace vegadrv;

namespace {

constexpr int kSkipped = 77;

struct Options {
    dos::DosboxSetup dosbox;
    std::string host, image, work;
    bool traced = true;
    bool expectDifference = false;
    std::vector<std::pair<unsigned, int>> random;
    std::vector<std::string> scripts;
};

struct Case {
    std::string name;
    std::vector<host::Script> scripts;
};

bool Installed(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

std::string ReadText(const fs::path& path) {
    if (!fs::exists(path)) return {};
    const std::vector<uint8_t> bytes = dos::ReadWholeFile(path.string());
    return std::string(bytes.begin(), bytes.end());
}

// One DOSBox run and its comparison; the message of the first difference
// or failure, empty when the two sides agree.
std::string Check(const Options& o, const Case& c, size_t& calls, double& seconds) {
    const dos::CallFile file = dos::MakeCallFile(c.scripts);
    std::string notes;
    for (const dos::Note& n : file.notes)
        if (n.refused) notes += n.where.text() + ": " + n.text + "\n";
    if (!notes.empty()) return "the script cannot run on DOS:\n" + notes;

    const fs::path folder = fs::absolute(fs::path(o.work) / c.name);
    fs::create_directories(folder);
    for (const char* old : {"RESULTS.BIN", "VIDEO.BIN", "STATUS.TXT", "CONSOLE.TXT"}) fs::remove(folder / old);
    dos::WriteWholeFile((folder / "CALLS.BIN").string(), dos::EncodeCallFile(file.records));
    fs::copy_file(o.host, folder / "VDHOST.COM", fs::copy_options::overwrite_existing);
    fs::copy_file(o.image, folder / "VEGADRV.EXE", fs::copy_options::overwrite_existing);

    dos::DosboxSetup setup = o.dosbox;
    setup.folder = folder.string();
    setup.command = std::string("VDHOST") + (o.traced ? " /T" : "") + " > CONSOLE.TXT";
    const dos::DosboxOutcome run = dos::RunDosbox(setup);
    seconds = run.seconds;
    const std::string log = (folder / "dosbox.log").string();
    if (run.timedOut)
        return "DOSBox did not finish within " + std::to_string(setup.seconds) + " s (a hang?); its log: " + log;
    const std::string status = ReadText(folder / "STATUS.TXT");
    if (status.empty()) return "DOSBox (exit status " + std::to_string(run.exitStatus) + ") did not run the host; its log: " + log;
    if (status.rfind("ok", 0) != 0) return "the DOS host failed: " + status;

    dos::DosOutcome d;
    d.results = dos::DecodeResults(file.records, dos::ReadWholeFile((folder / "RESULTS.BIN").string()));
    d.video = dos::ReadWholeFile((folder / "VIDEO.BIN").string());
    d.console = ReadText(folder / "CONSOLE.TXT");
    dos::ReplayOutcome native = dos::ReplayNative(file.records);
    // LoadEntry reports the resident size of the image that runs: the 16-bit
    // image's own layout, not the native core's.
    const host::MzImage mz = host::ParseMz(dos::ReadWholeFile(o.image));
    for (dos::RecordResult& r : native.results)
        if (r.kind == dos::RecordKind::Load)
            r.ax = static_cast<uint16_t>(mz.moduleParagraphs() + mz.minExtraParagraphs);
    calls = d.results.size();
    return dos::FirstDifference(file.records, d, native, dos::CompareScope{o.traced, o.traced});
}

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "vegadrv_dosbox_check: %s\nusage: vegadrv_dosbox_check --host VDHOST.COM --image VEGADRV.EXE "
                 "--work DIR [--dosbox PROGRAM] [--seconds N] [--machine M] [--core C] [--untraced] "
                 "[--expect-difference] [--random SEED:CALLS]... [SCRIPT...]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--untraced") o.traced = false;
        else if (a == "--expect-difference") o.expectDifference = true;
        else if (a == "--host" || a == "--image" || a == "--work" || a == "--dosbox" || a == "--machine" ||
                 a == "--core" || a == "--seconds" || a == "--random") {
            if (!(v = value())) return Usage(("a value must follow " + a).c_str());
            if (a == "--host") o.host = v;
            else if (a == "--image") o.image = v;
            else if (a == "--work") o.work = v;
            else if (a == "--dosbox") o.dosbox.dosbox = v;
            else if (a == "--machine") o.dosbox.machine = v;
            else if (a == "--core") o.dosbox.core = v;
            else if (a == "--seconds") o.dosbox.seconds = std::atoi(v);
            else {
                unsigned seed = 0;
                int count = 0;
                if (std::sscanf(v, "%u:%d", &seed, &count) != 2 || count < 0) return Usage("--random takes SEED:CALLS");
                o.random.emplace_back(seed, count);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else {
            o.scripts.push_back(a);
        }
    }
    if (o.host.empty() || o.image.empty() || o.work.empty()) return Usage("--host, --image and --work are needed");
    if (o.dosbox.seconds <= 0) return Usage("--seconds takes a positive number");
    if (!Installed(o.dosbox.dosbox)) {
        std::printf("DOSBox (%s) is not installed: skipped (Debian: apt-get install dosbox)\n", o.dosbox.dosbox.c_str());
        return kSkipped;
    }

    for (const std::string& file : {o.host, o.image})
        if (access(file.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "vegadrv_dosbox_check: cannot read %s%s\n", file.c_str(),
                         file == o.host ? " (the DOS host is assembled by nasm: apt-get install nasm)" : "");
            return 1;
        }

    std::vector<Case> cases;
    try {
        fs::create_directories(o.work);
        for (const std::string& s : o.scripts) cases.push_back(Case{fs::path(s).stem().string(), dos::ParseScriptFiles({s})});
        for (const auto& [seed, count] : o.random) {
            const std::string name = "random-" + std::to_string(seed);
            const fs::path path = fs::path(o.work) / (name + ".vgs");
            const std::string text = dos::RandomScript(seed, count);
            dos::WriteWholeFile(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
            cases.push_back(Case{name, {dos::ParseScriptText(text, path.string())}});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vegadrv_dosbox_check: %s\n", e.what());
        return 2;
    }

    std::printf("%s; machine %s, core %s, %s\n", dos::DosboxVersion(o.dosbox.dosbox, fs::absolute(o.work).string()).c_str(),
                o.dosbox.machine.c_str(), o.dosbox.core.c_str(),
                o.traced ? "traced (the bank register emulated)" : "untraced (bank 0 only)");
    int failures = 0;
    for (const Case& c : cases) {
        size_t calls = 0;
        double seconds = 0;
        std::string difference;
        try {
            difference = Check(o, c, calls, seconds);
        } catch (const std::exception& e) {
            difference = std::string("cannot check: ") + e.what();
        }
        const bool same = difference.empty();
        if (same)
            std::printf("%s: %zu calls, the same on DOSBox (%.1f s) and the emulated PC\n", c.name.c_str(), calls, seconds);
        else
            std::printf("%s: %s\n", c.name.c_str(), difference.c_str());
        if (same == o.expectDifference) ++failures;
    }
    if (o.expectDifference && failures) std::printf("expected a difference in every case, and %d had none\n", failures);
    std::fflush(stdout);
    return failures ? 1 : 0;
}
