/*
 * Moves whole files between disk and memory for the DOS tools and turns script text into parsed
 * scripts. Each path is read, then parsed on its own, and only when all have parsed does
 * host::CheckRun look at them together. Problems come out as std::runtime_error, with parse errors
 * joined one to a line.
 */
#include "tests/dos/script_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/outputs/output_file.hpp"
#include "host/script/script_parser.hpp"

namespace vegadrv::dos {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, so the stream's error flag decides, and it
    // must be read before fclose ends the stream.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + path);
    return bytes;
}

host::Script ParseScriptText(const std::string& text, const std::string& name) {
    host::ParseResult parsed = host::ParseScript(text, name);
    if (!parsed.ok()) {
        std::string message;
        for (const host::ParseError& e : parsed.errors) message += e.text() + "\n";
        if (parsed.unreported) message += parsed.unreportedText() + "\n";
        throw std::runtime_error(message);
    }
    // The script is a member of a local, which a plain return would copy, hence the move.
    return std::move(parsed.script);
}

std::vector<host::Script> ParseScriptFiles(const std::vector<std::string>& paths) {
    std::vector<host::Script> scripts;
    for (const std::string& path : paths) {
        const std::vector<uint8_t> bytes = ReadWholeFile(path);
        scripts.push_back(ParseScriptText(std::string(bytes.begin(), bytes.end()), path));
    }
    std::string message;
    for (const host::ParseError& e : host::CheckRun(scripts)) message += e.text() + "\n";
    if (!message.empty()) throw std::runtime_error(message);
    return scripts;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    host::OutputFile out(path);
    if (!out.write(bytes.data(), bytes.size()) || !out.close()) throw std::runtime_error(out.failureText());
    // Reached only after both write and close succeeded; a failure throws before the commit.
    out.commit();
}

}  // namespace vegadrv::dos
