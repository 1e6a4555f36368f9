/*
 * Loads two screens from files or standard input, requires equal sizes, compares their pixels and
 * reports the outcome as text and, on request, as a PNG. Each failure it detects writes a reason
 * to err and returns 2 before the summary is printed.
 */
#include "host/cli/diff_command.hpp"

#include <iostream>
#include <iterator>

#include "host/outputs/output_file.hpp"
#include "host/outputs/screen_diff.hpp"
#include "host/outputs/screen_reader.hpp"
#include "host/session/host_error.hpp"

namespace vegadrv::host {

namespace {

const char* FormatName(ScreenFile::Format f) { return f == ScreenFile::Format::Png ? "PNG" : "raw screen"; }

}  // namespace

int RunDiff(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    // The first read of `in` runs to its end, so a second "-" would find nothing left.
    if (cl.screens[0] == "-" && cl.screens[1] == "-") {
        err << "vegadrv: diff reads standard input for one screen at most\n";
        return 2;
    }
    ScreenFile screens[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& name = cl.screens[static_cast<size_t>(i)];
        if (name == "-") {
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            screens[i] = ReadScreenBytes(bytes, "standard input");
        } else {
            screens[i] = ReadScreenFile(name);
        }
        if (!screens[i].error.empty()) {
            err << "vegadrv: " << screens[i].error << "\n";
            return 2;
        }
    }
    const ScreenFile &a = screens[0], &b = screens[1];
    if (a.width != b.width || a.height != b.height) {
        err << "vegadrv: the screens differ in size: " << cl.screens[0] << " is " << a.width << " x " << a.height << " ("
            << FormatName(a.format) << "), " << cl.screens[1] << " " << b.width << " x " << b.height << " ("
            << FormatName(b.format) << ")\n";
        return 2;
    }
    // Only one width is passed, which the size check above makes valid for both screens.
    const ScreenDiff d = CompareScreens(a.pixels, b.pixels, a.width);
    if (cl.pngPath) {
        try {
            // Encoding comes before the OutputFile is made, so an encoder that throws leaves the
            // path untouched.
            const std::vector<uint8_t> bytes = EncodePng(DiffPicture(a.pixels, b.pixels, b.width, b.height));
            if (*cl.pngPath == kStandardOutput) {
                // The summary below then goes to err, because text after these bytes would end up
                // inside the PNG stream.
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            } else {
                OutputFile file(*cl.pngPath);
                if (!file.write(bytes.data(), bytes.size())) throw HostError(file.failureText());
                file.commit();
            }
        } catch (const HostError& e) {
            err << "vegadrv: " << e.what() << "\n";
            return 2;
        }
    }
    (cl.pngPath && *cl.pngPath == kStandardOutput ? err : out) << d.text() << "\n";
    return d.differing ? 1 : 0;
}

}  // namespace vegadrv::host
